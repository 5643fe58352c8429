#pragma once

#include "platform/win/Types.h"

// What the layouts of the live windows ask of the window that shows them: the general screen or a
// channels viewer, which stand on the faces' floor and implement this. GUI thread.
class CLiveWindow
{
public:
    virtual ~CLiveWindow() = default;
    // Its window exists.
    virtual bool HasLiveWindow() const = 0;
    // The views laid out anew, then the window told of the change: message with wParam, posted.
    virtual void RelayoutLiveViews(UINT message, WPARAM wParam) = 0;
    // Shown with its frame, its layers painted and the window redrawn at once; or hidden, the
    // view before its frame. A view placed straight in the acquisition frame has no frame of its
    // own to show or hide.
    virtual void ShowLiveWindow(bool bShow) = 0;
    virtual int GetLiveClientWidth() const = 0;
    // The picture of view iView made anew and, while the window exists, redrawn at once.
    virtual void RedrawLiveView(int iView) = 0;
    // The window's 3D image layer, made again with bRebuild.
    virtual void Enable3DImageLayer(bool bRebuild) = 0;
};
