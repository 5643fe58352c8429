#include "shell/ZoltDialogBar.h"

#include "controls/NumericColorEdit.h"
#include "foundation/Logger.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/DockContext.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/InputMessages.h"
#include "platform/ui/TabCtrl.h"
#include "shell/DialogMessages.h"
#include "shell/ZoltDialog.h"

BEGIN_MESSAGE_MAP(CZoltDialogBar, CDialogBarCollapsible)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_MESSAGE(WM_WINDOWPOSCHANGED, &CZoltDialogBar::OnWindowPosChanged)
ON_MESSAGE(WM_REDRAW_BAR, &CZoltDialogBar::OnRedrawBar)
ON_MESSAGE(WM_ENABLE_DLG_ITEM, &CZoltDialogBar::OnEnableDlgItem)
ON_MESSAGE(WM_CHECK_DLG_BUTTON, &CZoltDialogBar::OnCheckDlgButton)
ON_MESSAGE(WM_UPDATE_NUMERIC_EDIT, &CZoltDialogBar::OnUpdateNumericEdit)
ON_MESSAGE(WM_SHOW_DLG_ITEM, &CZoltDialogBar::OnShowDlgItem)
ON_MESSAGE(WM_TOOLTIP_NOTIFY, &CZoltDialogBar::OnToolTipNotify)
ON_MESSAGE(WM_REMOTE_EXECUTE_COMMAND, &CZoltDialogBar::OnRemoteExecuteCommand)
ON_UPDATE_COMMAND_UI_RANGE(0, LAST_CONDITION_UPDATED_ID, &CZoltDialogBar::OnUpdateItemRange)
END_MESSAGE_MAP()

CZoltDialogBar::CZoltDialogBar() : CToolTipInterface(this), CRemotelyControlledUI(this) {}

CZoltDialogBar::~CZoltDialogBar() = default;

void CZoltDialogBar::ShowBar(BOOL bShow, bool bRemember)
{
    if (bRemember)
        m_bHiddenByUser = bShow ? FALSE : TRUE;
    if (auto* pFrame = dynamic_cast<CFrameWnd*>(GetParent()))
        pFrame->ShowControlBar(this, bShow, FALSE);
}

void CZoltDialogBar::InitToolTips()
{
    CreateToolTip();
    AddToolTipNoText(0);
}

CString CZoltDialogBar::GetToolTipHeader(UINT)
{
    CString strTitle;
    GetWindowText(strTitle);
    CString strHeader;
    strHeader.Format("%s<br>", strTitle.GetString());
    return strHeader;
}

LRESULT CZoltDialogBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && HIWORD(wParam) == 0)
    {
        const char* pszClass = GetRuntimeClassName();
        LogMessage("[WM_COMMAND] Class = %s IdDialogBar = %s Control = %s",
                   pszClass ? pszClass : "CZoltDialogBar", GetCommandIdName(GetDlgCtrlID()).GetString(),
                   GetCommandIdName(LOWORD(wParam)).GetString());
    }
    return CDialogBarCollapsible::WindowProc(message, wParam, lParam);
}

BOOL CZoltDialogBar::PreTranslateMessage(MSG* pMsg)
{
    // The controls are right before a key or a click can reach them. The flood of a running
    // scan's posted messages (a line, a value, a frame) need not pay for a pass each: the idle
    // pass after them brings the controls up to date.
    if (pMsg && IsInputMessage(pMsg->message))
        UpdateDialogControls(this, FALSE);
    RelayEvent(pMsg);
    return CDialogBarCollapsible::PreTranslateMessage(pMsg);
}

void CZoltDialogBar::OnUpdateCmdUI(CFrameWnd*, BOOL)
{
    // The bar answers for its controls: the frame knows neither their conditions nor their
    // handlers, and would grey every button it has no command for.
    UpdateDialogControls(this, FALSE);
}

