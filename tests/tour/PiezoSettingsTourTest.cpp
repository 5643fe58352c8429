#include <gtest/gtest.h>

#include "acquisition/Feedback.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/PiezoSettingsManager.h"
#include "acquisition/ScanningOffsets.h"
#include "acquisition/Topo.h"
#include "app/ZoltApp.h"
#include "console/ConsoleAccessors.h"
#include "console/DialogChangeFeedback.h"
#include "console/MainDAFrame.h"
#include "console/TopoDlgBar.h"
#include "foundation/NumberTexts.h"
#include "modes/calibration/DialogPiezoSettings.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

namespace
{
// The scanner's calibrations as the microscopist edits them before and during an acquisition on
// the simulated board and unit.
class PiezoSettingsTour : public TourTest
{
protected:
    CPiezoSettings* ActivePiezo() const
    {
        const CMainDAFrame* pFrame = App() ? App()->GetMainDAFrame() : nullptr;
        const CPiezoSettingsManager* pManager = pFrame ? pFrame->GetPiezoSettingsManager() : nullptr;
        return pManager ? pManager->GetActivePiezo() : nullptr;
    }
    static CString Number(double lfValue)
    {
        CString strValue;
        strValue.Format("%.2f", lfValue);
        return strValue;
    }
};
} // namespace

TEST_F(PiezoSettingsTour, TheCalibrationTypedOfflineIsStoredAndDuringAScanTheSizeFollowsIt)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Menu("Mode/Acquisition"));
    ASSERT_NE(ActivePiezo(), nullptr);
    const double lfX = ActivePiezo()->GetRawXCalibration();
    OnDialog("Piezo Settings",
             [&](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.IsEnabled(IDC_BUTTON_ADD));
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_XCAL, Number(lfX + 10.0)));
                 EXPECT_TRUE(dialog.Press(ID_ACEPTAR));
             });
    OnBox(CDialogPiezoSettings::QUESTION_SAVE, IDYES);
    ASSERT_TRUE(Menu("Acquisition/Piezo Settings..."));
    EXPECT_DOUBLE_EQ(ActivePiezo()->GetRawXCalibration(), lfX + 10.0);

    for (const char* pszItem :
         {"Advanced/DSP Selection/Simulation", "Advanced/Control Unit Selection/Simulation"})
        ASSERT_TRUE(Menu(pszItem));
    OnBox("Control Unit not present. Acquisition will work on SIMULATION mode", IDOK);
    ASSERT_TRUE(Menu("Acquisition/Start"));
    ASSERT_NE(GetTopo(), nullptr);
    ASSERT_NE(GetTopoDlgBar(), nullptr);
    const CTourControls control(GetTopoDlgBar(), "the Control bar");
    ASSERT_TRUE(control.Type(IDC_EDIT_TOPO_SIZE, "500"));
    ASSERT_TRUE(control.Press(IDSEND));
    const double lfSize = GetTopo()->GetSize();
    ASSERT_DOUBLE_EQ(lfSize, 500.0);
    OnDialog("Piezo Settings",
             [&](CTourControls& dialog)
             {
                 // The sets are fixed while measuring.
                 EXPECT_FALSE(dialog.IsEnabled(IDC_BUTTON_ADD));
                 EXPECT_FALSE(dialog.IsEnabled(ID_COMBO_MICROSCOPE_PIEZO));
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_XCAL, Number(2.0 * (lfX + 10.0))));
                 EXPECT_TRUE(dialog.Press(ID_ACEPTAR));
             });
    OnBox(CDialogPiezoSettings::QUESTION_SAVE, IDYES);
    ASSERT_TRUE(Menu("Acquisition/Piezo Settings..."));
    EXPECT_DOUBLE_EQ(ActivePiezo()->GetRawXCalibration(), 2.0 * (lfX + 10.0));
    // The scan keeps its extent in volts: twice the nanometres per volt, a larger size in nm.
    EXPECT_GT(GetTopo()->GetSize(), lfSize);
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

