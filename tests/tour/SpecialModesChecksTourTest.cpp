#include <gtest/gtest.h>

#include <cmath>

#include "acquisition/3dModes.h"
#include "acquisition/FastAcqModeSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/Topo.h"
#include "console/ConsoleAccessors.h"
#include "console/Dialog3dModes.h"
#include "console/DialogFastAcqMode.h"
#include "console/DialogScanOptions.h"
#include "console/MainDAFrame.h"
#include "console/TopoDlgBar.h"
#include "devices/CommonLockIn.h"
#include "devices/DeviceAccessors.h"
#include "foundation/NumberTexts.h"
#include "resources/Resource.h"
#include "tour/RemoteTour.h"
#include "tour/TourControls.h"

namespace
{
// The special scan modes' panels on the simulated board and unit, met as the microscopist, or a
// program driving the microscope through the remote control, meets their limits.
class SpecialModesChecksTour : public RemoteTour
{
protected:
    ::testing::AssertionResult FinishAcquisition()
    {
        OnBox("Are you sure you want to finish acquisition?", IDYES);
        return Menu("Acquisition/Finish");
    }
};
} // namespace

TEST_F(SpecialModesChecksTour, AnXYRangeOfThe3dModesMustFitTheScannerAroundTheScanBarsOffsets)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(Menu("View/3d Modes"));
    CDialog3dModes* pBar = GetDialog3dModes();
    ASSERT_NE(pBar, nullptr);
    const CTourControls bar(pBar, CDialog3dModes::CAPTION);
    ASSERT_TRUE(bar.Choose(IDC_COMBO_FAST_SCAN_CHANNEL, "X-Y"));
    ASSERT_TRUE(bar.Choose(IDC_COMBO_SLOW_SCAN_CHANNEL, "Z"));
    EXPECT_EQ(bar.GetText(IDC_STATIC_FAST_SCAN_AMPLITUDE), "Range:");

    // The widest range the scanner gives about the scan's centre, and the farthest the scan bar
    // lets the scan move off centre, as the scan bar measures an area.
    CTopoDlgBar* pScanBar = GetTopoDlgBar();
    ASSERT_NE(pScanBar, nullptr);
    const auto Largest = [pScanBar](const CString& strName)
    {
        double lfLargest = 1.0;
        while (lfLargest < 1e9 && pScanBar->CheckRange(strName, lfLargest * 2.0))
            lfLargest *= 2.0;
        for (double lfStep = lfLargest / 2.0; lfStep > lfLargest / 1024.0; lfStep /= 2.0)
            if (pScanBar->CheckRange(strName, lfLargest + lfStep))
                lfLargest += lfStep;
        return lfLargest;
    };
    const double lfWidest = Largest("3D Modes");
    const double lfFarthest = Largest("X Offset");
    ASSERT_LT(lfWidest, 1e9) << "the scanner has an edge";
    ASSERT_LT(lfFarthest, 1e9) << "the scanner has an edge";
    const double lfRange = std::floor(lfWidest * 0.9);
    const CString strRange = FormatFixedDecimals(lfRange, 0, true);
    ASSERT_TRUE(bar.Type(IDC_EDIT_FAST_SCAN_AMPLITUDE, strRange + "\n"));
    ASSERT_TRUE(bar.Type(IDC_EDIT_FAST_SCAN_AMPLITUDE, "0\n"));

    // Moved to the edge, the same range would take the tip past it.
    const CTourControls scan(pScanBar, CTopoDlgBar::CAPTION);
    ASSERT_TRUE(scan.Type(IDC_XOFF, FormatFixedDecimals(std::floor(lfFarthest), 0, true) + "\n"));
    ASSERT_FALSE(pScanBar->CheckRange("3D Modes", lfRange));
    OnBox("Fast Scan Range not allowed", IDOK);
    EXPECT_FALSE(bar.Type(IDC_EDIT_FAST_SCAN_AMPLITUDE, strRange + "\n")) << "the field does not keep it";
    EXPECT_EQ(pBar->GetEdit(CDialog3dModes::EDIT_FAST_AMPLITUDE)->GetValue(), 0.0);
    // A range the scan bar would take as its own size there still fits.
    const double lfSize = pScanBar->GetEdit(CTopoDlgBar::EDIT_SIZE)->GetValue();
    ASSERT_TRUE(
        bar.Type(IDC_EDIT_FAST_SCAN_AMPLITUDE, FormatFixedDecimals(std::floor(lfSize), 0, true) + "\n"));

    ASSERT_TRUE(FinishAcquisition());
}

