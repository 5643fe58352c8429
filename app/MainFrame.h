#pragma once

#include <memory>
#include <vector>

#include "platform/win/String.h"
#include "platform/win/Types.h"
#include "shell/ZoltMainFrame.h"

class CBrowserFilters;

class CZoltSession;

class BCMenu;
class CCmdUI;
class CDC;
class CDump;
class CDialogHardwareDetection;
class CDialogPolynomial;
class CFunctionGeneratorCompiler;
class CPolynomialLithoCompiler;

// The main frame of the representation face, the face of data on disk: the application's main
// window from start-up on. It shows the toolbars of the active document's kind and counts the
// open windows of its face, falling back to the default toolbar when the last one goes. It keeps
// the shell's open commands that arrive before its start-up tasks have run or while a dialog is
// modal, to hand them to the application afterwards. It pastes graphs from the clipboard, runs
// the toolbar dialogs, draws the citation banner under its windows, and asks the application
// whether the program may close before it closes.
class CMainFrame : public CZoltMainFrame
{
public:
    CMainFrame();
    ~CMainFrame() override;

    // Every tick moves the status texts too wide for their panes on by one character.
    static constexpr UINT_PTR STATUS_MARQUEE_TIMER = 43537;
    static constexpr UINT STATUS_MARQUEE_PERIOD_MS = 200;

    const char* GetRuntimeClassName() const override { return "CMainFrame"; }
    // The bar, and the timer that scrolls its texts.
    BOOL CreateStatusBar(int nPanes) override;
    UINT GetDefaultResourceID() const override;

    // The toolbars shown for a document kind (the resource id of its template), in the order they
    // are made and docked; the default toolbar alone for any other id.
    static std::vector<UINT> GetToolBarSet(UINT nIDResource);
    // The frame's toolbar dialogs at the head of the menu's View popup, which is made after Edit
    // (after File without Edit) where the menu has none: every window of the face offers them
    // there, so a toolbar hidden with the bar that holds their buttons can always come back.
    // The set of the kind replaces the toolbars shown, unless it is shown already (bForce aside).
    void SetToolBarsForResource(UINT nIDResource, bool bForce) override;
    // The menu of a document kind, loaded once into the kind's own menu object with the icons of
    // its toolbars; null for the default resource and for ids that are not a kind's. The frame
    // keeps the object, so windows may show its handle while the frame lives.
    BCMenu* LoadMenuForResource(UINT nIDResource);
    HMENU GetKindMenu(UINT nIDResource) override;
    // The default menu with the icons of the default toolbar; the handle becomes the caller's.
    // Null when the menu cannot be loaded.
    HMENU GetDefaultMenu();

    // Writes the frame's members under the parent node of a state dump.
    void Dump(CDump* pDump, const CString& strParent);

    // Called by the views and frames of the face as they come and go. The last one gone brings
    // the default toolbar back; the counter stops at 0, a window gone uncounted only logged.
    void IncrementNumWindows() { ++m_iNumWindows; }
    void DecrementNumWindows();
    int GetNumWindows() const { return m_iNumWindows; }
    // Index of the browser's default file type in the file-type table.
    int GetDefaultImageType() const { return m_iDefaultImageType; }
    void SetDefaultImageType(int iType) { m_iDefaultImageType = iType; }

    // A shell open command: kept until the start-up tasks have run, then handed to the
    // application at once.
    void OnShellOpenCommand(const CString& strCommand);
    // Once, after the frame is shown and before its start-up tasks: the hardware detection screen
    // in its start-up mode, run modally without parent; the shell commands that arrive meanwhile
    // are kept for the start-up tasks.
    void RunHardwareDetection(UINT uStepMs = 0);
    // The screen while it runs; null otherwise.
    CDialogHardwareDetection* GetHardwareDetectionDialog() const { return m_pDlgHardwareDetection; }
    // Once, after the frame is shown: the commands kept meanwhile go to the application, in their
    // order of arrival.
    void RunStartupTasks();
    // The commands kept and not yet handled.
    const std::vector<CString>& GetPendingShellCommands() const { return m_arrPendingDDECommands; }
    // Kept whole; one longer than the shell-open endpoint carries is refused with a log line.
    void AddPendingShellCommand(const CString& strCommand);
    // The expression compiler of the lithography language that the function generator and the
    // lithography code share; it lives as long as the frame.
    CPolynomialLithoCompiler* GetPolynomialLithoCompiler() const { return m_pPolynomialLithoCompiler.get(); }
    CBrowserFilters* GetBrowserFilters() const { return m_pBrowserFilters.get(); }

