#pragma once

#include <string>

#include "platform/win/KernelObject.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

// Files and folders under the names the program calls. Paths are Windows-1252 texts with "/"
// separators; they reach the file system as UTF-8. Failures leave their reason for GetLastError.

struct FILETIME
{
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

// The UTC date and time of a file time; FALSE for one the system's calendar cannot hold.
BOOL FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime);

inline constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x00000001u;
inline constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x00000002u;
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x00000010u;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x00000080u;
inline constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;

inline constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x00000001u;
inline constexpr DWORD MOVEFILE_WRITE_THROUGH = 0x00000008u;

struct WIN32_FIND_DATAA
{
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    char cFileName[MAX_PATH];
    char cAlternateFileName[14];
};
using LPWIN32_FIND_DATAA = WIN32_FIND_DATAA*;

// The longest path the file system takes, in the bytes of the system's form.
inline constexpr int MAX_SYSTEM_PATH = 4096;

// Creates one folder; fails when it exists already or its parent is missing.
BOOL CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES attributes);
// Removes an empty folder; a symbolic link, even one to a folder, is refused.
BOOL RemoveDirectoryA(LPCSTR path);
// Creates a new empty file; fails when anything, a link included, stands at the path already, so
// that the caller knows the file is its own.
BOOL CreateNewFileA(LPCSTR path);
// TRUE when the path itself is a symbolic link, whatever it leads to.
BOOL IsSymbolicLinkA(LPCSTR path);
// Removes a file (a symbolic link itself, never its target); folders are refused.
BOOL DeleteFileA(LPCSTR path);
// Renames within one file system. Without MOVEFILE_REPLACE_EXISTING an existing target is kept and
// the call fails. MOVEFILE_WRITE_THROUGH returns only when the file's data and the new name are on
// the disk. A null target (removal at the next start) and moves between file systems are refused.
BOOL MoveFileExA(LPCSTR existing, LPCSTR target, DWORD flags);
// FILE_ATTRIBUTE_READONLY takes the write permissions away and its absence gives the owner's back;
// this file system has no hidden attribute, so FILE_ATTRIBUTE_HIDDEN is accepted without effect.
BOOL SetFileAttributesA(LPCSTR path, DWORD attributes);
// The attributes as FindFirstFileA reports them (a file without the owner's write permission is
// read-only); INVALID_FILE_ATTRIBUTES when the path names nothing.
DWORD GetFileAttributesA(LPCSTR path);

// The last path component may hold the wildcards "*" and "?" ("*.*" matches every name); they
// match without regard to ASCII case, as on the system the program was designed for, and the
// folder's "." and ".." entries are listed like any other. A component without wildcards names
// one entry exactly. A path ending with "/" finds nothing. Names that Windows-1252 cannot hold
// are not listed, since no path the program forms could reach them.
HANDLE FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA data);
BOOL FindNextFileA(HANDLE search, LPWIN32_FIND_DATAA data);
BOOL FindClose(HANDLE search);
// The absolute path with every symbolic link, "." and ".." resolved; empty when the path
// does not exist, or when it leads to a name Windows-1252 cannot hold (with a log line). Two
// paths of one folder give the same text.
CString GetCanonicalPathName(const CString& path);

// Both give the length written without the terminator, or the size needed with it when the
// buffer is too small, and 0 on failure (a current folder whose name Windows-1252 cannot hold).
DWORD GetCurrentDirectoryA(DWORD bufferLength, LPSTR buffer);
// The user's private temporary folder with a trailing "/", made on the first call of the process
// (see CreatePrivateTemporaryFolder) and the same for the rest of it.
DWORD GetTempPathA(DWORD bufferLength, LPSTR buffer);

// The user's home folder ($HOME), without a trailing "/"; empty when there is none the program
// can name.
CString GetHomeFolder();

// A folder only this user can enter (mode 0700): "zolt" under $XDG_RUNTIME_DIR when that is the
// user's own private folder, so that files of an earlier run are found again; otherwise a new
// folder made by mkdtemp under $TMPDIR or /tmp. Empty when neither can be made.
// bMadeForProcess tells that the folder is new and private to this process.
CString CreatePrivateTemporaryFolder(bool* bMadeForProcess = nullptr);

// A folder only this user can enter (mode 0700, the user's own, not a link) that later runs find
// again while the user's session lasts (the shell-open endpoint): "zolt" under
// $XDG_RUNTIME_DIR when that is the user's own private folder, otherwise "zolt" under
// $XDG_CACHE_HOME or ~/.cache. Empty when none can be made.
CString CreatePrivateStableFolder();
// The user's own folder for state that must outlive a logout and a restart of the machine (crash
// dumps and their markers): "zolt" under $XDG_STATE_HOME or ~/.local/state, mode 0700, owned by
// the user and never a link. Empty when it cannot be made.
CString CreatePrivateStateFolder();

// The atomic save's steps on paths in the system's form (UTF-8), so that it also saves files whose
// names Windows-1252 cannot hold (the settings store in the user's home folder). DeleteFileA and
// MoveFileExA convert their paths and come here.
BOOL DeleteFileAtSystemPath(const std::string& path);
BOOL MoveFileAtSystemPath(const std::string& existing, const std::string& target, DWORD flags);
// Creates a new empty file of a unique hidden name in the folder of path, for a whole file to be
// written there and renamed over path when complete. The file takes path's permissions when path
// exists; false when no file can be created.
BOOL CreateTemporaryFileBeside(const std::string& path, std::string* temporaryPath);
