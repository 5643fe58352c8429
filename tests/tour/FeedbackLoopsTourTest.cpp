#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "acquisition/2ndFeedback.h"
#include "acquisition/CurveAccessors.h"
#include "acquisition/Feedback.h"
#include "acquisition/FeedbackXY.h"
#include "acquisition/FeedbackZScanner.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/LongTimeZStabilizationData.h"
#include "acquisition/ScanOptions.h"
#include "app/ZoltApp.h"
#include "console/Dialog2ndFeedback.h"
#include "console/DialogFeedback.h"
#include "console/DialogFeedbackAuxiliar.h"
#include "console/DialogFeedbackXY.h"
#include "console/DialogFeedbackZScanner.h"
#include "console/DialogLongTimeZStabilization.h"
#include "console/DialogScanOptions.h"
#include "console/MainDAFrame.h"
#include "console/PSFrameFZ.h"
#include "controls/CustomTabCtrl.h"
#include "controls/DialogLayout.h"
#include "platform/kits/Joystick.h"
#include "platform/win/Rect.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

namespace
{
// The feedback loops' bars on the simulated board and unit, as the microscopist sets the Z loop
// and the auxiliary loops around the scan.
class FeedbackLoopsTour : public TourTest
{
protected:
    CMainDAFrame* DAFrame() const { return App() ? App()->GetMainDAFrame() : nullptr; }
    CZoltDialogBar* Bar(UINT nID) const { return DAFrame() ? DAFrame()->GetViewBar(nID) : nullptr; }
    void Finish()
    {
        OnBox("Are you sure you want to finish acquisition?", IDYES);
        ASSERT_TRUE(Menu("Acquisition/Finish"));
    }
};
} // namespace

TEST_F(FeedbackLoopsTour, TheZLoopIsSetFromTheFeedbackBarAndAskedBeforeItIsRemoved)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(Menu("View/Feedback"));
    auto* pBar = dynamic_cast<CDialogFeedback*>(Bar(ID_CONTROLLER));
    ASSERT_NE(pBar, nullptr);
    ASSERT_TRUE(pBar->IsWindowVisible());
    CFeedback* pFeedback = GetFeedback();
    ASSERT_NE(pFeedback, nullptr);

    CTourControls bar(pBar, CDialogFeedback::CAPTION);
    ASSERT_TRUE(bar.Type(IDC_EDIT_P, "0.75"));
    ASSERT_TRUE(bar.Type(IDC_EDIT_FEEDBACK_SMOOTH_INPUT, "25"));
    // Enter in the tilt applies the whole bar.
    ASSERT_TRUE(bar.Type(IDC_EDIT_FEEDBACK_TILT, "0.05\n"));
    EXPECT_TRUE(WaitFor("the bar applied", [&] { return pFeedback->m_fTiltX == 0.05f; }));
    EXPECT_DOUBLE_EQ(pFeedback->m_lfP, 0.75);
    EXPECT_FLOAT_EQ(pFeedback->m_fSmoothInput, 25.0f);
    EXPECT_FALSE(pBar->GetEdit(CDialogFeedback::EDIT_P)->IsModified());

    ASSERT_TRUE(pFeedback->IsOn());
    OnBox("Removing feedback could Destroy your tip", IDNO);
    ASSERT_TRUE(bar.Press(IDC_BUTTON_FEEDBACK_ON_OFF));
    EXPECT_TRUE(pFeedback->IsOn());
    OnBox("Removing feedback could Destroy your tip", IDYES);
    ASSERT_TRUE(bar.Press(IDC_BUTTON_FEEDBACK_ON_OFF));
    EXPECT_FALSE(pFeedback->IsOn());
    EXPECT_EQ(pBar->GetOnOffIcon(), static_cast<UINT>(IDI_ICON_FEEDBACK_OFF));
    ASSERT_TRUE(bar.Press(IDC_BUTTON_FEEDBACK_ON_OFF));
    EXPECT_TRUE(pFeedback->IsOn());

    ASSERT_TRUE(Menu("View/Feedback"));
    EXPECT_FALSE(pBar->IsWindowVisible());
    Finish();
}

