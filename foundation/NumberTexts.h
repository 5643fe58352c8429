#pragma once

#include "foundation/Measure.h"
#include "platform/win/Array.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

// Numbers found in free text and the short number texts of read-outs, labels, edits and headers,
// always in the C conventions: "." as decimal point, no thousands separators.

// Appends every number of the text, in order, to the array (a new one that the caller deletes
// when pArray is null); with bFirstOnly at most one. Null only when a new array cannot be had.
// A number is a decimal literal (sign, digits, point, exponent); "1.2.5" gives 1.2 and 0.5,
// "2-3" gives 2 and 3, "-2-3" gives -2 and -3.
CArray<double>* ExtractNumbers(CString text, bool bFirstOnly, CArray<double>* pArray = nullptr);
// The numbers of length bytes of text by the same rules, up to max of them, into pValues (only
// counted when it is null); scanning stops at the max-th. Answers how many were found.
int ExtractNumbers(const char* text, int length, double* pValues, int max);
// The first number of the text, 0 when it holds none.
double StringToDouble(CString text);
// The number at the index among all numbers of the text, the last one for an index outside the
// list, 0 when the text holds none.
double GetNumberFromString(CString text, int index);
// True when the whole text is an optional "-", digits and at most one "." (at least one of them).
bool IsNumberText(CString text, bool* pbHasPoint = nullptr);
// The trimmed text's leading run of digits, "-" and "." is the value; the rest, as it stands, the
// unit ("12.5 nm" gives the unit " nm").
CMeasure ParseMeasure(CString text);
// For qsort over doubles, ascending; NaNs sort last and equal each other, so the order stays
// consistent.
int CompareDoubles(const void* a, const void* b);

// The general short form with n significant digits: fixed from 0.01 to below 10000, scientific
// otherwise, "0" for zero, infinite and NaN; "%lf" for n outside 1..15.
CString FormatNumber(double x, int n);
// Fixed-point text with n significant digits, trailing zeros and point removed; "%lf" for n
// outside 1..15; the C library's "inf", "-inf" or "nan" for those values.
CString FormatWithSignificantDigits(double x, int n);
// Mantissa with n significant digits, "e" and the exponent: 0.25 with 2 digits is "2.5e-1".
CString FormatScientific(double x, int n);
// The magnitude zero-padded to at least minDigits digits, then "-" for a negative value.
CString Int64ToZeroPaddedString(LONGLONG value, int minDigits);
// "Image 0007" for ("Image", 7), "0012" for ("", 12).
CString FormatNameWithIndex(CString prefix, int index);

// Fixed-point text with n decimals, halves rounded towards plus infinity, without exponent; with
// bTrimZeros trailing zeros and then the point are removed. Empty for a value that is not finite
// or whose magnitude reaches 2^63; very large values give up decimals to stay within 2^63.
CString FormatFixedDecimals(double value, int n, bool bTrimZeros);
// FormatNumber with n decimals' worth of significant digits for values from 0.01 to 10000
// (n plus the integer digits), n + 1 digits otherwise.
CString FormatNumberDecimals(double value, int n);
