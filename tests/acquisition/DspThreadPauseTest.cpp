#include <gtest/gtest.h>

#include <vector>

#include "ThreadDSPFixture.h"
#include "acquisition/DspThreadPause.h"

namespace
{
// The DSP thread over a scripted board whose mailbox streams photodiode readings, so that its
// tune action runs until it is changed.
class DspThreadPauseTest : public ThreadDSPTest
{
protected:
    void SetUp() override
    {
        ThreadDSPTest::SetUp();
        InstallDocument(8, {});
        QueuePhotodiodeReadings();
        StartThread();
    }
};

TEST_F(DspThreadPauseTest, ARunningActionIsHeldForTheScopeAndGivenBackAndAnIdleThreadStaysIdle)
{
    {
        const CDspThreadPause pause;
        EXPECT_EQ(m_pThread->GetAction(), THREAD_DO_NOTHING);
    }
    EXPECT_EQ(m_pThread->GetAction(), THREAD_DO_NOTHING) << "nothing to give back";

    m_pThread->SetAction(THREAD_DO_PHOTODIODE_TUNE);
    ASSERT_TRUE(WaitForAck(THREAD_DO_PHOTODIODE_TUNE));
    {
        const CDspThreadPause pause;
        EXPECT_EQ(m_pThread->GetAck(), THREAD_DO_NOTHING) << "the thread stands while held";
    }
    EXPECT_EQ(m_pThread->GetAction(), THREAD_DO_PHOTODIODE_TUNE);
    EXPECT_TRUE(WaitForAck(THREAD_DO_PHOTODIODE_TUNE));
    m_pThread->SetAction(THREAD_DO_NOTHING);
    EXPECT_TRUE(WaitForAck(THREAD_DO_NOTHING));
}
} // namespace
