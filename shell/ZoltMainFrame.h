#pragma once

#include "platform/ui/MDIFrameWnd.h"
#include "platform/win/Array.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"
#include "shell/RemotelyControlledUI.h"
#include "shell/ZoltWnd.h"

class CCmdUI;
class CDialogWithStatus;
class CFont;
class CProgressInStatus;
class CZoltStatusBar;
class CZoltToolBar;

// The base of the three main frames (representation, acquisition, lithography): the program's
// icon, their status bar with its equal panes, the log line of every menu command, the message boxes that
// other threads ask for, and the help commands. The frames live from start-up to the end of the run; the
// application forgets each one as its window goes.
class CZoltMainFrame : public CMDIFrameWnd, public CRemotelyControlledUI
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
    // While a dialog is maximised over the frame its status line shows the text too.
    void SetStatusText(const CString& strText, int nPane, BOOL bForce);
    // "" while the application closes.
    CString GetStatusText(int nPane) const;
    // Pane 0 shows the text (a button's prompt) without it becoming the frame's status text.
    void ShowStatusTip(const CString& strText);
    void RestoreStatusText();
    // Null, or nothing, while the application closes.
    HWND GetStatusBarWindow() const;
    void GetStatusPaneRect(int nPane, RECT* pRect) const;
    CFont* GetStatusBarFont() const;
    // The status bar goes before the frame when the program closes.
    void DestroyStatusBar();
    CZoltStatusBar* GetStatusBar() const { return m_pWndStatusBar; }
    // The frame's current toolbars, in the order they were made; the frame deletes them.
    CArray<CZoltToolBar*>& GetToolBars() { return m_arrToolBars; }

    // The progress actions (low word of wParam; a high word not 0 posts the bar's messages):
    // 0 a new bar titled m_strProgresBarTitle up to lParam, replacing one shown; 1 the bar goes;
    // 2 a step; 3 position lParam; 4 range 0 to lParam; 5 pane lParam is cleared. Returns 0.
    virtual LRESULT DoProgressAction(WPARAM wParam, LPARAM lParam);
    CProgressInStatus* GetProgressBar() const { return m_pProgressBar; }

    // The parts of the command's string: the status-bar prompt before its first line break (at
    // most 99 characters) and the tip after it; a string without a break is both. Either pointer
    // may be null; a command without a string gives two empty texts.
    static void GetCommandStrings(UINT nID, CString* pTip, CString* pPrompt);

    // The title of the next bar of action 0.
    CString m_strProgresBarTitle;
    // The dialog maximised over the frame whose status line mirrors the status texts; that
    // dialog registers and clears itself.
    CDialogWithStatus* m_pMaximizedDlg = nullptr;

protected:
    // Registers the menu of a main frame under its resource id: the program's exit, the three
    // faces and the help.
    static void RegisterMainMenu(UINT nIDResource);

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The framework's client, subclassed by m_wndMDIClient.
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    void PostNcDestroy() override;

    // The frame gets the program's icon.
    int OnCreate(LPCREATESTRUCT lpCreateStruct);

    LRESULT OnShowMessageBox(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetStatusText(WPARAM wParam, LPARAM lParam);
    LRESULT OnProgressInStatus(WPARAM wParam, LPARAM lParam);
    // The progress of an image process run for the frame: "Processing..." up to the run's step
    // count from its start, a step per step, gone when it has finished. The run's context stays
    // its process's.
    LRESULT OnGraphProcess(WPARAM wParam, LPARAM lParam);
    LRESULT OnRemoteExecuteCommand(WPARAM wParam, LPARAM lParam);
    // The help commands open the program's help folder; without one they are disabled.
    void OnHelpFolder();
    void OnUpdateHelpFolder(CCmdUI* pCmdUI);

    CString m_strStatusText;
    CZoltStatusBar* m_pWndStatusBar = nullptr;
    CProgressInStatus* m_pProgressBar = nullptr;
    CArray<CZoltToolBar*> m_arrToolBars;
    // In front of the MDI client: its background turns red once a crash was caught.
    CZoltWnd m_wndMDIClient;

    DECLARE_MESSAGE_MAP()
};

// The progress actions of a worker that keeps its own bar in the holder, as the frame's
// DoProgressAction: 0 a new bar titled strText up to lValue (replacing the holder's), 1 the bar
// goes, 2 a step, 3 position lValue, 4 range 0 to lValue (2 to 4 sent, and only with a bar), 5
// strText into pane lValue. Unless bDirect, while the browser's thumbnail view exists the action
// and its value are posted to that view instead, which shows the progress itself. GUI thread.
void ProgressAction(int iAction, bool bDirect, CProgressInStatus** ppHolder, LPARAM lValue,
                    const CString& strText);
