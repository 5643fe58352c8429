#pragma once

#include "foundation/StringsArray.h"
#include "platform/win/Array.h"
#include "platform/win/Files.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CListBox;
class CWnd;

// Files and folders as the dialogs share them: sizes, text files, file-name checks, the folder
// picker, file lists, the lithography configurations and the clipboard folder.

// Device names that a file must not be called, so that files made here open on every system.
inline constexpr const char* RESERVED_DEVICE_NAMES[] = {
    "CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7",
    "COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9",
};
inline constexpr char CLIPBOARD_FOLDER_NAME[] = "Clipboard";
inline constexpr char LITHO_START_SUFFIX[] = "_start";
inline constexpr char LITHO_FINISH_SUFFIX[] = "_finish";

// The size in bytes of the file; -1 when it cannot be opened for reading.
LONGLONG GetFileLength(const CString& path);
// Writes the text's bytes as the whole file: into the folder when one is given and the name holds
// no separator, else at the name as it is. The file is written beside its name first and renamed
// over it when complete, so a failed write leaves the previous file. The path written, or an
// empty text (with a log line) on failure.
CString WriteTextFile(const CString& name, const CString& text, const CString& folder);
// TRUE when a file of the name can be made in the folder (the current one when empty). Refused,
// with the location message when bShowMessage: a name holding ":", "/" or "\", the names "." and
// "..", a path too long for the system (25 characters are kept for what the program appends), and
// a place where no file can be made. Then refused with the device-name message: the reserved
// device names, alone or before a ".". The check leaves an existing file as it was and removes
// the file it made.
BOOL IsValidFileName(const CString& name, const CString& folder, bool bShowMessage);
// The path with each part given (drive "X:", folder, name, extension) put in place of its own.
CString ReplacePathParts(const CString& path, const char* drive, const char* folder, const char* name,
                         const char* extension);
// The folder picker "Select a folder" owned by the window, opening on the initial folder (the
// current one when empty). TRUE with the chosen folder in *pChosen.
BOOL BrowseForFolder(CWnd* pOwner, const CString& initialFolder, CString* pChosen);
// Appends the find data of every file (no folder) of the pattern's folder whose name matches the
// pattern ("*" and "?", any case); with a folder in the pattern the name is matched behind the
// prefix. FALSE when the folder cannot be searched.
BOOL FindMatchingFiles(CArray<WIN32_FIND_DATAA>* pResults, const CString& pattern, const CString& prefix);
// TRUE for an existing file whose extension is "bmp" in any case.
BOOL IsBmpFile(const CString& path);
// The names (lower case) of the lithography configurations: the pairs "name_start.conf" and
// "name_finish.conf" of the lithography folder, in the order of their start files' names
// regardless of case.
void ListLithoConfigurations(CStringArray* pNames);
// The files of the lithography folder that hold a part of the configuration (start or finish),
// their names matched regardless of case as the listing matches them: "MyConf_start.conf" is a
// file of "myconf". In the listing's order.
void FindLithoConfigurationFiles(const CString& name, bool bStart, CStringArray* pPaths);
// The first of those files; without one, the path the part is written to under the name as it is.
CString GetLithoConfigurationFile(const CString& name, bool bStart);
// Empties the list and adds the name of every file of the folder whose extension (with its dot;
// the whole name without one) is one of the given ones, exactly.
void FillListWithFiles(CListBox* pList, const CString& folder, const CStringArray* pExtensions);
// The folder "Clipboard" of the user's private temporary folder: made when it is missing; when it
// exists, its files are deleted and it is removed. A file or a link standing there is left alone,
// and no link is followed.
void ClearClipboardFolder();
