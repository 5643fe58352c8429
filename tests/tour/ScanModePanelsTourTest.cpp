#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <utility>

#include "acquisition/3dModes.h"
#include "acquisition/FastAcqModeSettings.h"
#include "acquisition/Feedback.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/RemoteInstructionPrototype.h"
#include "acquisition/ScanMessages.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/Topo.h"
#include "console/ConsoleAccessors.h"
#include "console/Dialog3dModes.h"
#include "console/DialogFastAcqMode.h"
#include "console/DialogFeedback.h"
#include "console/Layer.h"
#include "console/MainDAFrame.h"
#include "console/ParentChannelsView.h"
#include "console/TopoDlgBar.h"
#include "controls/NumericColorEdit.h"
#include "dsp/DPRam.h"
#include "dsp/DspAccessors.h"
#include "foundation/NumberTexts.h"
#include "resources/Resource.h"
#include "shell/RemoteControlCommandInfo.h"
#include "shell/RemoteControlResponse.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

namespace
{
// The special scan modes' bars on the simulated board and unit: the 3D modes, as the
// microscopist sweeps the bias along each line and steps Z from line to line, and Falx Scan.
class ScanModePanelsTour : public TourTest
{
protected:
    CDialog3dModes* OpenBar()
    {
        if (!Menu("View/3d Modes"))
            return nullptr;
        CDialog3dModes* pBar = GetDialog3dModes();
        return pBar && pBar->IsWindowVisible() ? pBar : nullptr;
    }
};
} // namespace

