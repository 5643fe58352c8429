#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "platform/win/Types.h"

class CCommonThread;

// Bound of the wait for the workers to finish their chunks of one run.
inline constexpr DWORD WORKER_TEAM_WAIT_MS = 30000;

// A few worker threads that share the chunks of a job with the thread that runs it. A chunk writes
// only what is its own, so the result is the same however the chunks fall to the threads.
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

    // Calls job(chunk) once for every chunk from 0 to iChunks - 1, on the caller and the workers,
    // and returns when every chunk is done. A worker that cannot be started leaves its chunks to the
    // others. FALSE, with a log line, when a worker did not finish within WORKER_TEAM_WAIT_MS.
    // The job must not throw.
    BOOL Run(int iChunks, const std::function<void(int)>& job);

private:
    static UINT RunWorker(CCommonThread* pThread);
    void RunChunks();

    std::vector<std::unique_ptr<CCommonThread>> m_workers;
    const std::function<void(int)>* m_pJob = nullptr;
    int m_iChunks = 0;
    std::atomic<int> m_iNextChunk{0};
    // Set when a worker did not finish in time.
    std::atomic<bool> m_bAbandoned{false};
};
