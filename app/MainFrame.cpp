#include "app/MainFrame.h"
#include "formats/DialogHeuristicOpen.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <iterator>
#include <new>
#include <utility>

#include "app/DialogHardwareDetection.h"
#include "app/RepresentationSettingsPropertySheet.h"
#include "app/ZoltApp.h"
#include "app/ZoltSession.h"
#include "browser/BrowserFilterView.h"
#include "browser/BrowserFilters.h"
#include "browser/BrowserFrame.h"
#include "browser/BrowserSettings.h"
#include "controls/ProgramReferences.h"
#include "controls/ZoltStatusBar.h"
#include "data/Graph.h"
#include "files/DialogSaveSession.h"
#include "files/ZoltSessionFile.h"
#include "foundation/Dump.h"
#include "foundation/FileFolderHelpers.h"
#include "foundation/FileTypes.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ProgramVersion.h"
#include "foundation/ZoltMessages.h"
#include "litho/compiler/PolynomialLithoCompiler.h"
#include "litho/expression/DialogPolynomial.h"
#include "litho/expression/FunctionGeneratorCompiler.h"
#include "movies/MovieInformationToolBar.h"
#include "platform/kits/BCMenu.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/DC.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Font.h"
#include "platform/ui/GdiTypes.h"
#include "platform/ui/RecentFileList.h"
#include "platform/ui/ShellOpenEndpoint.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/WindowMessages.h"
#include "resources/Resource.h"
#include "shell/DialogMoreWindows.h"
#include "shell/ZoltFileDialog.h"
#include "shell/ZoltToolBar.h"
#include "view/ImageRepresentationSettingsPage.h"

BEGIN_MESSAGE_MAP(CMainFrame, CZoltMainFrame)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_WM_SIZE()
ON_WM_TIMER()
ON_WM_DROPFILES()
ON_MESSAGE(WM_INCREMENT_NUM_WINDOWS, &CMainFrame::OnIncrementNumWindows)
ON_MESSAGE(WM_DECREMENT_NUM_WINDOWS, &CMainFrame::OnDecrementNumWindows)
ON_MESSAGE(WM_DESTROYCLIPBOARD, &CMainFrame::OnDestroyClipboard)
ON_COMMAND(ID_EDIT_PASTEFROMCLIPBOARD, &CMainFrame::OnEditPasteFromClipboard)
ON_COMMAND(ID_FILE_REPRESENTATION_SETTINGS, &CMainFrame::OnFileRepresentationSettings)
ON_COMMAND(ID_FILE_OPEN_SESSION, &CMainFrame::OnFileOpenSession)
ON_COMMAND(ID_FILE_HEURISTICOPEN, &CMainFrame::OnFileHeuristicOpen)
ON_COMMAND(ID_NEW_IMAGE_GROUP, &CMainFrame::OnNewImageGroup)
ON_COMMAND(ID_POLYNOMIAL, &CMainFrame::OnFunctionGenerator)
ON_COMMAND(ID_FILE_SAVE_SESSION, &CMainFrame::OnFileSaveSession)
ON_UPDATE_COMMAND_UI(ID_EDIT_PASTEFROMCLIPBOARD, &CMainFrame::OnUpdateEditPasteFromClipboard)
ON_COMMAND_RANGE(ID_BROWSER_THUMBNAILS_SIZE_64, ID_BROWSER_THUMBNAILS_SIZE_512,
                 &CMainFrame::OnBrowserThumbnailsSize)
ON_UPDATE_COMMAND_UI_RANGE(ID_BROWSER_THUMBNAILS_SIZE_64, ID_BROWSER_THUMBNAILS_SIZE_512,
                           &CMainFrame::OnUpdateBrowserThumbnailsSize)
END_MESSAGE_MAP()

