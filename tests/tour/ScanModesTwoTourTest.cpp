#include <gtest/gtest.h>

#include "acquisition/3dModes.h"
#include "acquisition/DriftCorrectionSettings.h"
#include "acquisition/Feedback.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/OpticalFiberEtchingData.h"
#include "acquisition/ScanningOffsets.h"
#include "acquisition/Topo.h"
#include "console/ConsoleAccessors.h"
#include "console/Dialog3dModes.h"
#include "console/DialogDriftCorrectionSettings.h"
#include "console/DialogOpticalFiberEtching.h"
#include "console/DialogPlaneScan.h"
#include "console/Layer.h"
#include "console/LayerChannel3dModes.h"
#include "console/MainDAFrame.h"
#include "console/ParentChannelsView.h"
#include "console/TopoDlgBar.h"
#include "controls/DialogLayout.h"
#include "controls/NumericColorEdit.h"
#include "devices/DeviceAccessors.h"
#include "devices/Electronics.h"
#include "dsp/DPRam.h"
#include "dsp/DspAccessors.h"
#include "dsp/DspWindowMessages.h"
#include "platform/ui/MessageBox.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

#include <cmath>

namespace
{
// The special scan modes' panels on the simulated board and unit, as the microscopist reaches
// them from the acquisition frame's menus.
class ScanModesTwoTour : public TourTest
{
protected:
    CDialogDriftCorrectionSettings* OpenOffsets()
    {
        if (!Menu("Scanning/Offsets"))
            return nullptr;
        CDialogDriftCorrectionSettings* pPanel = GetDialogDriftCorrectionSettings();
        return pPanel && pPanel->IsWindowVisible() ? pPanel : nullptr;
    }
    void Finish()
    {
        OnBox("Are you sure you want to finish acquisition?", IDYES);
        EXPECT_TRUE(Menu("Acquisition/Finish"));
    }
};

// Where Center Z puts the Z offset: the tip's Z added to the Z offset.
double CenteredZ()
{
    const CMicro* pMicro = GetMicro();
    const CScanningOffsets* pOffsets = GetScanningOffsets();
    double lfLow = 0.0;
    double lfHigh = 0.0;
    pMicro->GetZRangeInterval(nullptr, nullptr, &lfLow, &lfHigh);
    const double lfZ = pMicro->ZDACToNanometers(GetCurrentZ(), -1.0, false) + pOffsets->GetZOffset();
    return lfLow == lfHigh ? lfZ : std::clamp(lfZ, std::min(lfLow, lfHigh), std::max(lfLow, lfHigh));
}
} // namespace

TEST_F(ScanModesTwoTour, CenterZOnTheOffsetsPanelProposesTheCentredZOffsetAndUpdateAppliesIt)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    CDialogDriftCorrectionSettings* pPanel = OpenOffsets();
    ASSERT_NE(pPanel, nullptr);
    const CTourControls panel(pPanel, CDialogDriftCorrectionSettings::CAPTION);
    CScanningOffsets* pOffsets = GetScanningOffsets();
    ASSERT_NE(pOffsets, nullptr);
    CTopoDlgBar* pBar = GetTopoDlgBar();
    ASSERT_NE(pBar, nullptr);
    // The loop opened for a plane scan leaves the simulated tip stretched out, off the middle.
    ASSERT_TRUE(Menu("View/Plane Scan"));
    ASSERT_NE(GetDialogPlaneScan(), nullptr);
    if (!GetDialogPlaneScan()->IsWindowVisible())
    {
        ASSERT_TRUE(Menu("View/Plane Scan"));
    }
    const CTourControls plane(GetDialogPlaneScan(), CDialogPlaneScan::CAPTION);
    ASSERT_TRUE(plane.Check(IDC_BUTTON_PLANE_SCAN_ACTIVE, true));
    ASSERT_TRUE(plane.Check(IDC_BUTTON_PLANE_SCAN_ACTIVE, false));

    // The Z offset stands away from the tip's Z: Center Z proposes the offset that brings Z back
    // to the middle, in this panel's and the scan bar's fields, without applying it.
    ASSERT_TRUE(panel.Type(IDC_ZOFF, "40\n"));
    ASSERT_NEAR(pOffsets->GetZOffset(), 40.0, 1e-9);
    const double lfExpected = CenteredZ();
    ASSERT_GT(std::fabs(lfExpected - 40.0), 1e-2) << "the tip stands off the middle";
    ASSERT_TRUE(panel.Press(IDC_BUTTON_CENTER_ZSCAN));
    EXPECT_NEAR(pPanel->GetEdit(CDialogDriftCorrectionSettings::EDIT_Z_OFFSET)->GetValue(), lfExpected, 1e-3);
    EXPECT_NEAR(pBar->GetEdit(CTopoDlgBar::EDIT_Z_OFFSET)->GetValue(), lfExpected, 1e-3);
    EXPECT_NEAR(pOffsets->GetZOffset(), 40.0, 1e-9) << "only proposed";
    ASSERT_TRUE(panel.Press(IDC_BUTTON_UPDATE));
    EXPECT_NEAR(pOffsets->GetZOffset(), lfExpected, 1e-3);

    // The scan bar's own Center Z proposes the same.
    const CTourControls bar(pBar, "the scan bar");
    ASSERT_TRUE(panel.Type(IDC_ZOFF, "-25\n"));
    const double lfAgain = CenteredZ();
    ASSERT_TRUE(bar.Press(IDC_BUTTON_CENTER_ZSCAN));
    EXPECT_NEAR(pBar->GetEdit(CTopoDlgBar::EDIT_Z_OFFSET)->GetValue(), lfAgain, 1e-3);
    Finish();
}

