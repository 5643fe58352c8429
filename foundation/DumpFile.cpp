#include "foundation/DumpFile.h"

#include <new>

#include "foundation/DateTime.h"
#include "foundation/DumpFileInfo.h"
#include "foundation/DumpFolderInfo.h"
#include "foundation/Logger.h"
#include "foundation/ProgramVersion.h"
#include "foundation/SystemInformation.h"
#include "platform/win/File.h"
#include "platform/win/Files.h"
#include "platform/win/Module.h"
#include "platform/win/SafeSave.h"

namespace
{
// Every list of the container is present.
constexpr int PRESENT = 1;

void AppendInt(CString& bytes, DWORD value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes += static_cast<char>((value >> shift) & 0xFF);
}

void AppendString(CString& bytes, const CString& text)
{
    AppendInt(bytes, static_cast<DWORD>(text.GetLength()));
    for (int index = 0; index < text.GetLength(); ++index)
        bytes += static_cast<char>(ScrambleDumpByte(static_cast<unsigned char>(text[index])));
}

void AppendLines(CString& bytes, const CArray<CString>& lines)
{
    AppendInt(bytes, PRESENT);
    AppendInt(bytes, static_cast<DWORD>(lines.GetSize()));
    for (const CString& line : lines)
        AppendString(bytes, line);
}
} // namespace

CDumpFile::~CDumpFile()
{
    for (CDumpFolderInfo* pFolder : m_arrFolders)
        delete pFolder;
}

void CDumpFile::AddTreeLine(const CString& line)
{
    m_arrTreeLines.Add(line);
}

void CDumpFile::AddLogLine(const CString& line)
{
    m_arrLogLines.Add(line);
}

void CDumpFile::AddFolder(CDumpFolderInfo* pFolder)
{
    if (!pFolder)
        return;
    try
    {
        m_arrFolders.Add(pFolder);
    }
    catch (const std::bad_alloc&)
    {
        delete pFolder;
        throw;
    }
}

CString CDumpFile::BuildBytes(const CString& strWrittenAt, const CString& strProgram,
                              const CString& strSystem) const
{
    CString bytes;
    AppendInt(bytes, DUMP_FILE_MAGIC);
    AppendInt(bytes, static_cast<DWORD>(m_iVersion));
    AppendString(bytes, strWrittenAt);
    AppendString(bytes, strProgram);
    AppendString(bytes, strSystem);
    AppendLines(bytes, m_arrTreeLines);
    AppendLines(bytes, m_arrLogLines);
    AppendInt(bytes, PRESENT);
    AppendInt(bytes, static_cast<DWORD>(m_arrFolders.GetSize()));
    for (const CDumpFolderInfo* pFolder : m_arrFolders)
    {
        AppendString(bytes, pFolder->GetName());
        AppendInt(bytes, static_cast<DWORD>(pFolder->GetFileCount()));
        for (int index = 0; index < pFolder->GetFileCount(); ++index)
        {
            AppendString(bytes, pFolder->GetFile(index)->GetName());
            AppendString(bytes, pFolder->GetFile(index)->GetBytes());
        }
    }
    return bytes;
}

BOOL CDumpFile::Write(const CString& strPath) const
{
    CString bytes;
    try
    {
        bytes = BuildBytes(CDateTime().FormatDateTime(TRUE), GetProgramText(), GetWindowsVersionName());
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CDumpFile::Write] Out of memory: no dump written to %s", strPath.GetString());
        return FALSE;
    }
    const bool bSaved =
        SaveThroughTemporaryFile(strPath,
                                 [&bytes](const CString& temporaryPath)
                                 {
                                     CFile file;
                                     if (!file.Open(temporaryPath, CFile::modeCreate | CFile::modeWrite))
                                         return false;
                                     const BOOL bWritten =
                                         file.Write(bytes.GetString(), static_cast<UINT>(bytes.GetLength()));
                                     file.Close();
                                     return bWritten != FALSE;
                                 });
    return bSaved ? TRUE : FALSE;
}

CString CDumpFile::GetProgramText()
{
    CString text = GetProgramVersion();
    char path[MAX_PATH * 4] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    if (length == 0 || length >= sizeof path)
        return text;
    WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA(path, &data);
    if (search == INVALID_HANDLE_VALUE || !search)
        return text;
    FindClose(search);
    const unsigned long long size =
        (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    text.AppendFormat(" (Size: %llu bytes)", size);
    SYSTEMTIME modified = {};
    if (FileTimeToSystemTime(&data.ftLastWriteTime, &modified))
        text.AppendFormat(" (Date: %02d/%02d/%4d)", modified.wDay, modified.wMonth, modified.wYear);
    return text;
}
