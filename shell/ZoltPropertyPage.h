#pragma once

#include "platform/ui/PropertyPage.h"
#include "shell/CaptureWndMessages.h"
#include "shell/GraphProcessUI.h"
#include "shell/ToolTipInterface.h"

// The base of the program's property pages: logs every command with symbolic names, updates its
// controls from their conditions on every message, owns a tooltip and refreshes its children when
// it becomes active or is asked to, and runs image processes in the background. GUI thread only.
class CZoltPropertyPage : public CPropertyPage,
                          public CCaptureWndMessages,
                          public CToolTipInterface,
                          public CGraphProcessUI
{
public:
    explicit CZoltPropertyPage(UINT nIDTemplate = 0, UINT nIDCaption = 0, DWORD dwSize = 0);

    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    // The name of the most derived class in the command log; derived pages answer their own.
    virtual const char* GetRuntimeClassName() const { return "CZoltPropertyPage"; }
    // Pages that carry out a step of a longer process: its progress on the page (kind 0 shows it
    // with the range 0 to iValue, 1 hides and resets it, 2 steps it), the step carried out without
    // the user, and the step stopped while it runs. Nothing in the base.
    virtual void OnWizardProgress(int /*iKind*/, int /*iValue*/) {}
    virtual void PageDone() {}
    virtual void StopProcess() {}

    // TRUE once the page's first initialisation has run.
    BOOL m_bInitialized = FALSE;

protected:
    LRESULT OnBroadcastRefresh(WPARAM wParam, LPARAM lParam);
    LRESULT OnToolTipNotify(WPARAM wParam, LPARAM lParam);
    void OnUpdateItemRange(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()
};