namespace
{
constexpr int REPRESENTATION_STATUS_PANES = 4;
const char REPRESENTATION_SETTINGS[] = "Representation Settings";
const char SESSION_FILTER[] = "Zolt session files (*.%s)|*.%s|All Files (*.*)|*.*||";
const char CLIPBOARD_BUSY[] = "The clipboard is busy using another aplication, please try again.";
constexpr int TOOLBAR_BUTTON_SIZE = 16;
constexpr int BANNER_FONT_HEIGHT = 13;

// Screen > Image Size: each command's thumbnail width and height in pixels.
struct ThumbnailSizeCommand_t
{
    UINT nID;
    int iSize;
};
constexpr ThumbnailSizeCommand_t THUMBNAIL_SIZE_COMMANDS[] = {{ID_BROWSER_THUMBNAILS_SIZE_64, 64},
                                                              {ID_BROWSER_THUMBNAILS_SIZE_128, 128},
                                                              {ID_BROWSER_THUMBNAILS_SIZE_256, 256},
                                                              {ID_BROWSER_THUMBNAILS_SIZE_512, 512}};

int ThumbnailSizeOfCommand(UINT nID)
{
    for (const ThumbnailSizeCommand_t& command : THUMBNAIL_SIZE_COMMANDS)
        if (command.nID == nID)
            return command.iSize;
    return 0;
}
// Room for the names of the images of a new group.
constexpr int NEW_GROUP_NAME_BUFFER = 10000;
constexpr COLORREF BANNER_CONTRAST = 0x404040;

// The toolbars of each document kind, in the order they are made and docked; 0 ends a set.
struct _sToolBarSet_t
{
    UINT nKind;
    UINT arrBars[5];
};
constexpr _sToolBarSet_t TOOLBAR_SETS[] = {
    {IDR_STM,
     {IDR_MAINFRAME_DEFAULT, IDR_STM_DIMENSION, IDR_STM_INFORMATION, IDR_STM_PROCESSES, IDR_STM_FILTERS}},
    {IDR_CURVE_PROFILE_ACTIVE,
     {IDR_MAINFRAME_DEFAULT, IDR_CURVE_PROFILE_DISPLAY, IDR_CURVE_PROFILE_PROCESSES}},
    {IDR_CITM, {IDR_CITM_MAINFRAME, IDR_CITM}},
    {IDR_CURVE_ZV, {IDR_MAINFRAME_DEFAULT, IDR_CURVE_ZV_DISPLAY, IDR_CURVE_ZV_PROCESSES}},
    {IDR_BROWSER, {IDR_BROWSER}},
    {IDR_CURVE, {IDR_MAINFRAME_DEFAULT, IDR_CURVE_DISPLAY, IDR_CURVE_PROCESSES}},
    {IDR_CURVE_IV, {IDR_MAINFRAME_DEFAULT, IDR_CURVE_IV_DISPLAY, IDR_CURVE_IV_PROCESSES}},
    {IDR_CITS,
     {IDR_MAINFRAME_DEFAULT, IDR_CITS_DISPLAY, IDR_SPECTROSCOPY_IMAGING_PROCESSES, IDR_CITS_FILTERS}},
    {IDR_CURVE_IZ, {IDR_MAINFRAME_DEFAULT, IDR_CURVE_IZ_DISPLAY, IDR_CURVE_IZ_PROCESSES}},
    {IDR_CURVE_HISTOGRAM, {IDR_MAINFRAME_DEFAULT, IDR_CURVE_HISTOGRAM}},
    {IDR_CURVE_FZ,
     {IDR_MAINFRAME_DEFAULT, IDR_CURVE_FZ_DISPLAY, IDR_CURVE_FZ_PROCESSES, IDR_TOOLBAR_NANOINDENTATION}},
    {IDR_GRAPH_GROUP,
     {IDR_MAINFRAME_DEFAULT, IDR_GRAPH_GROUP_PROCESSES_IMAGE, IDR_GRAPH_GROUP_DIMENSION_IMAGE,
      IDR_GRAPH_GROUP_GENERAL}},
    {IDR_ISOSURFACE, {IDR_MAINFRAME_DEFAULT, IDR_ISOSURFACE_DIMENSION, IDR_ISOSURFACE_PROCESS}},
    {IDR_LITHO_CURVES, {IDR_MAINFRAME_DEFAULT, IDR_LITHO_CURVES_PROCESSES}},
    {IDR_NEWMOVIE,
     {IDR_NEWMOVIE_MAINFRAME, IDR_NEWMOVIE_INFORMATION, IDR_NEWMOVIE_PROCESSES, IDR_NEWMOVIE_FILTERS}},
    {IDR_SPECTROSCOPY_IMAGING,
     {IDR_MAINFRAME_DEFAULT, IDR_SPECTROSCOPY_IMAGING_DISPLAY, IDR_SPECTROSCOPY_IMAGING_PROCESSES,
      IDR_SPECTROSCOPY_IMAGING_FILTERS}},
};
constexpr int TOOLBAR_SET_COUNT = static_cast<int>(std::size(TOOLBAR_SETS));

// The index of the kind's set; -1 for an id that is no kind's.
int FindToolBarSet(UINT nIDResource)
{
    for (int i = 0; i < TOOLBAR_SET_COUNT; ++i)
        if (TOOLBAR_SETS[i].nKind == nIDResource)
            return i;
    return -1;
}

// The banner's text colour: the background's, a quarter lighter, or darker where that overflows.
COLORREF BannerTextColour()
{
    const COLORREF crBackground = GetSysColor(COLOR_APPWORKSPACE);
    return crBackground + BANNER_CONTRAST <= 0xFFFFFF ? crBackground + BANNER_CONTRAST
                                                      : crBackground - BANNER_CONTRAST;
}
} // namespace

