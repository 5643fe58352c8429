#include <gtest/gtest.h>

#include <QTimer>

#include <atomic>
#include <functional>

#include "common/GuiTest.h"
#include "common/ZoltAppTest.h"
#include "platform/kits/ProgressCtrlX.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessagePump.h"
#include "platform/win/Time.h"
#include "process/DialogDoingProcess.h"
#include "process/GraphProcessContextInterface.h"
#include "process/TestProcess.h"
#include "resources/Resource.h"

namespace
{
std::atomic<ULONGLONG> g_now{1000};
ULONGLONG FakeClock()
{
    return g_now;
}

// A dialog whose update pass was not run within this bound has failed its test.
constexpr int DIALOG_BOUND_MS = 10000;
constexpr int TIMED_OUT = -2;

class DialogDoingProcessTest : public ZoltAppTest
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        ASSERT_TRUE(CGuiApplication::StartForTests());
        g_now = 1000;
        SetClockHook(&FakeClock);
    }
    void TearDown() override
    {
        SetDialogTestHook({});
        SetClockHook(nullptr);
        PumpPendingMessages();
        ZoltAppTest::TearDown();
    }

    static CString ItemText(CDialog* pDialog, int nID)
    {
        CString strText;
        pDialog->GetDlgItemText(nID, strText);
        return strText;
    }
    // The dialog ends with TIMED_OUT unless something else ends it first.
    static void BoundDialog(CDialog* pDialog)
    {
        // A handle is never reused: a dialog gone by then is not found.
        const HWND hWnd = pDialog->m_hWnd;
        QTimer::singleShot(DIALOG_BOUND_MS,
                           [hWnd]
                           {
                               if (auto* pStill = dynamic_cast<CDialog*>(CWnd::FromHandle(hWnd)))
                                   pStill->EndDialog(TIMED_OUT);
                           });
    }

    CGraphProcessContextInterface m_context{nullptr, nullptr, nullptr};
};
} // namespace

TEST(DialogDoingProcessTextTest, TimesReadMinutesAndSecondsAndTheEstimateWaitsForWorkDone)
{
    const struct
    {
        int iMilliseconds;
        const char* pszExpected;
    } times[] = {
        {75500, "1:15"}, {0, "0:00"}, {59999, "0:59"}, {60000, "1:00"}, {3600000, "60:00"}, {-5, "0:00"},
    };
    for (const auto& entry : times)
        EXPECT_EQ(CDialogDoingProcess::FormatTime(entry.iMilliseconds), entry.pszExpected)
            << entry.iMilliseconds;

    const struct
    {
        int iElapsedMs;
        int iDone;
        int iTotal;
        const char* pszExpected;
    } estimates[] = {
        {3000, 25, 100, "0:12"},   {3000, 0, 100, "--:--"}, {3000, 5, 0, "--:--"},
        {90000, 100, 100, "1:30"}, {1000, 3, 7, "0:02"},    {2000000000, 1, 2000000000, "35791:23"},
    };
    for (const auto& entry : estimates)
        EXPECT_EQ(CDialogDoingProcess::FormatEstimate(entry.iElapsedMs, entry.iDone, entry.iTotal),
                  entry.pszExpected)
            << entry.iElapsedMs << " " << entry.iDone << "/" << entry.iTotal;
}

TEST_F(DialogDoingProcessTest, AQuarterDoneAfterThreeSecondsReadsTwelveSecondsAndStopCancels)
{
    m_context.SetTotal(100, nullptr);
    for (int i = 0; i < 25; ++i)
        m_context.IncrementProgress(nullptr);
    g_now = 4000;
    CString strCaption;
    CString strElapsed;
    CString strEstimated;
    CString strStop;
    int iPosition = -1;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            pDialog->UpdateDialogControls(pDialog, FALSE);
            pDialog->GetWindowText(strCaption);
            strElapsed = ItemText(pDialog, IDC_STATIC_DOING_PROCESS_ELAPSED_TIME);
            strEstimated = ItemText(pDialog, IDC_STATIC_DOING_PROCESS_ESTIMATED_TIME);
            if (auto* pBar = dynamic_cast<CProgressCtrlX*>(pDialog->GetDlgItem(IDC_PROGRESS_DOING_PROCESS)))
                iPosition = pBar->GetPos();
            strStop = ItemText(pDialog, IDCANCEL);
            if (auto* pStop = dynamic_cast<CButton*>(pDialog->GetDlgItem(IDCANCEL)))
                pStop->Click();
        });
    CDialogDoingProcess dialog(&m_context, 1000);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(strCaption, "Doing process...");
    EXPECT_EQ(strElapsed, "Elapsed Time: 0:03");
    EXPECT_EQ(strEstimated, "Estimated Time: 0:12");
    EXPECT_EQ(iPosition, 25);
    EXPECT_EQ(strStop, "&Stop");
}

TEST_F(DialogDoingProcessTest, NothingDoneYetGivesNoEstimate)
{
    m_context.SetTotal(100, nullptr);
    g_now = 2500;
    CString strEstimated;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            pDialog->UpdateDialogControls(pDialog, FALSE);
            strEstimated = ItemText(pDialog, IDC_STATIC_DOING_PROCESS_ESTIMATED_TIME);
            pDialog->EndDialog(IDCANCEL);
        });
    CDialogDoingProcess dialog(&m_context, 1000);
    dialog.DoModal();
    EXPECT_EQ(strEstimated, "Estimated Time: --:--");
}

TEST_F(DialogDoingProcessTest, TheDialogClosesItselfWithOkOnceTheWorkIsDone)
{
    m_context.SetTotal(4, nullptr);
    m_context.IncrementProgress(nullptr);
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            BoundDialog(pDialog);
            // The worker finishes; the dialog's own update passes notice.
            for (int i = 0; i < 3; ++i)
                m_context.IncrementProgress(nullptr);
        });
    CDialogDoingProcess dialog(&m_context, 1000);
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

TEST_F(DialogDoingProcessTest, StopInTheFrameworksDialogStopsASlowRun)
{
    SetDialogTestHook(
        [](CDialog* pDialog)
        {
            BoundDialog(pDialog);
            pDialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
        });
    CCountedGraph input;
    CTestProcess process(100000, 1.0);
    process.m_onStep = [](CGraphProcessContextInterface*, int i)
    {
        if (i == 2)
            g_now += 3000;
        Sleep(1);
    };
    CGraph* pOutput = nullptr;
    EXPECT_EQ(process.Run(&input, &pOutput, true), GRAPH_PROCESS_RESULT_NOT_FINISHED);
    EXPECT_EQ(pOutput, nullptr);
    EXPECT_EQ(process.GetContext(), nullptr);
}
