#pragma once

#include "platform/win/String.h"
#include "platform/win/Types.h"

class CCmdUI;
class CGraph;
class CGraphProcess;
class CGraphProcessMultipleInterface;
class CProgressInStatus;
class CWnd;

// The part of a dialog, page or sheet that runs one image process at a time in the background for
// its window: the run's notifications (WM_GRAPH_PROCESS) come to the window, which hands them to
// OnProcessMessage; a progress bar shows in the main frame's status bar while the run goes on, and
// the outputs reach OnProcessFinished when it has finished. GUI thread only.
class CGraphProcessUI
{
public:
    explicit CGraphProcessUI(CWnd* pWnd) : m_pWnd(pWnd) {}
    CGraphProcessUI(const CGraphProcessUI&) = delete;
    CGraphProcessUI& operator=(const CGraphProcessUI&) = delete;
    // A run still going is stopped: its worker must not outlive the process.
    virtual ~CGraphProcessUI();

    // Takes the process over and starts it on the input, a run still going being stopped first.
    // With pMultiple a copy of the process is kept there for later use on other images. FALSE
    // without a process, or when the run could not start (the process is then deleted).
    bool StartProcess(CGraphProcess* pProcess, CGraph* pInput, CGraphProcessMultipleInterface* pMultiple);
    // Stops the run and waits (bounded) for its end; its outputs go and no notice of it counts.
    void StopProcess();
    // From StartProcess until the run's finished notice has been handled or StopProcess.
    bool IsProcessing() const { return m_pProcess != nullptr; }

    // The body of the window's WM_GRAPH_PROCESS: wParam 0 started, 2 one step done, 1 finished;
    // lParam the handle of the run's context. A notice that does not name the current run (an
    // earlier run's, or a stopped run's finished without a context) is ignored. Returns 0.
    LRESULT OnProcessMessage(WPARAM wParam, LPARAM lParam);
    // A run has finished: the array holds its outputs, null where it made none; the window takes
    // them over. The run no longer counts as processing, so a new one may be started from here.
    virtual void OnProcessFinished(CGraph** ppOutputs, int nOutputs);

    // The update handler shared by the commands that only make sense while no process runs.
    void OnUpdateNotProcessing(CCmdUI* pCmdUI);

    // The text beside the progress bar.
    CString m_strProcessing = "Processing...";

protected:
    CWnd* m_pWnd;
    CProgressInStatus* m_pProgress = nullptr;
    CGraphProcess* m_pProcess = nullptr;

private:
    // The current run's notice; false for any other.
    bool IsCurrentRun(LPARAM lParam) const;
    void DeleteProgress();
};
