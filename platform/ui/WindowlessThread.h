#pragma once

#include "platform/win/Types.h"

// A worker whose work must never touch a window (one that would otherwise draw into a window, set
// a cursor or wait for the GUI thread) marks its thread so. The window functions check the calling
// thread: one called on a marked thread is reported in a log line naming it and counted. Posting a
// message and asking whether a window exists stay allowed, as they do not reach the window.

// Marks the calling thread for the rest of its life.
void MarkThreadWindowless();
// Whether the calling thread is marked.
BOOL IsThreadWindowless();
// Called by the window functions: on a marked thread, reports and counts the call.
void CheckWindowCallThread(const char* pszFunction);
// How many window calls marked threads have made in this run; any thread.
LONG GetWindowCallsOnWindowlessThreads();
