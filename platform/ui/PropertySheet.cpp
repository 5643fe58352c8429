#include "platform/ui/PropertySheet.h"

#include <algorithm>
#include <new>

#include "platform/ui/PropertyPage.h"
#include "platform/win/LogSink.h"

namespace
{
constexpr int SHEET_MARGIN = 7;
constexpr int BUTTON_WIDTH = 75;
constexpr int BUTTON_HEIGHT = 23;
} // namespace

BEGIN_MESSAGE_MAP(CPropertySheet, CDialog)
ON_MESSAGE(WM_INITDIALOG, &CPropertySheet::OnSheetInitDialog)
ON_MESSAGE(PSM_SETCURSEL, &CPropertySheet::OnSetCurSel)
END_MESSAGE_MAP()

CPropertySheet::CPropertySheet() : m_nStartPage(0) {}

CPropertySheet::CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CDialog(0, pParentWnd), m_strCaption(pszCaption ? pszCaption : ""), m_nStartPage(iSelectPage)
{
}

CPropertySheet::~CPropertySheet() = default;

void CPropertySheet::AddPage(CPropertyPage* pPage)
{
    if (!pPage)
        return;
    try
    {
        m_arrPages.push_back(pPage);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CPropertySheet::AddPage] Out of memory");
        return;
    }
    if (m_tabCtrl.GetSafeHwnd())
        m_tabCtrl.InsertItem(GetPageCount() - 1, pPage->GetCaption());
}

CPropertyPage* CPropertySheet::GetPage(int nPage) const
{
    return nPage >= 0 && nPage < GetPageCount() ? m_arrPages[static_cast<size_t>(nPage)] : nullptr;
}

int CPropertySheet::GetPageIndex(const CPropertyPage* pPage) const
{
    const auto it = std::find(m_arrPages.begin(), m_arrPages.end(), pPage);
    return pPage && it != m_arrPages.end() ? static_cast<int>(it - m_arrPages.begin()) : -1;
}

void CPropertySheet::RemovePage(CPropertyPage* pPage)
{
    const int nPage = GetPageIndex(pPage);
    if (nPage < 0)
        return;
    const bool bWasActive = nPage == GetActiveIndex();
    if (pPage->GetSafeHwnd())
        pPage->ShowWindow(SW_HIDE);
    m_arrPages.erase(m_arrPages.begin() + nPage);
    if (m_nActivePage > nPage)
        --m_nActivePage;
    else if (m_nActivePage == nPage)
        m_nActivePage = -1;
    if (static_cast<int>(m_nStartPage) > nPage || static_cast<int>(m_nStartPage) >= GetPageCount())
        m_nStartPage = m_nStartPage > 0 ? m_nStartPage - 1 : 0;
    if (!m_tabCtrl.GetSafeHwnd())
        return;
    m_tabCtrl.DeleteAllItems();
    for (int i = 0; i < GetPageCount(); ++i)
        m_tabCtrl.InsertItem(i, GetPage(i)->GetCaption());
    if (bWasActive && GetPageCount() > 0)
        ShowPage(std::min(nPage, GetPageCount() - 1));
    else if (m_nActivePage >= 0)
        m_tabCtrl.SetCurSel(m_nActivePage);
}

int CPropertySheet::GetActiveIndex() const
{
    return m_nActivePage >= 0 ? m_nActivePage : static_cast<int>(m_nStartPage);
}

CPropertyPage* CPropertySheet::GetActivePage() const
{
    return GetPage(GetActiveIndex());
}

BOOL CPropertySheet::SetActivePage(int nPage)
{
    if (!GetPage(nPage))
        return FALSE;
    if (!GetSafeHwnd())
    {
        m_nStartPage = static_cast<UINT>(nPage);
        return TRUE;
    }
    return ShowPage(nPage);
}

void CPropertySheet::SizeToPages()
{
    int cxPages = 0;
    int cyPages = 0;
    for (const CPropertyPage* pPage : m_arrPages)
    {
        int cx = 0;
        int cy = 0;
        pPage->GetTemplateSize(cx, cy);
        cxPages = std::max(cxPages, cx);
        cyPages = std::max(cyPages, cy);
    }
    cxPages = std::max(cxPages, 2 * BUTTON_WIDTH + SHEET_MARGIN);
    const int cx = cxPages + 2 * SHEET_MARGIN;
    const int cy = SHEET_MARGIN + TAB_ROW_HEIGHT + cyPages + 2 * SHEET_MARGIN + BUTTON_HEIGHT;
    SetTemplateSize(cx, cy);
    if (!m_bButtonsAdded)
    {
        const int yButtons = cy - SHEET_MARGIN - BUTTON_HEIGHT;
        const int xCancel = cx - SHEET_MARGIN - BUTTON_WIDTH;
        const int xOK = xCancel - SHEET_MARGIN - BUTTON_WIDTH;
        m_bButtonsAdded =
            AddItem("Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP,
                    {xOK, yButtons, xOK + BUTTON_WIDTH, yButtons + BUTTON_HEIGHT}, IDOK) &&
            AddItem("Button", "Cancel", WS_TABSTOP,
                    {xCancel, yButtons, xCancel + BUTTON_WIDTH, yButtons + BUTTON_HEIGHT}, IDCANCEL);
    }
}

