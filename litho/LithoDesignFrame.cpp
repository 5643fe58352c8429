#include "litho/LithoDesignFrame.h"

#include "litho/LithoFrame.h"
#include "platform/ui/View.h"

IMPLEMENT_DYNCREATE(CLithoDesignFrame)

BEGIN_MESSAGE_MAP(CLithoDesignFrame, CSquareMDIChildWnd)
ON_WM_CLOSE()
END_MESSAGE_MAP()

void CLithoDesignFrame::OnClose()
{
    if (CView* pView = GetFrameView(this))
        pView->SendMessage(WM_CLOSE_VIEW_WINDOW);
}
