#pragma once

#include <vector>

#include "platform/ui/TabCtrl.h"
#include "platform/ui/WindowMessages.h"
#include "platform/win/String.h"

class CTabControlPageInterface;

// Posted to the tab control's parent after each accepted change of page: wParam the index of the
// page now shown, lParam the tab control's window handle.
inline constexpr UINT WM_TAB_PAGE_CHANGED = WM_APP + 0xE2;

// A tab control that owns one window per tab and shows the window of the selected tab over its
// display area. The pages are usually the program's dialogs, made from their templates as
// children of the tab control; a derived class may refuse a change of page and may make pages of
// other kinds. GUI thread only.
class CCustomTabCtrl : public CTabCtrl
{
public:
    CCustomTabCtrl() = default;
    // Deletes every page, and with it its window.
    ~CCustomTabCtrl() override;

    // Adds a tab with the title and takes the page over: the page's window is made (in the base,
    // a dialog from its template), marked as a tab page on the tab control's colour and placed over
    // the display area, shown only when it is the first page. A page whose window cannot be made
    // keeps its tab, unmarked.
    void AddPage(CWnd* pPage, UINT nIDTemplate, const CString& strTitle);
    // Null, with a log line, for an index that names no page.
    CWnd* GetPage(int iIndex) const;
    CWnd* GetCurrentPage() const;
    int GetCurrentPageIndex() const { return m_iCurrentPage; }
    int GetPageCount() const { return static_cast<int>(m_arrPages.size()); }

    // Whether the current page may be left.
    virtual bool CanChangePage() { return true; }
    // Makes the page's window; its tab-page part, or null for a page that is not one of the
    // program's dialogs or could not be made.
    virtual CTabControlPageInterface* CreatePageWindow(CWnd* pPage, UINT nIDTemplate);

protected:
    void OnSelChange(NMHDR* pNotifyStruct, LRESULT* pResult);
    void OnPaint();
    void OnSize(UINT nType, int cx, int cy);

    DECLARE_MESSAGE_MAP()

private:
    // Over the display area at the top of its siblings, shown only when it is the current page.
    void PlacePage(int iIndex);

    std::vector<CWnd*> m_arrPages;
    int m_iCurrentPage = 0;
};
