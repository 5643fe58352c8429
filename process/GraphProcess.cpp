#include "process/GraphProcess.h"

#include <atomic>
#include <exception>
#include <memory>
#include <new>

#include "data/Curve.h"
#include "foundation/CommonThread.h"
#include "foundation/Logger.h"
#include "foundation/LostWorkers.h"
#include "platform/ui/MessageBox.h"
#include "platform/win/KernelObject.h"
#include "platform/win/Time.h"

namespace
{
std::atomic<DoingProcessDialogFunction> g_pDoingProcessDialog{nullptr};

// The progress dialog is for runs still far from their end after this long.
constexpr double PROGRESS_DIALOG_DELAY_S = 2.0;
} // namespace

CGraphProcess::CGraphProcess(const CGraphProcess*) : CObject() {}

CGraphProcess::~CGraphProcess()
{
    ReleaseRun(false, "CGraphProcess::~CGraphProcess");
}

void CGraphProcess::Process(CGraphProcessContextInterface*) {}

CGraph* CGraphProcess::CopyInput(const CGraph* pInput) const
{
    if (const CCurve* pCurve = dynamic_cast<const CCurve*>(pInput))
        return pCurve->Clone();
    return CGraph::CreateCopy(pInput);
}

int CGraphProcess::Run(CGraph* pInput, CGraph** ppOutput, bool bShowProgressDialog)
{
    if (!RunThread(pInput, nullptr))
        return GRAPH_PROCESS_RESULT_NOT_FINISHED;
    const int iStartClock = GetProcessClock();
    bool bDialogShown = false;
    while (m_pThread && m_pContext && !m_pThread->IsStopped())
    {
        // A dialog that ends before the run did (it ends itself when all steps are done) is not
        // shown again.
        if (!bDialogShown &&
            ShouldShowProgressDialog(bShowProgressDialog, m_pContext->GetDone(), m_pContext->GetTotal(),
                                     GetProcessClock() - iStartClock))
        {
            bDialogShown = true;
            const DoingProcessDialogFunction pDialog = g_pDoingProcessDialog;
            if (pDialog && pDialog(m_pContext, iStartClock) == IDCANCEL)
                break;
        }
        if (m_pThread->GetTimeSinceLastKeepAlive() > GRAPH_PROCESS_SILENCE_TIMEOUT_MS)
        {
            LogMessage("[CGraphProcess::Run] \"%s\" made no step for %d ms; asking it to stop",
                       GetName().GetString(), GRAPH_PROCESS_SILENCE_TIMEOUT_MS);
            break;
        }
        WaitForSingleObject(m_pThread->GetThreadHandle(), 1);
    }
    if (m_pThread && !m_pThread->IsStopped())
    {
        m_pThread->Stop(FALSE);
        if (!WaitForWorkerEnd())
        {
            LoseRun("CGraphProcess::Run");
            return GRAPH_PROCESS_RESULT_NOT_FINISHED;
        }
    }
    const int iResult = m_pContext ? m_pContext->TakeOutput(ppOutput, 0) : GRAPH_PROCESS_RESULT_BAD_ARGUMENTS;
    ReleaseRun(false, "CGraphProcess::Run");
    return iResult;
}

bool CGraphProcess::RunThread(CGraph* pInput, CWnd* pOwner)
{
    ReleaseRun(false, "CGraphProcess::RunThread");
    std::unique_ptr<CGraphProcess> pWorkerProcess(CreateClone());
    std::unique_ptr<CGraph> pWorkerInput(pInput ? CopyInput(pInput) : nullptr);
    if (!pWorkerProcess || (pInput && !pWorkerInput))
    {
        LogMessage("[CGraphProcess::RunThread] \"%s\" cannot run: %s has no copy for the worker",
                   GetName().GetString(), pWorkerProcess ? "its input" : "the process");
        return false;
    }
    m_pThread = new (std::nothrow) CCommonThread("Graph Process");
    if (m_pThread)
        m_pContext = new (std::nothrow)
            CGraphProcessContext(m_pThread, pWorkerProcess.get(), pWorkerInput.get(), pOwner);
    if (!m_pContext)
    {
        LogMessage("[CGraphProcess::RunThread] Out of memory starting \"%s\"", GetName().GetString());
        delete m_pThread;
        m_pThread = nullptr;
        return true;
    }
    m_pContext->OwnRunCopies();
    pWorkerProcess.release();
    pWorkerInput.release();
    m_pThread->SetStopTimeout(m_dwStopTimeout);
    m_pThread->SetFunction(ThreadProcedure, m_pContext);
    if (!m_pThread->Start())
    {
        LogMessage("[CGraphProcess::RunThread] \"%s\" could not be started", GetName().GetString());
        m_pContext->SetResult(GRAPH_PROCESS_RESULT_NOT_FINISHED);
    }
    return true;
}