TEST_F(ScanModePanelsTour, The3dModesBarSweepsTheBiasOverZAndTheBoardTakesTheModeOnStartAndOffOnStop)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    CDialog3dModes* pBar = OpenBar();
    ASSERT_NE(pBar, nullptr);
    C3dModes* p3dModes = Get3dModes();
    ASSERT_NE(p3dModes, nullptr);
    CTourControls bar(pBar, CDialog3dModes::CAPTION);

    ASSERT_TRUE(bar.Choose(IDC_COMBO_FAST_SCAN_CHANNEL, "Bias"));
    EXPECT_EQ(bar.GetText(IDC_STATIC_FAST_SCAN_AMPLITUDE), "Start:");
    EXPECT_EQ(bar.GetText(IDC_STATIC_3D_MODES_FAST_SCAN), "Fast Scan (mV)");
    ASSERT_TRUE(bar.Choose(IDC_COMBO_SLOW_SCAN_CHANNEL, "Z"));
    EXPECT_EQ(bar.GetText(IDC_STATIC_SLOW_SCAN_AMPLITUDE), "Range:");
    EXPECT_EQ(bar.GetText(IDC_CHECK_FEED_BACK_CLOSE_ON_TOP), "Feedback closed on top");
    EXPECT_EQ(p3dModes->m_iFastChannelCode, 3);
    EXPECT_EQ(p3dModes->m_iSlowChannelCode, C3dModes::CODE_Z);

    // A new Z gain holds the Z range within the Z output's span.
    pBar->SendMessage(WM_Z_GAIN_CHANGED, 0, 0);
    const CNumericColorEdit* pSlowRange = pBar->GetEdit(CDialog3dModes::EDIT_SLOW_AMPLITUDE);
    EXPECT_GT(pSlowRange->GetMaximum(), 0.0);
    EXPECT_DOUBLE_EQ(pSlowRange->GetMinimum(), -pSlowRange->GetMaximum());

    // Beyond the bias output's span the start is refused and the field keeps its value.
    OnBox("Fast Scan Start not allowed", IDOK);
    EXPECT_FALSE(bar.Type(IDC_EDIT_FAST_SCAN_AMPLITUDE, "9000000\n")) << "the field does not keep it";
    EXPECT_EQ(pBar->GetEdit(CDialog3dModes::EDIT_FAST_AMPLITUDE)->GetValue(), 0.0);
    ASSERT_TRUE(bar.Type(IDC_EDIT_FAST_SCAN_AMPLITUDE, "-500"));
    ASSERT_TRUE(bar.Type(IDC_EDIT_FAST_SCAN_OFFSET, "500"));
    ASSERT_TRUE(bar.Type(IDC_EDIT_SLOW_SCAN_AMPLITUDE, "-10"));
    ASSERT_TRUE(bar.Press(IDSEND));
    EXPECT_DOUBLE_EQ(p3dModes->m_lfFastScanStart, -500.0);
    EXPECT_DOUBLE_EQ(p3dModes->m_lfFastScanFinish, 500.0);
    EXPECT_DOUBLE_EQ(p3dModes->m_lfSlowScanAmplitude, -10.0);

    // The acquisition point lies inside the image: a column of the points per line is refused.
    const int iPoints = GetTopo()->m_iPoints;
    EXPECT_FALSE(pBar->ValidateValue("Initial Column", iPoints));
    EXPECT_EQ(pBar->GetErrorText(), "Initial Column not allowed");
    EXPECT_TRUE(pBar->ValidateValue("Initial Column", iPoints - 1));
    // Manual position: column and line apply with no axis on the raster.
    if (bar.IsChecked(IDC_BUTTON_3DMODES_AUTO))
    {
        ASSERT_TRUE(bar.Press(IDC_BUTTON_3DMODES_AUTO));
    }
    EXPECT_EQ(pBar->GetAcquisitionColumn(), iPoints - 1);
    EXPECT_TRUE(bar.IsEnabled(IDC_EDIT_3DMODES_CUSTOM_LINE));
    // Half the points per line: the point keeps its place in the image.
    ASSERT_TRUE(bar.Type(IDC_EDIT_3DMODES_CUSTOM_LINE, "100\n"));
    ASSERT_GT(iPoints, 100);
    const double lfFrequency = pBar->GetEdit(CDialog3dModes::EDIT_FREQUENCY)->GetValue();
    ASSERT_TRUE(GetTopoDlgBar()->SetPoints(iPoints / 2, true));
    EXPECT_TRUE(WaitFor("the line rescaled", [&] { return pBar->GetAcquisitionLine() == 50; }));
    // The 3D line frequency is one the sweep reaches with the new points.
    // (as the field shows it, to its three decimals).
    EXPECT_NEAR(p3dModes->m_lfScanFrequency.load(),
                QuantizeScanFrequency(0, lfFrequency, 3, iPoints / 2, GetDSPLoopFrequency()), 5e-4);

    const bool bFeedbackBefore = GetFeedback()->IsOn();
    ASSERT_TRUE(bar.Press(IDC_BUTTON_3D_MODES_ACTIVE));
    EXPECT_TRUE(p3dModes->IsActive());
    EXPECT_TRUE(bar.ShowsPicture(IDC_BUTTON_3D_MODES_ACTIVE, IDI_ICON_GREEN));
    const CDPRam* pDPRam = GetDPRam();
    ASSERT_NE(pDPRam, nullptr);
    EXPECT_EQ(pDPRam->GetDPRamParameter(56), 1);
    EXPECT_EQ(pDPRam->GetDPRamParameter(54), 3);
    EXPECT_EQ(pDPRam->GetDPRamParameter(55), 2);
    EXPECT_FALSE(GetFeedback()->IsOn()) << "a Z axis opens the feedback while the mode runs";
    // Nor can the feedback bar close it meanwhile.
    ASSERT_TRUE(Menu("View/Feedback"));
    ASSERT_NE(GetDialogFeedback(), nullptr);
    const CTourControls feedback(GetDialogFeedback(), CDialogFeedback::CAPTION);
    EXPECT_TRUE(
        WaitFor("the feedback switch held", [&] { return !feedback.IsEnabled(IDC_BUTTON_FEEDBACK_ON_OFF); }));

    // Another fast axis while the mode runs: the mode goes on over it, from a range of nothing.
    ASSERT_TRUE(bar.Choose(IDC_COMBO_FAST_SCAN_CHANNEL, "X-Y"));
    EXPECT_TRUE(p3dModes->IsActive());
    EXPECT_EQ(pDPRam->GetDPRamParameter(54), C3dModes::CODE_XY);
    EXPECT_DOUBLE_EQ(p3dModes->m_lfFastScanStart, 0.0);
    EXPECT_DOUBLE_EQ(p3dModes->m_lfFastScanFinish, 0.0);
    EXPECT_EQ(bar.GetText(IDC_STATIC_FAST_SCAN_AMPLITUDE), "Range:");
    EXPECT_EQ(bar.GetText(IDC_STATIC_3D_MODES_FAST_SCAN), "Fast Scan (nm)");

    ASSERT_TRUE(bar.Press(IDC_BUTTON_3D_MODES_ACTIVE));
    EXPECT_FALSE(p3dModes->IsActive());
    EXPECT_TRUE(bar.ShowsPicture(IDC_BUTTON_3D_MODES_ACTIVE, IDI_ICON_RED));
    EXPECT_EQ(GetFeedback()->IsOn(), bFeedbackBefore);
    EXPECT_TRUE(WaitFor("the feedback switch free again",
                        [&] { return feedback.IsEnabled(IDC_BUTTON_FEEDBACK_ON_OFF); }));
    EXPECT_TRUE(
        WaitFor("the raster words back on the board",
                [&] { return pDPRam->GetDPRamParameter(56) == 0 && pDPRam->GetDPRamParameter(54) == 23; }));

    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

