#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "data/Graph.h"
#include "data/ImageSTM.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "files/SpectroscopyImagingBuilder.h"
#include "foundation/Logger.h"
#include "foundation/PathHelpers.h"
#include "foundation/ZoltStream.h"

namespace
{
std::atomic<SpectroscopyImagingBuilderMaker_t> g_pSpectroscopyImagingBuilderMaker{nullptr};

// Set while this thread reads the topography beside a CITS or CITM file: that file is named by
// the data file's name, so a data file posing as its own topography would be read again and again.
thread_local bool t_bReadingSibling = false;

constexpr const char* ANGSTROM = "\xC5";
constexpr const char* ANGSTROM_PER_VOLT = "\xC5/V";
constexpr const char* SIBLING_EXTENSION = ".stm";
constexpr const char* VERSION_TEXT = "1.0 (August 2005)";
constexpr double PREAMP_GAIN_MV_PER_NA = 1000.0;
constexpr double SIGNAL_GAIN_SCALE = 1000.0;
constexpr int COMMENTS_BYTES = 80;

// Where the fields of one header layout stand; -1 for a field the layout lacks. The fields up to
// byte 38 and the calibrations at 118 and 122 stand alike in every layout.
struct CitsLayout
{
    const char* pReaderName;
    int iFileType;
    int headerSize;
    // The ramp images of the layout; the 4096 layout stores its count at atCount, at most nImages.
    int nImages;
    int atCount;
    int atMaxima;
    int atMinima;
    int atRampValues;
    // The value of each ramp image: a bias in volts or a tip height in Å.
    const char* pRampKey;
    const char* pRampUnit;
    int atSignalGain;
    int atSetPoint;
    int atComments;
};

constexpr CitsLayout CITS_512 = {"ReadCitsBinaryFile",
                                 GRAPH_FILE_TYPE_CITS,
                                 512,
                                 44,
                                 -1,
                                 130,
                                 218,
                                 306,
                                 "Current images bias list",
                                 "V",
                                 482,
                                 -1,
                                 38};
constexpr CitsLayout CITS_4096 = {"ReadCitsBinaryFile",
                                  GRAPH_FILE_TYPE_CITS,
                                  4096,
                                  256,
                                  2186,
                                  130,
                                  642,
                                  1154,
                                  "Current images bias list",
                                  "V",
                                  2178,
                                  2182,
                                  -1};
constexpr CitsLayout CITM_512 = {
    "ReadCimBinaryFile", GRAPH_FILE_TYPE_CIM, 512, 44, -1, -1, -1, 306, "Z Values", ANGSTROM, 482, -1, 38};

template <class T> T At(const std::vector<unsigned char>& header, int offset)
{
    T value;
    std::memcpy(&value, header.data() + offset, sizeof(T));
    return value;
}

float FloatAt(const std::vector<unsigned char>& header, int offset)
{
    return At<float>(header, offset);
}

LONGLONG BytesLeft(CZoltStream* pStream)
{
    return std::max<LONGLONG>(pStream->GetLength() - pStream->GetPosition(), 0);
}

// The header fields into the data set's keys, and the number of ramp images; 0 when the header
// gives none or more than its layout holds.
int SetHeaderKeys(const CitsLayout& layout, const std::vector<unsigned char>& header,
                  CSpectroscopyImagingBuilder* pBuilder)
{
    int nImages = layout.nImages;
    if (layout.atCount >= 0)
        nImages = At<std::int16_t>(header, layout.atCount);
    if (nImages < 1 || nImages > layout.nImages)
        return 0;
    const bool bCits = layout.iFileType == GRAPH_FILE_TYPE_CITS;
    pBuilder->SetMeasure("Z Gain", CMeasure(FloatAt(header, 14), ""));
    if (bCits)
        pBuilder->SetMeasure("Current Amplitude", CMeasure(FloatAt(header, 18), "nA"));
    else
        pBuilder->SetMeasure("Topo Z Amplitude", CMeasure(FloatAt(header, 18), ANGSTROM));
    pBuilder->SetMeasure("X Amplitude", CMeasure(FloatAt(header, 22), ANGSTROM));
    pBuilder->SetMeasure("Y Amplitude", CMeasure(FloatAt(header, 26), ANGSTROM));
    pBuilder->SetMeasure("Topography Bias", CMeasure(FloatAt(header, 30), "mV"));
    pBuilder->SetMeasure("X-Frequency", CMeasure(FloatAt(header, 34), "Hz"));
    if (layout.atComments >= 0)
    {
        const auto first = header.begin() + layout.atComments;
        const auto end = std::find(first, first + COMMENTS_BYTES, '\0');
        pBuilder->SetText("Comments",
                          CString(reinterpret_cast<const char*>(&*first), static_cast<int>(end - first)));
    }
    pBuilder->SetMeasure("X Calibration", CMeasure(FloatAt(header, 118), ANGSTROM_PER_VOLT));
    pBuilder->SetMeasure("Z Calibration", CMeasure(FloatAt(header, 122), ANGSTROM_PER_VOLT));
    if (layout.atMaxima >= 0)
        for (int i = 0; i < nImages; ++i)
            pBuilder->SetImageMaxMin(i, At<std::int16_t>(header, layout.atMaxima + 2 * i),
                                     At<std::int16_t>(header, layout.atMinima + 2 * i));
    std::vector<double> rampValues(static_cast<std::size_t>(nImages));
    for (int i = 0; i < nImages; ++i)
        rampValues[static_cast<std::size_t>(i)] = FloatAt(header, layout.atRampValues + 4 * i);
    pBuilder->SetMeasureList(layout.pRampKey, rampValues, layout.pRampUnit);
    pBuilder->SetMeasure("Signal Gain",
                         CMeasure(FloatAt(header, layout.atSignalGain) / SIGNAL_GAIN_SCALE, ""));
    pBuilder->SetMeasure("Preamp Gain", CMeasure(PREAMP_GAIN_MV_PER_NA, "mV/nA"));
    if (bCits)
    {
        pBuilder->SetMeasure(
            "Set Point", CMeasure(layout.atSetPoint >= 0 ? FloatAt(header, layout.atSetPoint) : 0.0, "nA"));
        pBuilder->SetInteger("Number of points per IV", nImages);
        pBuilder->SetText("Version", VERSION_TEXT);
    }
    return nImages;
}

// For each row, for each ramp image, one line of columns signed 16-bit values.
bool ReadCitsData(CZoltStream* pStream, CSpectroscopyImagingBuilder* pBuilder, int rows, int columns,
                  int nImages)
{
    std::vector<std::int16_t> line(static_cast<std::size_t>(columns));
    const unsigned lineBytes = static_cast<unsigned>(line.size() * sizeof(std::int16_t));
    for (int row = 0; row < rows; ++row)
        for (int image = 0; image < nImages; ++image)
        {
            if (pStream->Read(line.data(), lineBytes) != lineBytes)
                return false;
            pBuilder->SetDataLine(row, image, line);
        }
    return true;
}
} // namespace

