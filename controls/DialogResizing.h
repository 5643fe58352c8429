#pragma once

#include "controls/DialogRestorable.h"
#include "controls/DialogWithStatus.h"
#include "controls/LayoutResizing.h"

// The timer of the status line's scrolling.
inline constexpr UINT_PTR DIALOG_STATUS_TIMER_ID = 43538;
inline constexpr UINT DIALOG_STATUS_TIMER_MS = 200;

// The base of the program's resizable dialogs: the controls keep their proportions at every
// size (and follow the dialog's collapsible panels), the placement is restored, and a maximised
// dialog shows a status line along its bottom, which the controls leave free. Derived dialogs
// call OnInitDialog of this class first; a derived dialog's own timers reach it only through its
// own WM_TIMER line. GUI thread only.
class CDialogResizing : public CDialogRestorable, public CLayoutResizing, public CDialogWithStatus
{
public:
    explicit CDialogResizing(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;
    const char* GetRuntimeClassName() const override { return "CDialogResizing"; }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnSize(UINT nType, int cx, int cy);
    void OnTimer(UINT_PTR nIDEvent);
    LRESULT OnSetDialogStatusText(WPARAM wParam, LPARAM lParam);
    LRESULT OnPanelsHeightChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnPanelControlMoved(WPARAM wParam, LPARAM lParam);
    LRESULT OnPanelControlResized(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};
