#pragma once

#include "platform/win/Exceptions.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

// The last resort of a fatal fault whose state dump could not be collected in time (a lock or
// the heap held by the faulting thread): a small dump with the fault's code and address, its
// thread and the program's and system's texts, and its marker, so that the next start still
// offers it. Writing it is safe inside a signal handler: it uses only memory prepared beforehand.

// Renders the fixed texts and keeps the folder; called once the dump folder is known. FALSE
// (and nothing is written later) when the folder is empty or the texts do not fit.
BOOL PrepareEmergencyDump(const CString& strFolder);
// Inside the signal handler.
void WriteEmergencyDump(const EXCEPTION_POINTERS* pPointers, void* pThreadTag);
