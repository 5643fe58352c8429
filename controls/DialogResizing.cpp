#include "controls/DialogResizing.h"

#include "controls/CollapsibleInterface.h"
#include "controls/StatusBarInDialog.h"
#include "shell/DialogMessages.h"

BEGIN_MESSAGE_MAP(CDialogResizing, CDialogRestorable)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_TIMER()
ON_MESSAGE(WM_SET_DIALOG_STATUS_TEXT, &CDialogResizing::OnSetDialogStatusText)
ON_MESSAGE(WM_PANELS_HEIGHT_CHANGED, &CDialogResizing::OnPanelsHeightChanged)
ON_MESSAGE(WM_PANEL_CONTROL_MOVED, &CDialogResizing::OnPanelControlMoved)
ON_MESSAGE(WM_PANEL_CONTROL_RESIZED, &CDialogResizing::OnPanelControlResized)
END_MESSAGE_MAP()

CDialogResizing::CDialogResizing(UINT nIDTemplate, CWnd* pParentWnd)
    : CDialogRestorable(nIDTemplate, pParentWnd), CLayoutResizing(this), CDialogWithStatus(this)
{
}

BOOL CDialogResizing::OnInitDialog()
{
    CDialogRestorable::OnInitDialog();
    CaptureLayout();
    CreateStatusLine();
    SetTimer(DIALOG_STATUS_TIMER_ID, DIALOG_STATUS_TIMER_MS);
    return TRUE;
}

int CDialogResizing::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    EnsureStatusLine();
    return CDialogRestorable::OnCreate(lpCreateStruct);
}

void CDialogResizing::OnDestroy()
{
    CDialogRestorable::OnDestroy();
    DestroyStatusLine();
}

void CDialogResizing::OnSize(UINT nType, int cx, int cy)
{
    OnSizeStatusLine(nType, &cx, &cy);
    Default();
    RepositionControls(nType, cx, cy);
    Invalidate(TRUE);
}

void CDialogResizing::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != DIALOG_STATUS_TIMER_ID)
        return;
    if (CStatusBarInDialog* pStatusLine = GetStatusLine())
        pStatusLine->OnTimerTick();
    Default();
}

LRESULT CDialogResizing::OnSetDialogStatusText(WPARAM wParam, LPARAM lParam)
{
    if (lParam)
        SetStatusText(CString(reinterpret_cast<const char*>(lParam)), static_cast<int>(wParam));
    return 0;
}

LRESULT CDialogResizing::OnPanelsHeightChanged(WPARAM wParam, LPARAM)
{
    AdjustReferenceHeights(PanelDelta(wParam));
    return 0;
}

LRESULT CDialogResizing::OnPanelControlMoved(WPARAM wParam, LPARAM lParam)
{
    OffsetControlTop(reinterpret_cast<HWND>(lParam), PanelDelta(wParam));
    return 0;
}

LRESULT CDialogResizing::OnPanelControlResized(WPARAM wParam, LPARAM lParam)
{
    OffsetControlHeight(reinterpret_cast<HWND>(lParam), PanelDelta(wParam));
    return 0;
}
