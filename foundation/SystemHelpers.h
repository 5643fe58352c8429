#pragma once

#include "platform/ui/WindowTypes.h"
#include "platform/win/Exceptions.h"
#include "platform/win/Registry.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

// Codes of GetWindowsVersion.
inline constexpr int WINDOWS_VERSION_WIN32S = 0;
inline constexpr int WINDOWS_VERSION_NT_NO_RECORD = 1;
inline constexpr int WINDOWS_VERSION_9X_NO_RECORD = 2;
inline constexpr int WINDOWS_VERSION_98 = 3;
inline constexpr int WINDOWS_VERSION_OTHER_9X = 4;
inline constexpr int WINDOWS_VERSION_NT4 = 5;
inline constexpr int WINDOWS_VERSION_2000 = 6;
inline constexpr int WINDOWS_VERSION_XP = 7;
inline constexpr int WINDOWS_VERSION_VISTA = 8;
inline constexpr int WINDOWS_VERSION_LATER_NT = 9;

// The sub-key of the program's key Software\Zolt solutions\Zolt of the current user, or null; the
// caller closes it with RegCloseKey. Only the sub-key is ever created, and only when not read only:
// the program's key itself comes from the application's profile.
HKEY OpenProductRegistryKey(bool bReadOnly, const CString& strSubKey);
// ORs into *pMask the bit of every thumbnail filter stored as a 4-byte REG_DWORD equal to 1 (Plane
// 1, Derivative 2, Reverse 4, Flatten 8, Equalize 16); bits are only set. 0, or -1 when the key
// cannot be opened or a value cannot be read.
int ReadBrowserFiltersForDll(unsigned int* pMask);
// Writes the five filters as REG_DWORD 1 or 0 from the mask. 0, or -1 when the key cannot be opened
// or created or a value cannot be written.
int WriteBrowserFiltersForDll(unsigned int mask);
// The folder of the acquisition wizard's help videos (at most 200 bytes); empty when not stored.
CString GetAcquisitionWizardVideoPath();
// One of the WINDOWS_VERSION_* codes.
int GetWindowsVersion();
// MessageBeep(type) (an MB_ICON* value, or (UINT)-1 for the simple beep) when the acquisition
// settings exist and their "Beep when update control data" is on.
void PlayBeep(UINT type);
// Puts the text on the clipboard as CF_TEXT. 0, or -1 no memory, -2 memory not locked,
// -3 clipboard not opened, -4 not emptied, -5 data not set, -6 not closed.
int CopyTextToClipboard(const CString& text);
// The CF_TEXT on the clipboard, up to its zero or the end of its block. 0, or -1 no text,
// -3 clipboard not opened.
int PasteTextFromClipboard(CString& text);
// First text + the system's text of the last error (when asked for) + second text.
CString FormatErrorMessage(const CString& strFirst, const CString& strSecond, bool bAddSystemError);
// An error box (OK, or OK-Cancel) with FormatErrorMessage's text; the button pressed.
int ShowErrorMessage(const CString& strFirst, const CString& strSecond, bool bAddSystemError, bool bOkCancel);
// The crash handler's filter: keeps the code and copies the records into the application's
// exception state; EXCEPTION_EXECUTE_HANDLER.
LONG CaptureExceptionInfo(DWORD dwExceptionCode, EXCEPTION_POINTERS* pPointers);
// The folder picker's callback: once its window exists the caption's question-mark button goes
// and the folder of lpData (a path text) is selected. Always 0.
int BrowseForFolderCallback(HWND hWnd, UINT uMsg, LPARAM lParam, LPARAM lpData);
