#include <gtest/gtest.h>

#include "acquisition/AtomTrackingData.h"
#include "acquisition/DriftCorrectionSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/ScanningOffsets.h"
#include "console/ConsoleAccessors.h"
#include "console/DialogAtomTracking.h"
#include "console/DialogDriftCorrectionSettings.h"
#include "console/TopoDlgBar.h"
#include "controls/DialogLayout.h"
#include "dsp/DPRam.h"
#include "dsp/DspAccessors.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

namespace
{
// The drift correction's "Offsets" panel on the simulated board and unit, as the microscopist
// chooses the reference image, types drift rates and switches the corrections, with atom
// tracking running beside it.
class DriftCorrectionTour : public TourTest
{
protected:
    CDialogDriftCorrectionSettings* OpenPanel()
    {
        if (!Menu("Scanning/Offsets"))
            return nullptr;
        CDialogDriftCorrectionSettings* pPanel = GetDialogDriftCorrectionSettings();
        return pPanel && pPanel->IsWindowVisible() ? pPanel : nullptr;
    }
};
} // namespace

TEST_F(DriftCorrectionTour, TheOffsetsPanelSetsTheReferenceAndRatesAndTheBoardTakesTheContinuousCorrection)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    CDialogDriftCorrectionSettings* pPanel = OpenPanel();
    ASSERT_NE(pPanel, nullptr);
    CDriftCorrectionSettings* pSettings = GetDriftCorrectionSettings();
    ASSERT_NE(pSettings, nullptr);
    const CTourControls panel(pPanel, CDialogDriftCorrectionSettings::CAPTION);

    // The reference image: Previous needs no reset, Fixed takes the current image on request.
    ASSERT_TRUE(panel.Choose(IDC_COMBO_DRIFT_CORRECTION_REFERENCE_IMAGE, "Previous"));
    EXPECT_FALSE(panel.GetControl(IDC_BUTTON_DRIFT_CORRECTION_REFERENCE_RESET_CURRENT)->IsWindowVisible());
    ASSERT_TRUE(panel.Choose(IDC_COMBO_DRIFT_CORRECTION_REFERENCE_IMAGE, "Fixed"));
    EXPECT_EQ(pSettings->GetReferenceMode(), 0);
    EXPECT_EQ(panel.GetText(IDC_BUTTON_DRIFT_CORRECTION_REFERENCE_RESET_CURRENT), "Use current");
    pSettings->m_iXYCountdown = 0;
    ASSERT_TRUE(panel.Press(IDC_BUTTON_DRIFT_CORRECTION_REFERENCE_RESET_CURRENT));
    EXPECT_EQ(pSettings->m_iXYCountdown, 1) << "a new reference at the next image";
    // The reference channel follows the general screen until Auto is cleared.
    EXPECT_FALSE(panel.IsEnabled(IDC_COMBO_DRIFT_CORRECTION_REFERENCE_CHANNEL));
    EXPECT_FALSE(panel.GetItems(IDC_COMBO_DRIFT_CORRECTION_REFERENCE_CHANNEL).empty());
    ASSERT_TRUE(panel.Choose(IDC_COMBO_DRIFT_CORRECTION_SYNC, "On"));
    EXPECT_EQ(pSettings->GetImageSyncMode(), 1);

    // Each correction's group folds under its header and the groups below move up; a reference
    // mode chosen meanwhile (by the remote control, say) keeps the reset button hidden when the
    // group unfolds.
    CWnd* pReset = panel.GetControl(IDC_BUTTON_DRIFT_CORRECTION_REFERENCE_RESET_CURRENT);
    const CWnd* pBelow = panel.GetControl(IDC_RADIO_DRIFT_AUTO);
    ASSERT_NE(pReset, nullptr);
    ASSERT_NE(pBelow, nullptr);
    ASSERT_NE(pPanel->FindPanel(IDC_STATIC_DISCRETE_DRIFT), nullptr);
    const auto top = [](const CWnd* pWnd)
    {
        CRect rect;
        pWnd->GetWindowRect(&rect);
        return rect.top;
    };
    const int iTop = top(pBelow);
    tour_input::ClickHeader(pPanel, *pPanel->FindPanel(IDC_STATIC_DISCRETE_DRIFT));
    ASSERT_FALSE(pPanel->IsPanelExpanded(IDC_STATIC_DISCRETE_DRIFT));
    EXPECT_FALSE(pReset->IsWindowVisible());
    EXPECT_FALSE(panel.GetControl(IDC_COMBO_DRIFT_CORRECTION_SYNC)->IsWindowVisible());
    EXPECT_LT(top(pBelow), iTop);
    pSettings->SetReferenceModeText("Previous");
    pPanel->RefreshFromSettings();
    tour_input::ClickHeader(pPanel, *pPanel->FindPanel(IDC_STATIC_DISCRETE_DRIFT));
    ASSERT_TRUE(pPanel->IsPanelExpanded(IDC_STATIC_DISCRETE_DRIFT));
    EXPECT_EQ(top(pBelow), iTop);
    EXPECT_TRUE(panel.GetControl(IDC_COMBO_DRIFT_CORRECTION_SYNC)->IsWindowVisible());
    EXPECT_FALSE(pReset->IsWindowVisible());
    ASSERT_TRUE(panel.Choose(IDC_COMBO_DRIFT_CORRECTION_REFERENCE_IMAGE, "Fixed"));
    EXPECT_TRUE(pReset->IsWindowVisible());

    // Typed rates: the fields open once Auto is cleared, and Enter applies them as Update does.
    EXPECT_FALSE(panel.IsEnabled(IDC_EDIT_DRIFT_CORRECTION_X_SPEED));
    ASSERT_TRUE(panel.Check(IDC_CHECK_CONTINUOUS_DRIFT_AUTO, false));
    EXPECT_FALSE(pSettings->m_bAutoSpeedXY);
    ASSERT_TRUE(panel.Type(IDC_EDIT_DRIFT_CORRECTION_X_SPEED, "0.5"));
    ASSERT_TRUE(panel.Type(IDC_EDIT_DRIFT_CORRECTION_Y_SPEED, "-0.25\n"));
    EXPECT_DOUBLE_EQ(pSettings->m_lfSpeedX, 0.5);
    EXPECT_DOUBLE_EQ(pSettings->m_lfSpeedY, -0.25);

    // The continuous correction excludes the discrete one; Update sends its mode, rates and limits.
    ASSERT_TRUE(panel.Press(IDC_CHECK_CONTINUOUS_DRIFT_CORRECTION_ACTIVE));
    EXPECT_TRUE(pSettings->m_bContinuousXY);
    EXPECT_TRUE(panel.IsChecked(IDC_CHECK_CONTINUOUS_DRIFT_CORRECTION_ACTIVE));
    EXPECT_TRUE(panel.ShowsPicture(IDC_CHECK_CONTINUOUS_DRIFT_CORRECTION_ACTIVE, IDI_ICON_GREEN));
    EXPECT_TRUE(panel.ShowsPicture(IDC_CHECK_DISCRETE_DRIFT_CORRECTION_ACTIVE, IDI_ICON_RED));
    EXPECT_FALSE(panel.IsEnabled(IDC_CHECK_DISCRETE_DRIFT_CORRECTION_ACTIVE));
    EXPECT_FALSE(panel.IsEnabled(IDC_COMBO_DRIFT_CORRECTION_REFERENCE_IMAGE));
    ASSERT_TRUE(panel.Press(IDC_BUTTON_UPDATE));
    const CDPRam* pDPRam = GetDPRam();
    ASSERT_NE(pDPRam, nullptr);
    EXPECT_EQ(pDPRam->GetDPRamParameter(89), pSettings->m_iType.load());
    EXPECT_FLOAT_EQ(pDPRam->GetDPRamFloat(40), pSettings->GetSpeedXDAC());
    EXPECT_GT(pDPRam->GetDPRamFloat(40), 0.0f);
    EXPECT_LT(pDPRam->GetDPRamFloat(41), 0.0f);
    EXPECT_GT(pDPRam->GetDPRamParameter(121), -32767) << "the offsets are held within the scanner";
    EXPECT_EQ(pDPRam->GetDPRamParameter(189), -1) << "Z stays off";

    // Off again: the discrete correction may be switched on, and then synchronises the images.
    ASSERT_TRUE(panel.Press(IDC_CHECK_CONTINUOUS_DRIFT_CORRECTION_ACTIVE));
    EXPECT_FALSE(pSettings->m_bContinuousXY);
    EXPECT_TRUE(panel.ShowsPicture(IDC_CHECK_CONTINUOUS_DRIFT_CORRECTION_ACTIVE, IDI_ICON_RED));
    ASSERT_TRUE(panel.Press(IDC_CHECK_DISCRETE_DRIFT_CORRECTION_ACTIVE));
    EXPECT_TRUE(pSettings->m_bDiscrete);
    // The correction moves the X and Y offsets: they are not typed meanwhile.
    EXPECT_TRUE(WaitFor("the X offset held", [&] { return !panel.IsEnabled(IDC_XOFF); }));
    EXPECT_FALSE(panel.IsEnabled(IDC_SCROLL_YOFF));
    ASSERT_TRUE(panel.Press(IDC_BUTTON_UPDATE));
    EXPECT_EQ(pDPRam->GetDPRamParameter(89), -1);
    EXPECT_EQ(pDPRam->GetDPRamFloat(40), 0.0f);
    EXPECT_EQ(pDPRam->GetDPRamParameter(97), 1);
    ASSERT_TRUE(panel.Press(IDC_CHECK_DISCRETE_DRIFT_CORRECTION_ACTIVE));
    EXPECT_FALSE(pSettings->m_bDiscrete);

    // The continuous Z correction holds the automatic Z-offset correction, whose switch says why.
    ASSERT_TRUE(panel.Press(IDC_CHECK_CONTINUOUS_DRIFT_CORRECTION_ACTIVE_Z));
    ASSERT_TRUE(pSettings->m_bContinuousZ);
    EXPECT_TRUE(WaitFor("the automatic Z-offset switch held",
                        [&] { return !panel.IsEnabled(IDC_CHECK_AUTO_Z_OFFSET_CORRECTION); }));
    // The tooltip's unmet condition is in italics.
    const CString strHeld("<i>Z Drift continuous correction cannot be activated.</i>");
    EXPECT_NE(pPanel->GetConditionsText(pPanel, IDC_CHECK_AUTO_Z_OFFSET_CORRECTION).Find(strHeld), -1);
    // Nor is the Z offset typed while the correction moves it; X and Y stay free.
    EXPECT_TRUE(WaitFor("the Z offset held", [&] { return !panel.IsEnabled(IDC_ZOFF); }));
    EXPECT_TRUE(panel.IsEnabled(IDC_XOFF));
    ASSERT_TRUE(panel.Press(IDC_CHECK_CONTINUOUS_DRIFT_CORRECTION_ACTIVE_Z));
    EXPECT_FALSE(pSettings->m_bContinuousZ);
    EXPECT_TRUE(WaitFor("the Z offset free", [&] { return panel.IsEnabled(IDC_ZOFF); }));
    EXPECT_EQ(pPanel->GetConditionsText(pPanel, IDC_CHECK_AUTO_Z_OFFSET_CORRECTION).Find(strHeld), -1);

    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

