#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "data/Curve.h"
#include "data/ImageSTM.h"
#include "files/AistChain.h"
#include "files/DataSectionHelpers.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "foundation/Logger.h"
#include "foundation/Measure.h"
#include "foundation/StringHelpers.h"
#include "foundation/ZoltStream.h"

// AIST files: the structure is big-endian, the pixel and point values little-endian doubles.
namespace
{
constexpr LONGLONG CURVE_CHAIN_START = 10;

// The unit between "[" and "]" of a unit text, or the whole text when it has none.
CString AistUnit(const CString& text)
{
    const CString unit = GetTextBetween(text, "[", "]");
    return unit.IsEmpty() ? text : unit;
}

// Little-endian doubles into pValues, when the file holds them all.
bool ReadDoubles(CZoltStream* pStream, double* pValues, std::size_t nValues)
{
    return pStream->ReadExactly(pValues, nValues * sizeof(double));
}

// What a raster block says before its pixels.
struct Raster_t
{
    CString strChannel;
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    double lfCorners[4] = {};
    CString strUnits[3];
};

bool ReadRasterFields(CZoltStream* pStream, Raster_t* pRaster)
{
    if (!PassAistBytes(pStream, 4))
        return false;
    pRaster->strChannel = ReadAistString(pStream);
    ReadAistString(pStream);
    if (!PassAistBytes(pStream, 4) || !ReadAistInt32(pStream, &pRaster->columns) ||
        !ReadAistInt32(pStream, &pRaster->rows))
        return false;
    for (double& lfCorner : pRaster->lfCorners)
        if (!ReadAistDouble(pStream, &lfCorner))
            return false;
    for (CString& unit : pRaster->strUnits)
        unit = AistUnit(ReadAistString(pStream));
    return PassAistBytes(pStream, 4);
}

// The image of the raster block, or null when its pixels do not fit in the block. Blocks do not
// overlap, so a file cannot make one set of pixels into many images.
std::unique_ptr<CImageSTM> ReadRasterImage(CZoltStream* pStream, const Raster_t& raster, LONGLONG llBlockEnd)
{
    const LONGLONG llLeft = llBlockEnd - pStream->GetPosition();
    if (raster.rows <= 0 || raster.columns <= 0 ||
        LONGLONG{raster.rows} * raster.columns > llLeft / static_cast<LONGLONG>(sizeof(double)))
        return nullptr;
    auto pImage = std::make_unique<CImageSTM>();
    pImage->SetSize(raster.rows, raster.columns);
    if (pImage->GetRows() != raster.rows || pImage->GetColumns() != raster.columns)
        return nullptr;
    std::vector<double> row(static_cast<std::size_t>(raster.columns));
    for (int r = 0; r < raster.rows; ++r)
    {
        if (!ReadDoubles(pStream, row.data(), row.size()))
            return nullptr;
        // Each row is stored from its last column to its first.
        for (int c = 0; c < raster.columns; ++c)
            pImage->m_mxData[r][raster.columns - 1 - c] = row[static_cast<std::size_t>(c)];
    }
    const double x0 = raster.lfCorners[0];
    const double x1 = raster.lfCorners[1];
    const double y0 = raster.lfCorners[2];
    const double y1 = raster.lfCorners[3];
    pImage->SetXAmplitude(CMeasure(std::fabs(x1 - x0), raster.strUnits[0]));
    pImage->SetXOffset(CMeasure(std::min(x0, x1), raster.strUnits[0]));
    pImage->SetYAmplitude(CMeasure(std::fabs(y1 - y0), raster.strUnits[1]));
    pImage->SetYOffset(CMeasure(std::min(y0, y1), raster.strUnits[1]));
    // The Z amplitude only records the unit of the values.
    pImage->SetZAmplitude(CMeasure(1.0, raster.strUnits[2]));
    pImage->UpdateLimits();
    return pImage;
}
} // namespace

