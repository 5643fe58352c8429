#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "app/InstanceRegistry.h"
#include "dsp/C6678Presence.h"
#include "foundation/DumpRoot.h"
#include "foundation/ObjectWithMutex.h"
#include "platform/win/Array.h"
#include "platform/win/PciDevices.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"
#include "shell/CommonApp.h"

class CBrowserFilters;
class CBrowserFrame;
class CBrowserSettings;
class CCmdUI;
class CComboBoxChannelsList;
class CConvolutionFile;
class CPiezoFile;
class CCxImageCollection;
class CDocument;
class CDump;
class CFont;
class CFontManager;
class CGraph;
class CGraphReader;
class CHooksAPI;
class CIniFile;
class CLithoCompiler;
class CLogger;
class CMainDAFrame;
class CMainFrame;
class CMainLithoFrame;
class CResourceInfo;
class CShellOpenEndpoint;
class CSerialDeviceManager;
class CSerialPortManager;
class CSoundManager;
class CTFTPThread;
class CThreadManager;
class CView;
class CZoltMainFrame;
class CZoltMultiDocTemplate;
class CRecentFavoriteList;
class CRecentFileList;

// The faces of the program, each with its main frame; one is shown at a time.
inline constexpr int MAIN_FRAME_REPRESENTATION = 0;
inline constexpr int MAIN_FRAME_ACQUISITION = 1;
inline constexpr int MAIN_FRAME_LITHOGRAPHY = 2;

// The answer of a closing pass, one for every template of the pass.
// Saved, or nothing to save: the next document is asked.
inline constexpr int CLOSE_ANSWER_GO_ON = 0;
// No: the document closes unsaved and the next one is asked.
inline constexpr int CLOSE_ANSWER_NOT_SAVED = 1;
// Cancel, or a save that did not happen: the pass stops and closes nothing more.
inline constexpr int CLOSE_ANSWER_CANCEL = 2;
// No with "Do not show again": every remaining document closes unsaved and unasked.
inline constexpr int CLOSE_ANSWER_DISCARD_ALL = 3;
// Yes with "Do not show again": every remaining modified document is saved unasked.
inline constexpr int CLOSE_ANSWER_SAVE_ALL = 4;

// The splash stays at least this long while the program starts.
inline constexpr DWORD STARTUP_SPLASH_MINIMUM_MS = 2000;
inline constexpr char SHELL_OPEN_ENDPOINT_NAME[] = "shell-open";
// The application's profile key under the current user's, below the maker's brand key.
inline constexpr char ZOLT_PROFILE_KEY[] = "Software\\Zolt solutions\\Zolt";

// What the start-up takes from outside: the files named on the command line, and what tests
// change (the program folder that holds Ini, Litho, Dsp and the others, the splash's time, the
// names under which instances meet, and where the DSP boards are looked for). Empty texts keep
// the program's own.
struct ZoltStartupOptions_t
{
    std::vector<CString> arrFiles;
    // Files named on the command line whose names Windows-1252 cannot hold, as far as it shows them.
    std::vector<CString> arrUnreachableFiles;
    CString strProgramFolder;
    DWORD dwSplashMinimumMs = STARTUP_SPLASH_MINIMUM_MS;
    CString strShellOpenName = SHELL_OPEN_ENDPOINT_NAME;
    CString strRegistryMutexName = SHARED_MEMORY_MUTEX_NAME;
    CString strRegistryName = SHARED_MEMORY_NAME;
    CString strOldRegistryName = OLD_SHARED_MEMORY_NAME;
    CString strPciDevicesRoot = PCI_DEVICES_ROOT;
    C6678BoardCheck pfnC6678BoardCheck = &DetectC6678Board;
    // The control unit is looked for on the serial ports.
    bool bProbeControlUnit = true;
    // The hardware detection screen shows once the representation frame is shown, with this pause
    // between its pictures (0: the screen's own).
    bool bHardwareDetectionScreen = true;
    UINT uDetectionStepMs = 0;
};

