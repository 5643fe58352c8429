#pragma once

#include <string>

#include "remote/RemoteCommunicationThread.h"

// The most texts that wait to be sent; a text offered beyond them is lost.
inline constexpr int REMOTE_MAX_NOTIFICATIONS = 200;

// The notifications server: it sends its queued texts, each followed by "$", to its client while
// the socket takes them; a send the socket takes only in part keeps its rest for the next, in
// order. Bytes the client sends are read and discarded; a peer that has closed (or shut its
// sending side) is told by its hang-up and the connection closed.
class CRemoteControlThreadNotifications : public CRemoteCommunicationThread
{
public:
    CRemoteControlThreadNotifications();

    void Communicate() override;
    // The settings' "Notifications Port"; 0 without settings.
    int GetPort() override;

    // Any thread: queues the text and wakes the server; FALSE, the text lost, when
    // REMOTE_MAX_NOTIFICATIONS texts wait or the text would pass REMOTE_MAX_QUEUED_BYTES.
    BOOL Post(const CString& strText);
    // The text and its "$" sent, or begun to be sent (the rest waits its turn); FALSE when the
    // socket took nothing, the connection closed on an error other than a full socket.
    BOOL SendText(const CString& strText);
    // Full by its texts or its bytes: the commands then wait for room, so that no answer is lost.
    bool IsQueueFull() const
    {
        return m_queueTexts.GetCount() >= REMOTE_MAX_NOTIFICATIONS ||
               GetQueuedBytes() >= REMOTE_MAX_QUEUED_BYTES;
    }

protected:
    short GetClientEvents() override;
    // Bytes left of the old connection mean nothing to the next client.
    void OnClientClosed() override { m_strUnsent.clear(); }

private:
    // Reads whatever the client sent and closes the connection when the peer has closed.
    void DiscardIncoming();
    // Sends what is left of a text sent in part; FALSE while some of it is still left.
    bool SendRest();
    bool IsWritable() const;

    std::string m_strUnsent;
};
