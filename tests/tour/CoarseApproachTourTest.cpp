#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/GlobalAccessors.h"
#include "console/ConsoleAccessors.h"
#include "console/TopoDlgBar.h"
#include "devices/Electronics.h"
#include "dsp/DPRam.h"
#include "dsp/DspAccessors.h"
#include "dsp/DspFirmware.h"
#include "modes/AcquisitionPanels.h"
#include "modes/DialogApproachBeetle.h"
#include "platform/kits/Joystick.h"
#include "platform/win/GameInput.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

#include "devices/PositionerControllerSimulator.h"

// Last: the input event codes are macros that would rename members of the program's headers.
#include "common/ScriptedGamepad.h"

namespace
{
// The coarse approach of the shipped inertial head (head 0, active at a first start) on the
// simulated board, driven from a gamepad plugged in before the program starts.
class CoarseApproachTour : public TourTest
{
protected:
    // The RumblePad 2's buttons: R1 5, Start 8; its right stick on the Z and RZ axes (0 to 255).
    static constexpr int R1 = 5;
    static constexpr int STICK_TOP = 0;
    static constexpr int STICK_CENTRE = 128;

    void SetUp() override
    {
        CGameInput::SetDeviceFolder("");
        m_pPad = std::make_unique<CScriptedGamepad>(
            CScriptedGamepad::Description("Logitech Cordless RumblePad 2"));
        TourTest::SetUp();
    }
    void TearDown() override
    {
        TourTest::TearDown();
        m_pPad.reset();
        CGameInput::RemoveScriptedDevices();
        CGameInput::SetDeviceFolder("/dev/input");
    }
    // The Move panel from View > Approach.
    CDialogApproachBeetle* OpenMovePanel()
    {
        if (!Start() || !StartSimulatedAcquisition())
            return nullptr;
        return ShowApproachPanel<CDialogApproachBeetle>();
    }
    // A button of the pad pressed (or let go) and seen by the frame's gamepad.
    ::testing::AssertionResult Button(int iIndex, bool bPressed, UINT message)
    {
        m_pPad->Button(iIndex, bPressed);
        const CJoystick* pGamepad = GetJoystick();
        return WaitFor("the gamepad's button " + std::to_string(iIndex),
                       [&] { return pGamepad && pGamepad->IsButtonPressed(message) == bPressed; });
    }

    std::unique_ptr<CScriptedGamepad> m_pPad;
};
} // namespace

TEST_F(CoarseApproachTour, TheGamepadsTriggerAndRightStickWithdrawTheInertialSliderAndStopIt)
{
    CDialogApproachBeetle* pPanel = OpenMovePanel();
    ASSERT_NE(pPanel, nullptr);
    ASSERT_NE(GetJoystick(), nullptr) << "the frame holds the plugged-in gamepad";
    const CTourControls panel(pPanel, "the Move panel");
    ASSERT_TRUE(panel.Check(IDC_RADIO_BEETLE_CONTINUOUS, true));

    // R1 pressed: the slider withdraws until R1 is pressed again.
    ASSERT_TRUE(Button(R1, true, WM_JOYSTICK_R1));
    ASSERT_TRUE(WaitFor("the withdraw started by R1", [&] { return pPanel->IsMoving(); }));
    EXPECT_TRUE(panel.IsChecked(IDC_BEETLE_CHECK_MAS_Z));
    EXPECT_EQ(panel.GetText(IDC_BEETLE_CHECK_MAS_Z), "&Stop");
    EXPECT_EQ(pPanel->GetCurrentDirection(), CDialogApproachBeetle::DIRECTION_WITHDRAW);
    ASSERT_TRUE(Button(R1, false, WM_JOYSTICK_R1));
    EXPECT_TRUE(pPanel->IsMoving()) << "a press toggles; the release leaves it";
    ASSERT_TRUE(Button(R1, true, WM_JOYSTICK_R1));
    ASSERT_TRUE(WaitFor("the withdraw stopped by R1", [&] { return !pPanel->IsMoving(); }));
    EXPECT_FALSE(panel.IsChecked(IDC_BEETLE_CHECK_MAS_Z));
    EXPECT_EQ(panel.GetText(IDC_BEETLE_CHECK_MAS_Z), "Withdraw");
    ASSERT_TRUE(Button(R1, false, WM_JOYSTICK_R1));

    // The right stick pushed up withdraws while it is held; back in the centre, it stops.
    m_pPad->Axis(ABS_RZ, STICK_TOP);
    ASSERT_TRUE(WaitFor("the withdraw started by the stick", [&] { return pPanel->IsMoving(); }));
    EXPECT_TRUE(panel.IsChecked(IDC_BEETLE_CHECK_MAS_Z));
    m_pPad->Axis(ABS_RZ, STICK_CENTRE);
    ASSERT_TRUE(WaitFor("the stick's withdraw stopped", [&] { return !pPanel->IsMoving(); }));
    EXPECT_FALSE(panel.IsChecked(IDC_BEETLE_CHECK_MAS_Z));
}

