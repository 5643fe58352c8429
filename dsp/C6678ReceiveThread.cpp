#include "dsp/C6678ReceiveThread.h"

#include "dsp/C6678.h"
#include "platform/win/Time.h"

namespace
{
// How long one wait for the socket lasts before the worker looks at its stop flag again.
constexpr int WAIT_MS = 100;
} // namespace

CC6678ReceiveThread::CC6678ReceiveThread(const CString& name, CC6678* pBoard, int iSocket)
    : CCommonThread(name), m_pBoard(pBoard), m_iSocket(iSocket)
{
    SetFunction(&CC6678ReceiveThread::Run, nullptr);
}

void CC6678ReceiveThread::AskToEnd()
{
    CCommonThread::AskToEnd();
    m_wakeup.Raise();
}

UINT CC6678ReceiveThread::Run(CCommonThread* pThread)
{
    auto* pReceiver = static_cast<CC6678ReceiveThread*>(pThread);
    CC6678* pBoard = pReceiver->m_pBoard;
    pReceiver->m_wakeup.Clear();
    while (!pReceiver->m_bStopThread)
    {
        pReceiver->KeepAlive();
        const bool bRead = !pBoard->IsLost() && pReceiver->IsWanted();
        WSAPOLLFD entries[2] = {{bRead ? pBoard->GetSocket(pReceiver->m_iSocket) : INVALID_SOCKET, POLLIN, 0},
                                {pReceiver->m_wakeup.GetPollHandle(), POLLIN, 0}};
        const int iReady = WSAPoll(entries, 2, WAIT_MS);
        if (pReceiver->m_bStopThread)
            break;
        if (iReady > 0 && entries[0].fd >= 0 && (entries[0].revents & (POLLIN | POLLHUP | POLLERR)))
        {
            if (!pReceiver->ReadMessage())
                pBoard->OnConnectionLost(pReceiver->m_iSocket);
        }
        else if (iReady < 0)
            Sleep(1);
    }
    return 0;
}
