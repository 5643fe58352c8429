#include "shell/SquareMDIChildWnd.h"

#include "foundation/MessageBoxes.h"
#include "foundation/PathHelpers.h"
#include "platform/ui/ControlBar.h"
#include "platform/ui/Document.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StandardCommands.h"
#include "platform/ui/StringResources.h"
#include "platform/ui/SystemMetrics.h"
#include "platform/ui/ToolBarTypes.h"
#include "platform/ui/View.h"
#include "platform/ui/WindowMessages.h"
#include "resources/Resource.h"
#include "shell/ZoltDoc.h"
#include "shell/ZoltView.h"

IMPLEMENT_DYNCREATE(CSquareMDIChildWnd)

BEGIN_MESSAGE_MAP(CSquareMDIChildWnd, CZoltMDIChildWnd)
ON_MESSAGE(WM_SIZING, &CSquareMDIChildWnd::OnSizing)
ON_WM_WINDOWPOSCHANGING()
ON_WM_CLOSE()
ON_COMMAND(ID_WINDOW_CLOSE, &CSquareMDIChildWnd::OnClose)
ON_COMMAND(ID_VIEW_TOOLBAR, &CSquareMDIChildWnd::OnViewToolBar)
END_MESSAGE_MAP()

namespace
{
constexpr double MINIMUM_RATIO = 0.00001;
constexpr int ASK_TO_SAVE_LENGTH = 512;
} // namespace

CSquareMDIChildWnd::CSquareMDIChildWnd() = default;

CSquareMDIChildWnd::~CSquareMDIChildWnd() = default;

void CSquareMDIChildWnd::SetRatio(double lfRatio)
{
    if (lfRatio > MINIMUM_RATIO)
        m_lfRatio = lfRatio;
}

void CSquareMDIChildWnd::UpdateBarsHeight()
{
    CRect rect;
    GetEffectiveClientRect(&rect);
    m_iBarsHeight = rect.top;
}

void CSquareMDIChildWnd::AdjustSizingRect(UINT nSide, LPRECT lpRect)
{
    if (!lpRect || !m_bKeepRatio)
        return;
    const CSize insets = GetNonClientSize();
    const int iClientWidth = lpRect->right - lpRect->left - insets.cx;
    const int iClientHeight = lpRect->bottom - lpRect->top - insets.cy;
    const int iMinimum =
        m_iMinimum >= 0 ? m_iMinimum : static_cast<int>(GetSystemMetrics(SM_CXMINTRACK) * m_lfRatio);
    int iHeight = nSide == WMSZ_LEFT || nSide == WMSZ_RIGHT
                      ? m_iBarsHeight + static_cast<int>(iClientWidth * m_lfRatio)
                      : iClientHeight;
    if (iHeight < iMinimum)
        iHeight = iMinimum;
    const int iWidth = static_cast<int>((iHeight - m_iBarsHeight) / m_lfRatio) + insets.cx;
    iHeight += insets.cy;
    const bool bKeepRight = nSide == WMSZ_LEFT || nSide == WMSZ_BOTTOMLEFT || nSide == WMSZ_TOPLEFT;
    const bool bKeepBottom = nSide == WMSZ_TOP || nSide == WMSZ_TOPRIGHT || nSide == WMSZ_TOPLEFT;
    if (bKeepRight)
        lpRect->left = lpRect->right - iWidth;
    else
        lpRect->right = lpRect->left + iWidth;
    if (bKeepBottom)
        lpRect->top = lpRect->bottom - iHeight;
    else
        lpRect->bottom = lpRect->top + iHeight;
}

