#include "platform/kits/Joystick.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "platform/ui/Wnd.h"
#include "platform/win/DebugOutput.h"
#include "platform/win/LogSink.h"
#include "platform/win/Synchronization.h"
#include "platform/win/Threads.h"

namespace
{
constexpr LONG AXIS_RANGE = 10000;
constexpr DWORD DEAD_ZONE = 2000;
constexpr DWORD SATURATION = 9500;

struct PreferredGamepad_t
{
    const char* pszProductName;
    int iModel;
};
constexpr PreferredGamepad_t PREFERRED_GAMEPADS[] = {
    {"Logitech WingMan Cordless Gamepad USB", CJoystick::MODEL_WINGMAN_CORDLESS},
    {"Logitech WingMan Cordless Gamepad", CJoystick::MODEL_WINGMAN_CORDLESS},
    {"WingMan Cordless Gamepad", CJoystick::MODEL_WINGMAN_CORDLESS},
    {"Logitech Cordless RumblePad 2 USB", CJoystick::MODEL_RUMBLEPAD_2},
    {"Logitech Cordless RumblePad 2", CJoystick::MODEL_RUMBLEPAD_2},
};

constexpr UINT WINGMAN_BUTTONS[CJoystick::BUTTONS] = {
    WM_JOYSTICK_A,  WM_JOYSTICK_B,  WM_JOYSTICK_C,     WM_JOYSTICK_X,  WM_JOYSTICK_Y, WM_JOYSTICK_Z,
    WM_JOYSTICK_L1, WM_JOYSTICK_R1, WM_JOYSTICK_START, WM_JOYSTICK_L2, WM_JOYSTICK_R2};
constexpr UINT RUMBLEPAD_BUTTONS[CJoystick::BUTTONS] = {WM_JOYSTICK_A,
                                                        WM_JOYSTICK_B,
                                                        WM_JOYSTICK_X,
                                                        WM_JOYSTICK_Y,
                                                        WM_JOYSTICK_L1,
                                                        WM_JOYSTICK_R1,
                                                        WM_JOYSTICK_L2,
                                                        WM_JOYSTICK_R2,
                                                        WM_JOYSTICK_START,
                                                        WM_JOYSTICK_BUTTON10,
                                                        0};

struct ErrorText_t
{
    HRESULT hr;
    const char* pszText;
};
constexpr ErrorText_t ERROR_TEXTS[] = {
    {DI_OK, "DI_OK : The operation completed successfully. This value is equal to the S_OK standard COM "
            "return value.\n"},
    {DI_PROPNOEFFECT,
     "DI_PROPNOEFFECT : The change in device properties had no effect. This value is equal to the "
     "S_FALSE standard COM return value.\n"},
    {DI_POLLEDDEVICE,
     "DI_POLLEDDEVICE : The device is a polled device. As a result, device buffering does not "
     "collect any data and event notifications is not signaled until the IDirectInputDevice8::Poll "
     "method is called.\n"},
    {3, "The parameters of the effect were successfully updated, but the effect could not be downloaded "
        "because the "
        "associated device was not acquired in exclusive mode.\n"},
    {DI_EFFECTRESTARTED, "DI_EFFECTRESTARTED : The effect was stopped, the parameters were updated, and the "
                         "effect was restarted.\n"},
    {DI_TRUNCATED,
     "DI_TRUNCATED : The parameters of the effect were successfully updated, but some of them were "
     "beyond the capabilities of the device and were truncated to the nearest supported value.\n"},
    {DI_TRUNCATEDANDRESTARTED, "DI_TRUNCATEDANDRESTARTED : Equal to DI_EFFECTRESTARTED | DI_TRUNCATED\n"},
    {E_PENDING, "E_PENDING : Data Not Available.\n"},
    {DIERR_UNSUPPORTED,
     "DIERR_UNSUPPORTED : The function called is not supported at this time. This value is equal "
     "to the E_NOTIMPL standard COM return value.\n"},
    {DIERR_NOINTERFACE,
     "DIERR_NOINTERFACE : The specified interface is not supported by the object. This value is "
     "equal to the E_NOINTERFACE standard COM return value.\n"},
    {DIERR_GENERIC,
     "DIERR_GENERIC : An undetermined error occurred inside the DirectInput subsystem. This value is "
     "equal to the E_FAIL standard COM return value.\n"},
    {DIERR_NOAGGREGATION, "DIERR_NOAGGREGATION : This object does not support aggregation.\n"},
    {DIERR_DEVICENOTREG,
     "DIERR_DEVICENOTREG : The device or device instance is not registered with DirectInput. "
     "This value is equal to the REGDB_E_CLASSNOTREG standard COM return value.\n"},
    {DIERR_DEVICEFULL, "DIERR_DEVICEFULL : The device is full.\n"},
    {DIERR_MOREDATA, "DIERR_MOREDATA : Not all the requested information fit into the buffer.\n"},
    {DIERR_NOTDOWNLOADED, "DIERR_NOTDOWNLOADED : The effect is not downloaded.\n"},
    {DIERR_HASEFFECTS, "DIERR_HASEFFECTS : The device cannot be reinitialized because there are still "
                       "effects attached to it.\n"},
    {DIERR_NOTEXCLUSIVEACQUIRED,
     "DIERR_NOTEXCLUSIVEACQUIRED : The operation cannot be performed unless the device "
     "is acquired in DISCL_EXCLUSIVE mode.\n"},
    {DIERR_INCOMPLETEEFFECT,
     "DIERR_INCOMPLETEEFFECT : The effect could not be downloaded because essential "
     "information is missing. For example, no axes have been associated with the effect, or "
     "no type-specific information has been supplied.\n"},
    {DIERR_NOTBUFFERED,
     "DIERR_NOTBUFFERED : The device is not buffered. Set the DIPROP_BUFFERSIZE property to "
     "enable buffering.\n"},
    {DIERR_EFFECTPLAYING,
     "DIERR_EFFECTPLAYING : The parameters were updated in memory but were not downloaded to "
     "the device because the device does not support updating an effect while it is still "
     "playing.\n"},
    {DIERR_UNPLUGGED,
     "DIERR_UNPLUGGED : The operation could not be completed because the device is not plugged in.\n"},
    {DIERR_REPORTFULL,
     "DIERR_REPORTFULL : More information was requested to be sent than can be sent to the device.\n"},
    {DIERR_OBJECTNOTFOUND, "DIERR_OBJECTNOTFOUND : The requested object does not exist.\n"},
    {DIERR_READONLY, "DIERR_READONLY : The specified property cannot be changed. This value is equal to the "
                     "E_ACCESSDENIED standard COM return value.\n"},
    {E_HANDLE,
     "E_HANDLE : The HWND parameter is not a valid top-level window that belongs to the process.\n"},
    {DIERR_NOTACQUIRED,
     "DIERR_NOTACQUIRED : The operation cannot be performed unless the device is acquired.\n"},
    {DIERR_OUTOFMEMORY,
     "DIERR_OUTOFMEMORY : The DirectInput subsystem could not allocate sufficient memory to "
     "complete the call. This value is equal to the E_OUTOFMEMORY standard COM return value.\n"},
    {DIERR_NOTINITIALIZED, "DIERR_NOTINITIALIZED : This object has not been initialized.\n"},
    {DIERR_INPUTLOST, "DIERR_INPUTLOST : Access to the input device has been lost. It must be reacquired.\n"},
    {DIERR_INVALIDPARAM, "DIERR_INVALIDPARAM : An invalid parameter was passed to the returning function, or "
                         "the object was not in a "
                         "state that permitted the function to be called. This value is equal to the "
                         "E_INVALIDARG standard COM return "
                         "value.\n"},
    {DIERR_BADDRIVERVER, "DIERR_BADDRIVERVER : The object could not be created due to an incompatible driver "
                         "version or mismatched or incomplete driver components.\n"},
    {DIERR_ACQUIRED, "DIERR_ACQUIRED : The operation cannot be performed while the device is acquired.\n"},
    {DIERR_OLDDIRECTINPUTVERSION,
     "DIERR_OLDDIRECTINPUTVERSION : The application requires a newer version of DirectInput.\n"},
    {DIERR_BETADIRECTINPUTVERSION,
     "DIERR_BETADIRECTINPUTVERSION : The application was written for an unsupported "
     "prerelease version of DirectInput.\n"},
    {DIERR_ALREADYINITIALIZED, "DIERR_ALREADYINITIALIZED : This object is already initialized\n"},
};

BOOL PostToWindow(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return IsWindow(hWnd) && PostMessage(hWnd, message, wParam, lParam);
}

std::atomic<JoystickPoster> g_pPoster{nullptr};

class CDeviceLock
{
public:
    explicit CDeviceLock(CRITICAL_SECTION& section) : m_section(section) { EnterCriticalSection(&m_section); }
    ~CDeviceLock() { LeaveCriticalSection(&m_section); }
    CDeviceLock(const CDeviceLock&) = delete;
    CDeviceLock& operator=(const CDeviceLock&) = delete;

private:
    CRITICAL_SECTION& m_section;
};
} // namespace

