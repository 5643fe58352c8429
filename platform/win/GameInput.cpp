#include "platform/win/GameInput.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/input.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

namespace
{
// At most this many records are taken by one poll.
constexpr int MAX_RECORDS_PER_POLL = 1024;
constexpr int MAX_SYSFS_LEVELS = 8;
constexpr const char* SCRIPTED_PREFIX = "scripted:";

struct ScriptedDevice_t
{
    CString strInstance;
    GameInputDescription_t description;
    int iFd = -1;
};

std::mutex g_mutex;
std::string g_strFolder = "/dev/input";
std::vector<ScriptedDevice_t> g_arrScripted;
int g_iNextScripted = 0;

bool TestBit(const unsigned long* pBits, int iBit)
{
    constexpr int BITS = static_cast<int>(sizeof(unsigned long) * CHAR_BIT);
    return (pBits[iBit / BITS] >> (iBit % BITS)) & 1UL;
}

// The USB product string of an event device: the first "product" file above it in sysfs.
std::string UsbProductName(const std::string& strEventName)
{
    char szPath[PATH_MAX];
    const std::string strLink = "/sys/class/input/" + strEventName + "/device";
    if (!realpath(strLink.c_str(), szPath))
        return {};
    std::string strDir = szPath;
    for (int i = 0; i < MAX_SYSFS_LEVELS && strDir.size() > 1; ++i)
    {
        const std::string strFile = strDir + "/product";
        const int iFd = open(strFile.c_str(), O_RDONLY | O_CLOEXEC);
        if (iFd >= 0)
        {
            char szName[256] = {};
            const ssize_t n = read(iFd, szName, sizeof(szName) - 1);
            close(iFd);
            std::string strName(szName, n > 0 ? static_cast<std::size_t>(n) : 0);
            while (!strName.empty() && (strName.back() == '\n' || strName.back() == '\r'))
                strName.pop_back();
            if (!strName.empty())
                return strName;
        }
        strDir = strDir.substr(0, strDir.rfind('/'));
    }
    return {};
}

// The description of an event device that is a game controller; false for any other device.
bool DescribeEventDevice(int iFd, const std::string& strEventName, GameInputDescription_t* pDescription)
{
    unsigned long tlKeys[KEY_MAX / (sizeof(unsigned long) * CHAR_BIT) + 1] = {};
    unsigned long tlAxes[ABS_MAX / (sizeof(unsigned long) * CHAR_BIT) + 1] = {};
    unsigned long tlForces[FF_MAX / (sizeof(unsigned long) * CHAR_BIT) + 1] = {};
    if (ioctl(iFd, EVIOCGBIT(EV_KEY, sizeof(tlKeys)), tlKeys) < 0 ||
        ioctl(iFd, EVIOCGBIT(EV_ABS, sizeof(tlAxes)), tlAxes) < 0)
        return false;
    ioctl(iFd, EVIOCGBIT(EV_FF, sizeof(tlForces)), tlForces);
    bool bGameButtons = false;
    for (int iCode = BTN_JOYSTICK; iCode < BTN_DIGI; ++iCode)
        bGameButtons = bGameButtons || TestBit(tlKeys, iCode);
    if (!bGameButtons)
        return false;
    // Joystick and gamepad buttons first, then the other buttons of the controller.
    for (int iCode = BTN_JOYSTICK; iCode <= KEY_MAX; ++iCode)
        if (TestBit(tlKeys, iCode))
            pDescription->arrButtons.push_back(iCode);
    for (int iCode = BTN_MISC; iCode < BTN_JOYSTICK; ++iCode)
        if (TestBit(tlKeys, iCode))
            pDescription->arrButtons.push_back(iCode);
    for (int iCode = 0; iCode <= ABS_HAT3Y; ++iCode)
    {
        input_absinfo info{};
        if (TestBit(tlAxes, iCode) && ioctl(iFd, EVIOCGABS(iCode), &info) >= 0)
            pDescription->arrAxes.push_back({iCode, info.minimum, info.maximum});
    }
    pDescription->bForceConstant = TestBit(tlForces, FF_CONSTANT);
    pDescription->bForceRumble = TestBit(tlForces, FF_RUMBLE);
    const std::string strProduct = UsbProductName(strEventName);
    if (!strProduct.empty())
        pDescription->strProductName = strProduct.c_str();
    else
    {
        char szName[256] = {};
        ioctl(iFd, EVIOCGNAME(sizeof(szName) - 1), szName);
        pDescription->strProductName = szName;
    }
    return true;
}

int OpenEventDevice(const std::string& strPath)
{
    // Read and write for the force effects, else read only.
    int iFd = open(strPath.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (iFd < 0)
        iFd = open(strPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    return iFd;
}

std::vector<std::string> EventDevicePaths()
{
    std::vector<std::string> arrPaths;
    std::string strFolder;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        strFolder = g_strFolder;
    }
    if (strFolder.empty())
        return arrPaths;
    DIR* pDir = opendir(strFolder.c_str());
    if (!pDir)
        return arrPaths;
    while (const dirent* pEntry = readdir(pDir))
        if (std::strncmp(pEntry->d_name, "event", 5) == 0)
            arrPaths.push_back(strFolder + "/" + pEntry->d_name);
    closedir(pDir);
    std::sort(arrPaths.begin(), arrPaths.end());
    return arrPaths;
}

std::string BaseName(const std::string& strPath)
{
    return strPath.substr(strPath.rfind('/') + 1);
}
} // namespace

CGameInputDevice::CGameInputDevice(const GameInputDescription_t& description, int iFd, bool bEventDevice)
    : m_description(description), m_iFd(iFd), m_bEventDevice(bEventDevice)
{
    std::fill(std::begin(m_state.rgdwPOV), std::end(m_state.rgdwPOV), GAME_INPUT_POV_CENTRED);
}

CGameInputDevice::~CGameInputDevice()
{
    if (m_bEventDevice && m_iEffectId >= 0)
        ioctl(m_iFd, EVIOCRMFF, m_iEffectId);
    if (m_iFd >= 0)
        close(m_iFd);
}

HRESULT CGameInputDevice::SetAxisProperties(LONG lMinimum, LONG lMaximum, DWORD dwDeadZone,
                                            DWORD dwSaturation)
{
    if (lMinimum >= lMaximum || dwDeadZone > 10000 || dwSaturation > 10000 || dwDeadZone > dwSaturation)
        return DIERR_INVALIDPARAM;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lMinimum = lMinimum;
    m_lMaximum = lMaximum;
    m_dwDeadZone = dwDeadZone;
    m_dwSaturation = dwSaturation;
    return DI_OK;
}

HRESULT CGameInputDevice::Acquire()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_bGone)
        return DIERR_UNPLUGGED;
    m_bAcquired = true;
    return DI_OK;
}

