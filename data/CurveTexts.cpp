#include <algorithm>
#include <charconv>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "data/Curve.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/ProgressInterface.h"
#include "foundation/ValueTexts.h"
#include "foundation/WorkerTeam.h"
#include "platform/win/CRuntime.h"

namespace
{
// The buffers of the old header formats: the size line, its words and the set-point unit.
constexpr int SIZE_LINE_BUFFER = 200;
constexpr int SIZE_LINE_WORD = 52;
constexpr int SIZE_LINE_FIRST_WORD = 100;
constexpr int SET_POINT_UNIT = 100;

// Rows are parsed on several threads in chunks of at least this much text, a few chunks for each
// thread so that a slow thread holds up little.
constexpr std::size_t PARSE_CHUNK_BYTES = 256 * 1024;
constexpr std::size_t PARSE_CHUNKS_PER_THREAD = 4;
// Whole rows are gathered in runs of about this many values.
constexpr std::size_t STORE_RUN_VALUES = 1 << 14;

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

// A row of text and a point inside the matrices.
bool IsRowTarget(const CCurve* pCurve, int iPointIndex, const char* pRow, int iLength)
{
    return iPointIndex >= 0 && iPointIndex < pCurve->GetNumberOfPoints(-1) && pRow && iLength >= 0;
}

// Calls take(k, value) for field k of the row; answers the number of fields.
template <class TTake> int ForEachField(const char* pRow, int iLength, TTake take)
{
    int k = 0;
    const char* p = pRow;
    const char* const end = pRow + iLength;
    for (;;)
    {
        while (p < end && IsRowSeparator(*p))
            ++p;
        if (p >= end)
            return k;
        const char* first = p;
        while (p < end && !IsRowSeparator(*p))
            ++p;
        take(k++, FieldValue(first, p));
    }
}

// The line the pair of a line goes to when the pairs swap: 0 and 1 change places, 2 and 3, and so
// on; the last line of an odd count has no partner and keeps its place.
int SwappedLine(int line, int lines)
{
    if (line % 2 == 1)
        return line - 1;
    return line + 1 < lines ? line + 1 : line;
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
    // A growing text: "%f" of a large value is hundreds of digits long.
    CString text;
    const bool bAverage = IsAverageShown();
    for (int j = 0; j < points; ++j)
    {
        StepProgress(pProgress.get());
        for (int i = 0; i < lines; ++i)
            if (IsLineVisible(i))
                text.AppendFormat("%f\t%f\t", GetX(i, j), GetY(i, j));
        if (bAverage)
            text.AppendFormat("%f\t%f", GetAverageX(j), GetAverageY(j));
        else if (!text.IsEmpty() && text[text.GetLength() - 1] == '\t')
            text.Delete(text.GetLength() - 1);
        text += '\r';
        if (j + 1 < points)
            text += '\n';
    }
    return text;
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
    if (!IsRowTarget(this, iPointIndex, pRow, iLength))
        return -1;
    const bool bSwap = !bSharedX && IsSwappingKind(this) && IsFirstBackward();
    if (!LockMutex(MUTEX_DATA, "CCurve::ParseDataRow"))
        return -1;
    const int result = StoreDataRow(iPointIndex, pRow, iLength, bSharedX, bSwap);
    ReleaseMutex(MUTEX_DATA);
    return result;
}

int CCurve::ParseDataRows(int iFirstPoint, const CurveTextRow_t* pRows, int iCount, bool bSharedX,
                          int iExpectedResult, int* pResult, CWorkerTeam* pTeam)
{
    *pResult = -1;
    if (!pRows || iCount <= 0)
        return 0;
    std::size_t bytes = 0;
    for (int r = 0; r < iCount; ++r)
        bytes += static_cast<std::size_t>(std::max(pRows[r].iLength, 0)) + 1;
    // Chunks of about equal text; each keeps its first refused row and that row's result. On one
    // thread the one chunk stops at the first refusal, as a row-by-row reading does.
    const std::size_t threads = pTeam ? static_cast<std::size_t>(pTeam->GetThreadCount()) : 1;
    const int chunks = threads == 1
                           ? 1
                           : static_cast<int>(std::min({threads * PARSE_CHUNKS_PER_THREAD,
                                                        std::max<std::size_t>(bytes / PARSE_CHUNK_BYTES, 1),
                                                        static_cast<std::size_t>(iCount)}));
    std::vector<int> firstRows(static_cast<std::size_t>(chunks) + 1, iCount);
    std::vector<std::pair<int, int>> refusals(static_cast<std::size_t>(chunks), {iCount, 0});
    firstRows[0] = 0;
    std::size_t text = 0;
    int chunk = 1;
    for (int r = 0; r < iCount && chunk < chunks; ++r)
    {
        text += static_cast<std::size_t>(std::max(pRows[r].iLength, 0)) + 1;
        while (chunk < chunks &&
               text * static_cast<std::size_t>(chunks) >= bytes * static_cast<std::size_t>(chunk))
            firstRows[static_cast<std::size_t>(chunk++)] = r + 1;
    }
    const bool bSwap = !bSharedX && IsSwappingKind(this) && IsFirstBackward();
    // Rows that hold exactly the values of every line gather in runs, stored line by line: a row
    // stored at once touches a page of every line, which costs more than its numbers.
    const int lines = GetNumberOfLines();
    const int width = bSharedX ? lines + 1 : 2 * lines;
    const bool bRuns = lines > 0 && iExpectedResult == lines;
    const std::size_t runRows =
        std::max<std::size_t>(STORE_RUN_VALUES / static_cast<std::size_t>(std::max(width, 1)), 1);
    const std::function<void(int)> parse = [&](int p)
    {
        const std::size_t index = static_cast<std::size_t>(p);
        const int last = firstRows[index + 1];
        std::vector<double> values;
        try
        {
            if (bRuns)
                values.resize(std::min(runRows, static_cast<std::size_t>(last - firstRows[index])) *
                              static_cast<std::size_t>(width));
        }
        catch (const std::bad_alloc&)
        {
            // Without a run every row is stored by itself.
        }
        const int capacity = static_cast<int>(values.size() / static_cast<std::size_t>(std::max(width, 1)));
        int run = firstRows[index];
        const auto store = [&](int end)
        {
            if (end > run)
                StoreWholeRows(iFirstPoint + run, values.data(), end - run, bSharedX, bSwap);
            run = end;
        };
        int r = run;
        // A number out of range is read through a copy of its text, which may find no memory.
        try
        {
            for (; r < last; ++r)
            {
                if (r - run == capacity)
                    store(r);
                const CurveTextRow_t& row = pRows[r];
                double* pValues =
                    values.data() + static_cast<std::size_t>(r - run) * static_cast<std::size_t>(width);
                if (capacity > 0 && IsRowTarget(this, iFirstPoint + r, row.pText, row.iLength) &&
                    ForEachField(row.pText, row.iLength,
                                 [&](int k, double value)
                                 {
                                     if (k < width)
                                         pValues[k] = value;
                                 }) == width)
                    continue;
                store(r);
                run = r + 1;
                const int result = StoreDataRow(iFirstPoint + r, row.pText, row.iLength, bSharedX, bSwap);
                if (result != iExpectedResult)
                {
                    refusals[index] = {r, result};
                    return;
                }
            }
        }
        catch (const std::bad_alloc&)
        {
            LogMessage("[CCurve::ParseDataRows] Out of memory for a number of row %d", iFirstPoint + r);
            refusals[index] = {r, -1};
            return;
        }
        store(last);
    };
    if (!LockMutex(MUTEX_DATA, "CCurve::ParseDataRows"))
        return 0;
    BOOL bRun = TRUE;
    if (chunks == 1)
        parse(0);
    else
        bRun = pTeam->Run(chunks, parse);
    ReleaseMutex(MUTEX_DATA);
    if (!bRun)
        return 0;
    for (const auto& [row, result] : refusals)
        if (row < iCount)
        {
            *pResult = result;
            return row;
        }
    return iCount;
}

int CCurve::StoreDataRow(int iPointIndex, const char* pRow, int iLength, bool bSharedX, bool bSwap)
{
    if (!IsRowTarget(this, iPointIndex, pRow, iLength))
        return -1;
    const int lines = GetNumberOfLines();
    const int fields = ForEachField(pRow, iLength,
                                    [&](int k, double value)
                                    {
                                        if (bSharedX)
                                        {
                                            if (k == 0)
                                                for (int line = 0; line < lines; ++line)
                                                    m_mxX[line][iPointIndex] = value;
                                            else if (k - 1 < lines)
                                                m_mxY[k - 1][iPointIndex] = value;
                                            return;
                                        }
                                        // Surplus pairs are never stored.
                                        if (k / 2 >= lines)
                                            return;
                                        const int line = bSwap ? SwappedLine(k / 2, lines) : k / 2;
                                        (k % 2 == 0 ? m_mxX : m_mxY)[line][iPointIndex] = value;
                                    });
    if (bSharedX)
    {
        const int yFields = std::max(fields - 1, 0);
        return lines == yFields ? lines : -1;
    }
    // X and Y take turns: an odd count lacks a Y.
    return fields % 2 == 0 ? fields / 2 : -1;
}

void CCurve::StoreWholeRows(int iFirstPoint, const double* pValues, int iRows, bool bSharedX, bool bSwap)
{
    const int lines = GetNumberOfLines();
    const std::size_t width = static_cast<std::size_t>(bSharedX ? lines + 1 : 2 * lines);
    for (int line = 0; line < lines; ++line)
    {
        // The pair that goes to this line: swapping is its own inverse.
        const int pair = bSwap ? SwappedLine(line, lines) : line;
        const std::size_t xField = bSharedX ? 0 : 2 * static_cast<std::size_t>(pair);
        const std::size_t yField = bSharedX ? 1 + static_cast<std::size_t>(line) : xField + 1;
        double* pX = m_mxX[line] + iFirstPoint;
        double* pY = m_mxY[line] + iFirstPoint;
        for (int r = 0; r < iRows; ++r)
        {
            const std::size_t row = static_cast<std::size_t>(r) * width;
            pX[r] = pValues[row + xField];
            pY[r] = pValues[row + yField];
        }
    }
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
