#include "devices/CommunicationsThread.h"

#include "devices/ArduinoLogger.h"
#include "devices/NotificationManager.h"
#include "devices/Serial.h"
#include "foundation/CommonThread.h"
#include "foundation/Logger.h"
#include "foundation/MutexHold.h"
#include "platform/win/KernelObject.h"
#include "platform/win/Threads.h"
#include "platform/win/Time.h"

namespace
{
constexpr char START_DELIMITER = '{';
constexpr char END_DELIMITER = '}';
constexpr char FRAME_ACKNOWLEDGEMENT = 'A';
constexpr char FRAME_REPLY = 'R';
constexpr char FRAME_NOTIFICATION = 'N';
constexpr char FRAME_DROPPED = 'D';
constexpr DWORD WAIT_POLL_MS = 10;

// Each link has mutexes of its own.
CString MutexName()
{
    CString name;
    name.Format("ArduinoLib.%u_%u_%llu.CommunicationsThread", static_cast<unsigned>(GetCurrentProcessId()),
                static_cast<unsigned>(GetCurrentThreadId()),
                static_cast<unsigned long long>(GetTickCount64()));
    return name;
}
} // namespace

CCommunicationsThread::CCommunicationsThread()
    : CObjectWithMutex(MutexName(), MUTEX_COUNT), m_pTransmitter(std::make_unique<CSerial>())
{
    m_hThread = CreateThread(nullptr, 0, ThreadProc, this, 0, nullptr);
    if (!m_hThread)
        LogMessage("[CCommunicationsThread] The link's worker cannot start");
}

CCommunicationsThread::~CCommunicationsThread()
{
    m_bStop = true;
    if (m_hThread)
    {
        if (WaitForSingleObject(m_hThread, COMMON_THREAD_STOP_TIMEOUT_MS) != WAIT_OBJECT_0)
            LogMessage("[CCommunicationsThread] The link's worker did not end within %u ms",
                       static_cast<unsigned>(COMMON_THREAD_STOP_TIMEOUT_MS));
        CloseHandle(m_hThread);
    }
}

DWORD CCommunicationsThread::ThreadProc(LPVOID pParameter)
{
    auto* pThis = static_cast<CCommunicationsThread*>(pParameter);
    while (!pThis->m_bStop)
    {
        pThis->SendStep();
        pThis->ReceiveStep();
        pThis->NotifyStep();
        Sleep(ARDUINO_LOOP_MS);
    }
    return 0;
}

std::unique_ptr<CLowLevelTransmitter>
CCommunicationsThread::SetTransmitter(std::unique_ptr<CLowLevelTransmitter> pTransmitter)
{
    CMutexHold hold(*this, MUTEX_TRANSMITTER, "CCommunicationsThread::SetTransmitter");
    if (!hold.IsHeld())
        return pTransmitter;
    m_pTransmitter.swap(pTransmitter);
    return pTransmitter;
}

void CCommunicationsThread::CloseTransmitter()
{
    CMutexHold hold(*this, MUTEX_TRANSMITTER, "CCommunicationsThread::CloseTransmitter");
    if (hold.IsHeld() && m_pTransmitter)
        m_pTransmitter->Close();
}

void CCommunicationsThread::SetLogger(CArduinoLogger* pLogger)
{
    CMutexHold hold(*this, MUTEX_LOGGER, "CCommunicationsThread::SetLogger");
    if (hold.IsHeld())
        m_pLogger = pLogger;
}

void CCommunicationsThread::SetNotificationManager(CNotificationManager* pManager)
{
    CMutexHold hold(*this, MUTEX_NOTIFICATION_MANAGER, "CCommunicationsThread::SetNotificationManager");
    if (hold.IsHeld())
        m_pNotificationManager = pManager;
}

bool CCommunicationsThread::QueueFrame(const CString& frame)
{
    if (frame.GetLength() > ARDUINO_MAX_FRAME)
    {
        LogMessage("[CCommunicationsThread] A frame of %d characters is not sent: at most %d travel",
                   frame.GetLength(), ARDUINO_MAX_FRAME);
        return false;
    }
    CMutexHold hold(*this, MUTEX_SEND, "CCommunicationsThread::QueueFrame");
    if (!hold.IsHeld())
        return false;
    m_arrSendQueue.push_back(frame);
    return true;
}

