#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/PiezoSettings.h"
#include "common/LogLines.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "console/TopoDlgBar.h"
#include "controls/CollapsiblePanel.h"
#include "controls/NumericEdit.h"
#include "controls/SplashScreenEx.h"
#include "dsp/DPRam.h"
#include "dsp/DspAccessors.h"
#include "dsp/DspFirmware.h"
#include "modes/DialogCoarseXYMotion.h"
#include "modes/DialogJoystickHelp.h"
#include "platform/kits/Joystick.h"
#include "platform/win/GameInput.h"
#include "resources/Resource.h"
#include "shell/ZoltToolBar.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

// Last: the input event codes are macros that would rename members of the program's headers.
#include "common/ScriptedGamepad.h"

namespace
{
// The coarse XY motion of the sample, the fibre or a mirror beside the approach panel, on the
// simulated board, and the gamepad's help.
class CoarseXYMotionTour : public TourTest
{
protected:
    void TearDown() override
    {
        TourTest::TearDown();
        if (m_pPad)
        {
            m_pPad.reset();
            CGameInput::RemoveScriptedDevices();
            CGameInput::SetDeviceFolder("/dev/input");
        }
    }
    // A RumblePad 2 plugged in before the program starts.
    void PlugGamepad()
    {
        CGameInput::SetDeviceFolder("");
        m_pPad = std::make_unique<CScriptedGamepad>(
            CScriptedGamepad::Description("Logitech Cordless RumblePad 2"));
    }
    // The head's scanner may be mounted turned by some degrees.
    void UseHead(const char* pszApproach, const char* pszType, double lfAngle = 0.0)
    {
        std::ofstream user(ProgramFolder() / "Ini" / "Zolt.ini");
        user << "[Heads]\n\n    Active head: 0\n    Head 0 Approach: " << pszApproach
             << "\n    Head 0 Type: " << pszType << "\n    Head 0 Angle: " << lfAngle
             << "\n\n[Coarse XY motion]\n\n    Approach movement mode: Continuous\n";
    }
    static CDialogCoarseXYMotion* CoarsePanel()
    {
        const CMainDAFrame* pFrame = GetMainDAFrame();
        return pFrame ? dynamic_cast<CDialogCoarseXYMotion*>(pFrame->GetCoarseXYMotionPanel()) : nullptr;
    }
    // View/Coarse XY motion, and its panel once it shows; null when it did not come.
    CDialogCoarseXYMotion* ShowCoarsePanel()
    {
        if (!Menu("View/Coarse XY motion"))
            return nullptr;
        CDialogCoarseXYMotion* pPanel = CoarsePanel();
        return pPanel && WaitFor("the coarse panel shown",
                                 [pPanel] { return pPanel->IsWindowVisible() != FALSE; })
                   ? pPanel
                   : nullptr;
    }

    std::unique_ptr<CScriptedGamepad> m_pPad;
};
} // namespace

