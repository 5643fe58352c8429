#include <cfloat>
#include <memory>
#include <new>

#include "data/FloodingResults.h"
#include "data/ImageSTM.h"
#include "foundation/ProgressInterface.h"
#include "foundation/RealPoint.h"
#include "foundation/UnitTexts.h"
#include "foundation/Units.h"
#include "platform/ui/WaitCursor.h"
#include "platform/win/LogSink.h"

namespace
{
// The progress of the region search steps once every this many filled pixels.
constexpr int FILL_PROGRESS_STEP = 100;

bool IsMarked(double lfValue, const double* pLevels, int iType)
{
    switch (iType)
    {
    case CImageSTM::FLOOD_HOLES:
        return lfValue <= pLevels[0];
    case CImageSTM::FLOOD_HILLS:
        return lfValue > pLevels[0];
    default:
        return pLevels[0] <= lfValue && lfValue <= pLevels[1];
    }
}
} // namespace

void CImageSTM::MarkThreshold(int* pProgressEstimate, double* pLevels, CImageSTM* pLabelImage,
                              int iType) const
{
    if (iType < FLOOD_HOLES || iType > FLOOD_SECTIONS || !pLabelImage || !pLevels)
        return;
    const double lfSum = GetMaximum() + GetMinimum();
    if (iType == FLOOD_SECTIONS)
    {
        if (pLevels[0] == DBL_MIN)
            pLevels[0] = 0.25 * lfSum;
        if (pLevels[1] == DBL_MAX)
            pLevels[1] = 0.75 * lfSum;
    }
    else if (pLevels[0] == DBL_MAX)
        pLevels[0] = lfSum / 2.0;

    const int rows = GetRows();
    const int columns = GetColumns();
    if (pLabelImage != this && (pLabelImage->GetRows() != rows || pLabelImage->GetColumns() != columns))
        pLabelImage->SetSize(rows, columns);
    int marked = 0;
    for (int c = 0; c < columns; c++)
        for (int r = 0; r < rows; r++)
        {
            const bool bMarked = IsMarked(m_mxData[r][c], pLevels, iType);
            pLabelImage->m_mxData[r][c] = bMarked ? LABEL_MARKED : LABEL_BACKGROUND;
            if (bMarked)
                marked++;
        }
    if (pProgressEstimate)
        *pProgressEstimate = iType == FLOOD_SECTIONS ? 0 : marked / 100;
    pLabelImage->SetMaximum(LABEL_MARKED);
    pLabelImage->SetMinimum(LABEL_BACKGROUND);
}

int CImageSTM::FindHoles(bool bExcludeBorder, int iMinimumSize, int iProgressRange, bool bShowProgress)
{
    const size_t pixels = static_cast<size_t>(GetRows()) * static_cast<size_t>(GetColumns());
    std::unique_ptr<PixelIndex_t[]> pStack(new (std::nothrow) PixelIndex_t[pixels]);
    std::unique_ptr<PixelIndex_t[]> pPixels(new (std::nothrow) PixelIndex_t[pixels]);
    if (!pStack || !pPixels)
    {
        LogMessage("[CImageSTM::FindHoles] No memory for the search of %zu pixels", pixels);
        return FIND_HOLES_NO_MEMORY;
    }
    std::unique_ptr<CWaitCursor> pWait(bShowProgress ? new CWaitCursor : nullptr);
    std::unique_ptr<CProgressInterface> pProgress(
        bShowProgress ? MakeProgress("Finding Holes", iProgressRange) : nullptr);
    int label = LABEL_FIRST_REGION;
    int counter = 0;
    for (int c = 0; c < GetColumns(); c++)
        for (int r = 0; r < GetRows(); r++)
        {
            if (m_mxData[r][c] != LABEL_MARKED)
                continue;
            if (!FloodFillRegion(c, r, label, bExcludeBorder, iMinimumSize, pProgress.get(), &counter,
                                 pStack.get(), pPixels.get()))
                continue;
            // Past the last label the image cannot be measured: the search ends here.
            if (--label < -LABEL_MARKED)
                return FIND_HOLES_TOO_MANY;
        }
    return LABEL_FIRST_REGION - label;
}

