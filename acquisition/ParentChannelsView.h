#pragma once

#include "platform/win/Types.h"
#include "shell/ZoltView.h"

class CDC;

// The base of the three live channel viewers (the general screen and the two extra viewers): what
// the acquisition frame asks of each one while a scan runs. GUI thread only.
class CParentChannelsView : public CZoltView
{
public:
    // Records the scan direction and the last line, then draws the new line of the viewer's
    // channels into the device context of its own window.
    virtual void OnNewLine(CDC* pDC, int iLine) = 0;
    // Recomputes the layers; TRUE when one changed (the viewer has then redrawn itself).
    virtual BOOL UpdateLayers() = 0;
    // Paints the layers into the viewer's own device context.
    virtual void RepaintLayers() = 0;
    // Refreshes item iItem of the viewer's layout for one scan direction, the viewer settings bar
    // with it.
    virtual void RefreshItem(int iItem, bool bForward) = 0;
};
