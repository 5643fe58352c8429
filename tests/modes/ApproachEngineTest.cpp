#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include "acquisition/ApproachSingleMotor.h"
#include "acquisition/DADoc.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/Pio.h"
#include "common/TemporaryFolder.h"
#include "data/Curve.h"
#include "dsp/DspTestFixture.h"
#include "dsp/ScriptedLockInBoard.h"
#include "dsp/ThreadDSP.h"
#include "foundation/IniFile.h"
#include "foundation/Rounding.h"
#include "platform/win/Time.h"

namespace
{
constexpr int APPROACH_SIGNAL_BIT = 17;
constexpr DWORD BOARD_BOUND_MS = 2000;

// The real clock moved on by what a test adds.
std::atomic<ULONGLONG> g_ulClockOffset{0};
ULONGLONG OffsetClock()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<ULONGLONG>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()) +
           g_ulClockOffset.load();
}
// A clock that jumps a second at every look.
std::atomic<ULONGLONG> g_ulJumpingClock{0};
ULONGLONG JumpingClock()
{
    return g_ulJumpingClock += 1000;
}
} // namespace

// A "DC Motor" head, the networked board with its mailbox, the document's outputs, a running DSP
// thread and the single-motor engine, over the shipped settings.
class ApproachEngineTest : public DspTest
{
protected:
    void SetUp() override
    {
        DspTest::SetUp();
        g_ulClockOffset = 0;
        ASSERT_TRUE(m_folder.IsValid());
        const std::string strUser = m_folder.WriteFile("User.ini", "");
        const std::string strDefaults = std::string(ZOLT_RESOURCES_DIR) + "/Ini/DefaultIni.ini";
        m_pIni = std::make_unique<CIniFile>(strUser.c_str(), strDefaults.c_str(), true, "", true, "", false);
        m_pIni->m_bSaveOnDestroy = false;
        m_pIni->m_bWarningsOff = true;
        SetIniFile(m_pIni.get());
        m_head.m_strApproach = "DC Motor";
        m_head.m_strType = "AFM";
        SetHeadSettings(&m_head);
        CScriptedDsp::Options_t options = CScriptedLockInBoard::NetworkedOptions();
        options.dwResponseTimeoutMs = BOARD_BOUND_MS;
        auto pBoard = std::make_unique<CScriptedLockInBoard>(options);
        m_pLockInBoard = pBoard.get();
        m_pBoard = std::move(pBoard);
        ASSERT_EQ(m_pLockInBoard->Open(), 0);
        SetDsp(m_pLockInBoard);
        InstallMailbox();
        SetPio(&m_pio);
        m_pMotor = std::make_unique<CApproachSingleMotor>();
        SetMotor(m_pMotor.get());
    }
    void TearDown() override
    {
        if (m_pThread)
        {
            m_pThread->SetAction(THREAD_FINISH);
            m_pThread->Stop(TRUE);
        }
        SetMotor(nullptr);
        m_pMotor.reset();
        SetThreadDSP(nullptr);
        m_pThread.reset();
        SetClockHook(nullptr);
        SetPio(nullptr);
        SetHeadSettings(nullptr);
        SetIniFile(nullptr);
        m_pIni.reset();
        DspTest::TearDown();
    }

