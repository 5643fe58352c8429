#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "acquisition/2ndFeedback.h"
#include "acquisition/Channel.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/DynamicImpedanceData.h"
#include "acquisition/EFMData.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/PiezoresponseSettings.h"
#include "acquisition/Pio.h"
#include "app/ZoltApp.h"
#include "common/LogLines.h"
#include "console/Dialog2ndFeedback.h"
#include "console/DialogFeedbackAuxiliar.h"
#include "console/DialogPiezoresponse.h"
#include "console/DialogScanOptions.h"
#include "console/MainDAFrame.h"
#include "controls/CollapsiblePanel.h"
#include "controls/DialogLayout.h"
#include "devices/CommonLockIn.h"
#include "devices/DeviceAccessors.h"
#include "devices/DynamicMessages.h"
#include "devices/PLL.h"
#include "devices/SimulatedDynamicBoard.h"
#include "dsp/DPRam.h"
#include "dsp/DspAccessors.h"
#include "foundation/NumberTexts.h"
#include "platform/ui/Wnd.h"
#include "resources/Resource.h"
#include "shell/ZoltDialogBar.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

namespace
{
// Six sweeps of about ten seconds at most.
constexpr DWORD TUNE_BOUND_MS = 90000;

// The docked bars of the dynamic modes on the simulated board and unit, as the microscopist sets
// the oscillation during a scan.
class DynamicBarsTour : public TourTest
{
protected:
    CZoltDialogBar* ShownBar(UINT nCommand) const
    {
        const CMainDAFrame* pFrame = App() ? App()->GetMainDAFrame() : nullptr;
        CZoltDialogBar* pBar = pFrame ? pFrame->GetViewBar(nCommand) : nullptr;
        return pBar && pBar->IsWindowVisible() ? pBar : nullptr;
    }
    // The scan options' Dynamic button, as a user switches the dynamic mode on.
    ::testing::AssertionResult SwitchDynamicModeOn()
    {
        if (::testing::AssertionResult shown = Menu("Scanning/Scan options"); !shown)
            return shown;
        CZoltDialogBar* pOptions = ShownBar(ID_SCANNING_GENERAL_SETTINGS);
        if (!pOptions)
            return ::testing::AssertionFailure() << "Scanning/Scan options showed no bar";
        return CTourControls(pOptions, "the Scan options bar").Press(IDC_CHECK_SCAN_OPTIONS_DYNAMIC);
    }
};
} // namespace

TEST_F(DynamicBarsTour, TheDynamicSettingsBarSetsThePhaseTypedInItAndOpensTheAdvancedSettings)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(Menu("Scanning/Dynamic/Settings"));
    CZoltDialogBar* pBar = ShownBar(ID_DYNAMIC_SMALL);
    ASSERT_NE(pBar, nullptr);
    EXPECT_EQ(Title(pBar), "Dynamic Settings");
    const CTourControls bar(pBar, "the Dynamic Settings bar");
    ASSERT_TRUE(bar.Type(IDC_DYNAMIC_EDIT_PHASE, "45\n"));
    const CCommonLockIn* pUnit = GetLockIn(0);
    ASSERT_NE(pUnit, nullptr);
    EXPECT_FLOAT_EQ(pUnit->GetPhase(), 45.0f);

    bool bAdvanced = false;
    OnDialog("Dynamic advanced settings",
             [&](CTourControls& dialog)
             {
                 bAdvanced = true;
                 // From a bar the sweep settings are the lock-in panel's.
                 EXPECT_FALSE(dialog.IsEnabled(IDC_CHECK_HIGH_Q));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    ASSERT_TRUE(bar.Press(IDC_BUTTON_ADVANCED_SETTINGS));
    EXPECT_TRUE(bAdvanced);
    // The same command hides the bar again.
    ASSERT_TRUE(Menu("Scanning/Dynamic/Settings"));
    EXPECT_EQ(ShownBar(ID_DYNAMIC_SMALL), nullptr);
}

TEST_F(DynamicBarsTour, TheSecondUnitsBarSwitchesItsOscillationAndItsPLL)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(Menu("Scanning/Dynamic/Settings (2nd)"));
    CZoltDialogBar* pBar = ShownBar(ID_DYNAMIC_SMALL_2);
    ASSERT_NE(pBar, nullptr);
    EXPECT_EQ(Title(pBar), "Dynamic Settings (2nd)");
    const CTourControls bar(pBar, "the Dynamic Settings (2nd) bar");
    CCommonLockIn* pUnit = GetLockIn(1);
    ASSERT_NE(pUnit, nullptr);
    const bool bWasActive = pUnit->IsActive();
    ASSERT_TRUE(bar.Press(IDC_BUTTON_DYNAMIC_ACTIVE));
    EXPECT_NE(pUnit->IsActive(), bWasActive);
    ASSERT_TRUE(bar.Check(IDC_PLL_CHECK_PLL, true));
    ASSERT_NE(pUnit->GetPLL(), nullptr);
    EXPECT_TRUE(pUnit->GetPLL()->IsActive());
    EXPECT_EQ(bar.GetText(IDC_PLL_CHECK_PLL), "PLL: Yes");
    // The second text-command unit's PLL is the board's own: no digital one while it runs.
    EXPECT_FALSE(bar.IsEnabled(IDC_RADIO_PLL_DIGITAL));
}