CMainFrame::CMainFrame()
    : m_pPolynomialLithoCompiler(std::make_unique<CPolynomialLithoCompiler>()),
      m_pFunctionGeneratorCompiler(std::make_unique<CFunctionGeneratorCompiler>()),
      m_pBrowserFilters(std::make_unique<CBrowserFilters>())
{
    m_pPolynomialLithoCompiler->InitInfo();
    m_pFunctionGeneratorCompiler->InitInfo();
    CDialogPolynomial::SetCompiler(m_pFunctionGeneratorCompiler.get());
    const std::vector<MenuItemTemplate_t> arrFileItems = {
        {"&Heuristic Open...", ID_FILE_HEURISTICOPEN},
        {"Open Images as &group...", ID_NEW_IMAGE_GROUP},
        // A saved session opens before any window is: its own windows come back.
        {"Open Sess&ion...", ID_FILE_OPEN_SESSION},
        {"Function &Generator...", ID_POLYNOMIAL}};
    const MenuItemTemplate_t edit = {"&Edit", 0, MF_POPUP, {{"&Paste", ID_EDIT_PASTEFROMCLIPBOARD}}};
    const auto registerMenu = [](UINT nIDResource, std::vector<MenuItemTemplate_t> arrMenus,
                                 std::vector<MenuItemTemplate_t> arrFile)
    {
        AddToolbarCommandsToViewMenu(arrMenus);
        RegisterMainMenu(nIDResource, std::move(arrMenus), std::move(arrFile));
    };
    registerMenu(IDR_MAINFRAME_DEFAULT, {edit}, arrFileItems);
    // The browser's: the same, the printing of its thumbnails, the refresh of its folders and the
    // palette of its thumbnails.
    std::vector<MenuItemTemplate_t> arrBrowserFileItems = arrFileItems;
    arrBrowserFileItems.insert(arrBrowserFileItems.end(), {{"", 0, MF_SEPARATOR},
                                                           {"&Print...", ID_FILE_PRINT},
                                                           {"Print Pre&view", ID_FILE_PRINT_PREVIEW},
                                                           {"Page S&etup...", ID_FILE_PAGE_SETUP}});
    registerMenu(IDR_BROWSER,
                 {// Ctrl+V outside a text field pastes the graph on the clipboard as a window.
                  {"&Edit", 0, MF_POPUP, {{"&Paste\tCtrl+V", ID_EDIT_PASTEFROMCLIPBOARD}}},
                  {"&View", 0, MF_POPUP, {{"&Refresh\tF5", ID_VIEW_REFRESH}}},
                  {"&Screen",
                   0,
                   MF_POPUP,
                   {{"&Image Size",
                     0,
                     MF_POPUP,
                     {{"&Small", ID_BROWSER_THUMBNAILS_SIZE_64},
                      {"&Medium", ID_BROWSER_THUMBNAILS_SIZE_128},
                      {"&Large", ID_BROWSER_THUMBNAILS_SIZE_256},
                      {"&Extra large", ID_BROWSER_THUMBNAILS_SIZE_512}}},
                    {"&Curve Drawing settings...", ID_SCREEN_DRAWINGSETTINGS},
                    {"Palette &Settings...", ID_SCREEN_LUT_SETTING},
                    {"&Load Palette...", ID_FILES_SCREEN_LUT}}}},
                 arrBrowserFileItems);
    for (int i = 0; i < TOOLBAR_SET_COUNT; ++i)
        m_arrMenus.push_back(std::make_unique<BCMenu>());
    m_pDefaultMenu = std::make_unique<BCMenu>();
    const CZoltApp* pApp = GetZoltApp();
    if (CIniFile* pIni = pApp ? pApp->GetIniFile() : nullptr)
        m_iDefaultImageType =
            GetFileTypeIndex(pIni->GetString(REPRESENTATION_SETTINGS, "Default extension for browser"));
    // The toolbar sets may change from now on.
    m_bLoadToolbars = true;
    // The mutex-name prefix is drawn before: every run forms the same mutex names.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
}

