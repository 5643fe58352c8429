#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "acquisition/3dModes.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/SpectroscopyImagingSettings.h"
#include "acquisition/ThermoVoltageSettings.h"
#include "acquisition/Topo.h"
#include "console/ConsoleAccessors.h"
#include "console/Dialog3dModes.h"
#include "console/DialogScanOptions.h"
#include "console/DialogThermoVoltage.h"
#include "console/MainDAFrame.h"
#include "console/TopoDlgBar.h"
#include "controls/CustomTabCtrl.h"
#include "controls/DialogLayout.h"
#include "data/ImageSpectroscopyImagingAcquired.h"
#include "platform/ui/View.h"
#include "resources/Resource.h"
#include "spectroscopy/DialogSpectroscopyImagingSettings.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

namespace
{
// The spectroscopy-imaging bar and its pages on the simulated board, as the microscopist meets
// them beside the acquisition's other modes.
class SpectroscopyChecksTour : public TourTest
{
protected:
    CDialogSpectroscopyImagingSettings* OpenBar()
    {
        if (!Menu("Scanning/Spectroscopy Imaging Settings"))
            return nullptr;
        CDialogSpectroscopyImagingSettings* pBar = GetDialogSpectroscopyImagingSettings();
        return pBar && pBar->IsWindowVisible() ? pBar : nullptr;
    }
    // The acquisition started on the simulated board, and the bar shown from the Scanning menu.
    void StartWithBar(CDialogSpectroscopyImagingSettings** ppBar)
    {
        ASSERT_TRUE(Start());
        ASSERT_TRUE(StartSimulatedAcquisition());
        *ppBar = OpenBar();
        ASSERT_NE(*ppBar, nullptr) << "the menu showed no spectroscopy imaging bar";
    }
    // The Topo page's points stepped with its scroll bar, as its edit takes no typing.
    ::testing::AssertionResult StepTopographyPoints(const CTourControls& bar, const CString& strPoints)
    {
        CWnd* pScroll = bar.GetControl(IDC_SCROLLBAR_TOPO_POINTS);
        if (!pScroll)
            return ::testing::AssertionFailure() << "the Topo page has no scroll bar for its points";
        for (int i = 0; i < 10 && bar.GetText(IDC_EDIT_TOPO_POINTS) != strPoints; ++i)
        {
            const bool bUp = std::atoi(bar.GetText(IDC_EDIT_TOPO_POINTS)) < std::atoi(strPoints);
            if (::testing::AssertionResult stepped = Do(bUp ? "a step up of the points" : "a step down",
                                                        [pScroll, bUp]
                                                        {
                                                            tour_input::ClickScrollArrow(pScroll, bUp);
                                                            return ::testing::AssertionSuccess();
                                                        });
                !stepped)
                return stepped;
        }
        if (bar.GetText(IDC_EDIT_TOPO_POINTS) != strPoints)
            return ::testing::AssertionFailure()
                   << "the points stop at " << bar.GetText(IDC_EDIT_TOPO_POINTS);
        return ::testing::AssertionSuccess();
    }
};
} // namespace