TEST_F(DynamicBarsTour, TheEFMBarSwitchesEFMOnTheSecondUnitAndKPMWithIt)
{
    ChooseShippedHead(1);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    // A force head oscillates its tip in the dynamic mode of the scan options bar.
    ASSERT_TRUE(Menu("Scanning/Scan options"));
    ASSERT_TRUE(CTourControls(ShownBar(ID_SCANNING_GENERAL_SETTINGS), "the Scan options bar")
                    .Press(IDC_CHECK_SCAN_OPTIONS_DYNAMIC));
    ASSERT_TRUE(GetLockIn(0)->IsActive());
    ASSERT_TRUE(Menu(std::vector<std::string>{"View", "EFM/KPM"}));
    CZoltDialogBar* pBar = ShownBar(ID_VIEW_EFM);
    ASSERT_NE(pBar, nullptr);
    EXPECT_EQ(Title(pBar), "EFM/KPM");
    const CTourControls bar(pBar, "the EFM/KPM bar");
    const CEFMData* pEFM = GetEFMData();
    ASSERT_NE(pEFM, nullptr);
    EXPECT_FALSE(bar.IsEnabled(IDC_DYNAMIC_EDIT_PHASE));
    ASSERT_TRUE(bar.Press(IDC_BUTTON_EFM_ACTIVE));
    ASSERT_TRUE(pEFM->m_bEFMActive);
    EXPECT_TRUE(bar.IsEnabled(IDC_BUTTON_DYNAMIC_FIT_PHASE));
    // The phase follows the tune while its Auto box is ticked; without it the phase typed goes,
    // in whole degrees.
    ASSERT_TRUE(bar.Check(IDC_CHECK_PHASE, false));
    ASSERT_TRUE(bar.Type(IDC_DYNAMIC_EDIT_PHASE, "45.7"));
    ASSERT_TRUE(bar.Press(IDC_BUTTON_UPDATE));
    EXPECT_FLOAT_EQ(GetLockIn(1)->GetPhase(), 45.0f);
    EXPECT_EQ(bar.GetText(IDC_DYNAMIC_EDIT_PHASE), "45");

    ASSERT_TRUE(bar.Press(IDC_BUTTON_EFM_KPM));
    EXPECT_TRUE(pEFM->m_bKPMActive);
    // The wizard does not take the microscope from a running EFM/KPM.
    OnBox("Please, stop the EFM/KPM process to allow the 'Wizard Mode'.", IDOK);
    ASSERT_TRUE(Menu("Acquisition/Wizard Mode"));
    EXPECT_FALSE(App()->GetMainDAFrame()->m_bIsWizardDAFrame);
    // The tune needs KPM off.
    EXPECT_TRUE(
        WaitFor("Tune System disabled", [&bar] { return !bar.IsEnabled(IDC_BUTTON_DYNAMIC_FIT_PHASE); }));
    // EFM off takes KPM with it.
    ASSERT_TRUE(bar.Press(IDC_BUTTON_EFM_ACTIVE));
    EXPECT_FALSE(pEFM->m_bEFMActive);
    EXPECT_FALSE(pEFM->m_bKPMActive);
}

