#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "data/Graph.h"
#include "data/ImageSTM.h"
#include "files/DataSectionHelpers.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "files/SpectroscopyImagingBuilder.h"
#include "foundation/ZoltStream.h"

// DD grids: records of equal size, each a 656-byte header (the first record's holds for all)
// and one curve, four records a grid point, one for each sweep of its four data sets.
namespace
{
constexpr int MAIN_HEADER_BYTES = 400;
constexpr int BLOCK_BYTES = 128;
constexpr int RECORD_HEADER_BYTES = MAIN_HEADER_BYTES + 2 * BLOCK_BYTES;
constexpr int DATA_SETS = 4;
constexpr std::uint16_t HEADER_MARK = 0x4444;
constexpr std::int16_t BLOCK_MARK = 0x3333;
constexpr int VERSION = 2;

template <class T> T At(const unsigned char* pBytes, int offset)
{
    T value;
    std::memcpy(&value, pBytes + offset, sizeof(T));
    return value;
}

constexpr const char* READER = "ReadDdFile";

// One value of the width: integers offset and scaled, floats as stored.
double DecodeValue(const unsigned char* pBytes, int width, double lfOffset, double lfScale)
{
    switch (width)
    {
    case 1:
        return (At<std::int8_t>(pBytes, 0) + lfOffset) * lfScale;
    case 2:
        return (At<std::int16_t>(pBytes, 0) + lfOffset) * lfScale;
    case 4:
        return At<float>(pBytes, 0);
    default:
        return At<double>(pBytes, 0);
    }
}
} // namespace

