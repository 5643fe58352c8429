#include "platform/ui/ShellExecute.h"

#include <mutex>
#include <new>

#include "platform/win/Files.h"
#include "platform/win/LogSink.h"
#include "platform/win/Processes.h"

namespace
{
constexpr char DESKTOP_OPENER[] = "xdg-open";
constexpr char MAIL_SCHEME[] = "mailto:";

// The schemes the desktop may open; everything else could name a program or a file.
constexpr const char* OPENED_SCHEMES[] = {"http://", "https://", MAIL_SCHEME};

std::mutex s_hookMutex;
ShellOpenerTestHook s_hook;

// Starts the opener with the one argument, or hands its argument vector to the test hook.
BOOL StartOpener(const CString& strArgument)
{
    CArray<CString> arguments;
    arguments.Add(DESKTOP_OPENER);
    arguments.Add(strArgument);
    ShellOpenerTestHook hook;
    {
        const std::lock_guard<std::mutex> lock(s_hookMutex);
        hook = s_hook;
    }
    return hook ? hook(arguments) : StartDetachedProcess(arguments);
}

HINSTANCE AsResult(INT_PTR result)
{
    return reinterpret_cast<HINSTANCE>(result);
}

bool HasScheme(const CString& target, const char* scheme)
{
    const CString start = target.Left(CString(scheme).GetLength());
    return start.CompareNoCase(scheme) == 0;
}

// The link as the opener gets it, or empty when it is not one the desktop may open.
CString OpenedLink(const CString& target)
{
    for (const char* scheme : OPENED_SCHEMES)
    {
        if (!HasScheme(target, scheme))
            continue;
        if (scheme != MAIL_SCHEME)
            return target;
        CString address = target.Mid(CString(MAIL_SCHEME).GetLength());
        address.TrimLeft();
        return CString(MAIL_SCHEME) + address;
    }
    return CString();
}
// Hands an existing folder (bFolder) or file to the opener; pszCaller begins the log lines.
BOOL OpenExistingPath(const CString& strPath, bool bFolder, const char* pszCaller)
{
    const char* pszKind = bFolder ? "folder" : "file";
    const DWORD dwAttributes = strPath.IsEmpty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesA(strPath);
    if (dwAttributes == INVALID_FILE_ATTRIBUTES ||
        ((dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) != bFolder)
    {
        LogMessage("[%s] No %s %s", pszCaller, pszKind, strPath.GetString());
        return FALSE;
    }
    try
    {
        // A relative name that starts like an option is still a name.
        if (StartOpener(strPath[0] == '-' ? "./" + strPath : strPath))
            return TRUE;
    }
    catch (const std::bad_alloc&)
    {
        return FALSE;
    }
    LogMessage("[%s] The %s %s could not be opened", pszCaller, pszKind, strPath.GetString());
    return FALSE;
}
} // namespace

HINSTANCE ShellExecute(HWND, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR, LPCSTR, int)
{
    CString target = lpFile ? lpFile : "";
    target.Trim();
    const CString link = OpenedLink(target);
    if ((lpOperation && CString(lpOperation).CompareNoCase("open") != 0) || link.IsEmpty())
    {
        LogMessage("[ShellExecute] Not opened: %s", target.GetString());
        return AsResult(SE_ERR_NOASSOC);
    }
    try
    {
        if (!StartOpener(link))
        {
            LogMessage("[ShellExecute] The desktop's opener did not start for %s", link.GetString());
            return AsResult(SE_ERR_FNF);
        }
    }
    catch (const std::bad_alloc&)
    {
        return AsResult(0);
    }
    return AsResult(SHELL_EXECUTE_FAILED_LIMIT + 1);
}

BOOL ShellOpenFolder(const CString& strFolder)
{
    return OpenExistingPath(strFolder, true, "ShellOpenFolder");
}

BOOL ShellOpenFileOfKind(const CString& strFile, const CString& strExtension)
{
    const int iLength = strExtension.GetLength();
    if (iLength == 0 || strFile.GetLength() <= iLength ||
        strFile.Right(iLength).CompareNoCase(strExtension) != 0)
    {
        LogMessage("[ShellOpenFileOfKind] Not a %s file: %s", strExtension.GetString(), strFile.GetString());
        return FALSE;
    }
    return OpenExistingPath(strFile, false, "ShellOpenFileOfKind");
}

INT_PTR ShellExecuteResult(HINSTANCE hResult)
{
    return reinterpret_cast<INT_PTR>(hResult);
}

void SetShellOpenerTestHook(ShellOpenerTestHook hook)
{
    const std::lock_guard<std::mutex> lock(s_hookMutex);
    s_hook = std::move(hook);
}
