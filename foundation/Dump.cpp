#include "foundation/Dump.h"

#include <climits>
#include <cstdint>
#include <ctime>
#include <new>

#include "foundation/ActionNames.h"
#include "foundation/DumpFile.h"
#include "foundation/DumpFileInfo.h"
#include "foundation/DumpFolderInfo.h"
#include "foundation/DumpRoot.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/PathHelpers.h"
#include "platform/win/CriticalSection.h"
#include "platform/win/Files.h"

namespace
{
// Names tried for one dump before it is written under the last one anyway.
constexpr int DUMP_NAME_ATTEMPTS = 100;

// Guards the folder text. The seconds number given last keeps two dumps of this process in one
// second apart.
CRITICAL_SECTION g_csDumpFolder;
CString g_strDumpFolder;
std::atomic<int> g_iLastDumpSeconds{INT_MIN};

int NextDumpSeconds(int iNow)
{
    int last = g_iLastDumpSeconds.load();
    int next = iNow;
    do
        next = iNow > last ? iNow : last + 1;
    while (!g_iLastDumpSeconds.compare_exchange_weak(last, next));
    return next;
}

CString ColorText(COLORREF color)
{
    CString text;
    text.Format("#%02x%02x%02x", GetRValue(color), GetGValue(color), GetBValue(color));
    return text;
}
} // namespace

CString CDump::BuildDumpFileName(const CString& strFolder, bool bWithPrefix, const CString& strPrefix,
                                 int iSeconds)
{
    CString name;
    if (bWithPrefix && !strPrefix.IsEmpty())
        name.Format("%s/%s_%d%s", strFolder.GetString(), strPrefix.GetString(), iSeconds,
                    DUMP_FILE_EXTENSION);
    else
        name.Format("%s/%d%s", strFolder.GetString(), iSeconds, DUMP_FILE_EXTENSION);
    return name;
}

CString CDump::GetMarkerPath(const CString& strDumpPath)
{
    const CString name = GetFileNameWithExtension(strDumpPath);
    const int dot = name.ReverseFind('.');
    return GetFolderOfPath(strDumpPath) + (dot >= 0 ? name.Left(dot) : name) + DUMP_MARKER_EXTENSION;
}

void CDump::SetDumpFolder(const CString& strFolder)
{
    EnterCriticalSection(&g_csDumpFolder);
    g_strDumpFolder = strFolder;
    LeaveCriticalSection(&g_csDumpFolder);
}

CString CDump::GetDumpFolder()
{
    EnterCriticalSection(&g_csDumpFolder);
    try
    {
        if (g_strDumpFolder.IsEmpty())
            g_strDumpFolder = CreatePrivateStateFolder();
        const CString folder = g_strDumpFolder;
        LeaveCriticalSection(&g_csDumpFolder);
        return folder;
    }
    catch (const std::bad_alloc&)
    {
        LeaveCriticalSection(&g_csDumpFolder);
        throw;
    }
}

CString CDump::WriteDumpFile(bool bWithPrefix, const CString& strPrefix)
{
    CString path;
    try
    {
        const CString folder = GetDumpFolder();
        // The low 32 bits of the calendar time, as the dump names have always carried.
        const int now = static_cast<int>(static_cast<std::uint32_t>(std::time(nullptr)));
        for (int attempt = 0; attempt < DUMP_NAME_ATTEMPTS; ++attempt)
        {
            path = BuildDumpFileName(folder, bWithPrefix, strPrefix, NextDumpSeconds(now));
            if (!FileExists(path) && !FileExists(GetMarkerPath(path)))
                break;
        }
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CDump::WriteDumpFile] Out of memory: no dump written");
        return path;
    }
    if (!WriteTree(path))
        LogMessage("[CDump::WriteDumpFile] The dump %s could not be written", path.GetString());
    return path;
}

BOOL CDump::WriteTree(const CString& strPath)
{
    BOOL bWritten = FALSE;
    try
    {
        CDumpFile file;
        CollectTree(&file);
        bWritten = file.Write(strPath);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CDump::WriteTree] Out of memory: no dump written");
    }
    m_pDumpFile = nullptr;
    return bWritten;
}

