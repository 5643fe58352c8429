#pragma once

#include "platform/ui/Icon.h"
#include "platform/win/Resources.h"

// The system cursors LoadCursor knows (with a null instance).
inline const LPCSTR IDC_ARROW = MAKEINTRESOURCEA(32512);
inline const LPCSTR IDC_WAIT = MAKEINTRESOURCEA(32514);

// A system cursor (null instance and IDC_ARROW or IDC_WAIT); it lives for the whole run. Null for
// anything else, since the program's own cursors come from CreateIconFromResource.
HCURSOR LoadCursor(HINSTANCE hInstance, LPCSTR lpCursorName);
// GUI thread: shows the cursor over all of the program's windows and returns the one shown before
// (the arrow before the first call). An animated cursor runs its frames on the GUI thread's timer; the
// arrow gives the windows their own cursors back; null hides the cursor. The cursor stays the
// caller's: destroying it while shown stops the animation at the frame shown.
HCURSOR SetCursor(HCURSOR hCursor);
// GUI thread: the cursor SetCursor showed last (the arrow before the first).
HCURSOR GetCursor();
