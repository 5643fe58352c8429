#include "platform/win/Threads.h"

#include <unistd.h>

#include <new>

#include "platform/win/ThreadObject.h"

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, std::size_t, LPTHREAD_START_ROUTINE start, LPVOID parameter,
                    DWORD creationFlags, DWORD* threadId)
{
    if (!start)
        return nullptr;
    std::shared_ptr<CThreadObject> thread;
    try
    {
        thread = std::make_shared<CThreadObject>(start, parameter, (creationFlags & CREATE_SUSPENDED) != 0);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
    // The handle exists before the thread, so a thread that runs at once is waitable already.
    HANDLE handle = OpenKernelHandle(thread);
    if (!handle)
        return nullptr;
    if (!thread->Launch())
    {
        CloseHandle(handle);
        return nullptr;
    }
    if (threadId)
        *threadId = thread->GetId();
    return handle;
}

DWORD ResumeThread(HANDLE thread)
{
    const auto object = GetKernelObjectAs<CThreadObject>(thread);
    return object ? object->Resume() : static_cast<DWORD>(-1);
}

BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode)
{
    const auto object = GetKernelObjectAs<CThreadObject>(thread);
    if (!object || !exitCode)
        return FALSE;
    *exitCode = object->GetExitCode();
    return TRUE;
}

BOOL SetThreadPriority(HANDLE thread, int priority)
{
    const auto object = GetKernelObjectAs<CThreadObject>(thread);
    return object ? object->SetPriority(priority) : FALSE;
}

int GetThreadPriority(HANDLE thread)
{
    const auto object = GetKernelObjectAs<CThreadObject>(thread);
    return object ? object->GetPriority() : THREAD_PRIORITY_ERROR_RETURN;
}

DWORD GetCurrentThreadId()
{
    return CThreadObject::CurrentId();
}

DWORD GetCurrentProcessId()
{
    return static_cast<DWORD>(getpid());
}
