#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/GuiApplication.h"
#include "platform/ui/GuiThread.h"
#include "platform/ui/MessageBox.h"
#include "platform/win/KernelObject.h"
#include "platform/win/Threads.h"

// A test that needs the Qt application; the test's thread is its GUI thread. Boxes left
// unanswered by a test hook would wait for a person, so every test ends with the hook cleared.
class GuiTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(CGuiApplication::StartForTests()); }
    void TearDown() override { SetMessageBoxTestHook({}); }
};

// Runs the work on a worker thread while the calling GUI thread goes on delivering its events, and
// returns the work's result (WAIT_FAILED when it did not end within the bound). The worker owns
// its work, so a worker that outlives the bound touches nothing of the caller's.
inline DWORD RunOnWorkerWithEvents(std::function<DWORD()> work, DWORD dwBound = 10000)
{
    const auto trampoline = [](LPVOID parameter) -> DWORD
    {
        auto* pWork = static_cast<std::function<DWORD()>*>(parameter);
        const DWORD dwResult = (*pWork)();
        delete pWork;
        return dwResult;
    };
    auto* pWork = new std::function<DWORD()>(std::move(work));
    HANDLE hThread = CreateThread(nullptr, 0, trampoline, pWork, 0, nullptr);
    if (!hThread)
    {
        delete pWork;
        return WAIT_FAILED;
    }
    DWORD dwResult = WAIT_FAILED;
    if (WaitForSingleObjectWithEvents(hThread, dwBound) == WAIT_OBJECT_0)
        GetExitCodeThread(hThread, &dwResult);
    CloseHandle(hThread);
    return dwResult;
}