void CDump::CollectTree(CDumpFile* pDumpFile)
{
    m_pDumpFile = pDumpFile;
    if (!pDumpFile)
        return;
    // Each part on its own, so that one that runs out of memory does not take the others along.
    try
    {
        if (CDumpRoot* pRoot = GetDumpRoot())
            pRoot->DumpState(DUMP_ROOT_NODE, this);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CDump::CollectTree] Out of memory: the tree is cut short");
    }
    try
    {
        if (CLogger* pLogger = GetLogger())
            pLogger->Dump(pDumpFile);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CDump::CollectTree] Out of memory: the log is cut short");
    }
    try
    {
        CollectIniFiles();
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CDump::CollectTree] Out of memory: the settings files are left out");
    }
}

void CDump::WriteLine(const CString& line)
{
    if (m_pDumpFile)
        m_pDumpFile->AddTreeLine(line);
}

void CDump::WriteNode(const CString& strParent, int iIndex, const CString& strLabel, const CString& strValue,
                      CString* pstrNewId, COLORREF color, int iIcon)
{
    CString id;
    id.Format("%s_%d", strParent.GetString(), iIndex);
    const CString text = strValue.IsEmpty() ? strLabel : strLabel + ": " + strValue;
    CString line;
    line.Format("var node_%s = node_%s.insert({text:'%s', id:'id_%s', color:'%s', icon:'icons.png#%d'});\n",
                id.GetString(), strParent.GetString(), text.GetString(), id.GetString(),
                ColorText(color).GetString(), iIcon);
    if (pstrNewId)
        *pstrNewId = id;
    WriteLine(line);
}

BOOL CDump::DumpPointer(const CString& strParent, int iIndex, const CString& strLabel, const void* pPointer,
                        CString* pstrNewId, BOOL bShowValue, int iIcon, COLORREF color)
{
    CString value;
    if (bShowValue)
    {
        // As the system the dumps were designed on prints a pointer: all its digits, upper case.
        if (pPointer)
            value.Format("0x%016llX",
                         static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(pPointer)));
        else
            value = "NULL";
    }
    WriteNode(strParent, iIndex, strLabel, value, pstrNewId, color, iIcon);
    return pPointer ? TRUE : FALSE;
}

void CDump::DumpPointerValue(const CString& strParent, int iIndex, const CString& strLabel,
                             const void* pPointer)
{
    DumpPointer(strParent, iIndex, strLabel, pPointer, nullptr, TRUE, DUMP_ICON_VALUE,
                pPointer ? 0 : DUMP_COLOR_NULL);
}

void CDump::DumpGroup(const CString& strParent, int iIndex, const CString& strLabel, CString* pstrNewId)
{
    WriteNode(strParent, iIndex, strLabel, CString(), pstrNewId, 0, DUMP_ICON_GROUP);
}

void CDump::DumpInt(const CString& strParent, int iIndex, const CString& strLabel, int iValue)
{
    CString value;
    value.Format("%d", iValue);
    WriteNode(strParent, iIndex, strLabel, value, nullptr, 0, DUMP_ICON_VALUE);
}

void CDump::DumpDouble(const CString& strParent, int iIndex, const CString& strLabel, double lfValue)
{
    CString value;
    value.Format("%.8lf", lfValue);
    WriteNode(strParent, iIndex, strLabel, value, nullptr, 0, DUMP_ICON_VALUE);
}

void CDump::DumpFloat(const CString& strParent, int iIndex, const CString& strLabel, float fValue)
{
    CString value;
    value.Format("%.8f", static_cast<double>(fValue));
    WriteNode(strParent, iIndex, strLabel, value, nullptr, 0, DUMP_ICON_VALUE);
}

