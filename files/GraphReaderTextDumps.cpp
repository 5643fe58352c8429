#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "data/ImageSTM.h"
#include "files/DataSectionHelpers.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/NumberTexts.h"
#include "foundation/ZoltStream.h"

// The two text-headed image dumps: "/0/data" key lines before raw doubles, and "!!hSize" headers
// before one text line of numbers a row.
namespace
{
bool BeginsWith(const CString& line, const char* prefix)
{
    return std::strncmp(line.GetString(), prefix, std::strlen(prefix)) == 0;
}

// The text after the line's "=", trimmed.
CString ValueAfterEquals(const CString& line)
{
    const int equals = line.Find('=');
    CString value = equals < 0 ? CString() : line.Mid(equals + 1);
    value.Trim();
    return value;
}

long long WholeCount(double lfValue)
{
    return lfValue >= 1.0 && lfValue < 2147483648.0 ? static_cast<long long>(lfValue) : 0;
}

// A scan-range line: a word, the value and its unit, "A" standing for Angstroms.
CMeasure ScanRange(const CString& line)
{
    const char* p = line.GetString();
    while (*p && *p != ' ' && *p != '\t')
        ++p;
    while (*p == ' ' || *p == '\t')
        ++p;
    const char* pNumber = p;
    while (*p && std::strchr("0123456789+-.eE", *p))
        ++p;
    const CString number(pNumber, static_cast<int>(p - pNumber));
    while (*p == ' ' || *p == '\t')
        ++p;
    const char* pUnit = p;
    while (*p && *p != ' ' && *p != '\t')
        ++p;
    CString unit(pUnit, static_cast<int>(p - pUnit));
    if (unit == "A")
        unit = "\xC5";
    return CMeasure(StringToDouble(number), unit);
}
} // namespace

int CGraphReader::ReadDataKeyTextFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                      CGraphReaderContext* pContext) const
{
    constexpr const char* READER = "ReadDataKeyTextFile";
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    const CString name = pStream->GetFileName();
    CString xyUnit;
    CString zUnit;
    double lfXSize = 1.0;
    double lfYSize = 1.0;
    double lfColumns = 0.0;
    double lfRows = 0.0;
    bool bData = false;
    CString line;
    while (!bData && pStream->ReadString(line))
    {
        if (BeginsWith(line, "/0/data/unit-xy="))
            xyUnit = ValueAfterEquals(line);
        else if (BeginsWith(line, "/0/data/unit-z="))
            zUnit = ValueAfterEquals(line);
        else if (BeginsWith(line, "/0/data/xreal="))
            lfXSize = StringToDouble(ValueAfterEquals(line));
        else if (BeginsWith(line, "/0/data/yreal="))
            lfYSize = StringToDouble(ValueAfterEquals(line));
        else if (BeginsWith(line, "/0/data/xres="))
            lfColumns = StringToDouble(ValueAfterEquals(line));
        else if (BeginsWith(line, "/0/data/yres="))
            lfRows = StringToDouble(ValueAfterEquals(line));
        else
            bData = BeginsWith(line, "/0/data=");
    }
    if (!bData)
        return RefuseForeignFile(READER, name, "it holds no data line");
    const long long llColumns = WholeCount(lfColumns);
    const long long llRows = WholeCount(lfRows);
    // One byte stands before the doubles.
    const LONGLONG llLeft = pStream->GetLength() - pStream->GetPosition() - 1;
    if (llColumns <= 0 || llRows <= 0 || llRows * llColumns > llLeft / 8)
    {
        LogMessage(
            "[CGraphReader::ReadDataKeyTextFile] %s is refused: %g x %g doubles do not fit in its %lld "
            "bytes of data",
            name.GetString(), lfColumns, lfRows, static_cast<long long>(llLeft));
        return GRAPH_READ_UNREADABLE;
    }
    const int rows = static_cast<int>(llRows);
    const int columns = static_cast<int>(llColumns);
    auto pImage = std::make_unique<CImageSTM>();
    pImage->SetXAmplitude(CMeasure(lfXSize, xyUnit).GetNormalized());
    pImage->SetYAmplitude(CMeasure(lfYSize, xyUnit).GetNormalized());
    pImage->SetZAmplitude(CMeasure(0.0, zUnit));
    pImage->SetSize(rows, columns);
    if (pImage->GetRows() != rows || pImage->GetColumns() != columns)
        return RefuseForeignFile(READER, name, "no memory for its image");
    pStream->Seek(1, 1);
    // The whole sequence is stored reversed: the first value is the last row's last column.
    std::vector<double> values(static_cast<std::size_t>(columns));
    for (int r = rows - 1; r >= 0; --r)
    {
        if (!pStream->ReadExactly(values.data(), values.size() * sizeof(double)))
            return RefuseForeignFile(READER, name, "its data end early");
        double* pRow = pImage->m_mxData[r];
        for (int c = 0; c < columns; ++c)
            pRow[columns - 1 - c] = values[static_cast<std::size_t>(c)];
    }
    pImage->UpdateLimits();
    AddGraph(pImage.release(), pGraphs, pContext);
    return GRAPH_READ_OK;
}

