#include "process/GraphProcessFlattenRegions.h"

#include <algorithm>

#include "data/ImageSTM.h"

CGraphProcessFlattenRegions::CGraphProcessFlattenRegions(int iSubtractType, int iDirection,
                                                         const CArray<CRect>& rectangles)
    : CGraphProcessFlattenSimple(iSubtractType, iDirection)
{
    m_arrRectangles.Copy(rectangles);
}

CGraphProcessFlattenRegions::CGraphProcessFlattenRegions(const CGraphProcessFlattenRegions* pOther)
    : CGraphProcessFlattenSimple(pOther)
{
    m_arrRectangles.Copy(pOther->m_arrRectangles);
}

int CGraphProcessFlattenRegions::FitLine(CImageSTM* pInput, CImageSTM* pMask,
                                         CGraphProcessContextInterface* pContext)
{
    const int iResult = CGraphProcessFlattenSimple::FitLine(pInput, pMask, pContext);
    if (iResult != GRAPH_PROCESS_RESULT_OK)
        return iResult;
    const int rows = pMask->GetRows();
    const int columns = pMask->GetColumns();
    for (int i = 0; i < m_arrRectangles.GetSize(); ++i)
    {
        // The pixels inside by the rule of PtInRect, within the image.
        const CRect& rect = m_arrRectangles[i];
        for (int r = std::max<int>(rect.top, 0); r < std::min<int>(rect.bottom, rows); ++r)
            for (int c = std::max<int>(rect.left, 0); c < std::min<int>(rect.right, columns); ++c)
                pMask->m_mxData[r][c] = 0.0;
    }
    return GRAPH_PROCESS_RESULT_OK;
}
