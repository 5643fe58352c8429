#include "view/CurveFrame.h"

#include "curves/DrawingSettingsApply.h"
#include "platform/ui/View.h"
#include "platform/ui/WindowMessages.h"
#include "platform/win/Rect.h"
#include "shell/CommonApp.h"
#include "view/CurveView.h"

IMPLEMENT_DYNCREATE(CCurveFrame)

BEGIN_MESSAGE_MAP(CCurveFrame, CSquareMDIChildWnd)
ON_MESSAGE(WM_CURVE_SETTINGS_CHANGED, &CCurveFrame::OnCurveSettingsChanged)
END_MESSAGE_MAP()

CCurveFrame::CCurveFrame()
{
    m_bCascadeOnFirstShow = true;
    SetKeepRatio(false);
}

CCurveFrame::~CCurveFrame() = default;

void CCurveFrame::ActivateFrame(int)
{
    const CCommonApp* pApp = GetCommonApp();
    if (pApp && pApp->IsLoadingFilesFromBrowser())
        CSquareMDIChildWnd::ActivateFrame(SW_SHOWNA);
    else
        CSquareMDIChildWnd::ActivateFrame(pApp && pApp->IsWindowMaximized() ? SW_SHOWMAXIMIZED
                                                                            : SW_SHOWNORMAL);
}

void CCurveFrame::AdjustSizingRect(UINT nSide, LPRECT lpRect)
{
    if (!lpRect)
        return;
    CRect rectFrame;
    GetWindowRect(&rectFrame);
    const bool bResized = lpRect->right - lpRect->left != rectFrame.Width() ||
                          lpRect->bottom - lpRect->top != rectFrame.Height();
    auto* pView = dynamic_cast<CCurveView*>(GetFrameView(this));
    if (bResized && pView && pView->IsViewActive())
        AdjustSizingRectForWindow(pView, nSide, lpRect);
    else
        CSquareMDIChildWnd::AdjustSizingRect(nSide, lpRect);
}

LRESULT CCurveFrame::OnCurveSettingsChanged(WPARAM wParam, LPARAM lParam)
{
    if (auto* pView = dynamic_cast<CCurveView*>(GetFrameView(this)))
        pView->SendMessage(WM_CURVE_SETTINGS_CHANGED, wParam, lParam);
    return 0;
}
