#include <gtest/gtest.h>

#include "LockInTestFixture.h"
#include "modes/DialogCantileverCalibration.h"
#include "platform/ui/GuiApplication.h"
#include "process/ForceConstant.h"

// The calibration window over lock-in 0 and the shipped fluid (air).
class CantileverCalibrationTest : public LockInTest
{
protected:
    void SetUp() override
    {
        LockInTest::SetUp();
        ASSERT_TRUE(CGuiApplication::StartForTests());
        Unit(0).SetResonanceFrequency(75000.0);
        Unit(0).SetQ(400.0);
        ASSERT_TRUE(m_dialog.Create(IDD_DIALOG_CANTILEVER_CALIBRATION));
    }
    void Click(int nID) { m_dialog.SendMessage(WM_COMMAND, static_cast<WPARAM>(nID), 0); }

    CDialogCantileverCalibration m_dialog;
};

TEST_F(CantileverCalibrationTest, TheEstimateFollowsTheInputsAndOnlyOKKeepsTheFluid)
{
    EXPECT_DOUBLE_EQ(m_dialog.GetValue(IDC_EDIT_LEVER_CALIB_LEVER_FREQUENCY), 75.0);
    EXPECT_DOUBLE_EQ(m_dialog.GetValue(IDC_EDIT_LEVER_CALIB_QUALITY_FACTOR), 400.0);
    EXPECT_DOUBLE_EQ(m_dialog.GetValue(IDC_EDIT_LEVER_CALIB_LEVER_FLUID_DENSITY), 1.18);
    EXPECT_DOUBLE_EQ(m_dialog.GetValue(IDC_EDIT_LEVER_CALIB_LEVER_FLUID_VISCOSITY), 1.86e-5);
    // Without a cantilever's size there is no estimate.
    EXPECT_EQ(m_dialog.GetValue(IDC_EDIT_LEVER_CALIB_LEVER_FORCE_CONSTANT), 0.0);

    m_dialog.SetValue(IDC_EDIT_LEVER_CALIB_LEVER_WIDTH, 30.0);
    m_dialog.SetValue(IDC_EDIT_LEVER_CALIB_LEVER_LENGTH, 125.0);
    m_dialog.SetValue(IDC_EDIT_LEVER_CALIB_LEVER_FREQUENCY, 300.0);
    Click(IDC_LEVER_CALIB_CALCULATE_K);
    const double lfK = m_dialog.GetValue(IDC_EDIT_LEVER_CALIB_LEVER_FORCE_CONSTANT);
    EXPECT_NEAR(lfK, 20.646, 0.001 * 20.646);
    EXPECT_NEAR(lfK, SaderForceConstant(1.18, 1.86e-5, 30.0, 125.0, 400.0, 300.0), 1e-5);

    m_dialog.SetValue(IDC_EDIT_LEVER_CALIB_LEVER_FLUID_DENSITY, 2.0);
    Click(IDC_LEVER_CALIB_CALCULATE_K);
    EXPECT_NE(m_dialog.GetValue(IDC_EDIT_LEVER_CALIB_LEVER_FORCE_CONSTANT), lfK);
    Click(IDCANCEL);
    EXPECT_FALSE(m_pIni->HasKey("Cantilever calibration", "Fluid density") &&
                 m_pIni->GetNumber("Cantilever calibration", "Fluid density") == 2.0);
    Click(IDOK);
    EXPECT_EQ(m_pIni->GetNumber("Cantilever calibration", "Fluid density"), 2.0);
    EXPECT_EQ(m_pIni->GetNumber("Cantilever calibration", "Fluid viscosity"), 1.86e-5);
}
