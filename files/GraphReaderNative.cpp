#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

#include "data/Curve.h"
#include "data/ImageCits.h"
#include "data/ImageMovie.h"
#include "data/ImageSTM.h"
#include "data/ImageSpectroscopyImaging.h"
#include "data/LithoCurves.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "files/NativeHeaderCounts.h"
#include "foundation/CommonStreamInterface.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/ZoltStream.h"

namespace
{

// The readers behind the kind lines of native files.
enum class ENativeKind
{
    CurveV1,
    CurveV2,
    Curve,
    Image,
    Cits,
    SpectroscopyImaging,
    Movie,
    AsciiXYZ,
    AsciiMatrix,
    AsciiMatrixLabelled,
    AsciiXYZF,
    LithographyCurves
};

struct NativeKindLine_t
{
    const char* pLine;
    ENativeKind eKind;
};

// Compared exactly with the whole second line, in this order.
constexpr NativeKindLine_t NATIVE_KIND_LINES[] = {
    {"FZ curve Version 1.0", ENativeKind::CurveV1},
    {"FZ curve Version 1.1", ENativeKind::CurveV1},
    {"Generic curve Version 1.0", ENativeKind::CurveV1},
    {"Generic curve Version 1.1", ENativeKind::CurveV1},
    {"Histogram curve Version 1.0", ENativeKind::CurveV1},
    {"IV curve Version 1.0", ENativeKind::CurveV1},
    {"IV derivate curve Version 1.0", ENativeKind::CurveV1},
    {"IV normalized derivate curve Version 1.0", ENativeKind::CurveV1},
    {"IZ curve Version 1.0", ENativeKind::CurveV1},
    {"IZ logarithm curve Version 1.0", ENativeKind::CurveV1},
    {"PRF curve Version 1.0", ENativeKind::CurveV1},
    {"ZV curve Version 1.0", ENativeKind::CurveV1},
    {"ZV derivate curve Version 1.0", ENativeKind::CurveV1},
    {"FZ curve version 2.0", ENativeKind::CurveV2},
    {"Generic curve version 2.0", ENativeKind::CurveV2},
    {"Generic Derivate curve version 2.0", ENativeKind::CurveV2},
    {"Histogram curve version 2.0", ENativeKind::CurveV2},
    {"IV curve version 2.0", ENativeKind::CurveV2},
    {"IV Derivate curve version 2.0", ENativeKind::CurveV2},
    {"IV Derivate Normalize curve version 2.0", ENativeKind::CurveV2},
    {"IZ curve version 2.0", ENativeKind::CurveV2},
    {"IZ Logarize curve version 2.0", ENativeKind::CurveV2},
    {"IV Logarize curve version 2.0", ENativeKind::CurveV2},
    {"Profile curve version 2.0", ENativeKind::CurveV2},
    {"ZV curve version 2.0", ENativeKind::CurveV2},
    {"ZV Derivate curve version 2.0", ENativeKind::CurveV2},
    {"Generic curve file", ENativeKind::Curve},
    {"Profile curve file", ENativeKind::Curve},
    {"FZ curve file", ENativeKind::Curve},
    {"Histogram curve file", ENativeKind::Curve},
    {"IV curve file", ENativeKind::Curve},
    {"IZ curve file", ENativeKind::Curve},
    {"ZV curve file", ENativeKind::Curve},
    {NATIVE_IMAGE_KIND_LINE, ENativeKind::Image},
    {"CITS Image file", ENativeKind::Cits},
    {"Spectroscopy Imaging Image file", ENativeKind::SpectroscopyImaging},
    {"Movie Image file", ENativeKind::Movie},
    {"Zolt ASCII XYZ file", ENativeKind::AsciiXYZ},
    {"Zolt ASCII Matrix file", ENativeKind::AsciiMatrix},
    {"Zolt ASCII Matrix Labeled file", ENativeKind::AsciiMatrixLabelled},
    {"Zolt ASCII XYZF file", ENativeKind::AsciiXYZF},
    {"Zolt Lithography curves", ENativeKind::LithographyCurves},
};

// Doubles are read straight into the matrix in reads of at most DIRECT_READ_BYTES, narrower values
// through a buffer of READ_CHUNK_BYTES that is widened into it.
constexpr std::size_t DIRECT_READ_BYTES = std::size_t{1} << 30;
constexpr std::size_t READ_CHUNK_BYTES = 1 << 20;

enum class EImageDataType
{
    Double,
    Float,
    Short
};

std::size_t ElementSize(EImageDataType eType)
{
    switch (eType)
    {
    case EImageDataType::Double:
        return sizeof(double);
    case EImageDataType::Float:
        return sizeof(float);
    case EImageDataType::Short:
        break;
    }
    return sizeof(short);
}

// The element type named by "Image Data Type"; files written before the key existed hold 16-bit
// counts. False, with a log line, for a type the format does not know.
bool ReadImageDataType(CImageHeader* pHeader, EImageDataType* peType)
{
    if (!pHeader->HasKey(CZoltImage::SECTION_GENERAL_INFO, KEY_IMAGE_DATA_TYPE))
    {
        *peType = EImageDataType::Short;
        return true;
    }
    const CString type =
        pHeader->GetString(CZoltImage::SECTION_GENERAL_INFO, KEY_IMAGE_DATA_TYPE, "String", true);
    if (type == IMAGE_DATA_TYPE_DOUBLE)
        *peType = EImageDataType::Double;
    else if (type == IMAGE_DATA_TYPE_FLOAT)
        *peType = EImageDataType::Float;
    else if (type == IMAGE_DATA_TYPE_SHORT)
        *peType = EImageDataType::Short;
    else
    {
        LogMessage("[CGraphReader::ReadNativeImage] Unknown image data type \"%s\"", type.GetString());
        return false;
    }
    return true;
}

// A line of the stream; an empty line counts as unreadable.
bool ReadNonEmptyLine(CCommonStreamInterface* pStream, CString* pLine)
{
    return pStream->ReadString(*pLine) && !pLine->IsEmpty();
}

// Widens the limits by n values with strict comparisons, so that NaN never becomes a limit and of
// equal values (0 and -0) the first one stays. Four runs over consecutive quarters keep their
// comparisons independent; merged in order they give what one pass in order gives.
template <class TStored, class TLimit>
void WidenLimits(const TStored* pValues, std::size_t n, TLimit* pMaximum, TLimit* pMinimum)
{
    constexpr std::size_t RUNS = 4;
    const std::size_t quarter = n / RUNS;
    TLimit maxima[RUNS];
    TLimit minima[RUNS];
    std::fill(std::begin(maxima), std::end(maxima), *pMaximum);
    std::fill(std::begin(minima), std::end(minima), *pMinimum);
    auto widen = [&](std::size_t run, std::size_t i)
    {
        const TLimit value = static_cast<TLimit>(pValues[i]);
        if (value > maxima[run])
            maxima[run] = value;
        if (value < minima[run])
            minima[run] = value;
    };
    for (std::size_t i = 0; i < quarter; ++i)
        for (std::size_t run = 0; run < RUNS; ++run)
            widen(run, run * quarter + i);
    // The last run goes on over what the quarters leave.
    for (std::size_t i = RUNS * quarter; i < n; ++i)
        widen(RUNS - 1, i);
    for (std::size_t run = 0; run < RUNS; ++run)
    {
        if (maxima[run] > *pMaximum)
            *pMaximum = maxima[run];
        if (minima[run] < *pMinimum)
            *pMinimum = minima[run];
    }
}

// Fills the matrix (one row-major block, the file's order) with values stored as TStored, keeping
// their limits as TLimit. False when the stream delivers fewer bytes.
template <class TStored, class TLimit>
bool ReadValues(CCommonStreamInterface* pStream, CMx<double>& matrix, TLimit* pMaximum, TLimit* pMinimum)
{
    const std::size_t count =
        static_cast<std::size_t>(matrix.GetWidth()) * static_cast<std::size_t>(matrix.GetHeight());
    double* pValues = matrix[0];
    constexpr bool bWidened = !std::is_same_v<TStored, double>;
    constexpr std::size_t chunkValues = (bWidened ? READ_CHUNK_BYTES : DIRECT_READ_BYTES) / sizeof(TStored);
    std::vector<TStored> stored;
    if constexpr (bWidened)
        stored.resize(std::min(count, chunkValues));
    for (std::size_t first = 0; first < count; first += chunkValues)
    {
        const std::size_t n = std::min(chunkValues, count - first);
        double* pTarget = pValues + first;
        TStored* pRead = nullptr;
        if constexpr (bWidened)
            pRead = stored.data();
        else
            pRead = pTarget;
        const unsigned bytes = static_cast<unsigned>(n * sizeof(TStored));
        if (pStream->Read(pRead, bytes) != bytes)
            return false;
        WidenLimits(pRead, n, pMaximum, pMinimum);
        if constexpr (bWidened)
            std::copy(pRead, pRead + n, pTarget);
    }
    return true;
}

// Heights as stored: the Z amplitude takes the range of the data in its unit.
template <class TStored> bool ReadHeights(CCommonStreamInterface* pStream, CImageSTM* pImage)
{
    double maximum = -std::numeric_limits<double>::max();
    double minimum = std::numeric_limits<double>::max();
    if (!ReadValues<TStored>(pStream, pImage->m_mxData, &maximum, &minimum))
        return false;
    pImage->SetMaximum(maximum);
    pImage->SetMinimum(minimum);
    // When every value is NaN no limit was found, and the range is not a number of the data.
    const double lfRange = maximum >= minimum ? maximum - minimum : 0.0;
    pImage->SetZAmplitude(CMeasure(lfRange, pImage->GetZUnit()));
    return true;
}

// Acquisition counts, turned into heights through the Z amplitude unless the image is calibrated
// linearly or states no amplitude.
bool ReadCounts(CCommonStreamInterface* pStream, CImageSTM* pImage)
{
    short maximum = std::numeric_limits<short>::min();
    short minimum = std::numeric_limits<short>::max();
    if (!ReadValues<short>(pStream, pImage->m_mxData, &maximum, &minimum))
        return false;
    pImage->SetMaximum(maximum);
    pImage->SetMinimum(minimum);
    CImageHeader* pHeader = pImage->GetHeader();
    if (!pHeader->GetBool(CZoltImage::SECTION_GENERAL_INFO, CImageSTM::KEY_LINEAR_CALIBRATION_IMAGE))
    {
        if (pHeader->HasKey(CZoltImage::SECTION_GENERAL_INFO, CZoltImage::KEY_Z_AMPLITUDE))
            pImage->UpdateDACRange();
        else
            LogMessage(
                "[CGraphReader::ReadNativeImage] No \"Z Amplitude\" in a 16-bit image: its counts are kept");
    }
    pImage->RefreshRelativeZ();
    return true;
}

} // namespace

