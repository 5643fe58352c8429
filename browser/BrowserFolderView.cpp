#include "browser/BrowserFolderView.h"

#include <algorithm>
#include <ctime>

#include "acquisition/GlobalAccessors.h"
#include "browser/BrowserFilterView.h"
#include "browser/BrowserFrame.h"
#include "controls/ProgressInStatus.h"
#include "data/Graph.h"
#include "files/DialogExtractToFolder.h"
#include "files/FileItem.h"
#include "files/GraphReader.h"
#include "foundation/FileFolderHelpers.h"
#include "foundation/MessageBoxes.h"
#include "foundation/PathHelpers.h"
#include "foundation/ZoltStream.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Menu.h"
#include "platform/ui/SystemIcons.h"
#include "platform/ui/WaitCursor.h"
#include "platform/win/Array.h"
#include "platform/win/Files.h"
#include "resources/Resource.h"
#include "shell/ZoltDoc.h"

IMPLEMENT_DYNCREATE(CBrowserFolderView)

BEGIN_MESSAGE_MAP(CBrowserFolderView, CListViewEx)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_TIMER()
ON_WM_CONTEXTMENU()
ON_COMMAND(ID_REFRESHFILELIST, &CBrowserFolderView::OnRefreshFileList)
ON_COMMAND(ID_EXTRACTTOFOLDER, &CBrowserFolderView::OnExtractImages)
END_MESSAGE_MAP()

namespace
{
struct Column_t
{
    const char* pszHeading;
    int iCharacters;
};
constexpr Column_t COLUMNS[] = {{"File Name", 20}, {"File Size", 10}, {"Date & Time", 25}};
// The average character width of the list's font, in pixels.
constexpr int AVERAGE_CHARACTER_WIDTH = 7;

struct Sort_t
{
    const std::vector<CBrowserFolderView::ListedFile_t>* pFiles;
    int iColumn;
    int iSign;
};

int CompareRows(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort)
{
    const auto* pSort = reinterpret_cast<const Sort_t*>(lParamSort);
    const auto index1 = static_cast<std::size_t>(lParam1);
    const auto index2 = static_cast<std::size_t>(lParam2);
    if (index1 >= pSort->pFiles->size() || index2 >= pSort->pFiles->size())
        return 0;
    return CBrowserFolderView::CompareFileItems((*pSort->pFiles)[index1], (*pSort->pFiles)[index2],
                                                pSort->iColumn, pSort->iSign);
}

ULONGLONG FileSize(const WIN32_FIND_DATAA& data)
{
    return (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// The last write as local time ("%d/%m/%y %H:%M"), and its seconds.
CString FormatFileTime(LONGLONG llTime)
{
    const std::time_t time = static_cast<std::time_t>(llTime);
    std::tm local{};
    char text[32] = {};
    if (localtime_r(&time, &local))
        std::strftime(text, sizeof text, "%d/%m/%y %H:%M", &local);
    return text;
}

LONGLONG FileTimeSeconds(const FILETIME& time)
{
    // 100-ns ticks since 1601, as the find data gives them.
    constexpr ULONGLONG TICKS_PER_SECOND = 10000000ULL;
    constexpr ULONGLONG SECONDS_1601_TO_1970 = 11644473600ULL;
    const ULONGLONG ullTicks = (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    const ULONGLONG ullSeconds = ullTicks / TICKS_PER_SECOND;
    return ullSeconds < SECONDS_1601_TO_1970 ? 0 : static_cast<LONGLONG>(ullSeconds - SECONDS_1601_TO_1970);
}
} // namespace

CBrowserFolderView::CBrowserFolderView() = default;

CZoltDoc* CBrowserFolderView::GetBrowserDocument() const
{
    return dynamic_cast<CZoltDoc*>(GetDocument());
}

int CBrowserFolderView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CListViewEx::OnCreate(lpCreateStruct) == -1)
        return -1;
    for (int i = 0; i < static_cast<int>(std::size(COLUMNS)); ++i)
        GetListCtrl().InsertColumn(i, COLUMNS[i].pszHeading, LVCFMT_LEFT,
                                   COLUMNS[i].iCharacters * AVERAGE_CHARACTER_WIDTH);
    // The desktop's list, which the view only borrows.
    GetListCtrl().SetImageList(GetSystemSmallIconList(), LVSIL_SMALL);
    SetTimer(FOLDER_WATCH_TIMER, FOLDER_WATCH_PERIOD_MS);
    return 0;
}

void CBrowserFolderView::OnDestroy()
{
    KillTimer(FOLDER_WATCH_TIMER);
    GetListCtrl().SetImageList(nullptr, LVSIL_SMALL);
    CListViewEx::OnDestroy();
}

void CBrowserFolderView::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == FOLDER_WATCH_TIMER)
        FollowFolder();
    else
        CListViewEx::OnTimer(nIDEvent);
}

