#include "shell/ZoltMainFrame.h"

#include <iterator>
#include <new>
#include <vector>

#include "controls/DialogWithStatus.h"
#include "controls/ProgressInStatus.h"
#include "controls/ZoltStatusBar.h"
#include "foundation/AfxMessageBoxInfo.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/PathHelpers.h"
#include "foundation/ZoltMessages.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/Font.h"
#include "platform/ui/Menu.h"
#include "platform/ui/PostedPayloads.h"
#include "platform/ui/ShellExecute.h"
#include "platform/ui/StandardCommands.h"
#include "platform/ui/StringResources.h"
#include "resources/Resource.h"
#include "shell/CommonApp.h"
#include "shell/DialogMessages.h"
#include "shell/GraphProcessRun.h"
#include "shell/ResourceInfo.h"
#include "shell/ZoltToolBar.h"

BEGIN_MESSAGE_MAP(CZoltMainFrame, CMDIFrameWnd)
ON_WM_CREATE()
ON_WM_TIMER()
ON_MESSAGE(WM_TOOLTIP_NOTIFY, &CZoltMainFrame::OnToolTipNotify)
// Before the range, which leaves items without conditions to the route.
ON_UPDATE_COMMAND_UI(ID_TOOLBAR_LIST, &CZoltMainFrame::OnUpdateToolbarList)
ON_UPDATE_COMMAND_UI_RANGE(0, LAST_CONDITION_UPDATED_ID, &CZoltMainFrame::OnUpdateItemRange)
ON_COMMAND(ID_TOOLBAR_LIST, &CZoltMainFrame::OnToolbarList)
ON_COMMAND(ID_VIEW_EDIT_TOOLBAR, &CZoltMainFrame::OnViewEditToolbar)
ON_MESSAGE(WM_SHOW_MESSAGE_BOX, &CZoltMainFrame::OnShowMessageBox)
ON_MESSAGE(WM_SET_STATUS_TEXT, &CZoltMainFrame::OnSetStatusText)
ON_MESSAGE(WM_PROGRESS_IN_STATUS, &CZoltMainFrame::OnProgressInStatus)
ON_MESSAGE(WM_GRAPH_PROCESS, &CZoltMainFrame::OnGraphProcess)
ON_MESSAGE(WM_REMOTE_EXECUTE_COMMAND, &CZoltMainFrame::OnRemoteExecuteCommand)
ON_COMMAND(ID_HELP_FINDER, &CZoltMainFrame::OnHelpFolder)
ON_COMMAND(ID_HELP, &CZoltMainFrame::OnHelpFolder)
ON_COMMAND(ID_DEFAULT_HELP, &CZoltMainFrame::OnHelpFolder)
ON_COMMAND(ID_CONTEXT_HELP, &CZoltMainFrame::OnHelpFolder)
ON_UPDATE_COMMAND_UI(ID_HELP_FINDER, &CZoltMainFrame::OnUpdateHelpFolder)
ON_UPDATE_COMMAND_UI(ID_HELP, &CZoltMainFrame::OnUpdateHelpFolder)
ON_UPDATE_COMMAND_UI(ID_DEFAULT_HELP, &CZoltMainFrame::OnUpdateHelpFolder)
ON_UPDATE_COMMAND_UI(ID_CONTEXT_HELP, &CZoltMainFrame::OnUpdateHelpFolder)
END_MESSAGE_MAP()

namespace
{
// The prompt of a command is read through a buffer of this size.
constexpr UINT COMMAND_PROMPT_BUFFER = 100;
// Room for a whole string of the table: the tip is the rest of it.
constexpr UINT COMMAND_STRING_BUFFER = 4097;

bool IsClosing()
{
    const CCommonApp* pApp = GetCommonApp();
    return pApp && pApp->IsClosingZolt();
}

// One progress action on the bar of the holder (ProgressAction); strText is the new bar's title
// or pane lValue's text.
void ApplyProgressAction(int iAction, bool bPost, CProgressInStatus** ppHolder, LPARAM lValue,
                         const CString& strText)
{
    CProgressInStatus*& pBar = *ppHolder;
    switch (iAction)
    {
    case 0:
        delete pBar;
        pBar = new (std::nothrow) CProgressInStatus(strText, static_cast<int>(lValue));
        if (!pBar)
            LogMessage("[ProgressAction] Out of memory for the progress bar %s", strText.GetString());
        break;
    case 1:
        delete pBar;
        pBar = nullptr;
        break;
    case 2:
        if (pBar)
            pBar->StepIt(bPost);
        break;
    case 3:
        if (pBar)
            pBar->SetPos(static_cast<int>(lValue), bPost);
        break;
    case 4:
        if (pBar)
            pBar->SetRange(static_cast<int>(lValue), bPost);
        break;
    case 5:
        PostStatusText(static_cast<int>(lValue), strText);
        break;
    default:
        break;
    }
}
} // namespace

