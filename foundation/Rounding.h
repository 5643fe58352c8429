#pragma once

#include <climits>
#include <cstdint>

#include "platform/win/Types.h"

// RoundToNearestInt beyond the exact range of its quick form, and for NaN.
int RoundToNearestIntOutside(double x);

// Nearest integer, halves going up (2.5 gives 3, -2.5 gives -2); saturates at the int range, NaN gives 0.
// Inline and without a branch on the fraction: drawings round millions of coordinates, whose
// fractions no branch predictor guesses.
inline int RoundToNearestInt(double x)
{
    // Below this every double's floor comes exactly from a 64-bit truncation, and x minus its floor
    // is exact where it matters (near a half).
    constexpr double EXACT_TRUNCATION = 9.0e15;
    if (!(x > -EXACT_TRUNCATION && x < EXACT_TRUNCATION))
        return RoundToNearestIntOutside(x);
    const auto truncated = static_cast<std::int64_t>(x);
    const std::int64_t low = truncated - static_cast<std::int64_t>(static_cast<double>(truncated) > x);
    const std::int64_t nearest = low + static_cast<std::int64_t>(x - static_cast<double>(low) >= 0.5);
    return nearest > INT_MAX ? INT_MAX : nearest < INT_MIN ? INT_MIN : static_cast<int>(nearest);
}
// x rounded to n decimal places; a negative n rounds to tens, hundreds, ...
double RoundToDecimals(double x, int n);
// x rounded to n significant digits as the C library prints it with "%.<n>g"; x itself for x = 0 or n <= 0.
double RoundToSignificantDigits(double x, int n);
// The multiple of step nearest to value; the multiple's factor goes to pCount when given.
double RoundToMultiple(double step, double value, int* pCount = nullptr);
// Decimal places that show x with n significant digits, at least 0; 0 for x = 0.
int DecimalsForSignificantDigits(double x, int n);
// How often abs(x) can be divided by 10 while it is above 1; 1 for an infinite or NaN x.
int CountIntegerDigits(double x);
// Digits left when abs(x) is printed with n digits and the zeros at both ends are removed; 1 for an
// infinite or NaN x.
int CountSignificantDigits(double x, int n);
// The smallest k with 2^k >= a; -1 for a <= 0.
int Log2Ceil(int a);
BOOL IsPowerOfTwo(int a);

// Truncation toward zero that stays defined outside the int range (clamped) and for NaN (0).
int SaturateToInt(double x);
