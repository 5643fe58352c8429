#pragma once

#include "platform/win/String.h"
#include "platform/win/Types.h"

class CCommonThread;

// Crash handling. One state dump is written per run, with an empty marker file beside it
// ("<name>.dump0") that stays until the user has answered the offer to mail the dump; every start
// offers again each dump whose marker is left.
//
// - An exception that ends a worker's function: the dump and its marker are written, the offer is
//   made at once, and the program goes on.
// - A fatal fault (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT): the dump and its marker are written
//   and the process ends; the next start offers the dump.

// Receives each offer of a dump (bThisRun: the crash happened in this run). The application
// posts it to the acquisition frame as WM_OFFER_DUMP_MAIL; without a receiver an offer is
// dropped and its marker stays for the next start.
using DumpOfferReceiver = void (*)(const CString& strDumpPath, const CString& strMarkerPath, BOOL bThisRun);
void SetDumpOfferReceiver(DumpOfferReceiver pReceiver);

// Installs both crash paths: workers' exceptions and fatal faults. The dump folder is made here
// (CDump::GetDumpFolder), so that a fault finds it. FALSE when the fault handler could not be set
// up (workers' exceptions are handled all the same).
BOOL InstallCrashHandlers();

// The handler of an exception caught in this run (pThread: the worker, null for the GUI thread);
// it reads the exception state that CaptureExceptionInfo stored. The caller goes on.
void CrashHandler(CCommonThread* pThread);
// The dump of this run and its marker; the dump's path, or an empty text when this run has its
// dump already.
CString WriteCrashDump(CCommonThread* pThread);

// "EXCEPTION_ACCESS_VIOLATION" and the like; "%u (0x%x)" for a code without a name.
CString GetExceptionCodeName(DWORD dwCode);
// The name, or null for a code without one; safe inside a signal handler.
const char* FindExceptionCodeName(DWORD dwCode);

// Offers every dump of the dump folder whose marker exists, as left by an earlier run.
void OfferPendingDumps();
