#pragma once

#include <memory>
#include <vector>

#include "platform/kits/BCMenu.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"
#include "shell/ZoltMainFrame.h"

class CCmdUI;
class CDialogLithoSettings;
class CGraph;
class CLithoCodeManager;
class CLithoCodeView;
class CLithoColorSettings;
class CLithoConfigView;
class CLithoDesignDoc;
class CLithoDesignView;
class CLithoFontCache;
class CLithoInstBlock;
class CLithoInstruction;
class CLithoSettings;
class CLithoThread;

// Restart and closing wait for the run thread this long at most.
inline constexpr DWORD LITHO_THREAD_WAIT_MS = 30000;

// The main frame of the lithography face, made at start-up and shown only in lithography mode. It
// owns what the face shares: the settings, the run thread, the stroke-font cache and the code
// manager. Its windows (design, source code) are made on the first switch into the face; closing
// one of them only hides it. Its Run menu runs the program in simulation on the design window; the
// acquisition's lithography bar runs it on the DSP through the same thread. GUI thread only, but
// for the accessors. Files: MainLithoFrame.cpp, MainLithoFrameWindows.cpp, MainLithoFrameRun.cpp.
class CMainLithoFrame : public CZoltMainFrame
{
public:
    CMainLithoFrame();
    ~CMainLithoFrame() override;

    const char* GetRuntimeClassName() const override { return "CMainLithoFrame"; }
    UINT GetDefaultResourceID() const override;

    // The windows of the face on the first switch into it, shown or hidden as the settings file
    // last saw them (the design window shown when it has no word on it).
    void InitLithoWindows();
    // The graph's copy (an image only; any other graph clears it) becomes the design window's
    // background, the window made first when it does not exist.
    void SetDesignImage(const CGraph* pGraph);
    // The lithography's part of the application's close check, which changes nothing: the toolbar
    // layout stored, and refused with "You cannot exit while simulating." while the run thread
    // executes.
    bool QueryClose();
    // The same check, then, once the rest of the program agreed to close, the thread ends and the
    // settings bar and the editors go; refused as the check is, or when the thread does not end.
    bool CanClose();
    // The settings bar, when it can be made, docked on the left; FALSE when it exists or cannot be
    // made. Its controls are filled by its InitToolTips, on the first switch into the face.
    BOOL CreateSettingsBar();
    bool IsSettingsBarVisible() const;

    // The run thread's commands, in simulation (the frame's Run menu) or on the DSP.
    void RunGo(bool bSimulate);
    void RunStepOver(bool bSimulate);
    void RunStepInto(bool bSimulate);
    void RunPause();
    // The run back to its start (the Run menu's Restart and the acquisition bar's).
    void RunRestart();
    // The run thread takes the newly compiled program (null does nothing).
    void SetProgram(CLithoInstBlock* pBlock);
    // The current drawing configuration has both compiled blocks.
    bool IsDrawingConfigReady() const;

    CLithoDesignView* GetDesignView() const { return m_pDesignView; }
    CLithoDesignDoc* GetDesignDocument() const;
    CLithoCodeView* GetCodeView() const { return m_pCodeView; }
    CLithoConfigView* GetStartConfigView() const { return m_pConfigViewStartDrawConf; }
    CLithoConfigView* GetFinishConfigView() const { return m_pConfigViewFinishDrawConf; }
    bool IsStartConfigVisible() const { return m_bStartDrawConfVisible; }
    bool IsFinishConfigVisible() const { return m_bFinishDrawConfVisible; }
    // Both configuration editors show the configuration, each its half.
    void LoadConfigurationInEditors(const CString& strName);
    CLithoSettings* GetSettings() const { return m_pLithoSettings.get(); }
    CLithoColorSettings* GetColorSettings() const { return m_pLithoColorSettings.get(); }
    CDialogLithoSettings* GetSettingsBar() const { return m_pDialogLithoSettings; }
    CLithoThread* GetProgramThread() const { return m_pProgramThread; }
    CLithoCodeManager* GetCodeManager() const { return m_pLithoCodeManager.get(); }
    bool IsCodeVisible() const { return m_bCodeVisible; }
    bool IsDesignVisible() const { return m_bDesignVisible; }
    // The compile-results bar shows (the bar's own state, which the flag follows).
    bool IsCompilationResultsVisible();

    // The menu of a window of the face with the icons of its toolbars: the design window's and
    // the code window's; any other id gives the code window's menu as it is.
    BCMenu* GetMenuForResource(int nIDResource);
    // The toolbars of the window kind: the frame's and the Run toolbar, and for the design window
    // its Plot and Design toolbars too.
    void SetToolBarsForResource(UINT nIDResource, bool bForce) override;
    static std::vector<UINT> GetToolBarSet(UINT nIDResource);
    // The compile-results bar and the bottom row always start where the frame puts them.
    void OnLoadDockState(CDockState& state, const CString& strIniFile) override;

