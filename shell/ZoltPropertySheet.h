#pragma once

#include <set>

#include "platform/ui/PropertySheet.h"
#include "shell/GraphProcessUI.h"
#include "shell/TabControlPageInterface.h"
#include "shell/ToolTipInterface.h"

class CButton;

// The base of the program's property sheets: logs every command with symbolic names, owns a
// tooltip, and keeps a set of blocked pages that a click on their tab cannot select (the tab
// jumps back to the page that was active); runs image processes in the background. GUI thread only.
class CZoltPropertySheet : public CPropertySheet,
                           public CTabControlPageInterface,
                           public CToolTipInterface,
                           public CGraphProcessUI
{
public:
    CZoltPropertySheet();
    explicit CZoltPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);

    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnInitDialog() override;
    // The name of the most derived class in the command log; derived sheets answer their own.
    virtual const char* GetRuntimeClassName() const { return "CZoltPropertySheet"; }

    // With bUnblock FALSE the page joins the blocked set, with TRUE it leaves it.
    void BlockPage(int nPage, BOOL bUnblock);
    void UnblockAllPages();
    // Blocks every page but the active one.
    void BlockInactivePages();
    BOOL IsPageBlocked(int nPage) const { return m_setBlockedPages.count(nPage) ? TRUE : FALSE; }

protected:
    // One of the sheet's buttons, in the sheet's client coordinates; empty when it has none.
    CRect ButtonRect(UINT nID) const;
    // A push button of the sheet's own beside its standard ones, in the sheet's font.
    void AddPushButton(CButton& button, const char* pszText, const CRect& rect, UINT nID);
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    // The framework's colours, then the tab page's (CTabControlPageInterface).
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    LRESULT OnToolTipNotify(WPARAM wParam, LPARAM lParam);
    void OnUpdateItemRange(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    std::set<int> m_setBlockedPages;
    int m_nPreviousPage = 0;
};
