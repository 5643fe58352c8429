#include "remote/NmbDevice.h"

#include "foundation/Logger.h"
#include "platform/kits/VrpnConnection.h"
#include "platform/kits/VrpnMutexServer.h"
#include "remote/NmmPayloads.h"

CNmbDevice::CNmbDevice(const char* pszName, CVrpnConnection* pConnection)
    : m_pConnection(pConnection), m_strName(pszName)
{
    if (!m_pConnection)
        return;
    m_bConnected = m_pConnection->Connected();
    m_iGotFirstConnection = m_pConnection->RegisterMessageType(VRPN_GOT_FIRST_CONNECTION);
    m_iGotConnection = m_pConnection->RegisterMessageType(VRPN_GOT_CONNECTION);
    m_iDroppedConnection = m_pConnection->RegisterMessageType(VRPN_DROPPED_CONNECTION);
    m_iDroppedLastConnection = m_pConnection->RegisterMessageType(VRPN_DROPPED_LAST_CONNECTION);
    m_iSender = m_pConnection->RegisterSender(pszName);
    m_iRequestSynchronization = m_pConnection->RegisterMessageType(REQUEST_SYNCHRONIZATION);
    m_iSynchronization = m_pConnection->RegisterMessageType(SYNCHRONIZATION);
    for (const std::int32_t iType : {m_iGotFirstConnection, m_iGotConnection})
        AddHandler(iType,
                   [this](const VrpnMessage_t&)
                   {
                       m_bConnected = TRUE;
                       return 0;
                   });
    for (const std::int32_t iType : {m_iDroppedConnection, m_iDroppedLastConnection})
        AddHandler(iType,
                   [this](const VrpnMessage_t&)
                   {
                       m_bConnected = FALSE;
                       return 0;
                   });
    AddHandler(
        m_iRequestSynchronization,
        [this](const VrpnMessage_t& message)
        {
            CVrpnReader reader(message.pBuffer, static_cast<std::size_t>(message.iLength));
            std::int32_t iFirst = 0;
            std::int32_t iSecond = 0;
            std::vector<char> comment;
            if (!DecodeSynchronization(reader, iFirst, iSecond, comment))
            {
                LogMessage(
                    "[CNmbDevice] A synchronization request of %d bytes does not hold what it announces",
                    message.iLength);
                return -1;
            }
            return SendNow(EncodeSynchronization(iFirst, iSecond, comment), m_iSynchronization);
        });
    m_pMutex = std::make_unique<CVrpnMutexServer>(pszName, m_pConnection);
}

CNmbDevice::~CNmbDevice()
{
    m_pMutex.reset();
    if (m_pConnection)
        for (const int iHandler : m_arrHandlers)
            m_pConnection->UnregisterHandler(iHandler);
}

void CNmbDevice::AddHandler(std::int32_t iType, VrpnHandler handler)
{
    m_arrHandlers.push_back(m_pConnection->RegisterHandler(iType, std::move(handler)));
}

void CNmbDevice::AddAnyTypeHandler(VrpnHandler handler)
{
    m_arrHandlers.push_back(m_pConnection->RegisterAnyTypeHandler(std::move(handler)));
}

int CNmbDevice::SendNow(const std::vector<char>& payload, std::int32_t iType)
{
    if (!m_pConnection)
        return -1;
    return m_pConnection->PackMessageNow(static_cast<std::int32_t>(payload.size()), iType, m_iSender,
                                         payload.empty() ? nullptr : payload.data());
}
