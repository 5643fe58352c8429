#pragma once

#include <functional>
#include <vector>

#include "platform/win/String.h"
#include "platform/win/Types.h"

class CWnd;

inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
// An open dialog that lets the user choose several files.
inline constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

// The dialog that chooses one file to open or a name to save under, or with OFN_ALLOWMULTISELECT
// any number of files to open. The filter is the framework's "Name|*.a;*.b|Other|*.c||"; texts are
// Windows-1252 with "/" separators.
class CFileDialog
{
public:
    explicit CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
                         CWnd* pParentWnd = nullptr);
    virtual ~CFileDialog() = default;

    // IDOK with a file chosen, IDCANCEL otherwise. GUI thread.
    virtual INT_PTR DoModal();

    // The first chosen path.
    CString GetPathName() const { return m_strPathName; }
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

    // The folder the dialog starts in; empty for the current one.
    CString m_strInitialDir;

private:
    // The real dialog's choice, without the names Windows-1252 cannot hold.
    std::vector<CString> ChooseFiles() const;

    BOOL m_bOpenFileDialog;
    CString m_strDefExt;
    CString m_strFileName;
    DWORD m_dwFlags;
    CString m_strFilter;
    CWnd* m_pParentWnd;
    CString m_strPathName;
    std::vector<CString> m_arrPathNames;
};

// Chooses in place of a person, for tests: called where the dialog would be shown, it returns
// the chosen path, or an empty text for Cancel. An empty hook shows real dialogs again.
using FileDialogTestHook = std::function<CString(const CFileDialog& dialog)>;
void SetFileDialogTestHook(FileDialogTestHook hook);
// The same for a choice of several files; it comes before the one-file hook, for every dialog. An
// empty list is Cancel.
using FileDialogSelectionTestHook = std::function<std::vector<CString>(const CFileDialog& dialog)>;
void SetFileDialogSelectionTestHook(FileDialogSelectionTestHook hook);
