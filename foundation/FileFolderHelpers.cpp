#include "foundation/FileFolderHelpers.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/PathHelpers.h"
#include "foundation/ProgramFolders.h"
#include "foundation/StringHelpers.h"
#include "foundation/SystemHelpers.h"
#include "foundation/TextHelpers.h"
#include "platform/ui/FolderBrowser.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Wnd.h"
#include "platform/win/File.h"
#include "platform/win/SafeSave.h"
#include "platform/win/SystemPath.h"

namespace
{
// Room kept in a checked path for the suffixes the program appends to names.
constexpr int PATH_SUFFIX_ROOM = 25;
constexpr int PATTERN_MATCH_LIMIT = 1000;

constexpr char LOCATION_MESSAGE[] =
    "Error: the specified location is not valid.\nCommon reasons are:\n- Insufficient permissions\n"
    "- Invalid characters in path ('<<', '>', '|', '\"', '\\\\', '/', '*', '?', ':')\n- Path too long";
constexpr char DEVICE_NAME_MESSAGE[] =
    "Error: wrong file name\nCheck the file name is not called:\n"
    "'CON', 'PRN', 'AUX', 'NUL', 'COM1', 'COM2', 'COM3', 'COM4', 'COM5'\n"
    "'COM6', 'COM7', 'COM8', 'COM9', 'LPT1', 'LPT2', 'LPT3', 'LPT4', 'LPT5'\n"
    "'LPT6', 'LPT7', 'LPT8' or 'LPT9'.";
constexpr char FOLDER_PICKER_TITLE[] = "Select a folder";

bool IsSeparator(char ch)
{
    return ch == '/' || ch == '\\';
}

bool HasSeparator(const CString& text)
{
    return text.FindOneOf("/\\") >= 0;
}

// Whether a file can be made at the path, leaving whatever stands there as it was: a new file is
// made and removed again, an existing one is only opened for writing, never cut.
bool CanCreateFileAt(const CString& path)
{
    if (CreateNewFileA(path))
    {
        if (!DeleteFileA(path))
            LogMessage("[IsValidFileName] Cannot remove the probe %s", path.GetString());
        return true;
    }
    if (!FileExists(path))
        return false;
    CFile existing;
    return existing.Open(path, CFile::modeWrite) != FALSE;
}

bool IsLocationValid(const CString& name, const CString& path)
{
    if (name.IsEmpty() || name == "." || name == ".." || name.FindOneOf(":/\\") >= 0)
        return false;
    if (static_cast<int>(SystemPath(path).size()) + PATH_SUFFIX_ROOM >= MAX_SYSTEM_PATH)
        return false;
    return CanCreateFileAt(path);
}

bool IsReservedDeviceName(const CString& name)
{
    for (const char* reserved : RESERVED_DEVICE_NAMES)
    {
        CString compared = reserved;
        if (name.GetLength() > compared.GetLength())
            compared += ".";
        if (EqualPrefixNoCase(compared, name, compared.GetLength()))
            return true;
    }
    return false;
}

struct PathParts
{
    CString drive;
    CString folder;
    CString name;
    CString extension;
};

PathParts SplitPath(const CString& path)
{
    PathParts parts;
    int iStart = 0;
    if (path.GetLength() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0])))
    {
        parts.drive = path.Left(2);
        iStart = 2;
    }
    int iNameStart = iStart;
    for (int i = iStart; i < path.GetLength(); ++i)
        if (IsSeparator(path[i]))
            iNameStart = i + 1;
    parts.folder = path.Mid(iStart, iNameStart - iStart);
    const CString file = path.Mid(iNameStart);
    const int iDot = file.ReverseFind('.');
    parts.name = iDot >= 0 ? file.Left(iDot) : file;
    parts.extension = iDot >= 0 ? file.Mid(iDot) : CString();
    return parts;
}

CString MakePath(const PathParts& parts)
{
    CString path = parts.drive;
    if (!path.IsEmpty() && path[path.GetLength() - 1] != ':')
        path += ":";
    path += parts.folder;
    if (!parts.folder.IsEmpty() && !IsSeparator(parts.folder[parts.folder.GetLength() - 1]))
        path += "/";
    path += parts.name;
    if (!parts.extension.IsEmpty() && parts.extension[0] != '.')
        path += ".";
    return path + parts.extension;
}

// Calls visit with the find data of every entry the pattern finds; false when it finds nothing
// or its folder cannot be searched.
template <class Visit> bool ForEachEntry(const CString& pattern, Visit visit)
{
    WIN32_FIND_DATAA data;
    const HANDLE search = FindFirstFileA(pattern, &data);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    do
        visit(data);
    while (FindNextFileA(search, &data));
    FindClose(search);
    return true;
}