int CImageSTM::FloodFillRegion(int column, int row, int label, bool bExcludeBorder, int iMinimumSize,
                               CProgressInterface* pProgress, int* pCounter, PixelIndex_t* pStack,
                               PixelIndex_t* pPixels)
{
    const int rows = GetRows();
    const int columns = GetColumns();
    // Neighbours in push order: the previous row, the next row, then the same row.
    static constexpr int NEIGHBOURS[8][2] = {{0, -1}, {-1, -1}, {1, -1}, {0, 1},
                                             {-1, 1}, {1, 1},   {-1, 0}, {1, 0}};
    int top = 0;
    int count = 0;
    bool bTouchesBorder = false;
    m_mxData[row][column] = label;
    pStack[top++] = {column, row};
    while (top > 0)
    {
        const PixelIndex_t pixel = pStack[--top];
        pPixels[count++] = pixel;
        if (pixel.row == 0 || pixel.row == rows - 1 || pixel.column == 0 || pixel.column == columns - 1)
            bTouchesBorder = true;
        if (++*pCounter % FILL_PROGRESS_STEP == 0)
            StepProgress(pProgress);
        for (const auto& step : NEIGHBOURS)
        {
            const int c = pixel.column + step[0];
            const int r = pixel.row + step[1];
            if (c < 0 || c >= columns || r < 0 || r >= rows || m_mxData[r][c] != LABEL_MARKED)
                continue;
            m_mxData[r][c] = label;
            pStack[top++] = {c, r};
        }
    }
    if (count >= iMinimumSize && !(bExcludeBorder && bTouchesBorder))
        return 1;
    for (int i = 0; i < count; i++)
        m_mxData[pPixels[i].row][pPixels[i].column] = LABEL_BACKGROUND;
    return 0;
}

void CImageSTM::GetRegionCentroids(CRealPoint* pCentroids, int nRegions) const
{
    if (nRegions <= 0 || !pCentroids)
        return;
    std::unique_ptr<int[]> pCounts(new (std::nothrow) int[nRegions]());
    if (!pCounts)
    {
        LogMessage("[CImageSTM::GetRegionCentroids] No memory for %d regions", nRegions);
        return;
    }
    for (int k = 0; k < nRegions; k++)
        pCentroids[k] = CRealPoint(0.0, 0.0);
    for (int c = 0; c < GetColumns(); c++)
        for (int r = 0; r < GetRows(); r++)
        {
            const int k = LABEL_FIRST_REGION - static_cast<int>(m_mxData[r][c]);
            if (m_mxData[r][c] == LABEL_BACKGROUND || k < 0 || k >= nRegions)
                continue;
            pCentroids[k].x += c;
            pCentroids[k].y += r;
            pCounts[k]++;
        }
    // A single row or column has no extent to take a fraction of.
    const double lfColumnSpan = GetColumns() > 1 ? GetColumns() - 1 : 0.0;
    const double lfRowSpan = GetRows() > 1 ? GetRows() - 1 : 0.0;
    for (int k = 0; k < nRegions; k++)
    {
        const double n = pCounts[k];
        pCentroids[k].x = n > 0 && lfColumnSpan > 0 ? pCentroids[k].x / n / lfColumnSpan : 0.0;
        pCentroids[k].y = n > 0 && lfRowSpan > 0 ? pCentroids[k].y / n / lfRowSpan : 0.0;
    }
}