TEST_F(ScanModesTwoTour, CenterZWhileTheContinuousZCorrectionRunsMovesTheOffsetAndResumesTheCorrection)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    CDialogDriftCorrectionSettings* pPanel = OpenOffsets();
    ASSERT_NE(pPanel, nullptr);
    const CTourControls panel(pPanel, CDialogDriftCorrectionSettings::CAPTION);
    CDriftCorrectionSettings* pSettings = GetDriftCorrectionSettings();
    ASSERT_NE(pSettings, nullptr);
    CScanningOffsets* pOffsets = GetScanningOffsets();

    // The Z offset is typed before the correction runs: meanwhile the correction holds it.
    ASSERT_TRUE(panel.Type(IDC_ZOFF, "30\n"));
    ASSERT_TRUE(panel.Press(IDC_CHECK_CONTINUOUS_DRIFT_CORRECTION_ACTIVE_Z));
    ASSERT_TRUE(pSettings->m_bContinuousZ);
    const double lfExpected = CenteredZ();
    ASSERT_TRUE(panel.Press(IDC_BUTTON_CENTER_ZSCAN));
    EXPECT_NEAR(pOffsets->GetZOffset(), lfExpected, 1e-3) << "applied at once";
    EXPECT_TRUE(WaitFor("the Z correction resumed",
                        [pSettings] { return pSettings->m_bContinuousZ && pSettings->m_iTypeZ == 1; }));
    EXPECT_TRUE(panel.IsChecked(IDC_CHECK_CONTINUOUS_DRIFT_CORRECTION_ACTIVE_Z));

    // From the scan bar, a running correction is centred only when the user agrees.
    const CTourControls bar(GetTopoDlgBar(), "the scan bar");
    OnBox("Would you like to center the Z scan at the same time?", IDNO);
    ASSERT_TRUE(bar.Press(IDC_BUTTON_CENTER_ZSCAN));
    EXPECT_TRUE(pSettings->m_bContinuousZ) << "No leaves the correction running";
    ASSERT_TRUE(panel.Press(IDC_CHECK_CONTINUOUS_DRIFT_CORRECTION_ACTIVE_Z));
    EXPECT_FALSE(pSettings->m_bContinuousZ);
    Finish();
}

TEST_F(ScanModesTwoTour, TheOffsetsPanelsHardwareSwitchIsTheScanBarsZOffsetMode)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    CDialogDriftCorrectionSettings* pPanel = OpenOffsets();
    ASSERT_NE(pPanel, nullptr);
    const CTourControls panel(pPanel, CDialogDriftCorrectionSettings::CAPTION);
    const CTourControls bar(GetTopoDlgBar(), "the scan bar");
    CElectronics* pUnit = GetElectronics();
    ASSERT_NE(pUnit, nullptr);
    const bool bBefore = pUnit->IsHardwareZOffset();
    ASSERT_TRUE(panel.Press(IDC_CHECK_TOPO_Z_OFFSET_HARDWARE));
    EXPECT_NE(pUnit->IsHardwareZOffset(), bBefore);
    EXPECT_EQ(panel.IsChecked(IDC_CHECK_TOPO_Z_OFFSET_HARDWARE), pUnit->IsHardwareZOffset());
    EXPECT_EQ(bar.IsChecked(IDC_CHECK_TOPO_Z_OFFSET_HARDWARE), pUnit->IsHardwareZOffset());
    ASSERT_TRUE(panel.Press(IDC_CHECK_TOPO_Z_OFFSET_HARDWARE));
    EXPECT_EQ(pUnit->IsHardwareZOffset(), bBefore);
    Finish();
}

