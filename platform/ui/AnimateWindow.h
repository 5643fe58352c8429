#pragma once

#include "platform/ui/WindowTypes.h"
#include "platform/win/Types.h"

inline constexpr DWORD AW_HIDE = 0x00010000;
inline constexpr DWORD AW_ACTIVATE = 0x00020000;
inline constexpr DWORD AW_BLEND = 0x00080000;

// The longest fade AnimateWindow plays.
inline constexpr DWORD ANIMATE_WINDOW_MAXIMUM_MS = 2000;

// The form in which the program looks the function up.
using AnimateWindowFunction = BOOL (*)(HWND hWnd, DWORD dwTime, DWORD dwFlags);

// GUI thread: shows the window, or with AW_HIDE hides it, fading it in or out over the time with
// AW_BLEND (through the window's opacity: nothing of the screen is read). It returns when the
// fade is over, the GUI's events going on meanwhile; the time is cut to
// ANIMATE_WINDOW_MAXIMUM_MS. Without AW_BLEND the window shows or hides at once. FALSE when the
// window does not exist or already is in the state asked for.
BOOL AnimateWindow(HWND hWnd, DWORD dwTime, DWORD dwFlags);
