#pragma once

#include "platform/ui/RuntimeClass.h"
#include "platform/win/Types.h"
#include "shell/SquareMDIChildWnd.h"

// The MDI child frame of image windows (images, movies, CITM, spectroscopy maps, iso-surfaces): it
// keeps the client area's ratio while it is sized, and shows without taking the activation while
// the browser opens its files.
class CImageFrame : public CSquareMDIChildWnd
{
    DECLARE_DYNCREATE(CImageFrame)

public:
    CImageFrame();
    ~CImageFrame() override;

    void ActivateFrame(int nCmdShow = -1) override;
    // The ratio is kept; while the frame's image view is active a change of size shows the view's
    // new size in the status bar.
    void AdjustSizingRect(UINT nSide, LPRECT lpRect) override;
};