BOOL CImageSTM::FindAreasVolumesHeights(const CImageSTM* pHeightImage, int iMode, int nRegions,
                                        FloodingResults_t* pResults, CMeasure* pTotalArea,
                                        double* pCoveredPercent, CMeasure* pTotalVolume, double lfLevel) const
{
    if (!pHeightImage || !pResults || pHeightImage->GetRows() != GetRows() ||
        pHeightImage->GetColumns() != GetColumns())
        return FALSE;
    CWaitCursor wait;
    if (!AllocRegionResults(pResults, nRegions))
        return FALSE;
    ClearRegionResults(pResults, nRegions);
    std::unique_ptr<CProgressInterface> pProgress(
        MakeProgress("Finding Areas, Volumes and Heights", GetColumns() + nRegions));

    int covered = 0;
    for (int c = 0; c < GetColumns(); c++)
    {
        for (int r = 0; r < GetRows(); r++)
        {
            const int k = LABEL_FIRST_REGION - static_cast<int>(m_mxData[r][c]);
            if (m_mxData[r][c] == LABEL_BACKGROUND || k < 0 || k >= nRegions)
                continue;
            pResults->m_pNumPoints[k]++;
            covered++;
            if (iMode != FLOOD_HOLES && iMode != FLOOD_HILLS)
                continue;
            const double z = pHeightImage->m_mxData[r][c];
            const double d = iMode == FLOOD_HOLES ? lfLevel - z : z - lfLevel;
            pResults->m_pAverageHeight[k] += d;
            if (d > pResults->m_pMaximumHeight[k])
                pResults->m_pMaximumHeight[k] = d;
        }
        StepProgress(pProgress.get());
    }

    const CMeasure pixelArea = (pHeightImage->GetYAmplitude() / pHeightImage->GetRows()) *
                               (pHeightImage->GetXAmplitude() / pHeightImage->GetColumns());
    const CString zUnit = pHeightImage->GetZUnit();
    const CMeasure volumeOfOne = CMeasure(1.0, zUnit) * pixelArea;
    pResults->m_strAreaUnit = pixelArea.GetUnit();
    pResults->m_strVolumeUnit = volumeOfOne.GetUnit();
    pResults->m_strAverageHeightUnit = zUnit;
    pResults->m_strMaximumHeightUnit = zUnit;
    double lfTotalArea = 0.0;
    double lfTotalVolume = 0.0;
    for (int k = 0; k < nRegions; k++)
    {
        pResults->m_pArea[k] = pixelArea.GetValue("") * pResults->m_pNumPoints[k];
        lfTotalArea += pResults->m_pArea[k];
        if (iMode == FLOOD_HOLES || iMode == FLOOD_HILLS)
        {
            pResults->m_pVolume[k] = pResults->m_pAverageHeight[k] * volumeOfOne.GetValue("");
            lfTotalVolume += pResults->m_pVolume[k];
            if (pResults->m_pNumPoints[k] > 0)
                pResults->m_pAverageHeight[k] /= pResults->m_pNumPoints[k];
        }
        StepProgress(pProgress.get());
    }
    if (pTotalArea)
        *pTotalArea = CMeasure(lfTotalArea, pResults->m_strAreaUnit).GetNormalized();
    if (pTotalVolume)
        *pTotalVolume = CMeasure(lfTotalVolume, pResults->m_strVolumeUnit).GetNormalized();
    if (pCoveredPercent)
    {
        const double lfPixels = static_cast<double>(GetRows()) * GetColumns();
        *pCoveredPercent = lfPixels > 0 ? covered / lfPixels * 100.0 : 0.0;
    }
    return TRUE;
}

