#include <gtest/gtest.h>

#include <linux/input.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "common/ScriptedGamepad.h"
#include "platform/kits/Joystick.h"

namespace
{
struct Posted_t
{
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
std::mutex g_mutex;
std::vector<Posted_t> g_arrPosted;

BOOL RecordPost(HWND, UINT message, WPARAM wParam, LPARAM lParam)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_arrPosted.push_back({message, wParam, lParam});
    return TRUE;
}

HWND TargetWindow()
{
    return reinterpret_cast<HWND>(0x1);
}
} // namespace

// Gamepads scripted through pipes, and a recorder in place of the target window.
class JoystickTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CGameInput::SetDeviceFolder("");
        CJoystick::SetPoster(RecordPost);
        Clear();
    }
    void TearDown() override
    {
        m_pJoystick.reset();
        m_arrPads.clear();
        CJoystick::SetPoster(nullptr);
        CGameInput::RemoveScriptedDevices();
        CGameInput::SetDeviceFolder("/dev/input");
    }

    CScriptedGamepad& AddPad(const char* pszName, bool bForce = true)
    {
        m_arrPads.push_back(
            std::make_unique<CScriptedGamepad>(CScriptedGamepad::Description(pszName, bForce)));
        return *m_arrPads.back();
    }
    // The gamepad object with its own polling off, so that the test polls.
    CJoystick& Create()
    {
        m_pJoystick = std::make_unique<CJoystick>(TargetWindow(), 50);
        m_pJoystick->SetPolling(false);
        return *m_pJoystick;
    }
    static void Clear()
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_arrPosted.clear();
    }
    static std::vector<Posted_t> Posted()
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        return g_arrPosted;
    }
    static int Count(UINT message)
    {
        int n = 0;
        for (const Posted_t& posted : Posted())
            n += posted.message == message;
        return n;
    }

    std::vector<std::unique_ptr<CScriptedGamepad>> m_arrPads;
    std::unique_ptr<CJoystick> m_pJoystick;
};

TEST_F(JoystickTest, OnlyTheSupportedGamepadsAreChosenInTheirOrder)
{
    struct Case_t
    {
        std::vector<const char*> arrNames;
        int iModel;
    };
    const Case_t cases[] = {
        {{}, CJoystick::MODEL_NONE},
        {{"Some Joystick"}, CJoystick::MODEL_NONE},
        {{"logitech cordless rumblepad 2"}, CJoystick::MODEL_NONE},
        {{"Logitech Cordless RumblePad 2 USB"}, CJoystick::MODEL_RUMBLEPAD_2},
        {{"Logitech Cordless RumblePad 2", "WingMan Cordless Gamepad"}, CJoystick::MODEL_WINGMAN_CORDLESS},
    };
    for (const Case_t& c : cases)
    {
        m_pJoystick.reset();
        m_arrPads.clear();
        CGameInput::RemoveScriptedDevices();
        for (const char* pszName : c.arrNames)
            AddPad(pszName);
        CJoystick& joystick = Create();
        EXPECT_EQ(joystick.GetGamepadModel(), c.iModel) << c.arrNames.size();
        EXPECT_EQ(joystick.IsConnected(), c.iModel != CJoystick::MODEL_NONE);
        EXPECT_EQ(joystick.GetFirstJoystickID() != nullptr, !c.arrNames.empty());
    }
    // Of two gamepads with the same name, the one found last.
    m_pJoystick.reset();
    m_arrPads.clear();
    CGameInput::RemoveScriptedDevices();
    AddPad("WingMan Cordless Gamepad");
    CScriptedGamepad& last = AddPad("WingMan Cordless Gamepad");
    CJoystick& joystick = Create();
    EXPECT_EQ(joystick.GetFirstJoystickID()->strInstance, last.GetInstance());
    EXPECT_EQ(joystick.GetNextJoystickID()->strInstance, m_arrPads[0]->GetInstance());
    EXPECT_EQ(joystick.GetNextJoystickID(), nullptr);
    last.Button(0, true);
    ASSERT_TRUE(joystick.Poll(true));
    EXPECT_TRUE(joystick.IsButtonPressed(WM_JOYSTICK_A));
}

