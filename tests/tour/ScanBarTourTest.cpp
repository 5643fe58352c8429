#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/PlaneScan.h"
#include "acquisition/SavingOptions.h"
#include "acquisition/ScanningOffsets.h"
#include "acquisition/Topo.h"
#include "app/ZoltApp.h"
#include "console/ConsoleAccessors.h"
#include "console/DialogPlaneScan.h"
#include "console/DialogScanningGains.h"
#include "console/MainDAFrame.h"
#include "console/TopoDlgBar.h"
#include "controls/NumericColorEdit.h"
#include "devices/DeviceAccessors.h"
#include "devices/Electronics.h"
#include "dsp/DPRam.h"
#include "dsp/DspAccessors.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessagePump.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

namespace
{
// The scan control bar on the simulated board and unit, as the microscopist reads its state.
class ScanBarTour : public TourTest
{
protected:
    // The acquisition started on the simulated board with a scan of 500 nm sent from the scan bar;
    // the frame's approach panel, not shown yet.
    void StartWithAScanSize(CDialog** ppPanel)
    {
        ASSERT_TRUE(Start());
        ASSERT_TRUE(StartSimulatedAcquisition());
        CTopoDlgBar* pBar = GetTopoDlgBar();
        ASSERT_NE(pBar, nullptr);
        const CTourControls control(pBar, CTopoDlgBar::CAPTION);
        ASSERT_TRUE(control.Type(IDC_EDIT_TOPO_SIZE, "500"));
        ASSERT_TRUE(control.Press(IDSEND));
        CMainDAFrame* pFrame = GetZoltApp()->GetMainDAFrame();
        ASSERT_NE(pFrame, nullptr);
        *ppPanel = pFrame->GetApproachPanel();
        ASSERT_NE(*ppPanel, nullptr);
    }
};
} // namespace