// Thermovoltage and the 3D modes drive the scan point by point: while either runs, the map cannot
// be switched on, and it can again once they stop.
TEST_F(SpectroscopyChecksTour, TheActiveSwitchIsHeldWhileThermovoltageOrThe3dModesRun)
{
    CDialogSpectroscopyImagingSettings* pBar = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartWithBar(&pBar));
    const CTourControls bar(pBar, "the Spectroscopy Imaging bar");
    const auto free = [&] { return bar.IsEnabled(IDC_BUTTON_SPECTROSCOPY_IMAGING_ACTIVE); };
    ASSERT_TRUE(WaitFor("the Active switch free", free));

    ASSERT_TRUE(Menu("View/Thermovoltage"));
    ASSERT_NE(GetDialogThermoVoltage(), nullptr);
    const CTourControls thermo(GetDialogThermoVoltage(), CDialogThermoVoltage::CAPTION);
    ASSERT_TRUE(thermo.Type(IDC_EDIT_TV_CONTROL_TIME, "3\n"));
    ASSERT_TRUE(thermo.Press(IDC_BUTTON_TV_ACTIVE));
    ASSERT_TRUE(GetDADoc()->m_pThermoVoltageSettings->IsActive());
    EXPECT_TRUE(WaitFor("the Active switch held by thermovoltage", [&] { return !free(); }));
    ASSERT_TRUE(thermo.Press(IDC_BUTTON_TV_ACTIVE));
    ASSERT_FALSE(GetDADoc()->m_pThermoVoltageSettings->IsActive());
    EXPECT_TRUE(WaitFor("the Active switch free after thermovoltage", free));

    ASSERT_TRUE(Menu("View/3d Modes"));
    ASSERT_NE(GetDialog3dModes(), nullptr);
    const CTourControls modes(GetDialog3dModes(), CDialog3dModes::CAPTION);
    ASSERT_TRUE(modes.Press(IDC_BUTTON_3D_MODES_ACTIVE));
    ASSERT_TRUE(Get3dModes()->IsActive());
    EXPECT_TRUE(WaitFor("the Active switch held by the 3D modes", [&] { return !free(); }));
    ASSERT_TRUE(modes.Press(IDC_BUTTON_3D_MODES_ACTIVE));
    ASSERT_FALSE(Get3dModes()->IsActive());
    EXPECT_TRUE(WaitFor("the Active switch free after the 3D modes", free));
    EXPECT_FALSE(GetSpectroscopyImagingSettings()->m_bActive);
}

// A map switched on while the scan jumps leaves jumping mode plus as the Scan options' own switch
// does: after the question, the switch shows it off.
TEST_F(SpectroscopyChecksTour, SwitchingTheMapOnTurnsJumpingModePlusOffInTheScanOptionsToo)
{
    // The scan jumps with a force head: the shipped second head, made an AFM head and the active one.
    std::ofstream(ProgramFolder() / "Ini" / "Zolt.ini")
        << "[Heads]\n\n    Active head: 1\n    Head 1 Type: AFM\n";
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(Menu("Scanning/Scan options"));
    const CTourControls options(GetMainDAFrame()->GetViewBar(ID_SCANNING_GENERAL_SETTINGS),
                                "the Scan options bar");
    ASSERT_TRUE(options.Press(IDC_CHECK_SCAN_OPTIONS_JUMPING));
    ASSERT_TRUE(GetScanOptions()->m_bJumpingMode);
    ASSERT_EQ(options.GetText(IDC_CHECK_SCAN_OPTIONS_JUMPING), "Jumping+: Yes");

    CDialogSpectroscopyImagingSettings* pBar = OpenBar();
    ASSERT_NE(pBar, nullptr) << "the menu showed no spectroscopy imaging bar";
    const CTourControls bar(pBar, "the Spectroscopy Imaging bar");
    OnBox("Jumping mode plus will be turned off.", IDYES);
    ASSERT_TRUE(bar.Press(IDC_BUTTON_SPECTROSCOPY_IMAGING_ACTIVE));
    EXPECT_TRUE(GetSpectroscopyImagingSettings()->m_bActive);
    EXPECT_FALSE(GetScanOptions()->m_bJumpingMode);
    EXPECT_EQ(options.GetText(IDC_CHECK_SCAN_OPTIONS_JUMPING), "Jumping+: No");
    EXPECT_FALSE(options.IsChecked(IDC_CHECK_SCAN_OPTIONS_JUMPING));
    ASSERT_TRUE(bar.Press(IDC_BUTTON_SPECTROSCOPY_IMAGING_ACTIVE));
    EXPECT_FALSE(GetSpectroscopyImagingSettings()->m_bActive);
}

