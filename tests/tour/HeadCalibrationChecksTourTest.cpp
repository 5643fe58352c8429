#include <gtest/gtest.h>

#include <fstream>

#include "acquisition/ActiveLever.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadList.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/PiezoSettingsManager.h"
#include "app/ZoltApp.h"
#include "console/MainDAFrame.h"
#include "controls/CollapsiblePanel.h"
#include "foundation/IniFile.h"
#include "modes/calibration/DialogHead.h"
#include "modes/calibration/DialogPiezoSettings.h"
#include "platform/ui/MessagePump.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

namespace
{
// The head and scanner calibration dialogs as a microscopist meets them before an acquisition.
class HeadCalibrationChecksTour : public TourTest
{
protected:
    CPiezoSettings* ActivePiezo() const
    {
        const CMainDAFrame* pFrame = App() ? App()->GetMainDAFrame() : nullptr;
        const CPiezoSettingsManager* pManager = pFrame ? pFrame->GetPiezoSettingsManager() : nullptr;
        return pManager ? pManager->GetActivePiezo() : nullptr;
    }
    static bool Shown(const CTourControls& dialog, UINT nID)
    {
        const CWnd* pControl = dialog.GetControl(nID);
        return pControl && pControl->IsWindowVisible();
    }
};
} // namespace

TEST_F(HeadCalibrationChecksTour, TheAuxiliaryScannerGroupIsFoldedUntilTheSetUsesTheAuxiliaryScanner)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Menu("Mode/Acquisition"));
    ASSERT_NE(ActivePiezo(), nullptr);
    ASSERT_EQ(ActivePiezo()->GetAuxZScannerMode(), AUX_Z_SCANNER_MAIN);
    OnDialog("Piezo Settings",
             [&](CTourControls& dialog)
             {
                 auto* pPiezo = dynamic_cast<CDialogPiezoSettings*>(dialog.GetWindow());
                 ASSERT_NE(pPiezo, nullptr);
                 // The group folds once the dialog has been drawn.
                 ASSERT_TRUE(
                     PumpMessagesUntil([&] { return pPiezo->IsLayoutDone() != FALSE; }, WAIT_BOUND_MS));
                 const CCollapsiblePanel* pGroup =
                     pPiezo->FindPanel(static_cast<int>(IDC_PANEL_AUXILIAR_Z_SCANNER));
                 ASSERT_NE(pGroup, nullptr);
                 EXPECT_FALSE(pPiezo->IsPanelExpanded(static_cast<int>(IDC_PANEL_AUXILIAR_Z_SCANNER)));
                 EXPECT_FALSE(Shown(dialog, IDC_RADIO_AUXILIAR_SCANNER));
                 tour_input::ClickHeader(pPiezo, *pGroup);
                 EXPECT_TRUE(Shown(dialog, IDC_EDIT_AUXILIAR_ZCAL));
                 EXPECT_TRUE(dialog.Press(IDC_RADIO_AUXILIAR_SCANNER));
                 EXPECT_TRUE(dialog.Press(ID_ACEPTAR));
             });
    OnBox(CDialogPiezoSettings::QUESTION_SAVE, IDYES);
    ASSERT_TRUE(Menu("Acquisition/Piezo Settings..."));
    EXPECT_EQ(ActivePiezo()->GetAuxZScannerMode(), AUX_Z_SCANNER_AUXILIARY);

    // A set that drives the auxiliary scanner opens with its details in view.
    OnDialog("Piezo Settings",
             [&](CTourControls& dialog)
             {
                 auto* pPiezo = dynamic_cast<CDialogPiezoSettings*>(dialog.GetWindow());
                 ASSERT_NE(pPiezo, nullptr);
                 // The group folds once the dialog has been drawn.
                 ASSERT_TRUE(
                     PumpMessagesUntil([&] { return pPiezo->IsLayoutDone() != FALSE; }, WAIT_BOUND_MS));
                 EXPECT_TRUE(pPiezo->IsPanelExpanded(static_cast<int>(IDC_PANEL_AUXILIAR_Z_SCANNER)));
                 EXPECT_TRUE(Shown(dialog, IDC_RADIO_AUXILIAR_SCANNER));
                 EXPECT_TRUE(dialog.IsChecked(IDC_RADIO_AUXILIAR_SCANNER));
                 EXPECT_TRUE(dialog.Press(ID_CANCELAR));
             });
    ASSERT_TRUE(Menu("Acquisition/Piezo Settings..."));
}

