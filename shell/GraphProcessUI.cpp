#include "shell/GraphProcessUI.h"

#include <new>

#include "controls/ProgressInStatus.h"
#include "foundation/Logger.h"
#include "foundation/ZoltMessages.h"
#include "platform/ui/CmdUI.h"
#include "shell/GraphProcessRun.h"

CGraphProcessUI::~CGraphProcessUI()
{
    StopProcess();
}

bool CGraphProcessUI::StartProcess(CGraphProcess* pProcess, CGraph* pInput,
                                   CGraphProcessMultipleInterface* pMultiple)
{
    if (!pProcess)
        return false;
    StopProcess();
    m_pProcess = pProcess;
    if (StartGraphProcessRun(m_pProcess, pInput, m_pWnd, pMultiple))
        return true;
    // A run that did not start sends no notice: the window must not wait for one.
    StopProcess();
    return false;
}

void CGraphProcessUI::StopProcess()
{
    DeleteProgress();
    if (!m_pProcess)
        return;
    DeleteGraphProcessRun(m_pProcess);
    m_pProcess = nullptr;
}

bool CGraphProcessUI::IsCurrentRun(LPARAM lParam) const
{
    // Handles are never reused, so an earlier run of the same process cannot pass for this one.
    return lParam != 0 && GetGraphProcessRunHandle(m_pProcess) == lParam;
}

LRESULT CGraphProcessUI::OnProcessMessage(WPARAM wParam, LPARAM lParam)
{
    if (!IsCurrentRun(lParam))
        return 0;
    switch (wParam)
    {
    case GRAPH_PROCESS_NOTIFY_STARTED:
        DeleteProgress();
        m_pProgress = new (std::nothrow) CProgressInStatus(m_strProcessing, GetGraphProcessRunTotal(lParam));
        if (!m_pProgress)
            LogMessage("[CGraphProcessUI::OnProcessMessage] Out of memory for the progress bar");
        break;
    case GRAPH_PROCESS_NOTIFY_PROGRESS:
        if (m_pProgress)
            m_pProgress->StepIt(false);
        break;
    case GRAPH_PROCESS_NOTIFY_FINISHED:
    {
        // Detached first: the window may start its next run, or go, in OnProcessFinished.
        CGraphProcess* pFinished = m_pProcess;
        m_pProcess = nullptr;
        DeleteProgress();
        CGraph* arrOutputs[GRAPH_PROCESS_OUTPUT_SLOTS] = {};
        const int nOutputs = TakeGraphProcessOutputs(pFinished, arrOutputs);
        OnProcessFinished(arrOutputs, nOutputs);
        DeleteGraphProcessRun(pFinished);
        break;
    }
    default:
        break;
    }
    return 0;
}

void CGraphProcessUI::OnProcessFinished(CGraph** ppOutputs, int nOutputs)
{
    // A window that does not take the outputs leaves nothing behind.
    for (int i = 0; ppOutputs && i < nOutputs; ++i)
    {
        DeleteGraph(ppOutputs[i]);
        ppOutputs[i] = nullptr;
    }
}

void CGraphProcessUI::OnUpdateNotProcessing(CCmdUI* pCmdUI)
{
    if (pCmdUI)
        pCmdUI->Enable(IsProcessing() ? FALSE : TRUE);
}

void CGraphProcessUI::DeleteProgress()
{
    delete m_pProgress;
    m_pProgress = nullptr;
}
