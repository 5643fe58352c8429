#include "foundation/Logger.h"
#include "litho/DialogRescaleLithography.h"
#include "litho/LithoCodeManager.h"
#include "litho/LithoCodeView.h"
#include "litho/LithoDesignDoc.h"
#include "litho/LithoDesignView.h"
#include "litho/MainLithoFrame.h"
#include "litho/instructions/LithoInstBlock.h"
#include "litho/run/LithoRuntime.h"
#include "litho/run/LithoThread.h"
#include "platform/ui/CmdUI.h"
#include "platform/win/Time.h"

namespace
{
constexpr DWORD IDLE_POLL_MS = 1;

constexpr const char* EMPTY_PROGRAM_TEXT = "The program is empty: plot a figure or apply a code first";
constexpr const char* NOTHING_RUNS_TEXT = "Nothing is running to pause";
constexpr const char* PAUSED_TEXT = "Paused: Go or a step goes on from here";
constexpr const char* RESTARTED_TEXT = "The next run starts at the beginning of the program";
} // namespace

void CMainLithoFrame::RunGo(bool bSimulate)
{
    if (m_pProgramThread)
        m_pProgramThread->Go(bSimulate);
}

void CMainLithoFrame::RunStepOver(bool bSimulate)
{
    if (m_pProgramThread)
        m_pProgramThread->StepOver(bSimulate);
}

void CMainLithoFrame::RunStepInto(bool bSimulate)
{
    if (m_pProgramThread)
        m_pProgramThread->StepInto(bSimulate);
}

void CMainLithoFrame::RunPause()
{
    if (m_pProgramThread)
        m_pProgramThread->Pause();
}

void CMainLithoFrame::SetProgram(CLithoInstBlock* pBlock)
{
    if (pBlock && m_pProgramThread)
        m_pProgramThread->SetProgram(pBlock);
}

void CMainLithoFrame::RunSimulated(void (CMainLithoFrame::*pRun)(bool))
{
    if (m_pCodeView && !m_pCodeView->ConfirmPendingChanges())
        return;
    if (m_pLithoCodeManager->IsProgramEmpty())
    {
        SetStatusText(EMPTY_PROGRAM_TEXT, 0, TRUE);
        return;
    }
    if (m_pDesignView)
        m_pDesignView->RedrawAll();
    // What an earlier run command said no longer holds; another window's text stays.
    const CString shown = GetStatusText(0);
    for (const char* pszText : {EMPTY_PROGRAM_TEXT, NOTHING_RUNS_TEXT, PAUSED_TEXT, RESTARTED_TEXT})
        if (shown == pszText)
            SetStatusText("", 0, TRUE);
    (this->*pRun)(true);
}

void CMainLithoFrame::OnRunGo()
{
    RunSimulated(&CMainLithoFrame::RunGo);
}

void CMainLithoFrame::OnRunStepOver()
{
    RunSimulated(&CMainLithoFrame::RunStepOver);
}

void CMainLithoFrame::OnRunStepInto()
{
    RunSimulated(&CMainLithoFrame::RunStepInto);
}

void CMainLithoFrame::OnRunPause()
{
    const bool bRunning = m_pProgramThread && (!m_pProgramThread->IsPaused() || m_pProgramThread->IsBusy());
    RunPause();
    SetStatusText(bRunning ? PAUSED_TEXT : NOTHING_RUNS_TEXT, 0, TRUE);
}

void CMainLithoFrame::OnRunRestart()
{
    RunRestart();
    SetStatusText(m_pLithoCodeManager->IsProgramEmpty() ? EMPTY_PROGRAM_TEXT : RESTARTED_TEXT, 0, TRUE);
}

void CMainLithoFrame::OnUpdateRunPause(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_pProgramThread && m_pProgramThread->IsPaused() && !m_pProgramThread->IsBusy() ? 1 : 0);
}

bool CMainLithoFrame::WaitUntilIdle(const char* pszCaller)
{
    const ULONGLONG ulStart = GetTickCount64();
    while (m_pProgramThread->IsBusy())
    {
        if (GetTickCount64() - ulStart >= LITHO_THREAD_WAIT_MS)
        {
            LogMessage("[%s] The lithography thread did not leave its instruction within %lu ms", pszCaller,
                       static_cast<unsigned long>(LITHO_THREAD_WAIT_MS));
            return false;
        }
        Sleep(IDLE_POLL_MS);
    }
    return true;
}

void CMainLithoFrame::RunRestart()
{
    if (!m_pProgramThread)
        return;
    LithoNode_t* pNext = m_pProgramThread->m_pNext;
    m_pProgramThread->Pause();
    if (!WaitUntilIdle("CMainLithoFrame::RunRestart"))
        return;
    m_pProgramThread->Restart();
    if (LithoRestartProgram(m_pLithoCodeManager->GetRuntimeRecord(), &pNext))
    {
        m_pProgramThread->m_pNext = pNext;
        if (m_pCodeView)
        {
            m_pCodeView->ClearHighlight();
            m_pCodeView->UpdateTitle();
        }
    }
    if (m_pDesignView)
        m_pDesignView->Invalidate(TRUE);
}

void CMainLithoFrame::OnInvert()
{
    CLithoInstBlock* pProgram = m_pLithoCodeManager->GetProgram();
    if (!pProgram || !m_pCodeView || !m_pCodeView->ConfirmPendingChanges())
        return;
    // Confirming may have compiled the program anew.
    pProgram = m_pLithoCodeManager->GetProgram();
    if (!pProgram)
        return;
    pProgram->ReverseChildren();
    m_pCodeView->SetSourceText(pProgram->GetSourceCode(0, true));
    m_pCodeView->Compile(false, true);
}

void CMainLithoFrame::OnRescale()
{
    if (!m_pLithoCodeManager->GetProgram() || !m_pCodeView || !m_pCodeView->ConfirmPendingChanges())
        return;
    // Confirming may have compiled the program anew.
    CLithoInstBlock* pProgram = m_pLithoCodeManager->GetProgram();
    if (!pProgram)
        return;
    const CLithoDesignDoc* pDoc = GetDesignDocument();
    CLithoInstBlock* pSelection = pDoc ? pDoc->GetSelection() : nullptr;
    CDialogRescaleLithography dialog(m_pDesignView ? static_cast<CWnd*>(m_pDesignView) : this);
    dialog.SetTarget(pSelection && !pSelection->IsEmpty() ? pSelection : pProgram);
    const CString before = m_pCodeView->GetSourceText();
    if (dialog.DoModal() != IDOK)
        return;
    if (m_pDesignView)
        m_pDesignView->PushUndo();
    const CString text = pProgram->GetSourceCode(0, false);
    m_pCodeView->SetSourceText(text.IsEmpty() ? before : text);
    m_pCodeView->Compile(false, true);
}

void CMainLithoFrame::OnRotate()
{
    // From another window of the face the design window turns the figures all the same.
    if (m_pDesignView)
        m_pDesignView->OnRotate();
}

void CMainLithoFrame::OnUpdateRotate(CCmdUI* pCmdUI)
{
    const CLithoInstBlock* pProgram = m_pLithoCodeManager->GetProgram();
    pCmdUI->Enable(pProgram && !pProgram->IsEmpty() ? TRUE : FALSE);
}
