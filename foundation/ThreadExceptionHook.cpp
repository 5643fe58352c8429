#include "foundation/ThreadExceptionHook.h"

#include <atomic>

namespace
{
std::atomic<ThreadExceptionHandler> g_pExceptionHandler{nullptr};
thread_local CCommonThread* t_pCurrentThread = nullptr;
} // namespace

void SetThreadExceptionHandler(ThreadExceptionHandler pHandler)
{
    g_pExceptionHandler = pHandler;
}

ThreadExceptionHandler GetThreadExceptionHandler()
{
    return g_pExceptionHandler;
}

CCommonThread* GetCurrentCommonThread()
{
    return t_pCurrentThread;
}

void SetCurrentCommonThread(CCommonThread* pThread)
{
    t_pCurrentThread = pThread;
}
