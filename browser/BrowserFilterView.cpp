#include "browser/BrowserFilterView.h"

#include <vector>

#include "browser/BrowserDrawingView.h"
#include "browser/BrowserFilters.h"
#include "browser/BrowserFolderView.h"
#include "browser/BrowserFrame.h"
#include "browser/BrowserTreeView.h"
#include "browser/ShellTree.h"
#include "controls/ProgressInStatus.h"
#include "files/FileItem.h"
#include "foundation/FileTypes.h"
#include "foundation/MessageBoxes.h"
#include "foundation/PathHelpers.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/WindowMessages.h"
#include "resources/Resource.h"
#include "shell/CommonApp.h"
#include "shell/ZoltDoc.h"
#include "shell/ZoltMainFrame.h"

IMPLEMENT_DYNCREATE(CBrowserFilterView)

BEGIN_MESSAGE_MAP(CBrowserFilterView, CView)
ON_WM_CREATE()
ON_CONTROL(CBN_SELCHANGE, IDC_FILETYPE, &CBrowserFilterView::OnFileTypeChanged)
ON_CONTROL(EN_CHANGE, IDC_FILEFORM_FILE_NAME, &CBrowserFilterView::OnFileMaskChanged)
ON_COMMAND(IDC_LOAD, &CBrowserFilterView::OnLoad)
ON_COMMAND(IDC_EXECUTE, &CBrowserFilterView::ShowThumbnails)
ON_COMMAND(IDC_STOP, &CBrowserFilterView::OnStop)
ON_COMMAND_RANGE(IDC_PLANE, IDC_EQUALIZE, &CBrowserFilterView::OnFilterClicked)
ON_MESSAGE(WM_IDLEUPDATECMDUI, &CBrowserFilterView::OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

namespace
{
// The form's place of a control, in dialog units, as pixels.
CRect DialogUnits(int x, int y, int cx, int cy)
{
    const auto X = [](int v) { return v * 7 / 4; };
    const auto Y = [](int v) { return v * 15 / 8; };
    return CRect(X(x), Y(y), X(x + cx), Y(y + cy));
}

// The check boxes: their control, text, place on the form and the program's flag they switch.
struct FilterCheck_t
{
    CButton CBrowserFilterView::*pCheck;
    UINT nID;
    const char* pszText;
    int x;
    int y;
    bool (CBrowserFilters::*pGet)() const;
    void (CBrowserFilters::*pSet)(bool);
};

constexpr FilterCheck_t FILTER_CHECKS[] = {
    {&CBrowserFilterView::m_checkPlane, IDC_PLANE, "Plane", 5, 5, &CBrowserFilters::GetPlane,
     &CBrowserFilters::SetPlane},
    {&CBrowserFilterView::m_checkDerivative, IDC_DERIVATIVE, "Derivative", 47, 5,
     &CBrowserFilters::GetDerivative, &CBrowserFilters::SetDerivative},
    {&CBrowserFilterView::m_checkFlatten, IDC_CHECK_FLATTEN, "Flatten", 5, 15, &CBrowserFilters::GetFlatten,
     &CBrowserFilters::SetFlatten},
    {&CBrowserFilterView::m_checkReverse, IDC_REVERSE, "Reverse", 47, 15, &CBrowserFilters::GetReverse,
     &CBrowserFilters::SetReverse},
    {&CBrowserFilterView::m_checkEqualize, IDC_EQUALIZE, "Equalize", 5, 25, &CBrowserFilters::GetEqualize,
     &CBrowserFilters::SetEqualize},
};

constexpr int FILE_TYPE_IMAGES = 0;
constexpr int FILE_TYPE_MOVIES = 1;
constexpr int FILE_TYPE_GROUPS = 19;
constexpr int FILE_TYPE_ALL = 20;
} // namespace

bool CBrowserFilterView::IsFilterEnabled(UINT nID, int iFileType)
{
    const bool bImages =
        iFileType == FILE_TYPE_IMAGES || iFileType == FILE_TYPE_MOVIES || iFileType == FILE_TYPE_ALL;
    if (nID == IDC_PLANE || nID == IDC_REVERSE)
        return bImages || iFileType == FILE_TYPE_GROUPS;
    return bImages;
}

CString CBrowserFilterView::GetPattern(const CString& strFileType)
{
    const int iOpen = strFileType.Find('(');
    const int iClose = iOpen < 0 ? -1 : strFileType.Find(')', iOpen);
    return iClose < 0 ? CString() : strFileType.Mid(iOpen + 1, iClose - iOpen - 1);
}

CZoltDoc* CBrowserFilterView::GetBrowserDocument() const
{
    return dynamic_cast<CZoltDoc*>(GetDocument());
}

int CBrowserFilterView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CView::OnCreate(lpCreateStruct) == -1)
        return -1;
    const DWORD dwButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_DISABLED | BS_PUSHBUTTON;
    const bool bMade =
        m_buttonLoad.Create("Load", dwButton, DialogUnits(99, 7, 50, 14), this, IDC_LOAD) &&
        m_buttonStop.Create("Stop", dwButton, DialogUnits(156, 7, 50, 14), this, IDC_STOP) &&
        m_buttonShow.Create("Show", dwButton, DialogUnits(99, 22, 50, 14), this, IDC_EXECUTE) &&
        m_staticFileMask.Create("File Mask:", WS_CHILD | WS_VISIBLE | SS_LEFT, DialogUnits(5, 40, 50, 10),
                                this, IDC_STATIC) &&
        m_editFileMask.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_LEFT,
                              DialogUnits(61, 40, 145, 12), this, IDC_FILEFORM_FILE_NAME) &&
        m_staticFileType.Create("File Type:", WS_CHILD | WS_VISIBLE | SS_LEFT, DialogUnits(5, 55, 50, 10),
                                this, IDC_STATIC) &&
        m_comboFileType.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL,
                               DialogUnits(61, 55, 145, 120), this, IDC_FILETYPE);
    if (!bMade)
        return -1;
    const CBrowserFilters* pFilters = GetBrowserFilters();
    for (const FilterCheck_t& check : FILTER_CHECKS)
    {
        CButton& box = this->*check.pCheck;
        if (!box.Create(check.pszText, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
                        DialogUnits(check.x, check.y, 40, 10), this, check.nID))
            return -1;
        box.SetCheck(pFilters && (pFilters->*check.pGet)() ? BST_CHECKED : BST_UNCHECKED);
    }
    UpdateFilterChecks();
    return 0;
}

