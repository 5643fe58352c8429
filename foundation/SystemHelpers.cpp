#include "foundation/SystemHelpers.h"

#include <cstring>
#include <memory>
#include <new>

#include "acquisition/GlobalAccessors.h"
#include "foundation/ExceptionState.h"
#include "foundation/MessageBoxes.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/FolderBrowser.h"
#include "platform/ui/MessageBox.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/LastError.h"
#include "platform/win/Version.h"

namespace
{
constexpr const char* PRODUCT_KEY_LEVELS[] = {"Software", "Zolt solutions", "Zolt"};
constexpr char BROWSER_FILTERS_KEY[] = "BrowserFiltersForDLL";
constexpr char WIZARD_VIDEOS_KEY[] = "AcquisitionWizardVideos";
constexpr char WIZARD_VIDEO_PATH_VALUE[] = "AcquisitionWizardVideoPath";
constexpr DWORD WIZARD_VIDEO_PATH_LIMIT = 200;
constexpr DWORD VERSION_9X_BIT = 0x80000000u;

struct BrowserFilter
{
    const char* name;
    unsigned int bit;
};

constexpr BrowserFilter BROWSER_FILTERS[] = {
    {"Plane", 0x01}, {"Derivative", 0x02}, {"Reverse", 0x04}, {"Flatten", 0x08}, {"Equalize", 0x10},
};
} // namespace

HKEY OpenProductRegistryKey(bool bReadOnly, const CString& strSubKey)
{
    const REGSAM access = bReadOnly ? KEY_READ : KEY_WRITE;
    HKEY hKey = nullptr;
    if (RegOpenCurrentUser(access, &hKey) != ERROR_SUCCESS)
        return nullptr;
    for (const char* level : PRODUCT_KEY_LEVELS)
    {
        HKEY hNext = nullptr;
        const LSTATUS status = RegOpenKeyExA(hKey, level, 0, access, &hNext);
        RegCloseKey(hKey);
        if (status != ERROR_SUCCESS)
            return nullptr;
        hKey = hNext;
    }
    HKEY hSubKey = nullptr;
    LSTATUS status = RegOpenKeyExA(hKey, strSubKey, 0, access, &hSubKey);
    if (status == ERROR_FILE_NOT_FOUND && !bReadOnly)
        status = RegCreateKeyExA(hKey, strSubKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                                 &hSubKey, nullptr);
    RegCloseKey(hKey);
    return status == ERROR_SUCCESS ? hSubKey : nullptr;
}

int ReadBrowserFiltersForDll(unsigned int* pMask)
{
    if (!pMask)
        return -1;
    HKEY hKey = OpenProductRegistryKey(true, BROWSER_FILTERS_KEY);
    if (!hKey)
        return -1;
    int result = 0;
    for (const BrowserFilter& filter : BROWSER_FILTERS)
    {
        DWORD dwValue = 0;
        DWORD dwType = 0;
        DWORD dwSize = sizeof dwValue;
        if (RegQueryValueExA(hKey, filter.name, nullptr, &dwType, reinterpret_cast<LPBYTE>(&dwValue),
                             &dwSize) != ERROR_SUCCESS)
            result = -1;
        else if (dwType == REG_DWORD && dwSize == sizeof dwValue && dwValue == 1)
            *pMask |= filter.bit;
    }
    RegCloseKey(hKey);
    return result;
}

int WriteBrowserFiltersForDll(unsigned int mask)
{
    HKEY hKey = OpenProductRegistryKey(false, BROWSER_FILTERS_KEY);
    if (!hKey)
        return -1;
    int result = 0;
    for (const BrowserFilter& filter : BROWSER_FILTERS)
    {
        const DWORD dwValue = (mask & filter.bit) ? 1 : 0;
        if (RegSetValueExA(hKey, filter.name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwValue),
                           sizeof dwValue) != ERROR_SUCCESS)
            result = -1;
    }
    RegCloseKey(hKey);
    return result;
}

CString GetAcquisitionWizardVideoPath()
{
    HKEY hKey = OpenProductRegistryKey(true, WIZARD_VIDEOS_KEY);
    if (!hKey)
        return CString();
    // One byte more than the limit keeps the text terminated when the value fills the limit.
    char buffer[WIZARD_VIDEO_PATH_LIMIT + 1] = {};
    DWORD dwSize = WIZARD_VIDEO_PATH_LIMIT;
    const LSTATUS status = RegQueryValueExA(hKey, WIZARD_VIDEO_PATH_VALUE, nullptr, nullptr,
                                            reinterpret_cast<LPBYTE>(buffer), &dwSize);
    RegCloseKey(hKey);
    return status == ERROR_SUCCESS ? CString(buffer) : CString();
}

