#pragma once

#include <vector>

#include "platform/ui/Dialog.h"
#include "platform/ui/TabCtrl.h"

class CPropertyPage;

// PSM_SETCURSEL: wParam the index of the page to show, lParam 0.
inline constexpr UINT PSM_SETCURSEL = WM_USER + 101;
// The id of a sheet's tab control.
inline constexpr UINT AFX_IDC_TAB_CONTROL = 0x3020;
// The sheet's notification to itself (WM_NOTIFY from the page) once a page became the active one.
inline constexpr UINT PSN_SETACTIVE = static_cast<UINT>(-200);

// A dialog of pages behind a row of tabs, with OK and Cancel. The pages are not owned; each is
// made when it is first shown, and the active page fills the display area of the tab control. A
// click on a tab reaches the sheet as TCN_SELCHANGING and TCN_SELCHANGE from its tab control
// (OnNotify), and the sheet shows the page of the tab then selected. GUI thread only.
class CPropertySheet : public CDialog
{
public:
    CPropertySheet();
    explicit CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    ~CPropertySheet() override;

    void AddPage(CPropertyPage* pPage);
    int GetPageCount() const { return static_cast<int>(m_arrPages.size()); }
    CPropertyPage* GetPage(int nPage) const;
    // -1 when the page is not in the sheet.
    int GetPageIndex(const CPropertyPage* pPage) const;
    // Takes the page out of the sheet; its window, when made, is hidden and kept, so that the page
    // keeps its state until it is added again (or the sheet goes). The page that follows it, else
    // the one before, becomes the active one when it was active. Nothing for a page not in the sheet.
    void RemovePage(CPropertyPage* pPage);
    int GetActiveIndex() const;
    CPropertyPage* GetActivePage() const;
    // FALSE when the index names no page or the page cannot be made.
    BOOL SetActivePage(int nPage);
    CTabCtrl* GetTabControl() { return &m_tabCtrl; }
    const CTabCtrl* GetTabControl() const { return &m_tabCtrl; }

    INT_PTR DoModal() override;
    BOOL Create(UINT nIDTemplate = 0, CWnd* pParentWnd = nullptr) override;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    // OK commits the active page first; a page that refuses keeps the sheet open.
    void OnOK() override;

    LRESULT OnSheetInitDialog(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetCurSel(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void SizeToPages();
    BOOL ShowPage(int nPage);

    CString m_strCaption;
    UINT m_nStartPage;
    std::vector<CPropertyPage*> m_arrPages;
    CTabCtrl m_tabCtrl;
    int m_nActivePage = -1;
    BOOL m_bButtonsAdded = FALSE;
};
