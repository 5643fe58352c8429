#include "shell/ZoltPropertySheet.h"

#include "foundation/Logger.h"
#include "foundation/ZoltMessages.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/DC.h"
#include "resources/Resource.h"
#include "shell/DialogMessages.h"
#include "shell/ZoltDialog.h"

BEGIN_MESSAGE_MAP(CZoltPropertySheet, CPropertySheet)
ON_WM_CTLCOLOR()
ON_MESSAGE(WM_TOOLTIP_NOTIFY, &CZoltPropertySheet::OnToolTipNotify)
ON_MESSAGE(WM_GRAPH_PROCESS, &CZoltPropertySheet::OnProcessMessage)
ON_UPDATE_COMMAND_UI_RANGE(0, LAST_CONDITION_UPDATED_ID, &CZoltPropertySheet::OnUpdateItemRange)
END_MESSAGE_MAP()

CZoltPropertySheet::CZoltPropertySheet()
    : CTabControlPageInterface(this), CToolTipInterface(this), CGraphProcessUI(this)
{
}

CZoltPropertySheet::CZoltPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(pszCaption, pParentWnd, iSelectPage), CTabControlPageInterface(this),
      CToolTipInterface(this), CGraphProcessUI(this)
{
}

LRESULT CZoltPropertySheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && HIWORD(wParam) == 0)
    {
        const char* pszClass = GetRuntimeClassName();
        LogMessage("[WM_COMMAND] PropertySheet = %s Control = %s", pszClass ? pszClass : "CZoltPropertySheet",
                   GetCommandIdName(LOWORD(wParam)).GetString());
    }
    return CPropertySheet::WindowProc(message, wParam, lParam);
}

BOOL CZoltPropertySheet::PreTranslateMessage(MSG* pMsg)
{
    RelayEvent(pMsg);
    return CPropertySheet::PreTranslateMessage(pMsg);
}

CRect CZoltPropertySheet::ButtonRect(UINT nID) const
{
    CRect rect(0, 0, 0, 0);
    if (const CWnd* pButton = GetDlgItem(static_cast<int>(nID)))
    {
        pButton->GetWindowRect(&rect);
        ScreenToClient(&rect);
    }
    return rect;
}

void CZoltPropertySheet::AddPushButton(CButton& button, const char* pszText, const CRect& rect, UINT nID)
{
    button.Create(pszText, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, rect, this, nID);
    button.SetFont(GetFont());
}

BOOL CZoltPropertySheet::OnInitDialog()
{
    CPropertySheet::OnInitDialog();
    CreateToolTip();
    SetIcon(LoadIcon(nullptr, MAKEINTRESOURCEA(IDI_ICON_MAIN)), TRUE);
    return TRUE;
}

void CZoltPropertySheet::BlockPage(int nPage, BOOL bUnblock)
{
    if (bUnblock)
        m_setBlockedPages.erase(nPage);
    else
        m_setBlockedPages.insert(nPage);
}

void CZoltPropertySheet::UnblockAllPages()
{
    for (int i = 0; i < GetPageCount(); ++i)
        BlockPage(i, TRUE);
}

void CZoltPropertySheet::BlockInactivePages()
{
    const int nActive = GetActiveIndex();
    for (int i = 0; i < GetPageCount(); ++i)
        if (i != nActive)
            BlockPage(i, FALSE);
}

BOOL CZoltPropertySheet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* pHeader = reinterpret_cast<const NMHDR*>(lParam);
    if (pHeader && pHeader->hwndFrom == GetTabControl()->GetSafeHwnd())
    {
        if (pHeader->code == TCN_SELCHANGING)
            m_nPreviousPage = GetActiveIndex();
        else if (pHeader->code == TCN_SELCHANGE && IsPageBlocked(GetTabControl()->GetCurSel()))
            SendMessage(PSM_SETCURSEL, static_cast<WPARAM>(m_nPreviousPage), 0);
    }
    return CPropertySheet::OnNotify(wParam, lParam, pResult);
}

LRESULT CZoltPropertySheet::OnToolTipNotify(WPARAM, LPARAM)
{
    return 0;
}

void CZoltPropertySheet::OnUpdateItemRange(CCmdUI* pCmdUI)
{
    OnUpdateItem(pCmdUI);
}

HBRUSH CZoltPropertySheet::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    return CTabControlPageInterface::OnCtlColor(pDC, pWnd, nCtlColor,
                                                CPropertySheet::OnCtlColor(pDC, pWnd, nCtlColor));
}