TEST_F(CoarseXYMotionTour, TheFibrePanelSetsTheFibresVoltageAndSlidesTheFibreFromViewCoarseXYMotion)
{
    UseHead("NC-AFM Interface", "AFM");
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    // Not while the tip scans an area.
    const CTourControls scanBar(GetTopoDlgBar(), CTopoDlgBar::CAPTION);
    ASSERT_TRUE(scanBar.Type(IDC_EDIT_TOPO_SIZE, "500"));
    ASSERT_TRUE(scanBar.Press(IDSEND));
    OnBox("Size must be 0 when coarse moving", IDOK);
    ASSERT_TRUE(Menu("View/Coarse XY motion"));
    EXPECT_EQ(CoarsePanel(), nullptr);
    ASSERT_TRUE(scanBar.Type(IDC_EDIT_TOPO_SIZE, "0"));
    ASSERT_TRUE(scanBar.Press(IDSEND));

    ASSERT_NE(GetMicro(), nullptr);
    const bool bWithdrawnBefore = GetMicro()->IsWithdrawing() != FALSE;
    CDialogCoarseXYMotion* pPanel = ShowCoarsePanel();
    ASSERT_NE(pPanel, nullptr);
    CString strTitle;
    pPanel->GetWindowText(strTitle);
    EXPECT_EQ(strTitle, "Optical Fiber Motion");
    const CTourControls panel(pPanel, "the Optical Fiber Motion panel");
    EXPECT_TRUE(GetMicro()->IsWithdrawing()) << "the tip keeps away from the sample while it slides";
    // No scan starts under a sliding fibre: the scan bar waits for the panel to close.
    EXPECT_TRUE(WaitFor("the scan bar greyed", [] { return !GetTopoDlgBar()->IsWindowEnabled(); }));

    ASSERT_TRUE(panel.Type(IDC_EDIT_XY_COARSE_APPROACH_FIBER_VOLTAGE, "10\n"));
    ASSERT_TRUE(
        WaitFor("the fibre at 10 V", [] { return GetDPRam() && GetDPRam()->GetDPRamParameter(2) == 2184; }));
    EXPECT_EQ(GetDPRam()->GetDPRamParameter(1), CDialogCoarseXYMotion::FIBER_DAC_OUTPUT);

    ASSERT_TRUE(panel.Press(IDC_BEETLE_CHECK_MAS_X));
    ASSERT_TRUE(WaitFor("the fibre sliding", [&] { return pPanel->IsMoving(); }));
    EXPECT_EQ(pPanel->GetCurrentDirection(), 1);
    EXPECT_EQ(panel.GetText(IDC_BEETLE_CHECK_MAS_X), "&Stop");
    ASSERT_TRUE(panel.Press(IDC_BEETLE_CHECK_MAS_X));
    ASSERT_TRUE(WaitFor("the fibre stopped", [&] { return !pPanel->IsMoving(); }));
    EXPECT_NE(GetDPRam()->GetDPRamActionAck(), DO_APPROACH_BEETLE) << "the board stepped on";

    // The command again closes the panel, which kept the voltage; the tip is as it was before.
    ASSERT_TRUE(Menu("View/Coarse XY motion"));
    EXPECT_EQ(CoarsePanel(), nullptr);
    EXPECT_EQ(GetMicro()->IsWithdrawing() != FALSE, bWithdrawnBefore);
    EXPECT_TRUE(WaitFor("the scan bar back", [] { return GetTopoDlgBar()->IsWindowEnabled() != FALSE; }));
    ASSERT_TRUE(Menu("View/Coarse XY motion"));
    ASSERT_NE(CoarsePanel(), nullptr);
    EXPECT_DOUBLE_EQ(CoarsePanel()->GetFiberVoltage(), 10.0);
}

TEST_F(CoarseXYMotionTour, TheSampleSlidesAlongTheTurnedScannersAxesFromViewCoarseXYMotion)
{
    // A motor head whose scanner stands turned by 30 degrees: the board turns the sample's coarse
    // X and Y as it turns the scan.
    UseHead("DC Motor", "AFM", 30.0);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_NE(GetActivePiezoSettings(), nullptr);
    ASSERT_DOUBLE_EQ(GetActivePiezoSettings()->GetAngle(), 30.0);
    const CTourControls scanBar(GetTopoDlgBar(), CTopoDlgBar::CAPTION);
    ASSERT_TRUE(scanBar.Type(IDC_EDIT_TOPO_SIZE, "0"));
    ASSERT_TRUE(scanBar.Press(IDSEND));
    CDialogCoarseXYMotion* pPanel = ShowCoarsePanel();
    ASSERT_NE(pPanel, nullptr);
    EXPECT_EQ(pPanel->GetApproachType(), "Coarse XY motion");
    const CTourControls panel(pPanel, "the Move panel");

    // Each direction button slides the sample on its axis, in its sense, turned by the angle.
    struct Case_t
    {
        int nButton;
        int iSign;
        int iAxis;
    };
    const Case_t CASES[] = {{IDC_BEETLE_CHECK_MAS_X, 1, 1},
                            {IDC_BEETLE_CHECK_MENOS_X, -1, 1},
                            {IDC_BEETLE_CHECK_MAS_Y, 1, 2},
                            {IDC_BEETLE_CHECK_MENOS_Y, -1, 2}};
    for (const Case_t& c : CASES)
    {
        SCOPED_TRACE(c.nButton);
        ASSERT_TRUE(panel.Press(c.nButton));
        ASSERT_TRUE(WaitFor("the sample sliding", [&] { return pPanel->IsMoving(); }));
        EXPECT_EQ(GetDPRam()->GetDPRamParameter(251), c.iSign);
        EXPECT_EQ(GetDPRam()->GetDPRamParameter(253), c.iAxis);
        EXPECT_EQ(GetDPRam()->GetDPRamParameter(261), 30);
        ASSERT_TRUE(panel.Press(c.nButton));
        ASSERT_TRUE(WaitFor("the sample stopped", [&] { return !pPanel->IsMoving(); }));
    }
    ASSERT_TRUE(Menu("View/Coarse XY motion"));
    EXPECT_EQ(CoarsePanel(), nullptr);
}