void CImageSTM::GetFloodedVolume(CMeasure* pVolume, const CImageSTM* pLabelImage, const CMeasure& level,
                                 int iMode) const
{
    if (!pVolume)
        return;
    const CString zUnit = GetZUnit();
    const double lfLevel = level.GetValue(zUnit);
    double lfSum = 0.0;
    if (pLabelImage && pLabelImage->GetRows() == GetRows() && pLabelImage->GetColumns() == GetColumns())
        for (int c = 0; c < GetColumns(); c++)
            for (int r = 0; r < GetRows(); r++)
            {
                if (pLabelImage->m_mxData[r][c] == LABEL_BACKGROUND)
                    continue;
                if (iMode == FLOOD_HOLES)
                    lfSum += lfLevel - m_mxData[r][c];
                else if (iMode == FLOOD_HILLS)
                    lfSum += m_mxData[r][c] - lfLevel;
            }
    const double lfPixels = static_cast<double>(GetRows()) * GetColumns();
    const double lfMean = lfPixels > 0 ? lfSum / lfPixels : 0.0;
    const CMeasure xAmplitude = GetXAmplitude();
    const CMeasure yAmplitude = GetYAmplitude();
    const double lfToAngstrom = ConvertUnitFactor(zUnit.GetString(), UNIT_TEXT_ANGSTROM);
    const double lfXToAngstrom = ConvertUnitFactor(xAmplitude.GetUnit().GetString(), UNIT_TEXT_ANGSTROM);
    const double lfYToAngstrom = ConvertUnitFactor(yAmplitude.GetUnit().GetString(), UNIT_TEXT_ANGSTROM);
    if (lfToAngstrom > 0 && lfXToAngstrom > 0 && lfYToAngstrom > 0)
        *pVolume = CMeasure(lfMean * lfToAngstrom * xAmplitude.GetValue("") * lfXToAngstrom *
                                yAmplitude.GetValue("") * lfYToAngstrom,
                            UNIT_TEXT_CUBIC_ANGSTROM);
    else
        *pVolume = CMeasure(lfMean, zUnit) * (xAmplitude * yAmplitude);
}

int CImageSTM::CountValue(int iValue) const
{
    const double lfValue = static_cast<short>(iValue);
    int count = 0;
    for (int r = 0; r < GetRows(); r++)
        for (int c = 0; c < GetColumns(); c++)
            if (m_mxData[r][c] == lfValue)
                count++;
    return count;
}

BOOL CImageSTM::AllocRegionResults(FloodingResults_t* pResults, int nRegions)
{
    FreeRegionResults(pResults);
    const size_t n = nRegions > 0 ? static_cast<size_t>(nRegions) : 0;
    pResults->m_pArea = new (std::nothrow) double[n];
    pResults->m_pVolume = new (std::nothrow) double[n];
    pResults->m_pPerimeter = new (std::nothrow) double[n];
    pResults->m_pAverageHeight = new (std::nothrow) double[n];
    pResults->m_pMaximumHeight = new (std::nothrow) double[n];
    pResults->m_pNumPoints = new (std::nothrow) int[n];
    if (pResults->m_pArea && pResults->m_pVolume && pResults->m_pPerimeter && pResults->m_pAverageHeight &&
        pResults->m_pMaximumHeight && pResults->m_pNumPoints)
        return TRUE;
    LogMessage("[CImageSTM::AllocRegionResults] No memory for %d regions", nRegions);
    FreeRegionResults(pResults);
    return FALSE;
}

void CImageSTM::ClearRegionResults(FloodingResults_t* pResults, int nRegions)
{
    for (int k = 0; k < nRegions; k++)
    {
        pResults->m_pArea[k] = 0.0;
        pResults->m_pVolume[k] = 0.0;
        pResults->m_pPerimeter[k] = 0.0;
        pResults->m_pAverageHeight[k] = 0.0;
        pResults->m_pMaximumHeight[k] = DBL_MIN;
        pResults->m_pNumPoints[k] = 0;
    }
    pResults->m_strAreaUnit.Empty();
    pResults->m_strVolumeUnit.Empty();
    pResults->m_strPerimeterUnit.Empty();
    pResults->m_strAverageHeightUnit.Empty();
    pResults->m_strMaximumHeightUnit.Empty();
}

void CImageSTM::FreeRegionResults(FloodingResults_t* pResults)
{
    delete[] pResults->m_pArea;
    delete[] pResults->m_pVolume;
    delete[] pResults->m_pPerimeter;
    delete[] pResults->m_pAverageHeight;
    delete[] pResults->m_pMaximumHeight;
    delete[] pResults->m_pNumPoints;
    pResults->m_pArea = nullptr;
    pResults->m_pVolume = nullptr;
    pResults->m_pPerimeter = nullptr;
    pResults->m_pAverageHeight = nullptr;
    pResults->m_pMaximumHeight = nullptr;
    pResults->m_pNumPoints = nullptr;
}