TEST_F(DriftCorrectionTour, SwitchingTheContinuousCorrectionWhileAtomTrackingRunsRestartsTheTrackingRecord)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    CDialogDriftCorrectionSettings* pPanel = OpenPanel();
    ASSERT_NE(pPanel, nullptr);
    const CTourControls panel(pPanel, CDialogDriftCorrectionSettings::CAPTION);
    ASSERT_TRUE(Menu("View/Atom Tracking"));
    CDialogAtomTracking* pTrackingPanel = GetDialogAtomTracking();
    ASSERT_NE(pTrackingPanel, nullptr);
    const CTourControls tracking(pTrackingPanel, "the Atom Tracking panel");
    ASSERT_TRUE(Menu("Acquisition/Stop Scan"));
    ASSERT_TRUE(Do("a click on ON", [&] { return tracking.Press(IDC_BUTTON_AT_ACTIVE); }));
    CAtomTrackingData* pData = GetAtomTrackingData();
    ASSERT_NE(pData, nullptr);
    ASSERT_TRUE(pData->m_bTrackingOn);

    // The simulated board reports the tracked feature; switching the continuous correction on
    // starts a new record from where the track went.
    constexpr int STEPS = 20;
    const auto recorded = [pData] { return pData->m_iNumSamples >= STEPS; };
    ASSERT_TRUE(WaitFor("the board's tracking steps", recorded));
    ASSERT_TRUE(panel.Press(IDC_CHECK_CONTINUOUS_DRIFT_CORRECTION_ACTIVE));
    EXPECT_TRUE(WaitFor("the record restarted", [pData] { return pData->m_iNumSamples < STEPS; }));
    EXPECT_TRUE(pData->m_bTrackingOn) << "the correction's own actions do not stop the tracking";

    // Off again, from the scan bar's offsets; the board's actions that end the correction end its
    // tracking too, so the new record stays empty.
    ASSERT_TRUE(WaitFor("the board's tracking steps", recorded));
    ASSERT_TRUE(panel.Press(IDC_CHECK_CONTINUOUS_DRIFT_CORRECTION_ACTIVE));
    EXPECT_TRUE(WaitFor("the record restarted", [pData] { return pData->m_iNumSamples == 0; }));

    ASSERT_TRUE(Do("a click on ON", [&] { return tracking.Press(IDC_BUTTON_AT_ACTIVE); }));
    EXPECT_FALSE(pData->m_bTrackingOn);
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

