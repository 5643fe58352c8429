#pragma once

#include <cstdint>

class CVrpnConnection;

// The mutex of a VRPN device: one client at a time may hold it. Its messages go out on the
// sender named after the device; the client's loss frees it.
class CVrpnMutexServer
{
public:
    static constexpr const char* TYPE_NAMES[] = {
        "vrpn_Mutex Request Index", "vrpn_Mutex Request Mutex",
        "vrpn_Mutex Release",       "vrpn_Mutex Release_Notification",
        "vrpn_Mutex Grant_Request", "vrpn_Mutex Deny_Request",
        "vrpn_Mutex Initialize"};

    CVrpnMutexServer(const char* pszName, CVrpnConnection* pConnection);
    virtual ~CVrpnMutexServer();
    CVrpnMutexServer(const CVrpnMutexServer&) = delete;
    CVrpnMutexServer& operator=(const CVrpnMutexServer&) = delete;

    // Nothing waits between messages: every request is answered as it comes.
    void Mainloop() {}
    bool IsHeld() const { return m_bHeld; }

private:
    enum eType
    {
        REQUEST_INDEX,
        REQUEST_MUTEX,
        RELEASE,
        RELEASE_NOTIFICATION,
        GRANT_REQUEST,
        DENY_REQUEST,
        INITIALIZE,
        TYPE_COUNT
    };
    void Send(eType eKind, const char* pPayload, std::int32_t iLength);

    CVrpnConnection* m_pConnection;
    std::int32_t m_iSender = -1;
    std::int32_t m_arrTypes[TYPE_COUNT] = {};
    int m_arrHandlers[4] = {};
    bool m_bHeld = false;
    std::int32_t m_iNextIndex = 0;
};
