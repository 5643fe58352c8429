#include "platform/ui/TerminationSignals.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <new>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include "platform/ui/GuiThread.h"
#include "platform/win/LogSink.h"

namespace
{
constexpr int TERMINATION_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int SIGNAL_COUNT = sizeof TERMINATION_SIGNALS / sizeof TERMINATION_SIGNALS[0];
// The watcher looks up at this interval even when no signal comes.
constexpr int WATCHER_POLL_MS = 30000;

// Made once, with the watcher, and kept to the end of the process: the handler may write to them
// at any time.
int g_requestPipe[2] = {-1, -1};
int g_deadlinePipe[2] = {-1, -1};
bool g_bWatcherStarted = false;

// The handler's only state; 0 until the first signal.
std::atomic<int> g_iFirstSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free word");
std::atomic<DWORD> g_dwExitTimeoutMs{TERMINATION_EXIT_TIMEOUT_MS};

// The GUI thread's part.
bool g_bInstalled = false;
struct sigaction g_previousActions[SIGNAL_COUNT];
TerminationRequest g_request;
QPointer<QSocketNotifier> g_pNotifier;

void WriteByte(int fd, char byte)
{
    while (write(fd, &byte, 1) < 0 && errno == EINTR)
    {
    }
}

// With the default action back, the signal raised here ends the process; inside the handler it
// is blocked until the handler returns.
void EndBySignal(int iSignal)
{
    struct sigaction standard = {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(iSignal, &standard, nullptr);
    raise(iSignal);
}

void HandleTermination(int iSignal)
{
    const int savedError = errno;
    int iNone = 0;
    if (g_iFirstSignal.compare_exchange_strong(iNone, iSignal))
    {
        WriteByte(g_requestPipe[1], static_cast<char>(iSignal));
        WriteByte(g_deadlinePipe[1], static_cast<char>(iSignal));
    }
    else
        EndBySignal(iSignal);
    errno = savedError;
}

void RunWatcher()
{
    for (;;)
    {
        pollfd waiting{g_deadlinePipe[0], POLLIN, 0};
        if (poll(&waiting, 1, WATCHER_POLL_MS) <= 0)
            continue;
        char byte = 0;
        if (read(g_deadlinePipe[0], &byte, 1) != 1)
            continue;
        const DWORD dwBound = g_dwExitTimeoutMs.load();
        std::this_thread::sleep_for(std::chrono::milliseconds(dwBound));
        LogMessage("[TerminationSignals] The program did not end within %u ms of signal %d: it ends now",
                   static_cast<unsigned>(dwBound), static_cast<int>(byte));
        EndBySignal(byte);
    }
}

void ClosePipes()
{
    for (int* pipeEnds : {g_requestPipe, g_deadlinePipe})
        for (int end = 0; end < 2; ++end)
            if (pipeEnds[end] >= 0)
            {
                close(pipeEnds[end]);
                pipeEnds[end] = -1;
            }
}

bool StartWatcher()
{
    if (g_bWatcherStarted)
        return true;
    if (pipe2(g_requestPipe, O_CLOEXEC | O_NONBLOCK) != 0 ||
        pipe2(g_deadlinePipe, O_CLOEXEC | O_NONBLOCK) != 0)
    {
        ClosePipes();
        return false;
    }
    try
    {
        std::thread(RunWatcher).detach();
    }
    catch (const std::system_error&)
    {
        ClosePipes();
        return false;
    }
    g_bWatcherStarted = true;
    return true;
}

// The last signal number waiting in the GUI thread's pipe; 0 when none was.
int DrainRequests()
{
    int iSignal = 0;
    char bytes[16];
    for (;;)
    {
        const ssize_t count = read(g_requestPipe[0], bytes, sizeof bytes);
        if (count > 0)
            iSignal = bytes[count - 1];
        else if (count < 0 && errno == EINTR)
            continue;
        else
            return iSignal;
    }
}

void OnRequestReadable()
{
    const int iSignal = DrainRequests();
    if (iSignal == 0 || !g_request)
        return;
    LogMessage("[TerminationSignals] Signal %d: the program is asked to close", iSignal);
    try
    {
        // A copy: the request may remove the handler.
        const TerminationRequest request = g_request;
        request(iSignal);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[TerminationSignals] Out of memory for the request of signal %d", iSignal);
    }
}

bool InstallSignalHandlers()
{
    struct sigaction action = {};
    action.sa_handler = HandleTermination;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    // The handlers of the three never run inside one another.
    for (const int iSignal : TERMINATION_SIGNALS)
        sigaddset(&action.sa_mask, iSignal);
    for (int i = 0; i < SIGNAL_COUNT; ++i)
        if (sigaction(TERMINATION_SIGNALS[i], &action, &g_previousActions[i]) != 0)
        {
            while (--i >= 0)
                sigaction(TERMINATION_SIGNALS[i], &g_previousActions[i], nullptr);
            return false;
        }
    return true;
}
} // namespace

BOOL InstallTerminationHandler(TerminationRequest request, DWORD dwExitTimeoutMs)
{
    if (!HasGuiApplication() || !IsGuiThread())
    {
        LogMessage("[InstallTerminationHandler] Not on the GUI thread of a GUI application: not installed");
        return FALSE;
    }
    g_request = std::move(request);
    g_dwExitTimeoutMs = dwExitTimeoutMs;
    if (g_bInstalled)
        return TRUE;
    if (!StartWatcher())
    {
        LogMessage("[InstallTerminationHandler] The pipes or the watcher could not be made: not installed");
        g_request = nullptr;
        return FALSE;
    }
    try
    {
        // Owned by the application, which deletes it with itself if it is never removed.
        g_pNotifier =
            new QSocketNotifier(g_requestPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[InstallTerminationHandler] Out of memory for the pipe's watch: not installed");
        g_request = nullptr;
        return FALSE;
    }
    QObject::connect(g_pNotifier.data(), &QSocketNotifier::activated, [] { OnRequestReadable(); });
    if (!InstallSignalHandlers())
    {
        LogMessage("[InstallTerminationHandler] The signal handlers could not be set: not installed");
        delete g_pNotifier.data();
        g_request = nullptr;
        return FALSE;
    }
    g_bInstalled = true;
    return TRUE;
}

void RemoveTerminationHandler()
{
    if (!g_bInstalled || !IsGuiThread())
        return;
    for (int i = 0; i < SIGNAL_COUNT; ++i)
        sigaction(TERMINATION_SIGNALS[i], &g_previousActions[i], nullptr);
    g_bInstalled = false;
    g_request = nullptr;
    if (QSocketNotifier* pNotifier = g_pNotifier.data())
    {
        // It may be the one whose signal runs now.
        pNotifier->setEnabled(false);
        pNotifier->deleteLater();
    }
    g_pNotifier = nullptr;
    DrainRequests();
}