TEST_F(SpecialModesChecksTour, FalxScanPutsPointsTypedBeyondTheBlockBackToTheAppliedOnesWithoutAsking)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    CTopoDlgBar* pScanBar = GetTopoDlgBar();
    ASSERT_NE(pScanBar, nullptr);
    const CTopo* pTopo = GetTopo();
    ASSERT_NE(pTopo, nullptr);
    ASSERT_TRUE(pScanBar->SetPoints(128, true));
    ASSERT_TRUE(WaitFor("128 points applied", [&] { return pTopo->m_iPoints == 128; }));
    // Stepped up to 512 in the scan bar, not applied: more than the simulated board's block of 256.
    const CTourControls scan(pScanBar, CTopoDlgBar::CAPTION);
    tour_input::ClickScrollArrow(scan.GetControl(IDC_SCROLL_POINTS), true);
    tour_input::ClickScrollArrow(scan.GetControl(IDC_SCROLL_POINTS), true);
    ASSERT_EQ(pScanBar->GetEdit(CTopoDlgBar::EDIT_POINTS)->GetValue(), 512.0);
    ASSERT_EQ(pTopo->m_iPoints, 128);

    ASSERT_TRUE(Menu("View/Falx Scan"));
    ASSERT_NE(GetDialogFastAcqMode(), nullptr);
    const CTourControls bar(GetDialogFastAcqMode(), CDialogFastAcqMode::CAPTION);
    ASSERT_TRUE(bar.Press(IDC_BUTTON_ACTIVATE_FAST_ACQ_MODE)) << "no question is asked";
    EXPECT_TRUE(GetFastAcqModeSettings()->IsActive());
    EXPECT_EQ(pScanBar->GetEdit(CTopoDlgBar::EDIT_POINTS)->GetValue(), 128.0);
    EXPECT_EQ(pTopo->m_iPoints, 128);
    ASSERT_TRUE(bar.Press(IDC_BUTTON_ACTIVATE_FAST_ACQ_MODE));
    EXPECT_FALSE(GetFastAcqModeSettings()->IsActive());

    ASSERT_TRUE(FinishAcquisition());
}

TEST_F(SpecialModesChecksTour, ARemoteStartOfThe3dModesThatDoesNotStartIsNotAnsweredOk)
{
    ChooseShippedHead(1);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(SwitchOnServers());
    ASSERT_TRUE(Menu("Scanning/Scan options"));
    const CTourControls options(App()->GetMainDAFrame()->GetViewBar(ID_SCANNING_GENERAL_SETTINGS),
                                "the Scan options bar");
    ASSERT_TRUE(options.Press(IDC_CHECK_SCAN_OPTIONS_JUMPING));
    ASSERT_TRUE(GetScanOptions()->m_bJumpingMode);
    C3dModes* p3dModes = Get3dModes();
    ASSERT_NE(p3dModes, nullptr);

    // The microscopist at the microscope keeps the jumps: the mode does not start, and the client
    // is told so.
    OnBox("Jumping mode plus will be turned off", IDNO);
    EXPECT_EQ(AskAsCommand("1", "3dmodes_start"), "Internal error.");
    EXPECT_FALSE(p3dModes->IsActive());
    EXPECT_TRUE(GetScanOptions()->m_bJumpingMode);
    OnBox("Jumping mode plus will be turned off", IDYES);
    EXPECT_EQ(AskAsCommand("2", "3dmodes_start"), "Ok.");
    EXPECT_TRUE(p3dModes->IsActive());
    EXPECT_FALSE(GetScanOptions()->m_bJumpingMode);
    EXPECT_EQ(AskAsCommand("3", "3dmodes_finish"), "Ok.");
    EXPECT_FALSE(p3dModes->IsActive());

    ASSERT_TRUE(FinishAcquisition());
}

