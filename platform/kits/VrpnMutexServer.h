#pragma once

#include <cstdint>

class CVrpnConnection;
struct VrpnMessage_t;

// The mutex a VRPN server offers its clients under a sender's name: one holder at a time, freed by
// its release or by the loss of the client.
class CVrpnMutexServer
{
public:
    CVrpnMutexServer(const char* pName, CVrpnConnection* pConnection);
    ~CVrpnMutexServer();
    CVrpnMutexServer(const CVrpnMutexServer&) = delete;
    CVrpnMutexServer& operator=(const CVrpnMutexServer&) = delete;

    bool IsHeld() const { return m_bHeld; }

private:
    static int OnRequestIndex(void* pUserData, const VrpnMessage_t& message);
    static int OnRequestMutex(void* pUserData, const VrpnMessage_t& message);
    static int OnRelease(void* pUserData, const VrpnMessage_t& message);
    static int OnDropped(void* pUserData, const VrpnMessage_t& message);
    void Send(int iType, const char* pBuffer, int iLength);

    CVrpnConnection* m_pConnection;
    int m_iSender = -1;
    int m_iRequestIndex = -1;
    int m_iRequestMutex = -1;
    int m_iRelease = -1;
    int m_iReleaseNotification = -1;
    int m_iGrantRequest = -1;
    int m_iDenyRequest = -1;
    int m_iInitialize = -1;
    int m_tiHandlers[4] = {-1, -1, -1, -1};
    bool m_bHeld = false;
    std::int32_t m_iNextIndex = 0;
};
