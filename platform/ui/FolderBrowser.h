#pragma once

#include <functional>

#include "platform/ui/WindowMessages.h"
#include "platform/win/ShellStream.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

// The shell's folder picker: a dialog window of its own (caption with the question-mark button,
// DS_CONTEXTHELP and WS_EX_CONTEXTHELP) whose callback is told BFFM_INITIALIZED once the window
// exists and may answer BFFM_SETSELECTIONA with the folder to start in. The choice comes back as
// an item list that the caller frees with CoTaskMemFree (the shell allocator of
// platform/win/ShellStream.h). GUI thread.
inline constexpr UINT BIF_RETURNONLYFSDIRS = 0x0001;
inline constexpr UINT BIF_NEWDIALOGSTYLE = 0x0040;

inline constexpr UINT BFFM_INITIALIZED = 1;
// wParam TRUE: lParam is the path text of the folder to select.
inline constexpr UINT BFFM_SETSELECTIONA = WM_USER + 102;

struct ITEMIDLIST;
using PIDLIST_ABSOLUTE = ITEMIDLIST*;
using PCIDLIST_ABSOLUTE = const ITEMIDLIST*;

using BFFCALLBACK = int (*)(HWND hWnd, UINT uMsg, LPARAM lParam, LPARAM lpData);

struct BROWSEINFOA
{
    HWND hwndOwner = nullptr;
    // The picker always starts from the whole file system.
    PCIDLIST_ABSOLUTE pidlRoot = nullptr;
    // Receives the chosen folder's own name (at most MAX_PATH characters with the terminator).
    LPSTR pszDisplayName = nullptr;
    LPCSTR lpszTitle = nullptr;
    UINT ulFlags = 0;
    BFFCALLBACK lpfn = nullptr;
    LPARAM lParam = 0;
    int iImage = 0;
};

// The chosen folder, or null when the user cancelled or no window could be made (with a log line).
PIDLIST_ABSOLUTE SHBrowseForFolderA(BROWSEINFOA* lpbi);
// Copies the folder's path (Windows-1252, "/" separators) into the buffer of cchPath characters;
// FALSE, with an empty buffer, when it does not fit or the list is null.
BOOL SHGetPathFromIDListEx(PCIDLIST_ABSOLUTE pidl, LPSTR pszPath, DWORD cchPath, int uOpts);

// What the picker shows once its callback has run, for a test that chooses in place of a person.
struct FolderBrowserState_t
{
    HWND hWnd = nullptr;
    HWND hOwner = nullptr;
    CString strTitle;
    UINT uFlags = 0;
    // The folder selected by BFFM_SETSELECTIONA; empty when none was.
    CString strSelection;
    DWORD dwStyle = 0;
    DWORD dwExStyle = 0;
};
// Called where the picker would wait for a person: returns the chosen folder, or an empty text
// for Cancel. An empty hook shows real pickers again.
using FolderBrowserTestHook = std::function<CString(const FolderBrowserState_t& state)>;
void SetFolderBrowserTestHook(FolderBrowserTestHook hook);
