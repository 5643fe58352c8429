#include <gtest/gtest.h>

#include <fstream>

#include "app/ZoltApp.h"
#include "console/DialogForceCalibration.h"
#include "console/MainDAFrame.h"
#include "modes/calibration/DialogHead.h"
#include "modes/calibration/DialogPiezoSettings.h"
#include "platform/ui/ToolBar.h"
#include "resources/Resource.h"
#include "tour/TourTest.h"

namespace
{
// The head, calibration and measuring aids of the acquisition face on the simulated board and
// unit.
class CalibrationAidsTour : public TourTest
{
protected:
    void UseHead(int iHead, const char* pszType = nullptr) const
    {
        std::ofstream user(ProgramFolder() / "Ini" / "Zolt.ini");
        user << "[Heads]\n\n    Active head: " << iHead << "\n";
        if (pszType)
            user << "    Head " << iHead << " Type: " << pszType << "\n";
    }
    void Finish()
    {
        OnBox("Are you sure you want to finish acquisition?", IDYES);
        ASSERT_TRUE(Menu("Acquisition/Finish"));
    }
    CDialogForceCalibration* ForceCalibrationWindow() const
    {
        const CMainDAFrame* pFrame = App() ? App()->GetMainDAFrame() : nullptr;
        return pFrame ? pFrame->m_pDialogForceCalibration : nullptr;
    }
    static bool IsButton(UINT nMessage, UINT nID)
    {
        const std::vector<CToolBar*> arrBars = ToolBarsWith(nID);
        return !arrBars.empty() && arrBars.front()->SendMessage(nMessage, nID, 0) != 0;
    }
};
} // namespace

// The general toolbar's Force Calibration button opens the window, stays pressed while it is open
// and closes it again; the window's Calibrate button shows its picture.
TEST_F(CalibrationAidsTour, TheForceCalibrationButtonOpensItsWindowPressedAndClosesIt)
{
    UseHead(1);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_FALSE(ToolBarsWith(ID_ADQUISITION_FORCE_CALI).empty());
    EXPECT_FALSE(IsButton(TB_ISBUTTONCHECKED, ID_ADQUISITION_FORCE_CALI));

    ASSERT_TRUE(ToolBarButton(ID_ADQUISITION_FORCE_CALI));
    CDialogForceCalibration* pWindow = ForceCalibrationWindow();
    ASSERT_NE(pWindow, nullptr);
    EXPECT_TRUE(pWindow->IsWindowVisible());
    CString strCaption;
    pWindow->GetWindowText(strCaption);
    EXPECT_EQ(strCaption, "Force Calibration");
    EXPECT_TRUE(WaitFor("the button pressed",
                        [] { return IsButton(TB_ISBUTTONCHECKED, ID_ADQUISITION_FORCE_CALI); }));
    CWnd* pCalibrate = pWindow->GetDlgItem(IDC_BUTTON_CALIBRATE_CALIBRATE);
    ASSERT_NE(pCalibrate, nullptr);
    EXPECT_NE(pCalibrate->SendMessage(BM_GETIMAGE, IMAGE_ICON, 0), 0) << "the Calibrate picture";

    ASSERT_TRUE(ToolBarButton(ID_ADQUISITION_FORCE_CALI));
    EXPECT_TRUE(WaitFor("the window closed", [this] { return ForceCalibrationWindow() == nullptr; }));
    EXPECT_TRUE(WaitFor("the button released",
                        [] { return !IsButton(TB_ISBUTTONCHECKED, ID_ADQUISITION_FORCE_CALI); }));
    Finish();
}

// A tunnelling head has no force to calibrate: the button stays disabled.
TEST_F(CalibrationAidsTour, WithATunnellingHeadTheForceCalibrationButtonStaysDisabled)
{
    UseHead(0, "STM");
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    EXPECT_TRUE(
        WaitFor("the toolbar updated", [] { return !ToolBarsWith(ID_ADQUISITION_FORCE_CALI).empty(); }));
    EXPECT_FALSE(IsButton(TB_ISBUTTONENABLED, ID_ADQUISITION_FORCE_CALI));
    EXPECT_FALSE(ToolBarButton(ID_ADQUISITION_FORCE_CALI));
    EXPECT_EQ(ForceCalibrationWindow(), nullptr);
    Finish();
}

// The head and scanner dialogs open from their buttons of the general toolbar, which stay pressed
// while the dialog is open and come back up after it.
TEST_F(CalibrationAidsTour, TheHeadAndPiezoButtonsStayPressedWhileTheirDialogsAreOpen)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Menu("Mode/Acquisition"));
    struct Case_t
    {
        UINT nID;
        const char* pszCaption;
    };
    for (const Case_t& test : {Case_t{ID_ACQUISITION_SELECTHEAD, CDialogHead::CAPTION},
                               Case_t{ID_DIALOG_PIEZO_SETTINGS, "Piezo Settings"}})
    {
        SCOPED_TRACE(test.pszCaption);
        bool bPressed = false;
        OnDialog(test.pszCaption,
                 [&](CTourControls& dialog)
                 {
                     bPressed = IsButton(TB_ISBUTTONCHECKED, test.nID);
                     EXPECT_TRUE(dialog.Press(ID_CANCELAR));
                 });
        ASSERT_TRUE(ToolBarButton(test.nID));
        EXPECT_TRUE(bPressed);
        EXPECT_FALSE(IsButton(TB_ISBUTTONCHECKED, test.nID));
    }
}
