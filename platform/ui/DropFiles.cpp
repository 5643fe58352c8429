#include "platform/ui/DropFiles.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <new>

#include "platform/win/LogSink.h"

namespace
{
struct Drop_t
{
    std::vector<CString> arrPaths;
    POINT ptDrop;
};

// Drops are named by numbers that are never reused, so a finished drop names nothing.
std::mutex g_mutexDrops;
std::map<HDROP, Drop_t> g_mapDrops;
std::uintptr_t g_uLastDrop = 0;
} // namespace

HDROP CreateDrop(const std::vector<CString>& arrPaths, POINT ptDrop)
{
    if (arrPaths.empty())
        return nullptr;
    try
    {
        const std::lock_guard<std::mutex> lock(g_mutexDrops);
        const HDROP hDrop = reinterpret_cast<HDROP>(++g_uLastDrop);
        g_mapDrops.emplace(hDrop, Drop_t{arrPaths, ptDrop});
        return hDrop;
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CreateDrop] Out of memory");
        return nullptr;
    }
}

UINT DragQueryFileA(HDROP hDrop, UINT iFile, LPSTR lpszFile, UINT cch)
{
    const std::lock_guard<std::mutex> lock(g_mutexDrops);
    const auto it = g_mapDrops.find(hDrop);
    if (it == g_mapDrops.end())
        return 0;
    const std::vector<CString>& arrPaths = it->second.arrPaths;
    if (iFile == 0xFFFFFFFFu)
        return static_cast<UINT>(arrPaths.size());
    if (iFile >= arrPaths.size())
        return 0;
    const CString& strPath = arrPaths[iFile];
    const auto nLength = static_cast<UINT>(strPath.GetLength());
    if (!lpszFile)
        return nLength;
    if (cch == 0)
        return 0;
    const UINT nCopied = std::min(nLength, cch - 1);
    std::memcpy(lpszFile, strPath.GetString(), nCopied);
    lpszFile[nCopied] = '\0';
    return nCopied;
}

BOOL DragQueryPoint(HDROP hDrop, POINT* lppt)
{
    const std::lock_guard<std::mutex> lock(g_mutexDrops);
    const auto it = g_mapDrops.find(hDrop);
    if (it == g_mapDrops.end() || !lppt)
        return FALSE;
    *lppt = it->second.ptDrop;
    return TRUE;
}

void DragFinish(HDROP hDrop)
{
    const std::lock_guard<std::mutex> lock(g_mutexDrops);
    g_mapDrops.erase(hDrop);
}
