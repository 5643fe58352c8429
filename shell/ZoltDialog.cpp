#include "shell/ZoltDialog.h"

#include "foundation/Logger.h"
#include "foundation/ZoltMessages.h"
#include "platform/ui/DC.h"
#include "resources/Resource.h"
#include "shell/CommonApp.h"
#include "shell/DialogMessages.h"
#include "shell/ResourceInfo.h"

CString GetCommandIdName(int nID)
{
    const CCommonApp* pApp = GetCommonApp();
    const CResourceInfo* pInfo = pApp ? pApp->GetResourceInfo() : nullptr;
    if (pInfo)
        return pInfo->GetIdName(nID);
    static const CResourceInfo s_info;
    return s_info.GetIdName(nID);
}

BEGIN_MESSAGE_MAP(CZoltDialog, CDialogCollapsible)
ON_WM_CTLCOLOR()
ON_WM_SHOWWINDOW()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_MESSAGE(WM_BROADCAST_REFRESH, &CZoltDialog::OnBroadcastRefresh)
ON_MESSAGE(WM_ENABLE_DLG_ITEM, &CZoltDialog::OnEnableDlgItem)
ON_MESSAGE(WM_ENABLE_ALL_CHILDREN, &CZoltDialog::OnEnableAllChildren)
ON_MESSAGE(WM_TOOLTIP_NOTIFY, &CZoltDialog::OnToolTipNotify)
ON_MESSAGE(WM_GRAPH_PROCESS, &CZoltDialog::OnProcessMessage)
ON_UPDATE_COMMAND_UI_RANGE(0, LAST_CONDITION_UPDATED_ID, &CZoltDialog::OnUpdateItemRange)
END_MESSAGE_MAP()

CZoltDialog::CZoltDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : CDialogCollapsible(nIDTemplate, pParentWnd), CCaptureWndMessages(this), CTabControlPageInterface(this),
      CToolTipInterface(this), CGraphProcessUI(this)
{
}

LRESULT CZoltDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && HIWORD(wParam) == 0)
    {
        const char* pszClass = GetRuntimeClassName();
        LogMessage("[WM_COMMAND] Class = %s IdDialog = %s Control = %s", pszClass ? pszClass : "CZoltDialog",
                   GetCommandIdName(GetDlgCtrlID()).GetString(),
                   GetCommandIdName(LOWORD(wParam)).GetString());
    }
    return CDialogCollapsible::WindowProc(message, wParam, lParam);
}

BOOL CZoltDialog::PreTranslateMessage(MSG* pMsg)
{
    RelayEvent(pMsg);
    UpdateDialogControls(this, FALSE);
    return CDialogCollapsible::PreTranslateMessage(pMsg);
}

BOOL CZoltDialog::OnInitDialog()
{
    CDialogCollapsible::OnInitDialog();
    CreateToolTip();
    PostToChildren(WM_PARENT_INITIALIZED, reinterpret_cast<WPARAM>(this), 0);
    SetIcon(LoadIcon(nullptr, MAKEINTRESOURCEA(IDI_ICON_MAIN)), TRUE);
    if (IsCentredAtStart())
        CenterWindow();
    return TRUE;
}

void CZoltDialog::ShowTabPage(int nCmdShow)
{
    ShowWindow(nCmdShow);
}

void CZoltDialog::OnShowWindow(BOOL bShow, UINT nStatus)
{
    Default();
    if (bShow && nStatus == 0)
        BroadcastRefresh();
}

void CZoltDialog::OnLButtonDown(UINT nFlags, CPoint point)
{
    RelayLButtonDown(nFlags, point);
    Default();
}

void CZoltDialog::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    RelayLButtonDblClk(nFlags, point);
    Default();
}

LRESULT CZoltDialog::OnBroadcastRefresh(WPARAM, LPARAM)
{
    return BroadcastRefresh();
}

LRESULT CZoltDialog::OnEnableDlgItem(WPARAM wParam, LPARAM lParam)
{
    if (CWnd* pItem = GetDlgItem(static_cast<int>(wParam)))
        pItem->EnableWindow(static_cast<BOOL>(lParam));
    return 0;
}

LRESULT CZoltDialog::OnEnableAllChildren(WPARAM wParam, LPARAM)
{
    for (CWnd* pChild = GetWindow(GW_CHILD); pChild; pChild = pChild->GetWindow(GW_HWNDNEXT))
        pChild->EnableWindow(wParam != 0);
    Invalidate(TRUE);
    return 0;
}

LRESULT CZoltDialog::OnToolTipNotify(WPARAM, LPARAM)
{
    return 0;
}

void CZoltDialog::OnUpdateItemRange(CCmdUI* pCmdUI)
{
    OnUpdateItem(pCmdUI);
}

HBRUSH CZoltDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    return CTabControlPageInterface::OnCtlColor(pDC, pWnd, nCtlColor,
                                                CDialogCollapsible::OnCtlColor(pDC, pWnd, nCtlColor));
}