TEST_F(DynamicBarsTour, KPMBorrowsAFreeLoopAndGivesItBackAsItsPageSetIt)
{
    ChooseShippedHead(1);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(SwitchDynamicModeOn());
    // The first loop, set up by hand and left off.
    ASSERT_TRUE(Menu("View/2nd Feedback"));
    auto* pLoops = dynamic_cast<CDialogFeedbackAuxiliar*>(ShownBar(ID_2nd_CONTROLLER));
    ASSERT_NE(pLoops, nullptr);
    ASSERT_NE(pLoops->GetPage(0), nullptr);
    const CTourControls page(pLoops->GetPage(0), CDialog2ndFeedback::CAPTION);
    ASSERT_TRUE(page.Type(IDC_EDIT_FEEDBACK_GAIN, "-4"));
    ASSERT_TRUE(page.Type(IDC_EDIT_I, "5"));
    ASSERT_TRUE(page.Type(IDC_EDIT_P, "20\n"));
    C2ndFeedback* pLoop = Get2ndFeedback(0);
    ASSERT_NE(pLoop, nullptr);
    ASSERT_TRUE(WaitFor("the loop's gains stored", [&] { return std::fabs(pLoop->GetP() - 20e-4) < 1e-15; }));
    ASSERT_FALSE(pLoop->IsOn());
    const CString strInput = pLoop->GetInputChannelName();
    const int iOutput = pLoop->GetOutputChannelNumber();
    const double lfSetPoint = pLoop->GetSetPoint();
    const double lfI = pLoop->GetI();

    ASSERT_TRUE(Menu(std::vector<std::string>{"View", "EFM/KPM"}));
    const CTourControls bar(ShownBar(ID_VIEW_EFM), "the EFM/KPM bar");
    ASSERT_TRUE(bar.Press(IDC_BUTTON_EFM_ACTIVE));
    ASSERT_TRUE(bar.Press(IDC_BUTTON_EFM_KPM));
    const CEFMData* pEFM = GetEFMData();
    ASSERT_TRUE(pEFM && pEFM->m_bKPMActive);
    ASSERT_EQ(pEFM->m_iAuxiliaryLoop, 0);
    EXPECT_TRUE(pLoop->IsOn());
    // KPM holds the second unit's X (its input, one past the DSP channel) at zero through output 4.
    EXPECT_EQ(pLoop->GetInputChannelNumber(), GetLockIn(1)->GetXChannel() + 1);
    EXPECT_EQ(pLoop->GetOutputChannelNumber(), 4);
    EXPECT_EQ(pLoop->GetP(), pEFM->GetP(false));

    ASSERT_TRUE(bar.Press(IDC_BUTTON_EFM_KPM));
    EXPECT_FALSE(pEFM->m_bKPMActive);
    EXPECT_TRUE(WaitFor("the loop off", [&] { return !pLoop->IsOn(); }));
    EXPECT_EQ(pLoop->GetInputChannelName(), strInput);
    EXPECT_EQ(pLoop->GetOutputChannelNumber(), iOutput);
    EXPECT_EQ(pLoop->GetSetPoint(), lfSetPoint);
    EXPECT_NEAR(pLoop->GetP(), 20e-4, 1e-15);
    EXPECT_EQ(pLoop->GetI(), lfI);
    EXPECT_TRUE(WaitFor("the page showing its own gain again",
                        [&] { return std::fabs(StringToDouble(page.GetText(IDC_EDIT_P)) - 20.0) < 1e-9; }));
    ASSERT_TRUE(bar.Press(IDC_BUTTON_EFM_ACTIVE));
}