TEST_F(CoarseXYMotionTour, TheGeneralToolbarsButtonIsNamedAfterTheMirrorsAndOpensAndClosesItsPanel)
{
    UseHead("Omicron NC-AFM", "AFM");
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    const CTourControls scanBar(GetTopoDlgBar(), CTopoDlgBar::CAPTION);
    ASSERT_TRUE(scanBar.Type(IDC_EDIT_TOPO_SIZE, "0"));
    ASSERT_TRUE(scanBar.Press(IDSEND));

    const std::vector<CToolBar*> arrBars = ToolBarsWith(ID_XY_COARSE_MOTION);
    ASSERT_FALSE(arrBars.empty());
    auto* pBar = dynamic_cast<CZoltToolBar*>(arrBars.front());
    ASSERT_NE(pBar, nullptr);
    EXPECT_EQ(pBar->GetButtonText(ID_XY_COARSE_MOTION), "Mirror motion");
    EXPECT_FALSE(pBar->SendMessage(TB_ISBUTTONHIDDEN, ID_XY_COARSE_MOTION, 0));

    ASSERT_TRUE(ToolBarButton(ID_XY_COARSE_MOTION));
    EXPECT_TRUE(LogContains("[WM_COMMAND] Frame: CMainDAFrame, Button = ID_XY_COARSE_MOTION"))
        << "the log names the command";
    ASSERT_TRUE(WaitFor("the mirror's panel", [] { return CoarsePanel() != nullptr; }));
    CDialogCoarseXYMotion* pPanel = CoarsePanel();
    ASSERT_TRUE(WaitFor("the mirror's panel shown", [&] { return pPanel->IsWindowVisible() != FALSE; }));
    CString strTitle;
    pPanel->GetWindowText(strTitle);
    EXPECT_EQ(strTitle, "Mirror motion");
    EXPECT_TRUE(pPanel->GetDlgItem(IDC_COMBO_COARSE_XY_MIRROR)->IsWindowVisible());

    // The head's box makes the mirror's wave itself, as it does the approach's.
    const CTourControls panel(pPanel, "the Mirror motion panel");
    ASSERT_TRUE(panel.Press(IDC_BEETLE_CHECK_MAS_X));
    ASSERT_TRUE(WaitFor("the mirror moving", [&] { return pPanel->IsMoving(); }));
    EXPECT_EQ(GetDPRam()->GetDPRamParameter(258), 5);
    EXPECT_EQ(GetDPRam()->GetDPRamParameter(253), 1);
    ASSERT_TRUE(panel.Press(IDC_BEETLE_CHECK_MAS_X));
    ASSERT_TRUE(WaitFor("the mirror stopped", [&] { return !pPanel->IsMoving(); }));

    // The button again closes it.
    ASSERT_TRUE(ToolBarButton(ID_XY_COARSE_MOTION));
    ASSERT_TRUE(WaitFor("the mirror's panel closed", [] { return CoarsePanel() == nullptr; }));
}