HRESULT CGameInputDevice::Unacquire()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bAcquired = false;
    return DI_OK;
}

HRESULT CGameInputDevice::Poll()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_bAcquired)
        return m_bGone ? DIERR_INPUTLOST : DIERR_NOTACQUIRED;
    constexpr std::size_t RECORD = sizeof(input_event);
    static_assert(RECORD <= sizeof(m_tbPartial));
    unsigned char tbBuffer[RECORD * 64];
    int iRecords = 0;
    while (iRecords < MAX_RECORDS_PER_POLL)
    {
        std::memcpy(tbBuffer, m_tbPartial, m_iPartial);
        const ssize_t n = read(m_iFd, tbBuffer + m_iPartial, sizeof(tbBuffer) - m_iPartial);
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            break;
        if (n <= 0)
        {
            // End of the stream or a device that went: the controller is unplugged.
            m_bGone = true;
            m_bAcquired = false;
            return DIERR_INPUTLOST;
        }
        const std::size_t iBytes = m_iPartial + static_cast<std::size_t>(n);
        std::size_t i = 0;
        for (; i + RECORD <= iBytes; i += RECORD)
        {
            input_event record{};
            std::memcpy(&record, tbBuffer + i, RECORD);
            ApplyRecord(record.type, record.code, record.value);
            ++iRecords;
        }
        m_iPartial = iBytes - i;
        std::memcpy(m_tbPartial, tbBuffer + i, m_iPartial);
    }
    return DI_OK;
}

HRESULT CGameInputDevice::GetDeviceState(DIJOYSTATE2* pState) const
{
    if (!pState)
        return DIERR_INVALIDPARAM;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_bAcquired)
        return m_bGone ? DIERR_INPUTLOST : DIERR_NOTACQUIRED;
    *pState = m_state;
    return DI_OK;
}

