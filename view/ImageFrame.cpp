#include "view/ImageFrame.h"

#include <new>

#include "platform/ui/View.h"
#include "platform/ui/WindowMessages.h"
#include "platform/win/Rect.h"
#include "shell/CommonApp.h"
#include "shell/ZoltView.h"
#include "view/STMView.h"

IMPLEMENT_DYNCREATE(CImageFrame)

CImageFrame::CImageFrame()
{
    m_bCascadeOnFirstShow = true;
}

CImageFrame::~CImageFrame() = default;

void CImageFrame::ActivateFrame(int)
{
    const CCommonApp* pApp = GetCommonApp();
    CSquareMDIChildWnd::ActivateFrame(pApp && pApp->IsLoadingFilesFromBrowser() ? SW_SHOWNA : SW_SHOWNORMAL);
}

void CImageFrame::AdjustSizingRect(UINT nSide, LPRECT lpRect)
{
    if (!lpRect)
        return;
    CRect rectFrame;
    GetWindowRect(&rectFrame);
    const bool bResized = lpRect->right - lpRect->left != rectFrame.Width() ||
                          lpRect->bottom - lpRect->top != rectFrame.Height();
    CSquareMDIChildWnd::AdjustSizingRect(nSide, lpRect);
    const auto* pView = dynamic_cast<const CSTMView*>(GetFrameView(this));
    if (!bResized || !pView || !pView->IsViewActive())
        return;
    CRect rectClient;
    pView->GetClientRect(&rectClient);
    const int cx = lpRect->right - lpRect->left - (rectFrame.Width() - rectClient.Width());
    const int cy = lpRect->bottom - lpRect->top - (rectFrame.Height() - rectClient.Height());
    CZoltView::ShowWindowSizeInStatus(CRect(0, 0, cx, cy));
}