TEST_F(CoarseApproachTour,
       AnOmicronNcAfmHeadsRotationButtonsShowTheirArrowAtRestAndTheirCancelWhileTurningOnTheXYGainTheyFound)
{
    {
        std::ofstream user(ProgramFolder() / "Ini" / "Zolt.ini");
        user << "[Heads]\n\n    Active head: 0\n    Head 0 Approach: Omicron NC-AFM\n";
    }
    CDialogApproachBeetle* pPanel = OpenMovePanel();
    ASSERT_NE(pPanel, nullptr);
    const CTourControls panel(pPanel, "the Move panel");
    ASSERT_TRUE(panel.GetControl(IDC_BEETLE_CHECK_ROTATE_CLOCKWISE)->IsWindowVisible());
    EXPECT_EQ(pPanel->GetRotationIcon(true), static_cast<UINT>(IDI_ICON_ROTATE_CLOCKWISE));
    EXPECT_EQ(pPanel->GetRotationIcon(false), static_cast<UINT>(IDI_ICON_ROTATE_CCW));
    // The icons are drawn on the buttons: the blue arrow, and the red bar while the button turns.
    CWnd* pCounterClockwise = panel.GetControl(IDC_BEETLE_CHECK_ROTATE_COUNTER_CLOCKWISE);
    const auto Shows = [](COLORREF colour)
    {
        return [colour](const TourPicture_t& picture) {
            return std::find(picture.arrPixels.begin(), picture.arrPixels.end(), colour) !=
                   picture.arrPixels.end();
        };
    };
    constexpr COLORREF ARROW = RGB(40, 100, 190);
    constexpr COLORREF CANCEL = RGB(220, 30, 30);
    EXPECT_TRUE(WaitForPicture(pCounterClockwise, "the counter-clockwise arrow", Shows(ARROW)));
    EXPECT_FALSE(Shows(CANCEL)(Shown(pCounterClockwise))) << "no cancel at rest";
    ASSERT_TRUE(panel.Check(IDC_RADIO_BEETLE_CONTINUOUS, true));

    ASSERT_TRUE(panel.Press(IDC_BEETLE_CHECK_ROTATE_COUNTER_CLOCKWISE));
    ASSERT_TRUE(WaitFor("the counter-clockwise turn", [&] { return pPanel->IsMoving(); }));
    EXPECT_EQ(pPanel->GetCurrentDirection(), -CDialogApproachBeetle::DIRECTION_CLOCKWISE);
    EXPECT_EQ(pPanel->GetRotationIcon(false), static_cast<UINT>(IDI_ICON_ROTATE_CCW_CANCEL));
    EXPECT_EQ(pPanel->GetRotationIcon(true), static_cast<UINT>(IDI_ICON_ROTATE_CLOCKWISE));
    EXPECT_TRUE(WaitForPicture(pCounterClockwise, "the counter-clockwise cancel", Shows(CANCEL)));
    ASSERT_TRUE(panel.Press(IDC_BEETLE_CHECK_ROTATE_COUNTER_CLOCKWISE));
    ASSERT_TRUE(WaitFor("the turn stopped", [&] { return !pPanel->IsMoving(); }));
    EXPECT_EQ(pPanel->GetRotationIcon(false), static_cast<UINT>(IDI_ICON_ROTATE_CCW));
    EXPECT_NE(GetDPRam()->GetDPRamActionAck(), DO_APPROACH_BEETLE) << "the board turned on";

    // The ramp turns on the scanner's X and Y outputs: while the panel shows, the automatic XY
    // gain leaves their gain alone; once it is closed, the gain follows the scan at once.
    const CElectronics* pUnit = GetElectronics();
    ASSERT_NE(pUnit, nullptr);
    const CTourControls scanBar(GetTopoDlgBar(), CTopoDlgBar::CAPTION);
    ASSERT_TRUE(scanBar.Type(IDC_EDIT_TOPO_SIZE, "10"));
    ASSERT_TRUE(scanBar.Press(IDSEND));
    // With the automatic gain off, Update applies the bar's own XY gain.
    const double lfGain = pUnit->GetXGainValue();
    ASSERT_TRUE(scanBar.Check(IDC_CHECK_XY_GAIN_AUTO, true));
    EXPECT_DOUBLE_EQ(pUnit->GetXGainValue(), lfGain);
    ASSERT_TRUE(scanBar.Check(IDC_CHECK_XY_GAIN_AUTO, false));
    ASSERT_TRUE(Menu("View/Approach"));
    ASSERT_TRUE(WaitFor("the Move panel hidden", [&] { return pPanel->IsWindowVisible() == FALSE; }));
    ASSERT_TRUE(scanBar.Check(IDC_CHECK_XY_GAIN_AUTO, true));
    EXPECT_LT(pUnit->GetXGainValue(), lfGain) << "a scan of 10 nm takes a small gain";
}