LONG CGameInputDevice::ScaleAxis(const GameInputAxis_t& axis, int iValue) const
{
    const double lfHalf = (static_cast<double>(axis.iMaximum) - axis.iMinimum) / 2.0;
    if (!(lfHalf > 0.0))
        return 0;
    const double lfCentre = (static_cast<double>(axis.iMaximum) + axis.iMinimum) / 2.0;
    // Ten-thousandths of the half range, then the dead zone and the saturation.
    const double u = std::clamp((iValue - lfCentre) / lfHalf * 10000.0, -10000.0, 10000.0);
    const double a = std::fabs(u);
    double lfShare = 0.0;
    if (a >= m_dwSaturation)
        lfShare = 1.0;
    else if (a > m_dwDeadZone)
        lfShare = (a - m_dwDeadZone) / (static_cast<double>(m_dwSaturation) - m_dwDeadZone);
    const double lfMiddle = (static_cast<double>(m_lMaximum) + m_lMinimum) / 2.0;
    const double lfRange = (static_cast<double>(m_lMaximum) - m_lMinimum) / 2.0;
    return static_cast<LONG>(std::lround(lfMiddle + (u < 0.0 ? -lfShare : lfShare) * lfRange));
}

void CGameInputDevice::UpdatePov(int iHat)
{
    static const DWORD tdwPov[3][3] = {
        {31500, 27000, 22500}, {0, GAME_INPUT_POV_CENTRED, 18000}, {4500, 9000, 13500}};
    const int x = std::clamp(m_tiHat[iHat * 2], -1, 1);
    const int y = std::clamp(m_tiHat[iHat * 2 + 1], -1, 1);
    m_state.rgdwPOV[iHat] = tdwPov[x + 1][y + 1];
}

void CGameInputDevice::ApplyRecord(int iType, int iCode, int iValue)
{
    if (iType == EV_KEY)
    {
        const auto it = std::find(m_description.arrButtons.begin(), m_description.arrButtons.end(), iCode);
        const auto i = static_cast<std::size_t>(it - m_description.arrButtons.begin());
        if (it != m_description.arrButtons.end() && i < GAME_INPUT_BUTTONS)
            m_state.rgbButtons[i] = iValue ? 0x80 : 0;
        return;
    }
    if (iType != EV_ABS)
        return;
    if (iCode >= ABS_HAT0X && iCode <= ABS_HAT3Y)
    {
        m_tiHat[iCode - ABS_HAT0X] = iValue;
        UpdatePov((iCode - ABS_HAT0X) / 2);
        return;
    }
    const auto it = std::find_if(m_description.arrAxes.begin(), m_description.arrAxes.end(),
                                 [iCode](const GameInputAxis_t& axis) { return axis.iCode == iCode; });
    if (it == m_description.arrAxes.end())
        return;
    LONG* const tpAxes[] = {&m_state.lX,  &m_state.lY,  &m_state.lZ,           &m_state.lRx,
                            &m_state.lRy, &m_state.lRz, &m_state.rglSlider[0], &m_state.rglSlider[1]};
    if (iCode >= 0 && iCode < static_cast<int>(std::size(tpAxes)))
        *tpAxes[iCode] = ScaleAxis(*it, iValue);
}

HRESULT CGameInputDevice::CreateForceEffect()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const int iKind = m_description.bForceConstant ? 1 : m_description.bForceRumble ? 2 : 0;
    if (iKind == 0)
        return DIERR_UNSUPPORTED;
    if (m_bEventDevice)
    {
        ff_effect effect{};
        effect.type = iKind == 1 ? FF_CONSTANT : FF_RUMBLE;
        effect.id = -1;
        if (ioctl(m_iFd, EVIOCSFF, &effect) < 0)
            return DIERR_DEVICEFULL;
        m_iEffectId = effect.id;
    }
    m_force = GameInputForce_t{};
    m_force.iKind = iKind;
    return DI_OK;
}

