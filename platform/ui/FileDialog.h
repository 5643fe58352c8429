#pragma once

#include <functional>

#include "platform/win/String.h"
#include "platform/win/Types.h"

class CWnd;

inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

// The dialog that chooses one file to open or a name to save under. The filter is the
// framework's "Name|*.a;*.b|Other|*.c||"; texts are Windows-1252 with "/" separators.
class CFileDialog
{
public:
    explicit CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
                         CWnd* pParentWnd = nullptr);
    virtual ~CFileDialog() = default;

    // IDOK with a file chosen, IDCANCEL otherwise. GUI thread.
    virtual INT_PTR DoModal();

    CString GetPathName() const { return m_strPathName; }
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
    BOOL m_bOpenFileDialog;
    CString m_strDefExt;
    CString m_strFileName;
    DWORD m_dwFlags;
    CString m_strFilter;
    CWnd* m_pParentWnd;
    CString m_strPathName;
};

// Chooses in place of a person, for tests: called where the dialog would be shown, it returns
// the chosen path, or an empty text for Cancel. An empty hook shows real dialogs again.
using FileDialogTestHook = std::function<CString(const CFileDialog& dialog)>;
void SetFileDialogTestHook(FileDialogTestHook hook);
