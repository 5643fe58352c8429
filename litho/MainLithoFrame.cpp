#include "litho/MainLithoFrame.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <new>

#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ProgramVersion.h"
#include "litho/DialogLithoSettings.h"
#include "litho/LithoBitmapImport.h"
#include "litho/LithoCodeManager.h"
#include "litho/LithoCodeView.h"
#include "litho/LithoColorSettings.h"
#include "litho/LithoConditions.h"
#include "litho/LithoConfigView.h"
#include "litho/LithoDesignView.h"
#include "litho/LithoDrawingConfig.h"
#include "litho/LithoResources.h"
#include "litho/LithoSettings.h"
#include "litho/LithographyColorSettingsPropertySheet.h"
#include "litho/RichEditBarCompilingLithography.h"
#include "litho/instructions/LithoFontCache.h"
#include "litho/run/LithoThread.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/ControlBar.h"
#include "platform/ui/DockState.h"
#include "platform/ui/StandardCommands.h"
#include "resources/Resource.h"
#include "shell/CommonApp.h"
#include "shell/ZoltToolBar.h"

BEGIN_MESSAGE_MAP(CMainLithoFrame, CZoltMainFrame)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_WM_SIZE()
ON_COMMAND(ID_FILE_SAVE_AS, &CMainLithoFrame::OnFileSaveAs)
ON_COMMAND(ID_VIEW_DESIGN_WINDOW, &CMainLithoFrame::OnViewDesignWindow)
ON_UPDATE_COMMAND_UI(ID_VIEW_DESIGN_WINDOW, &CMainLithoFrame::OnUpdateViewDesignWindow)
ON_COMMAND(ID_VIEW_CODE_WINDOW, &CMainLithoFrame::OnViewCodeWindow)
ON_UPDATE_COMMAND_UI(ID_VIEW_CODE_WINDOW, &CMainLithoFrame::OnUpdateViewCodeWindow)
ON_COMMAND(ID_START_DRAW_CONF, &CMainLithoFrame::OnStartDrawConf)
ON_UPDATE_COMMAND_UI(ID_START_DRAW_CONF, &CMainLithoFrame::OnUpdateStartDrawConf)
ON_COMMAND(ID_FINISH_DRAW_CONF, &CMainLithoFrame::OnFinishDrawConf)
ON_UPDATE_COMMAND_UI(ID_FINISH_DRAW_CONF, &CMainLithoFrame::OnUpdateFinishDrawConf)
ON_COMMAND(ID_VIEW_SETTINGS, &CMainLithoFrame::OnViewSettings)
ON_COMMAND(ID_VIEW_COLOR_SETTINGS, &CMainLithoFrame::OnViewColorSettings)
ON_UPDATE_COMMAND_UI(ID_VIEW_COLOR_SETTINGS, &CMainLithoFrame::OnUpdateViewColorSettings)
ON_UPDATE_COMMAND_UI(ID_VIEW_SETTINGS, &CMainLithoFrame::OnUpdateViewSettings)
ON_COMMAND(ID_VIEW_COMPILATION_RESULTS_WINDOW, &CMainLithoFrame::OnViewCompilationResults)
ON_UPDATE_COMMAND_UI(ID_VIEW_COMPILATION_RESULTS_WINDOW, &CMainLithoFrame::OnUpdateViewCompilationResults)
ON_COMMAND(ID_RUN_GO, &CMainLithoFrame::OnRunGo)
ON_COMMAND(ID_RUN_STEP_OVER, &CMainLithoFrame::OnRunStepOver)
ON_COMMAND(ID_RUN_STEP_INTO, &CMainLithoFrame::OnRunStepInto)
ON_COMMAND(ID_RUN_PAUSE, &CMainLithoFrame::OnRunPause)
ON_UPDATE_COMMAND_UI(ID_RUN_PAUSE, &CMainLithoFrame::OnUpdateRunPause)
ON_COMMAND(ID_RUN_RESTART, &CMainLithoFrame::OnRunRestart)
ON_COMMAND(ID_LITHO_TRANSFORM_INVERT, &CMainLithoFrame::OnInvert)
ON_COMMAND(ID_VIEW_LITHO_RESCALE, &CMainLithoFrame::OnRescale)
ON_COMMAND(ID_LITHO_TRANSFORM_ROTATE, &CMainLithoFrame::OnRotate)
ON_UPDATE_COMMAND_UI(ID_LITHO_TRANSFORM_ROTATE, &CMainLithoFrame::OnUpdateRotate)
END_MESSAGE_MAP()

