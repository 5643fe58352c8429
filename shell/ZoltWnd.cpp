#include "shell/ZoltWnd.h"

#include "foundation/ExceptionState.h"
#include "platform/ui/DC.h"

BEGIN_MESSAGE_MAP(CZoltWnd, CWnd)
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL CZoltWnd::OnEraseBkgnd(CDC* pDC)
{
    const CExceptionState* pState = GetExceptionState();
    if (!pDC || !pState || !pState->IsExceptionCaptured())
        return CWnd::OnEraseBkgnd(pDC);
    RECT rect;
    GetClientRect(&rect);
    pDC->FillSolidRect(&rect, CRASHED_CLIENT_COLOR);
    return TRUE;
}