    CThreadDSP& StartThread(bool bStart = true)
    {
        m_pThread = std::make_unique<CThreadDSP>();
        SetThreadDSP(m_pThread.get());
        if (bStart)
        {
            EXPECT_TRUE(m_pThread->Start());
            EXPECT_TRUE(
                Board().WaitUntil([&] { return m_pThread->GetAck() == THREAD_DO_NOTHING; }, TEST_BOUND_MS));
        }
        return *m_pThread;
    }
    bool MotorOff() const { return (m_pio.GetDigitalSignals() & (1 << APPROACH_SIGNAL_BIT)) != 0; }
    bool BoardTook(int iAction) const { return !m_pLockInBoard->GetActionRecords(iAction).empty(); }
    // Waits until the board has been told to wait for the approach.
    bool WaitForApproachStart()
    {
        return Board().WaitUntil([&] { return BoardTook(DO_WAIT_FOR_CURRENT); }, TEST_BOUND_MS) != FALSE;
    }
    // Waits until the thread left the approach loop and idles in its action.
    bool WaitForLoopEnd()
    {
        return Board().WaitUntil(
                   [&] {
                       return !PostsOf(WM_APPROACH_LIMITS_EXCEEDED).empty() ||
                              !PostsOf(WM_APPROACH_NOTIFY).empty();
                   },
                   TEST_BOUND_MS) != FALSE;
    }
    CScriptedLockInBoard& Board() { return *m_pLockInBoard; }

    CTemporaryFolder m_folder;
    std::unique_ptr<CIniFile> m_pIni;
    CHeadSettings m_head;
    CPio m_pio;
    CScriptedLockInBoard* m_pLockInBoard = nullptr;
    std::unique_ptr<CThreadDSP> m_pThread;
    std::unique_ptr<CApproachSingleMotor> m_pMotor;
};

TEST_F(ApproachEngineTest, AccelerationStepsFollowTheSpeedInStepsPerSecond)
{
    // The shipped settings of a DC motor head.
    EXPECT_EQ(m_pMotor->GetSpeed().GetUnit(), "\xB5m/s");
    EXPECT_EQ(m_pMotor->GetSpeed().GetValue(""), 10.0);
    EXPECT_EQ(m_pMotor->GetStepTimeInApproach(), 50);
    EXPECT_EQ(m_pMotor->GetWaitTimeInApproach(), 700);
    EXPECT_EQ(m_pMotor->GetForceThresholdMeasure().GetUnit(), "mV/nm");
    const double speeds[][3] = {{400, 0, 0}, {500, 0, 0}, {2000, 535, 535}, {4000, 2250, 1000}};
    m_pMotor->SetNumberOfSteps(2000);
    for (const auto& speed : speeds)
    {
        m_pMotor->SetSpeed(CMeasure(speed[0], "sps"));
        EXPECT_EQ(m_pMotor->GetAccelerationSteps(false), static_cast<int>(speed[1])) << speed[0];
        EXPECT_EQ(m_pMotor->GetAccelerationSteps(true), static_cast<int>(speed[2])) << speed[0];
    }
    // The shipped 10 um/s of a DC motor, and a drive that never leaves the DAC range.
    m_pMotor->SetSpeed(CMeasure(10.0, "\xB5m/s"));
    EXPECT_EQ(m_pMotor->GetSpeedDAC(), SaturateToInt((10.0 + 5.1389) / 8.9583 * 65536.0 / 20.0));
    m_pMotor->SetSpeed(CMeasure(1e9, "\xB5m/s"));
    EXPECT_LE(m_pMotor->GetSpeedDAC(), 32767);
    m_pMotor->SetStepTimeInApproach(0);
    EXPECT_EQ(m_pMotor->GetStepTimeInApproach(), 1);
    m_pMotor->SetWaitTimeInApproach(1000000);
    EXPECT_EQ(m_pMotor->GetWaitTimeInApproach(), 10000);
    m_pMotor->SetSamplesPerStep(0);
    EXPECT_EQ(m_pMotor->GetSamplesPerStep(), 2);
}

TEST_F(ApproachEngineTest, TheProcessIsLoggedAndStopFreesTheMotor)
{
    EXPECT_EQ(CApproachSingleMotor::GetProcessName(8), "SMP Unknown (8)");
    EXPECT_EQ(CApproachSingleMotor::GetProcessName(7), "SMP_FullAutoApproach");
    m_pMotor->SetMotorActionRunning(true);
    m_pMotor->Approach();
    EXPECT_TRUE(m_pMotor->IsApproaching());
    EXPECT_TRUE(m_pMotor->IsMotorActionRunning());
    m_pMotor->Stop();
    EXPECT_FALSE(m_pMotor->IsBusy());
    EXPECT_FALSE(m_pMotor->IsMotorActionRunning());
    EXPECT_EQ(CountLogLines("[Motor Process] SMP_Approach"), 1);
    EXPECT_EQ(CountLogLines("[Motor Process] SMP_None"), 1);
}

