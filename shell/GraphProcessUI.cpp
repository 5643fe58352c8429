#include "shell/GraphProcessUI.h"

#include <algorithm>
#include <memory>
#include <new>

#include "controls/ProgressInStatus.h"
#include "data/Graph.h"
#include "foundation/Logger.h"
#include "platform/ui/CmdUI.h"
#include "process/GraphProcess.h"
#include "process/GraphProcessContext.h"
#include "process/GraphProcessMultipleInterface.h"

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
    if (pMultiple)
        pMultiple->SetProcess(Clone(pProcess));
    m_pProcess = pProcess;
    return m_pProcess->RunThread(pInput, m_pWnd);
}

void CGraphProcessUI::StopProcess()
{
    DeleteProgress();
    if (!m_pProcess)
        return;
    m_pProcess->StopAndRelease();
    delete m_pProcess;
    m_pProcess = nullptr;
}

bool CGraphProcessUI::IsCurrentRun(LPARAM lParam) const
{
    const CGraphProcessContext* pContext = m_pProcess ? m_pProcess->GetContext() : nullptr;
    // Handles are never reused, so an earlier run of the same process cannot pass for this one.
    return pContext && lParam != 0 && pContext->GetHandle() == lParam;
}

LRESULT CGraphProcessUI::OnProcessMessage(WPARAM wParam, LPARAM lParam)
{
    if (!IsCurrentRun(lParam))
        return 0;
    switch (wParam)
    {
    case GRAPH_PROCESS_NOTIFY_STARTED:
        DeleteProgress();
        m_pProgress =
            new (std::nothrow) CProgressInStatus(m_strProcessing, m_pProcess->GetContext()->GetTotal());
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
        const std::unique_ptr<CGraphProcess> pFinished(m_pProcess);
        m_pProcess = nullptr;
        DeleteProgress();
        CGraphProcessContext* pContext = pFinished->GetContext();
        CGraph* arrOutputs[CGraphProcessContextInterface::OUTPUT_SLOTS] = {};
        const int nOutputs = std::clamp(pContext->GetNumberOfOutputs(), 0,
                                        static_cast<int>(CGraphProcessContextInterface::OUTPUT_SLOTS));
        for (int i = 0; i < nOutputs; ++i)
            pContext->TakeOutput(&arrOutputs[i], i);
        OnProcessFinished(arrOutputs, nOutputs);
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
        delete ppOutputs[i];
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