TEST_F(DriftCorrectionTour, SwitchingTheContinuousCorrectionsOffLeavesTheScanWhereTheBoardHoldsIt)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(ScanAtOffsets(500, 100, -110));
    const CScanningOffsets* pOffsets = GetScanningOffsets();
    ASSERT_NE(pOffsets, nullptr);
    const CTourControls bar(GetTopoDlgBar(), CTopoDlgBar::CAPTION);
    ASSERT_TRUE(bar.Type(IDC_ZOFF, "20"));
    ASSERT_TRUE(bar.Press(IDSEND));
    ASSERT_TRUE(WaitFor("the typed Z offset", [pOffsets] { return pOffsets->GetZOffset() != 0.0; }));
    const double lfZ = pOffsets->GetZOffset();

    CDialogDriftCorrectionSettings* pPanel = OpenPanel();
    ASSERT_NE(pPanel, nullptr);
    const CTourControls panel(pPanel, CDialogDriftCorrectionSettings::CAPTION);
    // The simulated sample does not drift: when a correction ends, the board stands where the scan
    // was, and the scan stays there.
    for (const UINT nSwitch :
         {IDC_CHECK_CONTINUOUS_DRIFT_CORRECTION_ACTIVE, IDC_CHECK_CONTINUOUS_DRIFT_CORRECTION_ACTIVE_Z})
    {
        ASSERT_TRUE(panel.Press(nSwitch));
        ASSERT_TRUE(panel.Press(nSwitch));
        EXPECT_NEAR(pOffsets->GetXOffset(), 100.0, 0.5);
        EXPECT_NEAR(pOffsets->GetYOffset(), -110.0, 0.5);
        EXPECT_NEAR(pOffsets->GetZOffset(), lfZ, 0.5);
    }
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}
