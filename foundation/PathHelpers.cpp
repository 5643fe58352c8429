#include "foundation/PathHelpers.h"

#include <algorithm>
#include <climits>
#include <new>
#include <vector>

#include "foundation/Logger.h"
#include "platform/ui/BitmapInfo.h"
#include "platform/ui/BmpDecoder.h"
#include "platform/ui/DC.h"
#include "platform/ui/Dib.h"
#include "platform/ui/GdiObject.h"
#include "platform/win/File.h"
#include "platform/win/Files.h"

namespace
{
bool IsSeparator(char ch)
{
    return ch == '/' || ch == '\\';
}

// Length of a drive "X:" at the start of the path, 0 without one.
int DriveLength(const CString& path)
{
    if (path.GetLength() < 2 || path[1] != ':')
        return 0;
    const char first = path[0];
    return (first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z') ? 2 : 0;
}

// Index just after the last separator (or after the drive), where the file name begins.
int NameStart(const CString& path)
{
    for (int i = path.GetLength() - 1; i >= 0; --i)
        if (IsSeparator(path[i]))
            return i + 1;
    return DriveLength(path);
}

bool ReadLittleEndian32(CCommonStreamInterface* stream, int* value)
{
    unsigned char bytes[4];
    if (stream->Read(bytes, 4) != 4)
        return false;
    const unsigned word = static_cast<unsigned>(bytes[0]) | static_cast<unsigned>(bytes[1]) << 8 |
                          static_cast<unsigned>(bytes[2]) << 16 | static_cast<unsigned>(bytes[3]) << 24;
    *value = static_cast<int>(word);
    return true;
}
} // namespace

CString MakeValidFileName(const CString& name)
{
    CString valid = name;
    for (int i = 0; i < valid.GetLength(); ++i)
        if (CString("\\/:*?\"<>|").Find(valid[i]) >= 0)
            valid.SetAt(i, '_');
    return valid;
}

CString StripPathEscapes(const CString& name)
{
    CString stripped = name;
    stripped.Remove('/');
    stripped.Remove('\\');
    // Every run of dots keeps at most one.
    stripped.Replace("..", "");
    return stripped == "." ? CString() : stripped;
}

CString GetFileNameWithExtension(const CString& path)
{
    return path.Mid(NameStart(path));
}

CString GetFolderOfPath(const CString& path)
{
    return path.Left(NameStart(path));
}

CString GetAbsoluteFolderOfPath(const CString& path)
{
    const CString folder = GetFolderOfPath(path);
    return GetCanonicalPathName(folder.IsEmpty() ? CString(".") : folder);
}

CString AppendPathName(const CString& folder, const CString& name)
{
    if (!folder.IsEmpty() && IsSeparator(folder[folder.GetLength() - 1]))
        return folder + name;
    return folder + "/" + name;
}

void SplitAtFirstDot(const CString& name, CString* base, CString* extension)
{
    const int dot = name.Find('.');
    if (base)
        *base = dot < 0 ? name : name.Left(dot);
    if (extension)
        *extension = dot < 0 ? CString() : name.Mid(dot + 1);
}

CString GetDocumentBaseName(const CString& title, bool bNoBracketHandling, bool bKeepExtension)
{
    if (title.IsEmpty())
        return CString();
    const int bracket = title.ReverseFind('(');
    // A window title with a suffix: "name.ext (2)" or "name.ext (2) : process".
    if (!bNoBracketHandling && bracket >= 0 &&
        (title[title.GetLength() - 1] == ')' || title.Find(") :") >= 0))
    {
        const CString before = title.Left(bracket);
        const int dot = before.ReverseFind('.');
        return dot >= 0 ? before.Left(dot) : title.Left(bracket - 1);
    }
    CString name = title;
    const int colon = name.Find(':');
    if (colon >= 0)
        name = name.Left(colon - 1);
    if (!bKeepExtension)
    {
        // A dot inside a folder name is no extension.
        const int dot = name.ReverseFind('.');
        if (dot >= NameStart(name))
            name = name.Left(dot);
    }
    return name;
}

CString GetProposedFileName(const CString& title)
{
    return MakeValidFileName(GetFileNameWithExtension(GetDocumentBaseName(title, false, false)));
}

bool FileExists(const CString& path)
{
    CString name = path;
    if (name.GetLength() > 1 && name[name.GetLength() - 1] == '/')
        name = name.Left(name.GetLength() - 1);
    if (name.IsEmpty())
        return false;
    WIN32_FIND_DATAA data;
    const HANDLE search = FindFirstFileA(name, &data);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    FindClose(search);
    return true;
}

bool IsFolder(const CString& path)
{
    WIN32_FIND_DATAA data;
    const HANDLE search = FindFirstFileA(path, &data);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    WIN32_FIND_DATAA next;
    const bool bSingle = !FindNextFileA(search, &next);
    FindClose(search);
    return bSingle && (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool IsExistingFileWithExtension(const CString& path, const char* extension)
{
    if (!extension || !FileExists(path))
        return false;
    CString ending = CString(".") + extension;
    ending.MakeLower();
    CString tail = path.Right(ending.GetLength());
    tail.MakeLower();
    return path.GetLength() >= ending.GetLength() && tail == ending;
}

bool CreateFolderPath(const CString& path)
{
    if (path.IsEmpty())
        return false;
    const int drive = DriveLength(path);
    CString level = path.Left(drive);
    if (drive < path.GetLength() && path[drive] == '/')
        level += "/";
    const CString folders = path.Mid(level.GetLength());
    int position = 0;
    for (CString part = folders.Tokenize("/", position); !part.IsEmpty();
         part = folders.Tokenize("/", position))
    {
        level += part;
        if (!FileExists(level) && !CreateDirectoryA(level, nullptr))
        {
            LogMessage("[CreateFolderPath] Cannot create folder %s", level.GetString());
            return false;
        }
        level += "/";
    }
    if (level == "/")
        return true;
    return IsFolder(level.Left(level.GetLength() - 1));
}

bool PrepareHiddenFolder(const CString& path)
{
    if (CreateDirectoryA(path, nullptr))
    {
        SetFileAttributesA(path, FILE_ATTRIBUTE_HIDDEN);
        return true;
    }
    if (!IsFolder(path))
        return false;
    bool bAllDeleted = true;
    WIN32_FIND_DATAA data;
    const HANDLE search = FindFirstFileA(AppendPathName(path, "*.*"), &data);
    if (search == INVALID_HANDLE_VALUE)
        return true;
    do
    {
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        const CString file = AppendPathName(path, data.cFileName);
        if (!DeleteFileA(file))
        {
            LogMessage("[PrepareHiddenFolder] Cannot delete %s", file.GetString());
            bAllDeleted = false;
        }
    } while (FindNextFileA(search, &data));
    FindClose(search);
    return bAllDeleted;
}

bool ReadFileToString(const CString& path, CString* text, ULONGLONG maxBytes)
{
    if (!text)
        return false;
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
        return false;
    const ULONGLONG length = file.GetLength();
    if (length > std::min<ULONGLONG>(maxBytes, INT_MAX))
    {
        LogMessage("[ReadFileToString] %s is too large to read whole", path.GetString());
        return false;
    }
    try
    {
        CString bytes;
        const int size = static_cast<int>(length);
        char* buffer = bytes.GetBufferSetLength(size);
        const UINT read = file.Read(buffer, static_cast<UINT>(size));
        bytes.ReleaseBuffer(static_cast<int>(read));
        if (read != static_cast<UINT>(size))
            return false;
        *text = bytes;
        return true;
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[ReadFileToString] Out of memory reading %s", path.GetString());
        return false;
    }
}

bool ReadStreamToString(CCommonStreamInterface* stream, CString* text)
{
    if (!stream || !text || !stream->IsOpen())
        return false;
    stream->SeekToBegin();
    const LONGLONG length = stream->GetLength();
    if (length <= 0 || length > static_cast<LONGLONG>(INT_MAX))
        return false;
    try
    {
        CString bytes;
        const int size = static_cast<int>(length);
        char* buffer = bytes.GetBufferSetLength(size);
        const unsigned read = stream->Read(buffer, static_cast<unsigned>(size));
        bytes.ReleaseBuffer(static_cast<int>(read));
        if (read == 0)
            return false;
        *text = bytes;
        return true;
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[ReadStreamToString] Out of memory");
        return false;
    }
}

bool ReadBmpHeader(CCommonStreamInterface* stream, int* width, int* height, int* fileSize)
{
    if (!stream || !width || !height || !fileSize || !stream->IsOpen())
        return false;
    char signature[2];
    if (stream->Read(signature, 2) != 2 || signature[0] != 'B' || signature[1] != 'M')
        return false;
    int skipped = 0;
    return ReadLittleEndian32(stream, fileSize) && ReadLittleEndian32(stream, &skipped) &&
           ReadLittleEndian32(stream, &skipped) && ReadLittleEndian32(stream, &skipped) &&
           ReadLittleEndian32(stream, width) && ReadLittleEndian32(stream, height);
}

HBITMAP LoadBitmapFile(const char* path, int width, int height)
{
    DecodedBmp_t picture;
    if (!path || DecodeBmpFile(path, &picture) != BMP_DECODED)
    {
        LogMessage("[LoadBitmapFile] No bitmap from %s", path ? path : "(none)");
        return nullptr;
    }
    const bool bStretched = width > 0 && height > 0;
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER),
                      bStretched ? width : picture.iWidth,
                      bStretched ? height : picture.iHeight,
                      1,
                      24,
                      BI_RGB,
                      0,
                      0,
                      0,
                      0,
                      0};
    void* pBits = nullptr;
    const HBITMAP hBitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
    if (!hBitmap || !pBits)
    {
        LogMessage("[LoadBitmapFile] No memory for the bitmap of %s", path);
        return nullptr;
    }
    if (!bStretched)
    {
        CopyToDibRows(picture, static_cast<BYTE*>(pBits));
        return hBitmap;
    }
    std::vector<BYTE> rows;
    try
    {
        rows.resize(GetDibImageSize(picture));
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[LoadBitmapFile] No memory to stretch the bitmap of %s", path);
        DeleteObject(hBitmap);
        return nullptr;
    }
    CopyToDibRows(picture, rows.data());
    BITMAPINFO source = info;
    source.bmiHeader.biWidth = picture.iWidth;
    source.bmiHeader.biHeight = picture.iHeight;
    const HDC hDC = CreateCompatibleDC(nullptr);
    const HGDIOBJ hOld = SelectObject(hDC, hBitmap);
    SetStretchBltMode(hDC, HALFTONE);
    StretchDIBits(hDC, 0, 0, width, height, 0, 0, picture.iWidth, picture.iHeight, rows.data(), &source,
                  DIB_RGB_COLORS, SRCCOPY);
    SelectObject(hDC, hOld);
    DeleteDC(hDC);
    return hBitmap;
}

CString WithSlashes(CString path)
{
    path.Replace('\\', '/');
    return path;
}

CString TempFolder()
{
    char szFolder[MAX_SYSTEM_PATH] = {};
    const DWORD dwLength = GetTempPathA(sizeof szFolder, szFolder);
    return dwLength > 0 && dwLength < sizeof szFolder ? CString(szFolder) : CString();
}
