#include <gtest/gtest.h>

#include <fstream>

#include "acquisition/3dModes.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/SpectroscopyImagingSettings.h"
#include "acquisition/ThermoVoltageSettings.h"
#include "console/ConsoleAccessors.h"
#include "console/Dialog3dModes.h"
#include "console/DialogScanOptions.h"
#include "console/DialogThermoVoltage.h"
#include "console/MainDAFrame.h"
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
};
} // namespace

// Thermovoltage and the 3D modes drive the scan point by point: while either runs, the map cannot
// be switched on, and it can again once they stop.
TEST_F(SpectroscopyChecksTour, TheActiveSwitchIsHeldWhileThermovoltageOrThe3dModesRun)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    CDialogSpectroscopyImagingSettings* pBar = OpenBar();
    ASSERT_NE(pBar, nullptr) << "the menu showed no spectroscopy imaging bar";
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
