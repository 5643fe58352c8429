#pragma once

#include <atomic>
#include <list>
#include <memory>

#include "platform/ui/WindowTypes.h"
#include "platform/win/CriticalSection.h"
#include "platform/win/GameInput.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

// What a gamepad posts to its target window.
inline constexpr UINT WM_JOYSTICK_AXIS = 0x805A;
inline constexpr UINT WM_JOYSTICK_L1 = 0x8061;
inline constexpr UINT WM_JOYSTICK_R1 = 0x8062;
inline constexpr UINT WM_JOYSTICK_L2 = 0x8063;
inline constexpr UINT WM_JOYSTICK_R2 = 0x8064;
inline constexpr UINT WM_JOYSTICK_A = 0x8065;
inline constexpr UINT WM_JOYSTICK_B = 0x8066;
inline constexpr UINT WM_JOYSTICK_C = 0x8067;
inline constexpr UINT WM_JOYSTICK_X = 0x8068;
inline constexpr UINT WM_JOYSTICK_Y = 0x8069;
inline constexpr UINT WM_JOYSTICK_Z = 0x806A;
inline constexpr UINT WM_JOYSTICK_START = 0x806B;
inline constexpr UINT WM_JOYSTICK_POV = 0x806C;
inline constexpr UINT WM_JOYSTICK_STICK_STEP = 0x806D;
inline constexpr UINT WM_JOYSTICK_STICK_OUT = 0x806E;
inline constexpr UINT WM_JOYSTICK_STICK_CENTRED = 0x806F;
inline constexpr UINT WM_JOYSTICK_STICK = 0x8070;
inline constexpr UINT WM_JOYSTICK_BUTTON10 = 0x8071;
// To the acquisition frame: wParam non-zero lets its gamepad post again.
inline constexpr UINT WM_JOYSTICK_ENABLE = 0x8095;

// Posts one message of the gamepad; the default one posts to the window while it exists.
using JoystickPoster = BOOL (*)(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// One of the two supported cordless gamepads, read on a worker thread "Remote Controller" every
// polling period; every change of its buttons, hat, sticks and throttle is posted to the target
// window. Any other controller is ignored: the object then is not connected and its owner
// deletes it. The one gamepad reader of the program: the acquisition frame, the rich message box
// and the approach panels each make their own, and several share one controller.
class CJoystick
{
public:
    static constexpr int BUTTONS = 11;
    // Deflections within this stay in the centre zone of a stick.
    static constexpr int CENTRE_ZONE = 1000;
    static constexpr int REPEAT_TICK_MS = 25;
    // Bound of the wait for the polling thread to end; its loop never blocks longer than a period.
    static constexpr DWORD STOP_BOUND_MS = 30000;

    enum eModel
    {
        MODEL_NONE = 0,
        MODEL_WINGMAN_CORDLESS = 1,
        MODEL_RUMBLEPAD_2 = 2
    };

    CJoystick(HWND hTarget, int iPollingMs);
    // Stops the thread (bounded) and releases the device.
    virtual ~CJoystick();
    CJoystick(const CJoystick&) = delete;
    CJoystick& operator=(const CJoystick&) = delete;

    bool IsConnected() const { return m_bConnected; }
    int GetGamepadModel() const { return m_iModel; }
    bool IsPolling() const { return m_bPolling; }
    void SetPolling(bool bPolling) { m_bPolling = bPolling; }
    // Ends the thread for good (bounded wait).
    void StopPolling();

    bool IsButtonPressed(UINT message) const;
    // Stick 1 (left) or any other value for stick 2.
    POINT GetStickPosition(int iStick) const;
    int GetPOV() const { return m_iPOV; }
    int GetPreviousPOV() const { return m_iPreviousPOV; }
    double GetThrottle() const { return m_lfThrottle; }
    // 1 horizontal only, 2 a change counts only when y changes, 3 both axes.
    void SetStickMode(int iStick, int iMode);
    // One auto-repeat tick of REPEAT_TICK_MS; the owner calls it from its timer.
    void RepeatTick(int iStick, int iMinimumMs, int iMaximumMs);
    // Reads the device now: the buttons held, -1 when it cannot be read. Nothing is stored.
    int CountPressedButtons();
    void SetForce(int x, int y);
    HRESULT GetLastForceResult() const { return m_hrLastForce; }
    bool HasForceFeedback() const { return m_bForceFeedback; }
    static CString GetErrorText(HRESULT hr);

    // One poll of the device; false when nothing could be read. The polling thread calls it.
    bool Poll(bool bPost);

    void AddDeviceInfo(const GameDeviceInstance_t& instance);
    const GameDeviceInstance_t* GetFirstJoystickID();
    const GameDeviceInstance_t* GetNextJoystickID();

    // Tests post through their own recorder; null restores the window post.
    static void SetPoster(JoystickPoster pPoster);

private:
    struct Stick_t
    {
        std::atomic<int> x{0};
        std::atomic<int> y{0};
        std::atomic<int> iMode{3};
        std::atomic<bool> bCentred{true};
        int iRepeatCounter = 0;
    };

    static DWORD PollThreadProc(LPVOID pParameter);
    void EnumerateDevices();
    bool HasDevice(const CString& strProductName) const;
    void SelectDevice(const CString& strProductName);
    bool OpenDevice();
    void AssignButtonMessages();
    int FindButton(UINT message) const;
    int MappedButtons() const;
    void StickChanged(int iStick, int x, int y, bool bPost);
    Stick_t& GetStick(int iStick) { return iStick == 1 ? m_stick1 : m_stick2; }
    const Stick_t& GetStick(int iStick) const { return iStick == 1 ? m_stick1 : m_stick2; }
    static int Deflection(int iMode, int x, int y);
    void Post(UINT message, WPARAM wParam, LPARAM lParam) const;
    void ReleaseDevice();

    // Guards the device, which the polling thread and the owner's thread both use.
    mutable CRITICAL_SECTION m_csDevice;
    HWND m_hTarget = nullptr;
    int m_iPollingMs = 50;
    // The polling thread and the event that wakes it to end; null when they could not be made.
    HANDLE m_hThread = nullptr;
    HANDLE m_hStopEvent = nullptr;
    std::atomic<bool> m_bStopThread{false};
    std::atomic<bool> m_bPolling{true};
    std::atomic<bool> m_bConnected{false};
    std::atomic<int> m_iModel{MODEL_NONE};
    bool m_bEnumerated = false;
    std::list<GameDeviceInstance_t> m_listDevices;
    std::list<GameDeviceInstance_t>::const_iterator m_itWalk;
    CString m_strDeviceInstance;
    std::unique_ptr<CGameInputDevice> m_pDevice;
    DIJOYSTATE2 m_state{};
    std::atomic<bool> m_tbButtons[BUTTONS] = {};
    UINT m_tuButtonMessages[BUTTONS] = {};
    std::atomic<int> m_iPOV{-1};
    std::atomic<int> m_iPreviousPOV{-1};
    std::atomic<double> m_lfThrottle{0.0};
    Stick_t m_stick1;
    Stick_t m_stick2;
    std::atomic<bool> m_bForceFeedback{false};
    HRESULT m_hrLastForce = DI_OK;
};