SpectroscopyImagingBuilderMaker_t GetSpectroscopyImagingBuilderMaker()
{
    return g_pSpectroscopyImagingBuilderMaker.load();
}

void SetSpectroscopyImagingBuilderMaker(SpectroscopyImagingBuilderMaker_t pMaker)
{
    g_pSpectroscopyImagingBuilderMaker.store(pMaker);
}

// The topography of a CITS or CITM file is the native image named as the file up to the first
// "." of its name (not of its folders), with the extension ".stm".
CString CGraphReader::GetCitsSiblingName(const CString& path)
{
    const int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    const int dot = path.Mid(slash + 1).Find('.');
    return (dot >= 0 ? path.Left(slash + 1 + dot) : path) + SIBLING_EXTENSION;
}

CImageSTM* CGraphReader::ReadCitsSibling(const CString& path) const
{
    // A stream is only made for a file that is there: each takes a read buffer of its own.
    if (!FileExists(path))
    {
        LogMessage("[CGraphReader::ReadCitsSibling] No topography image %s", path.GetString());
        return nullptr;
    }
    CZoltStream stream;
    if (!stream.Open(path))
    {
        LogMessage("[CGraphReader::ReadCitsSibling] No topography image %s", path.GetString());
        return nullptr;
    }
    CGraph* pGraph = nullptr;
    struct SiblingRead
    {
        SiblingRead() { t_bReadingSibling = true; }
        ~SiblingRead() { t_bReadingSibling = false; }
        SiblingRead(const SiblingRead&) = delete;
        SiblingRead& operator=(const SiblingRead&) = delete;
    };
    int iResult = GRAPH_READ_UNREADABLE;
    {
        const SiblingRead reading;
        iResult = ReadSingleGraph(&stream, &pGraph, nullptr, GRAPH_FILE_TYPE_NONE);
    }
    CImageSTM* pImage = dynamic_cast<CImageSTM*>(pGraph);
    if (iResult != GRAPH_READ_OK || !pImage)
    {
        LogMessage("[CGraphReader::ReadCitsSibling] %s holds no topography image", path.GetString());
        delete pGraph;
        return nullptr;
    }
    return pImage;
}

