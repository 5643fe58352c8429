#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "acquisition/DADoc.h"
#include "foundation/CommonThread.h"
#include "foundation/Dump.h"
#include "platform/win/Time.h"

namespace
{
std::atomic<ULONGLONG> s_ulNow{5000000};
ULONGLONG TestClock()
{
    return s_ulNow;
}

// The watcher on a worker of its own, its clock the test's and its dumps in a private folder; the
// process's dump count starts at 0.
class CrashDumpWatcherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char szFolder[] = "/tmp/zolt-dump-watcher-XXXXXX";
        ASSERT_NE(mkdtemp(szFolder), nullptr);
        m_folder = szFolder;
        m_strOldFolder = CDump::GetDumpFolder();
        CDump::SetDumpFolder(szFolder);
        SetClockHook(&TestClock);
        CDADoc::s_iCrashDumpsWritten = 0;
    }
    void TearDown() override
    {
        Stop();
        SetClockHook(nullptr);
        CDump::SetDumpFolder(m_strOldFolder);
        std::filesystem::remove_all(m_folder);
    }
    void Start()
    {
        m_pThread = new CCommonThread("Anti Noise");
        m_pThread->SetFunction(&CDADoc::CrashDumpWatcherProc, nullptr);
        ASSERT_TRUE(m_pThread->Start());
    }
    void Stop()
    {
        if (m_pThread)
            CCommonThread::EndAndDelete(m_pThread);
        m_pThread = nullptr;
    }
    std::filesystem::path Trigger() const { return m_folder / "crash_dump.txt"; }
    void PlaceTrigger() const { std::ofstream(Trigger()) << "\n"; }
    // Advances the clock 2 s at a time until the trigger is gone, within the real-time bound.
    bool TakenWithin(std::chrono::milliseconds bound) const
    {
        const auto end = std::chrono::steady_clock::now() + bound;
        while (std::filesystem::exists(Trigger()))
        {
            if (std::chrono::steady_clock::now() >= end)
                return false;
            s_ulNow += 2000;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return true;
    }

    std::filesystem::path m_folder;
    CString m_strOldFolder;
    CCommonThread* m_pThread = nullptr;
};
} // namespace

TEST_F(CrashDumpWatcherTest, ATriggerPlacedLongAfterTheStartIsTakenAtTheNextTestTwoSecondsLater)
{
    Start();
    // Half a minute of the clock without a trigger: the watcher keeps testing.
    for (int i = 0; i < 15; ++i)
        s_ulNow += 2000;
    PlaceTrigger();
    ASSERT_TRUE(TakenWithin(std::chrono::seconds(10)));
    EXPECT_EQ(CDADoc::s_iCrashDumpsWritten.load(), 1);
    bool bDump = false;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder))
        bDump = bDump || (entry.path().extension() == ".dump" &&
                          entry.path().filename().string().rfind("crash_dump_", 0) == 0);
    EXPECT_TRUE(bDump);
}

TEST_F(CrashDumpWatcherTest, TwentyDumpsAProcessEvenOverARestartAndTheTwentyFirstTriggerStays)
{
    Start();
    for (int i = 0; i < 10; ++i)
    {
        PlaceTrigger();
        ASSERT_TRUE(TakenWithin(std::chrono::seconds(10))) << i;
    }
    Stop();
    Start();
    for (int i = 10; i < CDADoc::MAX_CRASH_DUMPS; ++i)
    {
        PlaceTrigger();
        ASSERT_TRUE(TakenWithin(std::chrono::seconds(10))) << i;
    }
    EXPECT_EQ(CDADoc::s_iCrashDumpsWritten.load(), 20);
    PlaceTrigger();
    EXPECT_FALSE(TakenWithin(std::chrono::milliseconds(1500)));
    EXPECT_EQ(CDADoc::s_iCrashDumpsWritten.load(), 20);
}
