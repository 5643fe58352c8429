#pragma once

#include "platform/ui/WindowTypes.h"
#include "platform/win/Types.h"

// GUI thread: queues a key (WM_KEYDOWN or WM_KEYUP with its virtual key) for the window as the
// keyboard would give it: the window hears the message and its control acts on it as on a key of
// the keyboard (a push button held down with the space bar clicks when the key is let go). The
// keys are VK_SPACE, VK_RETURN, VK_TAB and VK_ESCAPE. FALSE for another key or message, or a
// window that does not exist.
BOOL PostKeyEvent(HWND hWnd, UINT message, UINT nVirtKey);