CMainFrame::~CMainFrame()
{
    CDialogPolynomial::SetCompiler(nullptr);
}

void CMainFrame::OnBrowserThumbnailsSize(UINT nID)
{
    CBrowserSettings* pSettings = GetBrowserSettings();
    const int iSize = ThumbnailSizeOfCommand(nID);
    if (!pSettings || iSize <= 0)
        return;
    pSettings->SetImageSize(iSize);
    // Laid out again at the new size; Show does nothing while it is disabled.
    const CZoltApp* pApp = GetZoltApp();
    if (const CBrowserFrame* pBrowser = pApp ? pApp->GetBrowserFrame() : nullptr)
        if (CBrowserFilterView* pFilter = pBrowser->GetFilterView())
            pFilter->ShowThumbnails();
}

void CMainFrame::OnUpdateBrowserThumbnailsSize(CCmdUI* pCmdUI)
{
    const CBrowserSettings* pSettings = GetBrowserSettings();
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(pSettings && pSettings->GetImageWidth() == ThumbnailSizeOfCommand(pCmdUI->m_nID));
}

void CMainFrame::OnFunctionGenerator()
{
    CDialogPolynomial dialog(nullptr, this);
    m_pDlgPolynomial = &dialog;
    dialog.DoModal();
    m_pDlgPolynomial = nullptr;
}

UINT CMainFrame::GetDefaultResourceID() const
{
    return IDR_MAINFRAME_DEFAULT;
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CZoltMainFrame::OnCreate(lpCreateStruct) == -1)
        return -1;
    const CString strTitle = "Zolt " + GetProgramVersion() + " - Image Browser";
    SetTitle(strTitle);
    SetWindowText(strTitle);
    if (!CreateStatusBar(REPRESENTATION_STATUS_PANES))
        return -1;
    SetStatusText("Ready", 0, FALSE);
    SetToolBarsForResource(IDR_MAINFRAME_DEFAULT, false);
    DragAcceptFiles(TRUE);
    // Read once at creation, so that the key reaches the user's settings; the settings files'
    // warnings are not for the GUI thread.
    const CZoltApp* pApp = GetZoltApp();
    if (CIniFile* pIni = pApp ? pApp->GetIniFile() : nullptr)
        pIni->GetString(REPRESENTATION_SETTINGS, "Initial IsoValue for IsoSurfaces", "Number", false);
    return 0;
}