INT_PTR CPropertySheet::DoModal()
{
    SizeToPages();
    m_nActivePage = -1;
    return CDialog::DoModal();
}

BOOL CPropertySheet::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    SizeToPages();
    m_nActivePage = -1;
    return CDialog::Create(nIDTemplate, pParentWnd);
}

LRESULT CPropertySheet::OnSheetInitDialog(WPARAM, LPARAM)
{
    CRect rectClient;
    GetClientRect(&rectClient);
    const CRect rectTabs(SHEET_MARGIN, SHEET_MARGIN, rectClient.right - SHEET_MARGIN,
                         rectClient.bottom - 2 * SHEET_MARGIN - BUTTON_HEIGHT);
    if (!m_tabCtrl.Create(WS_VISIBLE, rectTabs, this, AFX_IDC_TAB_CONTROL))
    {
        LogMessage("[CPropertySheet::OnInitDialog] The tab control could not be made");
        return FALSE;
    }
    for (int i = 0; i < GetPageCount(); ++i)
        m_tabCtrl.InsertItem(i, GetPage(i)->GetCaption());
    if (!m_strCaption.IsEmpty())
        SetWindowText(m_strCaption);
    const int nStart = static_cast<int>(m_nStartPage) < GetPageCount() ? static_cast<int>(m_nStartPage) : 0;
    if (GetPageCount() > 0)
        ShowPage(nStart);
    return OnInitDialog();
}

LRESULT CPropertySheet::OnSetCurSel(WPARAM wParam, LPARAM)
{
    return SetActivePage(static_cast<int>(wParam));
}

BOOL CPropertySheet::ShowPage(int nPage)
{
    CPropertyPage* pPage = GetPage(nPage);
    if (!pPage)
        return FALSE;
    if (nPage == m_nActivePage)
    {
        m_tabCtrl.SetCurSel(nPage);
        return TRUE;
    }
    if (!pPage->GetSafeHwnd() && !pPage->CreatePage(this))
    {
        LogMessage("[CPropertySheet::SetActivePage] The page %d could not be made", nPage);
        m_tabCtrl.SetCurSel(m_nActivePage);
        return FALSE;
    }
    CRect rectPage;
    m_tabCtrl.GetWindowRect(&rectPage);
    ScreenToClient(&rectPage);
    m_tabCtrl.AdjustRect(FALSE, &rectPage);
    pPage->MoveWindow(&rectPage);
    if (CPropertyPage* pOld = GetPage(m_nActivePage))
        pOld->ShowWindow(SW_HIDE);
    m_nActivePage = nPage;
    m_tabCtrl.SetCurSel(nPage);
    pPage->OnSetActive();
    pPage->ShowWindow(SW_SHOW);
    NMHDR header{pPage->m_hWnd, static_cast<UINT_PTR>(pPage->GetDlgCtrlID()), PSN_SETACTIVE};
    SendMessage(WM_NOTIFY, static_cast<WPARAM>(pPage->GetDlgCtrlID()), reinterpret_cast<LPARAM>(&header));
    return TRUE;
}

BOOL CPropertySheet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* pHeader = reinterpret_cast<const NMHDR*>(lParam);
    if (pHeader && m_tabCtrl.GetSafeHwnd() && pHeader->hwndFrom == m_tabCtrl.m_hWnd)
    {
        if (pHeader->code == TCN_SELCHANGING)
        {
            CPropertyPage* pPage = GetPage(m_nActivePage);
            if (pResult)
                *pResult = pPage && pPage->GetSafeHwnd() && !pPage->OnKillActive() ? 1 : 0;
            return TRUE;
        }
        if (pHeader->code == TCN_SELCHANGE)
        {
            ShowPage(m_tabCtrl.GetCurSel());
            if (pResult)
                *pResult = 0;
            return TRUE;
        }
    }
    return CDialog::OnNotify(wParam, lParam, pResult);
}

void CPropertySheet::OnOK()
{
    CPropertyPage* pPage = GetPage(m_nActivePage);
    if (pPage && pPage->GetSafeHwnd() && !pPage->OnKillActive())
        return;
    for (int i = 0; i < GetPageCount(); ++i)
    {
        CPropertyPage* pMade = GetPage(i);
        if (pMade && pMade->GetSafeHwnd() && !pMade->OnApply())
            return;
    }
    EndDialog(IDOK);
}
