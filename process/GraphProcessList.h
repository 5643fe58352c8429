#pragma once

#include <atomic>

#include "platform/win/Array.h"
#include "platform/win/Types.h"

class CCommonThread;
class CGraph;
class CGraphProcess;
class CGraphProcessListContext;
class CWnd;

// A chain of processes that a graph group applies one after the other: each process takes the
// previous one's output. It runs either at once on the caller's thread (RunSync) or on a worker
// "Graph Process List" that reports to a window with WM_GRAPH_PROCESS_LIST (Start): wParam 0
// started (total = the number of processes), 2 one process done, 1 finished, lParam the handle of
// the chain's context. The "finished" of a chain that was not stopped hands the context over to
// the window, which takes output 0 and deletes the context; a stopped chain posts no "finished",
// and its context is gone, so a late notice of it names no context. The list owns its processes.
// Start, Stop and the list's entries belong to the GUI thread.
class CGraphProcessList : public CArray<CGraphProcess*>
{
public:
    CGraphProcessList() = default;
    // Clones of the other list's processes, null where one cannot be cloned; no run.
    CGraphProcessList(const CGraphProcessList& other);
    CGraphProcessList& operator=(const CGraphProcessList&) = delete;
    // Stops a chain still running (bounded), then deletes the processes.
    ~CGraphProcessList() override;

    int Add(CGraphProcess* pProcess) { return CArray<CGraphProcess*>::Add(pProcess); }
    // Null out of range.
    CGraphProcess* GetAt(int index) const;
    // Deletes the last process; false for an empty list.
    bool RemoveLast();

    // Runs the chain on a copy of the input, waiting for each process; on 0 *ppOutput receives
    // the last output, owned by the caller. A null entry gives 3, a failing process its code, and
    // nothing is stored then. The process names are not recorded on the result.
    int RunSync(CGraph* pInput, CGraph** ppOutput);
    // Starts the chain on a copy of the input on the worker, a chain still running being stopped
    // first; the owner hears its notices. Always true.
    bool Start(CGraph* pInput, CWnd* pOwner);
    bool IsIdle() const;
    // Asks the chain to stop and waits (bounded) for the worker's end; the context goes with it
    // unless the window holds it already. Always true.
    bool Stop();

    // The context of the running chain; null once it has been handed over, or without a run.
    CGraphProcessListContext* GetContext() const { return m_pContext; }
    CCommonThread* GetThread() const { return m_pThread; }

private:
    static UINT ThreadProcedure(CCommonThread* pThread);
    // Ends the worker of the last run and frees what it used; a worker that does not end within
    // its bound is lost and keeps its thread, context and processes for ever.
    void ReleaseRun(bool bAskToStop);

    CCommonThread* m_pThread = nullptr;
    // The worker hands it over to the window with an exchange, so that a stop at the same moment
    // never deletes a context the window already owns.
    std::atomic<CGraphProcessListContext*> m_pContext{nullptr};
};