TEST_F(ScanBarTour, TheSaveButtonShowsWhetherTheImagesGoToDisk)
{
    ASSERT_TRUE(Start());
    for (const char* pszItem : {"Mode/Acquisition", "Advanced/DSP Selection/Simulation",
                                "Advanced/Control Unit Selection/Simulation"})
        ASSERT_TRUE(Menu(pszItem));
    OnBox("Control Unit not present. Acquisition will work on SIMULATION mode", IDOK);
    ASSERT_TRUE(Menu("Acquisition/Start"));
    CTopoDlgBar* pBar = GetTopoDlgBar();
    ASSERT_NE(pBar, nullptr);
    const CMicro* pMicro = GetMicro();
    ASSERT_NE(pMicro, nullptr);
    const bool bSaving = pMicro->m_bSaveImageToDisk;
    const UINT nBefore = pBar->GetSaveIcon();

    CTourControls bar(pBar, CTopoDlgBar::CAPTION);
    ASSERT_TRUE(bar.Press(IDSAVE));
    EXPECT_TRUE(PumpMessagesUntil([&] { return pMicro->m_bSaveImageToDisk != bSaving; }, 10000));
    EXPECT_TRUE(PumpMessagesUntil([&] { return pBar->GetSaveIcon() != nBefore; }, 10000));
    EXPECT_EQ(pBar->GetSaveIcon(), CTopoDlgBar::GetSaveIconId(false, GetSavingOptions()->m_iSavingType,
                                                              pMicro->m_bSaveImageToDisk));

    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

// The scan keys no menu item names: F4 applies what the scan bar's fields hold, as its Update
// button does, also while the typing field has the keys; F5 switches saving as its Save button does.
TEST_F(ScanBarTour, F4AppliesTheTypedScanSizeAndF5SwitchesSaving)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    CTopoDlgBar* pBar = GetTopoDlgBar();
    ASSERT_NE(pBar, nullptr);
    const CTopo* pTopo = GetTopo();
    const CMicro* pMicro = GetMicro();
    ASSERT_TRUE(pTopo && pMicro);
    const CTourControls control(pBar, CTopoDlgBar::CAPTION);
    ASSERT_TRUE(control.Type(IDC_EDIT_TOPO_SIZE, "750"));
    ASSERT_NE(pTopo->GetSize(), 750.0) << "typing alone applied the size";
    tour_input::PressKey(pBar->GetDlgItem(IDC_EDIT_TOPO_SIZE), VK_F4);
    EXPECT_TRUE(PumpMessagesUntil([&] { return pTopo->GetSize() == 750.0; }, 10000))
        << "F4 did not apply the typed size; the scan has " << pTopo->GetSize() << " nm";

    const bool bSaving = pMicro->m_bSaveImageToDisk;
    const UINT nBefore = pBar->GetSaveIcon();
    tour_input::PressKey(MainWindow(), VK_F5);
    EXPECT_TRUE(PumpMessagesUntil([&] { return pMicro->m_bSaveImageToDisk != bSaving; }, 10000))
        << "F5 did not switch saving";
    EXPECT_TRUE(PumpMessagesUntil([&] { return pBar->GetSaveIcon() != nBefore; }, 10000))
        << "the Save button does not show the switch";
    tour_input::PressKey(MainWindow(), VK_F5);
    EXPECT_TRUE(PumpMessagesUntil([&] { return pMicro->m_bSaveImageToDisk == bSaving; }, 10000))
        << "a second F5 did not switch saving back";

    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

TEST_F(ScanBarTour, ThePlaneScanBarSwitchesPlaneScanAndSetsThePlane)
{
    ASSERT_TRUE(Start());
    for (const char* pszItem : {"Mode/Acquisition", "Advanced/DSP Selection/Simulation",
                                "Advanced/Control Unit Selection/Simulation"})
        ASSERT_TRUE(Menu(pszItem));
    OnBox("Control Unit not present. Acquisition will work on SIMULATION mode", IDOK);
    ASSERT_TRUE(Menu("Acquisition/Start"));
    ASSERT_TRUE(Menu("View/Plane Scan"));
    CDialogPlaneScan* pBar = GetDialogPlaneScan();
    ASSERT_NE(pBar, nullptr);
    if (!pBar->IsWindowVisible())
    {
        ASSERT_TRUE(Menu("View/Plane Scan"));
    }
    ASSERT_TRUE(pBar->IsWindowVisible());
    CPlaneScan* pPlane = GetPlaneScan();
    ASSERT_NE(pPlane, nullptr);

    CTourControls bar(pBar, CDialogPlaneScan::CAPTION);
    ASSERT_TRUE(bar.Type(IDC_EDIT_PLANE_SCAN_PENDIENTE_X, "0.5"));
    ASSERT_TRUE(bar.Press(IDC_BUTTON_PLANE_SCAN_APPLY));
    EXPECT_DOUBLE_EQ(pPlane->GetSlopeX(), -0.5);
    ASSERT_TRUE(bar.Check(IDC_BUTTON_PLANE_SCAN_ACTIVE, true));
    EXPECT_TRUE(pPlane->IsActive());
    ASSERT_TRUE(bar.Check(IDC_BUTTON_PLANE_SCAN_ACTIVE, false));
    EXPECT_FALSE(pPlane->IsActive());

    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

TEST_F(ScanBarTour, UpdateMovesTheScanWindowToTheTypedOffset)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    CTopoDlgBar* pBar = GetTopoDlgBar();
    ASSERT_NE(pBar, nullptr);
    const CTourControls control(pBar, CTopoDlgBar::CAPTION);
    ASSERT_TRUE(control.Type(IDC_EDIT_TOPO_SIZE, "500"));
    ASSERT_TRUE(control.Press(IDSEND));

    const CMicro* pMicro = GetMicro();
    ASSERT_NE(pMicro, nullptr);
    const int iX = CMicro::OffsetNanometersToUnits(120.0, true) - CMicro::GetOffsetOrigin();
    const int iY = CMicro::OffsetNanometersToUnits(-80.0, false) - CMicro::GetOffsetOrigin();
    ASSERT_TRUE(control.Type(IDC_XOFF, "120"));
    ASSERT_TRUE(control.Type(IDC_YOFF, "-80"));
    ASSERT_TRUE(control.Press(IDSEND));
    EXPECT_TRUE(WaitFor("the scan window at the typed offset",
                        [&] { return pMicro->m_iXOffsetActual == iX && pMicro->m_iYOffsetActual == iY; }));
    EXPECT_EQ(pMicro->m_iXOffsetDSP, iX);
    EXPECT_DOUBLE_EQ(GetScanningOffsets()->GetXOffset(), 120.0);
    EXPECT_DOUBLE_EQ(GetScanningOffsets()->GetYOffset(), -80.0);

    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

// The XY gain field shows the gain the scan runs at from the start, so an Update that changes
// nothing leaves the converter's nanometre scale where it was.
TEST_F(ScanBarTour, TheXYGainFieldShowsTheGainTheScanStartsAtAndAnUpdateKeepsIt)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    CTopoDlgBar* pBar = GetTopoDlgBar();
    ASSERT_NE(pBar, nullptr);
    const CTopo* pTopo = GetTopo();
    const CElectronics* pUnit = GetElectronics();
    const CMicro* pMicro = GetMicro();
    ASSERT_NE(pTopo, nullptr);
    ASSERT_NE(pUnit, nullptr);
    ASSERT_NE(pMicro, nullptr);
    const double lfShown = pBar->GetEdit(CTopoDlgBar::EDIT_XY_GAIN)->GetValue();
    EXPECT_DOUBLE_EQ(lfShown, std::min(pUnit->GetMaxXGainValue(), 10.0));
    EXPECT_DOUBLE_EQ(pTopo->GetXYGain(), lfShown);
    EXPECT_DOUBLE_EQ(pUnit->GetXGainValue(), lfShown);
    const double lfDacPer100nm = pMicro->XNanometersToDAC(100.0);
    // The board's closed-loop scale, written with the scan at the start, is the full gain of 15 over
    // the running gain.
    const CDPRam* pDPRam = GetDPRam();
    ASSERT_NE(pDPRam, nullptr);
    const float fBoardScale = static_cast<float>(15.0 / lfShown);
    EXPECT_TRUE(
        WaitFor("the scan written to the board", [&] { return pDPRam->GetDPRamFloat(14) == fBoardScale; }));

    const CTourControls control(pBar, CTopoDlgBar::CAPTION);
    ASSERT_TRUE(control.Press(IDSEND));
    EXPECT_DOUBLE_EQ(pUnit->GetXGainValue(), lfShown);
    EXPECT_DOUBLE_EQ(pMicro->XNanometersToDAC(100.0), lfDacPer100nm);
    EXPECT_FLOAT_EQ(pDPRam->GetDPRamFloat(14), fBoardScale);
    EXPECT_DOUBLE_EQ(pBar->GetEdit(CTopoDlgBar::EDIT_XY_GAIN)->GetValue(), lfShown);

    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

// With "Auto" the XY gain follows the scan size: the scan bar, the scanning gains bar and the
// board's closed-loop scale all show the gain the unit runs at, and the field can no longer be
// typed in.
TEST_F(ScanBarTour, TheAutomaticXYGainFollowsTheScanSizeInBothGainFieldsAndOnTheBoard)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    CTopoDlgBar* pBar = GetTopoDlgBar();
    ASSERT_NE(pBar, nullptr);
    const CElectronics* pUnit = GetElectronics();
    ASSERT_NE(pUnit, nullptr);
    const CDPRam* pDPRam = GetDPRam();
    ASSERT_NE(pDPRam, nullptr);
    ASSERT_TRUE(Menu("Scanning/Scanning Gains"));
    auto* pGains =
        dynamic_cast<CDialogScanningGains*>(App()->GetMainDAFrame()->GetViewBar(ID_DIALOG_SCANNING_GAINS));
    ASSERT_NE(pGains, nullptr);
    const CTourControls control(pBar, CTopoDlgBar::CAPTION);
    const CTourControls gains(pGains, CDialogScanningGains::CAPTION);
    const auto expectTheRunningGainEverywhere = [&](const char* pszWhen)
    {
        SCOPED_TRACE(pszWhen);
        const double lfGain = pUnit->GetXGainValue();
        // The fields show two decimals.
        const auto showsTheGain = [lfGain](const CNumericColorEdit* pEdit)
        { return std::fabs(pEdit->GetValue() - lfGain) < 0.005; };
        const CNumericColorEdit* pBarField = pBar->GetEdit(CTopoDlgBar::EDIT_XY_GAIN);
        const CNumericColorEdit* pGainsField = pGains->GetEdit(CDialogScanningGains::EDIT_XY_GAIN);
        EXPECT_TRUE(WaitFor(
            "the scan bar's gain field", [&] { return showsTheGain(pBarField); }, 5000))
            << pBarField->GetValue() << " for " << lfGain;
        EXPECT_TRUE(WaitFor("the scanning gains bar's field", [&] { return showsTheGain(pGainsField); }))
            << pGainsField->GetValue() << " for " << lfGain;
        const float fBoardScale = static_cast<float>(15.0 / lfGain);
        EXPECT_TRUE(WaitFor("the gain written to the board",
                            [&] { return pDPRam->GetDPRamFloat(14) == fBoardScale; }));
        return lfGain;
    };
    EXPECT_TRUE(control.IsEnabled(IDC_XYGAIN));
    const double lfTypedGain = expectTheRunningGainEverywhere("typed gain at the start");

    ASSERT_TRUE(control.Type(IDC_EDIT_TOPO_SIZE, "10"));
    ASSERT_TRUE(control.Press(IDSEND));
    ASSERT_TRUE(control.Check(IDC_CHECK_XY_GAIN_AUTO, true));
    EXPECT_FALSE(control.IsEnabled(IDC_XYGAIN));
    EXPECT_FALSE(gains.IsEnabled(IDC_XYGAIN));
    const double lfSmallScanGain = expectTheRunningGainEverywhere("a scan of 10 nm");
    EXPECT_LT(lfSmallScanGain, lfTypedGain);

    ASSERT_TRUE(control.Type(IDC_EDIT_TOPO_SIZE, "1000"));
    ASSERT_TRUE(control.Press(IDSEND));
    const double lfLargeScanGain = expectTheRunningGainEverywhere("a scan of 1000 nm");
    EXPECT_GT(lfLargeScanGain, lfSmallScanGain);

    // Off again, the field is the user's: it keeps to the listed gains, and Update applies the
    // one it shows.
    ASSERT_TRUE(control.Check(IDC_CHECK_XY_GAIN_AUTO, false));
    EXPECT_TRUE(control.IsEnabled(IDC_XYGAIN));
    CNumericColorEdit* pField = pBar->GetEdit(CTopoDlgBar::EDIT_XY_GAIN);
    EXPECT_TRUE(WaitFor("the field on the listed gain nearest the running one", [&]
                        { return pField->GetValue() == pField->GetNearestAllowedValue(lfLargeScanGain); }))
        << pField->GetValue();
    const double lfListed = pField->GetValue();
    ASSERT_TRUE(control.Press(IDSEND));
    EXPECT_NEAR(expectTheRunningGainEverywhere("automatic gain off"), lfListed, 0.03);

    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

TEST_F(ScanBarTour, AMotorHeadAsksBeforeApproachingWithAScanSize)
{
    // The shipped "AFM head" approaches with one DC motor.
    {
        std::ofstream user(ProgramFolder() / "Ini" / "Zolt.ini");
        user << "[Heads]\n\n    Active head: 1\n";
    }
    CDialog* pPanel = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartWithAScanSize(&pPanel));
    OnBox("Are you sure you want to approach\nwith a scanning size?", IDNO);
    ASSERT_TRUE(Menu("View/Approach"));
    EXPECT_FALSE(pPanel->IsWindowVisible()) << "No still showed the approach panel";
    OnBox("Are you sure you want to approach\nwith a scanning size?", IDYES);
    ASSERT_TRUE(Menu("View/Approach"));
    EXPECT_TRUE(WaitFor("the approach panel shown", [&] { return pPanel->IsWindowVisible() != FALSE; }));
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

TEST_F(ScanBarTour, AnInertialHeadRefusesToApproachWithAScanSize)
{
    // The shipped head 0 is an inertial slider.
    CDialog* pPanel = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartWithAScanSize(&pPanel));
    OnBox("Size must be 0 when approaching", IDOK);
    ASSERT_TRUE(Menu("View/Approach"));
    EXPECT_FALSE(pPanel->IsWindowVisible());
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}