TEST_F(ScanModePanelsTour, The3dModesRemoteCommandsStartAndFinishTheModeAndChooseTheAcquisitionPoint)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    CDialog3dModes* pBar = OpenBar();
    ASSERT_NE(pBar, nullptr);
    const auto answer = [pBar](const char* pszCommand, std::initializer_list<const char*> arguments)
    {
        int iCommand = -1;
        const std::pair<const char*, int> commands[] = {
            {"3dmodes_start", REMOTE_COMMAND_3DMODES_START},
            {"3dmodes_finish", REMOTE_COMMAND_3DMODES_FINISH},
            {"3dmodes_set_acq_point_mode", REMOTE_COMMAND_3DMODES_SET_ACQ_POINT_MODE},
            {"3dmodes_set_acq_point", REMOTE_COMMAND_3DMODES_SET_ACQ_POINT}};
        for (const auto& [pszName, iId] : commands)
            if (CString(pszName) == pszCommand)
                iCommand = iId;
        CRemoteControlCommandInfo command(iCommand, "{7}");
        for (const char* pszArgument : arguments)
            command.AddArgument(pszArgument);
        std::unique_ptr<CRemoteControlResponse> pResponse(pBar->OnRemoteCommand(&command));
        return pResponse ? pResponse->GetStatus() : -1;
    };
    C3dModes* p3dModes = Get3dModes();
    ASSERT_NE(p3dModes, nullptr);
    // Not while retrace mode holds the scan.
    CScanOptions* pOptions = GetScanOptions();
    ASSERT_NE(pOptions, nullptr);
    pOptions->m_bRetraceMode = true;
    EXPECT_EQ(answer("3dmodes_start", {}), REMOTE_RESPONSE_NOT_AVAILABLE_NOW);
    pOptions->m_bRetraceMode = false;
    EXPECT_EQ(answer("3dmodes_set_acq_point_mode", {"x"}), REMOTE_RESPONSE_INVALID_VALUE);
    EXPECT_EQ(answer("3dmodes_set_acq_point_mode", {"manual"}), REMOTE_RESPONSE_OK);
    EXPECT_FALSE(p3dModes->m_bAutomaticInitialPosition);
    // Both axes on the raster: no point to choose.
    EXPECT_EQ(answer("3dmodes_set_acq_point", {"5", "6"}), REMOTE_RESPONSE_NOT_AVAILABLE_NOW);
    CTourControls bar(pBar, CDialog3dModes::CAPTION);
    ASSERT_TRUE(bar.Choose(IDC_COMBO_FAST_SCAN_CHANNEL, "Bias"));
    ASSERT_TRUE(bar.Choose(IDC_COMBO_SLOW_SCAN_CHANNEL, "Z"));
    EXPECT_EQ(answer("3dmodes_set_acq_point", {"5", "100000"}), REMOTE_RESPONSE_INVALID_VALUE);
    EXPECT_EQ(answer("3dmodes_set_acq_point", {"5", "6"}), REMOTE_RESPONSE_OK);
    EXPECT_EQ(pBar->GetAcquisitionColumn(), 5);
    EXPECT_EQ(pBar->GetAcquisitionLine(), 6);
    EXPECT_EQ(answer("3dmodes_start", {}), REMOTE_RESPONSE_OK);
    EXPECT_TRUE(p3dModes->IsActive());
    EXPECT_EQ(answer("3dmodes_finish", {}), REMOTE_RESPONSE_OK);
    EXPECT_FALSE(p3dModes->IsActive());

    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

