#pragma once

#include "platform/ui/RuntimeClass.h"
#include "shell/SquareMDIChildWnd.h"

// The frame of the design window, which keeps its client area square while it is sized.
class CLithoDesignFrame : public CSquareMDIChildWnd
{
    DECLARE_DYNCREATE(CLithoDesignFrame)

public:
    CLithoDesignFrame() = default;

protected:
    // Closing hides the design window: the view toggles it through the lithography frame.
    void OnClose();

    DECLARE_MESSAGE_MAP()
};
