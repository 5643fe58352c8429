#include "foundation/Rounding.h"

#include <climits>
#include <cmath>
#include <cstdint>

#include "platform/win/CRuntime.h"
#include "platform/win/String.h"

namespace
{
// Enough digits for %g to write any double exactly; more change nothing.
constexpr int MAX_ROUND_TRIP_DIGITS = 17;
// A double has at most this many digits after the point; more are zeros.
constexpr int MAX_FRACTION_DIGITS = 1074;

double PowerOfTen(unsigned int exponent)
{
    double result = 1.0;
    double square = 10.0;
    for (; exponent != 0; exponent >>= 1)
    {
        if (exponent & 1u)
            result *= square;
        square *= square;
    }
    return result;
}
} // namespace

int RoundToNearestIntOutside(double x)
{
    const double low = std::floor(x);
    const double high = std::ceil(x);
    return SaturateToInt(std::fabs(x - low) < std::fabs(high - x) ? low : high);
}

double RoundToDecimals(double x, int n)
{
    const unsigned int magnitude = n < 0 ? 0u - static_cast<unsigned int>(n) : static_cast<unsigned int>(n);
    double factor = PowerOfTen(magnitude);
    if (n < 0)
        factor = 1.0 / factor;
    const double y = factor * x;
    const double low = std::floor(y);
    const double high = std::ceil(y);
    return (std::fabs(y - high) > std::fabs(y - low) ? low : high) / factor;
}

double RoundToSignificantDigits(double x, int n)
{
    if (x == 0.0 || n <= 0)
        return x;
    char text[64];
    SnprintfC(text, sizeof text, "%.*g", n < MAX_ROUND_TRIP_DIGITS ? n : MAX_ROUND_TRIP_DIGITS, x);
    return AtofC(text);
}

double RoundToMultiple(double step, double value, int* pCount)
{
    const int count = RoundToNearestInt(value / step);
    if (pCount)
        *pCount = count;
    return step * count;
}

int DecimalsForSignificantDigits(double x, int n)
{
    if (x == 0.0 || !std::isfinite(x))
        return 0;
    const int decimals = SaturateToInt(n - std::floor(std::log10(std::fabs(x))) - 1.0);
    return decimals > 0 ? decimals : 0;
}

int CountIntegerDigits(double x)
{
    if (!std::isfinite(x))
        return 1;
    int count = 0;
    for (double rest = std::fabs(x); rest > 1.0; rest /= 10.0)
        ++count;
    return count;
}

int CountSignificantDigits(double x, int n)
{
    if (!std::isfinite(x))
        return 1;
    const double magnitude = std::fabs(x);
    const int integerDigits = CountIntegerDigits(magnitude);
    int decimals = n > integerDigits ? n - integerDigits : 0;
    if (decimals > MAX_FRACTION_DIGITS)
        decimals = MAX_FRACTION_DIGITS;
    CString text;
    text.Format("%.*lf", decimals, magnitude);
    text.TrimRight('0');
    text.TrimRight('.');
    text.TrimRight('0');
    text.TrimLeft('0');
    return text.GetLength() - (text.Find('.') >= 0 ? 1 : 0);
}

int Log2Ceil(int a)
{
    if (a <= 0)
        return -1;
    int k = 0;
    for (long long power = 1; power < a; power <<= 1)
        ++k;
    return k;
}

BOOL IsPowerOfTwo(int a)
{
    return a > 0 && (a & (a - 1)) == 0;
}

int SaturateToInt(double x)
{
    if (std::isnan(x))
        return 0;
    if (x >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (x <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(x);
}