    // Three lines at the bottom left of the MDI client, over its background: the request to cite
    // the program's article. Nothing without a device context.
    void DrawCitationBanner(CDC* pDC, const RECT& rcClient);
    void OnMDIClientErased(CDC* pDC, const RECT& rcClient) override;
    // The clipboard's data that the program placed are discarded: so is the clipboard folder.
    // The program's views hand their WM_DESTROYCLIPBOARD here.
    LRESULT OnDestroyClipboard(WPARAM wParam, LPARAM lParam);
    // Opens the session file while the application says a session is loading: the frame's
    // session, or null when the file is no session that opens.
    CZoltSession* OpenSession(const CString& strPath, int iKeepOpenDocuments = 0);

    // The function generator's dialog while it runs modally, otherwise null.
    CDialogPolynomial* m_pDlgPolynomial = nullptr;

protected:
    // The Window menu's More Windows item opens the program's own list of the face's windows.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnMoreWindows();
    // File > Function Generator... without a source graph.
    void OnFunctionGenerator();
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnClose();
    void OnSize(UINT nType, int cx, int cy);
    void OnTimer(UINT_PTR nIDEvent);
    // Every file and folder dropped on the frame is opened by the application.
    void OnDropFiles(HDROP hDropInfo);
    LRESULT OnIncrementNumWindows(WPARAM wParam, LPARAM lParam);
    LRESULT OnDecrementNumWindows(WPARAM wParam, LPARAM lParam);
    // The graph on the clipboard opens in a new document; its temporary file stays out of the
    // recent files.
    void OnEditPasteFromClipboard();
    void OnUpdateEditPasteFromClipboard(CCmdUI* pCmdUI);
    // The representation preferences in the modal "Settings" sheet.
    void OnFileRepresentationSettings();
    // The open dialog of session files, starting in the save-as folder, then OpenSession.
    void OnFileOpenSession();
    // File > Open Images as group: the images chosen in the open dialog as a new graph group.
    void OnNewImageGroup();
    // File > Heuristic Open: the dialog that reads a file by the layout the user states.
    void OnFileHeuristicOpen();
    // The save-session dialog, then the session written with its comments and preview quality
    // while the application says a session is being saved; the documents not saved are named.
    void OnFileSaveSession();
    // Screen > Image Size: the thumbnails' size, and the shown thumbnails laid out again at it.
    void OnBrowserThumbnailsSize(UINT nID);
    void OnUpdateBrowserThumbnailsSize(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    // Hands the commands kept to the application, unless a dialog is modal: they then wait for
    // its end.
    void RunPendingShellCommands();

    int m_iNumWindows = 0;
    int m_iDefaultImageType = 0;
    std::vector<CString> m_arrPendingDDECommands;
    CDialogHardwareDetection* m_pDlgHardwareDetection = nullptr;
    bool m_bStartupTasksDone = false;
    // The kept commands wait for the end of a modal dialog.
    bool m_bReplayScheduled = false;
    // The menus of the document kinds, index for index with the kinds of the toolbar table.
    std::vector<std::unique_ptr<BCMenu>> m_arrMenus;
    std::unique_ptr<BCMenu> m_pDefaultMenu;
    std::unique_ptr<CPolynomialLithoCompiler> m_pPolynomialLithoCompiler;
    // The formula generator's compiler, made and initialised once.
    std::unique_ptr<CFunctionGeneratorCompiler> m_pFunctionGeneratorCompiler;
    std::unique_ptr<CBrowserFilters> m_pBrowserFilters;
    std::unique_ptr<CZoltSession> m_pSession;
};