TEST_F(FeedbackLoopsTour, AnAuxiliaryLoopIsSetAndSwitchedFromItsPageAndEachLoopsTabShowsItsPage)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(Menu("View/2nd Feedback"));
    auto* pBar = dynamic_cast<CDialogFeedbackAuxiliar*>(Bar(ID_2nd_CONTROLLER));
    ASSERT_NE(pBar, nullptr);
    ASSERT_TRUE(pBar->IsWindowVisible());
    CDialog2ndFeedback* pPage = pBar->GetPage(0);
    ASSERT_NE(pPage, nullptr);
    C2ndFeedback* pLoop = Get2ndFeedback(0);
    ASSERT_EQ(pPage->GetLoop(), pLoop);

    // The page is laid out in dialog units, as the bar around it.
    CWnd* pUpdate = pPage->GetDlgItem(IDC_BUTTON_UPDATE);
    ASSERT_NE(pUpdate, nullptr);
    CRect rcUpdate;
    pUpdate->GetWindowRect(&rcUpdate);
    pPage->ScreenToClient(&rcUpdate);
    EXPECT_EQ(rcUpdate, DialogUnitRect(88, 110, 52, 12));
    // The loops' tabs are drawn, and a click on "3rd" shows the third loop's page.
    CCustomTabCtrl* pTabs = pBar->GetTabs();
    ASSERT_EQ(pTabs->GetItemCount(), 3);
    const TourPicture_t tabs = Shown(pTabs);
    for (int i = 0; i < 3; ++i)
    {
        CRect rcTab;
        ASSERT_TRUE(pTabs->GetItemRect(i, &rcTab));
        std::set<COLORREF> colours;
        for (int y = rcTab.top; y < rcTab.bottom && y < tabs.cy; ++y)
            for (int x = rcTab.left; x < rcTab.right && x < tabs.cx; ++x)
                colours.insert(tabs.At(x, y));
        EXPECT_GE(colours.size(), 4U) << "tab " << i << " is not drawn";
    }
    const auto TabMiddle = [pTabs](int i)
    {
        CRect rcTab;
        pTabs->GetItemRect(i, &rcTab);
        return CPoint((rcTab.left + rcTab.right) / 2, (rcTab.top + rcTab.bottom) / 2);
    };
    const CPoint third = TabMiddle(1);
    ASSERT_TRUE(Do("the 3rd tab clicked",
                   [&]
                   {
                       tour_input::Click(pTabs, &third);
                       return ::testing::AssertionSuccess();
                   }));
    EXPECT_EQ(pTabs->GetCurrentPage(), pBar->GetPage(1));
    EXPECT_TRUE(pBar->GetPage(1)->IsWindowVisible());
    EXPECT_FALSE(pPage->IsWindowVisible());
    const CPoint second = TabMiddle(0);
    ASSERT_TRUE(Do("the 2nd tab clicked",
                   [&]
                   {
                       tour_input::Click(pTabs, &second);
                       return ::testing::AssertionSuccess();
                   }));
    ASSERT_TRUE(pPage->IsWindowVisible());

    CTourControls page(pPage, CDialog2ndFeedback::CAPTION);
    ASSERT_TRUE(page.Type(IDC_EDIT_FEEDBACK_GAIN, "-4"));
    ASSERT_TRUE(page.Type(IDC_EDIT_I, "5"));
    ASSERT_TRUE(page.Type(IDC_EDIT_P, "20\n"));
    EXPECT_TRUE(WaitFor("the loop's gains stored", [&] { return std::fabs(pLoop->GetP() - 20e-4) < 1e-15; }));
    EXPECT_NEAR(pLoop->GetI(), 5e-4, 1e-15);

    ASSERT_FALSE(pLoop->IsOn());
    ASSERT_TRUE(page.Press(IDC_BUTTON_FEEDBACK_ON_OFF));
    EXPECT_TRUE(pLoop->IsOn());
    EXPECT_EQ(pPage->GetOnOffIcon(), static_cast<UINT>(IDI_ICON_2ND_FEEDBACK_ON));
    // Off: the board ends the loop (the DSP thread does it between lines while a scan runs).
    ASSERT_TRUE(page.Press(IDC_BUTTON_FEEDBACK_ON_OFF));
    EXPECT_TRUE(WaitFor("the loop ended", [&] { return !pLoop->IsOn(); }));
    EXPECT_EQ(pPage->GetOnOffIcon(), static_cast<UINT>(IDI_ICON_2ND_FEEDBACK_OFF));
    Finish();
}

