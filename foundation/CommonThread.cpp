#include "foundation/CommonThread.h"

#include <exception>

#include "foundation/Dump.h"
#include "foundation/Logger.h"
#include "foundation/LostWorkers.h"
#include "foundation/ThreadExceptionHook.h"
#include "foundation/ThreadManager.h"
#include "platform/win/KernelObject.h"
#include "platform/win/Threads.h"
#include "platform/win/Time.h"

namespace
{
DWORD ReportException(CCommonThread* pThread, const char* pszWhat)
{
    LogMessage("[CCommonThread::ThreadProc] Thread \"%s\" ended by an exception: %s",
               pThread->m_strName.GetString(), pszWhat);
    if (const ThreadExceptionHandler pHandler = GetThreadExceptionHandler())
        pHandler(pThread, pszWhat);
    return COMMON_THREAD_EXCEPTION_EXIT_CODE;
}
} // namespace

CCommonThread::CCommonThread(const CString& name) : CObjectWithMutex(name + " Thread", 1), m_strName(name)
{
    m_iLastKeepAlive = GetClock();
    if (CThreadManager* pManager = GetThreadManager())
        pManager->Add(this);
}

CCommonThread::~CCommonThread()
{
    if (CThreadManager* pManager = GetThreadManager())
        pManager->Remove(this);
    if (m_hThread && !WaitForEndAndDelete("CCommonThread::~CCommonThread"))
    {
        // Nothing can stop the run: it is left going, with a line in the log to say so.
        LogMessage("[CCommonThread::~CCommonThread] Thread \"%s\" is left running", m_strName.GetString());
        CloseHandle(m_hThread);
    }
}

BOOL CCommonThread::EndAndDelete(CCommonThread* pThread)
{
    if (!pThread)
        return TRUE;
    if (pThread->m_hThread)
    {
        pThread->AskToEnd();
        const DWORD dwBound = pThread->GetStopBound();
        if (WaitForSingleObject(pThread->m_hThread, dwBound) != WAIT_OBJECT_0)
        {
            LogMessage(
                "[CCommonThread::EndAndDelete] Thread \"%s\" did not end within %u ms: it is lost, and "
                "it is kept with what it uses, never freed",
                pThread->m_strName.GetString(), static_cast<unsigned>(dwBound));
            pThread->MarkLost();
            return FALSE;
        }
    }
    delete pThread;
    return TRUE;
}

DWORD CCommonThread::GetStopBound() const
{
    const unsigned long long ullBound =
        static_cast<unsigned long long>(m_dwStopTimeout) + static_cast<unsigned long long>(GetWayOutBound());
    return ullBound >= INFINITE ? INFINITE - 1 : static_cast<DWORD>(ullBound);
}

void CCommonThread::MarkLost()
{
    if (!m_bLost.exchange(TRUE))
        KeepForLostWorker(this);
}

void CCommonThread::SetFunction(CommonThreadFunction pFunction, void* pData)
{
    m_pFunction = pFunction;
    m_pData = pData;
}

BOOL CCommonThread::Start()
{
    if (!m_pFunction)
        return FALSE;
    if (m_hThread && !WaitForEndAndDelete("CCommonThread::Start"))
        return FALSE;
    m_bStopThread = FALSE;
    HANDLE hThread = CreateThread(nullptr, 0, ThreadProc, this, CREATE_SUSPENDED, nullptr);
    if (!hThread)
    {
        LogMessage("[CCommonThread::Start] Cannot create thread \"%s\"", m_strName.GetString());
        return FALSE;
    }
    SetThreadPriority(hThread, m_iPriority);
    m_hThread = hThread;
    ResumeThread(hThread);
    return TRUE;
}

