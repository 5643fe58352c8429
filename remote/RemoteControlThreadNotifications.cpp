#include "remote/RemoteControlThreadNotifications.h"

#include "acquisition/GlobalAccessors.h"
#include "remote/RemoteControlSettings.h"
#include "remote/RemoteControlThreadCommands.h"

namespace
{
constexpr int DISCARD_CHUNK = 4096;
// Texts joined into one send while the queue holds more.
constexpr std::size_t SEND_BATCH_BYTES = 64 * 1024;
} // namespace

CRemoteControlThreadNotifications::CRemoteControlThreadNotifications()
{
    m_queueTexts.SetMaxSize(REMOTE_MAX_NOTIFICATIONS);
}

int CRemoteControlThreadNotifications::GetPort()
{
    const CRemoteControlSettings* pSettings = GetRemoteControlSettings();
    return pSettings ? pSettings->GetNotificationsPort() : 0;
}

BOOL CRemoteControlThreadNotifications::Post(const CString& strText)
{
    if (GetQueuedBytes() + strText.GetLength() > REMOTE_MAX_QUEUED_BYTES || !PushText(strText))
        return FALSE;
    Wake();
    return TRUE;
}

short CRemoteControlThreadNotifications::GetClientEvents()
{
    short events = POLLIN | POLLRDHUP;
    if (!m_strUnsent.empty() || !IsQueueEmpty())
        events |= POLLOUT;
    return events;
}

void CRemoteControlThreadNotifications::DiscardIncoming()
{
    const SOCKET socketClient = m_socketClient.load();
    if (socketClient == INVALID_SOCKET)
        return;
    WSAPOLLFD entry{socketClient, static_cast<short>(POLLIN | POLLRDHUP), 0};
    if (WSAPoll(&entry, 1, 0) != 1)
        return;
    if (entry.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL))
    {
        CloseClient();
        return;
    }
    char buffer[DISCARD_CHUNK];
    for (int iCount = Receive(buffer, DISCARD_CHUNK); iCount != 0; iCount = Receive(buffer, DISCARD_CHUNK))
        if (iCount < 0)
        {
            if (WSAGetLastError() != WSAEWOULDBLOCK)
                CloseClient();
            return;
        }
    CloseClient();
}

bool CRemoteControlThreadNotifications::SendRest()
{
    while (!m_strUnsent.empty())
    {
        const int iSent = Send(m_strUnsent.data(), static_cast<int>(m_strUnsent.size()));
        if (iSent < 0)
        {
            if (WSAGetLastError() != WSAEWOULDBLOCK)
                CloseClient();
            return false;
        }
        m_strUnsent.erase(0, static_cast<std::size_t>(iSent));
    }
    return true;
}

BOOL CRemoteControlThreadNotifications::SendText(const CString& strText)
{
    if (!IsConnected())
        return FALSE;
    const std::string text = strText.StdString() + '$';
    const int iSent = Send(text.data(), static_cast<int>(text.size()));
    if (iSent < 0)
    {
        if (WSAGetLastError() != WSAEWOULDBLOCK)
            CloseClient();
        return FALSE;
    }
    m_strUnsent.assign(text, static_cast<std::size_t>(iSent), std::string::npos);
    return TRUE;
}

bool CRemoteControlThreadNotifications::IsWritable() const
{
    const SOCKET socketClient = m_socketClient.load();
    WSAPOLLFD entry{socketClient, POLLOUT, 0};
    return socketClient != INVALID_SOCKET && WSAPoll(&entry, 1, 0) == 1 && (entry.revents & POLLOUT);
}

void CRemoteControlThreadNotifications::Communicate()
{
    if (!IsConnected())
        return;
    DiscardIncoming();
    bool bTaken = false;
    // A text is taken from the queue only when the socket takes bytes, so that none is lost to a
    // queue the commands fill again meanwhile.
    while (IsConnected() && SendRest() && !IsQueueEmpty() && IsWritable())
    {
        // Several texts in one send: the client reads them as they come, each ended by its "$".
        CString strBatch = PopText();
        bTaken = true;
        if (strBatch.IsEmpty())
            continue;
        while (static_cast<std::size_t>(strBatch.GetLength()) < SEND_BATCH_BYTES && !IsQueueEmpty())
        {
            const CString strNext = PopText();
            if (!strNext.IsEmpty())
                strBatch += "$" + strNext;
        }
        if (!SendText(strBatch))
        {
            // Nothing of it went: the texts wait in front once more, as far as room allows.
            PushTextFront(strBatch);
            break;
        }
    }
    // Commands held back for room in the queue may run now. Whether the queue was full when a text
    // was taken cannot be told apart from the commands filling it meanwhile, so any pass that took
    // one wakes a commands server with lines waiting: a server waiting for room is never left to
    // its poll's time-out.
    if (bTaken)
        if (CRemoteControlThreadCommands* pCommands = GetRemoteControlThreadCommands();
            pCommands && pCommands->GetQueueCount() > 0)
            pCommands->Wake();
}