namespace
{
constexpr int LITHOGRAPHY_STATUS_PANES = 4;
constexpr char TOOLBAR_INI[] = "Toolbar.ini";
constexpr char CANNOT_EXIT_WHILE_SIMULATING[] = "You cannot exit while simulating.";

std::atomic<CMainLithoFrame*> s_pMainLithoFrame{nullptr};
std::atomic<HWND> s_hCodeViewWindow{nullptr};
// Read and written on the user-interface thread only.
CString s_strCodeViewText;

// The face's own toolbars dock at the top, the left and the right.
constexpr DWORD TOOLBAR_DOCK_STYLE = CBRS_ALIGN_TOP | CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT;
constexpr int TOOLBAR_IMAGE_WIDTH = 16;
} // namespace

CMainLithoFrame::CMainLithoFrame()
{
    RegisterLithographyResources();
    SetTitle("Zolt - Lithography");
    // The first set of toolbars may be built.
    m_bLoadToolbars = true;
    m_pProgramThread = new CLithoThread;
    SetLithoThread(m_pProgramThread);
    if (!m_pProgramThread->Start())
        LogMessage("[CMainLithoFrame::CMainLithoFrame] The lithography thread did not start");
    m_pLithoFontCache = std::make_unique<CLithoFontCache>();
    SetLithoFontCache(m_pLithoFontCache.get());
    m_pLithoCodeManager = std::make_unique<CLithoCodeManager>();
    SetLithoCodeManager(m_pLithoCodeManager.get());
    s_pMainLithoFrame = this;
    RegisterLithographyConditions();
}

CMainLithoFrame::~CMainLithoFrame()
{
    DestroySettingsBar();
    // The run ends first: it reads the settings while it simulates.
    if (m_pProgramThread)
    {
        m_pProgramThread->Pause();
        if (GetLithoThread() == m_pProgramThread)
            SetLithoThread(nullptr);
        // A run that does not end within the bound is logged and kept by the registry.
        CCommonThread::EndAndDelete(m_pProgramThread);
        m_pProgramThread = nullptr;
    }
    if (GetLithoSettings() == m_pLithoSettings.get())
        SetLithoSettings(nullptr);
    m_pLithoSettings.reset();
    m_pLithoColorSettings.reset();
    RegisterLithoBitmapImporter(false);
    if (GetLithoCodeManager() == m_pLithoCodeManager.get())
        SetLithoCodeManager(nullptr);
    m_pLithoCodeManager.reset();
    if (GetLithoFontCache() == m_pLithoFontCache.get())
        SetLithoFontCache(nullptr);
    m_pLithoFontCache.reset();
    CMainLithoFrame* pThis = this;
    s_pMainLithoFrame.compare_exchange_strong(pThis, nullptr);
}

UINT CMainLithoFrame::GetDefaultResourceID() const
{
    return IDR_LITHO_FRAME;
}

int CMainLithoFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CZoltMainFrame::OnCreate(lpCreateStruct) == -1)
        return -1;
    const CString strTitle = "Zolt " + GetProgramVersion() + " - Lithography";
    SetTitle(strTitle);
    SetWindowText(strTitle);
    m_pLithoSettings = std::make_unique<CLithoSettings>();
    SetLithoSettings(m_pLithoSettings.get());
    m_pLithoColorSettings = std::make_unique<CLithoColorSettings>();
    RegisterLithoBitmapImporter(true);
    if (!CreateStatusBar(LITHOGRAPHY_STATUS_PANES))
        return -1;
    CreateSettingsBar();
    SetStatusText("Ready", 0, TRUE);
    SetToolBarsForResource(IDR_LITHO_FRAME, false);
    return 0;
}

void CMainLithoFrame::OnClose()
{
    CCommonApp* pApp = GetCommonApp();
    if (pApp && !pApp->CanCloseApp())
        return;
    CZoltMainFrame::OnClose();
}

void CMainLithoFrame::OnSize(UINT nType, int cx, int cy)
{
    CZoltMainFrame::OnSize(nType, cx, cy);
    SetStatusPanes(LITHOGRAPHY_STATUS_PANES, FALSE);
}

void CMainLithoFrame::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    const CCommonApp* pApp = GetCommonApp();
    if (pApp && pApp->IsClosingZolt())
        return;
    CZoltMainFrame::OnUpdateFrameTitle(bAddToTitle);
}