INT_PTR CZoltDialogBar::HitTestControls(CPoint point) const
{
    CWnd* pControl = nullptr;
    const INT_PTR nHit = OnToolHitTest(point, &pControl);
    // A tab control is empty space: the bar is dragged by its tabs too.
    if (nHit != -1 && dynamic_cast<CTabCtrl*>(pControl))
        return -1;
    return nHit;
}

bool CZoltDialogBar::IsDragPoint(CPoint point) const
{
    return IsInDockBar() && m_pDockContext && HitTestControls(point) == -1 && !HitTestHeaders(point);
}

void CZoltDialogBar::OnLButtonDown(UINT, CPoint point)
{
    if (IsDragPoint(point))
    {
        CPoint ptScreen = point;
        ClientToScreen(&ptScreen);
        m_pDockContext->StartDrag(ptScreen);
        return;
    }
    Default();
}

void CZoltDialogBar::OnLButtonDblClk(UINT, CPoint point)
{
    if (IsDragPoint(point))
    {
        m_pDockContext->ToggleDocking();
        return;
    }
    Default();
}

LRESULT CZoltDialogBar::OnWindowPosChanged(WPARAM, LPARAM lParam)
{
    const auto* pPos = reinterpret_cast<const WINDOWPOS*>(lParam);
    if (pPos && (pPos->flags & SWP_HIDEWINDOW) && (pPos->flags & SWP_NOREDRAW))
        OnBarHidden();
    return Default();
}

void CZoltDialogBar::RedrawBar()
{
    RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

LRESULT CZoltDialogBar::OnRedrawBar(WPARAM, LPARAM)
{
    RedrawBar();
    return 0;
}

LRESULT CZoltDialogBar::OnEnableDlgItem(WPARAM wParam, LPARAM lParam)
{
    if (CWnd* pItem = GetDlgItem(static_cast<int>(wParam)))
        pItem->EnableWindow(static_cast<BOOL>(lParam));
    return 0;
}

LRESULT CZoltDialogBar::OnCheckDlgButton(WPARAM wParam, LPARAM lParam)
{
    if (GetDlgItem(static_cast<int>(wParam)))
        CheckDlgButton(static_cast<int>(wParam), static_cast<UINT>(lParam));
    return 0;
}

LRESULT CZoltDialogBar::OnUpdateNumericEdit(WPARAM wParam, LPARAM lParam)
{
    if (auto* pEdit = reinterpret_cast<CNumericEdit*>(lParam))
    {
        if (LOWORD(wParam) != 0)
            pEdit->SetReadOnlyMode();
        else
            pEdit->SetEditableMode();
        if (HIWORD(wParam) != 0)
            if (auto* pColorEdit = dynamic_cast<CNumericColorEdit*>(pEdit))
                pColorEdit->RefreshColor(false, false);
    }
    RedrawBar();
    return 0;
}

LRESULT CZoltDialogBar::OnShowDlgItem(WPARAM wParam, LPARAM lParam)
{
    if (CWnd* pItem = GetDlgItem(static_cast<int>(wParam)))
        pItem->ShowWindow(static_cast<int>(lParam));
    RedrawBar();
    return 0;
}

LRESULT CZoltDialogBar::OnToolTipNotify(WPARAM, LPARAM)
{
    return 0;
}

LRESULT CZoltDialogBar::OnRemoteExecuteCommand(WPARAM, LPARAM)
{
    ExecutePendingRemoteCommand();
    return 0;
}

void CZoltDialogBar::OnUpdateItemRange(CCmdUI* pCmdUI)
{
    OnUpdateItem(pCmdUI);
}

bool CZoltDialogBar::IsButtonTicked(UINT nID) const
{
    return IsDlgButtonChecked(static_cast<int>(nID)) == BST_CHECKED;
}

void CZoltDialogBar::SetButtonTicked(UINT nID, bool bTicked)
{
    if (GetDlgItem(static_cast<int>(nID)))
        CheckDlgButton(static_cast<int>(nID), bTicked ? BST_CHECKED : BST_UNCHECKED);
}