void CCommunicationsThread::SendStep()
{
    CString logText;
    {
        CMutexHold send(*this, MUTEX_SEND, "CCommunicationsThread::SendStep");
        if (!send.IsHeld())
            return;
        {
            CMutexHold ack(*this, MUTEX_SEND_ACK, "CCommunicationsThread::SendStep");
            if (!ack.IsHeld())
                return;
            if (!m_bAcknowledged)
            {
                if (GetTickCount64() - m_ulSentAt < ARDUINO_ACKNOWLEDGE_BOUND_MS)
                    return;
                LogMessage("[CCommunicationsThread] The frame \"%s\" was not acknowledged within %u ms: it "
                           "counts as lost",
                           m_strInFlight.GetString(), static_cast<unsigned>(ARDUINO_ACKNOWLEDGE_BOUND_MS));
                m_bAcknowledged = true;
            }
        }
        if (m_arrSendQueue.empty())
            return;
        const CString frame = m_arrSendQueue.front();
        m_arrSendQueue.pop_front();
        bool bWritten = false;
        {
            CMutexHold transmitter(*this, MUTEX_TRANSMITTER, "CCommunicationsThread::SendStep");
            bWritten =
                transmitter.IsHeld() && m_pTransmitter &&
                m_pTransmitter->Write(reinterpret_cast<const BYTE*>(frame.GetString()), frame.GetLength());
        }
        if (bWritten)
        {
            logText = frame + "\r\n";
            CMutexHold ack(*this, MUTEX_SEND_ACK, "CCommunicationsThread::SendStep");
            if (ack.IsHeld())
            {
                m_bAcknowledged = false;
                m_strInFlight = frame;
                m_ulSentAt = GetTickCount64();
            }
        }
    }
    Log(logText);
}

void CCommunicationsThread::ReceiveStep()
{
    CString logText;
    {
        CMutexHold recv(*this, MUTEX_RECV, "CCommunicationsThread::ReceiveStep");
        if (!recv.IsHeld())
            return;
        for (;;)
        {
            BYTE byte = 0;
            int iRead = 0;
            {
                CMutexHold transmitter(*this, MUTEX_TRANSMITTER, "CCommunicationsThread::ReceiveStep");
                if (transmitter.IsHeld() && m_pTransmitter)
                    iRead = m_pTransmitter->Read(&byte, 1);
            }
            if (iRead != 1)
                break;
            const char c = static_cast<char>(byte);
            logText += c;
            m_strReceived += c;
            if (c == END_DELIMITER)
            {
                logText += "\r\n";
                HandleFrame(m_strReceived);
                m_strReceived.Empty();
            }
            else if (m_strReceived.GetLength() > ARDUINO_MAX_PENDING_BYTES)
            {
                LogMessage("[CCommunicationsThread] %d bytes came without an end of frame: dropped",
                           m_strReceived.GetLength());
                m_strReceived.Empty();
            }
        }
    }
    Log(logText);
}

bool CCommunicationsThread::ExtractFrameContent(const CString& buffer, CString* pContent)
{
    int iStart = buffer.Find(START_DELIMITER);
    if (iStart < 0)
        return false;
    ++iStart;
    while (iStart < buffer.GetLength() && buffer[iStart] == ' ')
        ++iStart;
    const int iEnd = buffer.Find(END_DELIMITER, iStart);
    if (iEnd < 0 || iEnd != buffer.GetLength() - 1)
        return false;
    int iLast = iEnd;
    while (iLast > iStart && buffer[iLast - 1] == ' ')
        --iLast;
    if (pContent)
        *pContent = buffer.Mid(iStart, iLast - iStart);
    return true;
}