void CBrowserFolderView::OnUpdate(CView*, LPARAM, void*)
{
    FillFileList();
}

CString CBrowserFolderView::GetPatternFolder(const CString& strPattern, const CString& strFolder)
{
    CString strFull = strPattern;
    strFull.Replace('\\', '/');
    if (strFull.IsEmpty() || strFull[0] != '/')
        strFull = AppendPathName(strFolder, strFull);
    const int iSeparator = strFull.ReverseFind('/');
    CString strResult = iSeparator < 0 ? CString() : strFull.Left(iSeparator + 1);
    if (strResult.IsEmpty() || strResult[strResult.GetLength() - 1] != '/')
        strResult += "/";
    return strResult;
}

std::vector<CString> CBrowserFolderView::SplitPattern(const CString& strPattern)
{
    std::vector<CString> arrParts;
    int iStart = 0;
    for (int iSemicolon = strPattern.Find(';');; iSemicolon = strPattern.Find(';', iStart))
    {
        CString strPart =
            iSemicolon < 0 ? strPattern.Mid(iStart) : strPattern.Mid(iStart, iSemicolon - iStart);
        strPart.Trim(' ');
        arrParts.push_back(strPart);
        if (iSemicolon < 0)
            return arrParts;
        iStart = iSemicolon + 1;
    }
}

bool CBrowserFolderView::CollectFiles(std::vector<ListedFile_t>* pFiles) const
{
    pFiles->clear();
    const CZoltDoc* pDoc = GetBrowserDocument();
    const auto* pFrame = dynamic_cast<const CBrowserFrame*>(GetParentFrame());
    CBrowserFilterView* pFilter = pFrame ? pFrame->GetFilterView() : nullptr;
    if (!pDoc || !pFilter || pDoc->m_strFolder.IsEmpty())
        return false;
    CString strPattern = pDoc->m_strFileType;
    const CString strMask = pFilter->GetFileMask();
    if (strMask.SpanIncluding(" ").GetLength() != strMask.GetLength())
        strPattern = strMask + "*";
    for (const CString& strPart : SplitPattern(strPattern))
    {
        const CString strFolder = GetPatternFolder(strPart, pDoc->m_strFolder);
        const int iSeparator = std::max(strPart.ReverseFind('/'), strPart.ReverseFind('\\'));
        CArray<WIN32_FIND_DATAA> arrFound;
        FindMatchingFiles(&arrFound, strFolder + strPart.Mid(iSeparator + 1), strFolder);
        // The system lists a folder in an order of its own: the names come in their order.
        std::sort(arrFound.begin(), arrFound.end(),
                  [](const WIN32_FIND_DATAA& a, const WIN32_FIND_DATAA& b)
                  { return CString(a.cFileName).CompareNoCase(b.cFileName) < 0; });
        for (const WIN32_FIND_DATAA& data : arrFound)
            pFiles->push_back({data.cFileName, FileSize(data), FileTimeSeconds(data.ftLastWriteTime),
                               strFolder + data.cFileName});
    }
    return true;
}

