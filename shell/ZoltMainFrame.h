#pragma once

#include <vector>

#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/Menu.h"
#include "platform/win/Array.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"
#include "shell/RemotelyControlledUI.h"
#include "shell/ToolTipInterface.h"
#include "shell/ZoltWnd.h"

class CCmdUI;
class CControlBar;
class CDC;
class CDockState;
class CDialogWithStatus;
class CFont;
class CProgressInStatus;
class CZoltStatusBar;
class CZoltToolBar;

// The base of the three main frames (representation, acquisition, lithography): the program's
// icon, their status bar with its equal panes, the log line of every menu command, the message boxes that
// other threads ask for, and the help commands. Each owns an HTML tooltip, made with its window,
// that every message passes first, and enables and checks its items from their conditions. The frames live
// from start-up to the end of the run; the application forgets each one as its window goes. Each frame shows
// the set of toolbars of the document type of its active window. When the set changes the docking layout of
// the old set is saved, its bars go, and the derived frame builds the new set (SetToolBarsForResource) and
// lays it out from the layout saved for its type: one profile per type ("Zolt - " and the type's
// representation name) in "Toolbar.ini", the control bars in "ControlBars.ini" (ZoltMainFrameToolBars.cpp).
class CZoltMainFrame : public CMDIFrameWnd, public CRemotelyControlledUI, public CToolTipInterface
{
public:
    // Started after a layout load (and by a press on a toolbar): the toolbars take clicks again
    // when it fires, once.
    static constexpr UINT_PTR TOOLBAR_ENABLE_TIMER = 43532;
    static constexpr UINT TOOLBAR_ENABLE_DELAY_MS = 100;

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
    // Draws over the MDI client's background once it was erased (rcClient its client area);
    // nothing here.
    virtual void OnMDIClientErased(CDC* pDC, const RECT& rcClient);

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
    // Every main frame's View menu begins with "&Toolbars..." and "&Edit Toolbar...", which these
    // frames answer; the popup is made after Edit (else File) when the menu has none.
    static void AddToolbarCommandsToViewMenu(std::vector<MenuItemTemplate_t>& menu);
    // The set of the resource id: the derived frames call ChangeToolBars (id, force,
    // "Toolbar.ini", true), stop when it refuses, then make one toolbar per id of the set (each
    // docked beside the one before) and call LoadToolBarsLayout (0). Nothing here.
    virtual void SetToolBarsForResource(UINT nIDResource, bool bForce);
    // The menu of a document kind that shares its template with another kind (a CITS map's, say),
    // kept by the frame for its whole life; null here and for ids that are not a kind's.
    virtual HMENU GetKindMenu(UINT /*nIDResource*/) { return nullptr; }
    // Refuses (false) while any frame changes its set, and without bForce for the set shown or
    // before the shown set's layout was loaded. Otherwise saves the shown set's layout (with
    // bSaveCurrent) to the file, deletes its toolbars, records the new id and answers true: the
    // caller builds the new set now.
    bool ChangeToolBars(UINT nIDResource, bool bForce, const CString& strIniFile, bool bSaveCurrent);
    // The saved layout of the set shown, once its toolbars exist; the toolbars then take no clicks
    // for TOOLBAR_ENABLE_DELAY_MS.
    void LoadToolBarsLayout(int nUnused);
    // The layout of the set of the resource id saved to or loaded from the file under the set's
    // profile.
    void SaveOrLoadBarState(UINT nIDResource, bool bSave, const CString& strIniFile, int nUnused);
    // The frame's docking written under the profile of the settings file, its stale bar sections
    // removed; and read from "Toolbar.ini".
    virtual void SaveBarStateToIni(const CString& strIniFile, const CString& strProfile);
    virtual void LoadBarStateFromIni(const CString& strProfile, int nUnused);
    // The dock state saved under the profile of the settings file in the INI folder.
    void ReadDockState(const CString& strIniFile, const CString& strProfile, CDockState& state);
    // A derived frame's last word on a dock state before it is applied or written; nothing here.
    virtual void OnLoadDockState(CDockState& state, const CString& strIniFile);
    // A hidden or floating bar keeps its place only in the dock bar it last docked at; a bar is
    // named once per list; with bOneRow every dock bar holds one row; every list ends with one 0
    // (an empty list stays empty).
    void CleanDockState(CDockState& state, bool bOneRow) const;
    // Removes the sections of bars that the last save did not write: those numbered at or past
    // the summary's count, and those of dock bars that hold nothing.
    void RemoveStaleBarSections(const CDockState& state, const CString& strProfile,
                                const CString& strIniFile) const;
    // The toolbar of the resource id, and the first toolbar with a button of the command; null
    // when there is none.
    CZoltToolBar* FindToolBar(UINT nIDResource) const;
    CZoltToolBar* FindToolBarWithButton(UINT nCommandID) const;
    // Docks the bar right of the other when the row has room for it (16 pixels a button within
    // 90 % of the client width), else where docking puts a bar by default.
    void DockControlBarLeftOf(CControlBar* pBar, CControlBar* pOther);
    // The toolbar commits its layout and the frame (a floating bar's own too) lays out again.
    void RecalcToolBarLayout(CZoltToolBar* pToolBar);
    void EnableToolBars(bool bEnable);
    // The conditions of the command go to the toolbar with its button (when there is one) and
    // always to the frame.
    void AddCommandEnableConditions(UINT nID, int c0 = -1, int c1 = -1, int c2 = -1, int c3 = -1, int c4 = -1,
                                    int c5 = -1, int c6 = -1, int c7 = -1, int c8 = -1, int c9 = -1);
    void AddCommandCheckConditions(UINT nID, int c0 = -1, int c1 = -1, int c2 = -1, int c3 = -1, int c4 = -1,
                                   int c5 = -1, int c6 = -1, int c7 = -1, int c8 = -1, int c9 = -1);
    // A tip of the frame's tooltip for a window of a control bar.
    void AddControlBarToolTip(CWnd* pWnd, UINT nID, const CString& strText);
    // An item of the frame, or one that a toolbar of the set enables.
    BOOL IsItemEnabled(HWND hParent, UINT nUnused, UINT nID) override;
    // Every message passes the frame's tooltip first.
    BOOL PreTranslateMessage(MSG* pMsg) override;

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
    // Registers the menu of a main frame under its resource id: the program's exit, the face's own
    // menus, the three faces and the help.
    // The File menu's own commands follow "Open...".
    static void RegisterMainMenu(UINT nIDResource, std::vector<MenuItemTemplate_t> arrFaceMenus = {},
                                 std::vector<MenuItemTemplate_t> arrFileItems = {});

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The framework's client, subclassed by m_wndMDIClient.
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    void PostNcDestroy() override;