TEST_F(FeedbackLoopsTour, TheScanOptionsBarSwitchesRetraceAndCITS)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(Menu("Scanning/Scan options"));
    CZoltDialogBar* pBar = Bar(ID_SCANNING_GENERAL_SETTINGS);
    ASSERT_NE(pBar, nullptr);
    ASSERT_TRUE(pBar->IsWindowVisible());
    CScanOptions* pOptions = GetScanOptions();
    ASSERT_NE(pOptions, nullptr);

    CTourControls bar(pBar, CDialogScanOptions::CAPTION);
    // The shipped head is a tunnelling one: its bar has only retrace and CITS.
    EXPECT_EQ(bar.GetControl(IDC_CHECK_SCAN_OPTIONS_DYNAMIC), nullptr);
    EXPECT_EQ(bar.GetText(IDC_CHECK_SCAN_OPTIONS_RETRACE), "Retrace: No");
    ASSERT_TRUE(bar.Press(IDC_CHECK_SCAN_OPTIONS_RETRACE));
    EXPECT_TRUE(pOptions->m_bRetraceMode);
    EXPECT_EQ(bar.GetText(IDC_CHECK_SCAN_OPTIONS_RETRACE), "Retrace: Yes");
    ASSERT_TRUE(bar.Press(IDC_CHECK_SCAN_OPTIONS_RETRACE));
    EXPECT_FALSE(pOptions->m_bRetraceMode);
    ASSERT_TRUE(bar.Press(IDC_CHECK_SCAN_OPTIONS_CITS));
    EXPECT_TRUE(CDialogScanOptions::IsCITSMode());
    EXPECT_EQ(bar.GetText(IDC_CHECK_SCAN_OPTIONS_CITS), "CITS: Yes");
    ASSERT_TRUE(bar.Press(IDC_CHECK_SCAN_OPTIONS_CITS));
    EXPECT_FALSE(CDialogScanOptions::IsCITSMode());
    Finish();
}

TEST_F(FeedbackLoopsTour, TheXYClosedLoopIsSwitchedFromItsBar)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(Menu("View/XY Feedback"));
    auto* pBar = dynamic_cast<CDialogFeedbackXY*>(Bar(ID_DIALOG_FEEDBACK_XY));
    ASSERT_NE(pBar, nullptr);
    ASSERT_TRUE(pBar->IsWindowVisible());
    CFeedbackXY* pLoop = GetFeedbackXY();
    ASSERT_NE(pLoop, nullptr);

    CTourControls bar(pBar, CDialogFeedbackXY::CAPTION);
    ASSERT_TRUE(bar.Type(IDC_EDIT_P, "0.5\n"));
    EXPECT_TRUE(WaitFor("the power stored", [&] { return pLoop->m_lfP == 0.5; }));
    ASSERT_TRUE(bar.Press(IDC_BUTTON_FEEDBACK_ON_OFF));
    EXPECT_TRUE(pLoop->IsOn());
    ASSERT_TRUE(bar.Press(IDC_BUTTON_FEEDBACK_ON_OFF));
    EXPECT_EQ(pBar->GetOnOffIcon(), static_cast<UINT>(IDI_ICON_FEEDBACK_XY_OFF));
    EXPECT_TRUE(WaitFor("the loop ended", [&] { return !pLoop->IsOn(); }));
    Finish();
}

