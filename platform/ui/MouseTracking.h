#pragma once

#include "platform/ui/WindowTypes.h"
#include "platform/win/Types.h"

inline constexpr DWORD TME_LEAVE = 0x00000002;

struct TRACKMOUSEEVENT
{
    DWORD cbSize;
    DWORD dwFlags;
    HWND hwndTrack;
    DWORD dwHoverTime;
};
using LPTRACKMOUSEEVENT = TRACKMOUSEEVENT*;

// GUI thread: with TME_LEAVE the window is posted WM_MOUSELEAVE once, when the mouse next leaves
// it; the tracking ends with that message and may be armed again. Arming it twice posts one
// message. FALSE for a window that does not exist or without TME_LEAVE.
BOOL TrackMouseEvent(LPTRACKMOUSEEVENT lpEventTrack);