void CBrowserFilterView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    m_buttonShow.SetFocus();
    if (m_comboFileType.GetCount() == 0)
        for (int i = 0; i < FILE_TYPE_COUNT; ++i)
            m_comboFileType.AddString(GetFileTypeFilter(i));
    const CCommonApp* pApp = GetCommonApp();
    const int iType = pApp ? pApp->GetBrowserFileType() : 0;
    m_comboFileType.SetCurSel(iType >= 0 && iType < FILE_TYPE_COUNT ? iType : 0);
    if (CZoltDoc* pDoc = GetBrowserDocument())
        pDoc->m_strFileType = GetPattern(GetFileTypeFilter(m_comboFileType.GetCurSel()));
    UpdateFilterChecks();
}

CString CBrowserFilterView::GetFileMask() const
{
    CString strMask;
    if (m_editFileMask.GetSafeHwnd())
        m_editFileMask.GetWindowText(strMask);
    return strMask;
}

void CBrowserFilterView::SetFileMask(const CString& strMask)
{
    if (m_editFileMask.GetSafeHwnd())
        m_editFileMask.SetWindowText(strMask);
}

void CBrowserFilterView::EnableShowAndStop(bool bEnable)
{
    if (m_buttonShow.GetSafeHwnd())
        m_buttonShow.EnableWindow(bEnable ? TRUE : FALSE);
    if (m_buttonStop.GetSafeHwnd())
        m_buttonStop.EnableWindow(bEnable ? TRUE : FALSE);
}

void CBrowserFilterView::EnableShowAndLoad(bool bEnable)
{
    if (m_buttonShow.GetSafeHwnd())
        m_buttonShow.EnableWindow(bEnable ? TRUE : FALSE);
    if (m_buttonLoad.GetSafeHwnd())
        m_buttonLoad.EnableWindow(bEnable ? TRUE : FALSE);
}

