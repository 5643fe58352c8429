#pragma once

#include <exception>

#include "platform/ui/CmdTarget.h"
#include "platform/ui/WindowMessages.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CRecentFileList;
class CWnd;
struct HICON__;

// The application: one object for the run, made before the Qt application exists. Run is the
// GUI thread's message loop: it handles what arrives and, whenever nothing is pending, calls
// OnIdle with a count that starts at 0 after each message and grows by one per call, until
// OnIdle returns FALSE; then it waits for the next message. It ends at WM_QUIT (PostQuitMessage)
// with ExitInstance's result. Destroying the main window posts WM_QUIT with 0.
class CWinApp : public CCmdTarget
{
public:
    explicit CWinApp(LPCTSTR lpszAppName = nullptr);
    ~CWinApp() override;

    // The main window; its commands reach the application at the end of their route.
    CWnd* m_pMainWnd = nullptr;
    // How the main window is shown first (SW_*).
    int m_nCmdShow = SW_SHOWNORMAL;
    CString m_strAppName;

    CWnd* GetMainWnd() const { return m_pMainWnd; }

    // The nesting of the program's wait cursors, and the cursor that the outermost one ends with.
    int m_nWaitCursorCount = 0;
    HICON__* m_hcurWaitCursorRestore = nullptr;

    // The files opened last; null until the application makes it. The application owns it.
    CRecentFileList* m_pRecentFileList = nullptr;
    // Puts the path at the front of the recent-file list, when there is one.
    virtual void AddToRecentFileList(LPCTSTR lpszPathName);

    // FALSE ends the program before the loop runs.
    virtual BOOL InitInstance();
    // The exit code of the program: that of WM_QUIT unless overridden.
    virtual int ExitInstance();
    virtual int Run();
    // Waits for the next message or event and handles what is pending; FALSE once WM_QUIT came.
    virtual BOOL PumpMessage();
    // Called while nothing is pending; TRUE asks for another call. Count 0 updates the command
    // state of the main window's bars (WM_IDLEUPDATECMDUI to it and its descendants).
    virtual BOOL OnIdle(LONG lCount);
    // Asked for every queued and input message before it is dispatched: by default each window
    // from the message's window up to the main window is asked; TRUE keeps the message from
    // being dispatched.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // A library exception (out of memory, a bad argument) escaped a handler of pMsg; the
    // message's result. By default it is logged and the loop goes on with 0.
    virtual LRESULT ProcessWndProcException(const std::exception& exception, const MSG* pMsg);

    // The settings file (a Windows-1252 path) that the profile functions read and write; the
    // string stays the caller's. While it is null they answer their defaults and write nothing.
    // The program keeps no profile in the registry: there is no registry key here.
    LPCTSTR m_pszProfileName = nullptr;
    // The private-profile functions on that file (PrivateProfile.h): its redirections apply.
    UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault) const;
    BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);
    // A null entry removes the section, a null value the entry.
    BOOL WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue);

    // The exit code of the last WM_QUIT.
    int GetQuitExitCode() const { return m_nExitCode; }

private:
    int m_nExitCode = 0;
};

// The application object; null when none exists.
CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
// Any thread: ends the application's loop with the exit code at its next turn.
void PostQuitMessage(int nExitCode);
// TRUE while a WM_QUIT waits for the loop (also before the loop runs).
BOOL IsQuitPosted();

// The program's start: makes the Qt application, runs InitInstance and then Run on the
// application object; the exit code of the process.
int AfxWinMain(int& argc, char** argv);
