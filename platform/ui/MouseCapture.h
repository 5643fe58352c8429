#pragma once

#include "platform/ui/WindowTypes.h"
#include "platform/win/Types.h"

// The mouse's capture and confinement. GUI thread only.

// The window gets the mouse's messages also while the mouse is outside it, until ReleaseCapture or
// until another window takes the capture; the window that had it before, or null.
HWND SetCapture(HWND hWnd);
BOOL ReleaseCapture();
// The capturing window, or null when none has the capture (or it is gone).
HWND GetCapture();

// The cursor cannot be confined on every display, so the confining rectangle (screen coordinates)
// is only kept, for the tools that clamp their points to it; null ends the confinement.
BOOL ClipCursor(const RECT* lpRect);
// FALSE while the cursor is not confined.
BOOL GetClipCursor(RECT* lpRect);