TEST_F(CoarseApproachTour, AnAttocubeHeadsMovePanelNamesItsControllerAndStepsItsZPositioner)
{
    // The user's head 0 moves with a positioner controller, which answers on COM1.
    CPositionerControllerSimulator controller("ANC300 tour 1.0");
    ASSERT_FALSE(controller.GetSlavePath().empty());
    {
        std::ofstream user(ProgramFolder() / "Ini" / "Zolt.ini");
        user << "[Heads]\n\n    Active head: 0\n    Head 0 Approach: Attocube\n\n"
             << "[Serial Ports]\n\n    COM1: " << controller.GetSlavePath() << "\n    COM2: \n\n"
             << "[Attocube Approach]\n\n    Approach movement mode: Step\n    Approach's number of steps: 4\n"
             << "    Approach's frequency: 1000\n";
    }
    CDialogApproachBeetle* pPanel = OpenMovePanel();
    ASSERT_NE(pPanel, nullptr);
    const CTourControls panel(pPanel, "the Move panel");
    EXPECT_EQ(panel.GetText(IDC_STATIC_APPROACH_NAME), "ANC300 tour 1.0");
    EXPECT_FALSE(panel.GetControl(IDC_EDIT_DELAY_TIME)->IsWindowVisible());

    controller.ClearCommands();
    ASSERT_TRUE(panel.Press(IDC_BEETLE_CHECK_MAS_Z));
    ASSERT_TRUE(WaitFor("the positioner's withdraw done", [&] { return controller.GetTexts().size() >= 7; }));
    EXPECT_EQ(controller.GetTexts(),
              (std::vector<std::string>{"setm 1 stp", "setm 2 stp", "setm 3 stp", "stepd 3 4", "setm 1 gnd",
                                        "setm 2 gnd", "setm 3 gnd"}));
    EXPECT_TRUE(
        WaitFor("the Withdraw button free", [&] { return !panel.IsChecked(IDC_BEETLE_CHECK_MAS_Z); }));

    // The head has no X positioner: chosen in the axes' lists, its buttons go.
    EXPECT_TRUE(panel.GetControl(IDC_BEETLE_CHECK_MAS_X)->IsWindowVisible());
    ASSERT_TRUE(panel.Choose(IDC_COMBO_ATTOCUBE_X, "None"));
    EXPECT_FALSE(panel.GetControl(IDC_BEETLE_CHECK_MAS_X)->IsWindowVisible());
    EXPECT_FALSE(panel.GetControl(IDC_BEETLE_CHECK_MENOS_X)->IsWindowVisible());
}