TEST_F(ScanModesTwoTour, FibreEtchingScansWithTheOpenSetUntilTheBoardSeesLightAndPutsThePreviousSetBack)
{
    CDialogOpticalFiberEtching* pDialog = nullptr;
    ASSERT_TRUE(StartFibreEtching(&pDialog));
    const CTourControls dialog(pDialog, CDialogOpticalFiberEtching::CAPTION);
    COpticalFiberEtchingData* pData = GetOpticalFiberEtchingData();
    ASSERT_NE(pData, nullptr);
    const CTopo* pTopo = GetTopo();
    ASSERT_NE(pTopo, nullptr);
    EXPECT_NEAR(pDialog->GetEdit(CDialogOpticalFiberEtching::QUANTITY_SIZE, ETCHING_SET_PREVIOUS)->GetValue(),
                pTopo->GetSize(), 1e-3)
        << "the previous set shows the imaging parameters";
    EXPECT_FALSE(dialog.IsEnabled(IDC_EDIT_OPTICAL_FIBER_ETCHING_SIZE_OLD));

    // While no detection runs, the previous set follows what the scan bar applies.
    const CTourControls scanBar(GetTopoDlgBar(), "the scan bar");
    ASSERT_TRUE(scanBar.Type(IDC_EDIT_TOPO_SIZE, "321"));
    ASSERT_TRUE(scanBar.Press(IDSEND));
    ASSERT_NEAR(pTopo->GetSize(), 321.0, 1e-3);
    EXPECT_NEAR(pDialog->GetEdit(CDialogOpticalFiberEtching::QUANTITY_SIZE, ETCHING_SET_PREVIOUS)->GetValue(),
                321.0, 1e-3);
    const double lfImagingSize = 321.0;

    // The Open set: a smaller, faster scan on the running feedback's channel, watching the light
    // up to 1.5 V.
    const double lfEtchingSize = 123.0;
    ASSERT_NE(lfImagingSize, lfEtchingSize);
    ASSERT_TRUE(dialog.Type(IDC_EDIT_OPTICAL_FIBER_ETCHING_SIZE_OPEN, "123"));
    ASSERT_TRUE(dialog.Type(IDC_EDIT_OPTICAL_FIBER_ETCHING_FREQUENCY_OPEN, "2"));
    ASSERT_TRUE(dialog.Type(IDC_EDIT_OPTICAL_FIBER_ETCHING_THRESHOLD_OPEN, "1.5"));
    ASSERT_TRUE(dialog.Choose(IDC_COMBO_OPTICAL_FIBER_ETCHING_FEEDBACK_CHANNEL_OPEN,
                              GetFeedback()->GetChannelName()));
    ASSERT_TRUE(dialog.Press(IDC_BUTTON_OPTICAL_FIBER_ETCHING_UPDATE_OPEN));
    EXPECT_NEAR(pData->GetScanSize(ETCHING_SET_OPEN), lfEtchingSize, 0.05);
    EXPECT_DOUBLE_EQ(pData->GetThreshold(ETCHING_SET_OPEN), 1.5);
    // A bias beyond the converter's range is not stored.
    const double lfOpenBias = pData->GetBias(ETCHING_SET_OPEN);
    ASSERT_TRUE(dialog.Type(IDC_EDIT_OPTICAL_FIBER_ETCHING_BIAS_OPEN, "99999"));
    ASSERT_TRUE(dialog.Press(IDC_BUTTON_OPTICAL_FIBER_ETCHING_UPDATE_OPEN));
    EXPECT_EQ(pData->GetBias(ETCHING_SET_OPEN), lfOpenBias);
    // The frequency's arrow steps to the next line frequency the board reaches for the scan's
    // points; the set keeps its own until the next Update.
    CWnd* pFrequencyScroll = dialog.GetControl(IDC_SCROLL_OPTICAL_FIBER_ETCHING_FREQUENCY_OPEN);
    ASSERT_NE(pFrequencyScroll, nullptr);
    const CNumericColorEdit* pFrequency =
        pDialog->GetEdit(CDialogOpticalFiberEtching::QUANTITY_FREQUENCY, ETCHING_SET_OPEN);
    const double lfNextHigher = QuantizeScanFrequency(-1, pFrequency->GetValue(), pFrequency->GetDecimals(),
                                                      pTopo->m_iPoints, GetDSPLoopFrequency());
    ASSERT_GT(lfNextHigher, 2.0);
    ASSERT_TRUE(Do("a step up of the Open set's frequency",
                   [pFrequencyScroll]
                   {
                       tour_input::ClickScrollArrow(pFrequencyScroll, true);
                       return ::testing::AssertionSuccess();
                   }));
    EXPECT_NEAR(pFrequency->GetValue(), lfNextHigher, 1e-9);
    // The filter power's arrow stores its step at once.
    CWnd* pPowerScroll = dialog.GetControl(IDC_SCROLL_OPTICAL_FIBER_ETCHING_FILTER_POWER);
    ASSERT_NE(pPowerScroll, nullptr);
    const double lfPower = pData->GetLowPassFilterPower();
    ASSERT_TRUE(Do("a step up of the filter power",
                   [pPowerScroll]
                   {
                       tour_input::ClickScrollArrow(pPowerScroll, true);
                       return ::testing::AssertionSuccess();
                   }));
    EXPECT_GT(pData->GetLowPassFilterPower(), lfPower);

    ASSERT_TRUE(dialog.Press(IDC_BUTTON_OPTICAL_FIBER_ETCHING_START_OPEN));
    EXPECT_TRUE(pData->IsOpenDetectionOn());
    EXPECT_EQ(dialog.GetText(IDC_BUTTON_OPTICAL_FIBER_ETCHING_START_OPEN), "Stop light detection");
    EXPECT_EQ(dialog.GetText(IDC_STATIC_OPTICAL_FIBER_ETCHING_DETECTION), "Light detection On");
    EXPECT_FALSE(dialog.IsEnabled(IDC_BUTTON_OPTICAL_FIBER_ETCHING_START_CLOSE));
    EXPECT_NEAR(pTopo->GetSize(), lfEtchingSize, 0.05) << "the scan runs with the Open set";
    CDPRam* pDPRam = GetDPRam();
    ASSERT_NE(pDPRam, nullptr);
    EXPECT_TRUE(
        WaitFor("the board watching the light", [pDPRam]
                { return pDPRam->GetDPRamParameter(68) == 1 && pDPRam->GetDPRamParameter(70) == 4915; }));

    // The dialog stays while the light is watched.
    OnBox("Cannot close when detecting light", IDOK);
    ASSERT_TRUE(Menu("Snom/Optical Fiber Etching"));
    EXPECT_EQ(GetDialogOpticalFiberEtching(), pDialog);

    // The imaging parameters come back once the light is seen.
    // The board reports the light crossing the threshold: the DSP thread tells the dialog, which
    // beeps.
    int nBeeps = 0;
    SetMessageBeepTestHook([&nBeeps](UINT /*type*/) { ++nBeeps; });
    ASSERT_TRUE(PostToDspWindow(DSP_WINDOW_FIBER_ETCHING_DIALOG, WM_FIBER_ETCHING_FINISHED, 0, 0));
    EXPECT_TRUE(WaitFor("the light found",
                        [&dialog]
                        {
                            return dialog.GetText(IDC_STATIC_OPTICAL_FIBER_ETCHING_DETECTION) ==
                                   "Let there be light: and there was light";
                        }));
    SetMessageBeepTestHook({});
    EXPECT_EQ(nBeeps, 1);
    EXPECT_FALSE(pData->IsOpenDetectionOn());
    EXPECT_EQ(dialog.GetText(IDC_BUTTON_OPTICAL_FIBER_ETCHING_START_OPEN), "Restart light detection");
    EXPECT_TRUE(dialog.IsEnabled(IDC_BUTTON_OPTICAL_FIBER_ETCHING_START_CLOSE));
    EXPECT_NEAR(GetTopoDlgBar()->GetEdit(CTopoDlgBar::EDIT_SIZE)->GetValue(), lfImagingSize, 1e-3)
        << "the scan bar has the imaging size back";
    ASSERT_TRUE(Menu("Acquisition/Stop Scan"));

    ASSERT_TRUE(Menu("Snom/Optical Fiber Etching"));
    EXPECT_EQ(GetDialogOpticalFiberEtching(), nullptr);
    Finish();
}