// The ramp plot's column keeps its place in the line when the line gets more points.
TEST_F(SpectroscopyChecksTour, TheRampPlotColumnMovesWithTheTopographyPointsUpdated)
{
    CDialogSpectroscopyImagingSettings* pBar = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartWithBar(&pBar));
    const CTourControls bar(pBar, "the Spectroscopy Imaging bar");
    ASSERT_TRUE(ClickTabOf(pBar->GetTabs(), "Topo"));
    ASSERT_TRUE(StepTopographyPoints(bar, "256"));
    ASSERT_TRUE(bar.Press(IDC_BUTTON_UPDATE));
    ASSERT_EQ(GetSpectroscopyImagingSettings()->GetTopographyPoints(), 256);
    ASSERT_TRUE(ClickTabOf(pBar->GetTabs(), "General"));
    ASSERT_TRUE(bar.Check(IDC_CHECK_SHOW_RAMP_PLOT, true));
    ASSERT_TRUE(bar.Type(IDC_EDIT_RAMP_PLOT_COLUMN, "100"));
    ASSERT_EQ(GetSpectroscopyImagingSettings()->m_iRampPlotColumn, 100);

    // 100 / 255 x 511 = 200.4.
    ASSERT_TRUE(ClickTabOf(pBar->GetTabs(), "Topo"));
    ASSERT_TRUE(StepTopographyPoints(bar, "512"));
    ASSERT_TRUE(bar.Press(IDC_BUTTON_UPDATE));
    ASSERT_TRUE(ClickTabOf(pBar->GetTabs(), "General"));
    EXPECT_TRUE(WaitFor("the column moved", [&] { return bar.GetText(IDC_EDIT_RAMP_PLOT_COLUMN) == "200"; }))
        << bar.GetText(IDC_EDIT_RAMP_PLOT_COLUMN);
    EXPECT_EQ(GetSpectroscopyImagingSettings()->m_iRampPlotColumn, 200);
    // A column beyond the line stops at its last point.
    // The field holds it as the digits come: 600 shows as 511.
    EXPECT_FALSE(bar.Type(IDC_EDIT_RAMP_PLOT_COLUMN, "600"));
    EXPECT_EQ(bar.GetText(IDC_EDIT_RAMP_PLOT_COLUMN), "511");
    EXPECT_EQ(GetSpectroscopyImagingSettings()->m_iRampPlotColumn, 511);
}

// While the map runs, points applied in the scan bar become the map's: the Topo page shows them
// and the map takes their shape.
TEST_F(SpectroscopyChecksTour, PointsAppliedInTheScanBarWhileTheMapRunsReshapeIt)
{
    CDialogSpectroscopyImagingSettings* pBar = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartWithBar(&pBar));
    const CTourControls bar(pBar, "the Spectroscopy Imaging bar");
    ASSERT_TRUE(ClickTabOf(pBar->GetTabs(), "Topo"));
    ASSERT_TRUE(StepTopographyPoints(bar, "32"));
    ASSERT_TRUE(bar.Press(IDC_BUTTON_SPECTROSCOPY_IMAGING_ACTIVE));
    ASSERT_TRUE(GetSpectroscopyImagingSettings()->m_bActive);
    ASSERT_EQ(GetTopo()->m_iPoints, 32);

    const CTourControls scanBar(GetTopoDlgBar(), CTopoDlgBar::CAPTION);
    CWnd* pScroll = scanBar.GetControl(IDC_SCROLL_POINTS);
    ASSERT_NE(pScroll, nullptr);
    ASSERT_TRUE(Do("a step up of the scan's points",
                   [pScroll]
                   {
                       tour_input::ClickScrollArrow(pScroll, true);
                       return ::testing::AssertionSuccess();
                   }));
    ASSERT_EQ(scanBar.GetText(IDC_POINTS), "64");
    ASSERT_TRUE(scanBar.Press(IDSEND));
    EXPECT_TRUE(WaitFor("the map's points",
                        [] { return GetSpectroscopyImagingSettings()->GetTopographyPoints() == 64; }));
    EXPECT_EQ(bar.GetText(IDC_EDIT_TOPO_POINTS), "64");
    const CImageSpectroscopyImagingAcquired* pData = GetDADoc()->GetSpectroscopyImagingData(0, 0);
    ASSERT_NE(pData, nullptr);
    EXPECT_TRUE(WaitFor("the map of 64 rows", [pData] { return pData->GetNumberOfRows() == 64; }));
    ASSERT_TRUE(bar.Press(IDC_BUTTON_SPECTROSCOPY_IMAGING_ACTIVE));
    EXPECT_FALSE(GetSpectroscopyImagingSettings()->m_bActive);
}

