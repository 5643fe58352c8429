#pragma once

#include "controls/DialogCollapsible.h"
#include "shell/CaptureWndMessages.h"
#include "shell/GraphProcessUI.h"
#include "shell/TabControlPageInterface.h"
#include "shell/ToolTipInterface.h"

// The base of the program's dialogs: logs every command with symbolic names, updates its controls
// from their conditions on every message, owns a tooltip, refreshes its children on request and
// lets other threads enable its controls through posted messages; runs image processes in the
// background. GUI thread only.
class CZoltDialog : public CDialogCollapsible,
                    public CCaptureWndMessages,
                    public CTabControlPageInterface,
                    public CToolTipInterface,
                    public CGraphProcessUI
{
public:
    CZoltDialog(UINT nIDTemplate = 0, CWnd* pParentWnd = nullptr);

    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnInitDialog() override;
    virtual void ShowTabPage(int nCmdShow);
    // The name of the most derived class in the command log; derived dialogs answer their own.
    virtual const char* GetRuntimeClassName() const { return "CZoltDialog"; }

protected:
    // A dialog that places itself (a restorable one) answers FALSE.
    virtual BOOL IsCentredAtStart() const { return TRUE; }

    void OnShowWindow(BOOL bShow, UINT nStatus);
    // The framework's colours, then the tab page's (CTabControlPageInterface).
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    LRESULT OnBroadcastRefresh(WPARAM wParam, LPARAM lParam);
    LRESULT OnEnableDlgItem(WPARAM wParam, LPARAM lParam);
    LRESULT OnEnableAllChildren(WPARAM wParam, LPARAM lParam);
    LRESULT OnToolTipNotify(WPARAM wParam, LPARAM lParam);
    void OnUpdateItemRange(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()
};

// The symbolic name of a command or control id for the command log lines.
CString GetCommandIdName(int nID);
