#include "browser/BrowserFrame.h"

#include "browser/BrowserDrawingView.h"

#include "browser/BrowserFilterView.h"
#include "browser/BrowserFolderView.h"
#include "browser/BrowserSettings.h"
#include "browser/BrowserTreeView.h"
#include "browser/FileName.h"
#include "browser/ShellTree.h"
#include "foundation/IniFile.h"
#include "platform/ui/CreateContext.h"
#include "resources/Resource.h"
#include "shell/ZoltDoc.h"

IMPLEMENT_DYNCREATE(CBrowserFrame)

BEGIN_MESSAGE_MAP(CBrowserFrame, CZoltMDIChildWnd)
ON_WM_DESTROY()
ON_COMMAND(ID_VIEW_REFRESH, &CBrowserFrame::OnViewRefresh)
END_MESSAGE_MAP()

namespace
{
constexpr char SECTION_SIZES[] = "Splitter Windows Sizes";
constexpr char SECTION_BROWSER[] = "Browser settings";
constexpr char KEY_DEFAULT_PATH[] = "Default path";
constexpr const char* KEY_HEIGHTS[3] = {"Height 0", "Height 1", "Height 2"};
constexpr char KEY_WIDTH[] = "Width";

int ReadSize(CIniFile* pIni, const char* pszKey)
{
    return pIni ? static_cast<int>(pIni->GetNumber(SECTION_SIZES, pszKey)) : 0;
}

CSize DefaultPaneSize()
{
    const CBrowserSettings* pSettings = GetBrowserSettings();
    return pSettings ? pSettings->GetDefaultThumbnailPaneSize()
                     : CBrowserSettings().GetDefaultThumbnailPaneSize();
}
} // namespace