void CJoystick::SetPoster(JoystickPoster pPoster)
{
    g_pPoster = pPoster;
}

CJoystick::CJoystick(HWND hTarget, int iPollingMs) : m_hTarget(hTarget), m_iPollingMs(iPollingMs)
{
    InitializeCriticalSection(&m_csDevice);
    EnumerateDevices();
    for (const PreferredGamepad_t& gamepad : PREFERRED_GAMEPADS)
        if (HasDevice(gamepad.pszProductName))
        {
            SelectDevice(gamepad.pszProductName);
            m_iModel = gamepad.iModel;
            break;
        }
    AssignButtonMessages();
    {
        CDeviceLock lock(m_csDevice);
        if (m_pDevice)
            m_pDevice->Acquire();
    }
    m_hStopEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (m_hStopEvent)
        m_hThread = CreateThread(nullptr, 0, PollThreadProc, this, 0, nullptr);
    if (!m_hThread)
        LogMessage("[CJoystick::CJoystick] The gamepad's thread \"Remote Controller\" did not start");
}

CJoystick::~CJoystick()
{
    StopPolling();
    if (m_hThread)
        CloseHandle(m_hThread);
    if (m_hStopEvent)
        CloseHandle(m_hStopEvent);
    ReleaseDevice();
    DeleteCriticalSection(&m_csDevice);
}

