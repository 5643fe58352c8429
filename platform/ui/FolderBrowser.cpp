#include "platform/ui/FolderBrowser.h"

#include <QFileDialog>

#include <cstring>
#include <mutex>
#include <string>
#include <utility>

#include "platform/ui/Dialog.h"
#include "platform/ui/GuiThread.h"
#include "platform/ui/QtText.h"
#include "platform/ui/Wnd.h"
#include "platform/win/LogSink.h"
#include "platform/win/SystemPath.h"

namespace
{
std::mutex g_mutexHook;
FolderBrowserTestHook g_hook;

FolderBrowserTestHook GetHook()
{
    const std::lock_guard<std::mutex> lock(g_mutexHook);
    return g_hook;
}

// The picker's own window: it keeps the selection its callback asks for.
class CFolderBrowserWnd : public CWnd
{
public:
    CString m_strSelection;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != BFFM_SETSELECTIONA)
            return CWnd::WindowProc(message, wParam, lParam);
        // Only a path text is understood; an item list in lParam (wParam FALSE) selects nothing.
        if (wParam && lParam)
            m_strSelection = reinterpret_cast<LPCSTR>(lParam);
        return 0;
    }
};

CString ChooseWithQt(const CFolderBrowserWnd& window, const CString& strTitle, CWnd* pOwner)
{
    const QString start = QString::fromStdString(SystemPath(window.m_strSelection));
    const QString chosen = QFileDialog::getExistingDirectory(
        pOwner ? pOwner->GetWidget() : nullptr, ToQString(strTitle), start, QFileDialog::ShowDirsOnly);
    if (chosen.isEmpty())
        return CString();
    CString strPath;
    if (ProgramPath(chosen.toStdString(), &strPath))
        return strPath;
    LogMessage("[SHBrowseForFolderA] Left out a folder whose name has characters outside Windows-1252");
    return CString();
}

CString DisplayNameOf(const CString& strPath)
{
    CString strName = strPath;
    while (strName.GetLength() > 1 && strName.Right(1) == "/")
        strName = strName.Left(strName.GetLength() - 1);
    const int iSlash = strName.ReverseFind('/');
    return iSlash >= 0 && strName.GetLength() > 1 ? strName.Mid(iSlash + 1) : strName;
}
} // namespace

PIDLIST_ABSOLUTE SHBrowseForFolderA(BROWSEINFOA* lpbi)
{
    if (!lpbi || !IsGuiThread())
    {
        LogMessage("[SHBrowseForFolderA] The folder picker needs its information and the GUI thread");
        return nullptr;
    }
    const CString strTitle = lpbi->lpszTitle ? lpbi->lpszTitle : "";
    CWnd* pOwner = CWnd::FromHandle(lpbi->hwndOwner);
    CFolderBrowserWnd window;
    if (!window.CreateEx(WS_EX_CONTEXTHELP, "#32770", strTitle,
                         WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_CONTEXTHELP, RECT{0, 0, 0, 0}, pOwner, 0))
    {
        LogMessage("[SHBrowseForFolderA] The folder picker's window cannot be made");
        return nullptr;
    }
    if (lpbi->lpfn)
        lpbi->lpfn(window.m_hWnd, BFFM_INITIALIZED, 0, lpbi->lParam);
    CString strChosen;
    if (const FolderBrowserTestHook hook = GetHook())
    {
        FolderBrowserState_t state;
        state.hWnd = window.m_hWnd;
        state.hOwner = lpbi->hwndOwner;
        state.strTitle = strTitle;
        state.uFlags = lpbi->ulFlags;
        state.strSelection = window.m_strSelection;
        state.dwStyle = window.GetStyle();
        state.dwExStyle = window.GetExStyle();
        strChosen = hook(state);
    }
    else
        strChosen = ChooseWithQt(window, strTitle, pOwner);
    window.DestroyWindow();
    if (strChosen.IsEmpty())
        return nullptr;
    if (lpbi->pszDisplayName)
    {
        const CString strName = DisplayNameOf(strChosen).Left(MAX_PATH - 1);
        std::memcpy(lpbi->pszDisplayName, strName.GetString(),
                    static_cast<std::size_t>(strName.GetLength()) + 1);
    }
    // The item list is the path's text in a block of the shell allocator.
    auto* pList = static_cast<char*>(CoTaskMemAlloc(static_cast<std::size_t>(strChosen.GetLength()) + 1));
    if (!pList)
    {
        LogMessage("[SHBrowseForFolderA] Out of memory for the chosen folder");
        return nullptr;
    }
    std::memcpy(pList, strChosen.GetString(), static_cast<std::size_t>(strChosen.GetLength()) + 1);
    return reinterpret_cast<PIDLIST_ABSOLUTE>(pList);
}

BOOL SHGetPathFromIDListEx(PCIDLIST_ABSOLUTE pidl, LPSTR pszPath, DWORD cchPath, int /*uOpts*/)
{
    if (!pszPath || cchPath == 0)
        return FALSE;
    pszPath[0] = '\0';
    if (!pidl)
        return FALSE;
    const char* pText = reinterpret_cast<const char*>(pidl);
    const std::size_t length = std::strlen(pText);
    if (length >= cchPath)
        return FALSE;
    std::memcpy(pszPath, pText, length + 1);
    return TRUE;
}

void SetFolderBrowserTestHook(FolderBrowserTestHook hook)
{
    const std::lock_guard<std::mutex> lock(g_mutexHook);
    g_hook = std::move(hook);
}