CZoltMainFrame::CZoltMainFrame() : CRemotelyControlledUI(this), CToolTipInterface(this)
{
    // A status text posted to a frame that goes before it is shown is freed all the same.
    RegisterPostedPayload(WM_SET_STATUS_TEXT,
                          [](WPARAM, LPARAM lParam) { delete reinterpret_cast<CString*>(lParam); });
}

void CZoltMainFrame::RegisterMainMenu(UINT nIDResource, std::vector<MenuItemTemplate_t> arrFaceMenus,
                                      std::vector<MenuItemTemplate_t> arrFileItems)
{
    std::vector<MenuItemTemplate_t> arrMenus = {{"&File",
                                                 0,
                                                 MF_POPUP,
                                                 {{"&Open...\tCtrl+O", ID_FILE_OPEN},
                                                  {"", 0, MF_SEPARATOR},
                                                  {"Recent File", ID_FILE_MRU_FILE1, MF_GRAYED},
                                                  {"", 0, MF_SEPARATOR},
                                                  {"E&xit", ID_APP_EXIT}}}};
    std::vector<MenuItemTemplate_t>& arrFile = arrMenus.front().arrPopup;
    arrFile.insert(arrFile.begin() + 1, std::make_move_iterator(arrFileItems.begin()),
                   std::make_move_iterator(arrFileItems.end()));
    arrMenus.insert(arrMenus.end(), std::make_move_iterator(arrFaceMenus.begin()),
                    std::make_move_iterator(arrFaceMenus.end()));
    arrMenus.push_back({"&Mode",
                        0,
                        MF_POPUP,
                        {{"&Image Browser", ID_ACQUISITION_GOBACK},
                         {"&Acquisition", ID_DATA_ADQUISITION},
                         {"&Lithography", ID_LITHOGRAPHY}}});
    arrMenus.push_back({"&Help", 0, MF_POPUP, {{"&Help Topics", ID_HELP_FINDER}}});
    RegisterMenuResource(nIDResource, std::move(arrMenus));
}

int CZoltMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    CreateToolTip();
    if (CMDIFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    SetIcon(LoadIcon(nullptr, MAKEINTRESOURCEA(IDI_ICON_MAIN)), TRUE);
    return 0;
}

CZoltMainFrame::~CZoltMainFrame()
{
    for (CZoltToolBar* pToolBar : m_arrToolBars)
        delete pToolBar;
    ClearToolTipWindows();
    delete m_pProgressBar;
    delete m_pWndStatusBar;
}

BOOL CZoltMainFrame::PreTranslateMessage(MSG* pMsg)
{
    RelayEvent(pMsg);
    return CMDIFrameWnd::PreTranslateMessage(pMsg);
}

LRESULT CZoltMainFrame::OnToolTipNotify(WPARAM, LPARAM)
{
    return 0;
}

void CZoltMainFrame::OnUpdateItemRange(CCmdUI* pCmdUI)
{
    OnUpdateItem(pCmdUI);
}

BOOL CZoltMainFrame::CreateStatusBar(int nPanes)
{
    try
    {
        m_pWndStatusBar = new CZoltStatusBar;
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CZoltMainFrame::CreateStatusBar] Out of memory for the status bar");
        return FALSE;
    }
    if (!m_pWndStatusBar->Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR))
    {
        delete m_pWndStatusBar;
        m_pWndStatusBar = nullptr;
        return FALSE;
    }
    SetStatusPanes(nPanes, TRUE);
    return TRUE;
}

void CZoltMainFrame::SetStatusPanes(int nPanes, BOOL bEnableAll)
{
    if (!m_pWndStatusBar || !m_pWndStatusBar->GetSafeHwnd() || nPanes <= 0 || IsClosing())
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    const int iWidth = rcClient.Width() / nPanes;
    try
    {
        std::vector<int> arrEdges(static_cast<std::size_t>(nPanes));
        for (int i = 0; i < nPanes; ++i)
            arrEdges[static_cast<std::size_t>(i)] = (i + 1) * iWidth;
        m_pWndStatusBar->SetPanes(nPanes, arrEdges.data(), bEnableAll != FALSE);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CZoltMainFrame::SetStatusPanes] Out of memory for the pane edges");
    }
}

