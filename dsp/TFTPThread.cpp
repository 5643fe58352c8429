#include "dsp/TFTPThread.h"

#include "platform/win/Synchronization.h"

namespace
{
// One pass of the worker's loop.
constexpr DWORD TFTP_PASS_MS = 1000;
} // namespace

CTFTPThread::CTFTPThread() : CCommonThread("C6678 TFTP")
{
    m_hStop = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    SetFunction(&CTFTPThread::Run, nullptr);
}

CTFTPThread::~CTFTPThread()
{
    if (m_hStop)
        CloseHandle(m_hStop);
}

void CTFTPThread::AskToEnd()
{
    CCommonThread::AskToEnd();
    if (m_hStop)
        SetEvent(m_hStop);
}

UINT CTFTPThread::Run(CCommonThread* pThread)
{
    auto* pServer = static_cast<CTFTPThread*>(pThread);
    // A stop of an earlier run is over; one asked for since shows in the stop flag.
    if (pServer->m_hStop)
        ResetEvent(pServer->m_hStop);
    while (!pServer->m_bStopThread)
    {
        pServer->KeepAlive();
        if (!pServer->m_hStop || WaitForSingleObject(pServer->m_hStop, TFTP_PASS_MS) == WAIT_OBJECT_0)
            break;
    }
    return 0;
}
