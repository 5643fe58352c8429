#pragma once

#include "platform/ui/Wnd.h"

// A horizontal (SBS_HORZ) or vertical (SBS_VERT) scroll bar. Its arrows and pages reach its
// parent as WM_HSCROLL or WM_VSCROLL with the scroll code and the bar's handle, offered to the
// bar's own reflected map line first. GUI thread only.
class CScrollBar : public CWnd
{
public:
    CScrollBar() = default;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    void SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
    // The positions a page shows: the thumb is that long and stops a page short of the range's
    // end, where the last full page starts (0, the default, stops at the end).
    void SetScrollPage(UINT nPage);
    int SetScrollPos(int nPos, BOOL bRedraw = TRUE);
    int GetScrollPos() const;

protected:
    QWidget* CreateWidget(QWidget* pParentWidget, DWORD dwStyle) override;

private:
    // Gives the bar the range as set, less the page that shows at its end.
    void ApplyRange();

    int m_nMinPos = 0;
    int m_nMaxPos = 99;
    UINT m_nPage = 0;
};