void CBrowserFilterView::OnFileTypeChanged()
{
    const int iType = m_comboFileType.GetCurSel();
    if (iType < 0 || iType >= FILE_TYPE_COUNT)
        return;
    if (CCommonApp* pApp = GetCommonApp())
        pApp->SetBrowserFileType(iType);
    CZoltDoc* pDoc = GetBrowserDocument();
    if (pDoc)
        pDoc->m_strFileType = GetPattern(GetFileTypeFilter(iType));
    if (const auto* pFrame = dynamic_cast<const CBrowserFrame*>(GetParentFrame()))
        if (CBrowserFolderView* pList = pFrame->GetFolderView())
            pList->FillFileList();
    EnableShowAndStop(false);
    UpdateFilterChecks();
}

void CBrowserFilterView::OnFileMaskChanged()
{
    if (CZoltDoc* pDoc = GetBrowserDocument())
        pDoc->m_strFileMask = GetFileMask();
    if (const auto* pFrame = dynamic_cast<const CBrowserFrame*>(GetParentFrame()))
        if (CBrowserFolderView* pList = pFrame->GetFolderView())
            pList->FillFileList();
    TunnelToMask();
    EnableShowAndStop(false);
}

void CBrowserFilterView::TunnelToMask()
{
    const auto* pFrame = dynamic_cast<const CBrowserFrame*>(GetParentFrame());
    CBrowserTreeView* pTreeView = pFrame ? pFrame->GetTreeView() : nullptr;
    const CZoltDoc* pDoc = GetBrowserDocument();
    CString strMask = GetFileMask();
    strMask.Replace('\\', '/');
    if (!pTreeView || !pTreeView->GetShellTree() || !pDoc || strMask.IsEmpty())
        return;
    const CString strTarget = strMask[0] == '/' ? strMask : AppendPathName(pDoc->m_strFolder, strMask);
    if (!IsFolder(strTarget))
        return;
    pTreeView->m_bTunnelling = true;
    pTreeView->GetShellTree()->TunnelTree(strTarget);
    pTreeView->m_bTunnelling = false;
}

void CBrowserFilterView::OnFilterClicked(UINT nID)
{
    CBrowserFilters* pFilters = GetBrowserFilters();
    for (const FilterCheck_t& check : FILTER_CHECKS)
        if (check.nID == nID && pFilters)
            (pFilters->*check.pSet)((this->*check.pCheck).GetCheck() == BST_CHECKED);
    OnFilterChanged();
}

void CBrowserFilterView::OnFilterChanged()
{
    const CWaitCursor wait;
    CBrowserDrawingView* pDrawing = GetDrawingView();
    if (pDrawing)
        pDrawing->CancelPass();
    CZoltDoc* pDoc = GetBrowserDocument();
    if (!pDoc)
        return;
    for (const auto& pItem : pDoc->m_arrFileItems)
        if (pItem)
            pItem->FreeGraph();
    // Every visible thumbnail is read again with the new filters.
    pDoc->UpdateAllViews(this);
}

CBrowserDrawingView* CBrowserFilterView::GetDrawingView() const
{
    const auto* pFrame = dynamic_cast<const CBrowserFrame*>(GetParentFrame());
    return pFrame ? pFrame->GetDrawingView() : nullptr;
}

