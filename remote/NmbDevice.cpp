#include "remote/NmbDevice.h"

#include "foundation/Logger.h"
#include "platform/kits/VrpnMutexServer.h"
#include "remote/NmmPayloads.h"

CNmbDevice::CNmbDevice(const char* pName, CVrpnConnection* pConnection)
    : m_pConnection(pConnection), m_strName(pName ? pName : "")
{
    if (!m_pConnection)
        return;
    m_bConnected = m_pConnection->IsConnected();
    m_iGotFirstConnection = RegisterType(VRPN_GOT_FIRST_CONNECTION);
    m_iGotConnection = RegisterType(VRPN_GOT_CONNECTION);
    m_iDroppedConnection = RegisterType(VRPN_DROPPED_CONNECTION);
    m_iDroppedLastConnection = RegisterType(VRPN_DROPPED_LAST_CONNECTION);
    m_iSender = m_pConnection->RegisterSender(m_strName.c_str());
    m_iRequestSynchronization = RegisterType(NMB_REQUEST_SYNCHRONIZATION);
    m_iSynchronization = RegisterType(NMB_SYNCHRONIZATION);
    AddHandler(m_iGotFirstConnection, OnGot, this);
    AddHandler(m_iGotConnection, OnGot, this);
    AddHandler(m_iDroppedConnection, OnDropped, this);
    AddHandler(m_iDroppedLastConnection, OnDropped, this);
    AddHandler(m_iRequestSynchronization, OnRequestSynchronization, this);
    m_pMutexServer = std::make_unique<CVrpnMutexServer>(m_strName.c_str(), m_pConnection);
}

CNmbDevice::~CNmbDevice()
{
    m_pMutexServer.reset();
    if (m_pConnection)
        for (int iHandler : m_arrHandlers)
            m_pConnection->UnregisterHandler(iHandler);
}

int CNmbDevice::RegisterType(const char* pName)
{
    return m_pConnection ? m_pConnection->RegisterMessageType(pName) : -1;
}

void CNmbDevice::AddHandler(int iType, VrpnHandler pHandler, void* pUserData)
{
    if (m_pConnection)
        m_arrHandlers.push_back(m_pConnection->RegisterHandler(iType, pHandler, pUserData));
}

int CNmbDevice::SendNow(int iType, const std::string& payload)
{
    if (!m_pConnection)
        return 0;
    std::int32_t iSeconds = 0;
    std::int32_t iMicroseconds = 0;
    CVrpnConnection::GetTime(&iSeconds, &iMicroseconds);
    return m_pConnection->PackMessage(static_cast<int>(payload.size()), iSeconds, iMicroseconds, iType,
                                      m_iSender, payload.data());
}

int CNmbDevice::OnGot(void* pUserData, const VrpnMessage_t&)
{
    static_cast<CNmbDevice*>(pUserData)->m_bConnected = true;
    return 0;
}

int CNmbDevice::OnDropped(void* pUserData, const VrpnMessage_t&)
{
    static_cast<CNmbDevice*>(pUserData)->m_bConnected = false;
    return 0;
}

int CNmbDevice::OnRequestSynchronization(void* pUserData, const VrpnMessage_t& message)
{
    auto* pThis = static_cast<CNmbDevice*>(pUserData);
    std::int32_t iFirst = 0;
    std::int32_t iSecond = 0;
    std::string strComment;
    if (!DecodeSynchronization(message.pBuffer, message.iLength, &iFirst, &iSecond, &strComment))
    {
        LogMessage("[CNmbDevice::OnRequestSynchronization] A request of %d bytes that does not hold dropped",
                   message.iLength);
        return 0;
    }
    pThis->SendNow(pThis->m_iSynchronization, EncodeSynchronization(iFirst, iSecond, strComment));
    return 0;
}
