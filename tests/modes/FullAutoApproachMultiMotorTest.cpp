#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "acquisition/ApproachMultipleMotorQvrn.h"
#include "controls/ButtonMaxMinLevel.h"
#include "data/CurveButtonPreviewWithTools.h"
#include "dsp/DPRam.h"
#include "dsp/DspFirmware.h"
#include "dsp/DspWindowMessages.h"
#include "modes/DialogMultipleMotorQvrn.h"
#include "modes/FullAutoApproachInterface.h"
#include "modes/MultipleMotorPanelFixture.h"
#include "platform/win/Time.h"

namespace
{
// The fixed pauses of the procedure pass at once; the polls of the handshakes keep their millisecond.
void ShortSleep(DWORD dwMs)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(dwMs >= 100 ? 0 : dwMs));
}

// The posts of the engine to its windows, as they would be delivered.
struct Post_t
{
    int iWindow;
    UINT message;
    WPARAM wParam;
};
std::mutex g_postsMutex;
std::vector<Post_t> g_arrPosts;

BOOL KeepPost(int iWindow, UINT message, WPARAM wParam, LPARAM)
{
    const std::lock_guard<std::mutex> lock(g_postsMutex);
    g_arrPosts.push_back({iWindow, message, wParam});
    return TRUE;
}

bool WasPosted(int iWindow, UINT message, WPARAM wParam)
{
    const std::lock_guard<std::mutex> lock(g_postsMutex);
    for (const Post_t& post : g_arrPosts)
        if (post.iWindow == iWindow && post.message == message && post.wParam == wParam)
            return true;
    return false;
}

// A host without a window of its own, as the wizard's approach step is one: the procedure drives
// the engine of the head, and the host only answers with the wizard's fixed values.
class CTestFullAutoHost : public CFullAutoApproachInterface
{
public:
    CTestFullAutoHost() : CFullAutoApproachInterface(nullptr, nullptr) {}
    int GetPreviewId() const override { return 0; }
    int GetBarId() const override { return 0; }
    int GetApproachButtonId() const override { return 0; }
    int GetWithdrawButtonId() const override { return 0; }
    int GetScaleBarId() const override { return 0; }
    CButtonMaxMinLevel& GetZBar() override { return m_bar; }
    CCurveButtonPreviewWithTools& GetCurvePreview() override { return m_preview; }
    void GetStaticAfmParameters(StaticAfmParameters_t& parameters) const override
    {
        parameters = {CMeasure(50.0, "\xB5m/s"), 50, 20.0, 50.0, true, 0.5, 60.0, 30.0};
    }
    void GetDynamicAfmParameters(DynamicAfmParameters_t& parameters) const override
    {
        parameters = {CMeasure(50.0, "\xB5m/s"), 50, 5.0, 1.0, 20.0, true, 0.5, 60.0, 30.0};
    }
    void GetStmParameters(StmParameters_t& parameters) const override { parameters = {}; }
    void ReportNotInRange() override {}
    void SetDone(bool) override {}
    void ShowResult(bool) override {}
    void OnSuccess() override {}
    bool GetThresholds(Thresholds_t&) const override { return false; }
    void BeforeStmEvaluation() override {}
    void EnableNavigation(bool) override {}
    CString GetApproachCaption() const override { return "Approach"; }
    bool UpdatesApproachSign() const override { return false; }
    void OnResult(int) override {}
    bool DrivesButtonTexts() const override { return false; }
    bool EchoesThresholds() const override { return false; }
    void SetStatusText(const CString&) override {}
    bool CheckZGain(int&) const override { return true; }
    bool AskLowZGain(int) override { return true; }
    void DrawHostZBar() override {}

private:
    CButtonMaxMinLevel m_bar;
    CCurveButtonPreviewWithTools m_preview;
};

