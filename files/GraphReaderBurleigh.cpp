#include <memory>
#include <new>

#include "data/ImageSTM.h"
#include "files/DataSectionHelpers.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "files/RowValues.h"
#include "foundation/ZoltStream.h"

namespace
{
// The bitmap-like form: its sizes, its heights and the trailer of doubles at fixed places.
constexpr LONGLONG BITMAP_ROWS_FIELD = 18;
constexpr LONGLONG BITMAP_DATA = 54;
constexpr LONGLONG BITMAP_X_RANGE = 131242;
constexpr LONGLONG BITMAP_Z_SCALE = 131330;
constexpr LONGLONG BITMAP_TRAILER_END = BITMAP_Z_SCALE + 8;
// The form that starts with the float 3.1: its sizes, its ranges, its heights at the end.
constexpr LONGLONG FLOAT_ROWS_FIELD = 6;
constexpr LONGLONG FLOAT_RANGES = 22;

// The rows x columns heights from the offset into a new AFM topography, each row stored from its
// last column; its Z amplitude from the span of counts by the function. Null without memory or
// when the heights cannot be read.
template <class TZAmplitude>
CImageSTM* ReadHeights(CZoltStream* pStream, LONGLONG llOffset, int rows, int columns, const CMeasure& xRange,
                       const CMeasure& yRange, TZAmplitude zAmplitude)
{
    auto pImage = std::make_unique<CImageSTM>();
    pImage->SetSize(rows, columns);
    if (pImage->GetRows() != rows || pImage->GetColumns() != columns)
        return nullptr;
    const std::size_t pixels = static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
    const auto pValues = std::make_unique_for_overwrite<short[]>(pixels);
    if (pStream->Seek(llOffset, 0) != llOffset ||
        !pStream->ReadExactly(pValues.get(), pixels * sizeof(short)))
        return nullptr;
    const ImageExtremes_t<short> extremes = FindImageExtremes(pValues.get(), rows, columns);
    pImage->SetMaximum(extremes.values.max);
    pImage->SetMinimum(extremes.values.min);
    pImage->SetXAmplitude(xRange);
    pImage->SetYAmplitude(yRange);
    pImage->SetZAmplitude(zAmplitude(static_cast<double>(extremes.values.max) - extremes.values.min));
    SetForeignCalibrations(pImage.get());
    pImage->SetHeadType("AFM");
    pImage->SetAcquisitionChannel("Topography");
    pImage->SetAcquisitionPrimaryChannel("Topography");
    pImage->SetVersion("1.0 (April 2000)");
    pImage->SetComments("Converted from Burleigh files");
    // The counts become heights whose range is the Z amplitude.
    const double lfFactor = pImage->RecordDACRange();
    for (int r = 0; r < rows; ++r)
        StoreRowReversed(pValues.get() + static_cast<std::size_t>(r) * columns, columns, lfFactor,
                         pImage->m_mxData[r]);
    pImage->ScaleLimits(lfFactor);
    return pImage.release();
}
} // namespace

int CGraphReader::ReadBurleighBitmapFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                         CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    const CString name = pStream->GetFileName();
    const LONGLONG llLength = pStream->GetLength();
    int rows = 0;
    int columns = 0;
    double lfXRange = 0.0;
    double lfYRange = 0.0;
    double lfZScale = 0.0;
    if (llLength < BITMAP_TRAILER_END || pStream->Seek(BITMAP_ROWS_FIELD, 0) != BITMAP_ROWS_FIELD ||
        !pStream->ReadInt32(&rows, false) || !pStream->ReadInt32(&columns, false) ||
        pStream->Seek(BITMAP_X_RANGE, 0) != BITMAP_X_RANGE ||
        !pStream->ReadExactly(&lfXRange, sizeof lfXRange) ||
        !pStream->ReadExactly(&lfYRange, sizeof lfYRange) ||
        pStream->Seek(BITMAP_Z_SCALE, 0) != BITMAP_Z_SCALE ||
        !pStream->ReadExactly(&lfZScale, sizeof lfZScale))
        return RefuseForeignFile("ReadBurleighBitmapFile", name, "it is shorter than its trailer");
    if (rows <= 0 || columns <= 0)
        return RefuseForeignFile("ReadBurleighBitmapFile", name, "it has no rows or no columns");
    if (!ValuesFit(rows, columns, 2, llLength - BITMAP_DATA))
        return RefuseForeignFile("ReadBurleighBitmapFile", name, "its heights lie beyond its end");
    try
    {
        CImageSTM* pImage = ReadHeights(
            pStream, BITMAP_DATA, rows, columns, CMeasure(lfXRange, "nm"), CMeasure(lfYRange, "nm"),
            [lfZScale](double lfSpan) { return CMeasure(lfSpan * lfZScale, "nm"); });
        if (!pImage)
            return RefuseForeignFile("ReadBurleighBitmapFile", name, "its heights cannot be read");
        AddGraph(pImage, pGraphs, pContext);
        return GRAPH_READ_OK;
    }
    catch (const std::bad_alloc&)
    {
        return RefuseForeignFile("ReadBurleighBitmapFile", name, "no memory for its image");
    }
}

int CGraphReader::ReadBurleighFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                   CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    const CString name = pStream->GetFileName();
    const LONGLONG llLength = pStream->GetLength();
    short iRows = 0;
    short iColumns = 0;
    int ranges[3] = {};
    if (pStream->Seek(FLOAT_ROWS_FIELD, 0) != FLOAT_ROWS_FIELD || !pStream->ReadInt16(&iRows, false) ||
        !pStream->ReadInt16(&iColumns, false) || pStream->Seek(FLOAT_RANGES, 0) != FLOAT_RANGES ||
        !pStream->ReadInt32(&ranges[0], false) || !pStream->ReadInt32(&ranges[1], false) ||
        !pStream->ReadInt32(&ranges[2], false))
        return RefuseForeignFile("ReadBurleighFile", name, "it is shorter than its header");
    if (iRows <= 0 || iColumns <= 0)
        return RefuseForeignFile("ReadBurleighFile", name, "it has no rows or no columns");
    const int rows = iRows;
    const int columns = iColumns;
    const LONGLONG llHeights = static_cast<LONGLONG>(rows) * columns * 2;
    // The heights are the file's last bytes, behind its header.
    if (llHeights > llLength - (FLOAT_RANGES + 12))
        return RefuseForeignFile("ReadBurleighFile", name, "its heights are longer than it");
    try
    {
        const CMeasure zRange(ranges[2], "\xC5");
        CImageSTM* pImage =
            ReadHeights(pStream, llLength - llHeights, rows, columns, CMeasure(ranges[0], "\xC5"),
                        CMeasure(ranges[1], "\xC5"), [&zRange](double) { return zRange; });
        if (!pImage)
            return RefuseForeignFile("ReadBurleighFile", name, "its heights cannot be read");
        AddGraph(pImage, pGraphs, pContext);
        return GRAPH_READ_OK;
    }
    catch (const std::bad_alloc&)
    {
        return RefuseForeignFile("ReadBurleighFile", name, "no memory for its image");
    }
}
