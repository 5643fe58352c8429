#include "foundation/WorkerTeam.h"

#include <algorithm>
#include <new>

#include "foundation/CommonThread.h"
#include "foundation/Logger.h"
#include "platform/win/KernelObject.h"
#include "platform/win/SystemInfo.h"

CWorkerTeam::CWorkerTeam(int iThreads)
{
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    const int processors = static_cast<int>(std::min<DWORD>(info.dwNumberOfProcessors, MOST_THREADS));
    const int threads = std::clamp(iThreads, 1, processors);
    try
    {
        m_workers.reserve(static_cast<std::size_t>(threads - 1));
        for (int i = 1; i < threads; ++i)
        {
            m_workers.push_back(std::make_unique<CCommonThread>("Worker Team"));
            m_workers.back()->SetFunction(RunWorker, this);
        }
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CWorkerTeam::CWorkerTeam] No memory for more than %zu of %d workers", m_workers.size(),
                   threads - 1);
    }
}

CWorkerTeam::~CWorkerTeam() = default;

BOOL CWorkerTeam::Run(int iChunks, const std::function<void(int)>& job)
{
    if (iChunks <= 0)
        return TRUE;
    // After a worker was left behind, its counter is never reset under it: the caller works alone.
    if (m_bAbandoned)
    {
        for (int chunk = 0; chunk < iChunks; ++chunk)
            job(chunk);
        return TRUE;
    }
    m_pJob = &job;
    m_iChunks = iChunks;
    m_iNextChunk = 0;
    const std::size_t helpers = std::min(m_workers.size(), static_cast<std::size_t>(iChunks - 1));
    bool bStarted[MOST_THREADS] = {};
    for (std::size_t i = 0; i < helpers; ++i)
        bStarted[i] = m_workers[i]->Start() != FALSE;
    RunChunks();
    BOOL bFinished = TRUE;
    for (std::size_t i = 0; i < helpers; ++i)
    {
        if (!bStarted[i] ||
            WaitForSingleObject(m_workers[i]->GetThreadHandle(), WORKER_TEAM_WAIT_MS) == WAIT_OBJECT_0)
            continue;
        LogMessage("[CWorkerTeam::Run] A worker did not finish its chunk within %u ms",
                   static_cast<unsigned>(WORKER_TEAM_WAIT_MS));
        m_bAbandoned = true;
        bFinished = FALSE;
    }
    return bFinished;
}

UINT CWorkerTeam::RunWorker(CCommonThread* pThread)
{
    static_cast<CWorkerTeam*>(pThread->m_pData)->RunChunks();
    return 0;
}

void CWorkerTeam::RunChunks()
{
    while (!m_bAbandoned)
    {
        const int chunk = m_iNextChunk++;
        if (chunk >= m_iChunks)
            return;
        (*m_pJob)(chunk);
    }
}
