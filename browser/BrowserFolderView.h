#pragma once

#include <vector>

#include "platform/kits/ListViewEx.h"
#include "platform/ui/RuntimeClass.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CZoltDoc;

// The browser's bottom left pane: the files of the browsed folder that match the filter pane's
// file type or mask, with their sizes and dates, sorted by a click on a column. A click enables
// the filter pane's Show and Load while rows are selected; a double click loads them. The list
// follows the folder while it is shown: files saved, changed or removed meanwhile show within a
// watch period, the selection and the sort kept.
class CBrowserFolderView : public CListViewEx
{
    DECLARE_DYNCREATE(CBrowserFolderView)

public:
    // One listed file: the row's data value is its index.
    struct ListedFile_t
    {
        CString strName;
        ULONGLONG ullSize = 0;
        LONGLONG llTime = 0;
        CString strPath;
    };

    // How often the list looks whether the folder changed, in milliseconds.
    static constexpr UINT FOLDER_WATCH_PERIOD_MS = 1000;
    static constexpr UINT_PTR FOLDER_WATCH_TIMER = 1;

    CBrowserFolderView();

    CZoltDoc* GetBrowserDocument() const;
    // The files of the document's folder matching each part of the pattern, in that order (a file
    // matching two parts twice); nothing without the filter pane.
    void FillFileList();
    // Fills the list again when the folder's matching files are no longer the listed ones.
    void FollowFolder();
    void OnUpdate(CView* pSender, LPARAM lHint, void* pHint) override;
    // Sorts by the column, ascending at the first click and turning at each next one.
    void OnColumnClick(int iColumn);
    // The order of two listed files by the column, times the sign (no subtraction: sizes are
    // 64-bit).
    static int CompareFileItems(const ListedFile_t& a, const ListedFile_t& b, int iColumn, int iSign);
    // The folder of a search pattern relative to the folder, with a closing "/".
    static CString GetPatternFolder(const CString& strPattern, const CString& strFolder);
    // The parts of a pattern at each ";", trimmed of blanks.
    static std::vector<CString> SplitPattern(const CString& strPattern);
    // The index of the file's picture among the desktop's small pictures of files (the rows' image
    // list); -1 for none.
    static int GetSystemIconIndex(const CString& strPath);
    // The full paths of the selected rows, in list order.
    std::vector<CString> GetSelectedPaths() const;
    // The full path of the file of a row.
    CString GetRowPath(int iRow) const;
    // The selected files that hold several graphs, or a movie, offered for extraction into single
    // files; without any, says so.
    void OnExtractImages();
    const std::vector<ListedFile_t>& GetListedFiles() const { return m_arrListedFiles; }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnTimer(UINT_PTR nIDEvent);
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    // "Refresh File List" and "Extract images from file...", the second greyed without a selection.
    void OnContextMenu(CWnd* pWnd, CPoint point);
    void OnRefreshFileList() { FillFileList(); }

    DECLARE_MESSAGE_MAP()

private:
    // The files of the document's folder matching the pattern or mask now; false without the
    // document, its folder or the filter pane.
    bool CollectFiles(std::vector<ListedFile_t>* pFiles) const;
    // The rows of the files, in their order.
    void ShowFiles(std::vector<ListedFile_t> arrFiles);
    void SortRows(int iColumn, int iSign);

    std::vector<ListedFile_t> m_arrListedFiles;
    int m_aiSortDirection[3] = {1, 1, 1};
    // The column and sign of the last sort; -1 while the rows are in find order.
    int m_iSortColumn = -1;
    int m_iSortSign = 1;
};
