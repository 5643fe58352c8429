#include "foundation/NumberTexts.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <system_error>

#include "foundation/Logger.h"
#include "foundation/Rounding.h"
#include "platform/win/CRuntime.h"

namespace
{
constexpr int MIN_DIGITS = 1;
constexpr int MAX_DIGITS = 15;
constexpr double LOWEST_FIXED = 0.01;
constexpr double HIGHEST_FIXED = 10000.0;
// 2^63: the first magnitude that a signed 64-bit integer cannot hold.
constexpr double INT64_LIMIT = 9223372036854775808.0;
// 10^n is a finite double up to here; more decimals than this hold only zeros.
constexpr int MAX_FIXED_DECIMALS = 308;

bool IsDigit(char ch)
{
    return ch >= '0' && ch <= '9';
}

bool IsSign(char ch)
{
    return ch == '-' || ch == '+';
}

bool IsExponent(char ch)
{
    return ch == 'e' || ch == 'E';
}

// The value of the decimal literal at the start of text (sign, digits, point, digits, exponent);
// only that form is converted, so "0x10" reads as 0 and never as hexadecimal.
double ReadDecimalLiteral(const char* text, int length)
{
    int end = 0;
    if (end < length && IsSign(text[end]))
        ++end;
    int digits = 0;
    for (; end < length && IsDigit(text[end]); ++end)
        ++digits;
    if (end < length && text[end] == '.')
        for (++end; end < length && IsDigit(text[end]); ++end)
            ++digits;
    if (digits == 0)
        return 0.0;
    if (end < length && IsExponent(text[end]))
    {
        int exponentEnd = end + 1;
        if (exponentEnd < length && IsSign(text[exponentEnd]))
            ++exponentEnd;
        if (exponentEnd < length && IsDigit(text[exponentEnd]))
        {
            while (exponentEnd < length && IsDigit(text[exponentEnd]))
                ++exponentEnd;
            end = exponentEnd;
        }
    }
    // Both conversions round correctly; the runtime's keeps its answer where the value is out of
    // range.
    const char* first = text[0] == '+' ? text + 1 : text;
    double value = 0.0;
    if (std::from_chars(first, text + end, value, std::chars_format::general).ec == std::errc())
        return value;
    const std::string literal(text, static_cast<std::size_t>(end));
    return StrtodC(literal.c_str(), nullptr);
}

bool StartsNumber(const char* text, int length, int i)
{
    const char ch = text[i];
    const bool hasNext = i + 1 < length;
    const char next = hasNext ? text[i + 1] : '\0';
    if (IsDigit(ch))
        return true;
    if (IsSign(ch))
        return hasNext && (IsDigit(next) || next == '.');
    return ch == '.' && hasNext && IsDigit(next);
}

void TrimFractionZeros(CString& text)
{
    if (text.Find('.') < 0)
        return;
    text.TrimRight('0');
    text.TrimRight('.');
}

CString FormatLongFloat(double x)
{
    CString text;
    text.Format("%lf", x);
    return text;
}

bool IsValidDigitCount(int n)
{
    return n >= MIN_DIGITS && n <= MAX_DIGITS;
}
} // namespace

namespace
{
// Hands every number of the text, in order, to take until take answers false.
template <class TTake> void ScanNumbers(const char* s, int length, TTake take)
{
    bool bInside = false;
    bool bSign = false;
    bool bPoint = false;
    bool bExponent = false;
    for (int i = 0; i < length; ++i)
    {
        const char ch = s[i];
        if (bInside)
        {
            const bool hasNext = i + 1 < length;
            const char next = hasNext ? s[i + 1] : '\0';
            const char previous = s[i - 1];
            if (IsDigit(ch))
                continue;
            if (IsExponent(ch) && !bExponent && IsDigit(previous) && hasNext &&
                (IsDigit(next) || IsSign(next)))
            {
                bExponent = bPoint = true;
                bSign = false;
                continue;
            }
            if (IsSign(ch) && !bSign && hasNext && (IsDigit(next) || next == '.') && IsExponent(previous))
            {
                bSign = true;
                continue;
            }
            if (ch == '.' && !bPoint && hasNext && IsDigit(next) &&
                (IsDigit(previous) || IsExponent(previous) || IsSign(previous)))
            {
                bPoint = true;
                continue;
            }
            const bool bLookAgain = (ch == '.' && bPoint) || (ch == '-' && bSign);
            bInside = bSign = bPoint = bExponent = false;
            if (!bLookAgain)
                continue;
        }
        if (StartsNumber(s, length, i))
        {
            if (!take(ReadDecimalLiteral(s + i, length - i)))
                return;
            bInside = true;
            bSign = IsSign(ch);
            bPoint = ch == '.';
        }
    }
}
} // namespace

CArray<double>* ExtractNumbers(CString text, bool bFirstOnly, CArray<double>* pArray)
{
    CArray<double>* pResult = pArray ? pArray : new (std::nothrow) CArray<double>;
    if (!pResult)
    {
        LogMessage("[ExtractNumbers] Out of memory");
        return nullptr;
    }
    try
    {
        ScanNumbers(text.GetString(), text.GetLength(),
                    [&](double value)
                    {
                        pResult->Add(value);
                        return !bFirstOnly;
                    });
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[ExtractNumbers] Out of memory after %d numbers", pResult->GetSize());
    }
    return pResult;
}

int ExtractNumbers(const char* text, int length, double* pValues, int max)
{
    int n = 0;
    if (!text || max <= 0)
        return 0;
    ScanNumbers(text, length,
                [&](double value)
                {
                    if (pValues)
                        pValues[n] = value;
                    return ++n < max;
                });
    return n;
}