void CBrowserFolderView::FillFileList()
{
    CListCtrl& list = GetListCtrl();
    if (!list.GetSafeHwnd())
        return;
    list.DeleteAllItems();
    m_arrListedFiles.clear();
    m_iSortColumn = -1;
    const CWaitCursor wait;
    std::vector<ListedFile_t> arrFiles;
    if (CollectFiles(&arrFiles))
        ShowFiles(std::move(arrFiles));
}

int CBrowserFolderView::GetSystemIconIndex(const CString& strPath)
{
    return ::GetSystemIconIndex(strPath);
}

void CBrowserFolderView::ShowFiles(std::vector<ListedFile_t> arrFiles)
{
    CListCtrl& list = GetListCtrl();
    list.DeleteAllItems();
    m_arrListedFiles = std::move(arrFiles);
    for (std::size_t i = 0; i < m_arrListedFiles.size(); ++i)
    {
        const ListedFile_t& file = m_arrListedFiles[i];
        const int iRow = list.InsertItem(static_cast<int>(i), file.strName, GetSystemIconIndex(file.strPath));
        list.SetItemData(iRow, static_cast<DWORD_PTR>(i));
        CString strSize;
        // The whole size: files beyond 4 GiB are common among scans.
        strSize.Format("%llu", static_cast<unsigned long long>(file.ullSize));
        list.SetItemText(iRow, 1, strSize);
        list.SetItemText(iRow, 2, FormatFileTime(file.llTime));
    }
}

void CBrowserFolderView::FollowFolder()
{
    CListCtrl& list = GetListCtrl();
    std::vector<ListedFile_t> arrFiles;
    if (!list.GetSafeHwnd() || !CollectFiles(&arrFiles))
        return;
    const auto Same = [](const ListedFile_t& a, const ListedFile_t& b)
    { return a.strPath == b.strPath && a.ullSize == b.ullSize && a.llTime == b.llTime; };
    if (std::equal(arrFiles.begin(), arrFiles.end(), m_arrListedFiles.begin(), m_arrListedFiles.end(), Same))
        return;
    const std::vector<CString> arrSelected = GetSelectedPaths();
    ShowFiles(std::move(arrFiles));
    if (m_iSortColumn >= 0)
        SortRows(m_iSortColumn, m_iSortSign);
    for (int iRow = 0; iRow < list.GetItemCount(); ++iRow)
    {
        const CString& strPath = m_arrListedFiles[static_cast<std::size_t>(list.GetItemData(iRow))].strPath;
        if (std::find(arrSelected.begin(), arrSelected.end(), strPath) != arrSelected.end())
            list.SetItemState(iRow, LVIS_SELECTED, LVIS_SELECTED);
    }
}

int CBrowserFolderView::CompareFileItems(const ListedFile_t& a, const ListedFile_t& b, int iColumn, int iSign)
{
    int iOrder = 0;
    if (iColumn == 0)
        iOrder = a.strName.CompareNoCase(b.strName);
    else if (iColumn == 1)
        iOrder = a.ullSize < b.ullSize ? -1 : (b.ullSize < a.ullSize ? 1 : 0);
    else if (iColumn == 2)
        iOrder = a.llTime < b.llTime ? -1 : (b.llTime < a.llTime ? 1 : 0);
    return iSign * (iOrder < 0 ? -1 : (iOrder > 0 ? 1 : 0));
}

void CBrowserFolderView::OnColumnClick(int iColumn)
{
    if (iColumn < 0 || iColumn >= static_cast<int>(std::size(m_aiSortDirection)))
        return;
    SortRows(iColumn, m_aiSortDirection[iColumn]);
    m_aiSortDirection[iColumn] = m_aiSortDirection[iColumn] == 1 ? -1 : 1;
}

void CBrowserFolderView::SortRows(int iColumn, int iSign)
{
    Sort_t sort{&m_arrListedFiles, iColumn, iSign};
    GetListCtrl().SortItems(&CompareRows, reinterpret_cast<DWORD_PTR>(&sort));
    m_iSortColumn = iColumn;
    m_iSortSign = iSign;
}