int CGraphReader::ReadHSizeTextFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                    CGraphReaderContext* pContext) const
{
    constexpr const char* READER = "ReadHSizeTextFile";
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    const CString name = pStream->GetFileName();
    CString line;
    if (!pStream->ReadString(line))
        return RefuseForeignFile(READER, name, "it is empty");
    const double lfHeader = StringToDouble(line);
    if (!(lfHeader >= 0.0 && lfHeader + 2 <= static_cast<double>(pStream->GetLength())))
        return RefuseForeignFile(READER, name, "its header size lies outside the file");
    const LONGLONG llDataAt = static_cast<LONGLONG>(lfHeader) + 2;
    double lfRows = 0.0;
    double lfColumns = 0.0;
    CMeasure range;
    double lfGain = 1.0;
    double lfSensitivity = 1.0;
    while (pStream->GetPosition() < llDataAt && pStream->ReadString(line))
    {
        if (BeginsWith(line, "Rows"))
            lfRows = StringToDouble(line);
        else if (BeginsWith(line, "Cols"))
            lfColumns = StringToDouble(line);
        else if (BeginsWith(line, "ScanRange"))
            range = ScanRange(line);
        else if (BeginsWith(line, "ActualZMonGain"))
            lfGain = StringToDouble(line.Mid(14));
        else if (BeginsWith(line, "ZPiezoAPerV"))
            lfSensitivity = StringToDouble(line.Mid(11));
    }
    // A gain of 0 counts as 1: no height is a division by zero.
    if (lfGain == 0.0)
        lfGain = 1.0;
    const long long llRows = WholeCount(lfRows);
    const long long llColumns = WholeCount(lfColumns);
    // Text numbers: no more values than bytes.
    const LONGLONG llLeft = pStream->GetLength() - llDataAt;
    if (llRows <= 0 || llColumns <= 0 || llRows * llColumns > llLeft)
        return RefuseForeignFile(READER, name, "its rows and columns are missing or do not fit in its text");
    const int rows = static_cast<int>(llRows);
    const int columns = static_cast<int>(llColumns);
    auto pImage = std::make_unique<CImageSTM>();
    pImage->SetXAmplitude(range);
    pImage->SetYAmplitude(range);
    pImage->SetZAmplitude(CMeasure(0.0, "\xC5"));
    pImage->SetSize(rows, columns);
    if (pImage->GetRows() != rows || pImage->GetColumns() != columns)
        return RefuseForeignFile(READER, name, "no memory for its image");
    pStream->Seek(llDataAt, 0);
    // The numbers of every row line join one list; row r takes its entries from r x columns on.
    CArray<double> numbers;
    for (int r = 0; r < rows; ++r)
    {
        if (pStream->ReadString(line))
            ExtractNumbers(line, false, &numbers);
        if (numbers.GetSize() < static_cast<LONGLONG>(r + 1) * columns)
            return RefuseForeignFile(READER, name, "a row holds fewer numbers than its columns");
        double* pRow = pImage->m_mxData[r];
        const double* pValues =
            numbers.GetData() + static_cast<std::size_t>(r) * static_cast<std::size_t>(columns);
        for (int i = 0; i < columns; ++i)
            pRow[columns - 1 - i] = pValues[i] / lfGain * lfSensitivity;
    }
    pImage->GetHeader()->SetBool(CZoltImage::SECTION_MISCELLANEOUS, "Relative Z value", false);
    pImage->UpdateLimits();
    AddGraph(pImage.release(), pGraphs, pContext);
    return GRAPH_READ_OK;
}