BOOL CBrowserFrame::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                              CCreateContext* pContext)
{
    if (!CZoltMDIChildWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext))
        return FALSE;
    CIniFile* pIni = GetIniFile();
    m_bShowMaximized = pIni && pIni->GetBool(SECTION_SIZES, "Maximized");
    const int iLeft = ReadSize(pIni, "Left");
    const int iRight = ReadSize(pIni, "Right");
    if (iLeft == iRight)
    {
        const CSize pane = DefaultPaneSize();
        SetWindowPos(nullptr, 0, 0, pane.cx + FIRST_RUN_EXTRA_WIDTH, pane.cy + FIRST_RUN_EXTRA_HEIGHT,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    else
    {
        const int iTop = ReadSize(pIni, "Top");
        SetWindowPos(nullptr, iLeft, iTop, iRight - iLeft, ReadSize(pIni, "Bottom") - iTop,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return TRUE;
}

void CBrowserFrame::ActivateFrame(int nCmdShow)
{
    if (m_bShowMaximized && nCmdShow == -1)
        nCmdShow = SW_SHOWMAXIMIZED;
    m_bShowMaximized = false;
    CZoltMDIChildWnd::ActivateFrame(nCmdShow);
}

BOOL CBrowserFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (nID == ID_FILE_PRINT || nID == ID_FILE_PRINT_PREVIEW || nID == ID_FILE_PAGE_SETUP ||
        nID == ID_SCREEN_LUT_SETTING || nID == ID_FILES_SCREEN_LUT || nID == ID_SCREEN_DRAWINGSETTINGS)
        if (CBrowserDrawingView* pView = GetDrawingView();
            pView && pView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
    return CZoltMDIChildWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CBrowserFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    if (!m_wndOuterSplitter.CreateStatic(this, 1, 2, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST) ||
        !m_wndLeftSplitter.CreateStatic(&m_wndOuterSplitter, 3, 1, WS_CHILD | WS_VISIBLE | WS_BORDER,
                                        static_cast<UINT>(m_wndOuterSplitter.IdFromRowCol(0, 0))))
        return FALSE;
    CIniFile* pIni = GetIniFile();
    int iWidth = ReadSize(pIni, KEY_WIDTH);
    if (iWidth == 0)
        iWidth = DEFAULT_LEFT_WIDTH;
    int aiHeights[3] = {};
    for (int i = 0; i < 3; ++i)
    {
        aiHeights[i] = ReadSize(pIni, KEY_HEIGHTS[i]);
        if (aiHeights[i] == 0)
            aiHeights[i] = DEFAULT_ROW_HEIGHTS[i];
    }
    const CRuntimeClass* pTreeClass =
        pContext && pContext->m_pNewViewClass ? pContext->m_pNewViewClass : RUNTIME_CLASS(CBrowserTreeView);
    if (!m_wndLeftSplitter.CreateView(0, 0, RUNTIME_CLASS(CBrowserFilterView), CSize(iWidth, aiHeights[0]),
                                      pContext) ||
        !m_wndLeftSplitter.CreateView(1, 0, pTreeClass, CSize(iWidth, aiHeights[1]), pContext) ||
        !m_wndLeftSplitter.CreateView(2, 0, RUNTIME_CLASS(CBrowserFolderView), CSize(iWidth, aiHeights[2]),
                                      pContext))
        return FALSE;
    const CSize pane = DefaultPaneSize();
    if (!m_wndOuterSplitter.CreateView(0, 1, RUNTIME_CLASS(CBrowserDrawingView), pane, pContext))
        return FALSE;
    m_wndOuterSplitter.SetColumnInfo(0, iWidth, 0);
    m_wndOuterSplitter.SetColumnInfo(1, pane.cx, 0);
    m_wndOuterSplitter.SetRowInfo(0, pane.cy, 0);
    m_wndLeftSplitter.SetColumnInfo(0, iWidth, 0);
    for (int i = 0; i < 3; ++i)
        m_wndLeftSplitter.SetRowInfo(i, aiHeights[i], 0);
    m_wndOuterSplitter.RecalcLayout();
    m_wndLeftSplitter.RecalcLayout();
    if (CBrowserDrawingView* pDrawing = GetDrawingView())
        pDrawing->ReadCurveSettings(pIni);
    return TRUE;
}

CBrowserDrawingView* CBrowserFrame::GetDrawingView() const
{
    return dynamic_cast<CBrowserDrawingView*>(m_wndOuterSplitter.GetPane(0, 1));
}

CBrowserFilterView* CBrowserFrame::GetFilterView() const
{
    return dynamic_cast<CBrowserFilterView*>(m_wndLeftSplitter.GetPane(0, 0));
}

CBrowserTreeView* CBrowserFrame::GetTreeView() const
{
    return dynamic_cast<CBrowserTreeView*>(m_wndLeftSplitter.GetPane(1, 0));
}

CBrowserFolderView* CBrowserFrame::GetFolderView() const
{
    return dynamic_cast<CBrowserFolderView*>(m_wndLeftSplitter.GetPane(2, 0));
}

void CBrowserFrame::OnDestroy()
{
    if (CIniFile* pIni = GetIniFile())
    {
        for (int i = 0; i < 3; ++i)
        {
            int iCurrent = 0;
            int iMinimum = 0;
            m_wndLeftSplitter.GetRowInfo(i, iCurrent, iMinimum);
            pIni->SetInt(SECTION_SIZES, KEY_HEIGHTS[i], iCurrent);
        }
        int iWidth = 0;
        int iMinimum = 0;
        m_wndLeftSplitter.GetColumnInfo(0, iWidth, iMinimum);
        pIni->SetInt(SECTION_SIZES, KEY_WIDTH, iWidth);
        if (const CBrowserDrawingView* pDrawing = GetDrawingView())
            pDrawing->SaveCurveSettings(pIni);
        WINDOWPLACEMENT placement{};
        placement.length = sizeof placement;
        if (GetWindowPlacement(&placement))
        {
            pIni->SetBool(SECTION_SIZES, "Maximized", placement.showCmd == SW_SHOWMAXIMIZED);
            pIni->SetInt(SECTION_SIZES, "Top", placement.rcNormalPosition.top);
            pIni->SetInt(SECTION_SIZES, "Bottom", placement.rcNormalPosition.bottom);
            pIni->SetInt(SECTION_SIZES, "Left", placement.rcNormalPosition.left);
            pIni->SetInt(SECTION_SIZES, "Right", placement.rcNormalPosition.right);
        }
        // The folder browsed, never the process's current directory, which the browser leaves.
        const CBrowserTreeView* pTreeView = GetTreeView();
        if (const CZoltDoc* pDoc = pTreeView ? pTreeView->GetBrowserDocument() : nullptr;
            pDoc && !pDoc->m_strFolder.IsEmpty())
            pIni->SetString(SECTION_BROWSER, KEY_DEFAULT_PATH, pDoc->m_strFolder);
    }
    CZoltMDIChildWnd::OnDestroy();
}

void CBrowserFrame::OnViewRefresh()
{
    CBrowserTreeView* pTreeView = GetTreeView();
    CShellTree* pTree = pTreeView ? pTreeView->GetShellTree() : nullptr;
    if (!pTree || !pTree->GetSafeHwnd())
        return;
    CString strPath;
    const bool bHadFolder = pTree->GetCaretFolderPath(&strPath);
    pTree->PopulateTree();
    if (bHadFolder && CFileName(strPath).Exists())
        pTree->TunnelTree(strPath);
    if (CBrowserFolderView* pList = GetFolderView())
        pList->FillFileList();
}