TEST_F(DynamicBarsTour, TheImpedancePanelCalibratesOnTheSecondUnitAndThenOffersItsSpectroscopy)
{
    ChooseShippedHead(1);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    bool bShown = false;
    OnDialog("Dynamic (2nd) - Impedance",
             [&](CTourControls& panel)
             {
                 bShown = true;
                 EXPECT_FALSE(panel.IsEnabled(IDC_RADIO_IM_SPECTROSCOPY));
                 EXPECT_FALSE(panel.GetControl(IDC_DYNAMIC_BUTTON_TUNE)->IsWindowVisible());
                 // A calibration sweep of a few points.
                 EXPECT_TRUE(panel.Type(IDC_DYNAMIC_EDIT_MIN_FREQ, "1000"));
                 EXPECT_TRUE(panel.Type(IDC_DYNAMIC_EDIT_MAX_FREQ, "2000"));
                 EXPECT_TRUE(panel.Press(IDC_DYNAMIC_BUTTON_LINEAR_SCAN));
                 EXPECT_TRUE(WaitFor("the calibration sweep's end",
                                     [&panel] { return panel.IsEnabled(IDC_RADIO_IM_SPECTROSCOPY); }));
                 EXPECT_TRUE(panel.Press(IDC_RADIO_IM_SPECTROSCOPY));
                 EXPECT_TRUE(panel.Choose(IDC_COMBO_POINTS, "8"));
                 // The spectroscopy sweep, corrected by that calibration.
                 EXPECT_TRUE(panel.Press(IDC_BUTTON_SPECT));
                 EXPECT_TRUE(WaitFor("the spectroscopy sweep's end",
                                     [&panel]
                                     {
                                         return panel.IsEnabled(IDC_DYNAMIC_BUTTON_SAVE_GS) &&
                                                panel.GetText(IDC_BUTTON_SPECT) == "Spectroscopy";
                                     }));
                 EXPECT_EQ(panel.GetText(IDC_DYNAMIC_BUTTON_LINEAR_SCAN), "Linear Scan");
                 EXPECT_TRUE(panel.Press(ID_EXIT));
             });
    ASSERT_TRUE(Menu("Scanning/Dynamic/Impedance..."));
    EXPECT_TRUE(bShown);
    const CDynamicImpedanceData* pData = GetDynamicImpedanceData();
    ASSERT_NE(pData, nullptr);
    EXPECT_EQ(pData->m_iNumberOfPoints, 8);
    // The unit is the impedance unit only while its panel runs.
    EXPECT_FALSE(GetLockIn(1)->IsDynamicImpedance());

    // The next start's panel offers the points chosen.
    ASSERT_TRUE(RestartTheSimulatedAcquisition());
    ASSERT_NE(GetDynamicImpedanceData(), nullptr);
    EXPECT_EQ(GetDynamicImpedanceData()->m_iNumberOfPoints, 8);
    OnDialog("Dynamic (2nd) - Impedance",
             [](CTourControls& panel)
             {
                 EXPECT_EQ(panel.GetText(IDC_COMBO_POINTS), "8");
                 EXPECT_TRUE(panel.Press(ID_EXIT));
             });
    ASSERT_TRUE(Menu("Scanning/Dynamic/Impedance..."));
}

TEST_F(DynamicBarsTour, TuneSystemSweepsTheBiasTwiceAndGivesTheBarBack)
{
    ChooseShippedHead(1);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    // A force head oscillates its tip in the dynamic mode of the scan options bar.
    ASSERT_TRUE(Menu("Scanning/Scan options"));
    ASSERT_TRUE(CTourControls(ShownBar(ID_SCANNING_GENERAL_SETTINGS), "the Scan options bar")
                    .Press(IDC_CHECK_SCAN_OPTIONS_DYNAMIC));
    ASSERT_TRUE(GetLockIn(0)->IsActive());
    ASSERT_TRUE(Menu(std::vector<std::string>{"View", "EFM/KPM"}));
    CZoltDialogBar* pBar = ShownBar(ID_VIEW_EFM);
    ASSERT_NE(pBar, nullptr);
    const CTourControls bar(pBar, "the EFM/KPM bar");
    ASSERT_TRUE(bar.Press(IDC_BUTTON_EFM_ACTIVE));
    ASSERT_TRUE(bar.Press(IDC_BUTTON_DYNAMIC_FIT_PHASE));
    // The bar waits for its sweeps, two passes of one to three each.
    EXPECT_FALSE(pBar->IsWindowEnabled());
    EXPECT_TRUE(WaitFor(
        "the tune's end", [pBar] { return pBar->IsWindowEnabled() != FALSE; }, TUNE_BOUND_MS));
    EXPECT_EQ(CountLogLines("[CDialogEFM::AbortTune]"), 0);
    EXPECT_TRUE(GetEFMData()->m_bEFMActive);
}

