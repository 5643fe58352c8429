#pragma once

#include "platform/ui/WindowMessages.h"

// A key's, the mouse's or a context menu's message: one through which the user acts on a window.
constexpr bool IsInputMessage(UINT message)
{
    constexpr UINT KEY_MESSAGE_LAST = 0x0109;
    constexpr UINT MOUSE_MESSAGE_LAST = 0x020E;
    return (message >= WM_KEYDOWN && message <= KEY_MESSAGE_LAST) ||
           (message >= WM_MOUSEMOVE && message <= MOUSE_MESSAGE_LAST) || message == WM_CONTEXTMENU;
}