bool CGraphProcess::IsRunning() const
{
    return m_pThread && !m_pThread->IsStopped();
}

int CGraphProcess::TakeResult(CGraph** ppOutput)
{
    if (!m_pContext)
        return GRAPH_PROCESS_RESULT_BAD_ARGUMENTS;
    return m_pContext->TakeOutput(ppOutput, 0);
}

bool CGraphProcess::StopAndRelease()
{
    return ReleaseRun(true, "CGraphProcess::StopAndRelease");
}

bool CGraphProcess::StepProgress(CGraphProcessContextInterface* pContext)
{
    if (!pContext)
        return false;
    CCommonThread* pThread = pContext->GetThread();
    if (!pThread || pThread->m_bStopThread)
    {
        pContext->SetResult(GRAPH_PROCESS_RESULT_NOT_FINISHED);
        return false;
    }
    pThread->KeepAlive();
    pContext->IncrementProgress(nullptr);
    return true;
}

bool CGraphProcess::ShouldShowProgressDialog(bool bShowProgressDialog, int iDone, int iTotal, int iElapsedMs)
{
    if (!bShowProgressDialog || iTotal <= 0)
        return false;
    return iElapsedMs / 1000.0 > PROGRESS_DIALOG_DELAY_S && static_cast<double>(iDone) / iTotal < 0.5;
}

void CGraphProcess::SetDoingProcessDialog(DoingProcessDialogFunction pFunction)
{
    g_pDoingProcessDialog = pFunction;
}

UINT CGraphProcess::ThreadProcedure(CCommonThread* pThread)
{
    auto* pContext = static_cast<CGraphProcessContext*>(pThread->m_pData);
    if (!pContext)
        return 0;
    CGraphProcess* pProcess = pContext->GetProcess();
    if (!pContext->GetInput() || !pProcess)
        pContext->SetResult(GRAPH_PROCESS_RESULT_BAD_ARGUMENTS);
    else
    {
        try
        {
            pProcess->Process(pContext);
        }
        catch (const std::exception& exception)
        {
            LogMessage("[CGraphProcess::ThreadProcedure] \"%s\" failed: %s", pProcess->GetName().GetString(),
                       exception.what());
            pContext->SetFinished(false);
            pContext->SetResult(GRAPH_PROCESS_RESULT_NOT_FINISHED);
        }
    }
    // Every run ends with "finished", so that a window waiting for it never waits for ever; the
    // context may be deleted by its receiver from here on.
    pContext->NotifyFinished(nullptr, !pThread->m_bStopThread);
    return 0;
}

bool CGraphProcess::WaitForWorkerEnd() const
{
    return !m_pThread || m_pThread->IsStopped() ||
           WaitForSingleObject(m_pThread->GetThreadHandle(), m_pThread->GetStopBound()) == WAIT_OBJECT_0;
}

bool CGraphProcess::ReleaseRun(bool bAskToStop, const char* pszCaller)
{
    if (m_pThread)
    {
        if (bAskToStop)
            m_pThread->Stop(FALSE);
        if (!WaitForWorkerEnd())
        {
            LoseRun(pszCaller);
            return false;
        }
        if (m_pContext)
            m_pContext->SetThread(nullptr);
        delete m_pThread;
        m_pThread = nullptr;
    }
    delete m_pContext;
    m_pContext = nullptr;
    return true;
}

void CGraphProcess::LoseRun(const char* pszCaller)
{
    LogMessage("[%s] \"%s\" did not end within %u ms: its run is lost, and its thread and context are kept "
               "with the copies they use, never freed",
               pszCaller, GetName().GetString(), static_cast<unsigned>(m_pThread->GetStopBound()));
    m_pThread->MarkLost();
    KeepForLostWorker(m_pContext);
    m_pThread = nullptr;
    m_pContext = nullptr;
}

CGraphProcess* Clone(const CGraphProcess* pProcess)
{
    return pProcess ? pProcess->CreateClone() : nullptr;
}