int CGraphReader::ReadNativeFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                 CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    CString ownerLine;
    CString kindLine;
    if (!ReadNonEmptyLine(pStream, &ownerLine) || !ReadNonEmptyLine(pStream, &kindLine))
    {
        LogMessage("[CGraphReader::ReadNativeFile] The owner or kind line of %s cannot be read",
                   pStream->GetFileName().GetString());
        return GRAPH_READ_UNREADABLE;
    }
    const auto found = std::find_if(std::begin(NATIVE_KIND_LINES), std::end(NATIVE_KIND_LINES),
                                    [&](const NativeKindLine_t& entry) { return kindLine == entry.pLine; });
    if (found == std::end(NATIVE_KIND_LINES))
    {
        LogMessage("[CGraphReader::ReadNativeFile] Unknown kind \"%s\" in %s", kindLine.GetString(),
                   pStream->GetFileName().GetString());
        return GRAPH_READ_UNREADABLE;
    }
    CGraph* pGraph = nullptr;
    switch (found->eKind)
    {
    case ENativeKind::Image:
        pGraph = ReadNativeImage(pStream);
        break;
    case ENativeKind::Curve:
        pGraph = ReadNativeCurve(pStream, kindLine);
        break;
    case ENativeKind::CurveV2:
        pGraph = ReadNativeCurveV2(pStream, kindLine);
        break;
    case ENativeKind::CurveV1:
        pGraph = ReadNativeCurveV1(pStream, kindLine);
        break;
    case ENativeKind::AsciiXYZ:
        pGraph = ReadAsciiXYZ(pStream);
        break;
    case ENativeKind::AsciiMatrix:
    case ENativeKind::AsciiMatrixLabelled:
        pGraph = ReadAsciiMatrix(pStream, found->eKind == ENativeKind::AsciiMatrixLabelled);
        break;
    case ENativeKind::Movie:
        pGraph = ReadNativeMovie(pStream, kindLine, ownerLine);
        break;
    case ENativeKind::SpectroscopyImaging:
        pGraph = ReadNativeSpectroscopyImaging(pStream);
        break;
    case ENativeKind::Cits:
        pGraph = ReadNativeCits(pStream);
        break;
    case ENativeKind::AsciiXYZF:
        pGraph = ReadAsciiXYZF(pStream);
        break;
    case ENativeKind::LithographyCurves:
        pGraph = ReadNativeLithoCurves(pStream);
        break;
    }
    if (!pGraph)
        return GRAPH_READ_UNREADABLE;
    AddGraph(pGraph, pGraphs, pContext);
    pContext->SetMarkConverted(false);
    return GRAPH_READ_OK;
}

