#pragma once

#include "platform/win/Types.h"

// The records of a processor fault as the crash handler receives them: the fault's code and
// address, and the processor's registers at the fault.
inline constexpr DWORD EXCEPTION_MAXIMUM_PARAMETERS = 15;
inline constexpr LONG EXCEPTION_EXECUTE_HANDLER = 1;

struct EXCEPTION_RECORD
{
    DWORD ExceptionCode;
    DWORD ExceptionFlags;
    EXCEPTION_RECORD* ExceptionRecord;
    LPVOID ExceptionAddress;
    DWORD NumberParameters;
    UINT_PTR ExceptionInformation[EXCEPTION_MAXIMUM_PARAMETERS];
};
using PEXCEPTION_RECORD = EXCEPTION_RECORD*;

// The general registers of the 64-bit processor, under their usual names.
struct CONTEXT
{
    DWORD ContextFlags;
    DWORD EFlags;
    ULONGLONG Rax, Rcx, Rdx, Rbx, Rsp, Rbp, Rsi, Rdi;
    ULONGLONG R8, R9, R10, R11, R12, R13, R14, R15;
    ULONGLONG Rip;
};
using PCONTEXT = CONTEXT*;

struct EXCEPTION_POINTERS
{
    PEXCEPTION_RECORD ExceptionRecord;
    PCONTEXT ContextRecord;
};