void CDump::DumpBool(const CString& strParent, int iIndex, const CString& strLabel, bool bValue)
{
    WriteNode(strParent, iIndex, strLabel, bValue ? "true" : "false", nullptr, 0, DUMP_ICON_VALUE);
}

void CDump::DumpBOOL(const CString& strParent, int iIndex, const CString& strLabel, BOOL bValue)
{
    CString value;
    if (bValue == TRUE)
        value = "TRUE";
    else if (bValue == FALSE)
        value = "FALSE";
    else
        value.Format("%d (TRUE)", bValue);
    WriteNode(strParent, iIndex, strLabel, value, nullptr, 0, DUMP_ICON_VALUE);
}

void CDump::DumpHandle(const CString& strParent, int iIndex, const CString& strLabel, UINT_PTR value)
{
    CString text;
    text.Format("0x%08llx", static_cast<unsigned long long>(value));
    WriteNode(strParent, iIndex, strLabel, text, nullptr, 0, DUMP_ICON_VALUE);
}

void CDump::DumpDoublePair(const CString& strParent, int iIndex, const CString& strLabel, double lfFirst,
                           double lfSecond)
{
    CString value;
    value.Format("%.8lf, %.8lf", lfFirst, lfSecond);
    WriteNode(strParent, iIndex, strLabel, value, nullptr, 0, DUMP_ICON_VALUE);
}

void CDump::DumpIntPair(const CString& strParent, int iIndex, const CString& strLabel, int iFirst,
                        int iSecond)
{
    CString value;
    value.Format("%d, %d", iFirst, iSecond);
    WriteNode(strParent, iIndex, strLabel, value, nullptr, 0, DUMP_ICON_VALUE);
}

void CDump::DumpThreadAction(const CString& strParent, int iIndex, const CString& strLabel,
                             unsigned int uAction)
{
    WriteNode(strParent, iIndex, strLabel, GetThreadActionName(uAction), nullptr, 0, DUMP_ICON_VALUE);
}

void CDump::DumpDspAction(const CString& strParent, int iIndex, const CString& strLabel, int iAction)
{
    WriteNode(strParent, iIndex, strLabel, GetDspActionName(iAction), nullptr, 0, DUMP_ICON_VALUE);
}

void CDump::DumpMilliseconds(const CString& strParent, int iIndex, const CString& strLabel, int iMilliseconds)
{
    CString value;
    value.Format("%d ms", iMilliseconds);
    WriteNode(strParent, iIndex, strLabel, value, nullptr, 0, DUMP_ICON_VALUE);
}

void CDump::DumpInaccessible(const CString& strParent, int iIndex, const char* pszLabel)
{
    try
    {
        WriteNode(strParent, iIndex, pszLabel, "Inaccessible", nullptr, DUMP_COLOR_INACCESSIBLE,
                  DUMP_ICON_VALUE);
    }
    catch (...)
    {
        // Nothing more can be written for this member; the dump goes on with the next.
    }
}

void CDump::DumpString(const CString& strParent, int iIndex, const CString& strLabel, const CString& strValue)
{
    CString value(strValue);
    value.Replace("\\", "\\\\");
    WriteNode(strParent, iIndex, strLabel, value, nullptr, 0, DUMP_ICON_VALUE);
}

void CDump::CollectIniFiles()
{
    CArray<CIniFile*> files;
    if (const CDumpRoot* pRoot = GetDumpRoot())
        pRoot->GetSettingsFilesForDump(&files);
    AddSettingsFolder("Ini", files);
}

void CDump::AddSettingsFolder(const CString& strName, const CArray<CIniFile*>& files)
{
    if (!m_pDumpFile)
        return;
    auto* pFolder = new CDumpFolderInfo(strName);
    m_pDumpFile->AddFolder(pFolder);
    for (CIniFile* pFile : files)
    {
        if (!pFile)
            continue;
        CString text;
        pFile->BuildText(&text);
        if (!pFile->m_strUserFileName.IsEmpty() && !text.IsEmpty())
            pFolder->AddFile(new CDumpFileInfo(pFile->m_strUserFileName, text));
    }
}
