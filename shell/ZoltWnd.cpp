#include "shell/ZoltWnd.h"

#include "foundation/ExceptionState.h"
#include "platform/ui/DC.h"
#include "shell/ZoltMainFrame.h"

BEGIN_MESSAGE_MAP(CZoltWnd, CWnd)
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL CZoltWnd::OnEraseBkgnd(CDC* pDC)
{
    RECT rect;
    GetClientRect(&rect);
    const CExceptionState* pState = GetExceptionState();
    auto* pFrame = dynamic_cast<CZoltMainFrame*>(GetParent());
    if (!pDC || !pState || !pState->IsExceptionCaptured())
    {
        const BOOL bErased = CWnd::OnEraseBkgnd(pDC);
        if (!pDC || !pFrame)
            return bErased;
        // The layer hands the client's background over in the context.
        pFrame->OnMDIClientErased(pDC, rect);
        return TRUE;
    }
    pDC->FillSolidRect(&rect, CRASHED_CLIENT_COLOR);
    if (pFrame)
        pFrame->OnMDIClientErased(pDC, rect);
    return TRUE;
}