int CGraphReader::ReadCitsBinaryData(CZoltStream* pStream, CGraphArray* pGraphs,
                                     CGraphReaderContext* pContext, int iFileType) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    const char* pReaderName = iFileType == GRAPH_FILE_TYPE_CIM ? CITM_512.pReaderName : CITS_512.pReaderName;
    if (t_bReadingSibling)
    {
        LogMessage("[CGraphReader::%s] A data file stands where its topography image should", pReaderName);
        return GRAPH_READ_UNREADABLE;
    }
    try
    {
        const SpectroscopyImagingBuilderMaker_t pMaker = GetSpectroscopyImagingBuilderMaker();
        std::unique_ptr<CSpectroscopyImagingBuilder> pBuilder = pMaker ? pMaker(iFileType) : nullptr;
        if (!pBuilder)
        {
            LogImportNotAvailable(pReaderName, pContext);
            return GRAPH_READ_IMPORT_DISABLED;
        }
        std::int16_t version = 0;
        if (pStream->Read(&version, sizeof(version)) != sizeof(version))
            return GRAPH_READ_UNREADABLE;
        // Any CITS version but 512 is read as the 4096 layout.
        const CitsLayout& layout =
            iFileType == GRAPH_FILE_TYPE_CIM ? CITM_512 : (version == 512 ? CITS_512 : CITS_4096);
        std::vector<unsigned char> header(static_cast<std::size_t>(layout.headerSize));
        std::memcpy(header.data(), &version, sizeof(version));
        const unsigned rest = static_cast<unsigned>(layout.headerSize) - sizeof(version);
        if (pStream->Read(header.data() + sizeof(version), rest) != rest)
        {
            LogMessage("[CGraphReader::%s] The header ends before byte %d", pReaderName, layout.headerSize);
            return GRAPH_READ_UNREADABLE;
        }
        const int rows = At<std::int16_t>(header, 2);
        const int columns = At<std::int16_t>(header, 4);
        const int nImages = SetHeaderKeys(layout, header, pBuilder.get());
        // Every value of the data is two bytes of the file.
        const LONGLONG llValues = LONGLONG{rows} * columns * nImages;
        if (rows < 1 || columns < 1 || nImages < 1 || llValues > BytesLeft(pStream) / 2)
        {
            LogMessage("[CGraphReader::%s] %d rows x %d columns x %d images do not fit in %lld bytes",
                       pReaderName, rows, columns, nImages, static_cast<long long>(BytesLeft(pStream)));
            return GRAPH_READ_UNREADABLE;
        }
        if (!pBuilder->SetSize(rows, columns, nImages))
            return GRAPH_READ_UNREADABLE;
        if (!ReadCitsData(pStream, pBuilder.get(), rows, columns, nImages))
        {
            LogMessage("[CGraphReader::%s] The data end early", pReaderName);
            return GRAPH_READ_UNREADABLE;
        }
        pBuilder->ConvertRawToUnits();
        std::unique_ptr<CImageSTM> pTopography(ReadCitsSibling(GetCitsSiblingName(pStream->GetFileName())));
        if (!pTopography)
            return GRAPH_READ_UNREADABLE;
        if (iFileType == GRAPH_FILE_TYPE_CITS)
        {
            std::unique_ptr<CImageSTM> pFlat(pTopography->PlaneFlatten(nullptr, nullptr, nullptr));
            if (!pFlat)
                return GRAPH_READ_UNREADABLE;
            pBuilder->SetTopographyImage(*pFlat);
            pBuilder->SetMeasure("Z Amplitude", pFlat->GetZAmplitude());
        }
        else
            pBuilder->SetTopographyImage(*pTopography);
        AddGraph(pBuilder->ReleaseGraph(), pGraphs, pContext);
        return GRAPH_READ_OK;
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CGraphReader::%s] Out of memory", pReaderName);
        return GRAPH_READ_UNREADABLE;
    }
}

int CGraphReader::ReadCitsBinaryFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                     CGraphReaderContext* pContext) const
{
    return ReadCitsBinaryData(pStream, pGraphs, pContext, GRAPH_FILE_TYPE_CITS);
}

int CGraphReader::ReadCimBinaryFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                    CGraphReaderContext* pContext) const
{
    return ReadCitsBinaryData(pStream, pGraphs, pContext, GRAPH_FILE_TYPE_CIM);
}