TEST_F(JoystickTest, ButtonsAndTheHatPostTheirChangesByModel)
{
    CScriptedGamepad& pad = AddPad("Logitech Cordless RumblePad 2");
    CJoystick& joystick = Create();
    ASSERT_TRUE(joystick.Poll(true));
    EXPECT_TRUE(Posted().empty());
    pad.Button(0, true);
    pad.Button(9, true);
    pad.Button(10, true);
    ASSERT_TRUE(joystick.Poll(true));
    std::vector<Posted_t> arrPosted = Posted();
    ASSERT_EQ(arrPosted.size(), 2u);
    EXPECT_EQ(arrPosted[0].message, WM_JOYSTICK_A);
    EXPECT_EQ(arrPosted[0].wParam, 1u);
    EXPECT_EQ(arrPosted[1].message, WM_JOYSTICK_BUTTON10);
    EXPECT_TRUE(joystick.IsButtonPressed(WM_JOYSTICK_A));
    EXPECT_FALSE(joystick.IsButtonPressed(WM_JOYSTICK_C));
    EXPECT_FALSE(joystick.IsButtonPressed(WM_JOYSTICK_Z));
    EXPECT_EQ(joystick.CountPressedButtons(), 3);
    Clear();
    pad.Button(0, false);
    pad.Send(EV_ABS, ABS_HAT0X, 1);
    ASSERT_TRUE(joystick.Poll(true));
    arrPosted = Posted();
    ASSERT_EQ(arrPosted.size(), 2u);
    EXPECT_EQ(arrPosted[0].message, WM_JOYSTICK_A);
    EXPECT_EQ(arrPosted[0].wParam, 0u);
    EXPECT_EQ(arrPosted[1].message, WM_JOYSTICK_POV);
    EXPECT_EQ(arrPosted[1].wParam, 9000u);
    EXPECT_EQ(joystick.GetPOV(), 9000);
    EXPECT_EQ(joystick.GetPreviousPOV(), -1);
    // Without posting the states change all the same.
    pad.Button(1, true);
    Clear();
    ASSERT_TRUE(joystick.Poll(false));
    EXPECT_TRUE(Posted().empty());
    EXPECT_TRUE(joystick.IsButtonPressed(WM_JOYSTICK_B));
}

TEST_F(JoystickTest, SticksPostOutsideTheCentreZoneAndOnceOnReturning)
{
    CScriptedGamepad& pad = AddPad("Logitech Cordless RumblePad 2");
    CJoystick& joystick = Create();
    ASSERT_TRUE(joystick.Poll(true));
    // Raw 0..255 through the dead zone: 128 rest, 200 and 255 outside the centre zone, 157 inside.
    const int moves[][2] = {{200, 1}, {255, 1}, {200, 1}, {128, 1}, {157, 0}, {128, 0}};
    for (const auto& move : moves)
    {
        Clear();
        pad.Axis(ABS_X, move[0]);
        ASSERT_TRUE(joystick.Poll(true));
        EXPECT_EQ(Count(WM_JOYSTICK_STICK), move[1]) << move[0];
    }
    EXPECT_EQ(joystick.GetStickPosition(1).x, 0);
    // Horizontal only: y alone changes nothing.
    joystick.SetStickMode(1, 1);
    Clear();
    pad.Axis(ABS_Y, 255);
    ASSERT_TRUE(joystick.Poll(true));
    EXPECT_EQ(Count(WM_JOYSTICK_STICK), 0);
    // The right stick's horizontal axis is Z on this model: a stick move and a throttle change.
    Clear();
    pad.Axis(ABS_Z, 255);
    ASSERT_TRUE(joystick.Poll(true));
    const std::vector<Posted_t> arrPosted = Posted();
    ASSERT_EQ(arrPosted.size(), 2u);
    EXPECT_EQ(arrPosted[0].message, WM_JOYSTICK_STICK);
    EXPECT_EQ(arrPosted[0].wParam, 2u);
    EXPECT_EQ(arrPosted[1].message, WM_JOYSTICK_AXIS);
    EXPECT_DOUBLE_EQ(joystick.GetThrottle(), 1.0);
}

