#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "platform/win/Types.h"

class CCommonThread;

// Bound of the wait for the workers to finish their parts of one run.
inline constexpr DWORD WORKER_TEAM_WAIT_MS = 30000;

// A few worker threads that share the parts of a job with the thread that runs it. A part writes
// only what is its own, so the result is the same however the parts fall to the threads.
class CWorkerTeam
{
public:
    // The most threads a team has, the caller included.
    static constexpr int MOST_THREADS = 16;

    // Up to iThreads threads, the caller included, and no more than the processors.
    explicit CWorkerTeam(int iThreads);
    ~CWorkerTeam();
    CWorkerTeam(const CWorkerTeam&) = delete;
    CWorkerTeam& operator=(const CWorkerTeam&) = delete;

    int GetThreadCount() const { return static_cast<int>(m_workers.size()) + 1; }

    // Calls job(part) once for every part from 0 to iParts - 1, on the caller and the workers,
    // and returns when every part is done. A worker that cannot be started leaves its parts to the
    // others. FALSE, with a log line, when a worker did not finish within WORKER_TEAM_WAIT_MS.
    // The job must not throw.
    BOOL Run(int iParts, const std::function<void(int)>& job);

private:
    static UINT RunWorker(CCommonThread* pThread);
    void RunParts();

    std::vector<std::unique_ptr<CCommonThread>> m_workers;
    const std::function<void(int)>* m_pJob = nullptr;
    int m_iParts = 0;
    std::atomic<int> m_iNextPart{0};
    // Set when a worker did not finish in time.
    std::atomic<bool> m_bAbandoned{false};
};