void CBrowserFilterView::ShowThumbnails()
{
    if (!m_buttonShow.GetSafeHwnd() || !m_buttonShow.IsWindowEnabled())
        return;
    const CWaitCursor wait;
    CBrowserDrawingView* pDrawing = GetDrawingView();
    const auto* pFrame = dynamic_cast<const CBrowserFrame*>(GetParentFrame());
    CBrowserFolderView* pList = pFrame ? pFrame->GetFolderView() : nullptr;
    const CZoltDoc* pDoc = GetBrowserDocument();
    if (!pDrawing || !pList || !pDoc)
        return;
    pDrawing->CancelPass();
    CListCtrl& list = pList->GetListCtrl();
    std::vector<int> arrSelected;
    for (int i = 0; i < list.GetItemCount(); ++i)
        if (list.GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED)
            arrSelected.push_back(i);
    if (arrSelected.empty())
    {
        ShowMessageBox("You have NOT selected a file", MB_OK | MB_ICONWARNING);
        return;
    }
    // One row shows itself and every row after it; several show themselves.
    if (arrSelected.size() == 1)
        for (int i = arrSelected[0] + 1; i < list.GetItemCount(); ++i)
            arrSelected.push_back(i);
    // A mask with a folder lists the files of that folder: each keeps its path from the browsed one.
    std::vector<CString> arrNames;
    arrNames.reserve(arrSelected.size());
    const CString strPrefix = AppendPathName(pDoc->m_strFolder, "");
    for (const int i : arrSelected)
    {
        const CString strPath = pList->GetRowPath(i);
        arrNames.push_back(
            strPath.Left(strPrefix.GetLength()) == strPrefix ? strPath.Mid(strPrefix.GetLength()) : strPath);
    }
    m_iShownFileType = m_comboFileType.GetCurSel();
    pDrawing->ShowFiles(arrNames, pDoc->m_strFolder);
    if (m_buttonStop.GetSafeHwnd())
        m_buttonStop.EnableWindow(TRUE);
}

void CBrowserFilterView::OnStop()
{
    if (CBrowserDrawingView* pDrawing = GetDrawingView())
        pDrawing->TogglePaused();
}

LRESULT CBrowserFilterView::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    UpdateFilterChecks();
    return 0;
}

void CBrowserFilterView::UpdateFilterChecks()
{
    const int iType = m_comboFileType.GetSafeHwnd() ? m_comboFileType.GetCurSel() : -1;
    const CCommonApp* pApp = GetCommonApp();
    const int iFileType = iType >= 0 ? iType : (pApp ? pApp->GetBrowserFileType() : 0);
    for (const FilterCheck_t& check : FILTER_CHECKS)
    {
        CButton& box = this->*check.pCheck;
        if (box.GetSafeHwnd())
            box.EnableWindow(IsFilterEnabled(check.nID, iFileType) ? TRUE : FALSE);
    }
}

void CBrowserFilterView::OnLoad()
{
    const auto* pFrame = dynamic_cast<const CBrowserFrame*>(GetParentFrame());
    const CBrowserFolderView* pList = pFrame ? pFrame->GetFolderView() : nullptr;
    const std::vector<CString> arrPaths = pList ? pList->GetSelectedPaths() : std::vector<CString>();
    if (arrPaths.empty())
    {
        ShowMessageBox("You have NOT selected a file", MB_OK | MB_ICONWARNING);
        return;
    }
    CCommonApp* pApp = GetCommonApp();
    const int iType = m_comboFileType.GetCurSel();
    const int nFiles = static_cast<int>(arrPaths.size());
    auto* pMainFrame = dynamic_cast<CZoltMainFrame*>(AfxGetMainWnd());
    const auto SetStatus = [pMainFrame, nFiles](int nDone)
    {
        CString strText;
        strText.Format("%d files loaded of %d", nDone, nFiles);
        if (pMainFrame)
            pMainFrame->SetStatusText(strText, 0, TRUE);
    };
    CProgressInStatus progress("Loading files", nFiles);
    const CWaitCursor wait;
    SetStatus(0);
    CFrameWnd* pBrowserFrame = GetParentFrame();
    for (int i = 0; i < nFiles; ++i)
    {
        WINDOWPLACEMENT placement{};
        placement.length = sizeof placement;
        const bool bPlaced = pBrowserFrame && pBrowserFrame->GetWindowPlacement(&placement);
        if (pApp)
            pApp->OpenFileFromBrowser(arrPaths[static_cast<std::size_t>(i)], iType);
        if (bPlaced && pBrowserFrame->GetSafeHwnd())
        {
            // The browser stays where it was, in front of what was opened.
            pBrowserFrame->SetWindowPlacement(&placement);
            pBrowserFrame->ActivateFrame();
        }
        progress.StepIt();
        SetStatus(i + 1);
    }
}
