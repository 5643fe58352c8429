#pragma once

#include "platform/kits/ProgressCtrlX.h"
#include "platform/win/String.h"
#include "shell/ZoltDialog.h"

class CCmdUI;
class CGraphProcessContextInterface;

// The modal "Doing process..." dialog of a long process run: the part of the work done as a
// progress bar, the time elapsed since the run started and an estimate of the whole run's time,
// and Stop. It closes itself with IDOK once the work is done; Stop ends it with IDCANCEL. The
// counts are read from the run's context as the worker writes them (atomics, no lock), the time
// from the monotonic clock. GUI thread only.
class CDialogDoingProcess : public CZoltDialog
{
public:
    // The context stays the caller's; iStartClock is GetProcessClock at the run's start.
    CDialogDoingProcess(CGraphProcessContextInterface* pContext, int iStartClock);

    const char* GetRuntimeClassName() const override { return "CDialogDoingProcess"; }
    BOOL OnInitDialog() override;

    // "m:ss" of a time in milliseconds; a negative time reads 0:00.
    static CString FormatTime(int iMilliseconds);
    // The whole run's estimated time after the elapsed time with done of total steps; "--:--"
    // while nothing is done.
    static CString FormatEstimate(int iElapsedMs, int iDone, int iTotal);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnUpdateProgress(CCmdUI* pCmdUI);
    void OnUpdateElapsedTime(CCmdUI* pCmdUI);
    void OnUpdateEstimatedTime(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    int GetElapsedMs() const;

    CProgressCtrlX m_progressBar;
    CGraphProcessContextInterface* m_pContext;
    int m_iStartClock;
};

// What the process framework shows over a slow run (CGraphProcess::SetDoingProcessDialog): the
// dialog's answer, IDCANCEL when the user asked to stop.
int ShowDoingProcessDialog(CGraphProcessContextInterface* pContext, int iStartClock);
