#include "app/CrashHandling.h"

#include <atomic>
#include <new>

#include "app/EmergencyDump.h"
#include "foundation/CommonThread.h"
#include "foundation/Dump.h"
#include "foundation/DumpMailOffer.h"
#include "foundation/ExceptionState.h"
#include "foundation/Logger.h"
#include "foundation/PathHelpers.h"
#include "foundation/SystemHelpers.h"
#include "foundation/ThreadExceptionHook.h"
#include "platform/win/Array.h"
#include "platform/win/FaultHandler.h"
#include "platform/win/File.h"
#include "platform/win/Files.h"

namespace
{
struct ExceptionCodeName_t
{
    DWORD dwCode;
    const char* pszName;
};

const ExceptionCodeName_t EXCEPTION_CODE_NAMES[] = {
    {0xC0000005, "EXCEPTION_ACCESS_VIOLATION"},
    {0x80000002, "EXCEPTION_DATATYPE_MISALIGNMENT"},
    {0x80000003, "EXCEPTION_BREAKPOINT"},
    {0x80000004, "EXCEPTION_SINGLE_STEP"},
    {0xC000008C, "EXCEPTION_ARRAY_BOUNDS_EXCEEDED"},
    {0xC000008D, "EXCEPTION_FLT_DENORMAL_OPERAND"},
    {0xC000008E, "EXCEPTION_FLT_DIVIDE_BY_ZERO"},
    {0xC000008F, "EXCEPTION_FLT_INEXACT_RESULT"},
    {0xC0000090, "EXCEPTION_FLT_INVALID_OPERATION"},
    {0xC0000091, "EXCEPTION_FLT_OVERFLOW"},
    {0xC0000092, "EXCEPTION_FLT_STACK_CHECK"},
    {0xC0000093, "EXCEPTION_FLT_UNDERFLOW"},
    {0xC0000094, "EXCEPTION_INT_DIVIDE_BY_ZERO"},
    {0xC0000095, "EXCEPTION_INT_OVERFLOW"},
    {0xC0000096, "EXCEPTION_PRIV_INSTRUCTION"},
    {0xC0000006, "EXCEPTION_IN_PAGE_ERROR"},
    {0xC000001D, "EXCEPTION_ILLEGAL_INSTRUCTION"},
    {0xC0000025, "EXCEPTION_NONCONTINUABLE_EXCEPTION"},
    {0xC00000FD, "EXCEPTION_STACK_OVERFLOW"},
    {0xC0000026, "EXCEPTION_INVALID_DISPOSITION"},
    {0x80000001, "EXCEPTION_GUARD_PAGE"},
    {0xC0000008, "EXCEPTION_INVALID_HANDLE"},
};

// The flag of an exception that cannot be continued.
constexpr DWORD NONCONTINUABLE = 0x1;

std::atomic<DumpOfferReceiver> g_pOfferReceiver{nullptr};
// This run's dump and marker are on disk.
std::atomic<bool> g_bDumpWritten{false};

void Offer(const CString& strDumpPath, const CString& strMarkerPath, BOOL bThisRun)
{
    if (const DumpOfferReceiver pReceiver = g_pOfferReceiver.load())
        pReceiver(strDumpPath, strMarkerPath, bThisRun);
}

void OnWorkerException(CCommonThread* pThread, const char*)
{
    EXCEPTION_RECORD record = {};
    record.ExceptionCode = COMMON_THREAD_EXCEPTION_EXIT_CODE;
    record.ExceptionFlags = NONCONTINUABLE;
    CONTEXT context = {};
    EXCEPTION_POINTERS pointers{&record, &context};
    CaptureExceptionInfo(COMMON_THREAD_EXCEPTION_EXIT_CODE, &pointers);
    CrashHandler(pThread);
}

// On the fault handler's watcher, while the faulting thread waits; the process ends afterwards,
// so the dump is offered at the next start.
void OnFatalFault(const EXCEPTION_POINTERS* pPointers, void* pThreadTag)
{
    CaptureExceptionInfo(pPointers->ExceptionRecord->ExceptionCode,
                         const_cast<EXCEPTION_POINTERS*>(pPointers));
    WriteCrashDump(static_cast<CCommonThread*>(pThreadTag));
}

// Inside the signal handler, when the dump above did not come in time.
void OnFaultUnanswered(const EXCEPTION_POINTERS* pPointers, void* pThreadTag)
{
    if (!g_bDumpWritten.load())
        WriteEmergencyDump(pPointers, pThreadTag);
}

// Inside the signal handler: reads the faulting thread's own variable.
void* FaultingThreadTag()
{
    return GetCurrentCommonThread();
}
} // namespace

