#include "console/LayerChannelTip.h"

#include "acquisition/ViewerSettings.h"
#include "console/LiveLayerSources.h"
#include "console/ParentChannelsView.h"
#include "platform/ui/DC.h"
#include "platform/ui/Pen.h"

CLayerChannelTip::CLayerChannelTip(CParentChannelsView* pView, int iWindow)
    : CLayerChannelViewer(LAYER_KIND_TIP, pView, iWindow)
{
}

BOOL CLayerChannelTip::Draw(CDC* pDC, int /*iLeft*/, int /*iTop*/, int /*iRight*/, int /*iBottom*/,
                            BOOL /*bSingleLine*/, int /*iLine*/)
{
    const CParentChannelsView* pView = GetView();
    const CViewerSettings* pSettings = GetWindowSettings();
    RECT tip{};
    if (!pDC || !IsActive() || !pView || !pView->IsGeneralScreen() || !pSettings || pSettings->IsOsci() ||
        !pView->GetTipRect(GetWindow(), &tip))
        return FALSE;
    const LiveLayerSources_t* pSources = GetLiveLayerSources();
    const bool bStopped = pSources && pSources->pfnIsLithoStopped && pSources->pfnIsLithoStopped();
    CPen pen(PS_SOLID, 1, bStopped ? RGB(0, 0, 0) : RUNNING_COLOR);
    CPen* pOldPen = pDC->SelectObject(&pen);
    const int x = (tip.left + tip.right) / 2;
    const int y = (tip.top + tip.bottom) / 2;
    pDC->MoveTo(tip.left, y);
    pDC->LineTo(tip.right, y);
    pDC->MoveTo(x, tip.top);
    pDC->LineTo(x, tip.bottom);
    pDC->SelectObject(pOldPen);
    return TRUE;
}
