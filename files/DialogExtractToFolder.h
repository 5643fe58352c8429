#pragma once

#include <vector>

#include "platform/ui/ListCtrl.h"
#include "platform/win/String.h"
#include "shell/ZoltDialog.h"

class CFileItem;
class CView;

// "Extract multiple images to folder": the files of a selection that hold several graphs, a row
// each with its number of graphs, and the folder below whose "Extracted Files" subfolder the
// selected ones are written as single native files. A file that cannot be opened or holds no
// readable graph is skipped; a file whose graphs could not all be written is named in a message at
// the end, and whatever file of that name was there before stays. The items stay the caller's and
// must outlive the dialog; the view, when given, is told (OnUpdate) after each file. GUI thread.
class CDialogExtractToFolder : public CZoltDialog
{
public:
    static constexpr const char* NO_FILE_SELECTED_TEXT = "No file selected";
    static constexpr const char* NOT_EXTRACTED_TEXT =
        "The following files could not be extracted completely:";

    CDialogExtractToFolder(const std::vector<CFileItem*>& items, CView* pView, CWnd* pParentWnd = nullptr);

    const char* GetRuntimeClassName() const override { return "CDialogExtractToFolder"; }
    // The dialog for the one file at the path, its first graph as the preview; FALSE when the
    // dialog could not be shown.
    static BOOL RunForFile(const CString& path);
    const CString& GetDestination() const { return m_strDestination; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnSelectAll();
    void OnBrowse();
    void OnExtractSelected();

    DECLARE_MESSAGE_MAP()

private:
    // FALSE when graphs were read but not all of them written.
    BOOL ExtractFile(const CString& path);
    void UpdateSelectAll();

    std::vector<CFileItem*> m_pItems;
    CView* m_pView;
    CListCtrl m_listFiles;
    CString m_strDestination;
};
