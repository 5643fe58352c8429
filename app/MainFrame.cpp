#include "app/MainFrame.h"

#include <cstdlib>
#include <ctime>
#include <new>
#include <utility>

#include "app/ZoltApp.h"
#include "controls/ZoltStatusBar.h"
#include "foundation/FileTypes.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/ProgramVersion.h"
#include "foundation/ZoltMessages.h"
#include "litho/compiler/PolynomialLithoCompiler.h"
#include "resources/Resource.h"

BEGIN_MESSAGE_MAP(CMainFrame, CZoltMainFrame)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_WM_SIZE()
ON_WM_TIMER()
ON_WM_DROPFILES()
ON_MESSAGE(WM_INCREMENT_NUM_WINDOWS, &CMainFrame::OnIncrementNumWindows)
ON_MESSAGE(WM_DECREMENT_NUM_WINDOWS, &CMainFrame::OnDecrementNumWindows)
END_MESSAGE_MAP()

namespace
{
constexpr int REPRESENTATION_STATUS_PANES = 4;
const char REPRESENTATION_SETTINGS[] = "Representation Settings";
} // namespace

CMainFrame::CMainFrame() : m_pPolynomialLithoCompiler(std::make_unique<CPolynomialLithoCompiler>())
{
    m_pPolynomialLithoCompiler->InitInfo();
    RegisterMainMenu(IDR_MAINFRAME_DEFAULT);
    const CZoltApp* pApp = GetZoltApp();
    if (CIniFile* pIni = pApp ? pApp->GetIniFile() : nullptr)
        m_iDefaultImageType =
            GetFileTypeIndex(pIni->GetString(REPRESENTATION_SETTINGS, "Default extension for browser"));
    // The mutex-name prefix is drawn before: every run forms the same mutex names.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
}

CMainFrame::~CMainFrame() = default;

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

void CMainFrame::OnShellOpenCommand(const CString& strCommand)
{
    if (!m_bStartupTasksDone)
    {
        AddPendingShellCommand(strCommand);
        return;
    }
    if (CZoltApp* pApp = GetZoltApp())
        pApp->OnDDECommand(strCommand);
}

void CMainFrame::AddPendingShellCommand(const CString& strCommand)
{
    try
    {
        m_arrPendingDDECommands.push_back(strCommand);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CMainFrame::AddPendingShellCommand] Out of memory: %s dropped", strCommand.GetString());
    }
}

void CMainFrame::RunStartupTasks()
{
    m_bStartupTasksDone = true;
    // Taken out first: a command the application cannot carry out yet comes back to the list.
    std::vector<CString> arrCommands = std::move(m_arrPendingDDECommands);
    m_arrPendingDDECommands.clear();
    CZoltApp* pApp = GetZoltApp();
    for (const CString& strCommand : arrCommands)
        if (pApp)
            pApp->OnDDECommand(strCommand);
}