TEST_F(DynamicBarsTour, CenterOutputMovesTheExcitationToWhereThePLLLockedOnTheCantilever)
{
    ChooseShippedHead(1);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    // The bar waits for the dynamic mode on an AFM head.
    ASSERT_TRUE(SwitchDynamicModeOn());
    ASSERT_TRUE(Menu("Scanning/Dynamic/Settings"));
    CZoltDialogBar* pBar = ShownBar(ID_DYNAMIC_SMALL);
    ASSERT_NE(pBar, nullptr);
    const CTourControls bar(pBar, "the Dynamic Settings bar");
    // The centring needs the analog PLL running too.
    EXPECT_TRUE(WaitFor("Center Output disabled", [&bar] { return !bar.IsEnabled(IDC_PLL_CENTER_OUTPUT); }));
    ASSERT_TRUE(bar.Press(IDC_RADIO_PLL_ANALOG));
    ASSERT_TRUE(bar.Check(IDC_PLL_CHECK_PLL, true));
    ASSERT_TRUE(WaitFor("Center Output enabled", [&bar] { return bar.IsEnabled(IDC_PLL_CENTER_OUTPUT); }));

    // The excitation 2 kHz below the simulated cantilever's resonance, with the frequency shift
    // scale a tune leaves: the PLL, locked on the resonance, gives 2 V on input 12.
    CCommonLockIn* pUnit = GetLockIn(0);
    ASSERT_NE(pUnit, nullptr);
    pUnit->SetFrequencyShiftHzPerVolt(1000.0);
    const CChannel* pFrequency = GetChannelsManagerInput()->FindChannel("Channel 12", false);
    ASSERT_NE(pFrequency, nullptr);
    EXPECT_EQ(pFrequency->GetName(), "Excitation frequency");
    // The board takes the frequency at its own step, which the edit then shows.
    static_cast<void>(bar.Type(IDC_DYNAMIC_EDIT_FREQ, "298000\n"));
    ASSERT_NEAR(pUnit->GetFrequency(), 298000.0, 1.0);
    ASSERT_TRUE(bar.Press(IDC_PLL_CENTER_OUTPUT));
    // One DAC unit of 1000 Hz/V is 0.3 Hz.
    EXPECT_NEAR(pUnit->GetFrequency(), CSimulatedDynamicBoard::RESONANCE_HZ, 1.0);
    EXPECT_NEAR(StringToDouble(bar.GetText(IDC_DYNAMIC_EDIT_FREQ)), CSimulatedDynamicBoard::RESONANCE_HZ,
                1.0);
    // Centred, the PLL output is 0 and a second press leaves the frequency.
    const double lfCentred = pUnit->GetFrequency();
    ASSERT_TRUE(bar.Press(IDC_PLL_CENTER_OUTPUT));
    EXPECT_NEAR(pUnit->GetFrequency(), lfCentred, 1.0);
    // A unit never tuned has no frequency shift scale: the press keeps the frequency typed.
    static_cast<void>(bar.Type(IDC_DYNAMIC_EDIT_FREQ, "298000\n"));
    ASSERT_NEAR(pUnit->GetFrequency(), 298000.0, 1.0);
    pUnit->SetFrequencyShiftHzPerVolt(0.0);
    ASSERT_TRUE(bar.Press(IDC_PLL_CENTER_OUTPUT));
    EXPECT_NEAR(pUnit->GetFrequency(), 298000.0, 1.0);
}

TEST_F(DynamicBarsTour, FitTurnsThePhaseUntilTheCantileversReplyLiesWhollyOnX)
{
    ChooseShippedHead(1);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(SwitchDynamicModeOn());
    CCommonLockIn* pUnit = GetLockIn(0);
    ASSERT_NE(pUnit, nullptr);
    ASSERT_TRUE(pUnit->IsActive());
    ASSERT_TRUE(Menu("Scanning/Dynamic/Settings"));
    CZoltDialogBar* pBar = ShownBar(ID_DYNAMIC_SMALL);
    ASSERT_NE(pBar, nullptr);
    const CTourControls bar(pBar, "the Dynamic Settings bar");
    // Near the resonance the reply has turned well away from the drive.
    static_cast<void>(bar.Type(IDC_DYNAMIC_EDIT_FREQ, "299500\n"));
    static_cast<void>(bar.Type(IDC_DYNAMIC_EDIT_PHASE, "0\n"));
    ASSERT_NEAR(pUnit->GetPhase(), 0.0, 0.01);
    const auto reply = [pUnit]
    {
        float tfReplies[4] = {};
        CSimulatedDynamicBoard::Respond(pUnit->GetFrequency(), pUnit->GetAmplitude(), pUnit->GetPhase(),
                                        tfReplies);
        return std::pair<double, double>(tfReplies[1], tfReplies[0]);
    };
    const auto [lfXBefore, lfYBefore] = reply();
    ASSERT_GT(std::fabs(lfYBefore), 0.1 * std::fabs(lfXBefore));
    // Fit reads the unit's X and Y on the board's inputs and turns the phase by their angle and
    // half a turn: the reply then lies on -X.
    ASSERT_TRUE(bar.Press(IDC_BUTTON_DYNAMIC_TUNE_PHASE));
    const auto [lfX, lfY] = reply();
    EXPECT_LT(lfX, 0.0);
    EXPECT_LT(std::fabs(lfY), 0.01 * std::fabs(lfX));
    // The edit shows the phase to a tenth of a degree.
    EXPECT_NEAR(StringToDouble(bar.GetText(IDC_DYNAMIC_EDIT_PHASE)), pUnit->GetPhase(), 0.05);
    EXPECT_EQ(CountLogLines("[CCommonLockIn::AutoPhase] No channel values"), 0);
}

