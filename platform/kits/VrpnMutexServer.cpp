#include "platform/kits/VrpnMutexServer.h"

#include "platform/kits/VrpnConnection.h"
#include "platform/kits/VrpnReader.h"
#include "platform/kits/VrpnWriter.h"
#include "platform/win/LogSink.h"

CVrpnMutexServer::CVrpnMutexServer(const char* pName, CVrpnConnection* pConnection)
    : m_pConnection(pConnection)
{
    if (!m_pConnection)
        return;
    m_iSender = m_pConnection->RegisterSender(pName);
    m_iRequestIndex = m_pConnection->RegisterMessageType("vrpn_Mutex Request Index");
    m_iRequestMutex = m_pConnection->RegisterMessageType("vrpn_Mutex Request Mutex");
    m_iRelease = m_pConnection->RegisterMessageType("vrpn_Mutex Release");
    m_iReleaseNotification = m_pConnection->RegisterMessageType("vrpn_Mutex Release_Notification");
    m_iGrantRequest = m_pConnection->RegisterMessageType("vrpn_Mutex Grant_Request");
    m_iDenyRequest = m_pConnection->RegisterMessageType("vrpn_Mutex Deny_Request");
    m_iInitialize = m_pConnection->RegisterMessageType("vrpn_Mutex Initialize");
    m_tiHandlers[0] = m_pConnection->RegisterHandler(m_iRequestIndex, OnRequestIndex, this, m_iSender);
    m_tiHandlers[1] = m_pConnection->RegisterHandler(m_iRequestMutex, OnRequestMutex, this, m_iSender);
    m_tiHandlers[2] = m_pConnection->RegisterHandler(m_iRelease, OnRelease, this, m_iSender);
    m_tiHandlers[3] = m_pConnection->RegisterHandler(
        m_pConnection->RegisterMessageType(VRPN_DROPPED_CONNECTION), OnDropped, this);
}

CVrpnMutexServer::~CVrpnMutexServer()
{
    if (m_pConnection)
        for (int iHandler : m_tiHandlers)
            m_pConnection->UnregisterHandler(iHandler);
}

void CVrpnMutexServer::Send(int iType, const char* pBuffer, int iLength)
{
    std::int32_t iSeconds = 0;
    std::int32_t iMicroseconds = 0;
    CVrpnConnection::GetTime(&iSeconds, &iMicroseconds);
    if (m_pConnection->PackMessage(iLength, iSeconds, iMicroseconds, iType, m_iSender, pBuffer) != 0)
        LogMessage("[CVrpnMutexServer::Send] The answer could not be sent");
}

int CVrpnMutexServer::OnRequestIndex(void* pUserData, const VrpnMessage_t& message)
{
    auto* pThis = static_cast<CVrpnMutexServer*>(pUserData);
    CVrpnReader reader(message.pBuffer, message.iLength);
    const std::string request = reader.Bytes(8);
    if (!reader.IsOk())
    {
        LogMessage("[CVrpnMutexServer::OnRequestIndex] A request of %d bytes dropped", message.iLength);
        return 0;
    }
    CVrpnWriter answer;
    answer.Bytes(request.data(), request.size());
    answer.Int32(pThis->m_iNextIndex++);
    pThis->Send(pThis->m_iInitialize, answer.GetBytes().data(), answer.GetLength());
    return 0;
}

int CVrpnMutexServer::OnRequestMutex(void* pUserData, const VrpnMessage_t& message)
{
    auto* pThis = static_cast<CVrpnMutexServer*>(pUserData);
    CVrpnReader reader(message.pBuffer, message.iLength);
    const std::int32_t iIndex = reader.Int32();
    if (!reader.IsOk())
    {
        LogMessage("[CVrpnMutexServer::OnRequestMutex] A request of %d bytes dropped", message.iLength);
        return 0;
    }
    CVrpnWriter answer;
    answer.Int32(iIndex);
    const bool bGranted = !pThis->m_bHeld;
    pThis->m_bHeld = true;
    pThis->Send(bGranted ? pThis->m_iGrantRequest : pThis->m_iDenyRequest, answer.GetBytes().data(),
                answer.GetLength());
    return 0;
}

int CVrpnMutexServer::OnRelease(void* pUserData, const VrpnMessage_t&)
{
    auto* pThis = static_cast<CVrpnMutexServer*>(pUserData);
    pThis->m_bHeld = false;
    pThis->Send(pThis->m_iReleaseNotification, nullptr, 0);
    return 0;
}

int CVrpnMutexServer::OnDropped(void* pUserData, const VrpnMessage_t&)
{
    static_cast<CVrpnMutexServer*>(pUserData)->m_bHeld = false;
    return 0;
}
