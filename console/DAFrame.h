#pragma once

#include "platform/ui/RuntimeClass.h"
#include "platform/win/Types.h"
#include "shell/SquareMDIChildWnd.h"

class CWnd;

// Sent by the acquisition child frame to its close handler when the user closes it (wParam 0,
// lParam 0): the handler switches its window off as its own command does.
inline constexpr UINT WM_CHILD_FRAME_CLOSE = 0x8017;

// The MDI child frame of the acquisition face's windows (channel viewers, spectroscopy-imaging
// view, ramp plot, position window, zoom preview). Its close box never closes it: the view that
// registered as close handler is asked to switch itself off, and the others stay open. The title
// is the view's, never rebuilt from the document. GUI thread only.
class CDAFrame : public CSquareMDIChildWnd
{
    DECLARE_DYNCREATE(CDAFrame)

public:
    CDAFrame();
    ~CDAFrame() override;

    void OnUpdateFrameTitle(BOOL bAddToTitle) override;

    // The window told of a close request; not owned, null until a view registers.
    CWnd* m_pCloseHandler = nullptr;

protected:
    void OnClose();

    DECLARE_MESSAGE_MAP()
};