bool IsFileEntry(const WIN32_FIND_DATAA& data)
{
    const CString name = data.cFileName;
    return !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name != "." && name != "..";
}

void AddUnique(CStringArray& names, const CString& name)
{
    for (int i = 0; i < names.GetSize(); ++i)
        if (names[i] == name)
            return;
    names.Add(name);
}
} // namespace

LONGLONG GetFileLength(const CString& path)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
        return -1;
    return static_cast<LONGLONG>(file.GetLength());
}

CString WriteTextFile(const CString& name, const CString& text, const CString& folder)
{
    const CString path = !folder.IsEmpty() && !HasSeparator(name) ? AppendPathName(folder, name) : name;
    const auto write = [&text](const CString& temporaryPath)
    {
        CFile file;
        return file.Open(temporaryPath, CFile::modeCreate | CFile::modeWrite) &&
               file.Write(text.GetString(), static_cast<UINT>(text.GetLength()));
    };
    const bool bSaved = SaveThroughTemporaryFile(path, write);
    if (bSaved)
        return path;
    LogMessage("[WriteTextFile] Cannot write %s", path.GetString());
    return CString();
}

BOOL IsValidFileName(const CString& name, const CString& folder, bool bShowMessage)
{
    const CString path = folder.IsEmpty() ? name : AppendPathName(folder, name);
    if (!IsLocationValid(name, path))
    {
        if (bShowMessage)
            ShowMessageBox(LOCATION_MESSAGE, MB_ICONHAND);
        return FALSE;
    }
    if (IsReservedDeviceName(name))
    {
        if (bShowMessage)
            ShowMessageBox(DEVICE_NAME_MESSAGE, MB_ICONHAND);
        return FALSE;
    }
    return TRUE;
}

CString ReplacePathParts(const CString& path, const char* drive, const char* folder, const char* name,
                         const char* extension)
{
    PathParts parts = SplitPath(path);
    if (drive)
        parts.drive = drive;
    if (folder)
        parts.folder = folder;
    if (name)
        parts.name = name;
    if (extension)
        parts.extension = extension;
    return MakePath(parts);
}

BOOL BrowseForFolder(CWnd* pOwner, const CString& initialFolder, CString* pChosen)
{
    CString strStart = initialFolder;
    if (strStart.IsEmpty())
    {
        char szCurrent[MAX_SYSTEM_PATH] = {};
        const DWORD dwLength = GetCurrentDirectoryA(sizeof szCurrent, szCurrent);
        if (dwLength > 0 && dwLength < sizeof szCurrent)
            strStart = szCurrent;
    }
    BROWSEINFOA info;
    info.hwndOwner = pOwner ? pOwner->GetSafeHwnd() : nullptr;
    info.lpszTitle = FOLDER_PICKER_TITLE;
    info.ulFlags = BIF_NEWDIALOGSTYLE | BIF_RETURNONLYFSDIRS;
    info.lpfn = BrowseForFolderCallback;
    info.lParam = reinterpret_cast<LPARAM>(strStart.GetString());
    PIDLIST_ABSOLUTE pList = SHBrowseForFolderA(&info);
    BOOL bChosen = FALSE;
    char szPath[MAX_SYSTEM_PATH] = {};
    if (pList && SHGetPathFromIDListEx(pList, szPath, sizeof szPath, 0))
    {
        if (pChosen)
            *pChosen = szPath;
        bChosen = TRUE;
    }
    CoTaskMemFree(pList);
    return bChosen;
}

BOOL FindMatchingFiles(CArray<WIN32_FIND_DATAA>* pResults, const CString& pattern, const CString& prefix)
{
    CString upperPattern = pattern;
    upperPattern.MakeUpper();
    CString upperPrefix = prefix;
    upperPrefix.MakeUpper();
    const CString matched = upperPattern.Left(PATTERN_MATCH_LIMIT);
    const bool bWithPrefix = HasSeparator(pattern);
    // The folder is searched as written: names of this file system differ by case.
    const CString folder = GetFolderOfPath(pattern);
    // Every folder lists its "." and "..": finding nothing means it cannot be searched.
    return ForEachEntry(folder + "*",
                        [&](const WIN32_FIND_DATAA& data)
                        {
                            if (!IsFileEntry(data))
                                return;
                            CString candidate = data.cFileName;
                            candidate.MakeUpper();
                            if (bWithPrefix)
                                candidate = upperPrefix + candidate;
                            if (MatchWildcard(candidate, matched) && pResults)
                                pResults->Add(data);
                        })
               ? TRUE
               : FALSE;
}

BOOL IsBmpFile(const CString& path)
{
    return IsExistingFileWithExtension(path, "bmp") ? TRUE : FALSE;
}