CString CBrowserFolderView::GetRowPath(int iRow) const
{
    const CListCtrl& list = GetListCtrl();
    const auto index = static_cast<std::size_t>(list.GetItemData(iRow));
    return index < m_arrListedFiles.size() ? m_arrListedFiles[index].strPath : CString();
}

std::vector<CString> CBrowserFolderView::GetSelectedPaths() const
{
    std::vector<CString> arrPaths;
    const CListCtrl& list = GetListCtrl();
    for (int iRow = list.GetNextItem(-1, LVNI_SELECTED); iRow >= 0;
         iRow = list.GetNextItem(iRow, LVNI_SELECTED))
    {
        const auto index = static_cast<std::size_t>(list.GetItemData(iRow));
        if (index < m_arrListedFiles.size())
            arrPaths.push_back(m_arrListedFiles[index].strPath);
    }
    return arrPaths;
}

BOOL CBrowserFolderView::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* pNotification = reinterpret_cast<const NMLISTVIEW*>(lParam);
    if (!pNotification || pNotification->hdr.idFrom != LIST_VIEW_CONTROL_ID)
        return CListViewEx::OnNotify(wParam, lParam, pResult);
    const auto* pFrame = dynamic_cast<const CBrowserFrame*>(GetParentFrame());
    CBrowserFilterView* pFilter = pFrame ? pFrame->GetFilterView() : nullptr;
    switch (pNotification->hdr.code)
    {
    case LVN_COLUMNCLICK:
        OnColumnClick(pNotification->iSubItem);
        break;
    case NM_CLICK:
    case LVN_ITEMCHANGED:
        if (pFilter)
            pFilter->EnableShowAndLoad(GetListCtrl().GetSelectedCount() > 0);
        break;
    case NM_DBLCLK:
        if (pFilter)
            pFilter->OnLoad();
        break;
    default:
        return CListViewEx::OnNotify(wParam, lParam, pResult);
    }
    if (pResult)
        *pResult = 0;
    return TRUE;
}

void CBrowserFolderView::OnContextMenu(CWnd*, CPoint point)
{
    CMenu menu;
    if (!menu.CreatePopupMenu())
        return;
    menu.AppendMenu(MF_STRING, ID_REFRESHFILELIST, "Refresh File List");
    menu.AppendMenu(MF_STRING | (GetListCtrl().GetSelectedCount() > 0 ? MF_ENABLED : MF_GRAYED),
                    ID_EXTRACTTOFOLDER, "Extract images from file...");
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
}

void CBrowserFolderView::OnExtractImages()
{
    const std::vector<CString> arrPaths = GetSelectedPaths();
    const CGraphReader* pReader = GetGraphReader();
    std::vector<std::unique_ptr<CFileItem>> arrKept;
    {
        CProgressInStatus progress("Finding multiple images in selection",
                                   3 * static_cast<int>(arrPaths.size()));
        const CWaitCursor wait;
        for (const CString& strPath : arrPaths)
        {
            progress.StepIt();
            CZoltStream stream;
            CGraph* pGraph = nullptr;
            int nGraphs = 0;
            if (pReader && stream.Open(strPath) &&
                pReader->ReadSingleGraph(&stream, &pGraph, &nGraphs, GRAPH_FILE_TYPE_NONE) != GRAPH_READ_OK)
            {
                delete pGraph;
                pGraph = nullptr;
            }
            progress.StepIt();
            std::unique_ptr<CGraph> pOwned(pGraph);
            if (pOwned && (nGraphs >= 2 || pOwned->IsMovie()))
                arrKept.push_back(std::make_unique<CFileItem>(strPath, nGraphs, std::move(pOwned)));
            progress.StepIt();
        }
    }
    if (arrKept.empty())
    {
        ShowMessageBox("There are no multiple image files in selection", MB_OK | MB_ICONINFORMATION);
        return;
    }
    std::vector<CFileItem*> arrItems;
    for (const auto& pItem : arrKept)
        arrItems.push_back(pItem.get());
    CDialogExtractToFolder dialog(arrItems, this, this);
    dialog.DoModal();
}
