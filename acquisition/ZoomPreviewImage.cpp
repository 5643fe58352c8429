#include "acquisition/ZoomPreviewImage.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>

#include "acquisition/ChannelInput.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/ViewerChannelSettings.h"
#include "data/ImageSTM.h"
#include "data/ImageSTMAcquired.h"
#include "foundation/Logger.h"
#include "foundation/Measure.h"
#include "process/GraphProcessDerivate.h"
#include "process/GraphProcessFlattenSimple.h"
#include "process/GraphProcessPlane.h"

namespace
{
// The preview's filter as an image process; null for a filter that copies.
std::unique_ptr<CGraphProcess> FilterProcess(const CString& filter)
{
    if (filter == "Offset")
        return std::make_unique<CGraphProcessFlattenSimple>(FLATTEN_SUBTRACT_OFFSET, FLATTEN_DIRECTION_ROWS);
    if (filter == "Plane")
        return std::make_unique<CGraphProcessPlane>();
    if (filter == "Deri")
        return std::make_unique<CGraphProcessDerivate>(CGraphProcessDerivate::QUICK);
    return nullptr;
}

struct Block
{
    int r0 = 0;
    int c0 = 0;
    int nr = 0;
    int nc = 0;
};

// The block of the square in image rows and columns, held within the image; empty (nr or nc 0)
// when nothing of it is there.
Block BlockOf(int rows, int columns, bool bDirection, int centreX, int centreY, int cornerX, int cornerY,
              int xMinimum, int yMinimum, int xMaximum, int yMaximum)
{
    const long long side = 2LL * std::max(std::llabs(static_cast<long long>(cornerX) - centreX),
                                          std::llabs(static_cast<long long>(cornerY) - centreY));
    const long long x0 = centreX - side / 2;
    const long long y0 = centreY - side / 2;
    const long long xRange = static_cast<long long>(xMaximum) - xMinimum;
    const long long yRange = static_cast<long long>(yMaximum) - yMinimum;
    long long r0 = (y0 - yMinimum) * rows / yRange;
    long long c0 = (x0 - xMinimum) * columns / xRange;
    long long nc = columns * side / xRange;
    if (!bDirection)
        c0 = columns - nc - c0;
    long long nr = nc;
    r0 = std::max(r0, 0LL);
    c0 = std::max(c0, 0LL);
    nr = std::min<long long>({nr, rows - 1LL, rows - r0});
    nc = std::min<long long>({nc, columns - 1LL, columns - c0});
    Block block;
    if (nr <= 0 || nc <= 0)
        return block;
    block.r0 = static_cast<int>(r0);
    block.c0 = static_cast<int>(c0);
    block.nr = static_cast<int>(nr);
    block.nc = static_cast<int>(nc);
    return block;
}
} // namespace

CImageSTM* BuildZoomPreviewImage(const CImageSTMAcquired* pImage, const CChannelInput* pChannel,
                                 bool bDirection, const CString& filter, int centreX, int centreY,
                                 int cornerX, int cornerY, int xMinimum, int yMinimum, int xMaximum,
                                 int yMaximum)
{
    if (!pImage || !pChannel || xMaximum == xMinimum || yMaximum == yMinimum)
        return nullptr;
    const int rows = pImage->GetRows();
    const int columns = pImage->GetColumns();
    const Block block = BlockOf(rows, columns, bDirection, centreX, centreY, cornerX, cornerY, xMinimum,
                                yMinimum, xMaximum, yMaximum);
    if (block.nr == 0)
        return nullptr;
    std::unique_ptr<CImageSTM> pBlock(new (std::nothrow) CImageSTM);
    if (!pBlock)
        return nullptr;
    pBlock->SetSize(block.nr, block.nc);
    // The block's share of the image's extent, so that "Deri" gives a slope per length; an image
    // of no extent counts its pixels.
    const CMeasure xExtent = pImage->GetXAmplitude();
    const CMeasure yExtent = pImage->GetYAmplitude();
    pBlock->SetXAmplitude(xExtent.GetValue("") != 0.0 ? xExtent * (static_cast<double>(block.nc) / columns)
                                                      : CMeasure(block.nc, ""));
    pBlock->SetYAmplitude(yExtent.GetValue("") != 0.0 ? yExtent * (static_cast<double>(block.nr) / rows)
                                                      : CMeasure(block.nr, ""));
    for (int i = 0; i < block.nr; ++i)
        for (int j = 0; j < block.nc; ++j)
            pBlock->m_mxData[block.nr - 1 - i][bDirection ? block.nc - 1 - j : j] =
                pImage->m_mxData[block.r0 + i][block.c0 + j];
    pBlock->UpdateLimits();
    CImageSTM* pResult = nullptr;
    if (const std::unique_ptr<CGraphProcess> pProcess = FilterProcess(filter))
    {
        CGraph* pOutput = nullptr;
        const int iResult = pProcess->Run(pBlock.get(), &pOutput, false);
        std::unique_ptr<CGraph> pFiltered(pOutput);
        pResult = dynamic_cast<CImageSTM*>(pFiltered.get());
        if (iResult != 0 || !pResult)
        {
            LogMessage("[BuildZoomPreviewImage] The filter \"%s\" failed with code %d", filter.GetString(),
                       iResult);
            return nullptr;
        }
        pFiltered.release();
    }
    else
        pResult = new (std::nothrow) CImageSTM(pBlock.get());
    if (!pResult)
        return nullptr;
    pResult->UpdateLimits();
    const CViewerChannelSettings* pItem = GetFirstChannelsViewerSubItem();
    const double lfRange = pItem ? pItem->m_lfRange : 1.0;
    // A slot without a unit of its own shows the channel's current one.
    const double lfDAC = pItem && !pItem->m_strUnit.IsEmpty()
                             ? pChannel->PhysicalToDAC(lfRange, pItem->m_strUnit)
                             : pChannel->PhysicalToDAC(lfRange);
    pResult->SetMinimum(-lfDAC / 2);
    pResult->SetMaximum(lfDAC / 2);
    pResult->SetPalette(pImage->GetPalette());
    return pResult;
}
