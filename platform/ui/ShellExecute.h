#pragma once

#include <functional>

#include "platform/ui/WindowMessages.h"
#include "platform/ui/WindowTypes.h"
#include "platform/win/Array.h"
#include "platform/win/Module.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

// What ShellExecute answers: above SHELL_EXECUTE_FAILED_LIMIT the target was handed to the
// desktop; at or below it, the reason.
inline constexpr INT_PTR SHELL_EXECUTE_FAILED_LIMIT = 32;
inline constexpr INT_PTR SE_ERR_FNF = 2;
inline constexpr INT_PTR SE_ERR_NOASSOC = 31;

// Opens a link with the desktop's opener (xdg-open), given its argument vector and no shell, so
// that no part of the target is ever read as a command. Only the verb "open" (or none) with an
// http, https or mailto target is opened ("mailto: name@host" loses the blanks after the colon);
// any other target answers SE_ERR_NOASSOC, as a file kind without an application does, and an
// opener that cannot be started SE_ERR_FNF. The window, parameters, folder and show command are
// not used. Any thread.
HINSTANCE ShellExecute(HWND hWnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters, LPCSTR lpDirectory,
                       int nShowCmd);
// Shows an existing folder in the desktop's file manager, through the same opener; FALSE, with a
// log line, for a path that is no folder or an opener that cannot be started. Any thread.
BOOL ShellOpenFolder(const CString& strFolder);
// Shows an existing file of one kind (strExtension, as ".avi", compared without regard to case)
// in the desktop's application for its kind, through the same opener; FALSE, with a log line, for
// a path that is no such file or an opener that cannot be started. Any thread.
BOOL ShellOpenFileOfKind(const CString& strFile, const CString& strExtension);
// The answer of ShellExecute as a number.
INT_PTR ShellExecuteResult(HINSTANCE hResult);

// For tests: the hook gets the opener's argument vector in place of starting it and answers
// whether it started. An empty hook starts the opener again.
using ShellOpenerTestHook = std::function<BOOL(const CArray<CString>& arguments)>;
void SetShellOpenerTestHook(ShellOpenerTestHook hook);
