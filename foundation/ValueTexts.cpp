#include "foundation/ValueTexts.h"

#include <new>

#include "foundation/Logger.h"
#include "foundation/NumberTexts.h"
#include "foundation/TextHelpers.h"
#include "platform/win/Array.h"
#include "platform/win/CRuntime.h"

namespace
{
constexpr int MAX_COLOR_COMPONENT = 255;
const char RGB_PREFIX[] = "rgb(";

// Reads a run of decimal digits (an empty run is 0) and the character that must follow it.
bool ReadColorComponent(const CString& text, int* pPosition, char terminator, int* pComponent)
{
    int value = 0;
    int i = *pPosition;
    for (; i < text.GetLength() && text[i] >= '0' && text[i] <= '9'; ++i)
    {
        value = value * 10 + (text[i] - '0');
        if (value > MAX_COLOR_COMPONENT)
            return false;
    }
    if (i >= text.GetLength() || text[i] != terminator)
        return false;
    *pComponent = value;
    *pPosition = i + 1;
    return true;
}
} // namespace

CString RgbColorToText(COLORREF color)
{
    CString text;
    text.Format("rgb(%i, %i, %i)", GetRValue(color), GetGValue(color), GetBValue(color));
    return text;
}

CString RealRectToText(const CRealRect& rect)
{
    CString text;
    text.Format("(%g, %g, %g, %g)", rect.GetLeft(), rect.GetTop(), rect.GetRight(), rect.GetBottom());
    return text;
}

CString RealPointWithUnitsToText(const CRealPointWithUnits& point)
{
    CString text;
    text.Format("(%.6g %s, %.6g %s)", point.x.GetValue(""), point.x.GetUnit().GetString(),
                point.y.GetValue(""), point.y.GetUnit().GetString());
    return text;
}

CString RealPointToText(const CRealPoint& point)
{
    CString text;
    text.Format("(%.6g, %.6g)", point.x, point.y);
    return text;
}

bool ParseRealRect(CString text, CRealRect* pRect)
{
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    if (!pRect || SscanfC(text, "(%g, %g, %g, %g)", &left, &top, &right, &bottom) != 4)
        return false;
    pRect->SetRect(left, top, right, bottom);
    return true;
}

CRealPointWithUnits ParseRealPointWithUnits(CString text)
{
    text.Trim(' ');
    const int comma = text.Find(',');
    const int opening = text.Find('(');
    const int closing = text.Find(')');
    if (!(opening < comma && comma < closing))
        return CRealPointWithUnits();
    const CString left = text.Left(comma + 1);
    CString right = text.Mid(comma + 1);
    right.TrimLeft(' ');
    right = "," + right;
    const double x = AtofC(GetSubstringAfter(left, "(", ' '));
    const CString xUnit = GetSubstringAfter(left, " ", ',');
    const double y = AtofC(GetSubstringAfter(right, ",", ' '));
    const CString yUnit = GetSubstringAfter(right, " ", ')');
    return CRealPointWithUnits(CMeasure(x, xUnit), CMeasure(y, yUnit));
}

COLORREF ParseRgbColor(CString text)
{
    text.Remove(' ');
    if (text.Left(static_cast<int>(sizeof RGB_PREFIX) - 1) != RGB_PREFIX)
        return 0;
    int position = static_cast<int>(sizeof RGB_PREFIX) - 1;
    int red = 0;
    int green = 0;
    int blue = 0;
    if (!ReadColorComponent(text, &position, ',', &red) ||
        !ReadColorComponent(text, &position, ',', &green) || !ReadColorComponent(text, &position, ')', &blue))
        return 0;
    return RGB(red, green, blue);
}

CRealPoint ParseRealPoint(CString text)
{
    text.Remove(' ');
    const int opening = text.Find('(');
    const int comma = text.Find(',');
    const int closing = text.Find(')');
    if (!(opening < comma && comma < closing))
        return CRealPoint();
    const double y = AtofC(GetSubstringAfter(text, ",", ')'));
    const double x = AtofC(GetSubstringAfter(text, "(", ','));
    return CRealPoint(x, y);
}

bool MatrixFromText(CString text, int rows, int columns, CMx<double>* pMatrix)
{
    if (!pMatrix || rows < 0 || columns < 0)
        return false;
    CArray<double> numbers;
    ExtractNumbers(text, false, &numbers);
    if (static_cast<long long>(numbers.GetSize()) != static_cast<long long>(rows) * columns)
        return false;
    if (!pMatrix->SetSize(columns, rows))
        return false;
    int i = 0;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            (*pMatrix)[row][column] = numbers[i++];
    return true;
}

CString MatrixToText(const CMx<double>* pMatrix)
{
    CString text;
    if (!pMatrix)
        return text;
    try
    {
        for (int row = 0; row < pMatrix->GetHeight(); ++row)
            for (int column = 0; column < pMatrix->GetWidth(); ++column)
                text.AppendFormat("%.2f ", (*pMatrix)[row][column]);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[MatrixToText] Out of memory for a %d x %d matrix", pMatrix->GetWidth(),
                   pMatrix->GetHeight());
        text.Empty();
    }
    return text;
}
