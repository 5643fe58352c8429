#pragma once

#include "platform/ui/WindowMessages.h"
#include "platform/ui/WindowTypes.h"
#include "platform/win/Types.h"

// A timer of the GUI thread without a window: the procedure runs on that thread every uElapse ms,
// called with a null window, WM_TIMER, the timer's id and the tick count. 0, and a log line, without
// a GUI application or off the GUI thread. A timer ends with KillThreadTimer or with the application.
UINT_PTR SetThreadTimer(UINT uElapse, TIMERPROC pfnTimer);
// FALSE for an id that is not running.
BOOL KillThreadTimer(UINT_PTR uId);
