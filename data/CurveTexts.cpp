#include <charconv>
#include <cstring>
#include <string>
#include <system_error>

#include "data/Curve.h"
#include "foundation/ImageHeader.h"
#include "foundation/ProgressInterface.h"
#include "foundation/ValueTexts.h"
#include "platform/win/CRuntime.h"

namespace
{
// The buffers of the old header formats: the size line, its words and the set-point unit.
constexpr int SIZE_LINE_BUFFER = 200;
constexpr int SIZE_LINE_WORD = 52;
constexpr int SIZE_LINE_FIRST_WORD = 100;
constexpr int SET_POINT_UNIT = 100;

constexpr const char* SIZE_LINE_MARKS[] = {
    "Histogram Size:", "FZcurve size:", "Generic curve size:", "IVcurve size:",
    "IZcurve size:",   "Profile size:", "ZVcurve size:"};

bool IsRowSeparator(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n';
}

// The leading decimal number of a field, as the runtime's text-to-double conversion reads it in
// the C locale; 0 for a field that does not begin with a number.
double FieldValue(const char* first, const char* last)
{
    const char* start = first;
    if (start < last && *start == '+' && start + 1 < last && start[1] != '+' && start[1] != '-')
        ++start;
    const char* digits = start < last && *start == '-' ? start + 1 : start;
    const bool bHex = last - digits > 1 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
    if (!bHex)
    {
        double value = 0.0;
        const std::from_chars_result result = std::from_chars(start, last, value, std::chars_format::general);
        if (result.ec == std::errc())
            return value;
        if (result.ec == std::errc::invalid_argument)
            return 0.0;
    }
    // Out-of-range and hexadecimal fields keep the runtime's own answer.
    const std::string field(first, last);
    return StrtodC(field.c_str(), nullptr);
}

// The value of an old header line: the line without every occurrence of the mark, trimmed.
CString ValueAfter(CString line, const char* mark)
{
    line.Replace(mark, "");
    line.Trim();
    return line;
}

bool IsSwappingKind(const CCurve* pCurve)
{
    return pCurve->IsCurveFZ() || pCurve->IsCurveIV() || pCurve->IsCurveZV() || pCurve->IsCurveIZ();
}
} // namespace

CString CCurve::CopyAsText() const
{
    const int points = GetNumberOfPoints(-1);
    const int lines = GetNumberOfLines();
    const std::unique_ptr<CProgressInterface> pProgress =
        MakeProgress("Copying curve to clipboard...", points);
    std::string text;
    char number[64];
    const bool bAverage = IsAverageShown();
    for (int j = 0; j < points; ++j)
    {
        StepProgress(pProgress.get());
        for (int i = 0; i < lines; ++i)
        {
            if (!IsLineVisible(i))
                continue;
            SnprintfC(number, sizeof number, "%f\t%f\t", GetX(i, j), GetY(i, j));
            text += number;
        }
        if (bAverage)
        {
            SnprintfC(number, sizeof number, "%f\t%f", GetAverageX(j), GetAverageY(j));
            text += number;
        }
        else if (!text.empty() && text.back() == '\t')
            text.pop_back();
        text += '\r';
        if (j + 1 < points)
            text += '\n';
    }
    return CString(text);
}

CString CCurve::GetInfoText() const
{
    CString text = "Curve name:" + GetTitle() + "\n";
    text += "\nCurve info:\n " + m_pHeader->GetHeaderText();
    return ReplaceUnitMarks(text);
}

int CCurve::ParseDataRow(int iPointIndex, const CString& row, bool bSharedX)
{
    return ParseDataRow(iPointIndex, row.GetString(), row.GetLength(), bSharedX);
}

int CCurve::ParseDataRow(int iPointIndex, const char* pRow, int iLength, bool bSharedX)
{
    const int lines = GetNumberOfLines();
    if (iPointIndex < 0 || iPointIndex >= GetNumberOfPoints(-1) || !pRow || iLength < 0)
        return -1;
    const bool bSwap = !bSharedX && IsSwappingKind(this) && IsFirstBackward();
    // One lock for the row's stores rather than one for each.
    if (!LockMutex(MUTEX_DATA, "CCurve::ParseDataRow"))
        return -1;
    int xFields = 0;
    int yFields = 0;
    int k = 0;
    const char* p = pRow;
    const char* const end = pRow + iLength;
    for (;;)
    {
        while (p < end && IsRowSeparator(*p))
            ++p;
        if (p >= end)
            break;
        const char* first = p;
        while (p < end && !IsRowSeparator(*p))
            ++p;
        const double value = FieldValue(first, p);
        if (bSharedX)
        {
            if (k == 0)
                for (int line = 0; line < lines; ++line)
                    m_mxX[line][iPointIndex] = value;
            else
            {
                if (k - 1 < lines)
                    m_mxY[k - 1][iPointIndex] = value;
                ++yFields;
            }
        }
        else
        {
            int line = k / 2;
            // Surplus pairs are never stored; the last line of an odd count has no partner and
            // keeps its place rather than losing its values.
            const bool bStored = line < lines;
            if (bSwap && bStored && (line % 2 == 1 || line + 1 < lines))
                line = line % 2 == 0 ? line + 1 : line - 1;
            if (k % 2 == 0)
            {
                if (bStored)
                    m_mxX[line][iPointIndex] = value;
                ++xFields;
            }
            else
            {
                if (bStored)
                    m_mxY[line][iPointIndex] = value;
                ++yFields;
            }
        }
        ++k;
    }
    ReleaseMutex(MUTEX_DATA);
    if (bSharedX)
        return lines == yFields ? lines : -1;
    return xFields == yFields ? xFields : -1;
}

