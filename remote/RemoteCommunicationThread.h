#pragma once

#include <atomic>
#include <cstdint>

#include "foundation/CommonThread.h"
#include "foundation/ThreadSafeQueue.h"
#include "platform/win/EventObject.h"
#include "platform/win/Sockets.h"
#include "platform/win/String.h"

// The worker name of both remote-control servers.
inline constexpr char REMOTE_SERVER_THREAD_NAME[] = "Remote Commands";
// The longest a server's loop waits for its sockets, its wake-up or its stop flag.
inline constexpr int REMOTE_SERVER_POLL_MS = 50;
// The address a server binds when no settings name another.
inline constexpr char REMOTE_LOOPBACK_ADDRESS[] = "127.0.0.1";
// The most bytes of texts that wait in a server's queue: a client that sends long lines and never
// reads its answers cannot make the program hold more.
inline constexpr std::int64_t REMOTE_MAX_QUEUED_BYTES = 16 * 1024 * 1024;

// A remote-control server: a worker with one listening TCP socket and at most one client, served
// one pass after the other. A pass waits at most REMOTE_SERVER_POLL_MS for the sockets to be ready
// as the server asks, for a wake-up (new work) or for the stop flag. Both sockets belong to the
// worker: other threads only ask it to reset its connection. A second client waits in the backlog
// until the first is gone.
class CRemoteCommunicationThread : public CCommonThread
{
public:
    CRemoteCommunicationThread();
    // Closes both sockets; the run has ended by then (CCommonThread::EndAndDelete).
    ~CRemoteCommunicationThread() override;
    CRemoteCommunicationThread(const CRemoteCommunicationThread&) = delete;
    CRemoteCommunicationThread& operator=(const CRemoteCommunicationThread&) = delete;

    // One pass of the server's work.
    virtual void Communicate() = 0;
    // The port to listen on; 0 lets the system choose one.
    virtual int GetPort() = 0;
    // The settings' "Local IP", "127.0.0.1" without settings.
    virtual CString GetLocalIP();

    // A non-blocking listening socket bound to the address and port, with a backlog of 1; FALSE,
    // logged, when it cannot be made (a port in use among others): the server then serves no one.
    BOOL Listen(const CString& strLocalIP, int iPort);
    // The worker's body: listens, then passes until the stop flag is set.
    void ServerLoop();
    static UINT RemoteCommunicationThreadProc(CCommonThread* pThread);

    // A waiting connection taken up, non-blocking; TRUE when a client is now connected.
    BOOL AcceptClient();
    BOOL IsConnected() const { return m_socketClient.load() != INVALID_SOCKET; }
    // The worker's: closes the client, if any.
    void CloseClient();
    // Any thread: the worker closes the client at its next pass.
    void ResetConnection();
    // One receive of at most iSize bytes, without waiting: the count, 0 when the peer closed, or
    // SOCKET_ERROR (WSAEWOULDBLOCK when nothing waits).
    int Receive(char* pBuffer, int iSize);
    // Whether the client has bytes (or its closing) to read now.
    BOOL HasData();
    // One send without waiting and without a signal: the count sent or SOCKET_ERROR.
    int Send(const char* pText, int iLength);

    int GetQueueCount() const { return m_queueTexts.GetCount(); }
    int GetQueueMaxSize() const { return m_queueTexts.GetMaxSize(); }
    // The bytes of the texts that wait; read without a lock, so it may be stale when used.
    std::int64_t GetQueuedBytes() const { return m_iQueuedBytes.load(); }
    void EmptyQueue();
    // The port the listening socket is bound to; 0 without one.
    int GetListeningPort() const { return m_iListeningPort.load(); }
    // Waits at most dwMilliseconds for the worker's attempt to listen; TRUE when it listens.
    BOOL WaitForListening(DWORD dwMilliseconds);

    // Any thread: the worker's wait ends now, so that new work is seen at once.
    void Wake() { m_wakeup.Raise(); }
    void AskToEnd() override;

protected:
    // The poll events the next pass waits for on the client (0 for none).
    virtual short GetClientEvents() = 0;
    // After the client was closed, whatever closed it.
    virtual void OnClientClosed() {}

    // The queue of texts with the count of their bytes: at the back, in front (refused when the
    // queue is full), and the oldest taken (an empty text when none waits).
    bool PushText(const CString& strText);
    bool PushTextFront(const CString& strText);
    CString PopText();
    bool IsQueueEmpty() { return m_queueTexts.IsEmpty(); }

    std::atomic<SOCKET> m_socketListen{INVALID_SOCKET};
    std::atomic<SOCKET> m_socketClient{INVALID_SOCKET};
    CThreadSafeQueue<CString> m_queueTexts;

private:
    // Waits at most REMOTE_SERVER_POLL_MS for the listening socket (without a client), the
    // client's events or the wake-up.
    void WaitForWork();

    CSocketWakeup m_wakeup;
    // Set once the worker has tried to listen, whatever came of it.
    CEventObject m_listenTried{TRUE, FALSE};
    std::atomic<bool> m_bResetRequested{false};
    std::atomic<int> m_iListeningPort{0};
    std::atomic<std::int64_t> m_iQueuedBytes{0};
};
