#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <linux/input.h>
#include <linux/uinput.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "common/ScriptedGamepad.h"
#include "platform/win/GameInput.h"

// The game-input layer with no device folder: only the scripted controllers exist.
class GameInputTest : public ::testing::Test
{
protected:
    void SetUp() override { CGameInput::SetDeviceFolder(""); }
    void TearDown() override
    {
        CGameInput::RemoveScriptedDevices();
        CGameInput::SetDeviceFolder("/dev/input");
    }

    static std::unique_ptr<CGameInputDevice> Open(const CScriptedGamepad& pad)
    {
        HRESULT hr = DIERR_GENERIC;
        std::unique_ptr<CGameInputDevice> pDevice = CGameInput::CreateDevice(pad.GetInstance(), &hr);
        EXPECT_EQ(hr, DI_OK);
        if (pDevice)
        {
            EXPECT_EQ(pDevice->SetAxisProperties(-10000, 10000, 2000, 9500), DI_OK);
            EXPECT_EQ(pDevice->Acquire(), DI_OK);
        }
        return pDevice;
    }
    static DIJOYSTATE2 State(CGameInputDevice& device)
    {
        DIJOYSTATE2 state{};
        EXPECT_EQ(device.Poll(), DI_OK);
        EXPECT_EQ(device.GetDeviceState(&state), DI_OK);
        return state;
    }
};

TEST_F(GameInputTest, ControllersAreEnumeratedInOrderAndOpenedByTheirInstance)
{
    EXPECT_TRUE(CGameInput::EnumDevices().empty());
    CScriptedGamepad first(CScriptedGamepad::Description("Logitech Cordless RumblePad 2"));
    CScriptedGamepad second(CScriptedGamepad::Description("Other Pad"));
    const std::vector<GameDeviceInstance_t> arrDevices = CGameInput::EnumDevices();
    ASSERT_EQ(arrDevices.size(), 2u);
    EXPECT_EQ(arrDevices[0].strProductName, "Logitech Cordless RumblePad 2");
    EXPECT_EQ(arrDevices[0].strInstance, first.GetInstance());
    EXPECT_EQ(arrDevices[1].strInstance, second.GetInstance());
    HRESULT hr = DI_OK;
    EXPECT_EQ(CGameInput::CreateDevice("scripted:none", &hr), nullptr);
    EXPECT_EQ(hr, DIERR_DEVICENOTREG);
    EXPECT_EQ(CGameInput::CreateDevice("/nonexistent/event0", &hr), nullptr);
    EXPECT_EQ(hr, DIERR_DEVICENOTREG);
    // A device folder without controllers adds nothing.
    CGameInput::SetDeviceFolder("/nonexistent");
    EXPECT_EQ(CGameInput::EnumDevices().size(), 2u);
}

