#pragma once

#include "platform/ui/ControlMessages.h"
#include "platform/ui/WindowMessages.h"
#include "platform/win/Types.h"

// The id a frame gives its first toolbar.
inline constexpr UINT AFX_IDW_TOOLBAR = 0xE800;

// Button styles (fsStyle).
inline constexpr BYTE TBSTYLE_BUTTON = 0x00;
inline constexpr BYTE TBSTYLE_SEP = 0x01;
inline constexpr BYTE TBSTYLE_CHECK = 0x02;
inline constexpr BYTE TBSTYLE_DROPDOWN = 0x08;
// Control styles, in the bar's control style.
inline constexpr DWORD TBSTYLE_TOOLTIPS = 0x0100;
inline constexpr DWORD TBSTYLE_WRAPABLE = 0x0200;
inline constexpr DWORD TBSTYLE_FLAT = 0x0800;
// Extended style: a drop-down button has an arrow part of its own; without it a press anywhere on
// the button asks for the drop-down.
inline constexpr DWORD TBSTYLE_EX_DRAWDDARROWS = 0x0001;

// Button states (fsState).
inline constexpr BYTE TBSTATE_CHECKED = 0x01;
inline constexpr BYTE TBSTATE_PRESSED = 0x02;
inline constexpr BYTE TBSTATE_ENABLED = 0x04;
inline constexpr BYTE TBSTATE_HIDDEN = 0x08;
inline constexpr BYTE TBSTATE_INDETERMINATE = 0x10;
// The button ends a row: the bar's layout sets it on every button of a bar standing upright.
inline constexpr BYTE TBSTATE_WRAP = 0x20;

// The style word of CToolBar::GetButtonInfo and SetButtonInfo: the button style in the low word,
// states in the high word, the enabled state inverted (TBBS_DISABLED).
inline constexpr UINT TBBS_BUTTON = TBSTYLE_BUTTON;
inline constexpr UINT TBBS_SEPARATOR = TBSTYLE_SEP;
inline constexpr UINT TBBS_CHECKBOX = TBSTYLE_CHECK;
inline constexpr UINT TBBS_DROPDOWN = TBSTYLE_DROPDOWN;
inline constexpr UINT TBBS_CHECKED = static_cast<UINT>(TBSTATE_CHECKED) << 16;
inline constexpr UINT TBBS_DISABLED = static_cast<UINT>(TBSTATE_ENABLED) << 16;
inline constexpr UINT TBBS_HIDDEN = static_cast<UINT>(TBSTATE_HIDDEN) << 16;

// One button: its image in the bar's image list, its command (0 for a separator), state and style.
struct TBBUTTON
{
    int iBitmap;
    int idCommand;
    BYTE fsState;
    BYTE fsStyle;
    DWORD_PTR dwData;
    INT_PTR iString;
};
using LPTBBUTTON = TBBUTTON*;

// The toolbar's messages (sent to the bar). Ids name buttons by command, indexes by position.
// wParam index (the end when past it), lParam TBBUTTON*: TRUE when inserted.
inline constexpr UINT TB_INSERTBUTTON = WM_USER + 21;
// wParam index: FALSE when there is no such button.
inline constexpr UINT TB_DELETEBUTTON = WM_USER + 22;
// wParam id, LOWORD(lParam) hide / enable / check: FALSE when there is no such button.
inline constexpr UINT TB_ENABLEBUTTON = WM_USER + 1;
inline constexpr UINT TB_CHECKBUTTON = WM_USER + 2;
inline constexpr UINT TB_HIDEBUTTON = WM_USER + 4;
// wParam id: non-zero when the button is so.
inline constexpr UINT TB_ISBUTTONENABLED = WM_USER + 9;
inline constexpr UINT TB_ISBUTTONCHECKED = WM_USER + 10;
inline constexpr UINT TB_ISBUTTONHIDDEN = WM_USER + 12;
// wParam index, lParam TBBUTTON* filled: FALSE when there is no such button.
inline constexpr UINT TB_GETBUTTON = WM_USER + 23;
inline constexpr UINT TB_BUTTONCOUNT = WM_USER + 24;
// wParam id: its index, -1 when no button has it.
inline constexpr UINT TB_COMMANDTOINDEX = WM_USER + 25;
// wParam index (TB_GETITEMRECT) or id (TB_GETRECT), lParam RECT* in the bar's client coordinates.
inline constexpr UINT TB_GETITEMRECT = WM_USER + 29;
inline constexpr UINT TB_GETRECT = WM_USER + 51;
// The index of the button under the mouse, -1 for none; TB_SETHOTITEM (wParam the index, -1 for
// none) answers the index before.
inline constexpr UINT TB_GETHOTITEM = WM_USER + 71;
inline constexpr UINT TB_SETHOTITEM = WM_USER + 72;
// lParam HIMAGELIST (null: none): the previous list. The list stays its owner's.
inline constexpr UINT TB_SETIMAGELIST = WM_USER + 48;
inline constexpr UINT TB_GETIMAGELIST = WM_USER + 49;
// lParam the extended style: the previous one.
inline constexpr UINT TB_SETEXTENDEDSTYLE = WM_USER + 84;
inline constexpr UINT TB_GETEXTENDEDSTYLE = WM_USER + 85;

// The notification (WM_NOTIFY to the bar's owner) of a press on a drop-down button's arrow.
inline constexpr UINT TBN_FIRST = static_cast<UINT>(-700);
inline constexpr UINT TBN_DROPDOWN = TBN_FIRST - 10;
inline constexpr LRESULT TBDDRET_DEFAULT = 0;

// What TBN_DROPDOWN carries: iItem is the button's command id, rcButton its rectangle in the bar's
// client coordinates.
struct NMTOOLBAR
{
    NMHDR hdr;
    int iItem;
    TBBUTTON tbButton;
    int cchText;
    LPSTR pszText;
    RECT rcButton;
};
using LPNMTOOLBAR = NMTOOLBAR*;
