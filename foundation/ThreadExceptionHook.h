#pragma once

class CCommonThread;

// Called on a worker whose function ended by an exception, before the worker ends: the crash
// handler installs itself here. The text says what was thrown.
using ThreadExceptionHandler = void (*)(CCommonThread* pThread, const char* pszWhat);

void SetThreadExceptionHandler(ThreadExceptionHandler pHandler);
ThreadExceptionHandler GetThreadExceptionHandler();

// The worker object whose function runs on the calling thread; null on other threads. A hardware
// fault is not resumed: the fault handler reads this to name the worker in its dump.
CCommonThread* GetCurrentCommonThread();
void SetCurrentCommonThread(CCommonThread* pThread);