int CGraphReader::ReadDdFile(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    const CString name = pStream->GetFileName();
    unsigned char header[RECORD_HEADER_BYTES];
    if (pStream->Seek(0, 0) != 0 || !pStream->ReadExactly(header, sizeof(header)))
        return RefuseForeignFile(READER, name, "it is shorter than a record's header");
    const unsigned char* pFirst = header + MAIN_HEADER_BYTES;
    const unsigned char* pSecond = pFirst + BLOCK_BYTES;
    if (At<std::uint16_t>(header, 0) != HEADER_MARK || At<std::int32_t>(header, 40) != VERSION ||
        At<std::int16_t>(pFirst, 0) != BLOCK_MARK || At<std::int16_t>(pSecond, 0) != BLOCK_MARK)
        return RefuseForeignFile(READER, name, "its header is not that of version 2");
    // The points are a 16-bit count.
    const int points = static_cast<std::int16_t>(At<std::int32_t>(header, 44));
    const int width = At<std::int16_t>(pSecond, 2);
    if (points <= 0)
        return RefuseForeignFile(READER, name, "its curves hold no points");
    if (width != 1 && width != 2 && width != 4 && width != 8)
        return RefuseForeignFile(READER, name, "its values are of no known width");
    const double lfStart = At<double>(pFirst, 28);
    const double lfRange = At<double>(pFirst, 36);
    const double lfOffset = At<double>(pSecond, 12);
    const double lfScale = At<double>(pSecond, 20);
    const LONGLONG llRecordBytes = RECORD_HEADER_BYTES + LONGLONG{width} * points;
    const LONGLONG llPerDataSet = pStream->GetLength() / llRecordBytes / DATA_SETS;
    if (llPerDataSet <= 0)
        return RefuseForeignFile(READER, name, "it holds fewer than four records");
    // The grid nearest a square: rows the rounded root, columns what they leave whole.
    const auto rows = static_cast<int>(std::floor(std::sqrt(static_cast<double>(llPerDataSet)) + 0.5));
    const auto columns = static_cast<int>(llPerDataSet / rows);

    const SpectroscopyImagingBuilderMaker_t pMaker = GetSpectroscopyImagingBuilderMaker();
    if (!pMaker)
    {
        LogImportNotAvailable("ReadDdFile", pContext);
        return GRAPH_READ_IMPORT_DISABLED;
    }
    try
    {
        std::vector<std::unique_ptr<CSpectroscopyImagingBuilder>> dataSets;
        std::vector<double> biases(static_cast<std::size_t>(points));
        for (int j = 0; j < points; ++j)
            biases[static_cast<std::size_t>(j)] = j * lfRange / points + lfStart;
        CImageSTM topography;
        topography.SetSize(rows, columns);
        if (topography.GetRows() != rows || topography.GetColumns() != columns)
            return RefuseForeignFile(READER, name, "no memory for its topography");
        topography.ZeroData();
        topography.SetMaximum(0.0);
        topography.SetMinimum(0.0);
        topography.SetAcquisitionChannel("Topography");
        topography.SetAcquisitionPrimaryChannel("Topography");
        topography.SetHeadType("STM");
        topography.SetXAmplitude(CMeasure(1.0, "a.u."));
        topography.SetYAmplitude(CMeasure(1.0, "a.u."));
        topography.SetZAmplitude(CMeasure(0.0, "\xC5"));
        topography.SetZGain(1.0);
        for (int d = 0; d < DATA_SETS; ++d)
        {
            std::unique_ptr<CSpectroscopyImagingBuilder> pBuilder = pMaker(GRAPH_FILE_TYPE_CITS);
            if (!pBuilder || !pBuilder->SetSize(rows, columns, points))
                return RefuseForeignFile(READER, name, "no memory for its data sets");
            pBuilder->SetMeasureList("Current images bias list", biases, "V");
            pBuilder->SetMeasure("X Offset", CMeasure(0.0, "\xC5"));
            pBuilder->SetMeasure("Y Offset", CMeasure(0.0, "\xC5"));
            pBuilder->SetMeasure("X Amplitude", CMeasure(1.0, "a.u."));
            pBuilder->SetMeasure("Y Amplitude", CMeasure(1.0, "a.u."));
            pBuilder->SetMeasure("Z Gain", CMeasure(1.0, ""));
            pBuilder->SetInteger("Number of points per IV", points);
            pBuilder->SetTopographyImage(topography);
            pBuilder->SetMeasure("Z Amplitude", topography.GetZAmplitude());
            dataSets.push_back(std::move(pBuilder));
        }
        // Grid row by grid row, column by column, the four sweeps of each point in turn; the
        // second column direction runs backwards, and sets 0 and 2 store their points reversed.
        std::vector<unsigned char> curve(static_cast<std::size_t>(width) * static_cast<std::size_t>(points));
        double lfLargest = 0.0;
        double lfSmallest = 0.0;
        bool bAny = false;
        LONGLONG llRecord = 0;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                for (int d = 0; d < DATA_SETS; ++d, ++llRecord)
                {
                    const LONGLONG llAt = llRecord * llRecordBytes + RECORD_HEADER_BYTES;
                    if (pStream->Seek(llAt, 0) != llAt || !pStream->ReadExactly(curve.data(), curve.size()))
                        return RefuseForeignFile(READER, name, "its curves end early");
                    const int column = d < 2 ? c : columns - 1 - c;
                    const bool bReversed = d % 2 == 0;
                    for (int j = 0; j < points; ++j)
                    {
                        const double lfValue = DecodeValue(curve.data() + static_cast<std::size_t>(j) *
                                                                              static_cast<std::size_t>(width),
                                                           width, lfOffset, lfScale);
                        dataSets[static_cast<std::size_t>(d)]->SetDataValue(
                            column, r, bReversed ? points - 1 - j : j, lfValue, true);
                        lfLargest = !bAny || lfValue > lfLargest ? lfValue : lfLargest;
                        lfSmallest = !bAny || lfValue < lfSmallest ? lfValue : lfSmallest;
                        bAny = true;
                    }
                }
        for (const std::unique_ptr<CSpectroscopyImagingBuilder>& pBuilder : dataSets)
        {
            pBuilder->SetMeasure("Current Amplitude", CMeasure(lfLargest - lfSmallest, "nA"));
            AddGraph(pBuilder->ReleaseGraph(), pGraphs, pContext);
        }
        return GRAPH_READ_OK;
    }
    catch (const std::bad_alloc&)
    {
        return RefuseForeignFile(READER, name, "no memory for its data sets");
    }
}
