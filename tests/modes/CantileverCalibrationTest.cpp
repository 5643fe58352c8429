#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "LockInTestFixture.h"
#include "acquisition/ActiveLever.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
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
        OpenLevers();
        ASSERT_TRUE(m_dialog.Create(IDD_DIALOG_CANTILEVER_CALIBRATION));
    }
    // A derived fixture registers its lever file and document here.
    virtual void OpenLevers() {}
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

// The same over a document whose first head carries the lever "Tapping" of a user lever file.
class CantileverCalibrationOfTheActiveLeverTest : public CantileverCalibrationTest
{
protected:
    void OpenLevers() override
    {
        m_strLevers = m_folder.WriteFile("Lever.ini", "[Active lever]\n"
                                                      "    Active lever name: Tapping\n"
                                                      "[Tapping]\n"
                                                      "    Lever L1: 125\n"
                                                      "    Lever L2: 30\n"
                                                      "    Lever force constant: 40\n"
                                                      "    Lever resonance frequency: 300000\n"
                                                      "    Tip radius: 10\n"
                                                      "[Contact]\n"
                                                      "    Lever L1: 450\n");
        m_pLevers = std::make_unique<CIniFile>(m_strLevers.c_str(), "", true, "", false, "", false);
        m_pLevers->m_bWarningsOff = true;
        m_pLevers->m_bSaveOnDestroy = false;
        SetLeverIniFile(m_pLevers.get());
        m_pDoc = std::make_unique<CDADoc>();
        SetDADoc(m_pDoc.get());
    }
    void TearDown() override
    {
        SetDADoc(nullptr);
        m_pDoc.reset();
        SetLeverIniFile(nullptr);
        m_pLevers.reset();
        CantileverCalibrationTest::TearDown();
    }
    // The lever file as another reader finds it on disk.
    double Saved(const char* pszKey) const
    {
        CIniFile file(m_strLevers.c_str(), "", true, "", false, "", false);
        file.m_bWarningsOff = true;
        file.m_bSaveOnDestroy = false;
        return file.GetNumber("Tapping", pszKey);
    }

    std::string m_strLevers;
    std::unique_ptr<CIniFile> m_pLevers;
    std::unique_ptr<CDADoc> m_pDoc;
};

TEST_F(CantileverCalibrationOfTheActiveLeverTest, TheLeversSizeGivesTheEstimateAndOKStoresWhatTheDialogShows)
{
    EXPECT_DOUBLE_EQ(m_dialog.GetValue(IDC_EDIT_LEVER_CALIB_LEVER_LENGTH), 125.0);
    EXPECT_DOUBLE_EQ(m_dialog.GetValue(IDC_EDIT_LEVER_CALIB_LEVER_WIDTH), 30.0);
    const double lfEstimate = SaderForceConstant(1.18, 1.86e-5, 30.0, 125.0, 400.0, 75.0);
    EXPECT_NEAR(m_dialog.GetValue(IDC_EDIT_LEVER_CALIB_LEVER_FORCE_CONSTANT), lfEstimate, 1e-5);

    // Cancel leaves the lever as it was.
    m_dialog.SetValue(IDC_EDIT_LEVER_CALIB_LEVER_LENGTH, 130.0);
    Click(IDCANCEL);
    const CActiveLever* pLever = GetActiveLever(0);
    ASSERT_NE(pLever, nullptr);
    EXPECT_EQ(pLever->GetL1(), 125.0);
    EXPECT_EQ(Saved("Lever L1"), 125.0);

    // A constant typed over the estimate is the one kept; the resonance is kept in Hz, as the
    // lever file and its editor hold it.
    m_dialog.SetValue(IDC_EDIT_LEVER_CALIB_LEVER_FORCE_CONSTANT, 2.5);
    Click(IDOK);
    EXPECT_EQ(pLever->GetForceConstant(), 2.5);
    EXPECT_EQ(pLever->GetL1(), 130.0);
    EXPECT_EQ(pLever->GetL2(), 30.0);
    EXPECT_EQ(pLever->GetResonanceFrequency(), 75000.0);
    EXPECT_EQ(Saved("Lever force constant"), 2.5);
    EXPECT_EQ(Saved("Lever L1"), 130.0);
    EXPECT_EQ(Saved("Lever L2"), 30.0);
    EXPECT_EQ(Saved("Lever resonance frequency"), 75000.0);
    // The lever's other keys and the other levers stay.
    EXPECT_EQ(Saved("Tip radius"), 10.0);
    CIniFile file(m_strLevers.c_str(), "", true, "", false, "", false);
    file.m_bWarningsOff = true;
    file.m_bSaveOnDestroy = false;
    EXPECT_EQ(file.GetNumber("Contact", "Lever L1"), 450.0);
    EXPECT_EQ(m_pIni->GetNumber("Cantilever calibration", "Fluid density"), 1.18);
}