    // The window toggles, which the windows also call when they are closed.
    void OnViewDesignWindow();
    void OnViewCodeWindow();
    void OnStartDrawConf();
    void OnFinishDrawConf();
    void OnViewCompilationResults();
    // Saves the source code as a ".litho" file chosen in a dialog.
    void OnFileSaveAs();
    // The selected figures, or the whole program, scaled in the rescale dialog; the text
    // regenerated and compiled, the old text an undo step of the design window.
    void OnRescale();

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnClose();
    void OnSize(UINT nType, int cx, int cy);
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    void OnViewSettings();
    void OnViewColorSettings();
    void OnUpdateViewColorSettings(CCmdUI* pCmdUI);
    void OnRunGo();
    void OnRunStepOver();
    void OnRunStepInto();
    void OnRunPause();
    void OnRunRestart();
    void OnInvert();
    void OnRotate();
    void OnUpdateViewDesignWindow(CCmdUI* pCmdUI);
    void OnUpdateViewCodeWindow(CCmdUI* pCmdUI);
    void OnUpdateStartDrawConf(CCmdUI* pCmdUI);
    void OnUpdateFinishDrawConf(CCmdUI* pCmdUI);
    void OnUpdateViewSettings(CCmdUI* pCmdUI);
    void OnUpdateViewCompilationResults(CCmdUI* pCmdUI);
    void OnUpdateRunPause(CCmdUI* pCmdUI);
    void OnUpdateRotate(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    // The runs of the Run menu: unapplied edits are settled first (a cancel ends the command); an
    // empty program is not started and the status bar says so.
    void RunSimulated(void (CMainLithoFrame::*pRun)(bool));
    // A new document of the code or design template, titled; its first view, or null.
    template <class TView> TView* OpenLithoWindow(UINT nIDResource, bool bVisible, const CString& strTitle);
    CLithoCodeView* CreateCodeView(bool bVisible);
    CLithoDesignView* CreateDesignView(bool bVisible);
    CLithoConfigView* CreateConfigView(bool bStart, bool bVisible);
    void DestroyEditor(CLithoCodeView* pView);
    void FollowRunInCodeView();
    // Shows or hides the MDI child of the view; FALSE when the view has no frame.
    BOOL ToggleWindow(CWnd* pView, bool* pbVisible, int nPanesCleared);
    // The frame waits for the run thread to leave the instruction it executes; FALSE after the
    // bound, with a log line.
    bool WaitUntilIdle(const char* pszCaller);
    void DestroySettingsBar();

    CDialogLithoSettings* m_pDialogLithoSettings = nullptr;
    CLithoDesignView* m_pDesignView = nullptr;
    CLithoCodeView* m_pCodeView = nullptr;
    CLithoConfigView* m_pConfigViewStartDrawConf = nullptr;
    CLithoConfigView* m_pConfigViewFinishDrawConf = nullptr;
    std::unique_ptr<CLithoSettings> m_pLithoSettings;
    std::unique_ptr<CLithoColorSettings> m_pLithoColorSettings;
    // Ended and deleted by EndAndDelete, which keeps a thread that outlives its bound.
    CLithoThread* m_pProgramThread = nullptr;
    std::unique_ptr<CLithoFontCache> m_pLithoFontCache;
    std::unique_ptr<CLithoCodeManager> m_pLithoCodeManager;
    bool m_bDesignVisible = false;
    bool m_bCodeVisible = false;
    bool m_bStartDrawConfVisible = false;
    bool m_bFinishDrawConfVisible = false;
    bool m_bCompilationResultsVisible = false;
    bool m_bWindowsMade = false;
    bool m_bViewingColorSettings = false;
    BCMenu m_menuDesign;
    BCMenu m_menuCode;
};

// The application's lithography frame, which registers itself while it lives; null otherwise. Any
// thread may ask.
CMainLithoFrame* GetMainLithoFrame();
// The frame's colour settings; null while the face has none.
CLithoColorSettings* GetLithoColorSettings();

// The window of the lithography frame's code view while it is shown, which follows a run; null
// otherwise. Any thread may ask.
HWND GetLithoCodeViewWindow();
void SetLithoCodeViewWindow(HWND hWnd);

// The code view's text, from which blocks copy the layout of their source; the code view keeps
// it. The characters from iStart to iEnd inclusive, clamped to the text; empty when none lie there.
CString GetLithoCodeViewText(int iStart, int iEnd);
int GetLithoCodeViewTextLength();
void SetLithoCodeViewText(const CString& text);
