#pragma once

#include <cstdarg>

#include "platform/win/Types.h"

// The calling thread's last error is the C library's errno: the platform functions leave their
// failures there, and FormatMessageA gives the system's text for it.
DWORD GetLastError();
void SetLastError(DWORD error);

using HLOCAL = HANDLE;

inline constexpr DWORD FORMAT_MESSAGE_ALLOCATE_BUFFER = 0x00000100;
inline constexpr DWORD FORMAT_MESSAGE_IGNORE_INSERTS = 0x00000200;
inline constexpr DWORD FORMAT_MESSAGE_FROM_SYSTEM = 0x00001000;

inline constexpr WORD LANG_NEUTRAL = 0x00;
inline constexpr WORD SUBLANG_DEFAULT = 0x01;
constexpr DWORD MAKELANGID(WORD primary, WORD sub)
{
    return static_cast<DWORD>((sub << 10) | primary);
}

// Only system texts (FORMAT_MESSAGE_FROM_SYSTEM); the language is ignored. The text ends with
// "\r\n" as the system's own texts do. With FORMAT_MESSAGE_ALLOCATE_BUFFER, buffer is a char**
// that receives a block the caller frees with LocalFree; otherwise a text that does not fit fails.
// Returns the number of characters written without the terminating zero, 0 on failure.
DWORD FormatMessageA(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId, LPSTR buffer, DWORD size,
                     va_list* arguments);
// Null on success.
HLOCAL LocalFree(HLOCAL memory);
