#pragma once

#include "foundation/CommonThread.h"
#include "platform/ui/Object.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"
#include "process/GraphProcessContext.h"

class CGraph;
class CWnd;

// The longest a waiting Run accepts no sign of life from its worker (its start, a step): then it
// asks the worker to stop.
inline constexpr int GRAPH_PROCESS_SILENCE_TIMEOUT_MS = 30000;

// Shows the modal progress dialog of a waiting Run over the context of the run, given the clock
// value at its start; answers IDCANCEL when the user asked to stop. The window layer installs it.
using DoingProcessDialogFunction = int (*)(CGraphProcessContextInterface* pContext, int iStartClock);

// An operation that makes one or two new graphs out of an input graph, which it never changes. The
// parameters are fields of each process class; a run happens on a worker thread "Graph Process"
// and shares its state with the caller through a context. Process classes have a constructor
// taking their parameters and one taking a pointer to a process of the same class, which copies
// the parameters and never the run state.
// The worker runs a copy of the process on a copy of the input, both held by the run's context:
// a worker that does not end within its stop bound is lost, and its thread and context are kept
// with those copies, never freed, while the caller's process and input may go at once.
class CGraphProcess : public CObject
{
public:
    CGraphProcess() = default;
    // The run state is never copied.
    explicit CGraphProcess(const CGraphProcess* pOther);
    CGraphProcess(const CGraphProcess&) = delete;
    CGraphProcess& operator=(const CGraphProcess&) = delete;
    // Waits for a run still going (bounded), then deletes the context with any output not taken;
    // a run still going then is lost (see above).
    ~CGraphProcess() override;

    const char* GetRuntimeClassName() const override { return "CGraphProcess"; }

    // The work, on the worker thread: declares its steps with SetTotal, calls StepProgress once
    // per step and returns at once when it answers false, and ends with SetFinished (true) once
    // its outputs are complete. Wrong kinds of input record 1, a missing input 2.
    virtual void Process(CGraphProcessContextInterface* pContext);
    virtual CString GetName() const { return CString(); }
    virtual int GetNumberOfOutputs() const { return 1; }
    // A new process of the same class with the same parameters, made with that class's copy
    // constructor; null here. Each class that can be replayed on other graphs overrides it; a
    // process without one cannot run.
    virtual CGraphProcess* CreateClone() const { return nullptr; }
    // The worker's own copy of the input, owned by the caller: a curve of its own kind, or an
    // image; null for a kind without a copy, which this process then cannot take.
    virtual CGraph* CopyInput(const CGraph* pInput) const;

    // Runs the process on its worker and waits for it; on 0 *ppOutput, which must hold null,
    // receives output 0, owned by the caller. With bShowProgressDialog a run that is slow (see
    // ShouldShowProgressDialog) shows the progress dialog, whose cancel stops it. 4 for a run
    // that could not start, was stopped, or was lost.
    int Run(CGraph* pInput, CGraph** ppOutput, bool bShowProgressDialog);
    // Starts a run and returns at once; the owner, when given, hears its notifications. False,
    // with a log line, when the process or its input has no copy for the worker.
    bool RunThread(CGraph* pInput, CWnd* pOwner);
    bool IsRunning() const;
    // Moves output 0 of the last run to *ppOutput, which must hold null; 3 without a context.
    int TakeResult(CGraph** ppOutput);
    // Asks a run still going to stop and waits for its end, then deletes thread and context;
    // false when the run was lost.
    bool StopAndRelease();
    // One unit of work done, on the worker; false when the process must stop at once.
    bool StepProgress(CGraphProcessContextInterface* pContext);

    CCommonThread* GetThread() const { return m_pThread; }
    CGraphProcessContext* GetContext() const { return m_pContext; }

    // Whether a waiting Run shows its progress dialog now: only when asked to, for a process that
    // has declared its steps and, later than two seconds after the start, has done less than half.
    static bool ShouldShowProgressDialog(bool bShowProgressDialog, int iDone, int iTotal, int iElapsedMs);
    static void SetDoingProcessDialog(DoingProcessDialogFunction pFunction);
    // The stop time-out of the threads of the next runs (COMMON_THREAD_STOP_TIMEOUT_MS at first).
    void SetStopTimeout(DWORD dwMilliseconds) { m_dwStopTimeout = dwMilliseconds; }

    CCommonThread* m_pThread = nullptr;
    CGraphProcessContext* m_pContext = nullptr;

private:
    static UINT ThreadProcedure(CCommonThread* pThread);
    // Whether the worker has ended, waiting for it within its stop bound.
    bool WaitForWorkerEnd() const;
    // Stops nothing unless asked; false when the worker did not end within its bound and the run
    // was lost.
    bool ReleaseRun(bool bAskToStop, const char* pszCaller);
    void LoseRun(const char* pszCaller);

    DWORD m_dwStopTimeout = COMMON_THREAD_STOP_TIMEOUT_MS;
};

// A new process of the same class as the given one with the same parameters; null for null or a
// class that cannot be copied.
CGraphProcess* Clone(const CGraphProcess* pProcess);