// The scan options' X directions changed while the map runs: the backward lines' view comes and
// goes with them, and a map shown on backward lines goes back to the forward ones.
TEST_F(SpectroscopyChecksTour, TheBackwardLinesViewFollowsTheXDirectionsChangedWhileTheMapRuns)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(Menu("Scanning/Scan options"));
    const CTourControls options(GetMainDAFrame()->GetViewBar(ID_SCANNING_GENERAL_SETTINGS),
                                "the Scan options bar");
    ASSERT_TRUE(options.Press(IDC_RADIO_SCANX_SIERRA));
    ASSERT_TRUE(GetScanOptions()->ScansBothLineDirections());
    CDialogSpectroscopyImagingSettings* pBar = OpenBar();
    ASSERT_NE(pBar, nullptr) << "the menu showed no spectroscopy imaging bar";
    const CTourControls bar(pBar, "the Spectroscopy Imaging bar");
    ASSERT_TRUE(bar.Press(IDC_BUTTON_SPECTROSCOPY_IMAGING_ACTIVE));
    ASSERT_TRUE(GetSpectroscopyImagingSettings()->m_bActive);
    CMainDAFrame* pFrame = GetMainDAFrame();
    const auto view = [pFrame](int iDirection)
    { return pFrame->GetSpectroscopyImagingAcquisitionView(iDirection); };
    ASSERT_NE(view(1), nullptr);
    ASSERT_NE(view(2), nullptr) << "both directions scanned: a view of the backward lines, hidden";

    ASSERT_TRUE(options.Press(IDC_RADIO_SCANX_IDA));
    EXPECT_TRUE(WaitFor("the backward lines' view closed", [&] { return view(2) == nullptr; }));
    ASSERT_TRUE(options.Press(IDC_RADIO_SCANX_SIERRA));
    EXPECT_TRUE(WaitFor("the backward lines' view again", [&] { return view(2) != nullptr; }));

    // Shown on the backward lines, the map goes back to the forward lines at the same place.
    // (The command as the shown view's toolbar gives it: the hidden view's toolbar holds it too.)
    view(1)->SendMessage(WM_COMMAND, ID_SPECTROSCOPY_ADQ_BACKWARD_RAMP_FORWARD, 0);
    ASSERT_TRUE(WaitFor("the backward lines shown",
                        [&] { return view(2) && view(2)->GetParentFrame()->IsWindowVisible(); }));
    CRect rcBackward;
    view(2)->GetParentFrame()->GetWindowRect(&rcBackward);
    ASSERT_TRUE(options.Press(IDC_RADIO_SCANX_IDA));
    EXPECT_TRUE(
        WaitFor("the forward lines shown alone", [&]
                { return view(2) == nullptr && view(1) && view(1)->GetParentFrame()->IsWindowVisible(); }));
    ASSERT_NE(view(1), nullptr);
    CRect rcForward;
    view(1)->GetParentFrame()->GetWindowRect(&rcForward);
    EXPECT_EQ(rcForward, rcBackward);
    EXPECT_EQ(GetSpectroscopyImagingSettings()->m_iShownDataKind, 0);
    EXPECT_TRUE(GetSpectroscopyImagingSettings()->m_bForwardScanShown);
    ASSERT_TRUE(bar.Press(IDC_BUTTON_SPECTROSCOPY_IMAGING_ACTIVE));
    EXPECT_FALSE(GetSpectroscopyImagingSettings()->m_bActive);
}