TEST_F(GameInputTest, AxesButtonsAndHatsReadAsTheStateRecord)
{
    CScriptedGamepad pad(CScriptedGamepad::Description("Pad"));
    std::unique_ptr<CGameInputDevice> pDevice = Open(pad);
    ASSERT_NE(pDevice, nullptr);
    DIJOYSTATE2 state = State(*pDevice);
    EXPECT_EQ(state.lX, 0);
    EXPECT_EQ(state.rgdwPOV[0], GAME_INPUT_POV_CENTRED);
    // Raw 0..255 over -10000..10000: the dead zone of 2000 reads as rest, beyond 9500 as full.
    struct Axis_t
    {
        int iRaw;
        LONG lScaled;
    };
    const Axis_t axes[] = {{0, -10000}, {255, 10000}, {128, 0}, {150, 0}, {250, 10000}, {204, 5333}};
    for (const Axis_t& axis : axes)
    {
        pad.Axis(ABS_X, axis.iRaw);
        EXPECT_NEAR(State(*pDevice).lX, axis.lScaled, 1) << axis.iRaw;
    }
    pad.Axis(ABS_RZ, 255);
    pad.Axis(ABS_THROTTLE, 0);
    state = State(*pDevice);
    EXPECT_EQ(state.lRz, 10000);
    EXPECT_EQ(state.rglSlider[0], -10000);
    EXPECT_EQ(state.lY, 0);
    // Button 3 pressed, written a byte at a time: the record counts only once it is whole.
    pad.Send(EV_KEY, BTN_GAMEPAD + 3, 1, false, 1);
    EXPECT_EQ(State(*pDevice).rgbButtons[3], 0x80);
    pad.Button(3, false);
    pad.Button(10, true);
    state = State(*pDevice);
    EXPECT_EQ(state.rgbButtons[3], 0);
    EXPECT_EQ(state.rgbButtons[10], 0x80);
    // The hat in hundredths of a degree clockwise from up.
    const int hats[][3] = {{0, -1, 0}, {1, 0, 9000}, {1, 1, 13500}, {-1, 0, 27000}, {-1, -1, 31500}};
    for (const auto& hat : hats)
    {
        pad.Send(EV_ABS, ABS_HAT0X, hat[0], false);
        pad.Send(EV_ABS, ABS_HAT0Y, hat[1]);
        EXPECT_EQ(State(*pDevice).rgdwPOV[0], static_cast<DWORD>(hat[2])) << hat[0] << "," << hat[1];
    }
    pad.Send(EV_ABS, ABS_HAT0X, 0, false);
    pad.Send(EV_ABS, ABS_HAT0Y, 0);
    EXPECT_EQ(State(*pDevice).rgdwPOV[0], GAME_INPUT_POV_CENTRED);
    EXPECT_EQ(pDevice->SetAxisProperties(10, -10, 0, 0), DIERR_INVALIDPARAM);
}

TEST_F(GameInputTest, TwoReadersShareAControllerAndAnUnpluggedOneIsLost)
{
    CScriptedGamepad pad(CScriptedGamepad::Description("Pad"));
    std::unique_ptr<CGameInputDevice> pDevice = Open(pad);
    ASSERT_NE(pDevice, nullptr);
    std::unique_ptr<CGameInputDevice> pOther = Open(pad);
    ASSERT_NE(pOther, nullptr);
    DIJOYSTATE2 state{};
    ASSERT_EQ(pDevice->Unacquire(), DI_OK);
    EXPECT_EQ(pDevice->Poll(), DIERR_NOTACQUIRED);
    EXPECT_EQ(pDevice->GetDeviceState(&state), DIERR_NOTACQUIRED);
    ASSERT_EQ(pDevice->Acquire(), DI_OK);
    pad.Button(0, true);
    EXPECT_EQ(State(*pDevice).rgbButtons[0], 0x80);
    pad.Unplug();
    EXPECT_EQ(pDevice->Poll(), DIERR_INPUTLOST);
    EXPECT_EQ(pDevice->GetDeviceState(&state), DIERR_INPUTLOST);
    EXPECT_EQ(pDevice->Acquire(), DIERR_UNPLUGGED);
    EXPECT_EQ(pOther->Poll(), DIERR_INPUTLOST);
}

TEST_F(GameInputTest, ForceIsAConstantForceElseARumbleElseNone)
{
    struct Case_t
    {
        bool bConstant;
        bool bRumble;
        int iKind;
    };
    const Case_t cases[] = {{true, true, 1}, {false, true, 2}, {false, false, 0}};
    for (const Case_t& c : cases)
    {
        GameInputDescription_t description = CScriptedGamepad::Description("Pad", c.bConstant);
        description.bForceRumble = c.bRumble;
        CScriptedGamepad pad(description);
        std::unique_ptr<CGameInputDevice> pDevice = Open(pad);
        ASSERT_NE(pDevice, nullptr);
        EXPECT_EQ(pDevice->HasForceFeedback(), c.iKind != 0);
        EXPECT_EQ(pDevice->SetForce(1, 1, 1), DIERR_NOTDOWNLOADED);
        EXPECT_EQ(pDevice->CreateForceEffect(), c.iKind ? DI_OK : DIERR_UNSUPPORTED);
        if (c.iKind == 0)
            continue;
        EXPECT_EQ(pDevice->SetForce(10000, 10000, 14142), DI_EFFECTRESTARTED);
        const GameInputForce_t force = pDevice->GetForce();
        EXPECT_EQ(force.iKind, c.iKind);
        EXPECT_EQ(force.dwMagnitude, 14142u);
        EXPECT_EQ(force.lX, 10000);
        EXPECT_TRUE(force.bPlaying);
    }
}

