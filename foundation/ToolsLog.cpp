#include "foundation/ToolsLog.h"

#include <algorithm>
#include <atomic>
#include <ctime>
#include <new>
#include <vector>

#include "foundation/Logger.h"
#include "foundation/ObjectWithMutex.h"
#include "foundation/PathHelpers.h"
#include "platform/win/CriticalSection.h"
#include "platform/win/File.h"
#include "platform/win/Files.h"

namespace
{
std::atomic<CObjectWithMutex*> g_pToolsLogMutex{nullptr};

// The run's state; the writers of this process take turns on it under the lock, inside the named
// mutex when it exists.
struct ToolsLogRun
{
    CRITICAL_SECTION lock;
    bool bStarted = false;
    CString strFolder;
    long long llStartSeconds = 0;
    std::vector<CString> arrUsedPaths;
};

ToolsLogRun& Run()
{
    static ToolsLogRun run;
    return run;
}

bool IsRefusedName(const CString& fileName)
{
    return fileName.IsEmpty() || fileName.Find('/') >= 0 || fileName.Find("..") >= 0;
}

void AppendLine(ToolsLogRun& run, const CString& fileName, const CString& text, bool bWithSeconds)
{
    if (!run.bStarted)
    {
        run.strFolder = TempFolder();
        if (run.strFolder.IsEmpty())
            return;
        run.llStartSeconds = static_cast<long long>(std::time(nullptr));
        run.bStarted = true;
    }
    const CString path = AppendPathName(run.strFolder, fileName);
    CFile file;
    if (std::find(run.arrUsedPaths.begin(), run.arrUsedPaths.end(), path) == run.arrUsedPaths.end())
    {
        if (!file.Open(path, CFile::modeCreate | CFile::modeWrite))
            return;
        file.Close();
        run.arrUsedPaths.push_back(path);
    }
    if (!file.Open(path, CFile::modeReadWrite))
        return;
    file.SeekToEnd();
    CString line;
    if (bWithSeconds)
        line.Format("%s: %lld s\r\n", text.GetString(),
                    static_cast<long long>(std::time(nullptr)) - run.llStartSeconds);
    else
        line = text + "\r\n";
    file.Write(line.GetString(), static_cast<UINT>(line.GetLength()));
}
} // namespace

void WriteToolsLog(const CString& fileName, const CString& text, bool bWithSeconds)
{
    if (IsRefusedName(fileName))
    {
        LogMessage("[WriteToolsLog] Refused the log name \"%s\": it would leave the temporary folder",
                   fileName.GetString());
        return;
    }
    CObjectWithMutex* pMutex = g_pToolsLogMutex.load(std::memory_order_acquire);
    if (pMutex)
    {
        const int iWait = pMutex->WaitMutex(0, TOOLS_LOG_WAIT_MS);
        if (iWait != static_cast<int>(WAIT_OBJECT_0) && iWait != static_cast<int>(WAIT_ABANDONED))
        {
            LogMessage("[WriteToolsLog] The tools log was not free within %lu ms: \"%s\" is not written",
                       static_cast<unsigned long>(TOOLS_LOG_WAIT_MS), text.GetString());
            return;
        }
    }
    ToolsLogRun& run = Run();
    EnterCriticalSection(&run.lock);
    try
    {
        AppendLine(run, fileName, text, bWithSeconds);
    }
    catch (const std::bad_alloc&)
    {
        // Out of memory for a line: the line is lost, as any other failure of the tools log.
    }
    LeaveCriticalSection(&run.lock);
    if (pMutex)
        pMutex->ReleaseMutex(0);
}

void CreateToolsLogMutex()
{
    if (g_pToolsLogMutex.load(std::memory_order_acquire))
        return;
    auto* pMutex = new (std::nothrow) CObjectWithMutex(TOOLS_LOG_MUTEX_NAME, 1);
    CObjectWithMutex* pNone = nullptr;
    if (!pMutex)
        LogMessage("[CreateToolsLogMutex] Out of memory for the tools log's mutex");
    else if (!g_pToolsLogMutex.compare_exchange_strong(pNone, pMutex, std::memory_order_acq_rel))
        delete pMutex;
}

void DeleteToolsLogMutex()
{
    delete g_pToolsLogMutex.exchange(nullptr, std::memory_order_acq_rel);
}
