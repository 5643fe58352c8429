#include "controls/ZoltStatic.h"

#include "platform/ui/DC.h"

BEGIN_MESSAGE_MAP(CZoltStatic, CStatic)
ON_MESSAGE(WM_SETTEXT, &CZoltStatic::OnSetText)
ON_WM_WINDOWPOSCHANGING()
ON_WM_CTLCOLOR_REFLECT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CZoltStatic::CZoltStatic() : CZoltExtendedGUI(this) {}

void CZoltStatic::DrawItem(LPDRAWITEMSTRUCT)
{
    CDC* pDC = GetDC();
    if (!pDC)
        return;
    Draw(pDC);
    ReleaseDC(pDC);
}

LRESULT CZoltStatic::OnSetText(WPARAM, LPARAM)
{
    const LRESULT lResult = Default();
    Invalidate(TRUE);
    UpdateWindow();
    return lResult;
}

void CZoltStatic::OnWindowPosChanging(WINDOWPOS* lpwndpos)
{
    CStatic::OnWindowPosChanging(lpwndpos);
    if (lpwndpos)
        CZoltExtendedGUI::OnWindowPosChanging(&lpwndpos->cx, &lpwndpos->cy);
}

HBRUSH CZoltStatic::CtlColor(CDC* pDC, UINT)
{
    return OnCtlColor(pDC);
}

BOOL CZoltStatic::OnEraseBkgnd(CDC* pDC)
{
    SaveOrRestoreBackground(pDC);
    return TRUE;
}
