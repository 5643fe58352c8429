#include "remote/RemoteControlSettings.h"

#include <algorithm>

#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "platform/win/Sockets.h"
#include "remote/RemoteCommunicationThread.h"

namespace
{
constexpr char SECTION[] = "Remote Control";
constexpr char KEY_COMMANDS_PORT[] = "Commands Port";
constexpr char KEY_NOTIFICATIONS_PORT[] = "Notifications Port";
constexpr char KEY_ALLOW_COMMANDS[] = "Allow Commands";
constexpr char KEY_ALLOW_NOTIFICATIONS[] = "Allow Notifications";
constexpr char KEY_LOCAL_IP[] = "Local IP";
} // namespace

CRemoteControlSettings::CRemoteControlSettings()
{
    FillLocalIPList();
    m_strLocalIP = REMOTE_LOOPBACK_ADDRESS;
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    m_bAllowCommands = pIni->GetBool(SECTION, KEY_ALLOW_COMMANDS);
    m_bAllowNotifications = pIni->GetBool(SECTION, KEY_ALLOW_NOTIFICATIONS);
    m_iCommandsPort = static_cast<int>(pIni->GetNumber(SECTION, KEY_COMMANDS_PORT));
    m_iNotificationsPort = static_cast<int>(pIni->GetNumber(SECTION, KEY_NOTIFICATIONS_PORT));
    const CString strAddress = pIni->GetString(SECTION, KEY_LOCAL_IP, "String", true);
    if (strAddress != REMOTE_LOOPBACK_ADDRESS && IsLocalIP(strAddress))
    {
        // Any program that reaches the address drives the microscope.
        LogMessage(
            "[CRemoteControlSettings::CRemoteControlSettings] Warning: the remote-control servers listen "
            "on %s, not only on this computer's loopback address",
            strAddress.GetString());
        m_strLocalIP = strAddress;
    }
    else if (strAddress != REMOTE_LOOPBACK_ADDRESS)
        LogMessage(
            "[CRemoteControlSettings::CRemoteControlSettings] \"%s\" is no address of this computer: the "
            "servers listen on %s",
            strAddress.GetString(), REMOTE_LOOPBACK_ADDRESS);
}

CRemoteControlSettings::~CRemoteControlSettings()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    pIni->SetBool(SECTION, KEY_ALLOW_COMMANDS, IsCommandsAllowed());
    pIni->SetBool(SECTION, KEY_ALLOW_NOTIFICATIONS, IsNotificationsAllowed());
    pIni->SetInt(SECTION, KEY_COMMANDS_PORT, GetCommandsPort());
    pIni->SetInt(SECTION, KEY_NOTIFICATIONS_PORT, GetNotificationsPort());
    pIni->SetString(SECTION, KEY_LOCAL_IP, GetLocalIP());
}

CString CRemoteControlSettings::GetLocalIP() const
{
    EnterCriticalSection(&m_csLocalIP);
    const CString strAddress = m_strLocalIP;
    LeaveCriticalSection(&m_csLocalIP);
    return strAddress;
}

BOOL CRemoteControlSettings::SetLocalIP(const CString& strAddress)
{
    if (!IsLocalIP(strAddress))
        return FALSE;
    EnterCriticalSection(&m_csLocalIP);
    m_strLocalIP = strAddress;
    LeaveCriticalSection(&m_csLocalIP);
    return TRUE;
}

void CRemoteControlSettings::GetLocalIPList(std::vector<CString>* pAddresses) const
{
    if (!pAddresses)
        return;
    EnterCriticalSection(&m_csLocalIP);
    *pAddresses = m_arrLocalIPs;
    LeaveCriticalSection(&m_csLocalIP);
}

void CRemoteControlSettings::FillLocalIPList()
{
    std::vector<CString> arrAddresses = GetHostIPv4Addresses();
    arrAddresses.insert(arrAddresses.begin(), CString(REMOTE_LOOPBACK_ADDRESS));
    EnterCriticalSection(&m_csLocalIP);
    m_arrLocalIPs = std::move(arrAddresses);
    LeaveCriticalSection(&m_csLocalIP);
}

bool CRemoteControlSettings::ArePortsValid() const
{
    return !(IsCommandsAllowed() || IsNotificationsAllowed()) || GetCommandsPort() != GetNotificationsPort();
}

bool CRemoteControlSettings::IsLocalIP(const CString& strAddress) const
{
    EnterCriticalSection(&m_csLocalIP);
    const bool bFound =
        std::find(m_arrLocalIPs.begin(), m_arrLocalIPs.end(), strAddress) != m_arrLocalIPs.end();
    LeaveCriticalSection(&m_csLocalIP);
    return bFound;
}
