#include "process/DialogDoingProcess.h"

#include <climits>

#include "platform/ui/Button.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/Static.h"
#include "platform/win/Time.h"
#include "process/GraphProcessContextInterface.h"
#include "resources/Resource.h"

namespace
{
// The template's 166 x 57 dialog units at 1.5 x 1.625 pixels a unit.
constexpr int TEMPLATE_WIDTH = 249;
constexpr int TEMPLATE_HEIGHT = 93;
const CRect ELAPSED_TIME_RECT(10, 10, 122, 26);
const CRect ESTIMATED_TIME_RECT(127, 10, 239, 26);
const CRect PROGRESS_RECT(10, 32, 239, 50);
const CRect STOP_RECT(87, 61, 162, 84);

// The update pass of the controls runs on every message; the timer makes sure messages come while
// the user does nothing.
constexpr UINT_PTR UPDATE_TIMER_ID = 1;
constexpr UINT UPDATE_PERIOD_MS = 100;

constexpr COLORREF PROGRESS_BACKGROUND = RGB(0xC0, 0xC0, 0xC0);
constexpr COLORREF PROGRESS_START = RGB(0x00, 0xFF, 0x00);
constexpr COLORREF PROGRESS_END = RGB(0x00, 0x80, 0x00);
} // namespace

BEGIN_MESSAGE_MAP(CDialogDoingProcess, CZoltDialog)
ON_UPDATE_COMMAND_UI(IDC_PROGRESS_DOING_PROCESS, &CDialogDoingProcess::OnUpdateProgress)
ON_UPDATE_COMMAND_UI(IDC_STATIC_DOING_PROCESS_ELAPSED_TIME, &CDialogDoingProcess::OnUpdateElapsedTime)
ON_UPDATE_COMMAND_UI(IDC_STATIC_DOING_PROCESS_ESTIMATED_TIME, &CDialogDoingProcess::OnUpdateEstimatedTime)
END_MESSAGE_MAP()

CDialogDoingProcess::CDialogDoingProcess(CGraphProcessContextInterface* pContext, int iStartClock)
    : CZoltDialog(IDD_DIALOG_DOING_PROCESS, nullptr), m_pContext(pContext), m_iStartClock(iStartClock)
{
    SetTemplateSize(TEMPLATE_WIDTH, TEMPLATE_HEIGHT);
    AddItem("Static", "Elapsed Time:", SS_LEFT, ELAPSED_TIME_RECT, IDC_STATIC_DOING_PROCESS_ELAPSED_TIME);
    AddItem("Static", "Estimated Time:", SS_LEFT, ESTIMATED_TIME_RECT,
            IDC_STATIC_DOING_PROCESS_ESTIMATED_TIME);
    AddItem(PROGRESS_CLASS, "", 0, PROGRESS_RECT, IDC_PROGRESS_DOING_PROCESS);
    AddItem("Button", "&Stop", BS_PUSHBUTTON | WS_TABSTOP, STOP_RECT, IDCANCEL);
}

void CDialogDoingProcess::DoDataExchange(CDataExchange* pDX)
{
    CZoltDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PROGRESS_DOING_PROCESS, m_progressBar);
}

BOOL CDialogDoingProcess::OnInitDialog()
{
    CZoltDialog::OnInitDialog();
    SetWindowText("Doing process...");
    m_progressBar.SetCreatePalette(TRUE);
    m_progressBar.SetBkColor(PROGRESS_BACKGROUND);
    m_progressBar.SetGradientColors(PROGRESS_START, PROGRESS_END);
    m_progressBar.ShowWindow(SW_SHOW);
    m_progressBar.SetRange32(0, 100);
    m_progressBar.Invalidate();
    m_progressBar.SetStep(1);
    m_progressBar.Invalidate();
    m_progressBar.SetPos(0);
    m_progressBar.Invalidate();
    SetTimer(UPDATE_TIMER_ID, UPDATE_PERIOD_MS);
    return TRUE;
}

int CDialogDoingProcess::GetElapsedMs() const
{
    return GetProcessClock() - m_iStartClock;
}

CString CDialogDoingProcess::FormatTime(int iMilliseconds)
{
    const int iMs = iMilliseconds > 0 ? iMilliseconds : 0;
    const int iMinutes = iMs / 60000;
    CString strTime;
    strTime.Format("%d:%02d", iMinutes, iMs / 1000 - iMinutes * 60);
    return strTime;
}

CString CDialogDoingProcess::FormatEstimate(int iElapsedMs, int iDone, int iTotal)
{
    if (iDone <= 0 || iTotal <= 0)
        return "--:--";
    const double lfEstimate = iElapsedMs / (static_cast<double>(iDone) / iTotal);
    return FormatTime(lfEstimate < INT_MAX ? static_cast<int>(lfEstimate) : INT_MAX);
}

void CDialogDoingProcess::OnUpdateProgress(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    const int iDone = m_pContext ? m_pContext->GetDone() : 0;
    const int iTotal = m_pContext ? m_pContext->GetTotal() : 0;
    m_progressBar.SetPos(iTotal > 0 ? static_cast<int>(static_cast<long long>(iDone) * 100 / iTotal) : 0);
    m_progressBar.Invalidate(TRUE);
    if (iTotal > 0 && iDone >= iTotal)
        OnOK();
}

void CDialogDoingProcess::OnUpdateElapsedTime(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    pCmdUI->SetText("Elapsed Time: " + FormatTime(GetElapsedMs()));
}

void CDialogDoingProcess::OnUpdateEstimatedTime(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    const int iDone = m_pContext ? m_pContext->GetDone() : 0;
    const int iTotal = m_pContext ? m_pContext->GetTotal() : 0;
    pCmdUI->SetText("Estimated Time: " + FormatEstimate(GetElapsedMs(), iDone, iTotal));
}

int ShowDoingProcessDialog(CGraphProcessContextInterface* pContext, int iStartClock)
{
    CDialogDoingProcess dialog(pContext, iStartClock);
    return static_cast<int>(dialog.DoModal());
}
