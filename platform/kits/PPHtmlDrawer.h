#pragma once

#include <memory>

#include "platform/ui/WindowTypes.h"
#include "platform/win/Point.h"
#include "platform/win/Rect.h"
#include "platform/win/Size.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CDC;

// The colours of the drawer's links: at rest, and under the mouse.
inline constexpr COLORREF HTML_LINK_COLOR = RGB(0, 0, 238);
inline constexpr COLORREF HTML_LINK_HOVER_COLOR = RGB(238, 0, 0);

// The drawing kit's HTML drawer, over Qt's rich text. It knows the formatting tags b, i, u, s,
// strike, sub, sup, em, strong, big, small, code, pre, p, div, span, h1 to h6, ul, ol, li,
// table, tr, td, th, font (color, face, size; a size above 7 means that many pixels), br and hr,
// and the kit's own: <left>, <center> and <right> blocks; <icon idres=N width=W height=H>, one of
// the program's embedded icons (no file and no other source), <bmp idres=N width=W height=H>,
// one of its embedded bitmaps, and <icon handle=0x...>, an icon of the process by its handle, each
// at its own size unless both sizes are given; <a href=...>, a
// link opened through ShellExecute (so only http, https and mailto addresses open); and
// <a msg=...>, a link that sends the hyperlink callback. A line feed breaks the line. A tag it
// does not know is dropped and its text kept, and a '<' that opens no tag is text. GUI thread
// only.
class CPPHtmlDrawer
{
public:
    CPPHtmlDrawer();
    ~CPPHtmlDrawer();
    CPPHtmlDrawer(const CPPHtmlDrawer&) = delete;
    CPPHtmlDrawer& operator=(const CPPHtmlDrawer&) = delete;

    // When what it shows needs a redraw (the link under the mouse changed) the drawer sends the
    // message to the window, with wParam 0 and the lParam.
    void SetCallbackRepaint(HWND hWnd, UINT nMessage, LPARAM lParam);
    // A click on a <a msg=...> link sends the message to the window, wParam pointing at the
    // link's text (valid while the message is handled) and the lParam.
    void SetCallbackHyperlink(HWND hWnd, UINT nMessage, LPARAM lParam);

    // Lays the text out with the DC's font and text colour, on lines at most nMaxWidth pixels
    // long (0: each line as long as it is); the size it takes, (0, 0) for a text that shows
    // nothing or a DC of nothing.
    CSize PrepareOutput(CDC* pDC, const CString& strHtml, int nMaxWidth = 0);
    CSize GetPreparedSize() const;
    // Draws the prepared text from the rectangle's top-left corner, clipped to the rectangle.
    void DrawPreparedOutput(CDC* pDC, LPCRECT lpRect);
    // The point in the coordinates the text was drawn in. Over a link: shows the hand cursor on
    // the window and answers TRUE; elsewhere gives the window its cursor back and answers FALSE.
    BOOL OnSetCursor(HWND hWnd, POINT point);
    // Follows the link under the point; TRUE when there was one.
    BOOL OnLButtonDown(POINT point);
    // The address or message text of the link under the point, or empty.
    CString GetLinkAt(POINT point) const;

    // The part of the program's text of the id after its first line break (a command's short
    // name); empty without a text or a break.
    static CString GetResourceShortText(UINT nID);

    struct Layout;

private:
    int LinkAt(POINT point) const;
    void SetHoverLink(int iLink);

    std::unique_ptr<Layout> m_pLayout;
    HWND m_hWndRepaint = nullptr;
    UINT m_nRepaintMessage = 0;
    LPARAM m_lRepaintParam = 0;
    HWND m_hWndHyperlink = nullptr;
    UINT m_nHyperlinkMessage = 0;
    LPARAM m_lHyperlinkParam = 0;
};
