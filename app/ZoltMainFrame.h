#pragma once

#include "platform/ui/MDIFrameWnd.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CCmdUI;
class CStatusBar;

// The base of the three main frames (representation, acquisition, lithography): their status bar
// with its equal panes, the log line of every menu command, the message boxes that other threads
// ask for, and the help commands. The frames live from start-up to the end of the run; the
// application forgets each one as its window goes.
class CZoltMainFrame : public CMDIFrameWnd
{
public:
    CZoltMainFrame();
    ~CZoltMainFrame() override;

    // The class named in the log lines of commands.
    virtual const char* GetRuntimeClassName() const { return "CZoltMainFrame"; }

    // Makes the status bar with that many equal panes; FALSE when it cannot be made.
    virtual BOOL CreateStatusBar(int nPanes);
    // Divides the bar into equal panes over the frame's client width; with bEnableAll every pane
    // is enabled. Nothing while the application closes.
    virtual void SetStatusPanes(int nPanes, BOOL bEnableAll);
    // The frame's own resource id; 0 in the base.
    virtual UINT GetDefaultResourceID() const { return 0; }

    // Writes the text into the pane; without bForce a text the pane holds already is not set
    // again. Pane 0's text is remembered as the frame's status text.
    void SetStatusText(const CString& strText, int nPane, BOOL bForce);
    // "" while the application closes.
    CString GetStatusText(int nPane) const;
    // The status bar goes before the frame when the program closes.
    void DestroyStatusBar();
    CStatusBar* GetStatusBar() const { return m_pWndStatusBar; }

protected:
    // Registers the menu of a main frame under its resource id: the program's exit, the three
    // faces and the help.
    static void RegisterMainMenu(UINT nIDResource);

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

    LRESULT OnShowMessageBox(WPARAM wParam, LPARAM lParam);
    // The help commands open the program's help folder; without one they are disabled.
    void OnHelpFolder();
    void OnUpdateHelpFolder(CCmdUI* pCmdUI);

    CString m_strStatusText;
    CStatusBar* m_pWndStatusBar = nullptr;

    DECLARE_MESSAGE_MAP()
};