void CJoystick::ReleaseDevice()
{
    CDeviceLock lock(m_csDevice);
    if (m_pDevice)
        m_pDevice->Unacquire();
    m_pDevice.reset();
    m_listDevices.clear();
}

void CJoystick::StopPolling()
{
    m_bPolling = false;
    m_bStopThread = true;
    if (m_hStopEvent)
        SetEvent(m_hStopEvent);
    if (m_hThread && WaitForSingleObject(m_hThread, STOP_BOUND_MS) != WAIT_OBJECT_0)
        LogMessage("[CJoystick::StopPolling] The gamepad's thread did not end in %lu ms",
                   static_cast<unsigned long>(STOP_BOUND_MS));
}

DWORD CJoystick::PollThreadProc(LPVOID pParameter)
{
    auto* pJoystick = static_cast<CJoystick*>(pParameter);
    // The period is waited on the stop event, so that a stop ends the thread at once.
    while (!pJoystick->m_bStopThread)
    {
        WaitForSingleObject(pJoystick->m_hStopEvent, static_cast<DWORD>(pJoystick->m_iPollingMs));
        if (pJoystick->m_bStopThread)
            break;
        if (pJoystick->m_bPolling)
            pJoystick->Poll(true);
    }
    return 0;
}

void CJoystick::EnumerateDevices()
{
    for (const GameDeviceInstance_t& instance : CGameInput::EnumDevices())
        AddDeviceInfo(instance);
}

void CJoystick::AddDeviceInfo(const GameDeviceInstance_t& instance)
{
    m_bEnumerated = true;
    try
    {
        m_listDevices.push_front(instance);
    }
    catch (const std::bad_alloc&)
    {
        OutputDebugStringA(
            "Failed To Add Device Info in CJoystick::AddDeviceInfo(LPCDIDEVICEINSTANCE lpddi)\n");
    }
}

const GameDeviceInstance_t* CJoystick::GetFirstJoystickID()
{
    if (!m_bEnumerated)
        return nullptr;
    if (m_listDevices.empty())
    {
        OutputDebugStringA("Joysticks Have Been Enumerated However None Were Found Attached To This System\n"
                           "Therefore I am Returning NULL from CJoystick::GetFirstJoystickID()\n");
        return nullptr;
    }
    m_itWalk = m_listDevices.begin();
    return &*m_itWalk;
}

const GameDeviceInstance_t* CJoystick::GetNextJoystickID()
{
    if (m_listDevices.empty() || m_itWalk == m_listDevices.end() || ++m_itWalk == m_listDevices.end())
        return nullptr;
    return &*m_itWalk;
}

