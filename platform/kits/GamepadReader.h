#pragma once

#include <atomic>

#include "platform/ui/WindowMessages.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CWnd;

// What a gamepad reader posts to its target window. The first ten buttons have one message each
// (wParam 1 pressed, 0 released), the eleventh its own.
inline constexpr UINT WM_JOYSTICK_FIRST_BUTTON = WM_APP + 0x61;
inline constexpr UINT WM_JOYSTICK_LAST_BUTTON = WM_APP + 0x6A;
inline constexpr UINT WM_JOYSTICK_BUTTON_10 = WM_APP + 0x71;
// The hat moved: wParam its angle in hundredths of a degree (9000 right, 27000 left).
inline constexpr UINT WM_JOYSTICK_POV = WM_APP + 0x6C;
// The repeat of an axis (RepeatAxis): wParam the axis, lParam x in the high word, y in the low.
inline constexpr UINT WM_JOYSTICK_AXIS_STEP = WM_APP + 0x6D;
inline constexpr UINT WM_JOYSTICK_AXIS_ACTIVE = WM_APP + 0x6E;
inline constexpr UINT WM_JOYSTICK_AXIS_REST = WM_APP + 0x6F;

// The gamepad reader. The reader of the devices is not built yet: no gamepad is ever found, so a
// reader never posts and every caller goes on without one.
class CGamepadReader
{
public:
    CGamepadReader(CWnd* pTargetWnd, const CString& strDeviceName, int iPollPeriodMs);
    CGamepadReader(const CGamepadReader&) = delete;
    CGamepadReader& operator=(const CGamepadReader&) = delete;

    // Whether a gamepad was found and opened.
    BOOL IsDeviceReady() const { return FALSE; }
    // Whether the reader posts its messages; a new reader is active.
    BOOL IsActive() const { return m_bActive.load() ? TRUE : FALSE; }
    void SetActive(BOOL bActive) { m_bActive = bActive != FALSE; }
    // Makes the reader inactive.
    void Stop() { m_bActive = false; }
    int GetPollPeriod() const { return m_iPollPeriodMs; }
    // A constant force of magnitude sqrt(x² + y²) (0..10000) towards (x, y); (0, 0) ends it.
    void SetForceFeedback(int, int) {}
    // Mode 1: the axis repeats by its x deflection only; others by the larger of x and y.
    void SetAxisMode(int, int) {}
    // How many of the first 11 buttons are held; -1 when the device cannot be read.
    int CountPressedButtons() const { return -1; }
    // Called every 25 ms: posts WM_JOYSTICK_AXIS_STEP at an interval between the fastest and the
    // slowest by the axis's deflection.
    void RepeatAxis(int, int, int) {}

private:
    std::atomic<bool> m_bActive{true};
    int m_iPollPeriodMs;
};