int CGraphReader::ReadAistScanFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                   CGraphReaderContext* pContext) const
{
    constexpr const char* READER = "ReadAistScanFile";
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    const CString name = pStream->GetFileName();
    unsigned char header[AIST_HEADER_BYTES] = {};
    if (pStream->Seek(0, 0) != 0 || !pStream->ReadExactly(header, sizeof(header)))
        return RefuseForeignFile(READER, name, "it is shorter than its header");
    int nImages = 0;
    bool bDamaged = false;
    WalkAistChain(pStream, AistImageChainStart(header),
                  [&](LONGLONG llBlockEnd)
                  {
                      Raster_t raster;
                      std::unique_ptr<CImageSTM> pImage;
                      if (ReadRasterFields(pStream, &raster))
                          pImage = ReadRasterImage(pStream, raster, llBlockEnd);
                      if (!pImage)
                      {
                          bDamaged = true;
                          return false;
                      }
                      pImage->SetTitle(pContext->m_strFileName);
                      pImage->SetSourceName(pContext->m_strFileName);
                      CString suffix;
                      suffix.Format("Image %i:%s", nImages + 1, raster.strChannel.GetString());
                      pImage->BuildTitle(-1, suffix);
                      ++nImages;
                      return AddGraph(pImage.release(), pGraphs, pContext);
                  });
    if (nImages == 0)
        return RefuseForeignFile(READER, name,
                                 bDamaged ? "its first raster block is damaged" : "it holds no raster block");
    // The row announced the damaged block too, so the read is reported partial.
    if (bDamaged)
        LogMessage("[CGraphReader::%s] %s: a damaged raster block ends the file after %d images", READER,
                   name.GetString(), nImages);
    pContext->SetKeepTitles(true);
    return GRAPH_READ_OK;
}

int CGraphReader::ReadAistCurveFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                    CGraphReaderContext* pContext) const
{
    constexpr const char* READER = "ReadAistCurveFile";
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    const CString name = pStream->GetFileName();
    int nCurves = 0;
    if (pStream->Seek(CURVE_CHAIN_START, 0) == CURVE_CHAIN_START)
        while (ReadAistString(pStream) == "curve")
        {
            LONGLONG llBlockEnd = 0;
            std::int32_t points = 0;
            std::int32_t unused = 0;
            if (!ReadAistBlockEnd(pStream, &llBlockEnd) || !PassAistBytes(pStream, 4))
                break;
            const CString curveName = ReadAistString(pStream);
            ReadAistString(pStream);
            if (!PassAistBytes(pStream, 4) || !ReadAistInt32(pStream, &points) ||
                !ReadAistInt32(pStream, &unused))
                break;
            // The points lie inside their block, so blocks cannot share them.
            const LONGLONG llLeft = llBlockEnd - pStream->GetPosition();
            if (points <= 0 || 2 * LONGLONG{points} > llLeft / static_cast<LONGLONG>(sizeof(double)))
            {
                LogMessage("[CGraphReader::%s] %s: a curve of %d points does not fit in its block", READER,
                           name.GetString(), points);
                break;
            }
            auto pCurve = std::make_unique<CCurve>("", "", 0);
            if (!pCurve->SetSize(1, points, true))
                break;
            const std::size_t nPoints = static_cast<std::size_t>(points);
            if (!ReadDoubles(pStream, pCurve->GetXLine(0), nPoints) ||
                !ReadDoubles(pStream, pCurve->GetYLine(0), nPoints))
                break;
            pCurve->SetTitle(pStream->GetStreamName() + " - " + curveName);
            pCurve->UpdateLimits(false);
            pCurve->SetComments("Converted from AIST files");
            ++nCurves;
            if (!AddGraph(pCurve.release(), pGraphs, pContext) || !PassAistBlockTail(pStream, llBlockEnd))
                break;
        }
    if (nCurves == 0)
        return RefuseForeignFile(READER, name, "it holds no readable curve block");
    pContext->SetKeepTitles(true);
    return GRAPH_READ_OK;
}
