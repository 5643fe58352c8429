#pragma once

#include "platform/win/Types.h"

class CDC;

// What the live layers draw from the faces above the acquisition: registered by them at start-up
// (null removes them). Without a source, or with one of its entries null, the layer that needs it
// draws nothing. GUI thread only.
struct LiveLayerSources_t
{
    // The compiled lithography program's preview, all its instructions, drawn into the area for a
    // square scan of that size in nm; FALSE without a compiled program.
    BOOL (*pfnDrawLithoPreview)(CDC* pDC, const RECT& area, double lfScanSize);
    // The lithography settings' stop flag is set.
    bool (*pfnIsLithoStopped)();
    // The 3D-modes dialog exists.
    bool (*pfnIs3DModesDialogOpen)();
};
void SetLiveLayerSources(const LiveLayerSources_t* pSources);
const LiveLayerSources_t* GetLiveLayerSources();