// Under MUTEX_RECV.
void CCommunicationsThread::HandleFrame(const CString& frame)
{
    CString content;
    if (!ExtractFrameContent(frame, &content) || content.IsEmpty())
        return;
    const CString payload = content.Mid(1);
    switch (content[0])
    {
    case FRAME_ACKNOWLEDGEMENT:
    {
        CMutexHold ack(*this, MUTEX_SEND_ACK, "CCommunicationsThread::HandleFrame");
        if (ack.IsHeld())
            m_bAcknowledged = true;
        break;
    }
    case FRAME_REPLY:
        m_arrReplies.push_back(payload);
        break;
    case FRAME_NOTIFICATION:
        m_arrNotifications.push_back(payload);
        break;
    case FRAME_DROPPED:
    default:
        break;
    }
}

void CCommunicationsThread::NotifyStep()
{
    CString payload;
    bool bTaken = false;
    {
        CMutexHold recv(*this, MUTEX_RECV, "CCommunicationsThread::NotifyStep");
        if (!recv.IsHeld() || m_arrNotifications.empty())
            return;
        payload = m_arrNotifications.front();
        m_arrNotifications.pop_front();
        bTaken = true;
    }
    CMutexHold manager(*this, MUTEX_NOTIFICATION_MANAGER, "CCommunicationsThread::NotifyStep");
    if (bTaken && manager.IsHeld() && m_pNotificationManager)
        m_pNotificationManager->Notify(payload);
}

void CCommunicationsThread::Log(const CString& text)
{
    if (text.IsEmpty())
        return;
    CMutexHold logger(*this, MUTEX_LOGGER, "CCommunicationsThread::Log");
    if (logger.IsHeld() && m_pLogger)
        m_pLogger->Log(text.GetString(), text.GetLength());
}

bool CCommunicationsThread::IsBusy()
{
    CMutexHold send(*this, MUTEX_SEND, "CCommunicationsThread::IsBusy");
    if (!send.IsHeld())
        return true;
    CMutexHold ack(*this, MUTEX_SEND_ACK, "CCommunicationsThread::IsBusy");
    return !ack.IsHeld() || !m_arrSendQueue.empty() || !m_bAcknowledged;
}

bool CCommunicationsThread::WaitForReply(CString* pReply, DWORD dwTimeoutMs, bool* pbTimedOut)
{
    if (!pReply)
        return false;
    const ULONGLONG ulStart = GetTickCount64();
    bool bBusy = IsBusy();
    while (bBusy && GetTickCount64() - ulStart < ARDUINO_SEND_BOUND_MS)
    {
        Sleep(WAIT_POLL_MS);
        bBusy = IsBusy();
    }
    if (bBusy)
    {
        if (pbTimedOut)
            *pbTimedOut = true;
        return false;
    }
    const ULONGLONG ulReplyStart = GetTickCount64();
    for (;;)
    {
        {
            CMutexHold recv(*this, MUTEX_RECV, "CCommunicationsThread::WaitForReply");
            if (recv.IsHeld() && !m_arrReplies.empty())
            {
                *pReply = m_arrReplies.front();
                m_arrReplies.pop_front();
                return true;
            }
        }
        if (GetTickCount64() - ulReplyStart >= dwTimeoutMs)
            break;
        Sleep(WAIT_POLL_MS);
    }
    if (pbTimedOut)
        *pbTimedOut = true;
    return false;
}

void CCommunicationsThread::DropStaleReplies(const CString& command)
{
    CMutexHold recv(*this, MUTEX_RECV, "CCommunicationsThread::DropStaleReplies");
    if (!recv.IsHeld() || m_arrReplies.empty())
        return;
    LogMessage("[CCommunicationsThread] %d stale replies dropped before \"%s\"",
               static_cast<int>(m_arrReplies.size()), command.GetString());
    m_arrReplies.clear();
}

void CCommunicationsThread::ResetQueues()
{
    {
        CMutexHold send(*this, MUTEX_SEND, "CCommunicationsThread::ResetQueues");
        if (send.IsHeld())
            m_arrSendQueue.clear();
    }
    {
        CMutexHold recv(*this, MUTEX_RECV, "CCommunicationsThread::ResetQueues");
        if (recv.IsHeld())
        {
            m_arrReplies.clear();
            m_arrNotifications.clear();
            m_strReceived.Empty();
        }
    }
    CMutexHold ack(*this, MUTEX_SEND_ACK, "CCommunicationsThread::ResetQueues");
    if (ack.IsHeld())
        m_bAcknowledged = true;
}
