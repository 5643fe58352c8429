#include "platform/ui/WinApp.h"

#include <atomic>
#include <new>

#include "platform/ui/GuiApplication.h"
#include "platform/ui/GuiThread.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/RecentFileList.h"
#include "platform/ui/Wnd.h"
#include "platform/win/LogSink.h"
#include "platform/win/PrivateProfile.h"

namespace
{
std::atomic<CWinApp*> g_pApp{nullptr};
std::atomic<bool> g_bQuitPosted{false};
std::atomic<int> g_nQuitExitCode{0};
} // namespace

CWinApp::CWinApp(LPCTSTR lpszAppName) : m_strAppName(lpszAppName ? lpszAppName : "")
{
    CWinApp* pExpected = nullptr;
    if (!g_pApp.compare_exchange_strong(pExpected, this))
        LogMessage(
            "[CWinApp::CWinApp] An application object exists already; this one is not the application");
}

CWinApp::~CWinApp()
{
    CWinApp* pExpected = this;
    g_pApp.compare_exchange_strong(pExpected, nullptr);
}

void CWinApp::AddToRecentFileList(LPCTSTR lpszPathName)
{
    if (m_pRecentFileList && lpszPathName)
        m_pRecentFileList->Add(lpszPathName);
}

UINT CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault) const
{
    if (!m_pszProfileName)
        return static_cast<UINT>(nDefault);
    return GetPrivateProfileIntA(lpszSection, lpszEntry, nDefault, m_pszProfileName);
}

BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue)
{
    CString strValue;
    strValue.Format("%d", nValue);
    return WriteProfileString(lpszSection, lpszEntry, strValue);
}

BOOL CWinApp::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue)
{
    if (!m_pszProfileName)
    {
        LogMessage("[CWinApp::WriteProfileString] No profile file: [%s] is not written",
                   lpszSection ? lpszSection : "");
        return FALSE;
    }
    return WritePrivateProfileStringA(lpszSection, lpszEntry, lpszValue, m_pszProfileName);
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
    return m_nExitCode;
}

int CWinApp::Run()
{
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    while (!g_bQuitPosted)
    {
        if (bIdle)
        {
            // Whatever arrived is handled first; idle starts over after it.
            if (PumpPendingMessages())
                lIdleCount = 0;
            else if (!g_bQuitPosted && !OnIdle(lIdleCount++))
                bIdle = FALSE;
            continue;
        }
        if (!PumpMessage())
            break;
        bIdle = TRUE;
        lIdleCount = 0;
    }
    m_nExitCode = g_nQuitExitCode;
    g_bQuitPosted = false;
    return ExitInstance();
}

BOOL CWinApp::PumpMessage()
{
    if (g_bQuitPosted)
        return FALSE;
    // Each wait is bounded; the loop waits again until something comes. PostQuitMessage wakes it.
    constexpr DWORD PUMP_WAIT_MS = 1000;
    while (!PumpNextMessages(PUMP_WAIT_MS) && !g_bQuitPosted)
    {
    }
    return g_bQuitPosted ? FALSE : TRUE;
}

BOOL CWinApp::OnIdle(LONG lCount)
{
    if (lCount <= 0)
    {
        if (m_pMainWnd && m_pMainWnd->GetSafeHwnd())
        {
            m_pMainWnd->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
            m_pMainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
        }
        return TRUE;
    }
    return FALSE;
}

BOOL CWinApp::PreTranslateMessage(MSG* pMsg)
{
    return CWnd::WalkPreTranslateTree(m_pMainWnd ? m_pMainWnd->GetSafeHwnd() : nullptr, pMsg);
}

LRESULT CWinApp::ProcessWndProcException(const std::exception& exception, const MSG* pMsg)
{
    LogMessage("[CWinApp::ProcessWndProcException] %s in message 0x%04X", exception.what(),
               pMsg ? pMsg->message : 0u);
    return 0;
}

CWinApp* AfxGetApp()
{
    return g_pApp;
}

CWnd* AfxGetMainWnd()
{
    CWinApp* pApp = g_pApp;
    return pApp ? pApp->m_pMainWnd : nullptr;
}

void PostQuitMessage(int nExitCode)
{
    g_nQuitExitCode = nExitCode;
    g_bQuitPosted = true;
    // Wakes a loop that waits for messages.
    PostToGuiThread([] {});
}

BOOL IsQuitPosted()
{
    return g_bQuitPosted ? TRUE : FALSE;
}

int AfxWinMain(int& argc, char** argv)
{
    CWinApp* pApp = g_pApp;
    if (!pApp)
    {
        LogMessage("[AfxWinMain] No application object");
        return -1;
    }
    try
    {
        CGuiApplication application(argc, argv);
        if (!pApp->InitInstance())
            return pApp->ExitInstance();
        return pApp->Run();
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[AfxWinMain] Out of memory");
        return -1;
    }
}