void CCurve::ParseOldHeaderLine(CString line, bool bSizeLines)
{
    // In place, for an old header may hold any number of lines.
    m_pHeader->AppendLine(SECTION_MISCELLANEOUS, KEY_COMMENTS, line);

    auto contains = [&line](const char* mark) { return line.Find(mark) >= 0; };
    if (contains("Set Point: "))
    {
        const CString value = ValueAfter(line, "Set Point: ");
        double number = 0.0;
        char unit[SET_POINT_UNIT] = {};
        const int read = SscanfC(value, "%lf %99s", &number, unit);
        if (read >= 1)
        {
            const char* defaultUnit = GetFileTitle() == "FZ curve file" ? "V" : "nA";
            m_pHeader->SetMeasure(SECTION_CONTROL, KEY_SET_POINT,
                                  CMeasure(number, read >= 2 ? unit : defaultUnit));
        }
    }
    else if (contains("Bias: "))
    {
        int bias = 0;
        if (SscanfC(ValueAfter(line, "Bias: "), "%d", &bias) != 1)
            bias = 0;
        m_pHeader->SetMeasure(SECTION_CONTROL, KEY_BIAS, CMeasure(bias, "mV"));
    }
    else if (contains("X axis unit: "))
        SetXUnit(ValueAfter(line, "X axis unit: "));
    else if (contains("Y axis unit: "))
        SetYUnit(ValueAfter(line, "Y axis unit: "));
    else if (contains("X axis text: "))
        SetXAxisText(CFormattedString(ValueAfter(line, "X axis text: "), false));
    else if (contains("Y axis text: "))
        SetYAxisText(CFormattedString(ValueAfter(line, "Y axis text: "), false));
    else if (!bSizeLines && contains("Number of lines: "))
    {
        int count = 0;
        if (SscanfC(ValueAfter(line, "Number of lines: "), "%d", &count) != 1)
            count = 0;
        m_pHeader->SetInt(SECTION_GENERAL, KEY_NUMBER_OF_LINES, count);
    }
    else if (!bSizeLines && contains("Number of points: "))
    {
        int count = 0;
        if (SscanfC(ValueAfter(line, "Number of points: "), "%d", &count) != 1)
            count = 0;
        m_pHeader->SetInt(SECTION_GENERAL, KEY_NUMBER_OF_POINTS, count);
    }
    else if (contains("First Forward"))
        SetFirstForward(false);
    else if (contains("First Backward"))
        SetFirstForward(true);
    else if (contains("Aquisition point: "))
    {
        const CRealPoint point = ParseRealPoint(ValueAfter(line, "Aquisition point: "));
        m_pHeader->SetRealPoint(SECTION_MISCELLANEOUS, KEY_ACQUISITION_POINT, point.x, point.y);
    }
    else if (bSizeLines)
    {
        bool bSizeLine = false;
        for (const char* mark : SIZE_LINE_MARKS)
            bSizeLine = bSizeLine || contains(mark);
        if (!bSizeLine)
            return;
        // Longer lines are cut to the buffer, longer words to their fields.
        const CString cut = line.Left(SIZE_LINE_BUFFER - 1);
        char word1[SIZE_LINE_FIRST_WORD] = {};
        char word2[SIZE_LINE_WORD] = {};
        char xUnit[SIZE_LINE_WORD] = {};
        char word3[SIZE_LINE_WORD] = {};
        char yUnit[SIZE_LINE_WORD] = {};
        float first = 0.0f;
        float second = 0.0f;
        const int read =
            SscanfC(cut, "%99s %51s %f%51s %51s %f%51s", word1, word2, &first, xUnit, word3, &second, yUnit);
        if (read >= 4)
            SetXUnit(xUnit);
        if (read >= 7)
            SetYUnit(yUnit);
    }
}