void SetDumpOfferReceiver(DumpOfferReceiver pReceiver)
{
    g_pOfferReceiver = pReceiver;
}

BOOL InstallCrashHandlers()
{
    SetThreadExceptionHandler(&OnWorkerException);
    const CString folder = CDump::GetDumpFolder();
    if (folder.IsEmpty())
        LogMessage("[InstallCrashHandlers] No private folder for dumps: crashes leave none");
    PrepareEmergencyDump(folder);
    if (!InstallFaultHandler(&OnFatalFault, &FaultingThreadTag, &OnFaultUnanswered))
    {
        LogMessage("[InstallCrashHandlers] The fault handler could not be installed");
        return FALSE;
    }
    return TRUE;
}

CString WriteCrashDump(CCommonThread* pThread)
{
    CExceptionState* pState = GetExceptionState();
    if (!pState->CaptureOnce(pThread))
        return CString();
    try
    {
        EXCEPTION_RECORD record = {};
        pState->GetExceptionInfo(nullptr, &record);
        LogMessage("[Exception captured] Code = %s, flags: %d\n",
                   GetExceptionCodeName(pState->GetExceptionCode()).GetString(),
                   static_cast<int>(record.ExceptionFlags));
        CDump dump;
        const CString path = dump.WriteDumpFile(false, CString());
        // A marker without its dump would offer nothing.
        if (!FileExists(path))
            return CString();
        CFile marker;
        if (marker.Open(CDump::GetMarkerPath(path), CFile::modeCreate | CFile::modeWrite))
        {
            marker.Close();
            g_bDumpWritten = true;
        }
        return path;
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[WriteCrashDump] Out of memory: no dump written");
        return CString();
    }
}

void CrashHandler(CCommonThread* pThread)
{
    const CString path = WriteCrashDump(pThread);
    if (!path.IsEmpty())
        Offer(path, CDump::GetMarkerPath(path), TRUE);
}

const char* FindExceptionCodeName(DWORD dwCode)
{
    for (const ExceptionCodeName_t& entry : EXCEPTION_CODE_NAMES)
        if (entry.dwCode == dwCode)
            return entry.pszName;
    return nullptr;
}

CString GetExceptionCodeName(DWORD dwCode)
{
    if (const char* pszName = FindExceptionCodeName(dwCode))
        return pszName;
    CString name;
    name.Format("%u (0x%x)", static_cast<unsigned>(dwCode), static_cast<unsigned>(dwCode));
    return name;
}

void OfferPendingDumps()
{
    CArray<CString> markers;
    CString folder;
    try
    {
        folder = CDump::GetDumpFolder();
        if (folder.IsEmpty())
            return;
        CString pattern;
        pattern.Format("%s/*%s", folder.GetString(), DUMP_MARKER_EXTENSION);
        WIN32_FIND_DATAA data;
        HANDLE search = FindFirstFileA(pattern, &data);
        if (search == INVALID_HANDLE_VALUE)
            return;
        do
        {
            const CString name = data.cFileName;
            if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name != "." && name != "..")
                markers.Add(name);
        } while (FindNextFileA(search, &data));
        FindClose(search);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[OfferPendingDumps] Out of memory: dumps of earlier runs not offered");
        return;
    }
    // Offered after the search, so that an answer that deletes files cannot disturb it.
    for (const CString& marker : markers)
    {
        const CString markerPath = folder + "/" + marker;
        const int dot = marker.ReverseFind('.');
        Offer(folder + "/" + marker.Left(dot) + DUMP_FILE_EXTENSION, markerPath, FALSE);
    }
}