TEST_F(ScanModePanelsTour, FalxScanLimitsThePointsToTheBoardsBlockTakesItsSpeedAndLeavesOneLinePerSecond)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    CTopoDlgBar* pScanBar = GetTopoDlgBar();
    ASSERT_NE(pScanBar, nullptr);
    // The points field only steps: the scan takes 512 points as the scan bar's own setter gives them.
    ASSERT_TRUE(pScanBar->SetPoints(512, true));
    const CTopo* pTopo = GetTopo();
    ASSERT_NE(pTopo, nullptr);
    ASSERT_TRUE(WaitFor("512 points applied", [&] { return pTopo->m_iPoints == 512; }));

    ASSERT_TRUE(ToolBarButton(ID_CHANNELS_SHOW_CHN_VIEWER1));
    const CParentChannelsView* pViewer = App()->GetMainDAFrame()->GetChannelViewer(1);
    ASSERT_NE(pViewer, nullptr);
    const auto arrowShown = [pViewer]
    {
        const CLayer* pArrow = pViewer->FindLayer(LAYER_KIND_ARROW, 0);
        return pArrow && pArrow->IsActive();
    };
    ASSERT_TRUE(arrowShown());

    ASSERT_TRUE(Menu("View/Falx Scan"));
    CDialogFastAcqMode* pBar = GetDialogFastAcqMode();
    ASSERT_NE(pBar, nullptr);
    ASSERT_TRUE(pBar->IsWindowVisible());
    CFastAcqModeSettings* pSettings = GetFastAcqModeSettings();
    ASSERT_NE(pSettings, nullptr);
    const CTourControls bar(pBar, CDialogFastAcqMode::CAPTION);
    ASSERT_TRUE(bar.Type(IDC_EDIT_FAST_FREQUENCY, "8\n"));
    EXPECT_DOUBLE_EQ(pSettings->GetFastFrequency(), 8.0);

    OnBox("Number of points will be reduced to 256", IDYES);
    EXPECT_TRUE(bar.ShowsPicture(IDC_BUTTON_ACTIVATE_FAST_ACQ_MODE, IDI_ICON_RED));
    ASSERT_TRUE(bar.Press(IDC_BUTTON_ACTIVATE_FAST_ACQ_MODE));
    EXPECT_TRUE(pSettings->IsActive());
    EXPECT_TRUE(bar.ShowsPicture(IDC_BUTTON_ACTIVATE_FAST_ACQ_MODE, IDI_ICON_GREEN));
    EXPECT_TRUE(WaitFor("256 points applied", [&] { return pTopo->m_iPoints == 256; }));
    // The scan takes the achievable line frequency next to the speed.
    EXPECT_NEAR(pTopo->m_lfFrequency.load(), 8.0, 0.5);
    EXPECT_FALSE(bar.IsEnabled(IDC_EDIT_FAST_FREQUENCY)) << "the speed is fixed while the mode runs";
    EXPECT_FALSE(arrowShown()) << "the viewer has no scan line to point at";

    ASSERT_TRUE(bar.Press(IDC_BUTTON_ACTIVATE_FAST_ACQ_MODE));
    EXPECT_FALSE(pSettings->IsActive());
    EXPECT_TRUE(bar.ShowsPicture(IDC_BUTTON_ACTIVATE_FAST_ACQ_MODE, IDI_ICON_RED));
    EXPECT_TRUE(arrowShown());
    EXPECT_TRUE(
        WaitFor("one line per second", [&] { return std::fabs(pTopo->m_lfFrequency.load() - 1.0) < 0.05; }));

    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