// An AFM head with three step motors ("Multiple Motor") whose approach is negative, its engine
// over the scripted board and a running DSP thread; the Z piezo stands stretched out (far).
class FullAutoApproachMultiMotorTest
    : public MultipleMotorPanelTest<CApproachMultipleMotorQvrn, CDialogMultipleMotorQvrn>
{
protected:
    void SetUp() override
    {
        MultipleMotorPanelTest::SetUp();
        SetSleepHook(ShortSleep);
        m_head.m_strType = "AFM";
        m_head.m_iApproachSign = -1;
        SetUpFor("Multiple Motor");
        const int iFarWord = 62767 - 32767;
        Board().SendWord(DPRAM_WORD_BLOCK_INT, iFarWord);
        ASSERT_TRUE(Board().WaitUntil([&] { return m_pDPRam->GetWord5() == iFarWord; }, TEST_BOUND_MS));
    }
    void TearDown() override
    {
        SetSleepHook(nullptr);
        MultipleMotorPanelTest::TearDown();
    }
    // The three Z motors' signed directions, as the motor driver gets them.
    bool AllZMotors(int iDirection) const
    {
        for (int i = 0; i < CApproachMultipleMotor::Z_MOTORS; ++i)
            if (m_pEngine->GetZDirection(i) != iDirection)
                return false;
        return true;
    }

    CTestFullAutoHost m_host;
};
} // namespace

// The panel's last choice may have been one motor, or all three moving the other way: the
// procedure takes all three in its own direction, so that its withdraw never drives a motor
// towards the sample, and the withdraw is the motors' own motion, ended by the driver's stop.
TEST_F(FullAutoApproachMultiMotorTest, TheProcedureMovesAllThreeZMotorsInItsOwnDirection)
{
    // Towards the sample is -1 on this head: its approach sign turns the step motors.
    m_pEngine->SetAllZMotors(false, false);
    m_pEngine->SetZMotor(false, 1, true);
    ASSERT_TRUE(m_host.OnApproachButton(true, true));
    EXPECT_TRUE(AllZMotors(-1));
    EXPECT_EQ(m_pEngine->GetSamplesPerStep(), 2);
    EXPECT_TRUE(ThreadIn(THREAD_DO_MOVE_FORWARD_DCMOTOR));
    EXPECT_FALSE(m_host.OnApproachButton(true, false));
    EXPECT_TRUE(MotorAtRest());

    m_pEngine->SetAllZMotors(true, true);
    m_host.OnWithdrawButton(true, true);
    EXPECT_TRUE(AllZMotors(1));
    ASSERT_TRUE(ThreadIn(THREAD_DO_MULTIMOTOR_MOTION));
    EXPECT_TRUE(m_pEngine->IsMotionRunning());
    m_host.OnWithdrawButton(true, false);
    EXPECT_FALSE(m_pEngine->IsMotionRunning());
    EXPECT_EQ(m_pThread->GetAck(), THREAD_DO_SCANXY);
    EXPECT_TRUE(MotorAtRest());
}

// The wizard's step hosts the procedure on an engine that has no process of its own for it: while
// the step takes the notices, the engine's report that it reached the set point comes to it as
// the procedure's notice, not as the approach panel's.
TEST_F(FullAutoApproachMultiMotorTest, WhileTheWizardsStepTakesTheNoticesTheInRangeReportGoesToIt)
{
    CWnd page;
    ASSERT_TRUE(page.CreateEx(0, nullptr, "step", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    {
        const std::lock_guard<std::mutex> lock(g_postsMutex);
        g_arrPosts.clear();
    }
    SetDspWindowPoster(KeepPost);
    SetDspWindow(DSP_WINDOW_WIZARD_APPROACH_PAGE, page.GetSafeHwnd());
    ASSERT_TRUE(m_host.OnApproachButton(true, true));
    ASSERT_TRUE(ThreadIn(THREAD_DO_MOVE_FORWARD_DCMOTOR));
    ASSERT_TRUE(WaitForBoardAction(DO_WAIT_FOR_CURRENT));
    Board().SendWord(DPRAM_WORD_TRANSFER, DSP_APPROACH_SET_POINT_REACHED);
    EXPECT_TRUE(Board().WaitUntil(
        [] { return WasPosted(DSP_WINDOW_WIZARD_APPROACH_PAGE, WM_FULL_AUTO_APPROACH_IN_RANGE, 1); },
        TEST_BOUND_MS));
    EXPECT_FALSE(WasPosted(DSP_WINDOW_APPROACH_MOTOR_DIALOG, WM_APPROACH_NOTIFY,
                           reinterpret_cast<WPARAM>(CApproachMotor::IN_RANGE_TEXT)));
    m_host.OnApproachButton(true, false);
    SetDspWindow(DSP_WINDOW_WIZARD_APPROACH_PAGE, nullptr);
    SetDspWindowPoster(nullptr);
    page.DestroyWindow();
    EXPECT_TRUE(MotorAtRest());
}