TEST_F(ScanModesTwoTour, AnAcquisitionFinishedWhileTheLightIsWatchedStartsAgainFromTheImagingSet)
{
    CDialogOpticalFiberEtching* pDialog = nullptr;
    ASSERT_TRUE(StartFibreEtching(&pDialog));
    const CTourControls dialog(pDialog, CDialogOpticalFiberEtching::CAPTION);
    const CTopo* pTopo = GetTopo();
    ASSERT_NE(pTopo, nullptr);
    const double lfFrequency = pTopo->m_lfFrequency.load();
    const double lfBias = pTopo->m_lfBias.load();
    const double lfSetPoint = pTopo->GetSetPoint("DAC");
    ASSERT_TRUE(dialog.Type(IDC_EDIT_OPTICAL_FIBER_ETCHING_FREQUENCY_OPEN, "2"));
    ASSERT_TRUE(dialog.Press(IDC_BUTTON_OPTICAL_FIBER_ETCHING_UPDATE_OPEN));
    ASSERT_TRUE(dialog.Press(IDC_BUTTON_OPTICAL_FIBER_ETCHING_START_OPEN));
    ASSERT_TRUE(GetOpticalFiberEtchingData()->IsOpenDetectionOn());
    ASSERT_GT(std::fabs(pTopo->m_lfFrequency.load() - lfFrequency), 0.5) << "the scan runs with the Open set";

    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
    OnBox("Control Unit not present. Acquisition will work on SIMULATION mode", IDOK);
    ASSERT_TRUE(Menu("Acquisition/Start"));
    ASSERT_NE(GetTopo(), nullptr);
    // As near as the line rates the board reaches.
    EXPECT_NEAR(GetTopo()->m_lfFrequency.load(), lfFrequency, 0.01);
    EXPECT_DOUBLE_EQ(GetTopo()->m_lfBias.load(), lfBias);
    EXPECT_DOUBLE_EQ(GetTopo()->GetSetPoint("DAC"), lfSetPoint);
    ASSERT_NE(GetOpticalFiberEtchingData(), nullptr);
    EXPECT_FALSE(GetOpticalFiberEtchingData()->IsOpenDetectionOn());
    EXPECT_EQ(GetDPRam()->GetDPRamParameter(68), 0) << "the board watches no light";
    Finish();
}