void CZoltMainFrame::SetStatusText(const CString& strText, int nPane, BOOL bForce)
{
    if (!m_pWndStatusBar || !m_pWndStatusBar->GetSafeHwnd() || IsClosing())
        return;
    m_pWndStatusBar->SetPaneTextFitted(strText, nPane, bForce != FALSE);
    if (nPane == 0)
        m_strStatusText = GetStatusText(0);
    if (m_pMaximizedDlg)
        m_pMaximizedDlg->SetStatusText(strText, nPane);
}

CString CZoltMainFrame::GetStatusText(int nPane) const
{
    if (!m_pWndStatusBar || !m_pWndStatusBar->GetSafeHwnd() || IsClosing())
        return CString();
    return m_pWndStatusBar->GetPaneText(nPane);
}

void CZoltMainFrame::ShowStatusTip(const CString& strText)
{
    if (!m_pWndStatusBar || !m_pWndStatusBar->GetSafeHwnd() || IsClosing())
        return;
    m_pWndStatusBar->SetPaneTextFitted(strText, 0, false);
    if (m_pMaximizedDlg)
        m_pMaximizedDlg->SetStatusText(strText, 0);
}

void CZoltMainFrame::RestoreStatusText()
{
    SetStatusText(m_strStatusText, 0, FALSE);
}

HWND CZoltMainFrame::GetStatusBarWindow() const
{
    return m_pWndStatusBar && !IsClosing() ? m_pWndStatusBar->GetSafeHwnd() : nullptr;
}

void CZoltMainFrame::GetStatusPaneRect(int nPane, RECT* pRect) const
{
    if (m_pWndStatusBar && m_pWndStatusBar->GetSafeHwnd() && !IsClosing())
        m_pWndStatusBar->GetPaneRect(nPane, pRect);
}

CFont* CZoltMainFrame::GetStatusBarFont() const
{
    if (!m_pWndStatusBar || !m_pWndStatusBar->GetSafeHwnd() || IsClosing())
        return nullptr;
    return CFont::FromHandle(reinterpret_cast<HFONT>(m_pWndStatusBar->SendMessage(WM_GETFONT)));
}

LRESULT CZoltMainFrame::DoProgressAction(WPARAM wParam, LPARAM lParam)
{
    const int iAction = LOWORD(wParam);
    // The frame clears a pane only for a bar it shows.
    if (iAction == 5 && !m_pProgressBar)
        return 0;
    ApplyProgressAction(iAction, HIWORD(wParam) != 0, &m_pProgressBar, lParam,
                        iAction == 0 ? m_strProgresBarTitle : CString());
    return 0;
}

void CZoltMainFrame::GetCommandStrings(UINT nID, CString* pTip, CString* pPrompt)
{
    char szText[COMMAND_STRING_BUFFER] = {};
    AfxLoadString(nID, szText, COMMAND_STRING_BUFFER);
    const CString strText(szText);
    const int nBreak = strText.Find('\n');
    if (pPrompt)
        *pPrompt =
            (nBreak >= 0 ? strText.Left(nBreak) : strText).Left(static_cast<int>(COMMAND_PROMPT_BUFFER) - 1);
    if (pTip)
        *pTip = nBreak >= 0 ? strText.Mid(nBreak + 1) : strText;
}

LRESULT CZoltMainFrame::OnSetStatusText(WPARAM wParam, LPARAM lParam)
{
    auto* pText = reinterpret_cast<CString*>(lParam);
    const CString strText = pText ? *pText : CString();
    delete pText;
    SetStatusText(strText, LOWORD(wParam), HIWORD(wParam) != 0 ? TRUE : FALSE);
    return 0;
}

LRESULT CZoltMainFrame::OnProgressInStatus(WPARAM wParam, LPARAM lParam)
{
    return DoProgressAction(wParam, lParam);
}