TEST_F(JoystickTest, AutoRepeatStepsFasterTheFurtherTheStickIsDeflected)
{
    CScriptedGamepad& pad = AddPad("Logitech Cordless RumblePad 2");
    CJoystick& joystick = Create();
    // Ticks of 25 ms over one second: a step every 50 ms at full deflection, every 550 ms at half
    // deflection (raw 204 is 5333, so 516 ms, taken up to 525), none at rest.
    struct Case_t
    {
        int iRaw;
        int iSteps;
    };
    const Case_t cases[] = {{0, 20}, {204, 1}, {128, 0}};
    for (const Case_t& c : cases)
    {
        pad.Axis(ABS_X, c.iRaw);
        ASSERT_TRUE(joystick.Poll(false));
        Clear();
        for (int i = 0; i < 40; ++i)
            joystick.RepeatTick(1, 50, 1050);
        EXPECT_EQ(Count(WM_JOYSTICK_STICK_STEP), c.iSteps) << c.iRaw;
    }
    pad.Axis(ABS_X, 0);
    ASSERT_TRUE(joystick.Poll(false));
    Clear();
    for (int i = 0; i < 4; ++i)
        joystick.RepeatTick(1, 50, 1050);
    const std::vector<Posted_t> arrPosted = Posted();
    ASSERT_EQ(arrPosted.back().message, WM_JOYSTICK_STICK_STEP);
    EXPECT_EQ(static_cast<DWORD>(arrPosted.back().lParam), 0xD8F00000u);
}

TEST_F(JoystickTest, AnUnpluggedGamepadPostsNothing)
{
    CScriptedGamepad& pad = AddPad("WingMan Cordless Gamepad");
    CJoystick& joystick = Create();
    pad.Button(0, true);
    pad.Unplug();
    EXPECT_FALSE(joystick.Poll(true));
    EXPECT_FALSE(joystick.Poll(true));
    EXPECT_TRUE(Posted().empty());
    EXPECT_EQ(joystick.CountPressedButtons(), -1);
}

TEST_F(JoystickTest, ThePollingThreadPostsUntilItIsStopped)
{
    CScriptedGamepad& pad = AddPad("WingMan Cordless Gamepad");
    CJoystick& joystick = Create();
    joystick.SetPolling(true);
    pad.Button(8, true);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Count(WM_JOYSTICK_START) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    EXPECT_EQ(Count(WM_JOYSTICK_START), 1);
    joystick.StopPolling();
    EXPECT_FALSE(joystick.IsPolling());
    Clear();
    pad.Button(8, false);
    // Nothing polls any more: the release is never read.
    EXPECT_TRUE(joystick.IsButtonPressed(WM_JOYSTICK_START));
    EXPECT_TRUE(Posted().empty());
}

TEST_F(JoystickTest, ForceFeedbackAndErrorTexts)
{
    AddPad("WingMan Cordless Gamepad");
    CJoystick& joystick = Create();
    ASSERT_TRUE(joystick.HasForceFeedback());
    joystick.SetForce(10000, 10000);
    EXPECT_EQ(joystick.GetLastForceResult(), DI_EFFECTRESTARTED);
    m_pJoystick.reset();
    m_arrPads.clear();
    CGameInput::RemoveScriptedDevices();
    AddPad("WingMan Cordless Gamepad", false);
    CJoystick& plain = Create();
    EXPECT_FALSE(plain.HasForceFeedback());
    plain.SetForce(10000, 10000);
    EXPECT_EQ(plain.GetLastForceResult(), DI_OK);

    EXPECT_EQ(CJoystick::GetErrorText(5), "Unknown Error Code.\n");
    EXPECT_EQ(CJoystick::GetErrorText(3).Find("The parameters of the effect"), 0);
    EXPECT_EQ(CJoystick::GetErrorText(DIERR_INPUTLOST),
              "DIERR_INPUTLOST : Access to the input device has been lost. It must be reacquired.\n");
}