// The application object: one per process, owner of everything global: the program's folders,
// the settings files, the log, the thread registry, the resource-id table, the instance registry
// and the three main frames, of which one is shown at a time. InitInstance starts the program and
// ExitInstance destroys the windows that the framework leaves; the destructor deletes the rest,
// each changed settings file writing itself. Its mutex 0 ("ZoltSpecificFree") is shared by every
// instance of the program run by the same user.
//
// A second application object made while one exists is refused: it logs so in the existing
// object's log, owns nothing, and GetZoltApp goes on returning the first.
class CZoltApp : public CCommonApp, public CObjectWithMutex, public CDumpRoot
{
public:
    CZoltApp();
    ~CZoltApp() override;

    // Before InitInstance.
    void SetStartupOptions(const ZoltStartupOptions_t& options);

    // TRUE after a complete start-up; FALSE when the program is to end at once: its files were
    // handed to the instance that runs already, or a main frame could not be made.
    BOOL InitInstance() override;
    // The first step of InitInstance: the instance registry; 0.
    int InitApplicationObjects();
    // Destroys the main frames' windows while the window layer still runs.
    int ExitInstance() override;
    // The tip that shows now sees every message first, so that a key or a click anywhere hides it.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // A library exception escaped a window's handler: logged and handed to the crash handler,
    // except in window creation and painting, where the window layer's handling goes on.
    LRESULT ProcessWndProcException(const std::exception& exception, const MSG* pMsg) override;

    // Closing (ZoltAppClose.cpp).
    // Asked by the main frames before the program closes: the faces may veto, then every document
    // of the closing pass, the browser's too, is asked about. On TRUE the documents are closed, the
    // status bars are gone and the instance registry is released; on FALSE the documents closed
    // before the veto stay closed.
    BOOL CanCloseApp() override;
    // One closing pass over the templates of the documents the user may have changed, starting
    // with the answer (CLOSE_ANSWER_*); the browser's last and only with bIncludeBrowser. FALSE
    // when the pass was cancelled, or refused because another pass runs.
    BOOL CloseAllDocumentsAsking(int iAnswer, BOOL bIncludeBrowser);
    // The pass's work on one template, as the answer so far stands; the answer afterwards.
    int CloseTemplateDocuments(CZoltMultiDocTemplate* pTemplate, int* piAnswer);
    // Asks about each document of the template in its order and closes it after Yes or No; stops
    // at the first other answer, that document still open. The last answer; CLOSE_ANSWER_GO_ON
    // for a template without documents.
    int AskSaveTemplateDocuments(CZoltMultiDocTemplate* pTemplate);
    // The question about one document: "<title> not saved. Do you want to save it?" with Yes, No,
    // Cancel and "Do not show again"; CLOSE_ANSWER_GO_ON without asking when it is not modified.
    // Yes saves, asking for a name when the document has none or its file is read-only; a save
    // that did not happen answers CLOSE_ANSWER_CANCEL.
    int AskSaveDocument(CDocument* pDoc);
    // Help > About: the about box, modal over the main window.
    void OnAppAbout();
    // Window > Close All: a closing pass without the browser.
    void OnWindowCloseAll();
    // Window > Minimize All: every window of a data document is minimised.
    void OnMinimizeAll();

    // The favourite folders of the browser (ZoltAppFavorites.cpp). The commands stay disabled
    // while there is no favourites list.
    // Adds the folder selected in the browser's tree.
    void OnFavoritesAdd();
    // The favourites dialog: the folder chosen there is shown in the browser.
    void OnFavoritesSelect();
    // The favourites dialog in its mode of deleting favourites.
    void OnDeleteFavorites();
    // The recent favourites of the menu, ID_FAVORITE_MRU_FOLDER1 and on: the first ten favourites in
    // alphabetical order.
    void OnFavoriteFolder(UINT nID);
    // Puts the folder at the front of the favourites unless it is there already; a network path is
    // refused with a box.
    void AddFavoriteFolder(const CString& strPath);
    // Shows the folder in the browser's tree; one that is gone is reported under "Folder not
    // found" and leaves the favourites.
    void ShowFavoriteFolder(const CString& strPath);