double StringToDouble(CString text)
{
    CArray<double> numbers;
    ExtractNumbers(text, true, &numbers);
    return numbers.IsEmpty() ? 0.0 : numbers[0];
}

double GetNumberFromString(CString text, int index)
{
    CArray<double> numbers;
    ExtractNumbers(text, false, &numbers);
    if (numbers.IsEmpty())
        return 0.0;
    return index >= 0 && index < numbers.GetSize() ? numbers[index] : numbers[numbers.GetUpperBound()];
}

bool IsNumberText(CString text, bool* pbHasPoint)
{
    bool bPoint = false;
    int first = text.GetLength() > 0 && text[0] == '-' ? 1 : 0;
    bool bValid = text.GetLength() > first;
    for (int i = first; bValid && i < text.GetLength(); ++i)
    {
        if (text[i] == '.')
        {
            bValid = !bPoint;
            bPoint = true;
        }
        else
            bValid = IsDigit(text[i]);
    }
    if (pbHasPoint)
        *pbHasPoint = bPoint;
    return bValid;
}

CMeasure ParseMeasure(CString text)
{
    text.Trim();
    const CString number = text.SpanIncluding("0123456789-.");
    return CMeasure(StringToDouble(number), text.Mid(number.GetLength()));
}

int CompareDoubles(const void* a, const void* b)
{
    const double x = *static_cast<const double*>(a);
    const double y = *static_cast<const double*>(b);
    if (std::isnan(x) || std::isnan(y))
        return std::isnan(x) - std::isnan(y);
    if (x < y)
        return -1;
    return x == y ? 0 : 1;
}

CString FormatWithSignificantDigits(double x, int n)
{
    if (!IsValidDigitCount(n) || !std::isfinite(x))
        return FormatLongFloat(x);
    const double d = RoundToSignificantDigits(std::fabs(x), n);
    if (d == 0.0)
        return "0";
    int decimals = n - CountIntegerDigits(d);
    if (d < 1.0)
    {
        // Values below 0.01 need more than n + 1 decimals to keep n significant digits.
        const int needed = DecimalsForSignificantDigits(d, n);
        decimals = needed > n + 1 ? needed : n + 1;
    }
    CString text;
    text.Format("%.*lf", decimals > 0 ? decimals : 0, std::copysign(d, x));
    TrimFractionZeros(text);
    return text;
}

CString FormatScientific(double x, int n)
{
    if (x == 0.0 || !std::isfinite(x))
        return "0";
    if (!IsValidDigitCount(n))
        return FormatLongFloat(x);
    const double d = RoundToSignificantDigits(std::fabs(x), n);
    if (d == 0.0)
        return "0";
    // The C library places the point and rounds the mantissa in one step, so it can never come
    // out as 10 the way repeated division by 10 can.
    CString scientific;
    scientific.Format("%.*e", n - 1, std::copysign(d, x));
    const int ePosition = scientific.Find('e');
    CString mantissa = scientific.Left(ePosition);
    TrimFractionZeros(mantissa);
    CString text;
    text.Format("%se%i", mantissa.GetString(),
                static_cast<int>(std::strtol(scientific.Mid(ePosition + 1), nullptr, 10)));
    return text;
}

CString FormatNumber(double x, int n)
{
    if (!IsValidDigitCount(n))
        return FormatLongFloat(x);
    if (x == 0.0 || !std::isfinite(x))
        return "0";
    const double d = RoundToSignificantDigits(std::fabs(x), n);
    const double signedD = std::copysign(d, x);
    if (d >= LOWEST_FIXED && d < HIGHEST_FIXED)
        return FormatWithSignificantDigits(signedD, n);
    return FormatScientific(signedD, n);
}

CString Int64ToZeroPaddedString(LONGLONG value, int minDigits)
{
    // Through the unsigned type so that the most negative value has a magnitude too.
    const std::uint64_t magnitude =
        value < 0 ? 0u - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    CString text;
    try
    {
        text.Format("%llu", static_cast<unsigned long long>(magnitude));
        if (text.GetLength() < minDigits)
            text = CString('0', minDigits - text.GetLength()) + text;
        if (value < 0)
            text = "-" + text;
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[Int64ToZeroPaddedString] Out of memory for %d digits", minDigits);
        text.Empty();
    }
    return text;
}

CString FormatNameWithIndex(CString prefix, int index)
{
    if (!prefix.IsEmpty())
        prefix += ' ';
    CString text;
    text.Format("%s%04d", prefix.GetString(), index);
    return text;
}

CString FormatFixedDecimals(double value, int n, bool bTrimZeros)
{
    if (!std::isfinite(value) || std::fabs(value) >= INT64_LIMIT)
        return CString();
    if (n > MAX_FIXED_DECIMALS)
        n = MAX_FIXED_DECIMALS;
    // Each try multiplies the value afresh: dividing c again and again would add a rounding error
    // at every step.
    double c = value * std::pow(10.0, n);
    while (std::fabs(c) >= INT64_LIMIT)
    {
        --n;
        c = value * std::pow(10.0, n);
    }
    CString text = Int64ToZeroPaddedString(static_cast<LONGLONG>(RoundToDecimals(c, 0)), n + 1);
    const int decimals = n > 0 ? n : 0;
    text.Insert(text.GetLength() - decimals, '.');
    if (bTrimZeros)
    {
        text.TrimRight('0');
        text.TrimRight('.');
    }
    return text;
}

CString FormatNumberDecimals(double value, int n)
{
    const double magnitude = std::fabs(value);
    int digits = n;
    if (magnitude >= LOWEST_FIXED && magnitude <= HIGHEST_FIXED)
        digits = n + CountIntegerDigits(value);
    else if (value != 0.0)
        digits = n + 1;
    return FormatNumber(value, digits);
}