bool CJoystick::HasDevice(const CString& strProductName) const
{
    for (const GameDeviceInstance_t& instance : m_listDevices)
        if (instance.strProductName == strProductName)
            return true;
    return false;
}

void CJoystick::SelectDevice(const CString& strProductName)
{
    for (const GameDeviceInstance_t& instance : m_listDevices)
        if (instance.strProductName == strProductName)
        {
            m_strDeviceInstance = instance.strInstance;
            break;
        }
    // Connected even when the opening fails: the next poll opens it again.
    OpenDevice();
    m_bConnected = true;
}

bool CJoystick::OpenDevice()
{
    CDeviceLock lock(m_csDevice);
    if (m_pDevice)
    {
        m_pDevice->Unacquire();
        m_pDevice.reset();
    }
    m_bForceFeedback = false;
    HRESULT hr = DI_OK;
    std::unique_ptr<CGameInputDevice> pDevice = CGameInput::CreateDevice(m_strDeviceInstance, &hr);
    if (!pDevice)
        return false;
    if (FAILED(pDevice->SetAxisProperties(-AXIS_RANGE, AXIS_RANGE, DEAD_ZONE, SATURATION)))
        return false;
    // A device whose effect cannot be made counts as one without force feedback.
    m_bForceFeedback = pDevice->HasForceFeedback() && SUCCEEDED(pDevice->CreateForceEffect());
    m_pDevice = std::move(pDevice);
    return true;
}

void CJoystick::AssignButtonMessages()
{
    const UINT* puMessages = m_iModel == MODEL_WINGMAN_CORDLESS ? WINGMAN_BUTTONS
                             : m_iModel == MODEL_RUMBLEPAD_2    ? RUMBLEPAD_BUTTONS
                                                                : nullptr;
    for (int i = 0; i < BUTTONS; ++i)
        m_tuButtonMessages[i] = puMessages ? puMessages[i] : 0;
}

int CJoystick::MappedButtons() const
{
    return m_iModel == MODEL_WINGMAN_CORDLESS ? 11 : m_iModel == MODEL_RUMBLEPAD_2 ? 10 : 0;
}

int CJoystick::FindButton(UINT message) const
{
    for (int i = 0; i < MappedButtons(); ++i)
        if (m_tuButtonMessages[i] == message)
            return i;
    return -1;
}

bool CJoystick::IsButtonPressed(UINT message) const
{
    const int i = FindButton(message);
    return i >= 0 && m_tbButtons[i];
}

POINT CJoystick::GetStickPosition(int iStick) const
{
    const Stick_t& stick = GetStick(iStick);
    return POINT{stick.x, stick.y};
}

void CJoystick::SetStickMode(int iStick, int iMode)
{
    GetStick(iStick).iMode = iMode;
}

void CJoystick::Post(UINT message, WPARAM wParam, LPARAM lParam) const
{
    const JoystickPoster pPoster = g_pPoster;
    (pPoster ? pPoster : PostToWindow)(m_hTarget, message, wParam, lParam);
}

bool CJoystick::Poll(bool bPost)
{
    if (!m_hTarget)
        return false;
    m_state = DIJOYSTATE2{};
    {
        CDeviceLock lock(m_csDevice);
        if (!m_pDevice && !OpenDevice())
            return false;
        HRESULT hr = m_pDevice->Poll();
        if (SUCCEEDED(hr))
            hr = m_pDevice->GetDeviceState(&m_state);
        if (hr == DIERR_INPUTLOST || hr == DIERR_NOTACQUIRED)
        {
            m_pDevice->Acquire();
            return false;
        }
        if (FAILED(hr))
            return false;
    }
    for (int i = 0; i < BUTTONS; ++i)
    {
        const bool bPressed = (m_state.rgbButtons[i] & 0x80) != 0;
        if (bPressed == m_tbButtons[i])
            continue;
        m_tbButtons[i] = bPressed;
        if (bPost && m_tuButtonMessages[i] != 0)
            Post(m_tuButtonMessages[i], bPressed ? 1 : 0, 0);
    }
    const int iPOV = static_cast<int>(m_state.rgdwPOV[0]);
    if (iPOV != m_iPOV)
    {
        m_iPreviousPOV = m_iPOV.load();
        m_iPOV = iPOV;
        if (bPost)
            Post(WM_JOYSTICK_POV, static_cast<WPARAM>(iPOV), 0);
    }
    StickChanged(1, m_state.lX, m_state.lY, bPost);
    if (m_iModel == MODEL_WINGMAN_CORDLESS)
        StickChanged(2, m_state.lRz, m_state.rglSlider[0], bPost);
    else
        StickChanged(2, m_state.lZ, m_state.lRz, bPost);
    const double lfThrottle = m_state.lZ / 10000.0;
    if (lfThrottle != m_lfThrottle)
    {
        m_lfThrottle = lfThrottle;
        if (bPost)
            Post(WM_JOYSTICK_AXIS, 0, 0);
    }
    return true;
}

