#include "platform/ui/StringResources.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <new>

#include "platform/win/LogSink.h"

namespace
{
// Registered at start-up and read by any window, so guarded.
std::mutex g_mutexStrings;
std::map<UINT, CString> g_mapStrings{{AFX_IDS_UNTITLED, "Untitled"},
                                     {AFX_IDP_ASK_TO_SAVE, "Save changes to %1?"}};
} // namespace

BOOL RegisterStringResource(UINT nID, const CString& strText)
{
    if (nID == 0)
        return FALSE;
    try
    {
        const std::lock_guard<std::mutex> lock(g_mutexStrings);
        g_mapStrings[nID] = strText;
        return TRUE;
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[RegisterStringResource] Out of memory");
        return FALSE;
    }
}

int AfxLoadString(UINT nID, LPSTR lpszBuf, UINT nMaxBuf)
{
    if (!lpszBuf || nMaxBuf == 0)
        return 0;
    const std::lock_guard<std::mutex> lock(g_mutexStrings);
    const auto it = g_mapStrings.find(nID);
    const int nLength =
        it != g_mapStrings.end() ? std::min(it->second.GetLength(), static_cast<int>(nMaxBuf) - 1) : 0;
    if (nLength > 0)
        std::copy(it->second.GetString(), it->second.GetString() + nLength, lpszBuf);
    lpszBuf[nLength] = '\0';
    return nLength;
}