    // The frame's tooltip, then the frame with the program's icon.
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    LRESULT OnToolTipNotify(WPARAM wParam, LPARAM lParam);
    // The items of the frame's menus and bars follow their conditions; items without any are
    // left to the rest of the route.
    void OnUpdateItemRange(CCmdUI* pCmdUI);
    // ID_TOOLBAR_LIST: the frame's toolbars shown or hidden from their list; ID_VIEW_EDIT_TOOLBAR:
    // their buttons chosen.
    void OnToolbarList();
    void OnUpdateToolbarList(CCmdUI* pCmdUI);
    void OnViewEditToolbar();

    LRESULT OnShowMessageBox(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetStatusText(WPARAM wParam, LPARAM lParam);
    LRESULT OnProgressInStatus(WPARAM wParam, LPARAM lParam);
    // The progress of an image process run for the frame: "Processing..." up to the run's step
    // count from its start, a step per step, gone when it has finished. The run's context stays
    // its process's.
    LRESULT OnGraphProcess(WPARAM wParam, LPARAM lParam);
    LRESULT OnRemoteExecuteCommand(WPARAM wParam, LPARAM lParam);
    // TOOLBAR_ENABLE_TIMER; the derived frames pass their other timers on here.
    void OnTimer(UINT_PTR nIDEvent);
    // The drop-down arrows of the toolbars with button groups open the group's menu.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    // The help commands open the program's help folder; without one they are disabled.
    void OnHelpFolder();
    void OnUpdateHelpFolder(CCmdUI* pCmdUI);

    CString m_strStatusText;
    CZoltStatusBar* m_pWndStatusBar = nullptr;
    CProgressInStatus* m_pProgressBar = nullptr;
    CArray<CZoltToolBar*> m_arrToolBars;
    // The resource ids of m_arrToolBars, index for index.
    CArray<UINT> m_arrToolBarIds;
    // The set shown; 0 for none.
    UINT m_uiLastToolBarId = 0;
    // The layout of the set shown was loaded.
    bool m_bLoadToolbars = false;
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
