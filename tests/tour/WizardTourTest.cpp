#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <regex>
#include <string>

#include "acquisition/DriftCorrectionSettings.h"
#include "acquisition/Feedback.h"
#include "acquisition/GainsManager.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/Topo.h"
#include "acquisition/ViewerChannelSettings.h"
#include "acquisition/ViewerSettings.h"
#include "common/LogLines.h"
#include "common/TestVideoCapture.h"
#include "console/ConsoleAccessors.h"
#include "console/DialogDriftCorrectionSettings.h"
#include "console/GeneralScreenView.h"
#include "console/MainDAFrame.h"
#include "console/TopoDlgBar.h"
#include "console/WebCamView.h"
#include "controls/NumericColorEdit.h"
#include "modes/wizard/DialogWizardDA.h"
#include "modes/wizard/WizardDAData.h"
#include "platform/ui/Document.h"
#include "platform/ui/MDIChildWnd.h"
#include "resources/Resource.h"
#include "shell/ZoltToolBar.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"
#include "tour/WizardSheetTour.h"

namespace
{
// The acquisition in wizard mode on the simulated board, as a new user meets it.
class WizardTour : public TourTest
{
protected:
    // The user left wizard mode as the default acquisition, without being asked again.
    void ChooseWizardMode() const
    {
        std::ofstream user(ProgramFolder() / "Ini" / "Zolt.ini");
        user << "[Acquisition Settings]\n\n    Advanced acquisition as default: No\n"
                "    Ask for the default acquisition every time?: No\n";
    }
};
} // namespace

