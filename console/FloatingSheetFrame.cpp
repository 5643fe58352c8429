#include "console/FloatingSheetFrame.h"

#include "controls/StatusBarInDialog.h"
#include "platform/ui/Icon.h"
#include "resources/Resource.h"

namespace
{
constexpr UINT STATUS_TICK_MS = 200;
} // namespace

BEGIN_MESSAGE_MAP(CFloatingSheetFrame, CFrameWnd)
ON_WM_SIZE()
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CFloatingSheetFrame::CFloatingSheetFrame() : CDialogWithStatus(this) {}

CFloatingSheetFrame::~CFloatingSheetFrame() = default;

void CFloatingSheetFrame::AttachSheet(CWnd* pSheet, UINT_PTR nTimerID)
{
    m_pSheetWnd = pSheet;
    m_nTimerID = nTimerID;
    CRect rectSheet;
    pSheet->GetWindowRect(&rectSheet);
    // A top-level frame's client area is its window's layout area: the sheet's size is the frame's.
    SetWindowPos(nullptr, 0, 0, rectSheet.Width(), rectSheet.Height(),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    pSheet->SetWindowPos(nullptr, 0, 0, rectSheet.Width(), rectSheet.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    CreateStatusLine();
    SetTimer(m_nTimerID, STATUS_TICK_MS);
    SetIcon(LoadIcon(nullptr, MAKEINTRESOURCEA(IDI_ICON_MAIN)), TRUE);
}

void CFloatingSheetFrame::OnSize(UINT nType, int cx, int cy)
{
    OnSizeStatusLine(nType, &cx, &cy);
    CFrameWnd::OnSize(nType, cx, cy);
    if (m_pSheetWnd && m_pSheetWnd->GetSafeHwnd())
        m_pSheetWnd->SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CFloatingSheetFrame::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == m_nTimerID && GetStatusLine())
        GetStatusLine()->OnTimerTick();
}

void CFloatingSheetFrame::OnDestroy()
{
    if (m_nTimerID)
        KillTimer(m_nTimerID);
    m_pSheetWnd = nullptr;
    CFrameWnd::OnDestroy();
}
