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
ON_MESSAGE(PSM_SETWIZBUTTONS, &CPropertySheet::OnSetWizButtons)
ON_MESSAGE(PSM_PRESSBUTTON, &CPropertySheet::OnPressButton)
ON_MESSAGE(PSM_SETFINISHTEXT, &CPropertySheet::OnSetFinishText)
ON_COMMAND(ID_WIZBACK, &CPropertySheet::OnWizardBack)
ON_COMMAND(ID_WIZNEXT, &CPropertySheet::OnWizardNext)
ON_COMMAND(ID_WIZFINISH, &CPropertySheet::OnWizardFinish)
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
    return ShowPage(nPage, IsWizard() ? (nPage < m_nActivePage ? -1 : 1) : 0);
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
    const bool bWizard = IsWizard();
    cxPages = std::max(cxPages, (bWizard ? 4 : 2) * (BUTTON_WIDTH + SHEET_MARGIN));
    const int cx = cxPages + 2 * SHEET_MARGIN;
    const int cy = SHEET_MARGIN + (bWizard ? 0 : TAB_ROW_HEIGHT) + cyPages + 2 * SHEET_MARGIN + BUTTON_HEIGHT;
    SetTemplateSize(cx, cy);
    if (m_bButtonsAdded)
        return;
    const int yButtons = cy - SHEET_MARGIN - BUTTON_HEIGHT;
    struct
    {
        LPCTSTR lpszText;
        DWORD dwStyle;
        UINT nID;
    } buttons[4] = {{"OK", BS_DEFPUSHBUTTON, IDOK}, {"Cancel", 0, IDCANCEL}};
    int nButtons = 2;
    if (bWizard)
    {
        buttons[0] = {"< Back", 0, ID_WIZBACK};
        buttons[1] = {"Next >", BS_DEFPUSHBUTTON, ID_WIZNEXT};
        buttons[2] = {"Finish", 0, ID_WIZFINISH};
        buttons[3] = {"Cancel", 0, IDCANCEL};
        nButtons = 4;
    }
    int x = cx - nButtons * (BUTTON_WIDTH + SHEET_MARGIN);
    m_bButtonsAdded = TRUE;
    for (int i = 0; i < nButtons; ++i, x += BUTTON_WIDTH + SHEET_MARGIN)
        m_bButtonsAdded = m_bButtonsAdded &&
                          AddItem("Button", buttons[i].lpszText, buttons[i].dwStyle | WS_TABSTOP,
                                  {x, yButtons, x + BUTTON_WIDTH, yButtons + BUTTON_HEIGHT}, buttons[i].nID);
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
    if (!m_tabCtrl.Create(IsWizard() ? 0 : WS_VISIBLE, rectTabs, this, AFX_IDC_TAB_CONTROL))
    {
        LogMessage("[CPropertySheet::OnInitDialog] The tab control could not be made");
        return FALSE;
    }
    for (int i = 0; i < GetPageCount(); ++i)
        m_tabCtrl.InsertItem(i, GetPage(i)->GetCaption());
    if (!m_strCaption.IsEmpty())
        SetWindowText(m_strCaption);
    const int nStart = static_cast<int>(m_nStartPage) < GetPageCount() ? static_cast<int>(m_nStartPage) : 0;
    if (IsWizard())
        UpdateWizardButtons();
    if (GetPageCount() > 0)
        ShowPage(nStart, IsWizard() ? 1 : 0);
    return OnInitDialog();
}

LRESULT CPropertySheet::OnSetCurSel(WPARAM wParam, LPARAM)
{
    return SetActivePage(static_cast<int>(wParam));
}

BOOL CPropertySheet::ActivatePage(int nPage, int iDirection)
{
    if (nPage == m_nActivePage)
    {
        CPropertyPage* pPage = GetPage(nPage);
        return pPage && pPage->OnSetActive();
    }
    return ShowPage(nPage, iDirection);
}

CRect CPropertySheet::GetPageRect()
{
    CRect rectPage;
    m_tabCtrl.GetWindowRect(&rectPage);
    ScreenToClient(&rectPage);
    if (!IsWizard())
        m_tabCtrl.AdjustRect(FALSE, &rectPage);
    return rectPage;
}

BOOL CPropertySheet::ShowPage(int nPage, int iDirection)
{
    for (; GetPage(nPage); nPage += iDirection)
    {
        CPropertyPage* pPage = GetPage(nPage);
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
        pPage->MoveWindow(GetPageRect());
        CPropertyPage* pOld = GetPage(m_nActivePage);
        const int nOld = m_nActivePage;
        m_nActivePage = nPage;
        m_tabCtrl.SetCurSel(nPage);
        // A wizard page that refuses is passed over; a tabbed sheet shows it anyway.
        if (!pPage->OnSetActive() && IsWizard())
        {
            m_nActivePage = nOld;
            m_tabCtrl.SetCurSel(nOld);
            if (iDirection == 0)
                return FALSE;
            continue;
        }
        if (pOld && pOld != pPage && pOld->GetSafeHwnd())
            pOld->ShowWindow(SW_HIDE);
        pPage->ShowWindow(SW_SHOW);
        NMHDR header{pPage->m_hWnd, static_cast<UINT_PTR>(pPage->GetDlgCtrlID()), PSN_SETACTIVE};
        SendMessage(WM_NOTIFY, static_cast<WPARAM>(pPage->GetDlgCtrlID()), reinterpret_cast<LPARAM>(&header));
        return TRUE;
    }
    return FALSE;
}

