#include "process/GraphProcessList.h"

#include <new>
#include <vector>

#include "data/Graph.h"
#include "foundation/CommonThread.h"
#include "foundation/Logger.h"
#include "foundation/LostWorkers.h"
#include "platform/win/KernelObject.h"
#include "process/GraphProcess.h"
#include "process/GraphProcessListContext.h"

namespace
{
// How often the worker looks at the process it waits for.
constexpr DWORD LIST_POLL_MS = 10;
} // namespace

CGraphProcessList::CGraphProcessList(const CGraphProcessList& other) : CArray<CGraphProcess*>()
{
    for (int i = 0; i < other.GetSize(); ++i)
        Add(Clone(other.GetAt(i)));
}

CGraphProcessList::~CGraphProcessList()
{
    ReleaseRun(true);
    for (int i = 0; i < GetSize(); ++i)
        delete GetAt(i);
    RemoveAll();
}

CGraphProcess* CGraphProcessList::GetAt(int index) const
{
    if (index < 0 || index >= GetSize())
        return nullptr;
    return CArray<CGraphProcess*>::GetAt(index);
}

bool CGraphProcessList::RemoveLast()
{
    if (IsEmpty())
        return false;
    delete GetAt(GetUpperBound());
    RemoveAt(GetUpperBound());
    return true;
}

int CGraphProcessList::RunSync(CGraph* pInput, CGraph** ppOutput)
{
    CGraph* pRunning = CGraph::CreateCopy(pInput);
    for (int i = 0; i < GetSize(); ++i)
    {
        CGraphProcess* pProcess = GetAt(i);
        CGraph* pResult = nullptr;
        const int iResult =
            pProcess ? pProcess->Run(pRunning, &pResult, false) : GRAPH_PROCESS_RESULT_BAD_ARGUMENTS;
        delete pRunning;
        pRunning = pResult;
        if (iResult != GRAPH_PROCESS_RESULT_OK)
        {
            delete pRunning;
            return iResult;
        }
    }
    if (ppOutput)
        *ppOutput = pRunning;
    else
        delete pRunning;
    return GRAPH_PROCESS_RESULT_OK;
}

bool CGraphProcessList::Start(CGraph* pInput, CWnd* pOwner)
{
    ReleaseRun(true);
    m_pThread = new (std::nothrow) CCommonThread("Graph Process List");
    CGraphProcessListContext* pContext =
        m_pThread ? new (std::nothrow) CGraphProcessListContext(m_pThread, this, pInput, pOwner) : nullptr;
    if (!pContext)
    {
        LogMessage("[CGraphProcessList::Start] Out of memory starting a chain of %d processes", GetSize());
        delete m_pThread;
        m_pThread = nullptr;
        return true;
    }
    m_pContext = pContext;
    m_pThread->SetStopTimeout(GRAPH_PROCESS_SILENCE_TIMEOUT_MS);
    m_pThread->SetFunction(ThreadProcedure, pContext);
    if (!m_pThread->Start())
        LogMessage("[CGraphProcessList::Start] The chain of %d processes could not be started", GetSize());
    return true;
}

bool CGraphProcessList::IsIdle() const
{
    return !m_pThread || m_pThread->IsStopped();
}

bool CGraphProcessList::Stop()
{
    ReleaseRun(true);
    return true;
}

void CGraphProcessList::ReleaseRun(bool bAskToStop)
{
    if (m_pThread)
    {
        if (bAskToStop && !m_pThread->IsStopped())
            m_pThread->Stop(FALSE);
        if (!m_pThread->IsStopped() &&
            WaitForSingleObject(m_pThread->GetThreadHandle(), m_pThread->GetStopBound()) != WAIT_OBJECT_0)
        {
            LogMessage("[CGraphProcessList] The chain did not end within %u ms: its worker is lost, and its "
                       "thread, context and processes are kept, never freed",
                       static_cast<unsigned>(m_pThread->GetStopBound()));
            m_pThread->MarkLost();
            KeepForLostWorker(m_pThread);
            KeepForLostWorker(m_pContext.exchange(nullptr));
            for (int i = 0; i < GetSize(); ++i)
                KeepForLostWorker(GetAt(i));
            RemoveAll();
            m_pThread = nullptr;
            return;
        }
        delete m_pThread;
        m_pThread = nullptr;
    }
    delete m_pContext.exchange(nullptr);
}

UINT CGraphProcessList::ThreadProcedure(CCommonThread* pThread)
{
    auto* pContext = static_cast<CGraphProcessListContext*>(pThread->m_pData);
    CGraphProcessList* pList = pContext ? pContext->GetList() : nullptr;
    if (!pList)
        return 0;
    // The entries as they stand at the start: the list is not changed while its chain runs.
    std::vector<CGraphProcess*> processes;
    for (int i = 0; i < pList->GetSize(); ++i)
        processes.push_back(pList->GetAt(i));
    CGraph* pRunning = CGraph::CreateCopy(pContext->GetInput());
    pContext->SetTotal(static_cast<int>(processes.size()), nullptr);
    pContext->SetFinished(false);
    for (CGraphProcess* pProcess : processes)
    {
        if (pProcess)
        {
            pProcess->RunThread(pRunning, nullptr);
            while (pProcess->IsRunning() && !pThread->m_bStopThread)
            {
                pThread->KeepAlive();
                WaitForSingleObject(pProcess->GetThread()->GetThreadHandle(), LIST_POLL_MS);
            }
        }
        if (pThread->m_bStopThread)
        {
            if (pProcess)
                pProcess->StopAndRelease();
        }
        else
        {
            delete pRunning;
            pRunning = nullptr;
            const int iResult = pProcess ? pProcess->TakeResult(&pRunning)
                                         : static_cast<int>(GRAPH_PROCESS_RESULT_BAD_ARGUMENTS);
            if (pRunning)
                pRunning->AddProcess(pProcess->GetName());
            if (pProcess)
                pProcess->StopAndRelease();
            if (iResult != GRAPH_PROCESS_RESULT_OK)
            {
                pContext->SetResult(iResult);
                delete pRunning;
                pRunning = nullptr;
                pContext->IncrementProgress(nullptr);
                break;
            }
        }
        pContext->IncrementProgress(nullptr);
        if (pThread->m_bStopThread)
            break;
    }
    if (pThread->m_bStopThread)
    {
        delete pRunning;
        return 0;
    }
    pContext->SetOutput(pRunning, 0);
    pContext->SetFinished(true);
    // Handed over before the notice goes out, so that the window that deletes it and a stop at
    // the same moment never both do.
    CGraphProcessListContext* pExpected = pContext;
    const bool bHandedOver =
        pContext->GetOwner() && pList->m_pContext.compare_exchange_strong(pExpected, nullptr);
    if (bHandedOver)
        pContext->NotifyFinished(nullptr, true);
    return 0;
}