void CMainFrame::OnClose()
{
    CZoltApp* pApp = GetZoltApp();
    if (pApp && !pApp->CanCloseApp())
        return;
    CZoltMainFrame::OnClose();
}

void CMainFrame::OnSize(UINT nType, int cx, int cy)
{
    CZoltMainFrame::OnSize(nType, cx, cy);
    SetStatusPanes(REPRESENTATION_STATUS_PANES, TRUE);
}

BOOL CMainFrame::CreateStatusBar(int nPanes)
{
    if (!CZoltMainFrame::CreateStatusBar(nPanes))
        return FALSE;
    SetTimer(STATUS_MARQUEE_TIMER, STATUS_MARQUEE_PERIOD_MS);
    return TRUE;
}

void CMainFrame::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == STATUS_MARQUEE_TIMER && m_pWndStatusBar && m_pWndStatusBar->GetSafeHwnd())
        m_pWndStatusBar->OnTimerTick();
    CZoltMainFrame::OnTimer(nIDEvent);
}

void CMainFrame::OnDropFiles(HDROP hDropInfo)
{
    std::vector<CString> arrPaths;
    const UINT nFiles = DragQueryFileA(hDropInfo, 0xFFFFFFFF, nullptr, 0);
    try
    {
        for (UINT i = 0; i < nFiles; ++i)
        {
            CString strPath;
            const UINT nLength = DragQueryFileA(hDropInfo, i, nullptr, 0);
            DragQueryFileA(hDropInfo, i, strPath.GetBuffer(static_cast<int>(nLength) + 1), nLength + 1);
            strPath.ReleaseBuffer(static_cast<int>(nLength));
            arrPaths.push_back(strPath);
        }
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CMainFrame::OnDropFiles] Out of memory: the drop is not opened");
    }
    // The drop is freed before the files open, since opening may ask questions.
    DragFinish(hDropInfo);
    CZoltApp* pApp = GetZoltApp();
    for (const CString& strPath : arrPaths)
        if (pApp)
            pApp->OpenDocumentFile(strPath);
}

LRESULT CMainFrame::OnIncrementNumWindows(WPARAM, LPARAM)
{
    IncrementNumWindows();
    return 0;
}

LRESULT CMainFrame::OnDecrementNumWindows(WPARAM, LPARAM)
{
    DecrementNumWindows();
    return 0;
}

void CMainFrame::DecrementNumWindows()
{
    if (m_iNumWindows <= 0)
    {
        LogMessage(
            "[CMainFrame::DecrementNumWindows] A window went that was not counted: the counter stays at 0");
        m_iNumWindows = 0;
        return;
    }
    if (--m_iNumWindows == 0)
        SetToolBarsForResource(IDR_MAINFRAME_DEFAULT, false);
}

std::vector<UINT> CMainFrame::GetToolBarSet(UINT nIDResource)
{
    const int iSet = FindToolBarSet(nIDResource);
    if (iSet < 0)
        return {IDR_MAINFRAME_DEFAULT};
    std::vector<UINT> arrBars;
    for (const UINT nBar : TOOLBAR_SETS[iSet].arrBars)
        if (nBar != 0)
            arrBars.push_back(nBar);
    return arrBars;
}

void CMainFrame::SetToolBarsForResource(UINT nIDResource, bool bForce)
{
    if (!ChangeToolBars(nIDResource, bForce, "Toolbar.ini", true))
        return;
    const std::vector<UINT> arrBars = GetToolBarSet(nIDResource);
    CZoltToolBar* pPrevious = nullptr;
    for (const UINT nBar : arrBars)
    {
        CZoltToolBar* pBar = nBar == IDR_NEWMOVIE_INFORMATION ? new (std::nothrow) CMovieInformationToolBar()
                                                              : new (std::nothrow) CZoltToolBar(nBar);
        if (!pBar)
        {
            LogMessage("[CMainFrame::SetToolBarsForResource] Out of memory for the toolbar %u", nBar);
            return;
        }
        m_arrToolBarIds.Add(nBar);
        m_arrToolBars.Add(pBar);
        if (!pBar->CreateInFrame(nBar, CBRS_ALIGN_TOP, this, pPrevious, 0, nBar, TOOLBAR_BUTTON_SIZE, TRUE))
        {
            // The toolbars made so far stay; the set's layout is not loaded.
            LogMessage("[CMainFrame::SetToolBarsForResource] The toolbar %u could not be made", nBar);
            return;
        }
        pPrevious = pBar;
    }
    LoadToolBarsLayout(0);
}

