#include "controls/CustomTabCtrl.h"

#include "foundation/Logger.h"
#include "platform/ui/DC.h"
#include "platform/ui/Dialog.h"
#include "shell/TabControlPageInterface.h"

namespace
{
// A change that the tab control itself undoes is no change of page.
bool g_bChangingPage = false;
} // namespace

BEGIN_MESSAGE_MAP(CCustomTabCtrl, CTabCtrl)
ON_NOTIFY_REFLECT(TCN_SELCHANGE, &CCustomTabCtrl::OnSelChange)
ON_WM_PAINT()
ON_WM_SIZE()
END_MESSAGE_MAP()

CCustomTabCtrl::~CCustomTabCtrl()
{
    for (CWnd* pPage : m_arrPages)
        delete pPage;
}

CTabControlPageInterface* CCustomTabCtrl::CreatePageWindow(CWnd* pPage, UINT nIDTemplate)
{
    auto* pDialog = dynamic_cast<CDialog*>(pPage);
    if (!pDialog)
        return nullptr;
    pDialog->SetTemplateStyle(WS_CHILD);
    if (!pDialog->Create(nIDTemplate, this))
    {
        LogMessage("[CCustomTabCtrl::CreatePageWindow] The page %u could not be made", nIDTemplate);
        return nullptr;
    }
    return dynamic_cast<CTabControlPageInterface*>(pDialog);
}

void CCustomTabCtrl::AddPage(CWnd* pPage, UINT nIDTemplate, const CString& strTitle)
{
    InsertItem(GetItemCount(), strTitle);
    CTabControlPageInterface* pTabPage = CreatePageWindow(pPage, nIDTemplate);
    m_arrPages.push_back(pPage);
    if (pTabPage)
    {
        pTabPage->SetTabPage(true);
        // The colour every DC of the control starts with, read from a DC of its own: a DC of the
        // control's window would leave it a picture that then stands in for the tabs it draws.
        CDC dc;
        if (dc.CreateCompatibleDC(nullptr))
            pTabPage->SetPageBackground(dc.GetBkColor());
    }
    PlacePage(GetPageCount() - 1);
}

CWnd* CCustomTabCtrl::GetPage(int iIndex) const
{
    if (iIndex < 0 || iIndex >= GetPageCount())
    {
        LogMessage("[CCustomTabCtrl::GetPage] No page %d of %d", iIndex, GetPageCount());
        return nullptr;
    }
    return m_arrPages[static_cast<std::size_t>(iIndex)];
}

CWnd* CCustomTabCtrl::GetCurrentPage() const
{
    return GetPage(m_iCurrentPage);
}

void CCustomTabCtrl::PlacePage(int iIndex)
{
    CWnd* pPage = GetPage(iIndex);
    if (!pPage || !pPage->GetSafeHwnd())
        return;
    CRect rcDisplay;
    GetClientRect(&rcDisplay);
    AdjustRect(FALSE, &rcDisplay);
    pPage->SetWindowPos(nullptr, rcDisplay.left, rcDisplay.top, rcDisplay.Width(), rcDisplay.Height(),
                        iIndex == m_iCurrentPage ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
}

void CCustomTabCtrl::OnSelChange(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    if (g_bChangingPage)
        return;
    if (!CanChangePage())
    {
        g_bChangingPage = true;
        SetCurFocus(m_iCurrentPage);
        g_bChangingPage = false;
        return;
    }
    const int iFocus = GetCurFocus();
    if (iFocus != m_iCurrentPage && iFocus >= 0 && iFocus < GetPageCount())
    {
        if (CWnd* pOld = GetCurrentPage(); pOld && pOld->GetSafeHwnd())
            pOld->ShowWindow(SW_HIDE);
        m_iCurrentPage = iFocus;
        if (CWnd* pNew = GetCurrentPage(); pNew && pNew->GetSafeHwnd())
            pNew->ShowWindow(SW_SHOW);
    }
    if (CWnd* pParent = GetParent())
        pParent->PostMessage(WM_TAB_PAGE_CHANGED, static_cast<WPARAM>(m_iCurrentPage),
                             reinterpret_cast<LPARAM>(m_hWnd));
}

void CCustomTabCtrl::OnPaint()
{
    Default();
    if (m_iCurrentPage >= 0 && m_iCurrentPage < GetPageCount())
        if (CWnd* pPage = m_arrPages[static_cast<std::size_t>(m_iCurrentPage)]; pPage->GetSafeHwnd())
            pPage->ShowWindow(SW_SHOW);
}

void CCustomTabCtrl::OnSize(UINT, int, int)
{
    Default();
    const int nTabs = std::min(GetItemCount(), GetPageCount());
    for (int i = 0; i < nTabs; ++i)
        PlacePage(i);
}