TEST_F(ApproachEngineTest, TheApproachEndsInRangeWithItsCurveAndTheMotorOff)
{
    StartThread();
    SetClockHook(OffsetClock);
    m_pMotor->Approach();
    ASSERT_TRUE(m_pMotor->RunMotor(true, true));
    EXPECT_EQ(m_pThread->GetAck(), THREAD_DO_MOVE_FORWARD_DCMOTOR);
    ASSERT_TRUE(WaitForApproachStart());
    Board().SendWord(DPRAM_WORD_GENERAL, (2000 << 16) | 1000);
    Board().SendWord(DPRAM_WORD_TRANSFER, 5);
    // A sample every half second of the clock: more than the curve keeps.
    for (int i = 0; i < 130; ++i)
    {
        const int iSamples = m_pMotor->GetApproachSamples();
        ASSERT_TRUE(Board().WaitUntil(
            [&] {
                return m_pMotor->GetApproachSamples() != iSamples ||
                       iSamples == CApproachMotor::APPROACH_CURVE_SAMPLES;
            },
            TEST_BOUND_MS));
        g_ulClockOffset += 500;
    }
    EXPECT_EQ(m_pMotor->GetApproachSamples(), CApproachMotor::APPROACH_CURVE_SAMPLES);
    EXPECT_FALSE(MotorOff());
    Board().SendWord(DPRAM_WORD_TRANSFER, 1);
    ASSERT_TRUE(WaitForLoopEnd());
    const std::vector<PostedMessage_t> arrNotices = PostsOf(WM_APPROACH_NOTIFY);
    ASSERT_EQ(arrNotices.size(), 1u);
    EXPECT_STREQ(reinterpret_cast<const char*>(arrNotices[0].wParam), "In Range");
    EXPECT_FALSE(PostsOf(WM_APPROACH_CURVE_UPDATE).empty());
    const CCurve* pCurve = m_pMotor->GetApproachCurve();
    ASSERT_NE(pCurve, nullptr);
    EXPECT_EQ(pCurve->GetNumberOfPoints(0), CApproachMotor::APPROACH_CURVE_SAMPLES);
    // Grid lines from 0 to 2 V, then signal 2 and signal 1.
    ASSERT_EQ(pCurve->GetNumberOfLines(), 5);
    EXPECT_NEAR(pCurve->GetY(4, 0), 1000 * 10.0 / 32768.0, 1e-9);
    EXPECT_NEAR(pCurve->GetY(3, 0), 2000 * 10.0 / 32768.0, 1e-9);
    // The panel stops the motion on the notice; the motor is off.
    m_pMotor->RunMotor(false, true);
    m_pMotor->Stop();
    ASSERT_TRUE(Board().WaitUntil([&] { return m_pThread->GetAck() == THREAD_DO_NOTHING; }, TEST_BOUND_MS));
    EXPECT_TRUE(MotorOff());
    EXPECT_FALSE(PostsOf(WM_SCAN_BAR_WITHDRAW).empty());
}