LRESULT CZoltMainFrame::OnGraphProcess(WPARAM wParam, LPARAM lParam)
{
    switch (wParam)
    {
    case GRAPH_PROCESS_NOTIFY_STARTED:
    {
        delete m_pProgressBar;
        m_pProgressBar = nullptr;
        // A run released meanwhile names no context, and has no step count to show.
        const int iTotal = GetGraphProcessRunTotal(lParam);
        if (iTotal >= 0)
        {
            m_pProgressBar = new (std::nothrow) CProgressInStatus("Processing...", iTotal);
            if (!m_pProgressBar)
                LogMessage("[CZoltMainFrame::OnGraphProcess] Out of memory for the progress bar");
        }
        break;
    }
    case GRAPH_PROCESS_NOTIFY_FINISHED:
        // The context belongs to the process that ran it, which releases it with its outputs.
        delete m_pProgressBar;
        m_pProgressBar = nullptr;
        break;
    case GRAPH_PROCESS_NOTIFY_PROGRESS:
        if (m_pProgressBar)
            m_pProgressBar->StepIt(false);
        break;
    default:
        break;
    }
    return 0;
}

LRESULT CZoltMainFrame::OnRemoteExecuteCommand(WPARAM, LPARAM)
{
    ExecutePendingRemoteCommand();
    return 0;
}

void CZoltMainFrame::DestroyStatusBar()
{
    delete m_pProgressBar;
    m_pProgressBar = nullptr;
    if (!m_pWndStatusBar)
        return;
    m_pWndStatusBar->DestroyWindow();
    delete m_pWndStatusBar;
    m_pWndStatusBar = nullptr;
}

BOOL CZoltMainFrame::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Menu and toolbar commands only: accelerators and control notifications carry a code.
    if (HIWORD(wParam) == 0)
    {
        const CCommonApp* pApp = GetCommonApp();
        const CResourceInfo* pInfo = pApp ? pApp->GetResourceInfo() : nullptr;
        CString strName;
        if (pInfo)
            strName = pInfo->GetIdName(LOWORD(wParam));
        else
            strName.Format("%u", static_cast<unsigned>(LOWORD(wParam)));
        LogMessage("[WM_COMMAND] Frame: %s, Button = %s", GetRuntimeClassName(), strName.GetString());
    }
    return CMDIFrameWnd::OnCommand(wParam, lParam);
}

void CZoltMainFrame::OnMDIClientErased(CDC*, const RECT&) {}

BOOL CZoltMainFrame::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext)
{
    if (!CMDIFrameWnd::OnCreateClient(lpcs, pContext))
        return FALSE;
    if (!m_wndMDIClient.SubclassWindow(m_hWndMDIClient))
        LogMessage("[CZoltMainFrame::OnCreateClient] The MDI client could not be taken over");
    return TRUE;
}

void CZoltMainFrame::PostNcDestroy()
{
    if (CCommonApp* pApp = GetCommonApp())
        pApp->ForgetMainFrame(this);
    CMDIFrameWnd::PostNcDestroy();
}

LRESULT CZoltMainFrame::OnShowMessageBox(WPARAM wParam, LPARAM)
{
    auto* pInfo = reinterpret_cast<CAfxMessageBoxInfo*>(wParam);
    if (!pInfo)
        return 0;
    pInfo->Show();
    delete pInfo;
    return 0;
}

void CZoltMainFrame::OnHelpFolder()
{
    const CCommonApp* pApp = GetCommonApp();
    const CString strFolder = pApp ? pApp->GetHelpPath() : CString();
    if (IsFolder(strFolder) && !ShellOpenFolder(strFolder))
        LogMessage("[CZoltMainFrame::OnHelpFolder] The help folder %s could not be opened",
                   strFolder.GetString());
}

void CZoltMainFrame::OnUpdateHelpFolder(CCmdUI* pCmdUI)
{
    const CCommonApp* pApp = GetCommonApp();
    pCmdUI->Enable(pApp && IsFolder(pApp->GetHelpPath()) ? TRUE : FALSE);
}

void ProgressAction(int iAction, bool bDirect, CProgressInStatus** ppHolder, LPARAM lValue,
                    const CString& strText)
{
    const CCommonApp* pApp = GetCommonApp();
    if (CWnd* pView = !bDirect && pApp ? pApp->GetBrowserDrawingView() : nullptr)
    {
        pView->PostMessage(WM_PROGRESS_IN_STATUS, static_cast<WPARAM>(iAction), lValue);
        return;
    }
    // Without a holder there is no bar to act on; a pane's text needs none.
    CProgressInStatus* pNone = nullptr;
    if (ppHolder || iAction == 5)
        ApplyProgressAction(iAction, false, ppHolder ? ppHolder : &pNone, lValue, strText);
}
