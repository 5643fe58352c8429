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
// The same for work that uses the caller's memory (a handler writing through lParam): the bound is
// on the work's start, and work that has started is waited for to its end, however long it takes;
// every RUNNING_GUI_WORK_REPORT_MS of that wait leaves a log line.
BOOL RunOnGuiThreadToItsEnd(std::function<void()> work, DWORD milliseconds);
inline constexpr DWORD RUNNING_GUI_WORK_REPORT_MS = 30000;
// Queues the work for the GUI thread; FALSE without a GUI application.
BOOL PostToGuiThread(std::function<void()> work);

// WaitForSingleObject that, on the GUI thread, keeps the GUI's events going meanwhile, so that a
// worker waiting for the GUI thread (a message box, the clipboard) is served. A mutex it gets is
// the calling thread's, as with WaitForSingleObject.
DWORD WaitForSingleObjectWithEvents(HANDLE handle, DWORD milliseconds);