void CSquareMDIChildWnd::AdjustSizingRectForWindow(CWnd* pWnd, UINT nSide, LPRECT lpRect)
{
    AdjustSizingRect(nSide, lpRect);
    if (!pWnd || !lpRect)
        return;
    // The window grows and shrinks with the frame: what lies around it stays.
    CRect rectFrame;
    GetWindowRect(&rectFrame);
    CRect rectClient;
    pWnd->GetClientRect(&rectClient);
    const int cx = lpRect->right - lpRect->left - (rectFrame.Width() - rectClient.Width());
    const int cy = lpRect->bottom - lpRect->top - (rectFrame.Height() - rectClient.Height());
    CZoltView::ShowWindowSizeInStatus(CRect(0, 0, cx, cy));
}

LRESULT CSquareMDIChildWnd::OnSizing(WPARAM wParam, LPARAM lParam)
{
    AdjustSizingRect(static_cast<UINT>(wParam), reinterpret_cast<LPRECT>(lParam));
    Default();
    return TRUE;
}

void CSquareMDIChildWnd::OnWindowPosChanging(WINDOWPOS* lpwndpos)
{
    CZoltMDIChildWnd::OnWindowPosChanging(lpwndpos);
    if (!lpwndpos || (lpwndpos->flags & SWP_NOSIZE))
        return;
    const CSize insets = GetNonClientSize();
    if (m_iRatioAtFullWidth == 0)
    {
        // A maximised child takes the MDI client's width; the desktop's frame border aside.
        const CWnd* pClient = GetParent();
        CRect rectArea;
        if (pClient)
            pClient->GetClientRect(&rectArea);
        if (pClient && lpwndpos->cx >= rectArea.Width() - insets.cx / 2)
            return;
    }
    int iWidth = lpwndpos->cx - insets.cx;
    int iHeight = lpwndpos->cy - insets.cy - m_iBarsHeight;
    if (iHeight < 0)
        iHeight = 0;
    if (m_bKeepRatio)
    {
        if (iHeight / m_lfRatio < iWidth)
            iWidth = static_cast<int>(iHeight / m_lfRatio);
        else
            iHeight = static_cast<int>(iWidth * m_lfRatio);
    }
    lpwndpos->cx = iWidth + insets.cx;
    lpwndpos->cy = iHeight + m_iBarsHeight + insets.cy;
}

void CSquareMDIChildWnd::OnClose()
{
    CDocument* pDoc = GetActiveDocument();
    if (!pDoc || !pDoc->IsModified())
    {
        if (auto* pZoltDoc = dynamic_cast<CZoltDoc*>(pDoc); pZoltDoc && pZoltDoc->VetoClose())
            return;
        MDIDestroy();
        return;
    }
    CString strName = GetProposedFileName(pDoc->GetTitle());
    if (strName.IsEmpty())
        strName = "_";
    char szQuestion[ASK_TO_SAVE_LENGTH] = {};
    AfxLoadString(AFX_IDP_ASK_TO_SAVE, szQuestion, sizeof(szQuestion));
    CString strQuestion = szQuestion;
    strQuestion.Replace("%1", strName);
    const int iAnswer = ShowMessageBox(strQuestion, MB_YESNOCANCEL);
    if (iAnswer == IDCANCEL)
        return;
    if (iAnswer == IDYES)
    {
        CView* pView = GetActiveView();
        // A view without a Save As of its own saves through its document.
        if (!pView || !pView->OnCmdMsg(ID_FILE_SAVE_AS, CN_COMMAND, nullptr, nullptr))
            pDoc->DoFileSave();
        // A cancelled or failed save keeps the window and the changes.
        if (CWnd::FromHandle(GetSafeHwnd()) != this || pDoc->IsModified())
            return;
    }
    MDIDestroy();
}

void CSquareMDIChildWnd::OnViewToolBar()
{
    if (CControlBar* pBar = GetControlBar(AFX_IDW_TOOLBAR))
        ShowControlBar(pBar, pBar->IsWindowVisible() ? FALSE : TRUE, FALSE);
    UpdateBarsHeight();
    // Sized again in place, so that the size takes the new bars' height in.
    CRect rect;
    GetWindowRect(&rect);
    SetWindowPos(nullptr, 0, 0, rect.Width(), rect.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}