TEST_F(CoarseXYMotionTour, TheGamepadsHatOpensTheCoarsePanelAndItsHelpTellsWhatTheButtonsDo)
{
    PlugGamepad();
    UseHead("Inertial box", "AFM");
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_NE(GetJoystick(), nullptr);

    // The hat up opens the panel and slides the sample towards +Y while it is held.
    m_pPad->Axis(ABS_HAT0Y, -1);
    ASSERT_TRUE(WaitFor("the coarse panel opened by the hat", [] { return CoarsePanel() != nullptr; }));
    CDialogCoarseXYMotion* pPanel = CoarsePanel();
    ASSERT_TRUE(WaitFor("the +Y slide", [&] { return pPanel->IsMoving(); }));
    EXPECT_EQ(pPanel->GetCurrentDirection(), 2);
    EXPECT_EQ(pPanel->IsDlgButtonChecked(IDC_BEETLE_CHECK_MAS_Y), BST_CHECKED);
    // From up to right: +Y lets go and +X takes over; back in the centre, the sample stops.
    m_pPad->Axis(ABS_HAT0X, 1);
    m_pPad->Axis(ABS_HAT0Y, 0);
    ASSERT_TRUE(WaitFor("the +X slide", [&] { return pPanel->GetCurrentDirection() == 1; }));
    EXPECT_EQ(pPanel->IsDlgButtonChecked(IDC_BEETLE_CHECK_MAS_Y), BST_UNCHECKED);
    m_pPad->Axis(ABS_HAT0X, 0);
    ASSERT_TRUE(WaitFor("the slide stopped", [&] { return !pPanel->IsMoving(); }));
    // The left stick to the left slides towards -X while it is held; the head's box takes its speed
    // from the amplitude, scaled by how far the stick leans, and gets it back in the centre.
    const auto* pAmplitude = dynamic_cast<const CNumericEdit*>(pPanel->GetDlgItem(IDC_EDIT_AMPLITUDE));
    ASSERT_NE(pAmplitude, nullptr);
    const CTourControls panel(pPanel, "the Coarse XY motion panel");
    ASSERT_TRUE(panel.Type(IDC_EDIT_AMPLITUDE, "40\n"));
    const double lfAmplitude = pAmplitude->GetValue();
    ASSERT_GT(lfAmplitude, 0.0);
    m_pPad->Axis(ABS_X, 32);
    ASSERT_TRUE(WaitFor("the stick's -X slide", [&] { return pPanel->GetCurrentDirection() == -1; }));
    EXPECT_EQ(pPanel->IsDlgButtonChecked(IDC_BEETLE_CHECK_MENOS_X), BST_CHECKED);
    EXPECT_DOUBLE_EQ(pPanel->GetStickReference(1), lfAmplitude);
    const double lfLean = std::abs(GetJoystick()->GetStickPosition(1).x) / 10000.0;
    EXPECT_GT(lfLean, 0.1);
    EXPECT_LT(lfLean, 0.95);
    EXPECT_NEAR(pAmplitude->GetValue(), lfAmplitude * lfLean, 0.05 * lfAmplitude);
    m_pPad->Axis(ABS_X, 128);
    ASSERT_TRUE(WaitFor("the stick's slide stopped", [&] { return !pPanel->IsMoving(); }));
    EXPECT_DOUBLE_EQ(pAmplitude->GetValue(), lfAmplitude);
    ASSERT_TRUE(Menu("View/Coarse XY motion"));
    EXPECT_EQ(CoarsePanel(), nullptr);

    // The help shows the RumblePad, and holding its first button shows what it does here.
    ASSERT_TRUE(Menu("View/Cordless Controller Help"));
    EXPECT_TRUE(LogContains("[WM_COMMAND] Frame: CMainDAFrame, Button = ID_JOYSTICK_HELP"));
    auto* pHelp = dynamic_cast<CDialogJoystickHelp*>(GetMainDAFrame()->GetJoystickHelpDialog());
    ASSERT_NE(pHelp, nullptr);
    ASSERT_NE(pHelp->GetPictureWindow(), nullptr);
    EXPECT_EQ(pHelp->GetPictureWindow()->GetItemCount(), 16);
    EXPECT_FALSE(GetJoystick()->IsPolling()) << "the frame's gamepad rests while the help is open";
    const int iSlot = pHelp->SlotOfItem(13);
    m_pPad->Button(0, true);
    ASSERT_TRUE(WaitFor("the first button's bubble", [&] { return pHelp->IsBubbleShown(iSlot); }));
    EXPECT_EQ(pHelp->GetBubbleTitle(iSlot), "1 button description");
    EXPECT_EQ(pHelp->GetBubbleText(iSlot).Find("Begins or stops the motion in X- direction"), 0);
    m_pPad->Button(0, false);
    ASSERT_TRUE(WaitFor("the bubble hidden", [&] { return !pHelp->IsBubbleShown(iSlot); }));
    // The hat's bubble keeps the title it was opened with, also when a click hides it.
    m_pPad->Axis(ABS_HAT0Y, 1);
    const int iHat = pHelp->SlotOfItem(3);
    ASSERT_TRUE(WaitFor("the hat's bubble", [&] { return pHelp->IsBubbleShown(iHat); }));
    EXPECT_EQ(pHelp->GetBubbleTitle(iHat), "8-way pad description");
    m_pPad->Axis(ABS_HAT0Y, 0);
    ASSERT_TRUE(WaitFor("the hat's bubble hidden", [&] { return !pHelp->IsBubbleShown(iHat); }));
    pHelp->ClickItem(3);
    EXPECT_TRUE(pHelp->IsBubbleShown(iHat));
    EXPECT_EQ(pHelp->GetBubbleTitle(iHat), "8-way pad description");
    // Its EXIT cell closes it, and the frame's gamepad polls again.
    pHelp->ClickItem(14);
    ASSERT_TRUE(
        WaitFor("the help closed", [] { return GetMainDAFrame()->GetJoystickHelpDialog() == nullptr; }));
    EXPECT_TRUE(GetJoystick()->IsPolling());
}