BOOL CMainLithoFrame::CreateSettingsBar()
{
    if (m_pDialogLithoSettings)
        return FALSE;
    auto* pBar = new (std::nothrow) CDialogLithoSettings;
    if (!pBar ||
        !pBar->Create(this, IDD_DIALOG_LITHO_SETTINGS, CBRS_LEFT | CBRS_FLYBY, IDD_DIALOG_LITHO_SETTINGS))
    {
        LogMessage("[CMainLithoFrame::CreateSettingsBar] The settings bar could not be made");
        delete pBar;
        return FALSE;
    }
    m_pDialogLithoSettings = pBar;
    pBar->EnableDocking(CBRS_ALIGN_LEFT);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(pBar);
    return TRUE;
}

void CMainLithoFrame::DestroySettingsBar()
{
    CDialogLithoSettings* pBar = m_pDialogLithoSettings;
    m_pDialogLithoSettings = nullptr;
    if (!pBar)
        return;
    if (pBar->GetSafeHwnd())
        pBar->DestroyWindow();
    delete pBar;
}

bool CMainLithoFrame::QueryClose()
{
    if (m_uiLastToolBarId != 0)
        SaveOrLoadBarState(m_uiLastToolBarId, true, TOOLBAR_INI, 0);
    if (!m_pProgramThread || !m_pProgramThread->IsPaused() || m_pProgramThread->IsBusy())
    {
        ShowMessage(CANNOT_EXIT_WHILE_SIMULATING);
        return false;
    }
    return true;
}

bool CMainLithoFrame::CanClose()
{
    if (!QueryClose())
        return false;
    if (!m_pProgramThread->IsStopped())
    {
        m_pProgramThread->Pause();
        if (!m_pProgramThread->Stop(TRUE))
        {
            LogMessage("[CMainLithoFrame::CanClose] The lithography thread did not end within %lu ms",
                       static_cast<unsigned long>(m_pProgramThread->GetStopBound()));
            ShowMessage(CANNOT_EXIT_WHILE_SIMULATING);
            return false;
        }
    }
    DestroySettingsBar();
    DestroyEditor(m_pCodeView);
    m_pCodeView = nullptr;
    DestroyEditor(m_pConfigViewStartDrawConf);
    m_pConfigViewStartDrawConf = nullptr;
    DestroyEditor(m_pConfigViewFinishDrawConf);
    m_pConfigViewFinishDrawConf = nullptr;
    return true;
}

void CMainLithoFrame::DestroyEditor(CLithoCodeView* pView)
{
    if (!pView || !pView->GetSafeHwnd())
        return;
    // The view goes with its frame's window.
    if (CFrameWnd* pChild = pView->GetParentFrame())
        pChild->DestroyWindow();
    else
        pView->DestroyWindow();
}

void CMainLithoFrame::SetToolBarsForResource(UINT nIDResource, bool bForce)
{
    if (!ChangeToolBars(nIDResource, bForce, TOOLBAR_INI, true))
        return;
    CZoltToolBar* pPrevious = nullptr;
    for (const UINT nBar : GetToolBarSet(nIDResource))
    {
        auto* pBar = new (std::nothrow) CZoltToolBar(nBar);
        if (!pBar)
        {
            LogMessage("[CMainLithoFrame::SetToolBarsForResource] Out of memory for the toolbar %u", nBar);
            return;
        }
        m_arrToolBarIds.Add(nBar);
        m_arrToolBars.Add(pBar);
        if (!pBar->CreateInFrame(nBar, TOOLBAR_DOCK_STYLE, this, pPrevious, 0, nBar, TOOLBAR_IMAGE_WIDTH,
                                 TRUE))
        {
            LogMessage("[CMainLithoFrame::SetToolBarsForResource] The toolbar %u could not be made", nBar);
            return;
        }
        pPrevious = pBar;
    }
    LoadToolBarsLayout(0);
}

std::vector<UINT> CMainLithoFrame::GetToolBarSet(UINT nIDResource)
{
    switch (nIDResource)
    {
    case IDR_LITHO_FRAME:
    case IDR_LITHO_CODE:
    case IDR_LITHO_DRAW_CONFIG:
        return {IDR_LITHO_FRAME, IDR_LITHO_RUN};
    case IDR_LITHO_DESIGN:
        return {IDR_LITHO_FRAME, IDR_LITHO_RUN, IDR_LITHO_DRAW, IDR_LITHO_DESIGN};
    default:
        return {IDR_LITHO_FRAME};
    }
}

