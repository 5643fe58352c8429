#pragma once

#include "platform/ui/WindowMessages.h"
#include "platform/win/Types.h"

// The private messages between the program's dialogs, pages, sheets, bars and their controls.

// Any thread to a dialog: wParam 0, lParam 0; the dialog asks its children to refresh.
inline constexpr UINT WM_BROADCAST_REFRESH = WM_APP + 0x91;
// To a resizable dialog: wParam the pane, lParam a zero-terminated text for its status line.
inline constexpr UINT WM_SET_DIALOG_STATUS_TEXT = WM_APP + 0x2B;
// Posted to every child of a window that asks for a refresh; both parameters 0.
inline constexpr UINT WM_REFRESH_CHILDREN = WM_APP + 0x93;
// Posted to every child once its dialog is initialised; wParam the dialog object.
inline constexpr UINT WM_PARENT_INITIALIZED = WM_APP + 0x94;
// wParam the enable flag: every child of the dialog is enabled or disabled.
inline constexpr UINT WM_ENABLE_ALL_CHILDREN = WM_APP + 0xAC;
// wParam a control id, lParam the enable flag.
inline constexpr UINT WM_ENABLE_DLG_ITEM = WM_APP + 0xD6;
// The notification message of a window's tooltip.
inline constexpr UINT WM_TOOLTIP_NOTIFY = WM_APP + 0xDD;

// The command-UI updates from item-state conditions cover the ids from 0 to this one: every
// command and control id the program defines lies below it.
inline constexpr UINT LAST_CONDITION_UPDATED_ID = 40468;
