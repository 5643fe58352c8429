#include "shell/ZoltPropertyPage.h"

#include "foundation/Logger.h"
#include "foundation/ZoltMessages.h"
#include "shell/DialogMessages.h"
#include "shell/ZoltDialog.h"

BEGIN_MESSAGE_MAP(CZoltPropertyPage, CPropertyPage)
ON_MESSAGE(WM_BROADCAST_REFRESH, &CZoltPropertyPage::OnBroadcastRefresh)
ON_MESSAGE(WM_TOOLTIP_NOTIFY, &CZoltPropertyPage::OnToolTipNotify)
ON_MESSAGE(WM_GRAPH_PROCESS, &CZoltPropertyPage::OnProcessMessage)
ON_UPDATE_COMMAND_UI_RANGE(0, LAST_CONDITION_UPDATED_ID, &CZoltPropertyPage::OnUpdateItemRange)
END_MESSAGE_MAP()

CZoltPropertyPage::CZoltPropertyPage(UINT nIDTemplate, UINT nIDCaption, DWORD dwSize)
    : CPropertyPage(nIDTemplate, nIDCaption, dwSize), CCaptureWndMessages(this), CToolTipInterface(this),
      CGraphProcessUI(this)
{
}

LRESULT CZoltPropertyPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && HIWORD(wParam) == 0)
    {
        const char* pszClass = GetRuntimeClassName();
        LogMessage("[WM_COMMAND] PropertyPage = %s Control = %s", pszClass ? pszClass : "CZoltPropertyPage",
                   GetCommandIdName(LOWORD(wParam)).GetString());
    }
    return CPropertyPage::WindowProc(message, wParam, lParam);
}

BOOL CZoltPropertyPage::PreTranslateMessage(MSG* pMsg)
{
    UpdateDialogControls(this, FALSE);
    RelayEvent(pMsg);
    return CPropertyPage::PreTranslateMessage(pMsg);
}

BOOL CZoltPropertyPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    CreateToolTip();
    PostToChildren(WM_PARENT_INITIALIZED, reinterpret_cast<WPARAM>(this), 0);
    m_bInitialized = TRUE;
    return TRUE;
}

BOOL CZoltPropertyPage::OnSetActive()
{
    BroadcastRefresh();
    CPropertyPage::OnSetActive();
    return TRUE;
}

LRESULT CZoltPropertyPage::OnBroadcastRefresh(WPARAM, LPARAM)
{
    return BroadcastRefresh();
}

LRESULT CZoltPropertyPage::OnToolTipNotify(WPARAM, LPARAM)
{
    return 0;
}

void CZoltPropertyPage::OnUpdateItemRange(CCmdUI* pCmdUI)
{
    OnUpdateItem(pCmdUI);
}
