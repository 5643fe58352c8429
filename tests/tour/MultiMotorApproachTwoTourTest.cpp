#include <gtest/gtest.h>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/ThreadDSP.h"
#include "app/ZoltApp.h"
#include "console/DialogPhotodiode.h"
#include "console/MainDAFrame.h"
#include "controls/CollapsiblePanel.h"
#include "devices/DeviceAccessors.h"
#include "devices/Electronics.h"
#include "modes/DialogMultiplePiezomotor.h"
#include "resources/Resource.h"
#include "tour/MultiMotorApproachTour.h"
#include "tour/TourControls.h"

TEST_F(MultiMotorApproachTour, APiezoMotorHeadsPanelShowsThePhotodiodesSignalsWhileItIsTunedAndFoldsItsGroups)
{
    CDialogMultipleDCMotor* pBase = nullptr;
    ASSERT_TRUE(OpenApproachPanel("Multiple Piezomotor", &pBase, "AFM"));
    auto* pPanel = dynamic_cast<CDialogMultiplePiezomotor*>(pBase);
    ASSERT_NE(pPanel, nullptr);
    const CTourControls panel(pPanel, "the approach panel");
    EXPECT_EQ(panel.GetText(IDC_STATIC_PIEZOMOTOR_CH1), "CH 1");
    EXPECT_FALSE(panel.IsEnabled(IDC_STATIC_PIEZOMOTOR_CH1));

    // The photodiode's tune: its readings show on the approach panel too.
    CElectronics* pUnit = GetElectronics();
    ASSERT_NE(pUnit, nullptr);
    const bool bLaserWasOff = !pUnit->IsLaserOn();
    ASSERT_TRUE(Menu("View/Photodiode"));
    CDialogPhotodiode* pWindow = App()->GetMainDAFrame()->m_pDialogPhotodiode;
    ASSERT_NE(pWindow, nullptr);
    const CTourControls photodiode(pWindow, "Photodiode");
    if (bLaserWasOff)
        OnBox("Caution! Laser will be turned on for photodiode tune", IDOK);
    ASSERT_TRUE(photodiode.Press(IDC_CHECK_TUNE));
    EXPECT_TRUE(WaitFor("the first channel's reading on the approach panel",
                        [&] { return panel.GetText(IDC_STATIC_PIEZOMOTOR_CH1).Find("CH 1: ") == 0; }));
    EXPECT_EQ(panel.GetText(IDC_STATIC_PIEZOMOTOR_CH2).Find("CH 2: "), 0);
    EXPECT_TRUE(WaitFor("the readouts enabled", [&] { return panel.IsEnabled(IDC_STATIC_PIEZOMOTOR_CH1); }));
    ASSERT_TRUE(WaitFor("the tune button back", [&] { return photodiode.IsEnabled(IDC_CHECK_TUNE); }));
    ASSERT_TRUE(photodiode.Press(IDC_CHECK_TUNE));
    EXPECT_TRUE(WaitFor("the channels' names again",
                        [&] { return panel.GetText(IDC_STATIC_PIEZOMOTOR_CH1) == "CH 1"; }));
    EXPECT_EQ(panel.GetText(IDC_STATIC_PIEZOMOTOR_CH2), "CH 2");
    EXPECT_FLOAT_EQ(pPanel->GetSumLevel().GetUpperLevel(), -1.0f);
    EXPECT_TRUE(
        WaitFor("the readouts disabled", [&] { return !panel.IsEnabled(IDC_STATIC_PIEZOMOTOR_CH1); }));

    // The fast moves fold away under their header and come back.
    const auto Shown = [&](int nID) { return pPanel->GetDlgItem(nID)->IsWindowVisible() != FALSE; };
    tour_input::ClickHeader(pPanel, *pPanel->FindPanel(IDC_STATIC_FAST_MOVEMENT));
    EXPECT_FALSE(pPanel->IsPanelExpanded(IDC_STATIC_FAST_MOVEMENT));
    EXPECT_FALSE(Shown(IDC_CHECK_PIEZOMOTOR_LASER_XPLUS));
    tour_input::ClickHeader(pPanel, *pPanel->FindPanel(IDC_STATIC_FAST_MOVEMENT));
    EXPECT_TRUE(Shown(IDC_CHECK_PIEZOMOTOR_LASER_XPLUS));
    // The fine approach's settings too; the button that runs it stays.
    tour_input::ClickHeader(pPanel, *pPanel->FindPanel(IDC_MOTOR_APPROACH_FINE_APPROACH_SEPARATOR));
    EXPECT_FALSE(Shown(IDC_EDIT_FINE_APPROACH_WAIT_TIME));
    EXPECT_TRUE(Shown(IDC_CHECK_MULTIPLE_MOTOR_FINE_APPROACH));
    tour_input::ClickHeader(pPanel, *pPanel->FindPanel(IDC_MOTOR_APPROACH_FINE_APPROACH_SEPARATOR));
    EXPECT_TRUE(Shown(IDC_EDIT_FINE_APPROACH_WAIT_TIME));

    ASSERT_TRUE(Menu("View/Photodiode"));
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}