TEST_F(PiezoSettingsTour, TakingTheAuxiliaryZScannerIntoUseProposesSmallerFeedbackValuesThatTheUserCorrects)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_NE(GetFeedback(), nullptr);
    ASSERT_NE(GetScanningOffsets(), nullptr);
    const double lfP = GetFeedback()->m_lfP;
    ASSERT_GT(lfP, 0.0);
    CString strProposedP;
    OnDialog("Piezo Settings",
             [&](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Press(IDC_RADIO_AUXILIAR_SCANNER));
                 EXPECT_TRUE(dialog.Press(ID_ACEPTAR));
             });
    if (GetScanningOffsets()->GetZOffset() > 0.1)
        OnBox("Z offset is not allowed in Auxiliar Scanner mode.", IDOK);
    OnDialog("Update Feedback Parameters",
             [&](CTourControls& dialog)
             {
                 strProposedP = dialog.GetText(dialog.FindLabelled("P: "));
                 EXPECT_TRUE(dialog.Type(dialog.FindLabelled("I: "), "0.0005"));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    OnBox(CDialogPiezoSettings::QUESTION_SAVE, IDYES);
    ASSERT_TRUE(Menu("Acquisition/Piezo Settings..."));
    // The proposal is shown to four decimals.
    EXPECT_NEAR(StringToDouble(strProposedP), lfP / CDialogChangeFeedback::REDUCTION, 5e-5);
    EXPECT_NEAR(GetFeedback()->m_lfP, lfP / CDialogChangeFeedback::REDUCTION, 1e-4);
    EXPECT_DOUBLE_EQ(GetFeedback()->m_lfI, 0.0005);
    EXPECT_EQ(ActivePiezo()->GetAuxZScannerMode(), AUX_Z_SCANNER_AUXILIARY);
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

TEST_F(PiezoSettingsTour, AReversedZCalibrationDuringAScanKeepsTheZOffsetWhereItIsInVolts)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_NE(GetScanningOffsets(), nullptr);
    ASSERT_NE(GetTopoDlgBar(), nullptr);
    // The simulated unit offers no Z offset range to type into: the offset is placed directly.
    GetScanningOffsets()->SetZOffsetValue(5.0, true);
    ASSERT_DOUBLE_EQ(GetScanningOffsets()->GetZOffset(), 5.0);
    const double lfZ = ActivePiezo()->GetRawZCalibration();
    ASSERT_GT(lfZ, 0.0);
    OnDialog("Piezo Settings",
             [&](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_ZCAL, Number(-lfZ)));
                 EXPECT_TRUE(dialog.Press(ID_ACEPTAR));
             });
    OnBox(CDialogPiezoSettings::QUESTION_SAVE, IDYES);
    ASSERT_TRUE(Menu("Acquisition/Piezo Settings..."));
    EXPECT_DOUBLE_EQ(ActivePiezo()->GetRawZCalibration(), -lfZ);
    EXPECT_NEAR(GetScanningOffsets()->GetZOffset(), -5.0, 1e-9);
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

TEST_F(PiezoSettingsTour, TheCalibrationSavedOfflineIsTheOneTheNextStartScansWith)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Menu("Mode/Acquisition"));
    ASSERT_NE(ActivePiezo(), nullptr);
    const double lfX = ActivePiezo()->GetRawXCalibration() + 25.0;
    OnDialog("Piezo Settings",
             [&](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_XCAL, Number(lfX)));
                 EXPECT_TRUE(dialog.Press(ID_ACEPTAR));
             });
    OnBox(CDialogPiezoSettings::QUESTION_SAVE, IDYES);
    ASSERT_TRUE(Menu("Acquisition/Piezo Settings..."));
    int iExitCode = -1;
    ASSERT_TRUE(ExitDiscardingChanges(&iExitCode));
    EXPECT_EQ(iExitCode, 0);

    ASSERT_TRUE(Start());
    ASSERT_TRUE(Menu("Mode/Acquisition"));
    ASSERT_NE(ActivePiezo(), nullptr);
    EXPECT_DOUBLE_EQ(ActivePiezo()->GetRawXCalibration(), lfX);
    OnDialog("Piezo Settings",
             [&](CTourControls& dialog)
             {
                 EXPECT_DOUBLE_EQ(StringToDouble(dialog.GetText(IDC_EDIT_XCAL)), lfX);
                 EXPECT_TRUE(dialog.Press(ID_CANCELAR));
             });
    ASSERT_TRUE(Menu("Acquisition/Piezo Settings..."));
}