TEST_F(DynamicBarsTour, WhilePFMRunsTheBarsKeepTheOutputFilterEFMAndTheBiasOutputOutOfReach)
{
    ChooseShippedHead(1);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(SwitchDynamicModeOn());
    ASSERT_TRUE(Menu("Scanning/Dynamic/Settings"));
    CZoltDialogBar* pDynamic = ShownBar(ID_DYNAMIC_SMALL);
    ASSERT_NE(pDynamic, nullptr);
    const CTourControls dynamic(pDynamic, "the Dynamic Settings bar");
    ASSERT_TRUE(Menu(std::vector<std::string>{"View", "EFM/KPM"}));
    CZoltDialogBar* pEFMBar = ShownBar(ID_VIEW_EFM);
    ASSERT_NE(pEFMBar, nullptr);
    const CTourControls efm(pEFMBar, "the EFM/KPM bar");
    ASSERT_TRUE(Menu("View/PFM"));
    CZoltDialogBar* pPFMBar = ShownBar(ID_PIEZORESPONSE);
    ASSERT_NE(pPFMBar, nullptr);
    const CTourControls pfm(pPFMBar, "the PFM bar");
    EXPECT_TRUE(dynamic.IsEnabled(IDC_DYNAMIC_EDIT_FILTER_OUT));
    EXPECT_TRUE(efm.IsEnabled(IDC_BUTTON_EFM_ACTIVE));

    OnBox("Dynamic mode will be turned off", IDOK);
    OnBox("- OSC.OUT2 (or VCO OUT2) is connected to Adder's Bias-In", IDOK);
    ASSERT_TRUE(pfm.Press(IDC_BUTTON_PFM_MODE_VERTICAL));
    ASSERT_TRUE(GetPiezoresponseSettings()->IsActive());
    // The PFM bar holds the units' output filters while it runs, and EFM cannot join it.
    EXPECT_TRUE(WaitFor("the bars to follow PFM",
                        [&]
                        {
                            return !dynamic.IsEnabled(IDC_DYNAMIC_EDIT_FILTER_OUT) &&
                                   !dynamic.IsEnabled(IDC_DYNAMIC_SCROLL_FILTER_OUT) &&
                                   !efm.IsEnabled(IDC_BUTTON_EFM_ACTIVE);
                        }));
    // Its excitation holds the bias: an auxiliary loop on the bias output is refused.
    ASSERT_TRUE(Menu("View/2nd Feedback"));
    auto* pLoops = dynamic_cast<CDialogFeedbackAuxiliar*>(ShownBar(ID_2nd_CONTROLLER));
    ASSERT_NE(pLoops, nullptr);
    CDialog2ndFeedback* pPage = pLoops->GetPage(0);
    ASSERT_NE(pPage, nullptr);
    const C2ndFeedback* pLoop = Get2ndFeedback(0);
    ASSERT_EQ(pLoop->GetOutputChannelNumber(), 4);
    const CTourControls page(pPage, CDialog2ndFeedback::CAPTION);
    OnBox("Output channel is being used by PFM", IDOK);
    ASSERT_TRUE(page.Press(IDC_BUTTON_FEEDBACK_ON_OFF));
    EXPECT_FALSE(pLoop->IsOn());
    ASSERT_TRUE(pfm.Press(IDC_BUTTON_PFM_MODE_VERTICAL));
    ASSERT_FALSE(GetPiezoresponseSettings()->IsActive());
    EXPECT_TRUE(WaitFor(
        "the bars to be free again", [&]
        { return dynamic.IsEnabled(IDC_DYNAMIC_EDIT_FILTER_OUT) && efm.IsEnabled(IDC_BUTTON_EFM_ACTIVE); }));
}