TEST_F(ScanModesTwoTour, The3dModesAcquisitionPointIsMarkedOnTheGeneralScreenAsItsFieldsChange)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(Menu("View/3d Modes"));
    CDialog3dModes* pBar = GetDialog3dModes();
    ASSERT_NE(pBar, nullptr);
    CTourControls bar(pBar, CDialog3dModes::CAPTION);
    CParentChannelsView* pScreen = GetMainDAFrame()->GetChannelViewer(0);
    ASSERT_NE(pScreen, nullptr);
    auto* pLayer = dynamic_cast<CLayerChannel3dModes*>(pScreen->FindLayer(LAYER_KIND_3D_MODES, 0));
    ASSERT_NE(pLayer, nullptr);

    // Bias along the line, Z from line to line, the point placed by hand: column and line.
    ASSERT_TRUE(bar.Choose(IDC_COMBO_FAST_SCAN_CHANNEL, "Bias"));
    ASSERT_TRUE(bar.Choose(IDC_COMBO_SLOW_SCAN_CHANNEL, "Z"));
    if (bar.IsChecked(IDC_BUTTON_3DMODES_AUTO))
    {
        ASSERT_TRUE(bar.Press(IDC_BUTTON_3DMODES_AUTO));
    }
    ASSERT_TRUE(bar.Type(IDC_EDIT_3DMODES_CUSTOM_COLUMN, "12\n"));
    ASSERT_TRUE(bar.Type(IDC_EDIT_3DMODES_CUSTOM_LINE, "34\n"));
    EXPECT_EQ(pLayer->GetColumn(), 12);
    EXPECT_EQ(pLayer->GetLine(), 34);
    // The raster along the line: only the line is the point's.
    ASSERT_TRUE(bar.Choose(IDC_COMBO_FAST_SCAN_CHANNEL, "X-Y"));
    EXPECT_EQ(pLayer->GetColumn(), -1);
    EXPECT_EQ(pLayer->GetLine(), 34);
    // Placed automatically: no mark.
    ASSERT_TRUE(bar.Press(IDC_BUTTON_3DMODES_AUTO));
    EXPECT_EQ(pLayer->GetColumn(), -1);
    EXPECT_EQ(pLayer->GetLine(), -1);
    Finish();
}
