#include "remote/RemoteCommunicationThread.h"

#include "acquisition/GlobalAccessors.h"
#include "foundation/Logger.h"
#include "remote/RemoteControlSettings.h"

namespace
{
void CloseSocket(std::atomic<SOCKET>& socket)
{
    const SOCKET old = socket.exchange(INVALID_SOCKET);
    if (old != INVALID_SOCKET)
        closesocket(old);
}

bool MakeNonBlocking(SOCKET socket)
{
    u_long ulNonBlocking = 1;
    return ioctlsocket(socket, FIONBIO, &ulNonBlocking) == 0;
}
} // namespace

CRemoteCommunicationThread::CRemoteCommunicationThread() : CCommonThread(REMOTE_SERVER_THREAD_NAME)
{
    SetFunction(&RemoteCommunicationThreadProc, this);
}

CRemoteCommunicationThread::~CRemoteCommunicationThread()
{
    CloseSocket(m_socketClient);
    CloseSocket(m_socketListen);
    m_queueTexts.RemoveAll();
}

void CRemoteCommunicationThread::EmptyQueue()
{
    while (!m_queueTexts.IsEmpty())
        PopText();
}

bool CRemoteCommunicationThread::PushText(const CString& strText)
{
    if (!m_queueTexts.Push(strText))
        return false;
    m_iQueuedBytes += strText.GetLength();
    return true;
}

bool CRemoteCommunicationThread::PushTextFront(const CString& strText)
{
    if (!m_queueTexts.PushFront(strText))
        return false;
    m_iQueuedBytes += strText.GetLength();
    return true;
}

CString CRemoteCommunicationThread::PopText()
{
    CString strText = m_queueTexts.Pop();
    m_iQueuedBytes -= strText.GetLength();
    return strText;
}

CString CRemoteCommunicationThread::GetLocalIP()
{
    const CRemoteControlSettings* pSettings = GetRemoteControlSettings();
    return pSettings ? pSettings->GetLocalIP() : CString(REMOTE_LOOPBACK_ADDRESS);
}

BOOL CRemoteCommunicationThread::Listen(const CString& strLocalIP, int iPort)
{
    CloseSocket(m_socketListen);
    m_iListeningPort = 0;
    // Neither socket is passed on to programs the instance starts.
    const SOCKET socketListen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socketListen == INVALID_SOCKET)
    {
        LogMessage("[CRemoteCommunicationThread::Listen] No socket: error %d", WSAGetLastError());
        return FALSE;
    }
    CString strPort;
    strPort.Format("%u", static_cast<unsigned>(iPort));
    addrinfo hints{};
    hints.ai_flags = AI_PASSIVE | AI_NUMERICHOST;
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo* pResults = nullptr;
    const int iOne = 1;
    setsockopt(socketListen, SOL_SOCKET, SO_REUSEADDR, &iOne, sizeof iOne);
    const bool bListening = MakeNonBlocking(socketListen) &&
                            getaddrinfo(strLocalIP, strPort, &hints, &pResults) == 0 && pResults &&
                            bind(socketListen, pResults->ai_addr, pResults->ai_addrlen) == 0 &&
                            listen(socketListen, 1) == 0;
    if (pResults)
        freeaddrinfo(pResults);
    if (!bListening)
    {
        LogMessage("[CRemoteCommunicationThread::Listen] Cannot listen on %s port %d: error %d",
                   strLocalIP.GetString(), iPort, WSAGetLastError());
        closesocket(socketListen);
        return FALSE;
    }
    sockaddr_in bound{};
    socklen_t size = sizeof bound;
    if (getsockname(socketListen, reinterpret_cast<sockaddr*>(&bound), &size) == 0)
        m_iListeningPort = ntohs(bound.sin_port);
    m_socketListen = socketListen;
    return TRUE;
}

void CRemoteCommunicationThread::ServerLoop()
{
    Listen(GetLocalIP(), GetPort());
    m_listenTried.Set();
    while (!m_bStopThread)
    {
        KeepAlive();
        if (m_bResetRequested.exchange(false))
            CloseClient();
        if (!IsConnected())
            AcceptClient();
        Communicate();
        if (!m_bStopThread)
            WaitForWork();
    }
}

BOOL CRemoteCommunicationThread::WaitForListening(DWORD dwMilliseconds)
{
    return m_listenTried.Wait(dwMilliseconds) == WAIT_OBJECT_0 && m_socketListen.load() != INVALID_SOCKET;
}

UINT CRemoteCommunicationThread::RemoteCommunicationThreadProc(CCommonThread* pThread)
{
    if (auto* pServer = pThread ? static_cast<CRemoteCommunicationThread*>(pThread->m_pData) : nullptr)
        pServer->ServerLoop();
    return 0;
}

BOOL CRemoteCommunicationThread::AcceptClient()
{
    if (IsConnected())
        return TRUE;
    const SOCKET socketListen = m_socketListen.load();
    if (socketListen == INVALID_SOCKET)
        return FALSE;
    const SOCKET socketClient = accept4(socketListen, nullptr, nullptr, SOCK_CLOEXEC);
    if (socketClient == INVALID_SOCKET)
        return FALSE;
    if (!MakeNonBlocking(socketClient))
    {
        closesocket(socketClient);
        return FALSE;
    }
    m_socketClient = socketClient;
    return TRUE;
}

void CRemoteCommunicationThread::CloseClient()
{
    if (!IsConnected())
        return;
    CloseSocket(m_socketClient);
    OnClientClosed();
}

void CRemoteCommunicationThread::ResetConnection()
{
    m_bResetRequested = true;
    Wake();
}

int CRemoteCommunicationThread::Receive(char* pBuffer, int iSize)
{
    const SOCKET socketClient = m_socketClient.load();
    if (socketClient == INVALID_SOCKET || !pBuffer || iSize <= 0)
        return SOCKET_ERROR;
    return static_cast<int>(recv(socketClient, pBuffer, static_cast<std::size_t>(iSize), MSG_DONTWAIT));
}

BOOL CRemoteCommunicationThread::HasData()
{
    const SOCKET socketClient = m_socketClient.load();
    if (socketClient == INVALID_SOCKET)
        return FALSE;
    WSAPOLLFD entry{socketClient, POLLIN, 0};
    return WSAPoll(&entry, 1, 0) == 1 && (entry.revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

int CRemoteCommunicationThread::Send(const char* pText, int iLength)
{
    const SOCKET socketClient = m_socketClient.load();
    if (socketClient == INVALID_SOCKET || !pText || iLength < 0)
        return SOCKET_ERROR;
    return static_cast<int>(
        send(socketClient, pText, static_cast<std::size_t>(iLength), MSG_NOSIGNAL | MSG_DONTWAIT));
}

void CRemoteCommunicationThread::AskToEnd()
{
    CCommonThread::AskToEnd();
    Wake();
}

void CRemoteCommunicationThread::WaitForWork()
{
    WSAPOLLFD entries[3];
    unsigned long nEntries = 0;
    if (m_wakeup.GetPollHandle() >= 0)
        entries[nEntries++] = {m_wakeup.GetPollHandle(), POLLIN, 0};
    const SOCKET socketClient = m_socketClient.load();
    if (socketClient == INVALID_SOCKET)
    {
        if (m_socketListen.load() != INVALID_SOCKET)
            entries[nEntries++] = {m_socketListen.load(), POLLIN, 0};
    }
    else if (const short events = GetClientEvents(); events != 0)
        entries[nEntries++] = {socketClient, events, 0};
    WSAPoll(entries, nEntries, REMOTE_SERVER_POLL_MS);
    m_wakeup.Clear();
}
