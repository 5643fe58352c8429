#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "platform/win/String.h"
#include "platform/win/Types.h"

// Game controllers over the kernel's event devices (/dev/input/event*), with the result codes,
// the state record and the axis properties of the game-input interface the program was designed
// on. Devices are read without a grab, so several readers share one controller; every read is
// non-blocking and bounded.

inline constexpr HRESULT DI_OK = 0;
inline constexpr HRESULT DI_PROPNOEFFECT = 1;
inline constexpr HRESULT DI_POLLEDDEVICE = 2;
inline constexpr HRESULT DI_EFFECTRESTARTED = 4;
inline constexpr HRESULT DI_TRUNCATED = 8;
inline constexpr HRESULT DI_TRUNCATEDANDRESTARTED = 0x0C;
inline constexpr HRESULT E_PENDING = static_cast<HRESULT>(0x8000000Au);
inline constexpr HRESULT DIERR_UNSUPPORTED = static_cast<HRESULT>(0x80004001u);
inline constexpr HRESULT DIERR_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
inline constexpr HRESULT DIERR_GENERIC = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT DIERR_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);
inline constexpr HRESULT DIERR_DEVICENOTREG = static_cast<HRESULT>(0x80040154u);
inline constexpr HRESULT DIERR_DEVICEFULL = static_cast<HRESULT>(0x80040201u);
inline constexpr HRESULT DIERR_MOREDATA = static_cast<HRESULT>(0x80040202u);
inline constexpr HRESULT DIERR_NOTDOWNLOADED = static_cast<HRESULT>(0x80040203u);
inline constexpr HRESULT DIERR_HASEFFECTS = static_cast<HRESULT>(0x80040204u);
inline constexpr HRESULT DIERR_NOTEXCLUSIVEACQUIRED = static_cast<HRESULT>(0x80040205u);
inline constexpr HRESULT DIERR_INCOMPLETEEFFECT = static_cast<HRESULT>(0x80040206u);
inline constexpr HRESULT DIERR_NOTBUFFERED = static_cast<HRESULT>(0x80040207u);
inline constexpr HRESULT DIERR_EFFECTPLAYING = static_cast<HRESULT>(0x80040208u);
inline constexpr HRESULT DIERR_UNPLUGGED = static_cast<HRESULT>(0x80040209u);
inline constexpr HRESULT DIERR_REPORTFULL = static_cast<HRESULT>(0x8004020Au);
inline constexpr HRESULT DIERR_OBJECTNOTFOUND = static_cast<HRESULT>(0x80070002u);
inline constexpr HRESULT DIERR_READONLY = static_cast<HRESULT>(0x80070005u);
inline constexpr HRESULT E_HANDLE = static_cast<HRESULT>(0x80070006u);
inline constexpr HRESULT DIERR_NOTACQUIRED = static_cast<HRESULT>(0x8007000Cu);
inline constexpr HRESULT DIERR_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
inline constexpr HRESULT DIERR_NOTINITIALIZED = static_cast<HRESULT>(0x80070015u);
inline constexpr HRESULT DIERR_INPUTLOST = static_cast<HRESULT>(0x8007001Eu);
inline constexpr HRESULT DIERR_INVALIDPARAM = static_cast<HRESULT>(0x80070057u);
inline constexpr HRESULT DIERR_BADDRIVERVER = static_cast<HRESULT>(0x80070077u);
inline constexpr HRESULT DIERR_ACQUIRED = static_cast<HRESULT>(0x800700AAu);
inline constexpr HRESULT DIERR_OLDDIRECTINPUTVERSION = static_cast<HRESULT>(0x8007047Eu);
inline constexpr HRESULT DIERR_BETADIRECTINPUTVERSION = static_cast<HRESULT>(0x80070481u);
inline constexpr HRESULT DIERR_ALREADYINITIALIZED = static_cast<HRESULT>(0x800704DFu);

inline constexpr DWORD GAME_INPUT_POV_CENTRED = 0xFFFFFFFFu;
inline constexpr int GAME_INPUT_BUTTONS = 128;

// The state of a controller: axes scaled by the axis properties, the hats in hundredths of a
// degree clockwise from up (GAME_INPUT_POV_CENTRED at rest), buttons with the high bit set while
// pressed. Axes the controller lacks read 0.
struct DIJOYSTATE2
{
    LONG lX;
    LONG lY;
    LONG lZ;
    LONG lRx;
    LONG lRy;
    LONG lRz;
    LONG rglSlider[2];
    DWORD rgdwPOV[4];
    BYTE rgbButtons[GAME_INPUT_BUTTONS];
};