    // Writes every settings file whose content changed: the main file, FZ, IZ, IV, ZV, GC,
    // toolbar, control bars, piezo settings and lever, in this order.
    void SaveAllIniFiles() override;
    // A shell command; "Open(path)" or "Open(path*index)" opens the file on the representation
    // face. FALSE for a command that is not understood.
    BOOL OnDDECommand(const CString& strCommand);
    // Opening documents and files (ZoltAppOpen.cpp). A folder is walked (asking to go on after
    // a file that failed); any other path is opened by OpenFile with the type from its name.
    CDocument* OpenDocumentFile(LPCTSTR lpszFileName);
    // The document of the file's data set at position 0 (null when that set was not opened), the
    // session document of a session file, or null. iFileType 20 derives the type from the name;
    // iGraphIndex <= 0 opens every data set, a positive one only the set at that position.
    CDocument* OpenFile(const CString& strPath, int iFileType, int iGraphIndex);
    // Every file of the folder and its subfolders; the result of the last entry handled.
    CDocument* OpenFolder(const CString& strPath, BOOL bAsk);
    // A lithography program read from the file: the lithography face comes to the front and its
    // code window loads the file when it begins as a program's text; the code window's document,
    // or null when nothing was loaded.
    CDocument* OpenLithographyProgramFile(const CString& strPath);
    // The image as the lithography design's background; the design's document, or null for a
    // graph of another kind.
    CDocument* SendToLithographyDesign(const CGraph* pGraph);
    // The group file as a graph-group document; null, after "Wrong file type", when it holds no
    // graph, and null without a box while the program has no graph-group documents.
    CDocument* OpenGraphGroupFile(const CString& strPath);
    // A new graph group of the files; FALSE only for a missing or empty list (TRUE with nothing
    // done when no group document can be made).
    BOOL OpenFilesAsGraphGroup(const CArray<CString>* pFiles);
    // The graph in a new document of its kind's template, which owns it from then on; null (the
    // graph still the caller's) when no document could be made.
    CDocument* OpenGraphInNewDocument(CGraph* pGraph, bool bModified);
    // The graph in a new image document, whatever its kind, marked modified: a non-empty process
    // name is added to it and a non-empty path becomes its source. Null (the graph untouched and
    // still the caller's) when no document could be made.
    CDocument* OpenGraphInImageDocument(CGraph* pGraph, const CString& strProcessName,
                                        const CString& strPath);
    // The template of the curve's kind (force-distance, histogram, current-voltage,
    // current-distance, profile, Z-voltage), the plain curves' for any other; null for no curve.
    CZoltMultiDocTemplate* GetCurveDocTemplate(const CGraph* pCurve) const;
    // The template of the graph's kind; null for kinds that open no document yet.
    CZoltMultiDocTemplate* GetDocTemplateOfGraph(const CGraph* pGraph) const;
    // The first view of the first open data document (the image documents first) that holds the
    // graph; null when none does. The documents are the GUI thread's: other threads get null.
    CView* FindViewOfGraph(const CGraph* pGraph) const;
    // Appends the open documents of the data templates, in the order of GetAllDocuments.
    void AppendDataDocuments(CArray<CDocument*>* pDocuments) const;
    bool GetTemplatesOfMenu(UINT nIDResource, std::vector<CZoltMultiDocTemplate*>* pTemplates) const override;
    // The recent-file commands ID_FILE_MRU_FILE1 and on; entries that fail stay in the list.
    BOOL OnOpenRecentFile(UINT nID);
    // The File menus show the recent files in place of their first entry's item.
    void OnUpdateRecentFileMenu(CCmdUI* pCmdUI);
    // The message of a reading result code for the path; "" where the code has none.
    static CString GetOpenErrorText(int iResult, const CString& strPath);
    // What to do with a file of several data sets: "Load", "Extract", "Extract and load" or
    // "Ask", and its mode (MultipleDataAction, 4 for ask).
    CString GetExtractMultipleSetting() const override;
    int GetExtractMultipleMode() const;
    void SetExtractMultipleSetting(const CString& strSetting) override;
    void SaveExtractMultipleMode(int iMode);
    CRecentFileList* GetRecentFileList() const { return m_pRecentFileList; }

