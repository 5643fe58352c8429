#include "platform/kits/VrpnMutexServer.h"

#include <vector>

#include "platform/kits/VrpnBuffer.h"
#include "platform/kits/VrpnConnection.h"
#include "platform/win/LogSink.h"

CVrpnMutexServer::CVrpnMutexServer(const char* pszName, CVrpnConnection* pConnection)
    : m_pConnection(pConnection)
{
    if (!m_pConnection)
        return;
    m_iSender = m_pConnection->RegisterSender(pszName);
    for (int i = 0; i < TYPE_COUNT; ++i)
        m_arrTypes[i] = m_pConnection->RegisterMessageType(TYPE_NAMES[i]);
    m_arrHandlers[0] = m_pConnection->RegisterHandler(
        m_arrTypes[REQUEST_MUTEX],
        [this](const VrpnMessage_t& message)
        {
            CVrpnReader reader(message.pBuffer, static_cast<std::size_t>(message.iLength));
            std::int32_t iIndex = 0;
            if (!reader.ReadInt32(iIndex))
            {
                LogMessage("[CVrpnMutexServer] A mutex request of %d bytes is dropped", message.iLength);
                return 0;
            }
            std::vector<char> answer;
            VrpnPutInt32(answer, iIndex);
            const bool bGrant = !m_bHeld;
            m_bHeld = true;
            Send(bGrant ? GRANT_REQUEST : DENY_REQUEST, answer.data(),
                 static_cast<std::int32_t>(answer.size()));
            return 0;
        });
    m_arrHandlers[1] = m_pConnection->RegisterHandler(m_arrTypes[RELEASE],
                                                      [this](const VrpnMessage_t&)
                                                      {
                                                          m_bHeld = false;
                                                          Send(RELEASE_NOTIFICATION, nullptr, 0);
                                                          return 0;
                                                      });
    m_arrHandlers[2] = m_pConnection->RegisterHandler(
        m_arrTypes[REQUEST_INDEX],
        [this](const VrpnMessage_t& message)
        {
            if (message.iLength < 8)
            {
                LogMessage("[CVrpnMutexServer] An index request of %d bytes is dropped", message.iLength);
                return 0;
            }
            std::vector<char> answer(message.pBuffer, message.pBuffer + 8);
            VrpnPutInt32(answer, m_iNextIndex++);
            Send(INITIALIZE, answer.data(), static_cast<std::int32_t>(answer.size()));
            return 0;
        });
    m_arrHandlers[3] =
        m_pConnection->RegisterHandler(m_pConnection->RegisterMessageType(VRPN_DROPPED_CONNECTION),
                                       [this](const VrpnMessage_t&)
                                       {
                                           m_bHeld = false;
                                           return 0;
                                       });
}

CVrpnMutexServer::~CVrpnMutexServer()
{
    if (m_pConnection)
        for (const int iHandler : m_arrHandlers)
            m_pConnection->UnregisterHandler(iHandler);
}

void CVrpnMutexServer::Send(eType eKind, const char* pPayload, std::int32_t iLength)
{
    m_pConnection->PackMessageNow(iLength, m_arrTypes[eKind], m_iSender, pPayload);
}
