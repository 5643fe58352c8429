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
    int SetScrollPos(int nPos, BOOL bRedraw = TRUE);
    int GetScrollPos() const;

protected:
    QWidget* CreateWidget(QWidget* pParentWidget, DWORD dwStyle) override;
};
