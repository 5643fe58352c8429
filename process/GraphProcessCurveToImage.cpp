#include "process/GraphProcessCurveToImage.h"

#include <cmath>
#include <new>

#include "data/Curve.h"
#include "data/CurveDataLock.h"
#include "data/CurveToImageProcess.h"
#include "data/ImageSTM.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "process/GraphProcessHelpers.h"

namespace
{
// The lines share their X values: at least two lines, each with line 0's points.
bool SharesX(const CCurve* pCurve)
{
    const int lines = pCurve->GetNumberOfLines();
    const int count = pCurve->GetNumberOfPoints(0);
    if (lines < 2)
        return false;
    for (int i = 1; i < lines; ++i)
    {
        if (pCurve->GetNumberOfPoints(i) != count)
            return false;
        for (int j = 0; j < pCurve->GetNumberOfPoints(-1); ++j)
            if (pCurve->GetX(i, j) != pCurve->GetX(0, j))
                return false;
    }
    return true;
}

// Writes row iLine (or every row with bAllRows) from the line's values at the column centres. A
// centre outside the line's X range takes the Y of the line's nearer end, so every pixel holds a
// value of the curve.
void FillRows(const CCurve* pCurve, int iLine, bool bAllRows, CImageSTM* pImage, double xMin, double step)
{
    const int columns = pImage->GetColumns();
    const int firstRow = bAllRows ? 0 : iLine;
    const int endRow = bAllRows ? pImage->GetRows() : iLine + 1;
    const int last = pCurve->GetNumberOfPoints(iLine) - 1;
    if (last < 0)
    {
        // A line without points of its own has no value to give.
        for (int row = firstRow; row < endRow; ++row)
            for (int column = 0; column < columns; ++column)
                pImage->m_mxData[row][column] = 0.0;
        return;
    }
    const double xFirst = pCurve->GetX(iLine, 0);
    const double xLast = pCurve->GetX(iLine, last);
    const bool bRising = xLast > xFirst;
    const double low = bRising ? xFirst : xLast;
    const double high = bRising ? xLast : xFirst;
    double hint = 0.0;
    for (int n = 0; n < columns; ++n)
    {
        const int k = bRising ? n : columns - 1 - n;
        const double centre = xMin + (k + 0.5) * step;
        double index = 0.0;
        if (centre < low)
            index = bRising ? 0.0 : last;
        else if (centre > high)
            index = bRising ? last : 0.0;
        else
            index = hint = pCurve->GetIndexFromX(centre, iLine, false, hint);
        for (int row = firstRow; row < endRow; ++row)
            pImage->m_mxData[row][columns - 1 - k] = pCurve->GetYAtIndex(index, row);
    }
}
} // namespace

CGraphProcess* CGraphProcessCurveToImage::CreateClone() const
{
    return new (std::nothrow) CGraphProcessCurveToImage(this);
}

void CGraphProcessCurveToImage::Process(CGraphProcessContextInterface* pContext)
{
    CCurve* pInput = GetInputCurve(pContext);
    if (!pInput)
        return;
    const CCurve* pCurve = pInput;
    CCurveDataLock lock(pCurve, "CGraphProcessCurveToImage::Process");
    if (!lock.IsLocked())
    {
        pContext->SetResult(GRAPH_PROCESS_RESULT_NOT_FINISHED);
        return;
    }
    const int lines = pCurve->GetNumberOfLines();
    const int points = pCurve->GetNumberOfPoints(-1);
    CImageSTM* pImage = pContext->CreateOutputImage(nullptr, 0);
    if (!pImage)
    {
        pContext->SetResult(GRAPH_PROCESS_RESULT_NOT_FINISHED);
        return;
    }
    pImage->SetSize(lines, points);
    if (pImage->GetRows() != lines || pImage->GetColumns() != points)
    {
        LogMessage("[CGraphProcessCurveToImage::Process] No memory for an image of %d x %d", lines, points);
        pContext->SetResult(GRAPH_PROCESS_RESULT_NOT_FINISHED);
        return;
    }
    pImage->SetXAmplitude(pCurve->GetXRange());
    pImage->SetZAmplitude(pCurve->GetYRange());
    CImageHeader* pHeader = pCurve->GetHeader();
    if (pHeader->HasKey(CCurve::SECTION_MISCELLANEOUS, KEY_Y_AMPLITUDE_FROM_IMAGE))
        pImage->SetYAmplitude(pHeader->GetMeasure(CCurve::SECTION_MISCELLANEOUS, KEY_Y_AMPLITUDE_FROM_IMAGE));
    else
        pImage->SetYAmplitude(CMeasure(lines, "a.u."));
    const double xMin = pCurve->GetMinX(CCurve::SCALE_LINEAR, CCurve::SCALE_LINEAR);
    const double xMax = pCurve->GetMaxX(CCurve::SCALE_LINEAR, CCurve::SCALE_LINEAR);
    const double step = points > 0 ? (xMax - xMin) / points : 0.0;
    const bool bShared = SharesX(pCurve);
    pContext->SetTotal(bShared ? 1 : lines, nullptr);
    for (int i = 0; i < (bShared ? 1 : lines); ++i)
    {
        if (!StepProgress(pContext))
            return;
        FillRows(pCurve, i, bShared, pImage, xMin, step);
    }
    pImage->UpdateLimits();
    pImage->SetTitle(pCurve->GetTitle());
    pContext->SetFinished(true);
}

CGraph* RunCurveToImageProcess(CCurve* pCurve, int* pResult)
{
    CGraphProcessCurveToImage process;
    CGraph* pOutput = nullptr;
    const int result = process.Run(pCurve, &pOutput, false);
    if (pResult)
        *pResult = result;
    return pOutput;
}