TEST_F(DynamicBarsTour, DynamicModeOffStopsTheOscillationThatDynamicModeOnStarted)
{
    ChooseShippedHead(1);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    CCommonLockIn* pUnit = GetLockIn(0);
    ASSERT_NE(pUnit, nullptr);
    // The control unit's line that holds the first unit's oscillation output off.
    constexpr int OUTPUT_OFF_LINE = 1 << 24;
    const auto outputOff = [] { return (GetPio()->GetDigitalSignals() & OUTPUT_OFF_LINE) != 0; };
    const auto scanAmplitude = [] { return GetDPRam()->GetDPRamParameter(95); };
    EXPECT_FALSE(pUnit->IsActive());
    EXPECT_TRUE(outputOff());

    ASSERT_TRUE(SwitchDynamicModeOn());
    const CTourControls options(ShownBar(ID_SCANNING_GENERAL_SETTINGS), "the Scan options bar");
    EXPECT_EQ(options.GetText(IDC_CHECK_SCAN_OPTIONS_DYNAMIC), "Dynamic: Yes");
    EXPECT_TRUE(pUnit->IsActive());
    EXPECT_TRUE(pUnit->m_bGeneralConmutationIn);
    EXPECT_FALSE(outputOff());
    ASSERT_TRUE(ScanAtLineRate());
    const int iAmplitude = pUnit->GetAmplitudeForDSP();
    ASSERT_NE(iAmplitude, 0);
    EXPECT_TRUE(WaitFor("the scan's drive on the board", [&] { return scanAmplitude() == iAmplitude; }));

    // Contact imaging: the cantilever goes still, its input relay open, while the scan runs on.
    ASSERT_TRUE(options.Press(IDC_CHECK_SCAN_OPTIONS_DYNAMIC));
    EXPECT_EQ(options.GetText(IDC_CHECK_SCAN_OPTIONS_DYNAMIC), "Dynamic: No");
    EXPECT_FALSE(pUnit->IsActive());
    EXPECT_FALSE(pUnit->m_bGeneralConmutationIn);
    EXPECT_TRUE(outputOff());
    EXPECT_TRUE(WaitFor("no drive on the board", [&] { return scanAmplitude() == 0; }));

    // And back: it oscillates again with the amplitude it had.
    ASSERT_TRUE(options.Press(IDC_CHECK_SCAN_OPTIONS_DYNAMIC));
    EXPECT_TRUE(pUnit->IsActive());
    EXPECT_FALSE(outputOff());
    EXPECT_TRUE(WaitFor("the drive back on the board", [&] { return scanAmplitude() == iAmplitude; }));
}

TEST_F(DynamicBarsTour, ThePLLAndAmplitudeLoopTypedInTheDynamicSettingsBarReachTheBoardAndTheNextStart)
{
    struct
    {
        UINT nEdit;
        const char* pszTyped;
        double lfValue;
    } const typed[] = {{IDC_PLL_EDIT_PHASE_P, "30", 30.0},
                       {IDC_PLL_EDIT_PHASE_I, "5", 5.0},
                       {IDC_EDIT_AMPL_FB_P, "7", 7.0},
                       {IDC_EDIT_AMPL_FB_I, "2", 2.0},
                       {IDC_EDIT_AMPL_FB_SETPOINT, "0.25", 0.25}};
    const auto unitValue = [](UINT nEdit)
    {
        const CCommonLockIn* pUnit = GetLockIn(0);
        switch (nEdit)
        {
        case IDC_PLL_EDIT_PHASE_P:
            return static_cast<double>(pUnit->GetPLL()->GetP());
        case IDC_PLL_EDIT_PHASE_I:
            return static_cast<double>(pUnit->GetPLL()->GetI());
        case IDC_EDIT_AMPL_FB_P:
            return pUnit->GetAmplP();
        case IDC_EDIT_AMPL_FB_I:
            return pUnit->GetAmplI();
        default:
            return pUnit->GetAmplSetPoint();
        }
    };
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(Menu("Scanning/Dynamic/Settings"));
    CZoltDialogBar* pBar = ShownBar(ID_DYNAMIC_SMALL);
    ASSERT_NE(pBar, nullptr);
    // Off the networked board the amplitude loop's group starts folded: the user unfolds it.
    ASSERT_FALSE(pBar->IsPanelExpanded(IDC_DIALOG_DYNAMIC_SEPARATOR_AMPL_FB));
    tour_input::ClickHeader(pBar, *pBar->FindPanel(IDC_DIALOG_DYNAMIC_SEPARATOR_AMPL_FB));
    ASSERT_TRUE(pBar->IsPanelExpanded(IDC_DIALOG_DYNAMIC_SEPARATOR_AMPL_FB));
    for (const auto& value : typed)
    {
        ASSERT_TRUE(CTourControls(pBar, "the Dynamic Settings bar")
                        .Type(value.nEdit, CString(value.pszTyped) + "\n"));
        EXPECT_DOUBLE_EQ(unitValue(value.nEdit), value.lfValue) << value.pszTyped;
    }
    // The board's PLL gains, scaled for the unit's output attenuation, as the scan sends them.
    const CCommonLockIn* pUnit = GetLockIn(0);
    const double lfScale = 0.0001 / (pUnit->GetOutputAttenuation() / 0.781);
    EXPECT_TRUE(WaitFor("the PLL's gains on the board",
                        [&]
                        {
                            return GetDPRam()->GetDPRamFloat(22) == static_cast<float>(30.0 * lfScale) &&
                                   GetDPRam()->GetDPRamFloat(23) == static_cast<float>(5.0 * lfScale);
                        }));

    // The next start's unit and bar hold what this one ended with.
    ASSERT_TRUE(RestartTheSimulatedAcquisition());
    ASSERT_TRUE(Menu("Scanning/Dynamic/Settings"));
    pBar = ShownBar(ID_DYNAMIC_SMALL);
    ASSERT_NE(pBar, nullptr);
    for (const auto& value : typed)
    {
        EXPECT_DOUBLE_EQ(unitValue(value.nEdit), value.lfValue) << value.pszTyped;
        EXPECT_DOUBLE_EQ(StringToDouble(CTourControls(pBar, "the Dynamic Settings bar").GetText(value.nEdit)),
                         value.lfValue)
            << value.pszTyped;
    }
}

