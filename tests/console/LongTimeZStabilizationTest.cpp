#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <vector>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/LongTimeZStabilizationData.h"
#include "acquisition/Micro.h"
#include "acquisition/ThreadDSP.h"
#include "common/EchoingThread.h"
#include "console/DialogLongTimeZStabilization.h"
#include "controls/NumericEdit.h"
#include "dsp/DspWindowMessages.h"
#include "platform/ui/Dialog.h"
#include "resources/Resource.h"
#include "ui/FrameTest.h"

namespace
{
// The steps the stabilisation asked of the approach panel: wParam 1 towards the sample.
std::mutex g_mxSteps;
std::vector<WPARAM> g_arrSteps;

BOOL RecordStep(int iWindow, UINT message, WPARAM wParam, LPARAM /*lParam*/)
{
    if (iWindow == DSP_WINDOW_APPROACH_MOTOR_DIALOG && message == WM_LONG_TIME_Z_STEP)
    {
        std::lock_guard<std::mutex> lock(g_mxSteps);
        g_arrSteps.push_back(wParam);
    }
    return TRUE;
}

std::vector<WPARAM> Steps()
{
    std::lock_guard<std::mutex> lock(g_mxSteps);
    return g_arrSteps;
}

// The stabilisation registered as the document's, with a microscope object and a DSP thread that
// takes every action it is given.
class LongTimeZStabilizationTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        g_arrSteps.clear();
        SetDspWindowPoster(RecordStep);
        SetMicro(&m_micro);
        SetThreadDSP(&m_thread.Get());
        SetLongTimeZStabilizationData(&m_data);
        m_thread.Get().SetAction(THREAD_DO_SCANXY);
    }
    void TearDown() override
    {
        m_data.SetActive(false);
        SetLongTimeZStabilizationData(nullptr);
        SetThreadDSP(nullptr);
        SetMicro(nullptr);
        SetDspWindowPoster(nullptr);
        SetDialogTestHook(nullptr);
        FrameTest::TearDown();
    }

    CMicro m_micro;
    CEchoingThread m_thread;
    CLongTimeZStabilizationData m_data;
};
} // namespace

TEST_F(LongTimeZStabilizationTest, AStepIsAskedOnlyOutsideTheBandAndBackTowardsItsMiddle)
{
    struct
    {
        int iPercentage;
        int iZ;
        std::vector<WPARAM> arrSteps;
    } const cases[] = {
        {80, 26214, {0}}, {80, 26213, {}}, {80, -26214, {1}}, {80, -26213, {}},
        {0, 1, {0}},      {0, 0, {}},      {100, 32767, {}},  {40, 13107, {0}},
    };
    m_data.SetTime(0);
    EXPECT_FALSE(m_data.CheckZ(32767));
    ASSERT_TRUE(m_data.SetActive(true));
    for (const auto& c : cases)
    {
        g_arrSteps.clear();
        m_data.SetPercentage(c.iPercentage);
        EXPECT_EQ(m_data.CheckZ(c.iZ), !c.arrSteps.empty()) << c.iPercentage << " " << c.iZ;
        EXPECT_EQ(Steps(), c.arrSteps) << c.iPercentage << " " << c.iZ;
    }
    m_data.SetPercentage(150);
    EXPECT_EQ(m_data.GetPercentage(), 100);
}

TEST_F(LongTimeZStabilizationTest, TheWatchTakesTheThreadAndGivesItsActionBack)
{
    ASSERT_TRUE(m_data.SetActive(true));
    EXPECT_TRUE(m_data.IsActive());
    EXPECT_EQ(m_data.GetSavedAction(), THREAD_DO_SCANXY);
    EXPECT_EQ(m_thread.Get().GetAction(), THREAD_DO_GET_Z);
    ASSERT_TRUE(m_data.SetActive(false));
    EXPECT_FALSE(m_data.IsActive());
    EXPECT_EQ(m_thread.Get().GetAction(), THREAD_DO_SCANXY);
}

TEST_F(LongTimeZStabilizationTest, StoppingDuringTheRecoveryEndsTheWaitWithinASecond)
{
    m_data.SetPercentage(10);
    m_data.SetTime(30);
    ASSERT_TRUE(m_data.SetActive(true));
    std::atomic<int> iSlices{0};
    auto checked = std::async(std::launch::async, [&] { return m_data.CheckZ(30000, [&] { ++iSlices; }); });
    // The wait has begun once it rested a slice.
    const auto start = std::chrono::steady_clock::now();
    while (iSlices == 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
        std::this_thread::yield();
    ASSERT_GT(iSlices, 0);
    const auto stop = std::chrono::steady_clock::now();
    m_data.SetActive(false);
    ASSERT_EQ(checked.wait_for(std::chrono::seconds(1)), std::future_status::ready);
    EXPECT_TRUE(checked.get());
    EXPECT_LT(std::chrono::steady_clock::now() - stop, std::chrono::seconds(1));
}

TEST_F(LongTimeZStabilizationTest, TheDialogStartsAndStopsAndHoldsExitWhileItRuns)
{
    m_data.SetPercentage(40);
    m_data.SetTime(5);
    CDialogLongTimeZStabilization dialog;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            CString strText;
            auto text = [&](UINT nID)
            {
                pDialog->GetDlgItem(static_cast<int>(nID))->GetWindowText(strText);
                return strText;
            };
            EXPECT_DOUBLE_EQ(dialog.GetPercentageEdit()->GetValue(), 40.0);
            EXPECT_DOUBLE_EQ(dialog.GetTimeEdit()->GetValue(), 5.0);
            EXPECT_DOUBLE_EQ(dialog.GetTimeEdit()->GetMinimum(), 1.0);
            EXPECT_DOUBLE_EQ(dialog.GetPercentageEdit()->GetMaximum(), 100.0);
            pDialog->SendMessage(
                WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0),
                reinterpret_cast<LPARAM>(
                    pDialog->GetDlgItem(static_cast<int>(IDC_SCROLL_PERCENTAGE))->GetSafeHwnd()));
            EXPECT_EQ(m_data.GetPercentage(), 41);
            EXPECT_EQ(text(IDC_LONG_TIME_Z_STABILIZATION_ACTIVE), "Start");
            pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LONG_TIME_Z_STABILIZATION_ACTIVE, BN_CLICKED), 0);
            EXPECT_TRUE(m_data.IsActive());
            EXPECT_EQ(text(IDC_LONG_TIME_Z_STABILIZATION_ACTIVE), "Stop");
            EXPECT_FALSE(
                pDialog->GetDlgItem(static_cast<int>(IDC_LONG_TIME_Z_STABILIZATION_EXIT))->IsWindowEnabled());
            pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LONG_TIME_Z_STABILIZATION_ACTIVE, BN_CLICKED), 0);
            EXPECT_FALSE(m_data.IsActive());
            EXPECT_TRUE(
                pDialog->GetDlgItem(static_cast<int>(IDC_LONG_TIME_Z_STABILIZATION_EXIT))->IsWindowEnabled());
            pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LONG_TIME_Z_STABILIZATION_EXIT, BN_CLICKED), 0);
        });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}