TEST_F(ScanModePanelsTour, FalxScanEndsWithTheAcquisitionAndTheNextOneStartsAtOneLinePerSecond)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(Menu("View/Falx Scan"));
    ASSERT_NE(GetDialogFastAcqMode(), nullptr);
    {
        const CTourControls bar(GetDialogFastAcqMode(), CDialogFastAcqMode::CAPTION);
        ASSERT_TRUE(bar.Type(IDC_EDIT_FAST_FREQUENCY, "8\n"));
        ASSERT_TRUE(bar.Press(IDC_BUTTON_ACTIVATE_FAST_ACQ_MODE));
    }
    ASSERT_TRUE(GetFastAcqModeSettings()->IsActive());
    ASSERT_NEAR(GetTopo()->m_lfFrequency.load(), 8.0, 0.5);

    // Finished while it runs, and started again: the fast scan does not come back with the scan.
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
    OnBox("Control Unit not present. Acquisition will work on SIMULATION mode", IDOK);
    ASSERT_TRUE(Menu("Acquisition/Start"));
    ASSERT_NE(GetFastAcqModeSettings(), nullptr);
    EXPECT_FALSE(GetFastAcqModeSettings()->IsActive());
    EXPECT_NEAR(GetTopo()->m_lfFrequency.load(), 1.0, 0.05);
    const CTourControls scan(GetTopoDlgBar(), CTopoDlgBar::CAPTION);
    EXPECT_NEAR(StringToDouble(scan.GetText(IDC_FREQ)), 1.0, 0.05);
    ASSERT_TRUE(Menu("View/Falx Scan"));
    ASSERT_NE(GetDialogFastAcqMode(), nullptr);
    EXPECT_TRUE(CTourControls(GetDialogFastAcqMode(), CDialogFastAcqMode::CAPTION)
                    .ShowsPicture(IDC_BUTTON_ACTIVATE_FAST_ACQ_MODE, IDI_ICON_RED));

    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

TEST_F(ScanModePanelsTour, FalxScanTakesNoSpeedOfZeroFromItsFieldNorFromTheSettingsFile)
{
    std::ofstream(ProgramFolder() / "Ini" / "Zolt.ini") << "[Falx Scan Settings]\n\n    Fast Frequency: 0\n";
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(Menu("View/Falx Scan"));
    ASSERT_NE(GetDialogFastAcqMode(), nullptr);
    const CTourControls bar(GetDialogFastAcqMode(), CDialogFastAcqMode::CAPTION);
    CFastAcqModeSettings* pSettings = GetFastAcqModeSettings();
    ASSERT_NE(pSettings, nullptr);
    ASSERT_EQ(pSettings->GetFastFrequency(), 0.0);
    const double lfFrequency = GetTopo()->m_lfFrequency.load();
    // The scan would crawl at the board's slowest line: the switch stays off.
    OnBox(CDialogFastAcqMode::SPEED_NOT_ALLOWED, IDOK);
    ASSERT_TRUE(bar.Press(IDC_BUTTON_ACTIVATE_FAST_ACQ_MODE));
    EXPECT_FALSE(pSettings->IsActive());
    EXPECT_TRUE(bar.ShowsPicture(IDC_BUTTON_ACTIVATE_FAST_ACQ_MODE, IDI_ICON_RED));
    EXPECT_EQ(GetTopo()->m_lfFrequency.load(), lfFrequency);

    // Typed, 0 is taken up to the field's least speed.
    OnBox("Fast frequency too small. We will adjust to the minimum allowed", IDOK);
    EXPECT_FALSE(bar.Type(IDC_EDIT_FAST_FREQUENCY, "0\n")) << "the field does not keep it";
    EXPECT_TRUE(WaitFor("the least speed stored", [pSettings]
                        { return pSettings->GetFastFrequency() == CDialogFastAcqMode::MINIMUM_SPEED; }));
    EXPECT_EQ(bar.GetText(IDC_EDIT_FAST_FREQUENCY), "0.1");

    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}
