#include "console/DAFrame.h"

#include "platform/ui/WindowMessages.h"
#include "platform/ui/Wnd.h"

IMPLEMENT_DYNCREATE(CDAFrame)

BEGIN_MESSAGE_MAP(CDAFrame, CSquareMDIChildWnd)
ON_WM_CLOSE()
END_MESSAGE_MAP()

CDAFrame::CDAFrame() = default;

CDAFrame::~CDAFrame() = default;

void CDAFrame::OnUpdateFrameTitle(BOOL) {}

void CDAFrame::OnClose()
{
    // The frame stays; the handler's own command hides or destroys it.
    if (m_pCloseHandler && m_pCloseHandler->GetSafeHwnd())
        m_pCloseHandler->SendMessage(WM_CHILD_FRAME_CLOSE, 0, 0);
}
