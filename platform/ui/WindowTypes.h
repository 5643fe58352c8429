#pragma once

#include "platform/win/Types.h"

// A window of the window layer, as the system functions take it.
struct HWND__;
using HWND = HWND__*;

// A menu of the window layer.
struct HMENU__;
using HMENU = HMENU__*;

// A timer callback in place of WM_TIMER: the window, WM_TIMER, the timer id and the tick count.
using TIMERPROC = void (*)(HWND hWnd, UINT uMsg, UINT_PTR nIDEvent, DWORD dwTime);