    // A framework message box: shown at once on the GUI thread; asked for on another thread it is
    // posted to the main window to be shown there, and the caller gets IDOK at once.
    int DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT nIDPrompt);

    // The face switches: the shown frame hands its placement to the face's frame, which becomes
    // the main window. Nothing when the face is shown already.
    void OnAcquisition();
    void OnLithography();
    void OnRepresentation();

    bool IsRepresentationMode() const { return m_iTipoMainFrame == MAIN_FRAME_REPRESENTATION; }
    bool IsAcquisitionMode() const override { return m_iTipoMainFrame == MAIN_FRAME_ACQUISITION; }
    // True while the lithography main frame is the visible main window.
    bool IsLithographyMode() const override { return m_iTipoMainFrame == MAIN_FRAME_LITHOGRAPHY; }
    bool IsAcquisitionWizard() const override;
    // For code that asks for the face without frames: sets it without switching frames.
    void SetLithographyMode(bool bLithographyMode)
    {
        m_iTipoMainFrame = bLithographyMode ? MAIN_FRAME_LITHOGRAPHY : MAIN_FRAME_REPRESENTATION;
    }
    int GetMainFrameKind() const { return m_iTipoMainFrame; }
    // The frame of the face shown.
    CZoltMainFrame* GetCurrentMainFrame() const override;
    // 1 the acquisition frame, 0 the representation frame, any other value the lithography frame.
    CZoltMainFrame* GetMainFrameOfKind(int iKind) const;
    CZoltMainFrame* GetMainFrameByIndex(int nIndex) const override;
    CMainFrame* GetMainFrame() const { return m_pMainFrame; }
    CZoltMainFrame* GetRepresentationFrame() const override;
    CMainDAFrame* GetMainDAFrame() const { return m_pMainDAFrame; }
    CMainLithoFrame* GetMainLithoFrame() const { return m_pMainLithoFrame; }
    // A main frame tells of its end, after its window is gone.
    void ForgetMainFrame(CZoltMainFrame* pFrame) override;

    // The browser's preview filters, the representation frame's; null without it.
    CBrowserFilters* GetBrowserFilters() const;
    // The frame of the one open browser; null while none is open.
    CBrowserFrame* GetBrowserFrame() const;
    CBrowserSettings* GetBrowserSettingsObject() const { return m_pBrowserSettings.get(); }
    // File Open: the one browser restored and activated, or a new browser opened.
    void OpenBrowser();
    int GetBrowserFileType() const override;
    void SetBrowserFileType(int iType) override;
    void OpenFileFromBrowser(const CString& strPath, int iFileType) override;
    bool OpenSessionFile(const CString& strPath, int iKeepOpenDocuments) override;

    // The firmware server of the networked DSP board (started by the constructor, stopped by the
    // destructor, and by the board's driver once the board runs its program). Starting makes one
    // only when there is none; stopping waits for its end within the thread's stop bound (30 s)
    // and, when it does not end, leaves it with a line in the log.
    void StartTFTPThread();
    void StopTFTPThread();
    CTFTPThread* GetTFTPThread() const { return m_pTFTPThread; }

    // The one lithography compiler of the run, made with the representation frame (whose
    // expression compiler it uses) and ended before the frames; null outside that span.
    CLithoCompiler* GetLithoCompiler() const { return m_pLithoCompiler.get(); }

    // The font of the shown frame's status bar; null while the program closes.
    CFont* GetStatusBarFont() const;

    CIniFile* GetIniFile() const { return m_pIniFile; }
    CIniFile* GetToolbarIniFile() const override { return m_pToolbarIniFile; }
    CIniFile* GetControlBarsIniFile() const override { return m_pControlBarsIniFile; }
    CIniFile* GetPiezoSettingsIniFile() const override { return m_pPiezoSettingsIniFile; }
    CIniFile* GetLeverFile() const { return m_pLeverFile; }
    CIniFile* GetFZIniFile() const { return m_pFZIniFile; }
    CIniFile* GetIZIniFile() const { return m_pIZIniFile; }
    CIniFile* GetIVIniFile() const { return m_pIVIniFile; }
    CIniFile* GetZVIniFile() const { return m_pZVIniFile; }
    CIniFile* GetGCIniFile() const { return m_pGCIniFile; }
    CConvolutionFile* GetConvolutionFile() const { return m_pConvolutionFile; }
    CPiezoFile* GetPiezoFile() const { return m_pPiezoFile; }

    CString GetProgramFolder() const { return m_strProgramFolder; }
    CString GetLutPath() const override { return m_strLutPath; }
    CString GetDefaultPaletteName() const { return m_strDefaultPaletteName; }
    void SetDefaultPaletteName(const CString& strName) override { m_strDefaultPaletteName = strName; }
    CString GetLithoPath() const { return m_strLithoPath; }
    CString GetFloodingPaletteNameForHills() const { return m_strFloodingPaletteNameForHills; }
    CString GetFloodingPaletteNameForHoles() const { return m_strFloodingPaletteNameForHoles; }
    CString GetFloodingPaletteNameForInterval() const { return m_strFloodingPaletteNameForInterval; }
    CString GetIniPath() const override { return m_strIniPath; }
    CString GetTmpPath() const { return m_strTmpPath; }
    CString GetDspPath() const { return m_strDspPath; }
    CString GetDllPath() const { return m_strDllPath; }
    CString GetDefaultDataPath() const override { return m_strDefaultDataPath; }
    CString GetSaveAsPath() const override { return m_strSaveAsPath; }
    void SetSaveAsPath(const CString& strPath) override { m_strSaveAsPath = strPath; }
    CString GetSoundPath() const { return m_strSoundPath; }
    // The program's help folder; the help commands are disabled while it does not exist.
    CString GetHelpPath() const override { return m_strHelpPath; }
    CString GetDspFirmwarePath() const;
    CString GetTadFirmwarePath() const;
    // Computes the firmware file's MD5 text anew ("" when it cannot be read) and keeps it.
    CString GetDspFirmwareMD5();
    // The digest kept by the last GetDspFirmwareMD5.
    CString GetDspFirmwareDigest() const { return m_strDspFirmwareMD5; }

    void SetWindowMaximized(bool bMaximized) { m_bWindowMaximized = bMaximized; }
    bool IsWindowMaximized() const override { return m_bWindowMaximized; }
    void SetShowDialogMessageCalibrateCurve(bool bShow) override
    {
        m_bShowDialogMessageCalibrateCurve = bShow;
    }
    bool GetShowDialogMessageCalibrateCurve() const override { return m_bShowDialogMessageCalibrateCurve; }
    // While a session loads the browser's automatic filters are not applied.
    void SetLoadingSession(bool bLoading)
    {
        m_bIsLoadingSession = bLoading;
        m_bCanApplyBrowserFilters = !bLoading;
    }
    bool IsLoadingSession() const override { return m_bIsLoadingSession; }
    void SetSavingSession(bool bSaving) { m_bIsSavingSession = bSaving; }
    bool IsSavingSession() const override { return m_bIsSavingSession; }
    bool CanApplyBrowserFilters() const { return m_bCanApplyBrowserFilters; }
    void SetLoadingFilesFromBrowser(bool bLoading) { m_bLoadingFilesFromBrowser = bLoading; }
    bool IsLoadingFilesFromBrowser() const override { return m_bLoadingFilesFromBrowser; }
    void SetElectronicsDetected(int iElectronics) { m_iElectronicsDetected = iElectronics; }
    int GetElectronicsDetected() const override { return m_iElectronicsDetected; }
    // True from the start of CanCloseApp; false again only after a veto.
    bool IsClosingZolt() const override { return m_bClosingZolt; }
    DWORD GetMainThreadID() const { return m_dwMainThreadID; }

    // The hardware words of the instance registry (ZoltAppHardware.cpp).
    // The DSP boards of the system as registry bits: the older board among the PCI devices by the
    // ids the main settings name ("PCI Devices", "M6x DSP Board"), the networked one by its check,
    // whose answer goes to *piCheckResult when given.
    int DetectDspBoards(int* piCheckResult = nullptr);
    // The control units found, as registry bits.
    DWORD DetectElectronics() const;
    // A new record (the caller deletes it) with only the two hardware words: detected afresh
    // unless another instance acquires and keeps them up to date, or the registry's mutex is not
    // had within SHARED_MEMORY_LOCK_MS. Null without a registry record.
    AppSharedMemory_t* GetHardwareSummary();
    // The acquisition frame's heartbeat (bFinishing FALSE, only while the acquisition face is
    // shown) and its end (TRUE, the owner word then "finished"): the words of the acquisition's
    // hardware when its document, mailbox and control unit exist, and the time stamp.
    void UpdateSharedHardwareInfo(BOOL bFinishing);

    CResourceInfo* GetResourceInfo() const override { return m_pResourceInfo; }
    // The fonts of the resizable windows, from start-up to the end; null before InitInstance.
    CFontManager* GetFontManager() const override { return m_pFontManager; }
    // Null before InitInstance.
    CInstanceRegistry* GetInstanceRegistry() const { return m_pInstanceRegistry; }
    int GetAcquisitionOwnerState() const override;
    void SetAcquisitionOwner(int iOwner) override;
    BOOL UpdateSharedRecord(BOOL bRelease) override;
    // The shell-open endpoint; null before InitInstance or when another instance listens.
    CShellOpenEndpoint* GetShellOpenEndpoint() const { return m_pShellOpen.get(); }

    // Writes the application's members under the parent node of a state dump (ZoltAppDump.cpp).
    void DumpState(const CString& strParent, CDump* pDump) override;
    // The settings files a state dump carries, in their order: main, FZ, IZ, IV, ZV, GC, toolbar,
    // control bars, lever and piezo settings, as far as they exist.
    void GetSettingsFilesForDump(CArray<CIniFile*>* pFiles) const override;

    // The document templates, in their creation order; null where the kind's windows are not
    // part of the program yet. The application owns them.
    CZoltMultiDocTemplate* m_tpDocTemplateDA[3] = {};
    CZoltMultiDocTemplate* m_pDocTemplateSpectroscopyImagingAcquisition = nullptr;
    CZoltMultiDocTemplate* m_pDocTemplateRampInSpectroscopyImagingAcquisition = nullptr;
    CZoltMultiDocTemplate* m_pDocTemplatePosition = nullptr;
    CZoltMultiDocTemplate* m_pDocTemplateZoomPreview = nullptr;
    CZoltMultiDocTemplate* m_pDocTemplateSTM = nullptr;
    CZoltMultiDocTemplate* m_pDocTemplateSpectroscopyImaging = nullptr;
    CZoltMultiDocTemplate* m_pDocTemplateCitm = nullptr;
    CZoltMultiDocTemplate* m_pDocTemplateMov = nullptr;
    CZoltMultiDocTemplate* m_pDocTemplateBrowser = nullptr;
    // The browser's thumbnail geometry, made with the document templates.
    std::unique_ptr<CBrowserSettings> m_pBrowserSettings;
    CZoltMultiDocTemplate* m_pDocTemplateIsoSurface = nullptr;
    CZoltMultiDocTemplate* m_pDocTemplateLithoCurves = nullptr;
    CZoltMultiDocTemplate* m_pDocTemplateCurve = nullptr;
    CZoltMultiDocTemplate* m_pDocTemplateCurveFZ = nullptr;
    CZoltMultiDocTemplate* m_pDocTemplateCurveHistogram = nullptr;
    CZoltMultiDocTemplate* m_pDocTemplateCurveIV = nullptr;
    CZoltMultiDocTemplate* m_pDocTemplateCurveIZ = nullptr;
    CZoltMultiDocTemplate* m_pDocTemplateCurveProfile = nullptr;
    CZoltMultiDocTemplate* m_pDocTemplateCurveZV = nullptr;
    CZoltMultiDocTemplate* m_pDocTemplateLithoDesign = nullptr;
    CZoltMultiDocTemplate* m_pDocTemplateLithoCode = nullptr;
    CZoltMultiDocTemplate* m_pDocTemplateMainLitho = nullptr;
    CZoltMultiDocTemplate* m_pDocTemplateLithoConfig = nullptr;
    CZoltMultiDocTemplate* m_pDocTemplateComments = nullptr;
    CZoltMultiDocTemplate* m_pDocTemplateWebCam = nullptr;
    CZoltMultiDocTemplate* m_pDocTemplateManipulation = nullptr;
    CZoltMultiDocTemplate* m_pDocTemplateGraphGroup = nullptr;

    // The favourite folders: read at start-up, written back and deleted at exit; null when there
    // was no memory for them.
    CRecentFavoriteList* m_prflFavorites = nullptr;
    // The folder the favourites dialog chose last; empty when it chose none.
    CString m_strFavoritePathSelected;

