#pragma once

#include <cstddef>

#include "platform/win/Exceptions.h"
#include "platform/win/Types.h"

// Fatal faults: a processor fault (SIGSEGV, SIGBUS, SIGFPE, SIGILL) or an abort (SIGABRT) is not
// resumed. It reaches the program once, as the exception code and records the program was designed
// to receive, so that a state dump can be written, and then the process ends by the same signal.
//
// What runs inside the signal handler is kept to system calls on memory made beforehand: the
// faulting thread copies the records into fixed buffers, wakes a watcher thread started at
// installation through a pipe, and waits for its answer with a bound. The watcher runs the fault
// callback: ordinary code, free to allocate and to take locks with bounded waits, since the
// faulting thread may hold some. When the callback does not answer in time (it may wait on a lock
// the faulting thread holds, the heap may be broken) or faults itself, the faulting thread runs the
// fallback, which must keep to the FaultSafe* calls below and memory of its own.

// Code of an abort: what the system the program was designed for reports for a fatal application
// exit.
inline constexpr DWORD EXCEPTION_FATAL_APP_EXIT = 0x40000015;
// Bound of the faulting thread's wait for the fault callback.
inline constexpr DWORD FAULT_CALLBACK_TIMEOUT_MS = 15000;

// On the watcher thread; pThreadTag is what the tag reader answered on the faulting thread.
using FaultCallback = void (*)(const EXCEPTION_POINTERS* pPointers, void* pThreadTag);
// On the faulting thread, inside the signal handler: only reads of the thread's own state.
using FaultThreadTagReader = void* (*)();
// On the faulting thread, inside the signal handler, when the callback did not answer.
using FaultFallback = void (*)(const EXCEPTION_POINTERS* pPointers, void* pThreadTag);

// Installs the handler of the five signals for the whole process and starts the watcher; the
// thread that installs gets an alternate signal stack, so that even an overflow of its stack is
// reported. FALSE when the watcher or the signal handlers could not be set up (then nothing is
// installed). A second installation only replaces the three functions.
BOOL InstallFaultHandler(FaultCallback pCallback, FaultThreadTagReader pTagReader, FaultFallback pFallback,
                         DWORD dwTimeoutMs = FAULT_CALLBACK_TIMEOUT_MS);

// The exception code a fatal signal becomes (signal number and the kernel's si_code).
DWORD GetFaultExceptionCode(int iSignal, int iSignalCode);

// Calls safe inside a signal handler, for fallbacks. A descriptor is an int, -1 on failure.
// Creates the file with mode 0600 for writing; with bExclusive an existing file makes it fail,
// and then *pbExists (when given) is set. The path is the system's, made by SystemPath beforehand:
// converting is not safe in a signal handler.
int FaultSafeCreateFile(const char* pszPath, bool bExclusive, bool* pbExists = nullptr);
// TRUE when every byte was written.
BOOL FaultSafeWrite(int fd, const void* pBytes, std::size_t count);
void FaultSafeClose(int fd);
// Seconds since 1970 (UTC).
LONGLONG FaultSafeUnixTime();
// The local time, with the offset from UTC that held when the handler was installed.
void FaultSafeLocalTime(SYSTEMTIME* pTime);
