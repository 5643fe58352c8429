#include "litho/LithoFrame.h"

#include "platform/ui/View.h"

IMPLEMENT_DYNCREATE(CLithoFrame)

BEGIN_MESSAGE_MAP(CLithoFrame, CZoltMDIChildWnd)
ON_WM_CLOSE()
END_MESSAGE_MAP()

void CLithoFrame::OnClose()
{
    if (m_pView && m_pView->GetSafeHwnd())
        m_pView->SendMessage(WM_CLOSE_VIEW_WINDOW);
}