TEST_F(WizardTour, TheWizardBarSetsTheImageQualityOfTheRunningScanAndAZoomAsksItToLevelTheNewArea)
{
    ChooseWizardMode();
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    CMainDAFrame* pFrame = GetMainDAFrame();
    ASSERT_NE(pFrame, nullptr);
    ASSERT_TRUE(pFrame->m_bIsWizardDAFrame) << "the saved choice did not start wizard mode";
    auto* pBar = dynamic_cast<CDialogWizardDA*>(pFrame->m_pWizardDialogDA);
    ASSERT_NE(pBar, nullptr) << "the acquisition made no wizard bar";
    ASSERT_TRUE(WaitFor("the wizard bar shown", [&] { return pBar->IsWindowVisible() != FALSE; }));
    ASSERT_NE(GetWizardDAData(), nullptr) << "the acquisition document has no wizard data";
    const CTourControls bar(pBar, "the wizard bar");
    EXPECT_EQ(Title(pBar), CString(CDialogWizardDA::CAPTION));

    ASSERT_TRUE(Do("Optimum quality", [&] { return bar.Press(IDC_RADIO_Q_OPTIMUM); }));
    const CTopo* pTopo = GetTopo();
    ASSERT_NE(pTopo, nullptr);
    EXPECT_EQ(pTopo->m_iPoints, 1024);
    EXPECT_EQ(GetWizardDAData()->m_iQuality, WIZARD_QUALITY_OPTIMUM);
    ASSERT_TRUE(Do("Preview quality", [&] { return bar.Press(IDC_RADIO_Q_PREVIEW); }));
    EXPECT_EQ(pTopo->m_iPoints, 256);
    // The scan takes the speed the board allows nearest to the preset's.
    EXPECT_NEAR(pTopo->m_lfFrequency, 3.0, 0.05);
    // The progress bar's tooltip tells the time left of the image being scanned.
    EXPECT_TRUE(std::regex_match(std::string(pBar->GetToolTipHeader(IDC_PROGRESS_DIALOG_DAW).GetString()),
                                 std::regex("([1-9][0-9]* min, )?[0-9]+ sec to go")))
        << pBar->GetToolTipHeader(IDC_PROGRESS_DIALOG_DAW).GetString();

    // The position moves keep the scan where the buttons say.
    const double lfSize = pTopo->GetSize();
    ASSERT_TRUE(Do("Move right", [&] { return bar.Press(IDC_WIZARD_BUTTON_RIGHT); }));
    EXPECT_NEAR(GetXOffset(), 0.1 * lfSize, 1e-6);
    ASSERT_TRUE(Do("Center", [&] { return bar.Press(IDC_WIZARD_BUTTON_CENTER); }));
    EXPECT_NEAR(GetXOffset(), 0.0, 1e-9);

    // A new size, and the general screen's Zoom, which takes its square: each time the wizard is
    // asked to level the new area; the simulated board measures nothing, so it is not swept.
    constexpr char NO_TILT[] = "[WIZARD] No tilt adjustment without a board that measures";
    const int iAsked = CountLogLines(NO_TILT);
    ASSERT_TRUE(bar.Type(IDC_WIZARD_EDIT_SIZE, "1000\n"));
    ASSERT_TRUE(WaitFor("the 1000 nm scan", [&] { return std::abs(pTopo->GetSize() - 1000.0) < 1e-6; }))
        << pTopo->GetSize();
    EXPECT_EQ(CountLogLines(NO_TILT), iAsked + 1);
    auto* pScreen = dynamic_cast<CGeneralScreenView*>(pFrame->GetChannelViewer(0));
    ASSERT_NE(pScreen, nullptr);
    const RECT image = pScreen->GetImageRect(0);
    const auto ClickAt = [&](double u, double v)
    {
        const POINT point{image.left + static_cast<LONG>(std::lround((image.right - image.left) * u)),
                          image.top + static_cast<LONG>(std::lround((image.bottom - image.top) * v))};
        return Do("a click in the general screen's image",
                  [&]
                  {
                      tour_input::Click(pScreen, &point);
                      return ::testing::AssertionSuccess();
                  });
    };
    ASSERT_TRUE(ToolBarButton(ID_CHANNEL_ZOOM));
    ASSERT_TRUE(ClickAt(0.5, 0.5));
    ASSERT_TRUE(ClickAt(0.75, 0.75));
    EXPECT_TRUE(WaitFor("the zoomed scan", [&] { return std::abs(pTopo->GetSize() - 500.0) < 10.0; }))
        << pTopo->GetSize();
    EXPECT_EQ(CountLogLines(NO_TILT), iAsked + 2);

    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

TEST_F(WizardTour, TheAcquisitionMenuSwitchesBetweenTheWizardAndTheAdvancedFace)
{
    {
        std::ofstream user(ProgramFolder() / "Ini" / "Zolt.ini");
        user << "[Acquisition Settings]\n\n    Advanced acquisition as default: Yes\n"
                "    Ask for the default acquisition every time?: No\n"
                "    Show how to return to the Acquisition Wizard?: Yes\n\n"
                // The shipped AFM head, which approaches by its DC motor.
                "[Heads]\n\n    Active head: 1\n";
        // The camera window's toolbar, without Reset size in the advanced face and without
        // Snapshot in the wizard.
        std::ofstream toolbars(ProgramFolder() / "Ini" / "Toolbar.ini");
        toolbars << "[Toolbars Hide/Show Button]\n\n    Optical Microscope Toolbar DA Hide: "
                 << ID_WEBCAM_RESET_SIZE
                 << "\n    Optical Microscope Toolbar DAW Hide: " << ID_BUTTON_WEBCAM_SAVE_PICTURE << "\n";
    }
    const CTestVideoCapture camera({});
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    CMainDAFrame* pFrame = GetMainDAFrame();
    ASSERT_NE(pFrame, nullptr);
    ASSERT_FALSE(pFrame->m_bIsWizardDAFrame) << "the saved choice did not start advanced mode";
    ASSERT_NE(pFrame->m_pWizardDialogDA, nullptr);
    ASSERT_NE(pFrame->m_pTopoDlgBar, nullptr);
    ASSERT_TRUE(
        WaitFor("the scan bar shown", [&] { return pFrame->m_pTopoDlgBar->IsWindowVisible() != FALSE; }));
    // The camera window stays open over the changes of mode; its toolbar follows each.
    ASSERT_TRUE(Menu("View/Optical Microscope"));
    const auto CameraButtonHidden = [pFrame](UINT nID)
    {
        const auto* pView =
            pFrame->m_pWebCamDoc ? dynamic_cast<CWebCamView*>(pFrame->m_pWebCamDoc->GetFirstView()) : nullptr;
        const CZoltToolBar* pBar = pView ? pView->GetToolBar() : nullptr;
        return pBar && pBar->IsButtonHidden(pBar->CommandToIndex(nID));
    };
    EXPECT_TRUE(CameraButtonHidden(ID_WEBCAM_RESET_SIZE));
    EXPECT_FALSE(CameraButtonHidden(ID_BUTTON_WEBCAM_SAVE_PICTURE));

    ASSERT_TRUE(Menu("Acquisition/Wizard Mode"));
    EXPECT_TRUE(pFrame->m_bIsWizardDAFrame);
    EXPECT_TRUE(WaitFor("the wizard bar shown",
                        [&] { return pFrame->m_pWizardDialogDA->IsWindowVisible() != FALSE; }));
    EXPECT_FALSE(pFrame->m_pTopoDlgBar->IsWindowVisible());
    EXPECT_FALSE(CameraButtonHidden(ID_WEBCAM_RESET_SIZE));
    EXPECT_TRUE(CameraButtonHidden(ID_BUTTON_WEBCAM_SAVE_PICTURE));

    OnBox("look up for the wizard's blue hat in the toolbar.", IDOK);
    ASSERT_TRUE(Menu("Acquisition/Change Mode"));
    EXPECT_FALSE(pFrame->m_bIsWizardDAFrame);
    EXPECT_TRUE(
        WaitFor("the scan bar back", [&] { return pFrame->m_pTopoDlgBar->IsWindowVisible() != FALSE; }));
    EXPECT_FALSE(pFrame->m_pWizardDialogDA->IsWindowVisible());
    EXPECT_TRUE(CameraButtonHidden(ID_WEBCAM_RESET_SIZE));
    EXPECT_FALSE(CameraButtonHidden(ID_BUTTON_WEBCAM_SAVE_PICTURE));
    ASSERT_TRUE(Menu("View/Optical Microscope"));

    // A retrace scan keeps the acquiring face out of the wizard, with its reason.
    ASSERT_NE(GetScanOptions(), nullptr);
    GetScanOptions()->m_bRetraceMode = true;
    OnBox("Please, disable the Retrace scan to allow the 'Wizard Mode'.", IDOK);
    ASSERT_TRUE(Menu("Acquisition/Wizard Mode"));
    EXPECT_FALSE(pFrame->m_bIsWizardDAFrame);
    GetScanOptions()->m_bRetraceMode = false;

    // The advanced face asks before it finishes.
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

TEST_F(WizardTour, TheWizardFaceScansTheFlattenedTopographyAndALaterLoadOfItOnlyResumesTheScan)
{
    {
        std::ofstream user(ProgramFolder() / "Ini" / "Zolt.ini");
        user << "[Acquisition Settings]\n\n    Advanced acquisition as default: Yes\n"
                "    Ask for the default acquisition every time?: No\n"
                "    Show how to return to the Acquisition Wizard?: No\n\n"
                "[Heads]\n\n    Active head: 1\n";
    }
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    CMainDAFrame* pFrame = GetMainDAFrame();
    ASSERT_NE(pFrame, nullptr);
    ASSERT_FALSE(pFrame->m_bIsWizardDAFrame);
    ASSERT_NE(GetTopoDlgBar(), nullptr);
    const CTourControls scanBar(GetTopoDlgBar(), CTopoDlgBar::CAPTION);
    ASSERT_TRUE(scanBar.Type(IDC_FREQ, "100"));
    ASSERT_TRUE(scanBar.Press(IDSEND));
    auto* pScreen = dynamic_cast<CGeneralScreenView*>(pFrame->GetChannelViewer(0));
    ASSERT_NE(pScreen, nullptr);
    CFrameWnd* pScreenFrame = pScreen->GetParentFrame();
    ASSERT_NE(pScreenFrame, nullptr);
    EXPECT_EQ(Title(pScreenFrame), CString(GENERAL_SCREEN_TITLE));

    // The advanced face's own choices, which the wizard replaces: a scan up and down, forward
    // only, with sharp turns; P and I free; fixed gains; the Z drift corrected along the image.
    CScanOptions* pOptions = GetScanOptions();
    CFeedback* pFeedback = GetFeedback();
    CGainsManager* pGains = GetGainsManager();
    const CDriftCorrectionSettings* pDrift = GetDriftCorrectionSettings();
    ASSERT_TRUE(pOptions && pFeedback && pGains && pDrift);
    pOptions->SetYScanMode(2);
    pOptions->SetXScanMode(X_SCAN_ONLY_FORWARD);
    pOptions->SetRoundPercent(5.0, false);
    pFeedback->m_bPIConnected = false;
    pGains->SetAutomatic(false);
    ASSERT_TRUE(Menu("Scanning/Offsets"));
    CDialogDriftCorrectionSettings* pDriftBar = GetDialogDriftCorrectionSettings();
    ASSERT_NE(pDriftBar, nullptr);
    const CTourControls driftBar(pDriftBar, CDialogDriftCorrectionSettings::CAPTION);
    ASSERT_TRUE(driftBar.Press(IDC_CHECK_CONTINUOUS_DRIFT_CORRECTION_ACTIVE_Z));
    ASSERT_TRUE(pDrift->m_bContinuousZ);
    CViewerChannelSettings* pSlot = pScreen->GetWindowSettings(0)->GetChannelSettings(0);
    pSlot->m_strFilter = "None";

    ASSERT_TRUE(Menu("Acquisition/Wizard Mode"));
    ASSERT_TRUE(pFrame->m_bIsWizardDAFrame);
    EXPECT_EQ(Title(pScreenFrame), CString("Topography (nm): Flattened"));
    EXPECT_EQ(pSlot->GetChannelName(), CString("Topography"));
    EXPECT_EQ(pSlot->GetUnit(), CString("nm"));
    EXPECT_EQ(pSlot->m_strFilter, CString("Plane"));
    EXPECT_EQ(pOptions->m_iYScanMode.load(), 0);
    EXPECT_EQ(pOptions->m_iXScanMode.load(), X_SCAN_FORWARD_BACKWARD);
    EXPECT_DOUBLE_EQ(pOptions->m_lfRoundPercent.load(), 20.0);
    EXPECT_TRUE(pFeedback->m_bPIConnected);
    EXPECT_DOUBLE_EQ(pFeedback->m_lfPIFactor.load(), CWizardDAData::GetFeedbackRatio());
    EXPECT_TRUE(pGains->IsAutomatic());
    EXPECT_TRUE(GetTopo()->m_bResumeScan);
    EXPECT_EQ(GetThreadDSP()->GetAction(), THREAD_DO_SCANXY);
    EXPECT_TRUE(
        WaitFor("the Z drift no longer corrected along the image", [&] { return !pDrift->m_bContinuousZ; }));
    EXPECT_FALSE(driftBar.IsChecked(IDC_CHECK_CONTINUOUS_DRIFT_CORRECTION_ACTIVE_Z));
    EXPECT_TRUE(WaitFor("the Z offset corrected between images",
                        [&] { return pDrift->m_bAutoZOffsetCorrection.load(); }));
    EXPECT_TRUE(driftBar.IsChecked(IDC_CHECK_AUTO_Z_OFFSET_CORRECTION));
    // The wizard's windows are tiled: the general screen, alone, fills the client.
    CRect client;
    CWnd::FromHandle(pFrame->m_hWndMDIClient)->GetClientRect(&client);
    EXPECT_TRUE(WaitFor("the windows tiled",
                        [&]
                        {
                            CRect rect;
                            pScreenFrame->GetWindowRect(&rect);
                            return rect.Height() == client.Height();
                        }));

    // The user pauses the scan and looks at the derivative; a wizard step closed again resumes
    // the scan and leaves the rest as it is.
    ASSERT_TRUE(Activate(dynamic_cast<CMDIChildWnd*>(pScreenFrame)));
    ASSERT_TRUE(ToolBarButton(ID_CHANNEL_STOP_GO));
    ASSERT_TRUE(GetMicro()->IsPaused());
    pSlot->m_strFilter = "Deri";
    pOptions->SetYScanMode(2);
    OnDialog(WIZARD_CAPTION, [](CTourControls& sheet) { ASSERT_TRUE(sheet.Press(IDCANCEL)); });
    ASSERT_TRUE(ToolBarButton(ID_BUTTON_WIZARD_LASER));
    EXPECT_FALSE(GetMicro()->IsPaused());
    EXPECT_EQ(GetThreadDSP()->GetAction(), THREAD_DO_SCANXY);
    EXPECT_EQ(pSlot->m_strFilter, CString("Deri"));
    EXPECT_EQ(pOptions->m_iYScanMode.load(), 2);

    ASSERT_TRUE(Menu("Acquisition/Advanced Mode"));
    EXPECT_EQ(Title(pScreenFrame), CString(GENERAL_SCREEN_TITLE));
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

// The wizard bar's feedback power sets P and, linked at the wizard's ratio, I; its auto-feedback
// button starts the search of a better power, which the bar shows by its adjusting look, and a
// second press stops it and gives the bar its idle look back.
TEST_F(WizardTour, TheWizardBarsFeedbackPowerSetsPAndIAndItsSearchStartsAndStops)
{
    ChooseWizardMode();
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    CMainDAFrame* pFrame = GetMainDAFrame();
    ASSERT_NE(pFrame, nullptr);
    auto* pBar = dynamic_cast<CDialogWizardDA*>(pFrame->m_pWizardDialogDA);
    ASSERT_NE(pBar, nullptr);
    ASSERT_TRUE(WaitFor("the wizard bar shown", [&] { return pBar->IsWindowVisible() != FALSE; }));
    const CTourControls bar(pBar, "the wizard bar");
    const CFeedback* pFeedback = GetFeedback();
    ASSERT_NE(pFeedback, nullptr);
    ASSERT_TRUE(bar.Type(IDC_EDIT_TOPO_FEEDBACK, "3\n"));
    EXPECT_DOUBLE_EQ(pFeedback->m_lfP, 3.0);
    EXPECT_DOUBLE_EQ(pFeedback->m_lfI, 1.5);

    const auto Adjusting = [&]
    {
        return !bar.IsEnabled(IDC_WIZARD_EDIT_SIZE) && !bar.IsEnabled(IDC_WIZARD_BUTTON_UP) &&
               bar.GetControl(IDC_STATIC_DIALOG_DAW)->IsWindowVisible() &&
               !bar.GetControl(IDC_RADIO_Q_GOOD)->IsWindowVisible();
    };
    ASSERT_TRUE(bar.Press(IDC_BUTTON_AUTO_FB));
    EXPECT_TRUE(pFeedback->m_bPISearching) << "the search did not start";
    EXPECT_TRUE(Adjusting()) << "the bar does not look busy while it searches";
    EXPECT_TRUE(bar.IsEnabled(IDC_BUTTON_AUTO_FB)) << "the search cannot be stopped";
    EXPECT_FALSE(bar.IsChecked(IDC_BUTTON_AUTO_FB));
    EXPECT_TRUE(GetWizardDAData()->m_bBusy);

    ASSERT_TRUE(bar.Press(IDC_BUTTON_AUTO_FB));
    EXPECT_FALSE(pFeedback->m_bPISearching) << "the second press did not stop the search";
    EXPECT_TRUE(WaitFor("the bar idle again",
                        [&]
                        {
                            return bar.IsEnabled(IDC_WIZARD_EDIT_SIZE) &&
                                   bar.IsEnabled(IDC_WIZARD_BUTTON_UP) &&
                                   !bar.GetControl(IDC_STATIC_DIALOG_DAW)->IsWindowVisible() &&
                                   bar.GetControl(IDC_RADIO_Q_GOOD)->IsWindowVisible();
                        }));
    EXPECT_FALSE(bar.IsChecked(IDC_BUTTON_AUTO_FB));
    EXPECT_FALSE(GetWizardDAData()->m_bBusy);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

// The wizard bar's arrows step the speed and the set point of the running scan, and the scan bar
// follows each step, so that its own next apply keeps them.
TEST_F(WizardTour, TheWizardBarsArrowsStepTheSpeedAndTheSetPointAndTheScanBarFollows)
{
    ChooseWizardMode();
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    CMainDAFrame* pFrame = GetMainDAFrame();
    ASSERT_NE(pFrame, nullptr);
    auto* pBar = dynamic_cast<CDialogWizardDA*>(pFrame->m_pWizardDialogDA);
    ASSERT_NE(pBar, nullptr);
    ASSERT_TRUE(WaitFor("the wizard bar shown", [&] { return pBar->IsWindowVisible() != FALSE; }));
    const CTourControls bar(pBar, "the wizard bar");
    const CTopo* pTopo = GetTopo();
    const CTopoDlgBar* pScanBar = GetTopoDlgBar();
    ASSERT_NE(pTopo, nullptr);
    ASSERT_NE(pScanBar, nullptr);
    const struct
    {
        UINT nScroll;
        const char* pszScanBarEdit;
        double (*pfnScanValue)(const CTopo&, const CString& strSetPointUnit);
    } arrows[] = {
        {IDC_SCROLL_TOPO_FREQUENCY, "Frequency",
         [](const CTopo& topo, const CString&) { return topo.m_lfFrequency.load(); }},
        {IDC_SCROLL_TOPO_SETPOINT, "Set Point",
         [](const CTopo& topo, const CString& strUnit) { return topo.GetSetPoint(strUnit); }},
    };
    for (const auto& arrow : arrows)
    {
        const double lfBefore = arrow.pfnScanValue(*pTopo, pBar->GetSetPointUnit());
        tour_input::ClickScrollArrow(bar.GetControl(arrow.nScroll), true);
        PumpPendingMessages();
        const double lfAfter = arrow.pfnScanValue(*pTopo, pBar->GetSetPointUnit());
        EXPECT_GT(lfAfter, lfBefore) << arrow.pszScanBarEdit;
        ASSERT_NE(pScanBar->GetEditByName(arrow.pszScanBarEdit), nullptr) << arrow.pszScanBarEdit;
        EXPECT_NEAR(pScanBar->GetEditByName(arrow.pszScanBarEdit)->GetValue(), lfAfter, 1e-4)
            << arrow.pszScanBarEdit;
    }
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}
