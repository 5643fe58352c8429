#pragma once

#include <functional>

#include "platform/win/Types.h"

// The signals that ask a program to end (SIGTERM from a desktop logout or a kill, SIGINT from
// Ctrl-C in the terminal, SIGHUP when the terminal goes) become a request on the GUI thread, so
// that the program closes as it does when the user quits it: it asks about its documents and
// writes its settings. The signal handler only writes to two pipes: one that the GUI thread
// watches and one that a watcher thread watches. The watcher ends the process by the first signal
// when the process is still there TERMINATION_EXIT_TIMEOUT_MS after it, whatever the close does
// meanwhile (a question nobody answers, a hung GUI thread). A second signal ends it at once.

// The bound from the first signal to the process's end.
inline constexpr DWORD TERMINATION_EXIT_TIMEOUT_MS = 30000;

// Runs on the GUI thread, from its event loop, once per process: the number of the first signal.
using TerminationRequest = std::function<void(int iSignal)>;

// On the GUI thread of a running GUI application: installs the handler of the three signals for
// the whole process. Installed already, only the request and the bound are replaced. FALSE
// (logged, nothing installed) on another thread, without a GUI application, or when the pipes,
// the watcher or the handlers cannot be set up.
BOOL InstallTerminationHandler(TerminationRequest request,
                               DWORD dwExitTimeoutMs = TERMINATION_EXIT_TIMEOUT_MS);
// On the GUI thread: the three signals are handled again as before the installation and the
// request is dropped. An end already under way keeps its bound.
void RemoveTerminationHandler();
