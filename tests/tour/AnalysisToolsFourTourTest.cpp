#include <gtest/gtest.h>

#include <cmath>

#include "acquisition/ActiveLever.h"
#include "acquisition/GlobalAccessors.h"
#include "devices/CommonLockIn.h"
#include "devices/DynamicMessages.h"
#include "foundation/IniFile.h"
#include "modes/DialogCantileverCalibration.h"
#include "platform/ui/Wnd.h"
#include "process/ForceConstant.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

namespace
{
// The cantilever's force constant from its resonance, as the microscopist calibrates it on the
// simulated unit.
class AnalysisToolsFourTour : public TourTest
{
protected:
    // The simulated unit's sweep of 200 points, under the sanitizers and a loaded machine.
    static constexpr DWORD SWEEP_BOUND_MS = 90000;

    // The value the calibration's field holds, as the dialog reads it.
    static double Value(const CTourControls& dialog, int nID)
    {
        const auto* pDialog = dynamic_cast<CDialogCantileverCalibration*>(dialog.GetWindow());
        return pDialog ? pDialog->GetValue(nID) : NAN;
    }
};
} // namespace

TEST_F(AnalysisToolsFourTour, TheSweptLeversForceConstantIsCalculatedAndOKKeepsItInTheLeverFile)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    bool bSwept = false;
    bool bEnabledBeforeSweep = true;
    double lfShownLength = 0.0;
    double lfShownWidth = 0.0;
    double lfShownFrequency = 0.0;
    double lfCalculated = 0.0;
    const auto calibrate = [&](CTourControls& dialog)
    {
        lfShownLength = Value(dialog, IDC_EDIT_LEVER_CALIB_LEVER_LENGTH);
        lfShownWidth = Value(dialog, IDC_EDIT_LEVER_CALIB_LEVER_WIDTH);
        lfShownFrequency = Value(dialog, IDC_EDIT_LEVER_CALIB_LEVER_FREQUENCY);
        // A rectangular lever of 125 x 30 µm in water.
        EXPECT_TRUE(dialog.Type(IDC_EDIT_LEVER_CALIB_LEVER_LENGTH, "125"));
        EXPECT_TRUE(dialog.Type(IDC_EDIT_LEVER_CALIB_LEVER_WIDTH, "30"));
        EXPECT_TRUE(dialog.Type(IDC_EDIT_LEVER_CALIB_QUALITY_FACTOR, "8"));
        EXPECT_TRUE(dialog.Type(IDC_EDIT_LEVER_CALIB_LEVER_FREQUENCY, "120"));
        EXPECT_TRUE(dialog.Type(IDC_EDIT_LEVER_CALIB_LEVER_FLUID_DENSITY, "1000"));
        EXPECT_TRUE(dialog.Type(IDC_EDIT_LEVER_CALIB_LEVER_FLUID_VISCOSITY, "0.00089"));
        EXPECT_TRUE(dialog.Press(IDC_LEVER_CALIB_CALCULATE_K));
        lfCalculated = Value(dialog, IDC_EDIT_LEVER_CALIB_LEVER_FORCE_CONSTANT);
        EXPECT_TRUE(dialog.Press(IDOK));
    };
    OnDialog("Dynamic",
             [&](CTourControls& panel)
             {
                 // The estimate needs the resonance that a sweep finds.
                 bEnabledBeforeSweep = panel.IsEnabled(IDC_BUTTON_CALCULATE_FORCE_CONSTANT);
                 EXPECT_TRUE(panel.Type(IDC_DYNAMIC_EDIT_MIN_FREQ, "100000"));
                 EXPECT_TRUE(panel.Type(IDC_DYNAMIC_EDIT_MAX_FREQ, "140000"));
                 EXPECT_TRUE(panel.Type(IDC_DYNAMIC_EDIT_DELAY, "1"));
                 EXPECT_TRUE(panel.Press(IDC_DYNAMIC_BUTTON_LINEAR_SCAN));
                 const ::testing::AssertionResult swept = WaitFor(
                     "the sweep's end",
                     [&panel]
                     {
                         return panel.GetText(IDC_DYNAMIC_BUTTON_LINEAR_SCAN) == "Linear Scan" &&
                                panel.IsEnabled(IDC_BUTTON_CALCULATE_FORCE_CONSTANT);
                     },
                     SWEEP_BOUND_MS);
                 EXPECT_TRUE(swept);
                 bSwept = swept;
                 if (bSwept)
                 {
                     OnDialog("Cantilever calibration", calibrate);
                     EXPECT_TRUE(panel.Press(IDC_BUTTON_CALCULATE_FORCE_CONSTANT));
                 }
                 EXPECT_TRUE(panel.Press(ID_EXIT));
             });
    ASSERT_TRUE(Menu("Scanning/Dynamic/Initialize..."));
    ASSERT_TRUE(bSwept);
    EXPECT_FALSE(bEnabledBeforeSweep);
    // The shipped contact lever is mounted: its length and width, and the swept unit's resonance
    // in kHz.
    EXPECT_EQ(lfShownLength, 200.0);
    EXPECT_EQ(lfShownWidth, 40.0);
    const CCommonLockIn* pUnit = GetLockIn(0);
    ASSERT_NE(pUnit, nullptr);
    EXPECT_NEAR(lfShownFrequency, pUnit->GetResonanceFrequency() / 1000.0, 0.01);

    const double lfExpected = SaderForceConstant(1000.0, 0.00089, 30.0, 125.0, 8.0, 120.0);
    EXPECT_GT(lfExpected, 0.0);
    EXPECT_NEAR(lfCalculated, lfExpected, 1e-5);
    // The lever takes the estimate, and its file keeps it, with the resonance in Hz.
    const CActiveLever* pLever = GetActiveLever(0);
    ASSERT_NE(pLever, nullptr);
    EXPECT_NEAR(pLever->GetForceConstant(), lfExpected, 1e-5);
    CIniFile* pLevers = GetLeverIniFile();
    ASSERT_NE(pLevers, nullptr);
    CIniFile saved(pLevers->GetUserFilePath(), "", true, "", false, "", false);
    saved.m_bWarningsOff = true;
    saved.m_bSaveOnDestroy = false;
    // The file keeps six significant digits.
    EXPECT_NEAR(saved.GetNumber("Contact lever", "Lever force constant"), lfExpected, 1e-5 * lfExpected);
    EXPECT_EQ(saved.GetNumber("Contact lever", "Lever L1"), 125.0);
    EXPECT_EQ(saved.GetNumber("Contact lever", "Lever L2"), 30.0);
    EXPECT_EQ(saved.GetNumber("Contact lever", "Lever resonance frequency"), 120000.0);
}