TEST_F(FeedbackLoopsTour, TheZScannersClosedLoopIsSetAndSwitchedFromItsBar)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(Menu("View/Z closed loop scanner Feedback"));
    auto* pBar = dynamic_cast<CDialogFeedbackZScanner*>(Bar(ID_DIALOG_FEEDBACK_Z_SCANNER));
    ASSERT_NE(pBar, nullptr);
    ASSERT_TRUE(pBar->IsWindowVisible());
    CFeedbackZScanner* pLoop = GetFeedbackZScanner();
    ASSERT_NE(pLoop, nullptr);

    CTourControls bar(pBar, CDialogFeedbackZScanner::CAPTION);
    ASSERT_TRUE(bar.Type(IDC_EDIT_FEEDBACK_GAIN, "2.5\n"));
    EXPECT_TRUE(WaitFor("the gain stored", [&] { return pLoop->m_lfGain == 2.5; }));
    ASSERT_TRUE(bar.Press(IDC_RADIO_FEEDBACK_Z_SCANNER_WHEN_MAIN_IS_OFF));
    EXPECT_FALSE(pLoop->IsAlwaysOn());
    ASSERT_TRUE(bar.Press(IDC_BUTTON_FEEDBACK_ON_OFF));
    EXPECT_TRUE(pLoop->IsOn());
    EXPECT_EQ(pBar->GetKindText(), "Z closed loop scanner:  On");
    ASSERT_TRUE(bar.Press(IDC_BUTTON_FEEDBACK_ON_OFF));
    EXPECT_TRUE(WaitFor("the loop ended", [&] { return !pLoop->IsOn(); }));
    Finish();
}

TEST_F(FeedbackLoopsTour, TheLongTimeZStabilisationStartsAndStopsFromItsDialog)
{
    // A force head, whose FZ curves may run.
    ChooseShippedHead(1);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    CLongTimeZStabilizationData* pData = GetLongTimeZStabilizationData();
    ASSERT_NE(pData, nullptr);
    ASSERT_TRUE(Menu("View/FZ"));
    const CWnd* pCurves = DAFrame()->GetCurveFrame(CURVE_KIND_FZ);
    ASSERT_NE(pCurves, nullptr);
    ASSERT_TRUE(pCurves->IsWindowEnabled());
    // A gamepad reading the acquisition's controller.
    CJoystick gamepad(nullptr, 50);
    DAFrame()->m_pJoystick = &gamepad;
    bool bRunning = false;
    OnDialog(CDialogLongTimeZStabilization::CAPTION,
             [&](CTourControls& dialog)
             {
                 // Neither a curve nor the gamepad may move the tip the dialog holds.
                 EXPECT_FALSE(pCurves->IsWindowEnabled());
                 EXPECT_TRUE(WaitFor("the gamepad paused", [&] { return !gamepad.IsPolling(); }));
                 // Beside the explanation, its example of a band of 40 %.
                 auto* pDialog = dynamic_cast<CDialogLongTimeZStabilization*>(dialog.GetWindow());
                 ASSERT_NE(pDialog, nullptr);
                 EXPECT_EQ(pDialog->GetPicture().GetBitmapID(), static_cast<UINT>(IDB_BITMAP_ZSTABILIZATION));
                 EXPECT_GE(Shown(&pDialog->GetPicture()).CountColours(), 5);
                 EXPECT_EQ(dialog.GetText(IDC_EDIT_PERCENTAGE), "40");
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_PERCENTAGE, "60"));
                 EXPECT_TRUE(dialog.Press(IDC_LONG_TIME_Z_STABILIZATION_ACTIVE));
                 bRunning = pData->IsActive();
                 EXPECT_EQ(dialog.GetText(IDC_LONG_TIME_Z_STABILIZATION_ACTIVE), "Stop");
                 EXPECT_FALSE(dialog.IsEnabled(IDC_LONG_TIME_Z_STABILIZATION_EXIT));
                 EXPECT_TRUE(dialog.Press(IDC_LONG_TIME_Z_STABILIZATION_ACTIVE));
                 EXPECT_TRUE(dialog.Press(IDC_LONG_TIME_Z_STABILIZATION_EXIT));
             });
    ASSERT_TRUE(Menu("View/Long Time Z Stabilization"));
    EXPECT_TRUE(bRunning);
    EXPECT_FALSE(pData->IsActive());
    EXPECT_EQ(pData->GetPercentage(), 60);
    EXPECT_TRUE(pCurves->IsWindowEnabled());
    EXPECT_TRUE(WaitFor("the gamepad back", [&] { return gamepad.IsPolling(); }));
    DAFrame()->m_pJoystick = nullptr;
    ASSERT_TRUE(Menu("View/FZ"));
    Finish();
}
