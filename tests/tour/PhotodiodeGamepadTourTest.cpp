#include <gtest/gtest.h>

#include <string>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/ThreadDSP.h"
#include "console/ConsoleAccessors.h"
#include "console/DialogPhotodiode.h"
#include "console/MainDAFrame.h"
#include "devices/DeviceAccessors.h"
#include "devices/Electronics.h"
#include "platform/kits/Joystick.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

// Last: it brings the input event codes, macros that would rename members of the other headers.
#include "tour/TourGamepad.h"

namespace
{
// The gamepad's left triggers at the laser of a force-microscope head: the first switches the
// laser on, the second alone off, and both together open the photodiode window and start the tune.
class PhotodiodeGamepadTour : public TourTest
{
protected:
    // The trigger pressed (or let go) and seen by the frame's gamepad.
    ::testing::AssertionResult Hold(int iButton, bool bDown)
    {
        m_gamepad.Pad().Button(iButton, bDown);
        const UINT message = iButton == CTourGamepad::L1 ? WM_JOYSTICK_L1 : WM_JOYSTICK_L2;
        const CJoystick* pGamepad = GetJoystick();
        return WaitFor("the gamepad's button " + std::to_string(iButton),
                       [&] { return pGamepad && pGamepad->IsButtonPressed(message) == bDown; });
    }
    static CDialogPhotodiode* Window()
    {
        const CMainDAFrame* pFrame = GetMainDAFrame();
        return pFrame ? pFrame->m_pDialogPhotodiode : nullptr;
    }

    CTourGamepad m_gamepad;
};
} // namespace

TEST_F(PhotodiodeGamepadTour, TheLeftTriggersSwitchTheLaserAndBothTogetherOpenThePhotodiodeWindowTuning)
{
    ChooseShippedHead(1);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_NE(GetJoystick(), nullptr);
    CElectronics* pUnit = GetElectronics();
    ASSERT_NE(pUnit, nullptr);

    // Without the window: the first trigger switches the laser on and it stays on when let go; the
    // second alone switches it off.
    ASSERT_TRUE(Hold(CTourGamepad::L1, true));
    ASSERT_TRUE(WaitFor("the laser on", [&] { return pUnit->IsLaserOn(); }));
    ASSERT_TRUE(Hold(CTourGamepad::L1, false));
    EXPECT_TRUE(pUnit->IsLaserOn());
    ASSERT_TRUE(Hold(CTourGamepad::L2, true));
    ASSERT_TRUE(WaitFor("the laser off", [&] { return !pUnit->IsLaserOn(); }));
    ASSERT_TRUE(Hold(CTourGamepad::L2, false));
    EXPECT_EQ(Window(), nullptr);

    // Both held: the window opens and tunes, the laser on after its caution.
    ASSERT_TRUE(Hold(CTourGamepad::L2, true));
    OnBox("Caution! Laser will be turned on for photodiode tune", IDOK);
    ASSERT_TRUE(Hold(CTourGamepad::L1, true));
    ASSERT_TRUE(WaitFor("the photodiode window", [] { return Window() && Window()->IsWindowVisible(); }));
    ASSERT_TRUE(
        WaitFor("the tune",
                [] { return GetThreadDSP() && GetThreadDSP()->GetAction() == THREAD_DO_PHOTODIODE_TUNE; }));
    EXPECT_TRUE(pUnit->IsLaserOn());
    EXPECT_EQ(Window()->IsDlgButtonChecked(IDC_CHECK_TUNE), BST_CHECKED);
    ASSERT_TRUE(Hold(CTourGamepad::L1, false));
    ASSERT_TRUE(Hold(CTourGamepad::L2, false));

    // The tune ended from the window; with the window open the second trigger reaches its laser
    // buttons.
    CTourControls window(Window(), "Photodiode");
    ASSERT_TRUE(WaitFor("the tune's readings", [&] { return window.IsEnabled(IDC_CHECK_TUNE); }));
    ASSERT_TRUE(window.Press(IDC_CHECK_TUNE));
    EXPECT_NE(GetThreadDSP()->GetAction(), THREAD_DO_PHOTODIODE_TUNE);
    ASSERT_TRUE(WaitFor("the tune's end", [&] { return window.IsEnabled(IDC_CHECK_TUNE); }));
    ASSERT_TRUE(Hold(CTourGamepad::L2, true));
    ASSERT_TRUE(WaitFor("the laser off from the window", [&] { return !pUnit->IsLaserOn(); }));
    EXPECT_EQ(Window()->IsDlgButtonChecked(IDC_RADIO_PHOTODIODE_LASER_OFF), BST_CHECKED);
    ASSERT_TRUE(Hold(CTourGamepad::L2, false));
    ASSERT_TRUE(Menu("View/Photodiode"));
    EXPECT_EQ(Window(), nullptr);
}