TEST_F(ApproachEngineTest, LimitsGarbageAndASilentBoardEndTheApproachWithTheMotorOff)
{
    StartThread();
    struct Ending_t
    {
        int iState;
        const char* pszLog;
    };
    const Ending_t endings[] = {{3, nullptr}, {7, "reports the approach state 7"}, {-1, "did not start"}};
    for (const Ending_t& ending : endings)
    {
        ClearPosts();
        if (ending.iState < 0)
            Board().SetNoEcho(DO_CONTROL_OPENED_LOOP);
        ASSERT_TRUE(m_pMotor->RunMotor(true, true));
        if (ending.iState >= 0)
        {
            ASSERT_TRUE(WaitForApproachStart());
            Board().SendWord(DPRAM_WORD_TRANSFER, ending.iState);
            ASSERT_TRUE(WaitForLoopEnd()) << ending.iState;
            EXPECT_EQ(PostsOf(WM_APPROACH_LIMITS_EXCEEDED).size(), 1u);
        }
        else
        {
            ASSERT_TRUE(
                Board().WaitUntil([&] { return LogContains(ending.pszLog) && MotorOff(); }, TEST_BOUND_MS));
        }
        EXPECT_TRUE(!ending.pszLog || LogContains(ending.pszLog));
        EXPECT_TRUE(PostsOf(WM_APPROACH_NOTIFY).empty());
        EXPECT_TRUE(MotorOff()) << ending.iState;
        m_pMotor->RunMotor(false, true);
        ASSERT_TRUE(
            Board().WaitUntil([&] { return m_pThread->GetAck() == THREAD_DO_NOTHING; }, TEST_BOUND_MS));
        Board().SendWord(DPRAM_WORD_TRANSFER, 0);
        Board().SetResponse({DO_CONTROL_OPENED_LOOP, true, 0, {}});
        Board().ClearActionRecords();
    }
}

TEST_F(ApproachEngineTest, ADeafThreadOrAnUnconfirmedWithdrawMovesNoMotor)
{
    StartThread(false);
    SetClockHook(JumpingClock);
    EXPECT_FALSE(m_pMotor->RunMotor(true, true));
    EXPECT_EQ(m_pThread->GetAction(), THREAD_DO_NOTHING);
    EXPECT_FALSE(m_pMotor->IsMotorActionRunning());
    EXPECT_TRUE(MotorOff());
    EXPECT_EQ(CountLogLines("[CApproachMotor::SwitchThreadAction] The DSP thread did not take action 8"), 1);
    SetClockHook(nullptr);
    // The board never confirms the withdraw before a step.
    EXPECT_FALSE(m_pMotor->DoStep(1));
    EXPECT_FALSE(BoardTook(DO_STEP));
    EXPECT_TRUE(LogContains("did not confirm the withdraw"));
}

TEST_F(ApproachEngineTest, AnEngineDestroyedMidApproachStopsTheMotorFirst)
{
    StartThread();
    ASSERT_TRUE(m_pMotor->RunMotor(true, true));
    ASSERT_TRUE(WaitForApproachStart());
    Board().SendWord(DPRAM_WORD_TRANSFER, 5);
    ASSERT_TRUE(Board().WaitUntil([&] { return m_pMotor->GetApproachSamples() > 0; }, TEST_BOUND_MS));
    SetMotor(nullptr);
    m_pMotor.reset();
    EXPECT_EQ(m_pThread->GetAck(), THREAD_DO_NOTHING);
    EXPECT_TRUE(MotorOff());
}

TEST_F(ApproachEngineTest, TheDocumentMakesTheEngineOfItsHeadsApproachType)
{
    SetMotor(nullptr);
    struct Head_t
    {
        const char* pszApproach;
        bool bEngine;
    };
    const Head_t heads[] = {{"Burleigh", true},  {"DC Motor", true},
                            {"Veeco", true},     {"Molecular Imaging Interface Steps", true},
                            {"Inertial", false}, {"Multiple DC Motor", false},
                            {"dc motor", false}};
    for (const Head_t& head : heads)
    {
        m_head.m_strApproach = head.pszApproach;
        {
            CDADoc doc;
            EXPECT_EQ(GetMotor() != nullptr, head.bEngine) << head.pszApproach;
            EXPECT_EQ(dynamic_cast<CApproachSingleMotor*>(GetMotor()) != nullptr, head.bEngine);
        }
        EXPECT_EQ(GetMotor(), nullptr);
    }
    SetMotor(m_pMotor.get());
}
