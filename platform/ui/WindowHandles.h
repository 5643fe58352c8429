#pragma once

#include "platform/ui/WindowTypes.h"
#include "platform/win/Types.h"

// What code that holds no window object may do with a window's handle: the engine floors reach
// the windows the face registered so, without the window classes.

// Any thread: the window of the handle exists.
BOOL IsWindow(HWND hWnd);
// Any thread; delivered on the GUI thread. FALSE for a handle that names no window.
BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