// A controller the kernel makes through /dev/uinput, read back through its event device; skipped
// where /dev/uinput cannot be written.
TEST_F(GameInputTest, AKernelGamepadIsFoundByItsNameAndRead)
{
    const int iFd = open("/dev/uinput", O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (iFd < 0)
        GTEST_SKIP() << "/dev/uinput cannot be written here";
    ioctl(iFd, UI_SET_EVBIT, EV_KEY);
    ioctl(iFd, UI_SET_EVBIT, EV_ABS);
    ioctl(iFd, UI_SET_EVBIT, EV_SYN);
    for (int iCode = BTN_SOUTH; iCode <= BTN_THUMBR; ++iCode)
        ioctl(iFd, UI_SET_KEYBIT, iCode);
    for (const int iAxis : {ABS_X, ABS_Y})
    {
        ioctl(iFd, UI_SET_ABSBIT, iAxis);
        uinput_abs_setup axis{};
        axis.code = static_cast<unsigned short>(iAxis);
        axis.absinfo.minimum = 0;
        axis.absinfo.maximum = 255;
        ioctl(iFd, UI_ABS_SETUP, &axis);
    }
    uinput_setup setup{};
    setup.id.bustype = BUS_USB;
    std::strcpy(setup.name, "Logitech Cordless RumblePad 2");
    ASSERT_EQ(ioctl(iFd, UI_DEV_SETUP, &setup), 0);
    ASSERT_EQ(ioctl(iFd, UI_DEV_CREATE), 0);
    char szSysName[64] = {};
    ioctl(iFd, UI_GET_SYSNAME(sizeof(szSysName)), szSysName);
    // The event device of the new input device, once the system made its node.
    std::string strNode;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (strNode.empty() && std::chrono::steady_clock::now() < deadline)
    {
        const std::string strSys = std::string("/sys/class/input/") + szSysName;
        if (DIR* pDir = opendir(strSys.c_str()))
        {
            while (const dirent* pEntry = readdir(pDir))
                if (std::strncmp(pEntry->d_name, "event", 5) == 0 &&
                    access((std::string("/dev/input/") + pEntry->d_name).c_str(), R_OK) == 0)
                    strNode = std::string("/dev/input/") + pEntry->d_name;
            closedir(pDir);
        }
        if (strNode.empty())
            std::this_thread::yield();
    }
    if (strNode.empty())
    {
        ioctl(iFd, UI_DEV_DESTROY);
        close(iFd);
        GTEST_SKIP() << "no event device node appeared";
    }
    CGameInput::SetDeviceFolder("/dev/input");
    bool bFound = false;
    for (const GameDeviceInstance_t& instance : CGameInput::EnumDevices())
        bFound = bFound || (instance.strInstance == strNode.c_str() &&
                            instance.strProductName == "Logitech Cordless RumblePad 2");
    EXPECT_TRUE(bFound);
    HRESULT hr = DIERR_GENERIC;
    std::unique_ptr<CGameInputDevice> pDevice = CGameInput::CreateDevice(strNode.c_str(), &hr);
    ASSERT_NE(pDevice, nullptr);
    ASSERT_EQ(pDevice->Acquire(), DI_OK);
    const input_event tRecords[] = {
        {{0, 0}, EV_KEY, BTN_SOUTH, 1}, {{0, 0}, EV_ABS, ABS_X, 255}, {{0, 0}, EV_SYN, SYN_REPORT, 0}};
    ASSERT_EQ(write(iFd, tRecords, sizeof(tRecords)), static_cast<ssize_t>(sizeof(tRecords)));
    DIJOYSTATE2 state{};
    const auto readDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (state.rgbButtons[0] == 0 && std::chrono::steady_clock::now() < readDeadline)
    {
        ASSERT_EQ(pDevice->Poll(), DI_OK);
        ASSERT_EQ(pDevice->GetDeviceState(&state), DI_OK);
        std::this_thread::yield();
    }
    EXPECT_EQ(state.rgbButtons[0], 0x80);
    EXPECT_EQ(state.lX, 10000);
    pDevice.reset();
    ioctl(iFd, UI_DEV_DESTROY);
    close(iFd);
}
