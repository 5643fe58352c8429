#pragma once

#include <vector>

#include "platform/kits/ListViewEx.h"
#include "platform/ui/RuntimeClass.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CZoltDoc;

// The browser's bottom left pane: the files of the browsed folder that match the filter pane's
// file type or mask, with their sizes and dates, sorted by a click on a column. A click enables
// the filter pane's Show and Load while rows are selected; a double click loads them.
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

    CBrowserFolderView();

    CZoltDoc* GetBrowserDocument() const;
    // The files of the document's folder matching each part of the pattern, in that order (a file
    // matching two parts twice); nothing without the filter pane.
    void FillFileList();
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
    // The full paths of the selected rows, in list order.
    std::vector<CString> GetSelectedPaths() const;
    // The selected files that hold several graphs, or a movie, offered for extraction into single
    // files; without any, says so.
    void OnExtractImages();
    const std::vector<ListedFile_t>& GetListedFiles() const { return m_arrListedFiles; }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    // "Refresh File List" and "Extract images from file...", the second greyed without a selection.
    void OnContextMenu(CWnd* pWnd, CPoint point);
    void OnRefreshFileList() { FillFileList(); }

    DECLARE_MESSAGE_MAP()

private:
    std::vector<ListedFile_t> m_arrListedFiles;
    int m_aiSortDirection[3] = {1, 1, 1};
};
