#include "process/GraphProcessFlattenPlus.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "data/3dRealPoint.h"
#include "data/ImageSTM.h"
#include "foundation/Logger.h"
#include "foundation/Rounding.h"

namespace
{
const CImageSTM* CopyReference(const CImageSTM* pReference)
{
    if (!pReference)
        return nullptr;
    const CImageSTM* pCopy = new (std::nothrow) CImageSTM(*pReference);
    if (!pCopy)
        LogMessage("[CGraphProcessFlattenPlus] Out of memory for the reference image");
    return pCopy;
}
} // namespace

CGraphProcessFlattenPlus::CGraphProcessFlattenPlus(int iSubtractType, double lfSubstrateFraction,
                                                   const CArray<CRect>& rectangles)
    : CGraphProcessFlattenRegions(iSubtractType, FLATTEN_DIRECTION_ROWS, rectangles),
      m_lfSubstrateFraction(lfSubstrateFraction)
{
}

CGraphProcessFlattenPlus::CGraphProcessFlattenPlus(int iSubtractType, const CImageSTM* pReference,
                                                   const CArray<CRect>& rectangles)
    : CGraphProcessFlattenRegions(iSubtractType, FLATTEN_DIRECTION_ROWS, rectangles),
      m_lfSubstrateFraction(0.0), m_pReference(CopyReference(pReference))
{
}

CGraphProcessFlattenPlus::CGraphProcessFlattenPlus(const CGraphProcessFlattenPlus* pOther)
    : CGraphProcessFlattenRegions(pOther), m_lfSubstrateFraction(pOther->m_lfSubstrateFraction),
      m_pReference(CopyReference(pOther->m_pReference.get()))
{
}

CGraphProcessFlattenPlus::~CGraphProcessFlattenPlus() = default;

int CGraphProcessFlattenPlus::FitLine(CImageSTM* pInput, CImageSTM* pMask,
                                      CGraphProcessContextInterface* pContext)
{
    const int iResult = CGraphProcessFlattenRegions::FitLine(pInput, pMask, pContext);
    if (iResult != GRAPH_PROCESS_RESULT_OK || !pInput)
        return iResult != GRAPH_PROCESS_RESULT_OK ? iResult
                                                  : static_cast<int>(GRAPH_PROCESS_RESULT_BAD_ARGUMENTS);
    if (!m_pReference)
        return DetectSubstrate(pInput, pMask, pContext);
    const int rows = pMask->GetRows();
    const int columns = pMask->GetColumns();
    if (m_pReference->GetRows() != rows || m_pReference->GetColumns() != columns)
    {
        LogMessage("[CGraphProcessFlattenPlus::FitLine] The reference image is %d x %d, the image %d x %d",
                   m_pReference->GetRows(), m_pReference->GetColumns(), rows, columns);
        return GRAPH_PROCESS_RESULT_BAD_ARGUMENTS;
    }
    const double lfThreshold = (m_pReference->GetMaximum() + m_pReference->GetMinimum()) / 2.0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            if (m_pReference->m_mxData[r][c] < lfThreshold)
                pMask->m_mxData[r][c] = 0.0;
    return GRAPH_PROCESS_RESULT_OK;
}

int CGraphProcessFlattenPlus::DetectSubstrate(CImageSTM* pInput, CImageSTM* pMask,
                                              CGraphProcessContextInterface* pContext)
{
    const int rows = pInput->GetRows();
    const int columns = pInput->GetColumns();
    const int n = rows * columns;
    const int iTarget = RoundToNearestInt((1.0 - m_lfSubstrateFraction) * n);
    std::vector<C3dRealPoint> points;
    std::unique_ptr<CImageSTM> pWork;
    try
    {
        points.reserve(static_cast<size_t>(n));
        pWork = std::make_unique<CImageSTM>(*pInput);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CGraphProcessFlattenPlus::FitLine] Out of memory for %d points", n);
        return GRAPH_PROCESS_RESULT_BAD_ARGUMENTS;
    }
    int iExcluded = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
        {
            points.emplace_back(c, r, pInput->m_mxData[r][c]);
            if (pMask->m_mxData[r][c] == 0.0)
                ++iExcluded;
        }
    if (pContext)
        pContext->SetTotal(DETECTION_ROUNDS, nullptr);
    int iQuota = 0;
    for (int iRoundsLeft = DETECTION_ROUNDS; iExcluded < iTarget && iRoundsLeft > 0; --iRoundsLeft)
    {
        const int iResult = SubtractLineFits(m_iSubtractType, pInput, pWork.get(), pMask);
        if (iResult != GRAPH_PROCESS_RESULT_OK)
            return iResult;
        for (C3dRealPoint& point : points)
            point.z = pWork->m_mxData[static_cast<int>(point.y)][static_cast<int>(point.x)];
        iQuota += (iTarget - iExcluded) / iRoundsLeft;
        // Highest above the fit first: those are the least likely to be substrate.
        std::sort(points.begin(), points.end(),
                  [](const C3dRealPoint& a, const C3dRealPoint& b) { return a.z > b.z; });
        for (size_t i = 0; i < points.size() && iExcluded < iQuota; ++i)
        {
            double& lfMask = pMask->m_mxData[static_cast<int>(points[i].y)][static_cast<int>(points[i].x)];
            if (lfMask != 0.0)
            {
                lfMask = 0.0;
                ++iExcluded;
            }
        }
        if (!StepProgress(pContext))
            return GRAPH_PROCESS_RESULT_NOT_FINISHED;
    }
    return GRAPH_PROCESS_RESULT_OK;
}