TEST_F(HeadCalibrationChecksTour, ALeverSavedUnderAListedNameInOtherCaseAsksBeforeItOverwritesThatLever)
{
    {
        std::ofstream user(ProgramFolder() / "Ini" / "Zolt.ini");
        user << "[Heads]\n\n    Active head: 1\n";
    }
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Menu("Mode/Acquisition"));
    CIniFile* pLevers = GetLeverIniFile();
    ASSERT_NE(pLevers, nullptr);
    const double lfConstant = pLevers->GetNumber("Dynamic lever", "Lever force constant");
    for (const int iAnswer : {IDCANCEL, IDOK})
    {
        OnDialog("Lever Settings",
                 [&](CTourControls& dialog)
                 {
                     ASSERT_TRUE(dialog.Type(IDC_EDIT_LEVER_NAME, "dynamic lever"));
                     ASSERT_TRUE(dialog.Type(IDC_EDIT_LEVER_CONSTANT, "1.5"));
                     OnBox("Dynamic lever:This name Already exist. Do you want to overwrite it?", iAnswer);
                     ASSERT_TRUE(dialog.Press(IDC_BUTTON_SAVE_LEVER));
                     EXPECT_EQ(dialog.GetItems(IDC_LIST_LEVER),
                               (std::vector<CString>{"Contact lever", "Dynamic lever"}));
                     ASSERT_TRUE(dialog.Press(IDCANCEL));
                 });
        ASSERT_TRUE(Menu("Acquisition/Lever Settings..."));
        EXPECT_DOUBLE_EQ(pLevers->GetNumber("Dynamic lever", "Lever force constant"),
                         iAnswer == IDOK ? 1.5 : lfConstant);
    }
}

TEST_F(HeadCalibrationChecksTour, AHeadListNamingNoActiveHeadIsRefusedBeforeTheHeadDialogShows)
{
    {
        std::ofstream user(ProgramFolder() / "Ini" / "Zolt.ini");
        user << "[Heads]\n\n    Active head: -1\n";
    }
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Menu("Mode/Acquisition"));
    // The box is all that shows: the menu comes back with no dialog left open.
    OnBox("Error: Bad args in head data file", IDOK);
    ASSERT_TRUE(Menu("Acquisition/Select Head..."));
}

TEST_F(HeadCalibrationChecksTour, WhileMeasuringACancelledChangeOfTheHeadIsToldToBeLostAndIsLost)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_NE(GetHeadSettings(), nullptr);
    const int iSign = GetHeadSettings()->GetApproachSign();
    OnDialog(CDialogHead::CAPTION,
             [&](CTourControls& dialog)
             {
                 EXPECT_TRUE(
                     dialog.Press(iSign == 1 ? IDC_RADIO_APPROACH_NEGATIVE : IDC_RADIO_APPROACH_POSITIVE));
                 OnBox(CDialogHead::WARNING_MEASURING, IDOK);
                 EXPECT_TRUE(dialog.Press(ID_CANCELAR));
             });
    ASSERT_TRUE(Menu("Acquisition/Select Head..."));
    EXPECT_EQ(GetHeadSettings()->GetApproachSign(), iSign);
    CHeadSettings stored;
    LoadActiveHead(&stored);
    EXPECT_EQ(stored.GetApproachSign(), iSign);
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}
