#pragma once

#include "platform/ui/GdiTypes.h"
#include "platform/ui/WindowTypes.h"
#include "platform/win/Types.h"

// The messages, notifications and styles of the dialog controls.
inline constexpr UINT WM_NOTIFY = 0x004E;
inline constexpr UINT WM_HSCROLL = 0x0114;
inline constexpr UINT WM_VSCROLL = 0x0115;
inline constexpr UINT WM_CUT = 0x0300;
inline constexpr UINT WM_COPY = 0x0301;
inline constexpr UINT WM_PASTE = 0x0302;
// A control's own map answers a notification of its parent's messages at this offset.
inline constexpr UINT WM_REFLECT_BASE = 0xBC00;

inline constexpr UINT BM_GETCHECK = 0x00F0;
inline constexpr UINT BM_SETCHECK = 0x00F1;
// The button clicked as by the mouse: an automatic one changes its state and the parent hears
// BN_CLICKED; a disabled button does nothing.
inline constexpr UINT BM_CLICK = 0x00F5;
// wParam IMAGE_ICON, lParam the icon (Icon.h); the icon stays the caller's. BM_SETIMAGE answers the
// image set before.
inline constexpr UINT BM_GETIMAGE = 0x00F6;
inline constexpr UINT BM_SETIMAGE = 0x00F7;
inline constexpr UINT BST_UNCHECKED = 0;
inline constexpr UINT BST_CHECKED = 1;
inline constexpr UINT BST_INDETERMINATE = 2;

// WM_COMMAND notification codes.
inline constexpr UINT BN_CLICKED = 0;
// A static with SS_NOTIFY reports a click as BN_CLICKED does.
inline constexpr UINT STN_CLICKED = 0;
inline constexpr UINT EN_SETFOCUS = 0x0100;
inline constexpr UINT EN_KILLFOCUS = 0x0200;
inline constexpr UINT EN_CHANGE = 0x0300;
inline constexpr UINT CBN_SELCHANGE = 1;
// A combo box is about to show its list.
inline constexpr UINT CBN_DROPDOWN = 7;
inline constexpr UINT LBN_SELCHANGE = 1;
inline constexpr UINT LBN_DBLCLK = 2;

// WM_NOTIFY carries this header; tab controls send TCN_SELCHANGING before and TCN_SELCHANGE after
// the user changes tabs.
struct NMHDR
{
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};
using LPNMHDR = NMHDR*;
inline constexpr UINT TCN_SELCHANGE = static_cast<UINT>(-551);
inline constexpr UINT TCN_SELCHANGING = static_cast<UINT>(-552);

// What WM_DRAWITEM carries (lParam) to the parent of an owner-drawn control, which hands it to the
// control's DrawItem. An owner-drawn button's state tells whether it is pressed (ODS_SELECTED),
// disabled and focused.
inline constexpr UINT ODT_BUTTON = 4;
inline constexpr UINT ODT_STATIC = 5;
inline constexpr UINT ODA_DRAWENTIRE = 0x0001;
inline constexpr UINT ODS_SELECTED = 0x0001;
inline constexpr UINT ODS_DISABLED = 0x0004;
inline constexpr UINT ODS_FOCUS = 0x0010;
struct DRAWITEMSTRUCT
{
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
    UINT_PTR itemData;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;

// Scroll codes of WM_HSCROLL and WM_VSCROLL.
inline constexpr UINT SB_LINELEFT = 0;
inline constexpr UINT SB_LINEUP = 0;
inline constexpr UINT SB_LINERIGHT = 1;
inline constexpr UINT SB_LINEDOWN = 1;
inline constexpr UINT SB_PAGELEFT = 2;
inline constexpr UINT SB_PAGEUP = 2;
inline constexpr UINT SB_PAGERIGHT = 3;
inline constexpr UINT SB_PAGEDOWN = 3;
inline constexpr UINT SB_THUMBPOSITION = 4;
inline constexpr UINT SB_THUMBTRACK = 5;
// A spin's ends, which the bars step like its arrows.
inline constexpr UINT SB_LEFT = 6;
inline constexpr UINT SB_RIGHT = 7;
inline constexpr UINT SB_ENDSCROLL = 8;

// GetWindow relations.
inline constexpr UINT GW_HWNDFIRST = 0;
inline constexpr UINT GW_HWNDLAST = 1;
inline constexpr UINT GW_HWNDNEXT = 2;
inline constexpr UINT GW_HWNDPREV = 3;
inline constexpr UINT GW_CHILD = 5;

// Control styles (the low word of the window style).
inline constexpr DWORD ES_LEFT = 0x0000;
inline constexpr DWORD ES_RIGHT = 0x0002;
inline constexpr DWORD ES_READONLY = 0x0800;
inline constexpr DWORD BS_PUSHBUTTON = 0x0000;
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
inline constexpr DWORD BS_CHECKBOX = 0x0002;
inline constexpr DWORD BS_AUTOCHECKBOX = 0x0003;
inline constexpr DWORD BS_RADIOBUTTON = 0x0004;
inline constexpr DWORD BS_AUTORADIOBUTTON = 0x0009;
// An owner-drawn push button paints through DrawItem.
inline constexpr DWORD BS_OWNERDRAW = 0x000B;
inline constexpr DWORD BS_GROUPBOX = 0x0007;
inline constexpr DWORD BS_TYPEMASK = 0x000F;
// A check box drawn as a push button that stays down while checked.
inline constexpr DWORD BS_PUSHLIKE = 0x1000;
// A push button drawn without its frame until pressed: a picture with a caption.
inline constexpr DWORD BS_FLAT = 0x8000;
inline constexpr DWORD SS_LEFT = 0x0000;
inline constexpr DWORD SS_CENTER = 0x0001;
inline constexpr DWORD SS_RIGHT = 0x0002;
// The text centred vertically.
inline constexpr DWORD SS_CENTERIMAGE = 0x0200;
// A sunken edge around the text.
inline constexpr DWORD SS_SUNKEN = 0x1000;
// The static's kind (style & SS_TYPEMASK): an owner-drawn static paints through DrawItem.
inline constexpr DWORD SS_OWNERDRAW = 0x000D;
inline constexpr DWORD SS_TYPEMASK = 0x001F;
inline constexpr DWORD SS_NOTIFY = 0x0100;
inline constexpr DWORD SBS_HORZ = 0x0000;
inline constexpr DWORD SBS_VERT = 0x0001;
inline constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
// The list keeps its texts in case-blind alphabetical order as they are added.
inline constexpr DWORD CBS_SORT = 0x0100;
inline constexpr DWORD LBS_SORT = 0x0002;
inline constexpr DWORD LBS_MULTIPLESEL = 0x0008;
inline constexpr DWORD LBS_EXTENDEDSEL = 0x0800;
inline constexpr DWORD WS_TABSTOP = 0x00010000;
inline constexpr DWORD WS_GROUP = 0x00020000;

inline constexpr int CB_ERR = -1;
inline constexpr int LB_ERR = -1;
