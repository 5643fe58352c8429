#pragma once

#include "platform/ui/ControlMessages.h"
#include "platform/ui/Wnd.h"

// The height of the row of tabs along the top of a tab control.
inline constexpr int TAB_ROW_HEIGHT = 24;

// A row of tabs along the top of the control's window; the rest of the window is its display
// area, where the windows of the tabs show (they are its siblings, above it). A change of tab by
// the user reaches the parent as WM_NOTIFY: TCN_SELCHANGING before (a non-zero answer keeps the
// current tab) and TCN_SELCHANGE after; SetCurSel changes the tab without notifications. GUI
// thread only.
class CTabCtrl : public CWnd
{
public:
    CTabCtrl() = default;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // The index of the new tab, or -1.
    int InsertItem(int nItem, LPCTSTR lpszItem);
    BOOL DeleteAllItems();
    int GetItemCount() const;
    // -1 when there is no tab.
    int GetCurSel() const;
    // The previous selection, or -1 when the index names no tab.
    int SetCurSel(int nItem);
    CString GetItemText(int nItem) const;
    // The tab's rectangle in the control's client coordinates; FALSE when there is no such tab.
    BOOL GetItemRect(int nItem, LPRECT lpRect) const;
    // The tab with the keyboard focus, which is always the selected one here; -1 without tabs.
    int GetCurFocus() const;
    // Moves focus and selection to the tab without notifications.
    void SetCurFocus(int nItem);
    // bLarger FALSE: the window rectangle becomes the display area that pages take, below the
    // row of tabs and inside a frame of DISPLAY_AREA_MARGIN pixels; TRUE: back again.
    void AdjustRect(BOOL bLarger, LPRECT lpRect) const;

    static constexpr int DISPLAY_AREA_MARGIN = 2;

protected:
    QWidget* CreateWidget(QWidget* pParentWidget, DWORD dwStyle) override;
};