BCMenu* CMainFrame::LoadMenuForResource(UINT nIDResource)
{
    const int iSet = FindToolBarSet(nIDResource);
    if (iSet < 0 || iSet >= static_cast<int>(m_arrMenus.size()))
        return nullptr;
    BCMenu* pMenu = m_arrMenus[static_cast<std::size_t>(iSet)].get();
    if (pMenu->GetSafeHmenu())
        return pMenu;
    if (!pMenu->LoadMenu(nIDResource))
        return nullptr;
    for (const UINT nBar : GetToolBarSet(nIDResource))
        pMenu->LoadToolbar(nBar);
    return pMenu;
}

HMENU CMainFrame::GetKindMenu(UINT nIDResource)
{
    BCMenu* pMenu = LoadMenuForResource(nIDResource);
    return pMenu ? pMenu->GetSafeHmenu() : nullptr;
}

HMENU CMainFrame::GetDefaultMenu()
{
    m_pDefaultMenu->DestroyMenu();
    if (!m_pDefaultMenu->LoadMenu(IDR_MAINFRAME_DEFAULT))
        return nullptr;
    m_pDefaultMenu->LoadToolbar(IDR_MAINFRAME_DEFAULT);
    return m_pDefaultMenu->Detach();
}

// The browser's filters and the start-up's hardware detection are not part of the program yet:
// their members are left out.
void CMainFrame::Dump(CDump* pDump, const CString& strParent)
{
    if (!pDump)
        return;
    int index = 1;
    pDump->WriteMember(strParent, index, "CZoltMainFrame",
                       [&] { pDump->DumpGroup(strParent, index++, "CZoltMainFrame", nullptr); });
    pDump->WriteMember(strParent, index, "m_iNumWindows",
                       [&] { pDump->DumpInt(strParent, index++, "m_iNumWindows", m_iNumWindows); });
    pDump->WriteMember(strParent, index, "m_iDefaultImageType",
                       [&]
                       { pDump->DumpInt(strParent, index++, "m_iDefaultImageType", m_iDefaultImageType); });
}

