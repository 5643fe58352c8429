#pragma once

#include <functional>
#include <vector>

#include "platform/ui/Dialog.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class QFileDialog;

inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
// An open dialog that lets the user choose several files.
inline constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
// The dialog object's own template becomes a panel below the file list.
inline constexpr DWORD OFN_ENABLETEMPLATE = 0x00000040;
// Recorded only: every dialog of the layer is of the one, explorer-like kind.
inline constexpr DWORD OFN_EXPLORER = 0x00080000;
// The file-name box of the dialog window, as its child panel finds it on its host.
inline constexpr UINT FILE_DIALOG_NAME_BOX = 1148;

// The dialog that chooses one file to open or a name to save under, or with OFN_ALLOWMULTISELECT
// any number of files to open. The filter is the framework's "Name|*.a;*.b|Other|*.c||"; texts are
// Windows-1252 with "/" separators. With OFN_ENABLETEMPLATE the dialog is Qt's own (never the
// desktop's) and this object's template (declared as for any dialog, with the WS_CHILD style) is
// made as a panel below the file list, a child of the dialog window; the panel is destroyed, with
// its WM_DESTROY, before DoModal returns.
class CFileDialog : public CDialog
{
public:
    explicit CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
                         CWnd* pParentWnd = nullptr);
    ~CFileDialog() override = default;

    // IDOK with a file chosen, IDCANCEL otherwise. GUI thread.
    INT_PTR DoModal() override;

    // The first chosen path; while the dialog shows, the path its name box names (a relative
    // name lies in the folder shown).
    CString GetPathName() const;
    // Every chosen path in turn: GetNextPathName answers the path at the position and moves it on,
    // to null after the last one. Null at the start when nothing was chosen.
    POSITION GetStartPosition() const;
    CString GetNextPathName(POSITION& pos) const;
    // The chosen file's name without its folder.
    CString GetFileName() const;
    BOOL IsOpenFileDialog() const { return m_bOpenFileDialog; }
    CString GetFilter() const { return m_strFilter; }
    CString GetInitialFileName() const { return m_strFileName; }
    CString GetDefaultExtension() const { return m_strDefExt; }
    DWORD GetFlags() const { return m_dwFlags; }
    // The 1-based index of the filter: shown first, and after DoModal the one of the choice.
    int GetFilterIndex() const { return m_iFilterIndex; }
    void SetFilterIndex(int iIndex) { m_iFilterIndex = iIndex; }

    // While the dialog shows: its window, whose FILE_DIALOG_NAME_BOX is the file-name box; null
    // otherwise.
    CWnd* GetFileDialogWindow() const { return m_pHostWnd; }
    // While the dialog shows, as a person would: chooses the filter (1-based; OnTypeChange follows),
    // and ends the dialog with the name in the name box (a relative name lies in the folder shown)
    // or, with FALSE, as Cancel.
    void SelectFileType(int iIndex);
    void EndFileDialog(BOOL bOK);

    // The folder the dialog starts in; empty for the current one.
    CString m_strInitialDir;
    // The caption; empty for the desktop's own.
    CString m_strTitle;

protected:
    // Once the dialog window and the panel exist, before the dialog shows.
    virtual void OnInitDone() {}
    // The chosen filter changed (GetFilterIndex gives the new one).
    virtual void OnTypeChange() {}
    // The name in the name box, or the file selected in the list, changed.
    virtual void OnFileNameChange() {}
    // A name was chosen, GetPathName gives it; TRUE refuses it, and DoModal answers IDCANCEL.
    virtual BOOL OnFileNameOK() { return FALSE; }

private:
    // The real dialog's choice, without the names Windows-1252 cannot hold.
    std::vector<CString> ChooseFiles();
    // Qt's own dialog with the panel, for OFN_ENABLETEMPLATE and test runs.
    std::vector<CString> RunOwnDialog(QFileDialog* pDialog);
    // After the filter changed to the index: the name box gets back the name Qt's dialog gave
    // another extension (the panel keeps the name in step itself), then OnTypeChange.
    void ApplyTypeChange(int iIndex);
    // The path of the name box's text while the dialog shows; empty otherwise.
    CString NameBoxPath() const;

    BOOL m_bOpenFileDialog;
    CString m_strDefExt;
    CString m_strFileName;
    DWORD m_dwFlags;
    CString m_strFilter;
    CString m_strPathName;
    std::vector<CString> m_arrPathNames;
    int m_iFilterIndex = 1;
    CWnd* m_pHostWnd = nullptr;
    QFileDialog* m_pQtDialog = nullptr;
    // EndFileDialog's choice, taken instead of the dialog's own.
    std::vector<CString> m_arrEndedWith;
    bool m_bEndedByCall = false;
    // The name box's text as last set with the shown filter.
    CString m_strNameBox;
};

// Chooses in place of a person, for tests: called where the dialog would be shown, it returns
// the chosen path, or an empty text for Cancel. An empty hook shows real dialogs again.
using FileDialogTestHook = std::function<CString(const CFileDialog& dialog)>;
void SetFileDialogTestHook(FileDialogTestHook hook);
// The same for a choice of several files; it comes before the one-file hook, for every dialog. An
// empty list is Cancel.
using FileDialogSelectionTestHook = std::function<std::vector<CString>(const CFileDialog& dialog)>;
void SetFileDialogSelectionTestHook(FileDialogSelectionTestHook hook);
// Runs the real (Qt's own) dialog and calls the hook on the GUI thread once it shows; the hook
// ends it (EndFileDialog). The two hooks above come first.
using FileDialogRunTestHook = std::function<void(CFileDialog* pDialog)>;
void SetFileDialogRunTestHook(FileDialogRunTestHook hook);