TEST_F(CoarseXYMotionTour, ThePanelFoldsItsAdvancedSettingsAndOpensAgainAsTheyWereLeft)
{
    UseHead("Multiple DC Motor", "AFM");
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    const CTourControls scanBar(GetTopoDlgBar(), CTopoDlgBar::CAPTION);
    ASSERT_TRUE(scanBar.Type(IDC_EDIT_TOPO_SIZE, "0"));
    ASSERT_TRUE(scanBar.Press(IDSEND));
    CDialogCoarseXYMotion* pPanel = ShowCoarsePanel();
    ASSERT_NE(pPanel, nullptr);
    const auto Shown = [&](int nID) { return CoarsePanel()->GetDlgItem(nID)->IsWindowVisible() != FALSE; };
    EXPECT_TRUE(Shown(IDC_RADIO_APPROACH_BEETLE_KIND_SIN));
    tour_input::ClickHeader(pPanel, *pPanel->FindPanel(IDC_COARSEXY_SEPARATOR_ADVANCED));
    EXPECT_FALSE(Shown(IDC_RADIO_APPROACH_BEETLE_KIND_SIN));
    EXPECT_FALSE(Shown(IDC_BEETLE_CHECK_FAST_RESPONSE));
    EXPECT_TRUE(Shown(IDC_EDIT_AMPLITUDE));
    EXPECT_TRUE(Shown(IDC_RADIO_XSIGN_NEGATIVE)) << "the signs stay below the folded settings";

    // Closed and opened again from the menu, the advanced settings are still folded.
    ASSERT_TRUE(Menu("View/Coarse XY motion"));
    ASSERT_EQ(CoarsePanel(), nullptr);
    ASSERT_TRUE(Menu("View/Coarse XY motion"));
    pPanel = CoarsePanel();
    ASSERT_NE(pPanel, nullptr);
    ASSERT_TRUE(WaitFor("the coarse panel shown again", [&] { return pPanel->IsWindowVisible() != FALSE; }));
    EXPECT_FALSE(pPanel->IsPanelExpanded(IDC_COARSEXY_SEPARATOR_ADVANCED));
    EXPECT_FALSE(Shown(IDC_RADIO_APPROACH_BEETLE_KIND_SIN));
    tour_input::ClickHeader(pPanel, *pPanel->FindPanel(IDC_COARSEXY_SEPARATOR_ADVANCED));
    EXPECT_TRUE(Shown(IDC_RADIO_APPROACH_BEETLE_KIND_SIN));
    ASSERT_TRUE(Menu("View/Coarse XY motion"));
}
