#pragma once

#include <functional>

#include "platform/win/KernelObject.h"
#include "platform/win/Threads.h"

// Runs the work on a thread of its own and returns its result once it has ended (WAIT_FAILED when
// it did not end within the bound).
inline DWORD RunOnOtherThread(std::function<DWORD()> work, DWORD dwBound = 10000)
{
    const auto trampoline = [](LPVOID parameter) -> DWORD
    { return (*static_cast<std::function<DWORD()>*>(parameter))(); };
    HANDLE hThread = CreateThread(nullptr, 0, trampoline, &work, 0, nullptr);
    if (!hThread)
        return WAIT_FAILED;
    DWORD dwResult = WAIT_FAILED;
    if (WaitForSingleObject(hThread, dwBound) == WAIT_OBJECT_0)
        GetExitCodeThread(hThread, &dwResult);
    CloseHandle(hThread);
    return dwResult;
}
