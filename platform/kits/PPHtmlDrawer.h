#pragma once

#include <memory>

#include "platform/ui/WindowTypes.h"
#include "platform/win/Point.h"
#include "platform/win/Rect.h"
#include "platform/win/Size.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CDC;

// The colours of the drawer's links: not yet followed, and under the mouse.
inline constexpr COLORREF HTML_LINK_COLOUR = RGB(0, 0, 238);
inline constexpr COLORREF HTML_LINK_HOVER_COLOUR = RGB(238, 0, 0);

// The drawing kit's HTML drawer: lays out and draws a text of Qt's rich-text subset with the
// kit's own tags besides: <right>...</right> aligns right; <icon handle=0x...> shows an icon given
// by its handle and <icon idres=N width=W height=H> one of the program's icons (LoadIcon), at its
// own size unless width and height are given; <font size=N> above 7 means N pixels. A line feed
// breaks the line. Tags the subset lacks are skipped with their text kept; a text that is no
// HTML at all is shown as it stands. Links (<a href=...>) show in HTML_LINK_COLOUR, under the
// mouse in HTML_LINK_HOVER_COLOUR, and open with the desktop (ShellExecute). GUI thread only.
class CPPHtmlDrawer
{
public:
    CPPHtmlDrawer();
    ~CPPHtmlDrawer();
    CPPHtmlDrawer(const CPPHtmlDrawer&) = delete;
    CPPHtmlDrawer& operator=(const CPPHtmlDrawer&) = delete;

    // When what it shows needs a redraw (the link under the mouse changed), the drawer sends the
    // message to the window with wParam 0 and the lParam.
    void SetCallbackRepaint(HWND hWnd, UINT nMessage, LPARAM lParam);
    // Lays the text out with the DC's font and text colour, on lines of at most the width (0: as
    // long as the text's lines); the size it takes, (0, 0) for an empty text or a DC of nothing.
    CSize PrepareOutput(CDC* pDC, const CString& strHtml, int nMaxWidth = 0);
    CSize GetPreparedSize() const;
    // Draws the prepared text from the rectangle's top-left corner, clipped to it.
    void DrawPreparedOutput(CDC* pDC, LPCRECT lpRect);
    // The point in the coordinates the text was drawn in. Over a link: shows the hand cursor on
    // the window and answers TRUE; elsewhere gives the window its cursor back and answers FALSE.
    BOOL OnSetCursor(HWND hWnd, POINT point);
    // Opens the link under the point; TRUE when there was one.
    BOOL OnLButtonDown(POINT point);
    // The target of the link under the point, or empty.
    CString GetLinkAt(POINT point) const;

    struct Layout;

private:
    void SetHoverLink(int iLink);

    std::unique_ptr<Layout> m_pLayout;
    HWND m_hWndRepaint = nullptr;
    UINT m_nRepaintMessage = 0;
    LPARAM m_lRepaintParam = 0;
};
