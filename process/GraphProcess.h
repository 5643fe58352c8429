#pragma once

#include "platform/ui/Object.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"
#include "process/GraphProcessContext.h"

class CCommonThread;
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
class CGraphProcess : public CObject
{
public:
    CGraphProcess() = default;
    // The run state is never copied.
    explicit CGraphProcess(const CGraphProcess* pOther);
    CGraphProcess(const CGraphProcess&) = delete;
    CGraphProcess& operator=(const CGraphProcess&) = delete;
    // Waits for a run still going (bounded), then deletes the context with any output not taken.
    // A run must have ended, or been stopped with StopAndRelease, before a derived process is
    // destroyed: its own members go before this wait.
    ~CGraphProcess() override;

    const char* GetRuntimeClassName() const override { return "CGraphProcess"; }

    // The work, on the worker thread: declares its steps with SetTotal, calls StepProgress once
    // per step and returns at once when it answers false, and ends with SetFinished (true) once
    // its outputs are complete. Wrong kinds of input record 1, a missing input 2.
    virtual void Process(CGraphProcessContextInterface* pContext);
    virtual CString GetName() const { return CString(); }
    virtual int GetNumberOfOutputs() const { return 1; }
    // A new process of the same class with the same parameters, made with that class's copy
    // constructor; null here. Each class that can be replayed on other graphs overrides it.
    virtual CGraphProcess* CreateClone() const { return nullptr; }

    // Runs the process on its worker and waits for it; on 0 *ppOutput, which must hold null,
    // receives output 0, owned by the caller. With bShowProgressDialog a run that is slow (see
    // ShouldShowProgressDialog) shows the progress dialog, whose cancel stops it.
    int Run(CGraph* pInput, CGraph** ppOutput, bool bShowProgressDialog);
    // Starts a run and returns at once; the owner, when given, hears its notifications.
    bool RunThread(CGraph* pInput, CWnd* pOwner);
    bool IsRunning() const;
    // Moves output 0 of the last run to *ppOutput, which must hold null; 3 without a context.
    int TakeResult(CGraph** ppOutput);
    // Asks a run still going to stop and waits for its end, then deletes thread and context.
    bool StopAndRelease();
    // One unit of work done, on the worker; false when the process must stop at once.
    bool StepProgress(CGraphProcessContextInterface* pContext);

    CCommonThread* GetThread() const { return m_pThread; }
    CGraphProcessContext* GetContext() const { return m_pContext; }

    // Whether a waiting Run shows its progress dialog now: only when asked to, for a process that
    // has declared its steps and, later than two seconds after the start, has done less than half.
    static bool ShouldShowProgressDialog(bool bShowProgressDialog, int iDone, int iTotal, int iElapsedMs);
    static void SetDoingProcessDialog(DoingProcessDialogFunction pFunction);

    CCommonThread* m_pThread = nullptr;
    CGraphProcessContext* m_pContext = nullptr;

private:
    static UINT ThreadProcedure(CCommonThread* pThread);
    // Stops nothing unless asked; a worker that does not end within its bound keeps its thread
    // and context, which are then given up rather than freed under it.
    void ReleaseRun(bool bAskToStop, const char* pszCaller);
    void AbandonRun(const char* pszCaller);
};

// A new process of the same class as the given one with the same parameters; null for null or a
// class that cannot be copied.
CGraphProcess* Clone(const CGraphProcess* pProcess);