TEST_F(DynamicBarsTour, TheSecondUnitsCouplingSetInTheAdvancedSettingsFollowsTheFirstAndTheNextStart)
{
    const auto couple = [this](const std::function<void(CTourControls&)>& fnDo)
    {
        bool bShown = false;
        OnDialog("Dynamic advanced settings",
                 [&](CTourControls& dialog)
                 {
                     bShown = true;
                     fnDo(dialog);
                 });
        CZoltDialogBar* pBar = ShownBar(ID_DYNAMIC_SMALL_2);
        return pBar &&
               CTourControls(pBar, "the Dynamic Settings (2nd) bar").Press(IDC_BUTTON_ADVANCED_SETTINGS) &&
               bShown;
    };
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(Menu("Scanning/Dynamic/Settings (2nd)"));
    // Stored as user defined at first.
    EXPECT_LT(GetLockIn(1)->GetFactorFrom1stDynamic(), 0.0);
    ASSERT_TRUE(couple(
        [](CTourControls& dialog)
        {
            EXPECT_TRUE(dialog.IsChecked(IDC_RADIO_DYNAMIC_USER_DEFINED_FREQ));
            EXPECT_TRUE(dialog.Press(IDC_RADIO_DYNAMIC_FREQ_FROM_1ST_DYNAMIC));
            EXPECT_TRUE(dialog.Type(IDC_EDIT_FREQ_FACTOR_FROM_1ST_DYNAMIC, "2"));
            EXPECT_TRUE(dialog.Press(IDOK));
        }));
    EXPECT_DOUBLE_EQ(GetLockIn(1)->GetFactorFrom1stDynamic(), 2.0);
    // The second unit oscillates at twice the first's frequency, to within the tuning word's step.
    EXPECT_NEAR(GetLockIn(1)->GetFrequency(), 2.0 * GetLockIn(0)->GetFrequency(), 1.0);

    ASSERT_TRUE(RestartTheSimulatedAcquisition());
    EXPECT_DOUBLE_EQ(GetLockIn(1)->GetFactorFrom1stDynamic(), 2.0);
    ASSERT_TRUE(Menu("Scanning/Dynamic/Settings (2nd)"));
    ASSERT_TRUE(couple(
        [](CTourControls& dialog)
        {
            EXPECT_TRUE(dialog.IsChecked(IDC_RADIO_DYNAMIC_FREQ_FROM_1ST_DYNAMIC));
            EXPECT_DOUBLE_EQ(StringToDouble(dialog.GetText(IDC_EDIT_FREQ_FACTOR_FROM_1ST_DYNAMIC)), 2.0);
            EXPECT_TRUE(dialog.Press(IDCANCEL));
        }));
}