int CPropertySheet::GetWizardTarget(LRESULT lResult, int iDirection) const
{
    if (lResult == -1)
        return -1;
    if (lResult == 0)
        return m_nActivePage + iDirection;
    for (int i = 0; i < GetPageCount(); ++i)
        if (GetPage(i)->GetTemplateID() == static_cast<UINT>(lResult))
            return i;
    return -1;
}

void CPropertySheet::OnWizardBack()
{
    CPropertyPage* pPage = GetActivePage();
    if (!pPage || !(m_dwWizardButtons & PSWIZB_BACK))
        return;
    const int nTarget = GetWizardTarget(pPage->OnWizardBack(), -1);
    if (nTarget >= 0 && GetActivePage() == pPage)
        ShowPage(nTarget, -1);
}

void CPropertySheet::OnWizardNext()
{
    CPropertyPage* pPage = GetActivePage();
    if (!pPage || !(m_dwWizardButtons & PSWIZB_NEXT))
        return;
    const int nTarget = GetWizardTarget(pPage->OnWizardNext(), 1);
    if (nTarget >= 0 && GetActivePage() == pPage)
        ShowPage(nTarget, 1);
}

void CPropertySheet::OnWizardFinish()
{
    CPropertyPage* pPage = GetActivePage();
    if (pPage && !pPage->OnWizardFinish())
        return;
    EndDialog(static_cast<int>(ID_WIZFINISH));
}

void CPropertySheet::OnCancel()
{
    CPropertyPage* pPage = GetPage(m_nActivePage);
    if (pPage && pPage->GetSafeHwnd() && !pPage->OnQueryCancel())
        return;
    EndDialog(IDCANCEL);
}

void CPropertySheet::SetWizardButtons(DWORD dwFlags)
{
    m_dwWizardButtons = dwFlags;
    UpdateWizardButtons();
}

void CPropertySheet::UpdateWizardButtons()
{
    if (!GetSafeHwnd() || !IsWizard())
        return;
    if (CWnd* pBack = GetDlgItem(ID_WIZBACK))
        pBack->EnableWindow((m_dwWizardButtons & PSWIZB_BACK) ? TRUE : FALSE);
    if (CWnd* pNext = GetDlgItem(ID_WIZNEXT))
        pNext->EnableWindow((m_dwWizardButtons & PSWIZB_NEXT) ? TRUE : FALSE);
    if (CWnd* pFinish = GetDlgItem(ID_WIZFINISH))
        pFinish->EnableWindow((m_dwWizardButtons & PSWIZB_FINISH) ? TRUE : FALSE);
    // A sheet with a Finish of its own leaves the buttons shown as its owner set them; without
    // one Finish takes the place of Next when a flag asks for it.
    if ((m_psh.dwFlags & PSH_WIZARDHASFINISH) || m_bFinishText)
        return;
    const bool bFinish = (m_dwWizardButtons & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH)) != 0;
    if (CWnd* pNext = GetDlgItem(ID_WIZNEXT))
        pNext->ShowWindow(bFinish ? SW_HIDE : SW_SHOW);
    if (CWnd* pFinish = GetDlgItem(ID_WIZFINISH))
        pFinish->ShowWindow(bFinish ? SW_SHOW : SW_HIDE);
}

void CPropertySheet::SetFinishText(LPCTSTR lpszText)
{
    if (CWnd* pFinish = GetDlgItem(ID_WIZFINISH))
    {
        pFinish->SetWindowText(lpszText ? lpszText : "");
        if (!(m_psh.dwFlags & PSH_WIZARDHASFINISH) && !m_bFinishText)
        {
            pFinish->ShowWindow(SW_SHOW);
            if (CWnd* pNext = GetDlgItem(ID_WIZNEXT))
                pNext->ShowWindow(SW_HIDE);
        }
    }
    m_bFinishText = true;
}

void CPropertySheet::PressButton(int nButton)
{
    constexpr UINT BUTTONS[] = {ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH, IDOK, 0, IDCANCEL};
    if (nButton < 0 || nButton >= static_cast<int>(std::size(BUTTONS)) || BUTTONS[nButton] == 0)
        return;
    CWnd* pButton = GetDlgItem(BUTTONS[nButton]);
    SendMessage(WM_COMMAND, MAKEWPARAM(BUTTONS[nButton], BN_CLICKED),
                reinterpret_cast<LPARAM>(pButton ? pButton->GetSafeHwnd() : nullptr));
}

LRESULT CPropertySheet::OnSetWizButtons(WPARAM, LPARAM lParam)
{
    SetWizardButtons(static_cast<DWORD>(lParam));
    return 0;
}

LRESULT CPropertySheet::OnPressButton(WPARAM wParam, LPARAM)
{
    PressButton(static_cast<int>(wParam));
    return 0;
}

LRESULT CPropertySheet::OnSetFinishText(WPARAM, LPARAM lParam)
{
    SetFinishText(reinterpret_cast<LPCTSTR>(lParam));
    return 0;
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
