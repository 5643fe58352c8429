#pragma once

#include "platform/ui/Icon.h"
#include "platform/ui/WindowTypes.h"
#include "platform/win/Resources.h"

// The system cursors LoadCursor knows (with a null instance).
inline const LPCSTR IDC_ARROW = MAKEINTRESOURCEA(32512);
inline const LPCSTR IDC_WAIT = MAKEINTRESOURCEA(32514);
inline const LPCSTR IDC_HAND = MAKEINTRESOURCEA(32649);
inline const LPCSTR IDC_SIZENWSE = MAKEINTRESOURCEA(32642);
inline const LPCSTR IDC_SIZENESW = MAKEINTRESOURCEA(32643);
inline const LPCSTR IDC_SIZEWE = MAKEINTRESOURCEA(32644);
inline const LPCSTR IDC_SIZENS = MAKEINTRESOURCEA(32645);
inline const LPCSTR IDC_SIZEALL = MAKEINTRESOURCEA(32646);

// The resource type under which the build keeps the program's cursor files (.cur).
inline constexpr LPCSTR RT_CURSOR_FILE = "CURSOR";

// GUI thread: a system cursor (null instance and one of the IDC_ names above), or the program's
// cursor of the resource number (MAKEINTRESOURCEA) at its own size with its hot spot. Either is
// made once and lives for the whole run (DestroyIcon refuses it). Null, and a log line, for a
// missing or damaged resource; animated cursors come from CreateIconFromResource.
HCURSOR LoadCursor(HINSTANCE hInstance, LPCSTR lpCursorName);
// GUI thread: shows the cursor over all of the program's windows and returns the one shown before
// (the arrow before the first call). An animated cursor runs its frames on the GUI thread's timer; the
// arrow gives the windows their own cursors back; null hides the cursor. The cursor stays the
// caller's: destroying it while shown stops the animation at the frame shown.
HCURSOR SetCursor(HCURSOR hCursor);
// GUI thread: the cursor SetCursor showed last (the arrow before the first).
HCURSOR GetCursor();
// GUI thread: the cursor shown while the mouse is over the window itself (not over its child
// windows), where the platform the program was designed on shows the window's class cursor; it
// goes away by itself when the mouse leaves. An animated cursor shows its first frame; null gives
// the window the desktop's cursor back. SetCursor's cursor, while one is shown, goes over it.
// FALSE when the window does not exist.
BOOL SetWindowCursor(HWND hWnd, HCURSOR hCursor);
// GUI thread: the cursor SetWindowCursor gave the window last, or null.
HCURSOR GetWindowCursor(HWND hWnd);
// GUI thread: where the mouse is on the screen. SetCursorPos moves it there, and the windows
// under it hear of the move as if the user had moved the mouse. FALSE without a pointer.
BOOL GetCursorPos(POINT* lpPoint);
BOOL SetCursorPos(int x, int y);
