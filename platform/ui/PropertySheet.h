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

// Wizard mode: the header flags, the buttons and the messages a page sends its sheet.
inline constexpr DWORD PSH_WIZARDHASFINISH = 0x00000010;
inline constexpr DWORD PSH_WIZARD = 0x00000020;
inline constexpr DWORD PSH_HASHELP = 0x00000200;
inline constexpr UINT ID_WIZBACK = 0x3023;
inline constexpr UINT ID_WIZNEXT = 0x3024;
inline constexpr UINT ID_WIZFINISH = 0x3025;
inline constexpr DWORD PSWIZB_BACK = 0x1;
inline constexpr DWORD PSWIZB_NEXT = 0x2;
inline constexpr DWORD PSWIZB_FINISH = 0x4;
inline constexpr DWORD PSWIZB_DISABLEDFINISH = 0x8;
// lParam the PSWIZB_ flags.
inline constexpr UINT PSM_SETWIZBUTTONS = WM_USER + 112;
// wParam one of the PSBTN_ codes.
inline constexpr UINT PSM_PRESSBUTTON = WM_USER + 113;
// lParam the text (LPCTSTR) of the Finish button, which then shows even without PSH_WIZARDHASFINISH.
inline constexpr UINT PSM_SETFINISHTEXT = WM_USER + 115;
inline constexpr int PSBTN_BACK = 0;
inline constexpr int PSBTN_NEXT = 1;
inline constexpr int PSBTN_FINISH = 2;
inline constexpr int PSBTN_OK = 3;
inline constexpr int PSBTN_CANCEL = 5;

// The header of a sheet: its flags (PSH_).
struct PROPSHEETHEADER
{
    DWORD dwFlags = 0;
};

// A dialog of pages behind a row of tabs, with OK and Cancel. The pages are not owned; each is
// made when it is first shown, and the active page fills the display area of the tab control. A
// click on a tab reaches the sheet as TCN_SELCHANGING and TCN_SELCHANGE from its tab control
// (OnNotify), and the sheet shows the page of the tab then selected.
// In wizard mode (SetWizardMode before the window exists) the pages fill the sheet above the row
// of "< Back", "Next >", Finish and Cancel, without tabs: Back and Next ask the active page
// (OnWizardBack, OnWizardNext) and move to the page it names, and a page that refuses to become
// active is passed over in the direction of travel; Finish asks OnWizardFinish and ends the sheet
// with ID_WIZFINISH. Cancel, in both modes, asks the active page's OnQueryCancel. GUI thread only.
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

    void SetWizardMode() { m_psh.dwFlags |= PSH_WIZARD; }
    BOOL IsWizard() const { return (m_psh.dwFlags & PSH_WIZARD) ? TRUE : FALSE; }
    // The PSWIZB_ flags: which of Back, Next and Finish are enabled (a disabled Finish shows too).
    void SetWizardButtons(DWORD dwFlags);
    DWORD GetWizardButtons() const { return m_dwWizardButtons; }
    void SetFinishText(LPCTSTR lpszText);
    // As a click on the button of the PSBTN_ code.
    void PressButton(int nButton);

    PROPSHEETHEADER m_psh;

    INT_PTR DoModal() override;
    BOOL Create(UINT nIDTemplate = 0, CWnd* pParentWnd = nullptr) override;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    // OK commits the active page first; a page that refuses keeps the sheet open.
    void OnOK() override;

    // The page (again, when it is the active one) or, when it refuses, the next one in the
    // direction that accepts.
    BOOL ActivatePage(int nPage, int iDirection);
    // The active page's OnQueryCancel decides; then EndDialog(IDCANCEL).
    void OnCancel() override;
    LRESULT OnSheetInitDialog(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetCurSel(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetWizButtons(WPARAM wParam, LPARAM lParam);
    LRESULT OnPressButton(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetFinishText(WPARAM wParam, LPARAM lParam);
    void OnWizardBack();
    void OnWizardNext();
    void OnWizardFinish();

    DECLARE_MESSAGE_MAP()

private:
    void SizeToPages();
    // The page, or when it refuses, the first page after it in the direction (+1 or -1) that
    // accepts; FALSE when none does.
    BOOL ShowPage(int nPage, int iDirection = 0);
    // The page a wizard move leads to from the active one: the page's answer (0 the neighbour in
    // the direction, -1 none, else the template id of the page).
    int GetWizardTarget(LRESULT lResult, int iDirection) const;
    void UpdateWizardButtons();
    CRect GetPageRect();

    CString m_strCaption;
    UINT m_nStartPage;
    std::vector<CPropertyPage*> m_arrPages;
    CTabCtrl m_tabCtrl;
    int m_nActivePage = -1;
    BOOL m_bButtonsAdded = FALSE;
    DWORD m_dwWizardButtons = PSWIZB_BACK | PSWIZB_NEXT;
    bool m_bFinishText = false;
};