TEST_F(SpecialModesChecksTour, ALowerAttenuationBringsAFrequencySweepBackWithinTheOutputs)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(Menu("View/3d Modes"));
    CDialog3dModes* pBar = GetDialog3dModes();
    ASSERT_NE(pBar, nullptr);
    const CTourControls bar(pBar, CDialog3dModes::CAPTION);
    ASSERT_TRUE(bar.Choose(IDC_COMBO_FAST_SCAN_CHANNEL, C3dModes::AXIS_FREQUENCY));
    EXPECT_EQ(bar.GetText(IDC_STATIC_FAST_SCAN_AMPLITUDE), "Amplitude:");
    CCommonLockIn* pLockIn = GetLockIn(0);
    ASSERT_NE(pLockIn, nullptr);
    const C3dModes* p3dModes = Get3dModes();
    ASSERT_NE(p3dModes, nullptr);
    pLockIn->SetOutputAttenuation(1.0f);
    ASSERT_TRUE(WaitFor("the 3D modes to take the attenuation",
                        [&] { return p3dModes->m_lfOutputAttenuation == pLockIn->GetOutputAttenuation(); }));
    // Eight tenths of the outputs' 10 V at that attenuation: the sweep fits.
    const double lfAmplitude = std::floor(8.0 * p3dModes->m_lfOutputAttenuation * 10.0) / 10.0;
    ASSERT_TRUE(bar.Type(IDC_EDIT_FAST_SCAN_AMPLITUDE, FormatFixedDecimals(lfAmplitude, 1, true) + "\n"));
    ASSERT_DOUBLE_EQ(p3dModes->GetFastAmplitude(), lfAmplitude);

    // A lower attenuation would take the same sweep past 10 V; the field offers the largest left.
    pLockIn->SetOutputAttenuation(0.5f);
    ASSERT_TRUE(WaitFor("the 3D modes to take the lower attenuation",
                        [&] { return p3dModes->m_lfOutputAttenuation == pLockIn->GetOutputAttenuation(); }));
    ASSERT_LT(p3dModes->m_lfOutputAttenuation * 10.0, lfAmplitude);
    const double lfLargest =
        p3dModes->GetMaximumAmplitude(C3dModes::AXIS_FREQUENCY, p3dModes->GetFastCenter());
    ASSERT_GT(lfLargest, 0.0);
    ASSERT_LT(lfLargest, lfAmplitude);
    EXPECT_TRUE(WaitFor("the field to hold the largest sweep",
                        [&] {
                            return std::fabs(pBar->GetEdit(CDialog3dModes::EDIT_FAST_AMPLITUDE)->GetValue() -
                                             lfLargest) < 1e-3;
                        }))
        << pBar->GetEdit(CDialog3dModes::EDIT_FAST_AMPLITUDE)->GetValue();
    // Applied with Update.
    ASSERT_TRUE(bar.Press(IDSEND));
    EXPECT_NEAR(p3dModes->GetFastAmplitude(), lfLargest, 1e-3);

    // The frequency swept from line to line is held within the outputs the same way.
    ASSERT_TRUE(bar.Choose(IDC_COMBO_FAST_SCAN_CHANNEL, "Bias"));
    ASSERT_TRUE(bar.Choose(IDC_COMBO_SLOW_SCAN_CHANNEL, C3dModes::AXIS_FREQUENCY));
    OnBox("Slow Scan Amplitude not allowed", IDOK);
    EXPECT_FALSE(bar.Type(IDC_EDIT_SLOW_SCAN_AMPLITUDE, FormatFixedDecimals(lfAmplitude, 1, true) + "\n"));
    EXPECT_EQ(p3dModes->GetSlowAmplitude(), 0.0);

    ASSERT_TRUE(FinishAcquisition());
}