namespace
{
// The names of the lithography folder's ".conf" files in the order of their names regardless of
// case, as the desktop's file system hands a folder's names: the configurations are listed, and
// the first of a name's case variants found, whatever order the files were written in.
std::vector<CString> LithoConfigurationFileNames()
{
    std::vector<CString> names;
    ForEachEntry(AppendPathName(GetLithoFolder(), "*.conf"),
                 [&names](const WIN32_FIND_DATAA& data)
                 {
                     if (IsFileEntry(data))
                         names.emplace_back(data.cFileName);
                 });
    std::sort(names.begin(), names.end(),
              [](const CString& a, const CString& b)
              {
                  const int iOrder = a.CompareNoCase(b);
                  return iOrder != 0 ? iOrder < 0 : a.Compare(b) < 0;
              });
    return names;
}
} // namespace

void ListLithoConfigurations(CStringArray* pNames)
{
    if (!pNames)
        return;
    pNames->RemoveAll();
    CStringArray starts;
    CStringArray finishes;
    const CString startSuffix = LITHO_START_SUFFIX;
    const CString finishSuffix = LITHO_FINISH_SUFFIX;
    for (const CString& fileName : LithoConfigurationFileNames())
        for (int i = 0; i < fileName.GetLength(); ++i)
        {
            const CString rest = fileName.Mid(i);
            CStringArray* pList = nullptr;
            if (EqualPrefixNoCase(rest, startSuffix, startSuffix.GetLength()))
                pList = &starts;
            else if (EqualPrefixNoCase(rest, finishSuffix, finishSuffix.GetLength()))
                pList = &finishes;
            if (!pList)
                continue;
            CString configuration = fileName.Left(i);
            pList->Add(configuration.MakeLower());
            break;
        }
    for (int i = 0; i < starts.GetSize(); ++i)
        for (int j = 0; j < finishes.GetSize(); ++j)
            if (finishes[j] == starts[i])
            {
                AddUnique(*pNames, starts[i]);
                break;
            }
}

void FindLithoConfigurationFiles(const CString& name, bool bStart, CStringArray* pPaths)
{
    if (!pPaths)
        return;
    pPaths->RemoveAll();
    const CString folder = GetLithoFolder();
    const CString fileName = name + (bStart ? LITHO_START_SUFFIX : LITHO_FINISH_SUFFIX) + ".conf";
    for (const CString& found : LithoConfigurationFileNames())
        if (fileName.CompareNoCase(found) == 0)
            pPaths->Add(AppendPathName(folder, found));
}

CString GetLithoConfigurationFile(const CString& name, bool bStart)
{
    CStringArray paths;
    FindLithoConfigurationFiles(name, bStart, &paths);
    if (!paths.IsEmpty())
        return paths[0];
    return AppendPathName(GetLithoFolder(),
                          name + (bStart ? LITHO_START_SUFFIX : LITHO_FINISH_SUFFIX) + ".conf");
}

void FillListWithFiles(CListBox* pList, const CString& folder, const CStringArray* pExtensions)
{
    if (!pList)
        return;
    pList->ResetContent();
    if (!pExtensions)
        return;
    ForEachEntry(AppendPathName(folder, "*.*"),
                 [&](const WIN32_FIND_DATAA& data)
                 {
                     if (!IsFileEntry(data))
                         return;
                     const CString name = data.cFileName;
                     const int iDot = name.ReverseFind('.');
                     const CString extension = iDot >= 0 ? name.Mid(iDot) : name;
                     for (int i = 0; i < pExtensions->GetSize(); ++i)
                         if (pExtensions->GetAt(i) == extension)
                         {
                             pList->AddString(name);
                             return;
                         }
                 });
}

void ClearClipboardFolder()
{
    const CString temporary = TempFolder();
    if (temporary.IsEmpty())
    {
        LogMessage("[ClearClipboardFolder] There is no private temporary folder");
        return;
    }
    const CString path = AppendPathName(temporary, CLIPBOARD_FOLDER_NAME);
    if (IsSymbolicLinkA(path))
    {
        LogMessage("[ClearClipboardFolder] %s is a link: it is left alone", path.GetString());
        return;
    }
    if (CreateDirectoryA(path, nullptr) || !IsFolder(path))
        return;
    ForEachEntry(AppendPathName(path, "*.*"),
                 [&](const WIN32_FIND_DATAA& data)
                 {
                     // A link is removed itself: FindFirstFileA reports a link to a folder as a
                     // folder, which stays, and DeleteFileA never reaches a link's target.
                     const CString entry = AppendPathName(path, data.cFileName);
                     if (IsFileEntry(data) && !DeleteFileA(entry))
                         LogMessage("[ClearClipboardFolder] Cannot delete %s", entry.GetString());
                 });
    if (!RemoveDirectoryA(path))
        LogMessage("[ClearClipboardFolder] Cannot remove %s", path.GetString());
}
