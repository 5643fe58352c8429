#pragma once

#include <functional>

#include "platform/win/KernelObject.h"
#include "platform/win/Types.h"

// TRUE on the thread of the Qt application; FALSE on other threads and when there is none.
BOOL IsGuiThread();
BOOL HasGuiApplication();

// Runs the work on the GUI thread and waits at most the given time for it to end: FALSE when it
// did not end in time or there is no GUI application. On the GUI thread it runs at once. The work
// must own what it uses: after an expired wait the caller goes on, and the work is dropped when it
// has not started yet, or runs to its end when it has.
BOOL RunOnGuiThread(std::function<void()> work, DWORD milliseconds);
// Queues the work for the GUI thread; FALSE without a GUI application.
BOOL PostToGuiThread(std::function<void()> work);

// WaitForSingleObject that, on the GUI thread, keeps the GUI's events going meanwhile, so that a
// worker waiting for the GUI thread (a message box, the clipboard) is served.
DWORD WaitForSingleObjectWithEvents(HANDLE handle, DWORD milliseconds);