int CJoystick::Deflection(int iMode, int x, int y)
{
    return iMode == 1 ? std::abs(x) : std::max(std::abs(x), std::abs(y));
}

void CJoystick::StickChanged(int iStick, int x, int y, bool bPost)
{
    Stick_t& stick = GetStick(iStick);
    const int iMode = stick.iMode;
    const bool bUnchanged = iMode == 1   ? x == stick.x
                            : iMode == 2 ? y == stick.y
                                         : x == stick.x && y == stick.y;
    const int d = Deflection(iMode, x, y);
    stick.x = x;
    stick.y = y;
    if (bUnchanged)
        return;
    if (d > CENTRE_ZONE)
    {
        stick.bCentred = false;
        if (bPost)
            Post(WM_JOYSTICK_STICK, static_cast<WPARAM>(iStick), 0);
    }
    else if (!stick.bCentred)
    {
        if (bPost)
            Post(WM_JOYSTICK_STICK, static_cast<WPARAM>(iStick), 0);
        stick.bCentred = true;
    }
}

void CJoystick::RepeatTick(int iStick, int iMinimumMs, int iMaximumMs)
{
    Stick_t& stick = GetStick(iStick);
    const int x = stick.x;
    const int y = stick.y;
    const int e = Deflection(stick.iMode, x, y);
    const int iThreshold =
        static_cast<int>(std::floor(iMinimumMs + (iMaximumMs - iMinimumMs) * (10000.0 - e) / 10000.0 + 0.5));
    if (stick.iRepeatCounter < iThreshold && e != 0)
    {
        if (stick.bCentred)
        {
            stick.bCentred = false;
            Post(WM_JOYSTICK_STICK_OUT, static_cast<WPARAM>(iStick), 0);
        }
        stick.iRepeatCounter += REPEAT_TICK_MS;
        if (stick.iRepeatCounter >= iThreshold)
            Post(WM_JOYSTICK_STICK_STEP, static_cast<WPARAM>(iStick),
                 static_cast<LPARAM>((static_cast<DWORD>(x) << 16) | (static_cast<DWORD>(y) & 0xFFFFu)));
    }
    if (stick.iRepeatCounter >= iThreshold && e > CENTRE_ZONE)
        stick.iRepeatCounter = 0;
    else if (!stick.bCentred && e <= CENTRE_ZONE)
    {
        stick.bCentred = true;
        Post(WM_JOYSTICK_STICK_CENTRED, static_cast<WPARAM>(iStick), 0);
    }
}

int CJoystick::CountPressedButtons()
{
    if (!m_hTarget)
        return -1;
    CDeviceLock lock(m_csDevice);
    if (!m_pDevice && !OpenDevice())
        return -1;
    DIJOYSTATE2 state{};
    HRESULT hr = m_pDevice->Poll();
    if (SUCCEEDED(hr))
        hr = m_pDevice->GetDeviceState(&state);
    if (hr == DIERR_INPUTLOST || hr == DIERR_NOTACQUIRED)
    {
        m_pDevice->Acquire();
        return -1;
    }
    if (FAILED(hr))
        return -1;
    int iPressed = 0;
    for (int i = 0; i < BUTTONS; ++i)
        if (state.rgbButtons[i] & 0x80)
            ++iPressed;
    return iPressed;
}

void CJoystick::SetForce(int x, int y)
{
    CDeviceLock lock(m_csDevice);
    if (!m_bForceFeedback || !m_pDevice)
        return;
    const auto dwMagnitude =
        static_cast<DWORD>(std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y));
    m_hrLastForce = m_pDevice->SetForce(x, y, dwMagnitude);
}

CString CJoystick::GetErrorText(HRESULT hr)
{
    for (const ErrorText_t& entry : ERROR_TEXTS)
        if (entry.hr == hr)
            return entry.pszText;
    return "Unknown Error Code.\n";
}