protected:
    // The framework's File Open: the file dialog, then OpenDocumentFile.
    void OnFileOpen();
    void OnUpdateAcquisition(CCmdUI* pCmdUI);
    void OnUpdateLithography(CCmdUI* pCmdUI);
    void OnUpdateRepresentation(CCmdUI* pCmdUI);
    void OnAppExit();
    // Every favourites command is disabled while there is no favourites list; with one the first
    // recent favourite's update fills the menu.
    void OnUpdateFavorites(CCmdUI* pCmdUI);
    // A termination signal closes the program as File > Exit does.
    void OnTerminationSignal(int iSignal);

    DECLARE_MESSAGE_MAP()

private:
    // The profile key, made at start-up so that every part that writes below it finds it.
    void CreateProfileKey();
    // Step 0 of the start-up: TRUE when the files were handed to the instance that runs already.
    // Files whose names the program cannot hold are named to the user first.
    BOOL HandOverToRunningInstance();
    void DerivePaths();
    void CreateSettingsFiles();
    void ReadStartupSettings();
    BOOL LoadMainFrames();
    // The acquisition frame's wait-text window, modeless and without parent, hidden.
    void CreateWaitTextWindow();
    void ShowRepresentationFrame();
    void TestIniFolderWritable();
    void OnShellOpenCommand(const CString& strCommand);
    void SwitchFace(CZoltMainFrame* pSource, int iTarget);
    void CreateLithoCompiler();
    void DestroyHiddenFrames();
    void DeleteSettingsFiles();
    // The curve kinds' settings files for the acquisition to read, or none.
    void RegisterCurveIniFiles(bool bRegister);
    // ZoltAppOpen.cpp: the templates of the kinds the program opens, and the recent-file list.
    void CreateDocumentTemplates();
    void DeleteDocumentTemplates();
    void CreateRecentFileList();
    CDocument* OpenFolderEntries(const CString& strPath, BOOL* pbAsk, std::vector<CString>* pVisited);
    // ZoltAppClose.cpp: after Yes with "Do not show again", each remaining modified document of
    // the template is saved and every one closed; a save that did not happen cancels the pass
    // with its document open.
    int SaveTemplateDocuments(CZoltMultiDocTemplate* pTemplate);
    // ZoltAppFavorites.cpp: the list, and what the favourites ask of the browser's folder tree,
    // not part of the program yet (no folder), and of the favourites dialog.
    void CreateFavoriteList();
    void DeleteFavoriteList();
    CString GetBrowserTreeFolder() const;
    void ShowFolderInBrowserTree(const CString& strPath);
    void RunFavoriteDialog(int iMode);

    std::atomic<CMainFrame*> m_pMainFrame{nullptr};
    std::atomic<CMainDAFrame*> m_pMainDAFrame{nullptr};
    std::atomic<CMainLithoFrame*> m_pMainLithoFrame{nullptr};
    std::atomic<HWND> m_hMainDAFrameWnd{nullptr};
    CInstanceRegistry* m_pInstanceRegistry = nullptr;
    std::atomic<CThreadManager*> m_pThreadManager{nullptr};
    std::atomic<CLogger*> m_pLogger{nullptr};
    std::atomic<CResourceInfo*> m_pResourceInfo{nullptr};
    // Worker threads ask for it while the application may be ending.
    std::atomic<CGraphReader*> m_pGraphReader{nullptr};
    bool m_bWSAInitialized = false;
    // Read by readers on worker threads.
    std::atomic<int> m_iTipoMainFrame{MAIN_FRAME_REPRESENTATION};
    CString m_strProgramFolder;
    CString m_strLutPath;
    CString m_strDefaultPaletteName;
    CString m_strLithoPath;
    CString m_strFloodingPaletteNameForHills;
    CString m_strFloodingPaletteNameForHoles;
    CString m_strFloodingPaletteNameForInterval;
    CString m_strIniPath;
    CString m_strTmpPath;
    CString m_strDspPath;
    CString m_strDllPath;
    CString m_strDefaultDataPath;
    CString m_strSaveAsPath;
    CString m_strSoundPath;
    CString m_strHelpPath;
    CIniFile* m_pIniFile = nullptr;
    CIniFile* m_pToolbarIniFile = nullptr;
    CIniFile* m_pControlBarsIniFile = nullptr;
    CIniFile* m_pPiezoSettingsIniFile = nullptr;
    CIniFile* m_pLeverFile = nullptr;
    CIniFile* m_pFZIniFile = nullptr;
    CIniFile* m_pIZIniFile = nullptr;
    CIniFile* m_pIVIniFile = nullptr;
    CIniFile* m_pZVIniFile = nullptr;
    CIniFile* m_pGCIniFile = nullptr;
    CConvolutionFile* m_pConvolutionFile = nullptr;
    CPiezoFile* m_pPiezoFile = nullptr;
    CString m_strDspFirmwareMD5;
    bool m_bShowDialogMessageCalibrateCurve = true;
    bool m_bLoadingFilesFromBrowser = false;
    bool m_bWindowMaximized = false;
    bool m_bClosingZolt = false;
    // A closing pass runs: its questions' modal loops may deliver another close.
    bool m_bInClosingPass = false;
    // A termination signal came while the start-up ran; the start-up ends by closing the program.
    bool m_bStarted = false;
    bool m_bTerminationRequested = false;
    bool m_bIsLoadingSession = false;
    bool m_bIsSavingSession = false;
    bool m_bCanApplyBrowserFilters = true;
    CFontManager* m_pFontManager = nullptr;
    // The profile calls on the layout files are served by their settings objects.
    CHooksAPI* m_pHooksAPI = nullptr;
    // The program's pictures (GetCxImageCollection), from start-up to the end.
    CCxImageCollection* m_pCxImageCollection = nullptr;
    // The laser's sounds (GetSoundManager), from start-up to the end.
    CSoundManager* m_pSoundManager = nullptr;
    // The COM ports (GetSerialPortManager), made once the settings map them, kept to the end.
    CSerialPortManager* m_pSerialPortManager = nullptr;
    // The serial accessories (GetSerialDeviceManager), from start-up to the end.
    CSerialDeviceManager* m_pSerialDeviceManager = nullptr;
    std::unique_ptr<CLithoCompiler> m_pLithoCompiler;
    // Read by the board's driver on worker threads.
    std::atomic<CTFTPThread*> m_pTFTPThread{nullptr};
    DWORD m_dwMainThreadID = 0;
    int m_iElectronicsDetected = 0;
    std::unique_ptr<CShellOpenEndpoint> m_pShellOpen;
    // Shell commands that arrive before the representation frame exists.
    std::vector<CString> m_arrEarlyShellCommands;
    ZoltStartupOptions_t m_options;
    // The program's combo boxes, from the construction to the end (GetComboBoxChannelsList).
    CComboBoxChannelsList* m_pComboBoxChannelsList = nullptr;

    friend HWND GetMainDAFrameWindow();
    friend CGraphReader* GetGraphReader();
};

// The application object; null when none exists.
CZoltApp* GetZoltApp();
// The format table; null without an application object.
CGraphReader* GetGraphReader();
// The representation main frame; null before start-up made it.
CMainFrame* GetMainFrame();
// The application's lithography compiler; null before start-up made it and after exit.
CLithoCompiler* GetLithoCompiler();
// Null while the program has no file browser.
CBrowserSettings* GetBrowserSettings();