int GetWindowsVersion()
{
    const bool b9x = (GetVersion() & VERSION_9X_BIT) != 0;
    std::unique_ptr<OSVERSIONINFOA> pInfo;
    try
    {
        pInfo = std::make_unique<OSVERSIONINFOA>();
    }
    catch (const std::bad_alloc&)
    {
        return b9x ? WINDOWS_VERSION_9X_NO_RECORD : WINDOWS_VERSION_NT_NO_RECORD;
    }
    pInfo->dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
    GetVersionExA(pInfo.get());
    const DWORD dwMajor = pInfo->dwMajorVersion;
    const DWORD dwMinor = pInfo->dwMinorVersion;
    if (b9x)
    {
        if (dwMajor < 4)
            return WINDOWS_VERSION_WIN32S;
        return dwMajor == 4 && dwMinor == 10 ? WINDOWS_VERSION_98 : WINDOWS_VERSION_OTHER_9X;
    }
    if (dwMajor == 4)
        return WINDOWS_VERSION_NT4;
    if (dwMajor == 5 && dwMinor == 0)
        return WINDOWS_VERSION_2000;
    if (dwMajor == 5 && dwMinor == 1)
        return WINDOWS_VERSION_XP;
    if (dwMajor == 6 && dwMinor == 0)
        return WINDOWS_VERSION_VISTA;
    return WINDOWS_VERSION_LATER_NT;
}

void PlayBeep(UINT type)
{
    if (IsBeepWhenUpdateControlDataOn())
        MessageBeep(type);
}

int CopyTextToClipboard(const CString& text)
{
    const std::size_t length = static_cast<std::size_t>(text.GetLength());
    HGLOBAL hMemory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, length + 1);
    if (!hMemory)
        return -1;
    char* pBytes = static_cast<char*>(GlobalLock(hMemory));
    if (!pBytes)
    {
        GlobalFree(hMemory);
        return -2;
    }
    std::memcpy(pBytes, text.GetString(), length);
    GlobalUnlock(hMemory);
    if (!OpenClipboard(nullptr))
    {
        GlobalFree(hMemory);
        return -3;
    }
    if (!EmptyClipboard())
    {
        CloseClipboard();
        GlobalFree(hMemory);
        return -4;
    }
    if (!SetClipboardData(CF_TEXT, hMemory))
    {
        CloseClipboard();
        GlobalFree(hMemory);
        return -5;
    }
    // The memory belongs to the clipboard now, even when closing fails.
    return CloseClipboard() ? 0 : -6;
}

int PasteTextFromClipboard(CString& text)
{
    if (!OpenClipboard(nullptr))
        return -3;
    HANDLE hText = GetClipboardData(CF_TEXT);
    const char* pszText = hText ? static_cast<const char*>(GlobalLock(hText)) : nullptr;
    if (!pszText)
    {
        CloseClipboard();
        return -1;
    }
    const std::size_t size = GlobalSize(hText);
    const void* pZero = std::memchr(pszText, 0, size);
    text = CString(pszText, static_cast<int>(pZero ? static_cast<const char*>(pZero) - pszText : size));
    GlobalUnlock(hText);
    CloseClipboard();
    return 0;
}

CString FormatErrorMessage(const CString& strFirst, const CString& strSecond, bool bAddSystemError)
{
    const DWORD dwError = GetLastError();
    CString text = strFirst;
    if (bAddSystemError)
    {
        char* pSystemText = nullptr;
        if (FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER, nullptr, dwError,
                           MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<LPSTR>(&pSystemText),
                           0, nullptr) != 0)
            text += pSystemText;
        LocalFree(pSystemText);
    }
    text += strSecond;
    return text;
}

int ShowErrorMessage(const CString& strFirst, const CString& strSecond, bool bAddSystemError, bool bOkCancel)
{
    return ShowMessageBox(FormatErrorMessage(strFirst, strSecond, bAddSystemError),
                          MB_ICONHAND | (bOkCancel ? MB_OKCANCEL : MB_OK));
}

LONG CaptureExceptionInfo(DWORD dwExceptionCode, EXCEPTION_POINTERS* pPointers)
{
    CExceptionState* pState = GetExceptionState();
    pState->SetExceptionCode(dwExceptionCode);
    pState->SetExceptionInfo(pPointers);
    return EXCEPTION_EXECUTE_HANDLER;
}

int BrowseForFolderCallback(HWND hWnd, UINT uMsg, LPARAM /*lParam*/, LPARAM lpData)
{
    if (uMsg != BFFM_INITIALIZED)
        return 0;
    if (CWnd* pWnd = CWnd::FromHandle(hWnd))
    {
        pWnd->ModifyStyle(DS_CONTEXTHELP, 0);
        pWnd->ModifyStyleEx(WS_EX_CONTEXTHELP, 0);
    }
    SendMessage(hWnd, BFFM_SETSELECTIONA, TRUE, lpData);
    return 0;
}
