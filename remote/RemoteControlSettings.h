#pragma once

#include <atomic>
#include <vector>

#include "platform/win/CriticalSection.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

// The settings of the remote-control servers, section "Remote Control" of the main settings file:
// read when made, written back when deleted. The servers bind "127.0.0.1" unless "Local IP" names
// an address of this host's own. GUI thread for the setters; the servers read from theirs.
class CRemoteControlSettings
{
public:
    CRemoteControlSettings();
    virtual ~CRemoteControlSettings();
    CRemoteControlSettings(const CRemoteControlSettings&) = delete;
    CRemoteControlSettings& operator=(const CRemoteControlSettings&) = delete;

    int GetCommandsPort() const { return m_iCommandsPort.load(); }
    void SetCommandsPort(int iPort) { m_iCommandsPort = iPort; }
    int GetNotificationsPort() const { return m_iNotificationsPort.load(); }
    void SetNotificationsPort(int iPort) { m_iNotificationsPort = iPort; }
    bool IsCommandsAllowed() const { return m_bAllowCommands.load(); }
    void SetAllowCommands(bool bAllow) { m_bAllowCommands = bAllow; }
    bool IsNotificationsAllowed() const { return m_bAllowNotifications.load(); }
    void SetAllowNotifications(bool bAllow) { m_bAllowNotifications = bAllow; }
    CString GetLocalIP() const;
    // An address that is not one of the list's is refused: FALSE, the old one kept.
    BOOL SetLocalIP(const CString& strAddress);
    // "127.0.0.1", then every IPv4 address of this host.
    void GetLocalIPList(std::vector<CString>* pAddresses) const;
    void FillLocalIPList();
    // False only when both servers are allowed on one port.
    bool ArePortsValid() const;

private:
    bool IsLocalIP(const CString& strAddress) const;

    std::atomic<int> m_iCommandsPort{0};
    std::atomic<int> m_iNotificationsPort{0};
    std::atomic<bool> m_bAllowCommands{false};
    std::atomic<bool> m_bAllowNotifications{false};
    mutable CRITICAL_SECTION m_csLocalIP;
    CString m_strLocalIP;
    std::vector<CString> m_arrLocalIPs;
};