void CMainFrame::DrawCitationBanner(CDC* pDC, const RECT& rcClient)
{
    if (!pDC || !pDC->GetSafeHdc())
        return;
    CFont font;
    if (!font.CreateFont(BANNER_FONT_HEIGHT, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Verdana"))
        return;
    CFont* pOldFont = pDC->SelectObject(&font);
    const COLORREF crOldText = pDC->SetTextColor(BannerTextColour());
    const int iOldMode = pDC->SetBkMode(TRANSPARENT);
    const int w = rcClient.right - rcClient.left;
    const int h = rcClient.bottom - rcClient.top;
    const int x = static_cast<int>(w * 0.1 / 10);
    pDC->TextOut(x, h - 43, CString("When Zolt contributes to publish a work please cite:"));
    pDC->TextOut(x, h - 30, GetProgramCitation(true));
    pDC->TextOut(x, h - 17, CString("See help\\about for details. Thank you."));
    pDC->SetTextColor(crOldText);
    pDC->SetBkMode(iOldMode);
    pDC->SelectObject(pOldFont);
}

void CMainFrame::OnMDIClientErased(CDC* pDC, const RECT& rcClient)
{
    DrawCitationBanner(pDC, rcClient);
}

BOOL CMainFrame::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (wParam == ID_WINDOW_MORE)
    {
        OnMoreWindows();
        return TRUE;
    }
    return CZoltMainFrame::OnCommand(wParam, lParam);
}

void CMainFrame::OnMoreWindows()
{
    CDialogMoreWindows dialog(this);
    dialog.DoModal();
}

LRESULT CMainFrame::OnDestroyClipboard(WPARAM, LPARAM)
{
    ClearClipboardFolder();
    return Default();
}

void CMainFrame::OnEditPasteFromClipboard()
{
    if (!OpenClipboard(GetSafeHwnd()))
    {
        ShowMessage(CLIPBOARD_BUSY);
        return;
    }
    const CZoltApp* pApp = GetZoltApp();
    CRecentFileList* pRecent = pApp ? pApp->GetRecentFileList() : nullptr;
    const CString strLast =
        pRecent && pRecent->GetSize() > 0 ? pRecent->GetAt(pRecent->GetSize() - 1) : CString();
    const CString strPath = CGraph::PasteFromClipboard();
    CloseClipboard();
    // The temporary file of the paste leaves the list, and the entry it pushed out comes back.
    if (!pRecent || strPath.IsEmpty() || pRecent->GetAt(0) != strPath)
        return;
    pRecent->Remove(0);
    if (!strLast.IsEmpty())
        pRecent->SetAt(pRecent->GetSize() - 1, strLast);
}

void CMainFrame::OnUpdateEditPasteFromClipboard(CCmdUI* pCmdUI)
{
    const UINT nGraphFormat = RegisterClipboardFormatA(CLIPBOARD_FORMAT_GRAPH);
    const UINT nMovieFormat = RegisterClipboardFormatA(CLIPBOARD_FORMAT_MOVIE);
    pCmdUI->Enable(IsClipboardFormatAvailable(nGraphFormat) || IsClipboardFormatAvailable(nMovieFormat) ||
                   IsClipboardFormatAvailable(CF_TEXT));
}

void CMainFrame::OnFileHeuristicOpen()
{
    // Without a parent: the dialog stands on its own, as the file it reads has no window yet.
    CDialogHeuristicOpen dialog;
    dialog.DoModal();
}

void CMainFrame::OnNewImageGroup()
{
    CStringArray arrPaths;
    SelectFilesToOpen(true, false, &arrPaths, NEW_GROUP_NAME_BUFFER, this);
    if (CZoltApp* pApp = GetZoltApp(); pApp && !arrPaths.IsEmpty())
        pApp->OpenFilesAsGraphGroup(&arrPaths);
}

void CMainFrame::OnFileOpenSession()
{
    CString strFilter;
    strFilter.Format(SESSION_FILTER, CZoltSessionFile::SESSION_EXTENSION,
                     CZoltSessionFile::SESSION_EXTENSION);
    CZoltFileDialog dialog(TRUE, CZoltSessionFile::SESSION_EXTENSION, "", 0, strFilter, this, 1);
    CZoltApp* pApp = GetZoltApp();
    // Where sessions were last saved.
    if (pApp)
        dialog.m_strInitialDir = pApp->GetSaveAsPath();
    if (dialog.DoModal() == IDOK && !dialog.GetPathName().IsEmpty())
        OpenSession(dialog.GetPathName());
}

CZoltSession* CMainFrame::OpenSession(const CString& strPath, int iKeepOpenDocuments)
{
    if (!m_pSession)
        m_pSession = std::make_unique<CZoltSession>();
    CZoltApp* pApp = GetZoltApp();
    if (pApp)
        pApp->SetLoadingSession(true);
    m_pSession->SetKeepOpenDocuments(iKeepOpenDocuments);
    const BOOL bOpened = m_pSession->OnOpenDocument(strPath);
    m_pSession->SetKeepOpenDocuments(0);
    if (pApp)
        pApp->SetLoadingSession(false);
    return bOpened ? m_pSession.get() : nullptr;
}

void CMainFrame::OnFileSaveSession()
{
    CDialogSaveSession dialog;
    if (dialog.DoModal() != IDOK || dialog.GetPathName().IsEmpty())
        return;
    if (!m_pSession)
        m_pSession = std::make_unique<CZoltSession>();
    CZoltApp* pApp = GetZoltApp();
    if (pApp)
        pApp->SetSavingSession(true);
    m_pSession->SetComments(dialog.GetComments());
    std::vector<CString> arrFailed;
    const BOOL bSaved =
        m_pSession->OnSaveDocument(dialog.GetPathName(), dialog.GetPreviewQuality(), arrFailed);
    if (pApp)
        pApp->SetSavingSession(false);
    if (!arrFailed.empty())
    {
        CString strMessage = CZoltSession::MESSAGE_NOT_SAVED;
        for (const CString& strName : arrFailed)
            strMessage += "\n" + strName;
        ShowMessage(strMessage);
    }
    else if (!bSaved)
        ShowMessage(CString(CZoltSession::MESSAGE_SESSION_NOT_SAVED) + dialog.GetPathName());
}

void CMainFrame::OnFileRepresentationSettings()
{
    CRepresentationSettingsPropertySheet sheet("Settings", this, 0);
    if (sheet.DoModal() == IDOK && sheet.GetImagePage()->WasConfirmed())
        CRepresentationSettingsPropertySheet::RedrawOpenImages();
}

void CMainFrame::OnShellOpenCommand(const CString& strCommand)
{
    if (!m_bStartupTasksDone || IsModalDialogRunning())
    {
        AddPendingShellCommand(strCommand);
        if (m_bStartupTasksDone)
            RunPendingShellCommands();
        return;
    }
    if (CZoltApp* pApp = GetZoltApp())
        pApp->OnDDECommand(strCommand);
}

void CMainFrame::AddPendingShellCommand(const CString& strCommand)
{
    if (strCommand.GetLength() > SHELL_OPEN_MAX_COMMAND_LENGTH)
    {
        LogMessage("[CMainFrame::AddPendingShellCommand] A command of %d bytes is refused",
                   strCommand.GetLength());
        return;
    }
    try
    {
        m_arrPendingDDECommands.push_back(strCommand);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CMainFrame::AddPendingShellCommand] Out of memory: %s dropped", strCommand.GetString());
    }
}