// An absolute axis of a controller: its event code and raw range.
struct GameInputAxis_t
{
    int iCode = 0;
    int iMinimum = 0;
    int iMaximum = 0;
};

// What the layer knows of a controller: its product name (the USB product string, else the
// device's own name), its axes, its buttons by event code in the order of their indices, and its
// force effects.
struct GameInputDescription_t
{
    CString strProductName;
    std::vector<GameInputAxis_t> arrAxes;
    std::vector<int> arrButtons;
    bool bForceConstant = false;
    bool bForceRumble = false;
};

// One controller found by an enumeration: the instance it is opened by and its product name.
struct GameDeviceInstance_t
{
    CString strInstance;
    CString strProductName;
};

// The force the device was last given: kind 0 none, 1 constant, 2 rumble.
struct GameInputForce_t
{
    int iKind = 0;
    LONG lX = 0;
    LONG lY = 0;
    DWORD dwMagnitude = 0;
    bool bPlaying = false;
};

class CGameInputDevice
{
public:
    ~CGameInputDevice();
    CGameInputDevice(const CGameInputDevice&) = delete;
    CGameInputDevice& operator=(const CGameInputDevice&) = delete;

    const GameInputDescription_t& GetDescription() const { return m_description; }
    // Every axis is scaled to lMinimum..lMaximum; deflections within the dead zone read as rest,
    // beyond the saturation as full (both in ten-thousandths of the half range).
    HRESULT SetAxisProperties(LONG lMinimum, LONG lMaximum, DWORD dwDeadZone, DWORD dwSaturation);
    // DIERR_UNPLUGGED once the controller has gone.
    HRESULT Acquire();
    HRESULT Unacquire();
    // Takes every record waiting, never more than a bounded number, without blocking.
    // DIERR_NOTACQUIRED unacquired; DIERR_INPUTLOST when the controller went (then unacquired).
    HRESULT Poll();
    HRESULT GetDeviceState(DIJOYSTATE2* pState) const;
    bool HasForceFeedback() const { return m_description.bForceConstant || m_description.bForceRumble; }
    // A constant force where the controller has one, else a rumble; DIERR_UNSUPPORTED without either.
    HRESULT CreateForceEffect();
    // Direction (x, y) and magnitude of the effect (full force from 10000), restarted; DIERR_NOTDOWNLOADED
    // without an effect.
    HRESULT SetForce(LONG lX, LONG lY, DWORD dwMagnitude);
    GameInputForce_t GetForce() const;

private:
    friend class CGameInput;
    CGameInputDevice(const GameInputDescription_t& description, int iFd, bool bEventDevice);
    void ApplyRecord(int iType, int iCode, int iValue);
    LONG ScaleAxis(const GameInputAxis_t& axis, int iValue) const;
    void UpdatePov(int iHat);

    mutable std::mutex m_mutex;
    GameInputDescription_t m_description;
    int m_iFd = -1;
    // A real event device takes the force ioctls; a scripted one only records them.
    bool m_bEventDevice = false;
    bool m_bAcquired = false;
    bool m_bGone = false;
    LONG m_lMinimum = -10000;
    LONG m_lMaximum = 10000;
    DWORD m_dwDeadZone = 0;
    DWORD m_dwSaturation = 10000;
    DIJOYSTATE2 m_state{};
    int m_tiHat[8] = {};
    // Bytes of a record that came in parts.
    unsigned char m_tbPartial[64] = {};
    std::size_t m_iPartial = 0;
    int m_iEffectId = -1;
    GameInputForce_t m_force;
};

class CGameInput
{
public:
    // Every game controller attached: those of the device folder, then the scripted ones, in the
    // order found.
    static std::vector<GameDeviceInstance_t> EnumDevices();
    // Null (and the reason in *phr) when the instance cannot be opened.
    static std::unique_ptr<CGameInputDevice> CreateDevice(const CString& strInstance, HRESULT* phr);
    // "/dev/input" unless changed; an empty folder scans nothing.
    static void SetDeviceFolder(const CString& strFolder);
    // A controller described by hand whose event records arrive on iFd (the layer keeps its own
    // copy of the descriptor); its instance name.
    static CString AddScriptedDevice(const GameInputDescription_t& description, int iFd);
    static void RemoveScriptedDevices();
};
