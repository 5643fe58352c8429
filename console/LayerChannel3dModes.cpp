#include "console/LayerChannel3dModes.h"

#include "acquisition/GlobalAccessors.h"
#include "acquisition/Topo.h"
#include "console/LiveLayerSources.h"
#include "console/ParentChannelsView.h"
#include "platform/ui/DC.h"
#include "platform/ui/Pen.h"

namespace
{
// The cross's half arms, in parts of the area.
constexpr int CROSS_SHARE = 30;
} // namespace

CLayerChannel3dModes::CLayerChannel3dModes(CParentChannelsView* pView, int iWindow)
    : CLayerChannelViewer(LAYER_KIND_3D_MODES, pView, iWindow)
{
}

void CLayerChannel3dModes::SetPoint(int iX, int iY)
{
    m_iX = iX;
    m_iY = iY;
}

BOOL CLayerChannel3dModes::Draw(CDC* pDC, int iLeft, int iTop, int iRight, int iBottom, BOOL /*bSingleLine*/,
                                int /*iLine*/)
{
    const CParentChannelsView* pView = GetView();
    const LiveLayerSources_t* pSources = GetLiveLayerSources();
    const CTopo* pTopo = GetTopo();
    if (!pDC || !IsActive() || !pView || !pView->IsGeneralScreen() || !pTopo || !pSources ||
        !pSources->pfnIs3DModesDialogOpen || !pSources->pfnIs3DModesDialogOpen())
        return FALSE;
    const int n = pTopo->m_iPoints;
    const bool bX = m_iX >= 0 && m_iX < n;
    const bool bY = m_iY >= 0 && m_iY < n;
    if (!bX && !bY)
        return TRUE;
    int iFirst = 0;
    int iLast = 0;
    GetBand(m_iX, n, iLeft, iRight, &iFirst, &iLast);
    const int x = (iFirst + iLast) / 2;
    GetBand(m_iY, n, iTop, iBottom, &iFirst, &iLast);
    const int y = (iFirst + iLast) / 2;
    CPen pen(PS_SOLID, 1, POINT_COLOR);
    CPen* pOldPen = pDC->SelectObject(&pen);
    if (bX && bY)
    {
        const int dx = (iRight - iLeft) / CROSS_SHARE;
        const int dy = (iBottom - iTop) / CROSS_SHARE;
        pDC->MoveTo(x - dx, y);
        pDC->LineTo(x + dx + 1, y);
        pDC->MoveTo(x, y - dy);
        pDC->LineTo(x, y + dy + 1);
    }
    else if (bX)
    {
        pDC->MoveTo(x, iTop);
        pDC->LineTo(x, iBottom + 1);
    }
    else
    {
        pDC->MoveTo(iLeft, y);
        pDC->LineTo(iRight + 1, y);
    }
    pDC->SelectObject(pOldPen);
    return TRUE;
}