void CMainFrame::RunHardwareDetection(UINT uStepMs)
{
    m_pDlgHardwareDetection =
        new (std::nothrow) CDialogHardwareDetection(HARDWARE_DETECTION_STARTUP, nullptr);
    if (!m_pDlgHardwareDetection)
    {
        LogMessage("[CMainFrame::RunHardwareDetection] Out of memory for the hardware detection screen");
        return;
    }
    if (uStepMs > 0)
        m_pDlgHardwareDetection->SetStepMs(uStepMs);
    m_pDlgHardwareDetection->DoModal();
    delete m_pDlgHardwareDetection;
    m_pDlgHardwareDetection = nullptr;
}

void CMainFrame::RunStartupTasks()
{
    m_bStartupTasksDone = true;
    RunPendingShellCommands();
}

void CMainFrame::RunPendingShellCommands()
{
    if (IsModalDialogRunning())
    {
        if (m_bReplayScheduled)
            return;
        m_bReplayScheduled = true;
        const HWND hWnd = GetSafeHwnd();
        RunAfterModalDialogs(
            [this, hWnd]
            {
                if (CWnd::FromHandle(hWnd) != this)
                    return;
                m_bReplayScheduled = false;
                RunPendingShellCommands();
            });
        return;
    }
    // Taken out first: a command the application cannot carry out yet comes back to the list.
    std::vector<CString> arrCommands = std::move(m_arrPendingDDECommands);
    m_arrPendingDDECommands.clear();
    CZoltApp* pApp = GetZoltApp();
    for (const CString& strCommand : arrCommands)
        if (pApp)
            pApp->OnDDECommand(strCommand);
}