CImageSTM* CGraphReader::ReadNativeImage(CCommonStreamInterface* pStream) const
{
    if (!pStream)
        return nullptr;
    try
    {
        auto pImage = std::make_unique<CImageSTM>();
        CImageHeader* pHeader = pImage->GetHeader();
        if (!pHeader->Read(pStream))
        {
            LogMessage("[CGraphReader::ReadNativeImage] The header ends before its end line");
            return nullptr;
        }
        EImageDataType eType = EImageDataType::Short;
        if (!ReadImageDataType(pHeader, &eType))
            return nullptr;
        const int rows = ReadNativeHeaderCount(pHeader, CZoltImage::KEY_NUMBER_OF_ROWS);
        const int columns = ReadNativeHeaderCount(pHeader, CZoltImage::KEY_NUMBER_OF_COLUMNS);
        if (rows == 0 || columns == 0)
        {
            LogMessage("[CGraphReader::ReadNativeImage] Missing or invalid size \"%s\" x \"%s\"",
                       pHeader->GetString(CZoltImage::SECTION_GENERAL_INFO, CZoltImage::KEY_NUMBER_OF_ROWS)
                           .GetString(),
                       pHeader->GetString(CZoltImage::SECTION_GENERAL_INFO, CZoltImage::KEY_NUMBER_OF_COLUMNS)
                           .GetString());
            return nullptr;
        }
        // Checked before anything is allocated, so a damaged size never asks for more than the file
        // holds. Both counts are below 2^31, so their product cannot overflow.
        const LONGLONG llLeft =
            pStream->IsOpen() ? std::max<LONGLONG>(pStream->GetLength() - pStream->GetPosition(), 0) : 0;
        const unsigned long long ullValues =
            static_cast<unsigned long long>(rows) * static_cast<unsigned long long>(columns);
        const std::size_t elementSize = ElementSize(eType);
        if (ullValues > static_cast<unsigned long long>(llLeft) / elementSize)
        {
            LogMessage("[CGraphReader::ReadNativeImage] %d x %d values of %zu bytes do not fit in the %lld "
                       "bytes left",
                       rows, columns, elementSize, static_cast<long long>(llLeft));
            return nullptr;
        }
        pImage->SetSize(rows, columns);
        if (pImage->GetRows() != rows || pImage->GetColumns() != columns)
        {
            LogMessage("[CGraphReader::ReadNativeImage] No memory for %d x %d values", rows, columns);
            return nullptr;
        }
        bool bRead = false;
        switch (eType)
        {
        case EImageDataType::Double:
            bRead = ReadHeights<double>(pStream, pImage.get());
            break;
        case EImageDataType::Float:
            bRead = ReadHeights<float>(pStream, pImage.get());
            break;
        case EImageDataType::Short:
            bRead = ReadCounts(pStream, pImage.get());
            break;
        }
        if (!bRead)
        {
            LogMessage("[CGraphReader::ReadNativeImage] The data block ends before %d x %d values", rows,
                       columns);
            return nullptr;
        }
        return pImage.release();
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CGraphReader::ReadNativeImage] Out of memory");
        return nullptr;
    }
}

CImageSTM* CGraphReader::ReadSpectroscopyTopography(CCommonStreamInterface* pStream,
                                                    CImageSpectroscopyImaging* pDataSet, bool bDouble) const
{
    if (!pStream || !pDataSet)
        return nullptr;
    auto pTopography = std::make_unique<CImageSTM>();
    pTopography->GetHeader()->Copy(*pDataSet->GetHeader());
    pTopography->SetTitle("Topography");
    pTopography->SetSize(pDataSet->GetNumberOfRows(), pDataSet->GetNumberOfColumns());
    if (pTopography->GetRows() != pDataSet->GetNumberOfRows() ||
        pTopography->GetColumns() != pDataSet->GetNumberOfColumns())
    {
        LogMessage("[CGraphReader::ReadNativeSpectroscopyImaging] No memory for the topography");
        return nullptr;
    }
    if (!(bDouble ? ReadHeights<double>(pStream, pTopography.get()) : ReadCounts(pStream, pTopography.get())))
    {
        LogMessage("[CGraphReader::ReadNativeSpectroscopyImaging] The topography ends early");
        return nullptr;
    }
    return pTopography.release();
}
