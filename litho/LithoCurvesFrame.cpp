#include "litho/LithoCurvesFrame.h"

#include "litho/LithoCurvesView.h"
#include "platform/ui/View.h"
#include "platform/win/Rect.h"

IMPLEMENT_DYNCREATE(CLithoCurvesFrame)

CLithoCurvesFrame::CLithoCurvesFrame()
{
    m_bCascadeOnFirstShow = true;
}

CLithoCurvesFrame::~CLithoCurvesFrame() = default;

void CLithoCurvesFrame::AdjustSizingRect(UINT nSide, LPRECT lpRect)
{
    if (!lpRect || !dynamic_cast<CLithoCurvesView*>(GetFrameView(this)))
        return;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    if (!GetWindowPlacement(&placement))
        return;
    const CRect normal(placement.rcNormalPosition);
    if (lpRect->right - lpRect->left == normal.Width() && lpRect->bottom - lpRect->top == normal.Height())
        return;
    CSquareMDIChildWnd::AdjustSizingRect(nSide, lpRect);
}