BOOL CCommonThread::Stop(BOOL bWait)
{
    if (!m_hThread)
        return TRUE;
    m_bStopThread = TRUE;
    const DWORD dwBound = GetStopBound();
    if (!bWait || WaitForSingleObject(m_hThread, dwBound) == WAIT_OBJECT_0)
        return TRUE;
    LogMessage("[CCommonThread::Stop] Thread \"%s\" did not end within %u ms", m_strName.GetString(),
               static_cast<unsigned>(dwBound));
    return FALSE;
}

BOOL CCommonThread::IsStopped()
{
    return !m_hThread || WaitForSingleObject(m_hThread, 0) == WAIT_OBJECT_0;
}

void CCommonThread::SetPriority(int iPriority)
{
    m_iPriority = iPriority;
    if (!IsStopped())
        SetThreadPriority(m_hThread, iPriority);
}

int CCommonThread::GetClock()
{
    const BOOL bLocked = LockMutex(0, "CCommonThread::GetClock");
    const int clock = GetProcessClock();
    if (bLocked)
        ReleaseMutex(0);
    return clock;
}

void CCommonThread::KeepAlive()
{
    m_iLastKeepAlive = GetClock();
}

int CCommonThread::GetTimeSinceLastKeepAlive()
{
    return GetClock() - m_iLastKeepAlive;
}

void CCommonThread::Dump(CDump* pDump, const CString& strParent)
{
    if (!pDump)
        return;
    int index = 1;
    pDump->WriteMember(strParent, index, "m_hThread",
                       [&] { pDump->DumpPointerValue(strParent, index++, "m_hThread", m_hThread); });
    pDump->WriteMember(strParent, index, "m_strName",
                       [&] { pDump->DumpString(strParent, index++, "m_strName", m_strName); });
    pDump->WriteMember(strParent, index, "m_pData",
                       [&] { pDump->DumpPointerValue(strParent, index++, "m_pData", m_pData); });
    pDump->WriteMember(strParent, index, "m_bStopThread",
                       [&] { pDump->DumpBool(strParent, index++, "m_bStopThread", m_bStopThread != FALSE); });
    pDump->WriteMember(strParent, index, "m_iPriority",
                       [&] { pDump->DumpInt(strParent, index++, "m_iPriority", m_iPriority); });
    pDump->WriteMember(strParent, index, "m_iLastKeepAlive",
                       [&] { pDump->DumpInt(strParent, index++, "m_iLastKeepAlive", m_iLastKeepAlive); });
    pDump->WriteMember(strParent, index, "__Local_bIsStopped",
                       [&] { pDump->DumpBOOL(strParent, index++, "__Local_bIsStopped", IsStopped()); });
    pDump->WriteMember(strParent, index, "__Local_iTimeSinceLastKeepAlive",
                       [&] {
                           pDump->DumpInt(strParent, index++, "__Local_iTimeSinceLastKeepAlive",
                                          GetTimeSinceLastKeepAlive());
                       });
}

BOOL CCommonThread::WaitForEndAndDelete(const char* caller)
{
    const DWORD dwBound = GetStopBound();
    if (WaitForSingleObject(m_hThread, dwBound) != WAIT_OBJECT_0)
    {
        LogMessage("[%s] Thread \"%s\" did not end within %u ms", caller, m_strName.GetString(),
                   static_cast<unsigned>(dwBound));
        return FALSE;
    }
    CloseHandle(m_hThread);
    m_hThread = nullptr;
    return TRUE;
}

DWORD CCommonThread::ThreadProc(LPVOID pParameter)
{
    auto* pThread = static_cast<CCommonThread*>(pParameter);
    if (!pThread || !pThread->m_pFunction)
        return 0;
    SetCurrentCommonThread(pThread);
    DWORD dwExitCode = 0;
    try
    {
        dwExitCode = pThread->m_pFunction(pThread);
    }
    catch (const std::exception& exception)
    {
        dwExitCode = ReportException(pThread, exception.what());
    }
    catch (...)
    {
        dwExitCode = ReportException(pThread, "an exception of unknown type");
    }
    SetCurrentCommonThread(nullptr);
    return dwExitCode;
}
