#include "console/LayerChannelLitho.h"

#include "acquisition/GlobalAccessors.h"
#include "acquisition/Topo.h"
#include "console/ConsoleAccessors.h"
#include "console/LiveLayerSources.h"

CLayerChannelLitho::CLayerChannelLitho(CParentChannelsView* pView, int iWindow)
    : CLayerChannelViewer(LAYER_KIND_LITHO, pView, iWindow)
{
}

BOOL CLayerChannelLitho::Draw(CDC* pDC, int iLeft, int iTop, int iRight, int iBottom, BOOL /*bSingleLine*/,
                              int /*iLine*/)
{
    const LiveLayerSources_t* pSources = GetLiveLayerSources();
    const CTopo* pTopo = GetTopo();
    if (!pDC || !IsActive() || !GetTopoDlgBar() || !pTopo || !pSources || !pSources->pfnDrawLithoPreview)
        return FALSE;
    return pSources->pfnDrawLithoPreview(pDC, RECT{iLeft, iTop, iRight, iBottom}, pTopo->GetSize());
}
