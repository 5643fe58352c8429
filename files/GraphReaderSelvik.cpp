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
#include "foundation/PathHelpers.h"
#include "foundation/ZoltStream.h"

namespace
{
constexpr const char* MARKER_FORMAT_VERSION = "format version";
constexpr const char* MARKER_DATE_TIME = ":date; time";
constexpr const char* MARKER_SAMPLE_NAME = ":sample name";
constexpr const char* MARKER_DATA_VOLUME = ":data volume(x*y)";
constexpr const char* MARKER_X_DATA = ":x_data -> unit; start; end; log flag";
constexpr const char* MARKER_Y_DATA = ":y_data -> unit; start; end; inequality flag; log flag";
constexpr const char* MARKER_Z_DATA = ":z_data -> unit; max; mini; (max; mini)(before conversion); log flag";
constexpr const char* MARKER_STM_VALUES = ":stm voltage; current; scan time; accum";
constexpr const char* MARKER_STM_UNITS = ":stm voltage unit; stm current unit; A/D name";

// The range of the converter's codes, -5 V to +5 V before the range factor.
constexpr double CODE_SPAN_VOLTS = 10.0;
constexpr double CODE_COUNT = 65536.0;
constexpr double CODE_OFFSET_VOLTS = 5.0;

// The factor of the z_data range: the first entry equal to the range wins, any other range is 1.
struct RangeFactor_t
{
    double lfRange;
    double lfFactor;
};
constexpr RangeFactor_t RANGE_FACTORS[] = {{10, 1},   {5, 1},    {3, 1},     {2.5, 1},  {2, 1},    {1, 1},
                                           {1.25, 1}, {0.5, 10}, {0.25, 10}, {0.2, 10}, {0.1, 100}};

double RangeFactor(double lfRange)
{
    for (const RangeFactor_t& entry : RANGE_FACTORS)
        if (entry.lfRange == lfRange)
            return entry.lfFactor;
    return 1.0;
}

std::vector<double> Numbers(const CString& line)
{
    CArray<double> numbers;
    ExtractNumbers(line, false, &numbers);
    return std::vector<double>(numbers.GetData(), numbers.GetData() + numbers.GetSize());
}

bool StartsWith(const CString& line, const char* marker)
{
    return std::strncmp(line.GetString(), marker, std::strlen(marker)) == 0;
}

// What the header file says.
struct SelvikHeader_t
{
    CString strFormatVersion;
    CString strDateTime;
    CString strSampleName;
    bool bHasVolume = false;
    double lfRows = 0.0;
    double lfColumns = 0.0;
    bool bHasX = false;
    CMeasure xAmplitude{0.0, ""};
    bool bHasY = false;
    CMeasure yAmplitude{0.0, ""};
    CString strZUnit;
    double lfFactor = 1.0;
    bool bHasStmValues = false;
    double lfBias = 0.0;
    double lfSetPoint = 0.0;
    bool bHasChannel = false;
    CString strChannel;
};

// Reads the lines a marker takes; false when the file ends first.
bool ReadLines(CZoltStream* pStream, CString* pLines, int count)
{
    for (int i = 0; i < count; ++i)
        if (!pStream->ReadString(pLines[i]))
            return false;
    return true;
}

// A unit line and a number line of at least two numbers: the amplitude from the first two.
bool ReadAxis(CZoltStream* pStream, CMeasure* pAmplitude)
{
    CString lines[2];
    if (!ReadLines(pStream, lines, 2))
        return false;
    const std::vector<double> numbers = Numbers(lines[1]);
    if (numbers.size() < 2)
        return false;
    *pAmplitude = CMeasure(numbers[1] - numbers[0], lines[0] == "V" ? "V" : "nm");
    return true;
}

// The header lines to the end of the stream; false, with the reason, for a marker whose lines
// are missing or hold too few numbers.
bool ReadHeader(CZoltStream* pStream, SelvikHeader_t* pHeader, const char** ppWhy)
{
    CString line;
    CString lines[3];
    while (pStream->ReadString(line))
    {
        line.TrimLeft();
        if (StartsWith(line, MARKER_FORMAT_VERSION))
        {
            if (!ReadLines(pStream, lines, 1))
                break;
            pHeader->strFormatVersion = lines[0];
        }
        else if (StartsWith(line, MARKER_DATE_TIME))
        {
            if (!ReadLines(pStream, lines, 2))
                break;
            pHeader->strDateTime = lines[0] + " " + lines[1];
        }
        else if (StartsWith(line, MARKER_SAMPLE_NAME))
        {
            if (!ReadLines(pStream, lines, 1))
                break;
            pHeader->strSampleName = lines[0];
        }
        else if (StartsWith(line, MARKER_DATA_VOLUME))
        {
            if (!ReadLines(pStream, lines, 1))
                break;
            const std::vector<double> numbers = Numbers(lines[0]);
            if (numbers.empty())
                return *ppWhy = "its data volume holds no numbers", false;
            pHeader->bHasVolume = true;
            pHeader->lfRows = numbers.front();
            pHeader->lfColumns = numbers.back();
        }
        else if (StartsWith(line, MARKER_X_DATA))
        {
            if (!ReadAxis(pStream, &pHeader->xAmplitude))
                return *ppWhy = "its x_data lines hold fewer than two numbers", false;
            pHeader->bHasX = true;
        }
        else if (StartsWith(line, MARKER_Y_DATA))
        {
            if (!ReadAxis(pStream, &pHeader->yAmplitude))
                return *ppWhy = "its y_data lines hold fewer than two numbers", false;
            pHeader->bHasY = true;
        }
        else if (StartsWith(line, MARKER_Z_DATA))
        {
            if (!ReadLines(pStream, lines, 2))
                return *ppWhy = "its z_data lines are missing", false;
            const std::vector<double> numbers = Numbers(lines[1]);
            if (numbers.size() < 3)
                return *ppWhy = "its z_data lines hold fewer than three numbers", false;
            pHeader->strZUnit = lines[0];
            pHeader->lfFactor = RangeFactor(numbers[2]);
        }
        else if (StartsWith(line, MARKER_STM_VALUES))
        {
            if (!ReadLines(pStream, lines, 1))
                return *ppWhy = "its stm voltage line is missing", false;
            const std::vector<double> numbers = Numbers(lines[0]);
            if (numbers.size() < 2)
                return *ppWhy = "its stm voltage line holds fewer than two numbers", false;
            pHeader->bHasStmValues = true;
            pHeader->lfBias = numbers[0];
            pHeader->lfSetPoint = numbers[1];
        }
        else if (StartsWith(line, MARKER_STM_UNITS))
        {
            if (!ReadLines(pStream, lines, 3))
                break;
            pHeader->bHasChannel = true;
            pHeader->strChannel = lines[2];
        }
    }
    return true;
}

constexpr const char* READER = "ReadSelvikLaboratoryFile";
} // namespace

int CGraphReader::ReadSelvikLaboratoryFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                           CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    const CString name = pStream->GetFileName();
    SelvikHeader_t header;
    const char* pszWhy = "";
    if (!ReadHeader(pStream, &header, &pszWhy))
        return RefuseForeignFile(READER, name, pszWhy);
    if (!header.bHasVolume)
        return RefuseForeignFile(READER, name, "it states no data volume");

    // The data file beside it: the header's name with "dat" for its last three characters. A name
    // shorter than that would reach into the name of its folder, so the folder is cut off first.
    const CString folder = GetFolderOfPath(name);
    const CString fileName = name.Mid(folder.GetLength());
    if (fileName.GetLength() < 3)
        return RefuseForeignFile(READER, name, "its name leaves no data file");
    const CString dataName = folder + fileName.Left(fileName.GetLength() - 3) + "dat";
    CZoltStream data;
    if (!data.Open(dataName))
    {
        LogMessage(
            "[CGraphReader::ReadSelvikLaboratoryFile] %s is refused: its data file %s cannot be opened",
            name.GetString(), dataName.GetString());
        return GRAPH_READ_UNREADABLE;
    }
    // The sizes in 64 bits against the data file's bytes before anything is allocated.
    const long long llRows =
        header.lfRows >= 1.0 && header.lfRows < 2147483648.0 ? static_cast<long long>(header.lfRows) : 0;
    const long long llColumns = header.lfColumns >= 1.0 && header.lfColumns < 2147483648.0
                                    ? static_cast<long long>(header.lfColumns)
                                    : 0;
    if (llRows <= 0 || llColumns <= 0 || llRows * llColumns > data.GetLength() / 2)
    {
        LogMessage("[CGraphReader::ReadSelvikLaboratoryFile] %s is refused: %g x %g codes do not fit in the "
                   "%lld bytes of %s",
                   name.GetString(), header.lfRows, header.lfColumns,
                   static_cast<long long>(data.GetLength()), dataName.GetString());
        return GRAPH_READ_UNREADABLE;
    }
    const int rows = static_cast<int>(llRows);
    const int columns = static_cast<int>(llColumns);
    auto pImage = std::make_unique<CImageSTM>();
    pImage->SetSize(rows, columns);
    if (pImage->GetRows() != rows || pImage->GetColumns() != columns)
        return RefuseForeignFile(READER, name, "no memory for its image");
    // The codes fill the image from its last pixel backwards: it stands turned by 180 degrees.
    std::vector<unsigned short> codes(static_cast<std::size_t>(columns));
    for (int r = rows - 1; r >= 0; --r)
    {
        if (!data.ReadExactly(codes.data(), codes.size() * sizeof(unsigned short)))
            return RefuseForeignFile(READER, name, "its data file ends early");
        double* pRow = pImage->m_mxData[r];
        for (int c = 0; c < columns; ++c)
            pRow[columns - 1 - c] = codes[static_cast<std::size_t>(c)];
    }
    pImage->UpdateLimits();
    const double lfCodeMin = pImage->GetMinimum();
    const double lfCodeMax = pImage->GetMaximum();
    const auto Z = [&header](double code)
    { return (CODE_SPAN_VOLTS * code / CODE_COUNT - CODE_OFFSET_VOLTS) * header.lfFactor; };

    pImage->SetHeadType("STM");
    pImage->SetXAmplitude(header.xAmplitude);
    pImage->SetYAmplitude(header.yAmplitude);
    pImage->SetZAmplitude(CMeasure(Z(lfCodeMax) - Z(lfCodeMin), header.strZUnit == "V" ? "V" : "nm"));
    pImage->UpdateDACRange();
    // The heights start at the physical value of the smallest code.
    const double lfShift = Z(lfCodeMin) - pImage->GetMinimum();
    for (int r = 0; r < rows; ++r)
    {
        double* pRow = pImage->m_mxData[r];
        for (int c = 0; c < columns; ++c)
            pRow[c] += lfShift;
    }
    pImage->UpdateLimits();

    CImageHeader* pHeader = pImage->GetHeader();
    if (!header.strFormatVersion.IsEmpty())
        pHeader->SetString(CZoltImage::SECTION_MISCELLANEOUS, MARKER_FORMAT_VERSION, header.strFormatVersion);
    if (!header.strDateTime.IsEmpty())
        pHeader->SetString(CZoltImage::SECTION_MISCELLANEOUS, MARKER_DATE_TIME, header.strDateTime);
    if (!header.strSampleName.IsEmpty())
        pHeader->SetString(CZoltImage::SECTION_MISCELLANEOUS, MARKER_SAMPLE_NAME, header.strSampleName);
    if (header.bHasStmValues)
    {
        pHeader->SetMeasure(CZoltImage::SECTION_CONTROL, CZoltImage::KEY_TOPOGRAPHY_BIAS,
                            CMeasure(header.lfBias, "V"));
        pImage->SetSetPoint(CMeasure(header.lfSetPoint, "nA"));
    }
    if (header.bHasChannel)
        pImage->SetAcquisitionChannel(header.strChannel);
    pImage->SetXCalibration(CMeasure(100.0, "nm/V"));
    pImage->SetZGain(1.0);
    pImage->SetSignalGain(100.0);
    pImage->SetPreampGain(CMeasure(1.0, "mV/nA"));
    pImage->SetZCalibration(CMeasure(1.0, "nm/V"));
    pImage->SetVersion("1.0 (April 2000)");
    pImage->SetComments("Converted from Selvik Laboratory files");
    AddGraph(pImage.release(), pGraphs, pContext);
    return GRAPH_READ_OK;
}
