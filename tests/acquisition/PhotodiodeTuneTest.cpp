#include <gtest/gtest.h>

#include <algorithm>

#include "ThreadDSPFixture.h"
#include "acquisition/ApproachMotor.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/PhotodiodeData.h"
#include "devices/Electronics.h"

namespace
{
// A control unit whose two input gains are kept as set.
class CGainsElectronics : public CElectronics
{
public:
    double GetInputGain(int iInput) const override { return iInput == 0 ? m_lfGain0 : m_lfGain1; }
    void SetInputGain(int iInput, double lfFactor) override
    {
        (iInput == 0 ? m_lfGain0 : m_lfGain1) = lfFactor;
    }

    double m_lfGain0 = 2.0;
    double m_lfGain1 = 3.0;
};

// The DSP thread over a scripted board whose mailbox streams three photodiode readings at a time,
// with a document for the inputs' last values and a control unit without a lock-in board.
class PhotodiodeTuneTest : public ThreadDSPTest
{
protected:
    void SetUp() override
    {
        ThreadDSPTest::SetUp();
        SetElectronics(&m_electronics);
        InstallDocument(8, {});
        QueuePhotodiodeReadings();
        StartThread();
    }
    void TearDown() override
    {
        FinishThread();
        SetElectronics(nullptr);
        ThreadDSPTest::TearDown();
    }
    bool WaitForTunePost(WPARAM wParam)
    {
        return m_pScripted->WaitUntil(
            [&]
            {
                const std::vector<PostedMessage_t> arrPosts = PostsOf(WM_PHOTODIODE_TUNE);
                return std::any_of(arrPosts.begin(), arrPosts.end(),
                                   [&](const PostedMessage_t& post) { return post.wParam == wParam; });
            },
            TEST_BOUND_MS);
    }
    // Whether the host wrote action a before action b (both at all).
    bool ActionBefore(int a, int b) const
    {
        const int iFirst = m_pScripted->FindTransfer(DPRAM_WORD_ACTION, a);
        const int iSecond = m_pScripted->FindTransfer(DPRAM_WORD_ACTION, b);
        return iFirst >= 0 && iSecond > iFirst;
    }

    CGainsElectronics m_electronics;
};

TEST_F(PhotodiodeTuneTest, TheTuneWithdrawsStreamsTheReadingsAndPutsEverythingBack)
{
    m_pThread->SetAction(THREAD_DO_PHOTODIODE_TUNE);
    ASSERT_TRUE(WaitForTunePost(1));
    const CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    ASSERT_NE(pInputs, nullptr);
    EXPECT_EQ(pInputs->GetLastValue(1), 100);
    EXPECT_EQ(pInputs->GetLastValue(2), -200);
    EXPECT_EQ(pInputs->GetLastValue(3), 300);
    // Without a lock-in board the signals come in at a quarter.
    EXPECT_DOUBLE_EQ(m_electronics.m_lfGain0, 0.25);
    EXPECT_DOUBLE_EQ(m_electronics.m_lfGain1, 0.25);
    EXPECT_TRUE(ActionBefore(DO_ZWITHDRAW, DO_CONTROL_OPENED_LOOP));
    EXPECT_TRUE(ActionBefore(DO_CONTROL_OPENED_LOOP, DO_PHOTODIODE));
    for (int i = 0; i < 3; ++i)
        EXPECT_GE(m_pScripted->FindTransfer(DPRAM_FIRST_INT_PARAMETER + i, i + 1), 0)
            << "photodiode input " << i;
    const std::vector<PostedMessage_t> arrWait = PostsOf(WM_SHOW_WAIT_TEXT);
    ASSERT_EQ(arrWait.size(), 1u);
    EXPECT_STREQ(arrWait[0].strText.GetString(), "WITHDRAWING, PLEASE WAIT");
    EXPECT_EQ(PostsOf(WM_HIDE_WAIT_TEXT).size(), 1u);
    EXPECT_TRUE(m_pMicro->IsWithdrawing());

    const int iFeedbackBeforeEnd = m_pScripted->CountTransfers(DPRAM_WORD_ACTION, DO_CONTROL_FEEDBACK);
    m_pThread->SetAction(THREAD_DO_NOTHING);
    ASSERT_TRUE(WaitForTunePost(2));
    // Each reading answered 0, the last 1, which ends the board's stream.
    const std::vector<int> arrAnswers = m_pScripted->GetMailboxWrites();
    ASSERT_GE(arrAnswers.size(), 2u);
    EXPECT_EQ(arrAnswers.back(), 1);
    EXPECT_EQ(std::count(arrAnswers.begin(), arrAnswers.end(), 1), 1);
    EXPECT_DOUBLE_EQ(m_electronics.m_lfGain0, 2.0);
    EXPECT_DOUBLE_EQ(m_electronics.m_lfGain1, 3.0);
    EXPECT_FALSE(m_pMicro->IsWithdrawing());
    EXPECT_GE(m_pScripted->CountTransfers(DPRAM_WORD_ACTION, DO_CONTROL_FEEDBACK), iFeedbackBeforeEnd + 1)
        << "the loop closed again";
    EXPECT_FALSE(PostsOf(WM_Z_POSITION_CHANGED).empty());
    EXPECT_TRUE(WaitForAck(THREAD_DO_NOTHING));
}

TEST_F(PhotodiodeTuneTest, AWithdrawalHeldByAnotherToolIsLeftToIt)
{
    ASSERT_TRUE(m_pMicro->BeginWithdrawing());
    m_pThread->SetAction(THREAD_DO_PHOTODIODE_TUNE);
    ASSERT_TRUE(WaitForTunePost(1));
    m_pThread->SetAction(THREAD_DO_NOTHING);
    ASSERT_TRUE(WaitForTunePost(2));
    EXPECT_EQ(m_pScripted->FindTransfer(DPRAM_WORD_ACTION, DO_ZWITHDRAW), -1);
    EXPECT_TRUE(PostsOf(WM_SHOW_WAIT_TEXT).empty());
    EXPECT_TRUE(m_pMicro->IsWithdrawing()) << "still the other tool's";
    EXPECT_TRUE(m_pMicro->EndWithdrawing());
}

// A DSP thread that is made but never runs: it stands idle, so the hand-over to THREAD_DO_NOTHING
// passes, and it never takes the tune.
class PhotodiodeTuneUnansweredTest : public ThreadDSPTest
{
protected:
    void SetUp() override
    {
        ThreadDSPTest::SetUp();
        Board();
        InstallDocument(8, {});
        CreateThread();
    }
};

TEST_F(PhotodiodeTuneUnansweredTest, ATuneTheThreadNeverTakesIsNotStartedAndTheThreadGetsItsActionBack)
{
    CPhotodiodeData data;
    EXPECT_FALSE(data.StartTune(true));
    EXPECT_FALSE(data.m_bTuneStarting) << "the tune counts as not started";
    EXPECT_EQ(m_pThread->GetAction(), THREAD_DO_NOTHING);
    EXPECT_FALSE(data.IsTuneRunning());
}
} // namespace
