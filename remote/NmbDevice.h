#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/kits/VrpnConnection.h"

class CVrpnMutexServer;

// A device of the manipulation protocol on a server connection: its sender, the connection's
// events that tell whether a client is there, the answer to synchronization requests and the
// mutex clients share under the device's name. Reports are sent at once (nothing here buffers
// them). Its handlers hold the device's address: it neither copies nor moves, and unregisters
// them when it goes.
class CNmbDevice
{
public:
    CNmbDevice(const char* pName, CVrpnConnection* pConnection);
    virtual ~CNmbDevice();
    CNmbDevice(const CNmbDevice&) = delete;
    CNmbDevice& operator=(const CNmbDevice&) = delete;

    // The payload as a reliable message of the type from the device's sender: 0, or the
    // connection's failure (-1, also without a connection).
    int SendNow(int iType, const std::string& payload);
    bool IsConnected() const { return m_bConnected; }
    CVrpnConnection* GetConnection() const { return m_pConnection; }
    const std::string& GetName() const { return m_strName; }

protected:
    int RegisterType(const char* pName);
    // Kept, and unregistered by the destructor.
    void AddHandler(int iType, VrpnHandler pHandler, void* pUserData);

    CVrpnConnection* m_pConnection;
    int m_iSender = -1;
    int m_iGotFirstConnection = -1;
    int m_iGotConnection = -1;
    int m_iDroppedConnection = -1;
    int m_iDroppedLastConnection = -1;
    int m_iRequestSynchronization = -1;
    int m_iSynchronization = -1;

private:
    static int OnGot(void* pUserData, const VrpnMessage_t& message);
    static int OnDropped(void* pUserData, const VrpnMessage_t& message);
    static int OnRequestSynchronization(void* pUserData, const VrpnMessage_t& message);

    std::string m_strName;
    bool m_bConnected = false;
    std::unique_ptr<CVrpnMutexServer> m_pMutexServer;
    std::vector<int> m_arrHandlers;
};
