#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/kits/VrpnConnection.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CVrpnMutexServer;

// The base of the served device: the connection events it follows, its sender, the
// synchronization request it answers with the same integers and comment, and its mutex. Reports
// go out at once: nothing here buffers them.
class CNmbDevice
{
public:
    static constexpr const char* REQUEST_SYNCHRONIZATION = "nmb Device RequestSynchronization";
    static constexpr const char* SYNCHRONIZATION = "nmb Device Synchronization";

    CNmbDevice(const char* pszName, CVrpnConnection* pConnection);
    virtual ~CNmbDevice();
    CNmbDevice(const CNmbDevice&) = delete;
    CNmbDevice& operator=(const CNmbDevice&) = delete;

    // Sends the payload as the device's message of the type; 0 when sent, -1 otherwise.
    int SendNow(const std::vector<char>& payload, std::int32_t iType);
    BOOL IsConnected() const { return m_bConnected; }
    CVrpnConnection* GetConnection() const { return m_pConnection; }

protected:
    // Registers the handler and keeps it for the destructor to remove.
    void AddHandler(std::int32_t iType, VrpnHandler handler);
    void AddAnyTypeHandler(VrpnHandler handler);

    CVrpnConnection* m_pConnection;
    CString m_strName;
    std::int32_t m_iSender = -1;
    std::int32_t m_iGotFirstConnection = -1;
    std::int32_t m_iGotConnection = -1;
    std::int32_t m_iDroppedConnection = -1;
    std::int32_t m_iDroppedLastConnection = -1;
    std::int32_t m_iRequestSynchronization = -1;
    std::int32_t m_iSynchronization = -1;
    BOOL m_bConnected = FALSE;
    std::unique_ptr<CVrpnMutexServer> m_pMutex;

private:
    std::vector<int> m_arrHandlers;
};