BCMenu* CMainLithoFrame::GetMenuForResource(int nIDResource)
{
    const auto Load = [](BCMenu& menu, UINT nIDMenu, std::initializer_list<UINT> toolbars) -> BCMenu*
    {
        menu.DestroyMenu();
        if (!menu.LoadMenu(nIDMenu))
            return nullptr;
        for (const UINT nBar : toolbars)
            menu.LoadToolbar(nBar);
        return &menu;
    };
    if (nIDResource == IDR_LITHO_DESIGN)
        return Load(m_menuDesign, IDR_LITHO_DESIGN, {IDR_LITHO_DRAW, IDR_LITHO_DESIGN, IDR_LITHO_RUN});
    if (nIDResource == IDR_LITHO_CODE)
        return Load(m_menuCode, IDR_LITHO_CODE, {IDR_LITHO_FRAME, IDR_LITHO_RUN});
    return &m_menuCode;
}

void CMainLithoFrame::OnLoadDockState(CDockState& state, const CString& /*strIniFile*/)
{
    for (int i = state.m_arrBarInfo.GetSize() - 1; i >= 0; --i)
    {
        const UINT nID = state.m_arrBarInfo[i]->m_nBarID;
        if (nID == IDC_RICH_EDIT_BAR_COMPILING_LITHO || nID == AFX_IDW_DOCKBAR_BOTTOM)
        {
            delete state.m_arrBarInfo[i];
            state.m_arrBarInfo.RemoveAt(i);
        }
    }
}

void CMainLithoFrame::OnViewSettings()
{
    if (!m_pDialogLithoSettings)
    {
        if (CreateSettingsBar())
            m_pDialogLithoSettings->InitToolTips();
        return;
    }
    m_pDialogLithoSettings->ShowBar(IsSettingsBarVisible() ? FALSE : TRUE, false);
}

bool CMainLithoFrame::IsSettingsBarVisible() const
{
    return m_pDialogLithoSettings && m_pDialogLithoSettings->GetSafeHwnd() &&
           m_pDialogLithoSettings->IsWindowVisible();
}

void CMainLithoFrame::OnViewColorSettings()
{
    m_bViewingColorSettings = true;
    CLithographyColorSettingsPropertySheet sheet("Color Settings", this, 0, m_pLithoColorSettings.get());
    sheet.DoModal();
    if (m_pDesignView)
        m_pDesignView->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    m_bViewingColorSettings = false;
}

void CMainLithoFrame::OnUpdateViewColorSettings(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_bViewingColorSettings ? 1 : 0);
}

void CMainLithoFrame::OnUpdateViewSettings(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(IsSettingsBarVisible() ? 1 : 0);
}

CLithoDesignDoc* CMainLithoFrame::GetDesignDocument() const
{
    return m_pDesignView ? m_pDesignView->GetDesignDocument() : nullptr;
}

bool CMainLithoFrame::IsDrawingConfigReady() const
{
    const CLithoDrawingConfig* pConfig =
        m_pLithoCodeManager ? m_pLithoCodeManager->GetCurrentDrawingConfig() : nullptr;
    return pConfig && pConfig->HasBothBlocks();
}

CMainLithoFrame* GetMainLithoFrame()
{
    return s_pMainLithoFrame.load(std::memory_order_acquire);
}

CLithoColorSettings* GetLithoColorSettings()
{
    const CMainLithoFrame* pFrame = GetMainLithoFrame();
    return pFrame ? pFrame->GetColorSettings() : nullptr;
}

HWND GetLithoCodeViewWindow()
{
    return s_hCodeViewWindow.load(std::memory_order_acquire);
}

void SetLithoCodeViewWindow(HWND hWnd)
{
    s_hCodeViewWindow.store(hWnd, std::memory_order_release);
}

CString GetLithoCodeViewText(int iStart, int iEnd)
{
    const int first = iStart < 0 ? 0 : iStart;
    const int last = iEnd >= s_strCodeViewText.GetLength() ? s_strCodeViewText.GetLength() - 1 : iEnd;
    return first <= last ? s_strCodeViewText.Mid(first, last - first + 1) : CString();
}

int GetLithoCodeViewTextLength()
{
    return s_strCodeViewText.GetLength();
}

void SetLithoCodeViewText(const CString& text)
{
    s_strCodeViewText = text;
}
