#include "process/GraphProcessFlattenPaths.h"

#include <algorithm>

#include "data/ImageSTM.h"
#include "foundation/RectHelpers.h"

CGraphProcessFlattenPaths::CGraphProcessFlattenPaths(int iSubtractType, int iDirection, int left, int top,
                                                     int right, int bottom, const CArray<CFlattenPath>& paths)
    : CGraphProcessFlattenSimple(iSubtractType, iDirection), m_rectDrawing(left, top, right, bottom)
{
    m_arrPaths.Copy(paths);
}

CGraphProcessFlattenPaths::CGraphProcessFlattenPaths(const CGraphProcessFlattenPaths* pOther)
    : CGraphProcessFlattenSimple(pOther), m_rectDrawing(pOther->m_rectDrawing)
{
    m_arrPaths.Copy(pOther->m_arrPaths);
}

int CGraphProcessFlattenPaths::FitLine(CImageSTM* pInput, CImageSTM* pMask,
                                       CGraphProcessContextInterface* pContext)
{
    const int iResult = CGraphProcessFlattenSimple::FitLine(pInput, pMask, pContext);
    if (iResult != GRAPH_PROCESS_RESULT_OK)
        return iResult;
    const int rows = pMask->GetRows();
    const int columns = pMask->GetColumns();
    pMask->ZeroData();
    const bool bRows = m_iDirection == FLATTEN_DIRECTION_ROWS;
    const int nLines = bRows ? rows : columns;
    const int length = bRows ? columns : rows;
    for (int iLine = 0; iLine < nLines; ++iLine)
    {
        POINT start = {0, 0};
        ImagePixelToControlPoint(m_rectDrawing.left, m_rectDrawing.top, m_rectDrawing.right,
                                 m_rectDrawing.bottom, &start, bRows ? 0 : iLine, bRows ? iLine : 0, rows,
                                 columns);
        for (int i = 0; i < m_arrPaths.GetSize(); ++i)
        {
            const CFlattenPath& path = m_arrPaths[i];
            CPoint crossing;
            if (!path.CrossLine(m_iDirection, m_rectDrawing, start.x, start.y, iLine, rows, columns,
                                &crossing))
                continue;
            const int position = bRows ? crossing.x : crossing.y;
            const int width = path.GetWidth();
            for (int o = 0; o < width; ++o)
            {
                const int t = std::clamp(position + o - width / 2, 0, length - 1);
                if (bRows)
                    pMask->m_mxData[iLine][t] = 1.0;
                else
                    pMask->m_mxData[t][iLine] = 1.0;
            }
        }
    }
    return GRAPH_PROCESS_RESULT_OK;
}