HRESULT CGameInputDevice::SetForce(LONG lX, LONG lY, DWORD dwMagnitude)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_force.iKind == 0)
        return DIERR_NOTDOWNLOADED;
    // The kernel takes at most full force.
    const DWORD dwLevel = std::min<DWORD>(dwMagnitude, 10000);
    if (m_bEventDevice)
    {
        ff_effect effect{};
        effect.id = static_cast<short>(m_iEffectId);
        if (m_force.iKind == 1)
        {
            effect.type = FF_CONSTANT;
            // The kernel's direction turns from down (0) through left (0x4000).
            const double lfAngle = (lX == 0 && lY == 0) ? 0.0 : std::atan2(static_cast<double>(-lX), lY);
            effect.direction = static_cast<unsigned short>(std::lround(
                                   (lfAngle < 0 ? lfAngle + 2 * M_PI : lfAngle) / (2 * M_PI) * 65536.0)) &
                               0xFFFF;
            effect.u.constant.level = static_cast<short>(dwLevel * 32767 / 10000);
        }
        else
        {
            effect.type = FF_RUMBLE;
            effect.u.rumble.strong_magnitude = static_cast<unsigned short>(dwLevel * 65535 / 10000);
            effect.u.rumble.weak_magnitude = effect.u.rumble.strong_magnitude;
        }
        if (ioctl(m_iFd, EVIOCSFF, &effect) < 0)
            return DIERR_NOTDOWNLOADED;
        input_event play{};
        play.type = EV_FF;
        play.code = static_cast<unsigned short>(m_iEffectId);
        play.value = 1;
        if (write(m_iFd, &play, sizeof(play)) != static_cast<ssize_t>(sizeof(play)))
            return DIERR_INPUTLOST;
    }
    m_force.lX = lX;
    m_force.lY = lY;
    m_force.dwMagnitude = dwMagnitude;
    m_force.bPlaying = true;
    return DI_EFFECTRESTARTED;
}

GameInputForce_t CGameInputDevice::GetForce() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_force;
}

std::vector<GameDeviceInstance_t> CGameInput::EnumDevices()
{
    std::vector<GameDeviceInstance_t> arrDevices;
    for (const std::string& strPath : EventDevicePaths())
    {
        const int iFd = OpenEventDevice(strPath);
        if (iFd < 0)
            continue;
        GameInputDescription_t description;
        if (DescribeEventDevice(iFd, BaseName(strPath), &description))
            arrDevices.push_back({strPath.c_str(), description.strProductName});
        close(iFd);
    }
    std::lock_guard<std::mutex> lock(g_mutex);
    for (const ScriptedDevice_t& device : g_arrScripted)
        arrDevices.push_back({device.strInstance, device.description.strProductName});
    return arrDevices;
}

std::unique_ptr<CGameInputDevice> CGameInput::CreateDevice(const CString& strInstance, HRESULT* phr)
{
    HRESULT hr = DIERR_DEVICENOTREG;
    std::unique_ptr<CGameInputDevice> pDevice;
    if (strInstance.Find(SCRIPTED_PREFIX) == 0)
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        for (const ScriptedDevice_t& device : g_arrScripted)
            if (device.strInstance == strInstance)
            {
                const int iFd = fcntl(device.iFd, F_DUPFD_CLOEXEC, 0);
                if (iFd < 0)
                    break;
                pDevice.reset(new CGameInputDevice(device.description, iFd, false));
                hr = DI_OK;
            }
    }
    else if (!strInstance.IsEmpty())
    {
        const std::string strPath = strInstance.GetString();
        const int iFd = OpenEventDevice(strPath);
        GameInputDescription_t description;
        if (iFd >= 0 && DescribeEventDevice(iFd, BaseName(strPath), &description))
        {
            pDevice.reset(new CGameInputDevice(description, iFd, true));
            hr = DI_OK;
        }
        else if (iFd >= 0)
            close(iFd);
    }
    if (phr)
        *phr = hr;
    return pDevice;
}

void CGameInput::SetDeviceFolder(const CString& strFolder)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_strFolder = strFolder.GetString();
}

CString CGameInput::AddScriptedDevice(const GameInputDescription_t& description, int iFd)
{
    const int iOwn = fcntl(iFd, F_DUPFD_CLOEXEC, 0);
    if (iOwn < 0)
        return CString();
    fcntl(iOwn, F_SETFL, fcntl(iOwn, F_GETFL) | O_NONBLOCK);
    std::lock_guard<std::mutex> lock(g_mutex);
    ScriptedDevice_t device;
    device.strInstance = (std::string(SCRIPTED_PREFIX) + std::to_string(g_iNextScripted++)).c_str();
    device.description = description;
    device.iFd = iOwn;
    g_arrScripted.push_back(device);
    return device.strInstance;
}

void CGameInput::RemoveScriptedDevices()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    for (const ScriptedDevice_t& device : g_arrScripted)
        close(device.iFd);
    g_arrScripted.clear();
}
