#pragma once

#include <cerrno>
#include <cstddef>

#include "platform/win/KernelObject.h"
#include "platform/win/Types.h"

// Named shared memory backed by no file, common to every process of the same user: the name
// reaches the system with the user's id in it, and the memory is readable and writable by that
// user alone (mode 0600). As on the system the program was designed for, the memory lives while a
// handle or a view of it exists in some process, and a process that ends without closing them
// (a crash) leaves nothing behind that a later process would join: the next one to create the
// name gets fresh zeroed memory.

inline constexpr DWORD PAGE_READONLY = 0x02;
inline constexpr DWORD PAGE_READWRITE = 0x04;
inline constexpr DWORD FILE_MAP_WRITE = 0x0002;
inline constexpr DWORD FILE_MAP_READ = 0x0004;
inline constexpr DWORD FILE_MAP_ALL_ACCESS = 0x000F001F;
// What GetLastError reports after CreateFileMappingA found the name in use.
inline constexpr DWORD ERROR_ALREADY_EXISTS = EEXIST;

// Only memory without a file (hFile INVALID_HANDLE_VALUE) and with a name. The size of a new
// mapping is sizeHigh:sizeLow bytes, zero-filled; when the name is in use the existing mapping is
// returned, whatever its size, and GetLastError gives ERROR_ALREADY_EXISTS (0 otherwise). Null on
// failure.
HANDLE CreateFileMappingA(HANDLE hFile, LPSECURITY_ATTRIBUTES attributes, DWORD protect, DWORD sizeHigh,
                          DWORD sizeLow, LPCSTR name);
// The mapping of the name when some process holds it; null (ENOENT) otherwise.
HANDLE OpenFileMappingA(DWORD desiredAccess, BOOL bInheritHandle, LPCSTR name);
// Maps bytes of the mapping from the offset (a multiple of the page size); 0 bytes maps all of it
// from the offset. Null when the range lies beyond the mapping or the access is not allowed. The
// view keeps the mapping alive after its handle is closed.
LPVOID MapViewOfFile(HANDLE hMapping, DWORD desiredAccess, DWORD offsetHigh, DWORD offsetLow,
                     std::size_t bytes);
// FALSE for an address that is not the start of a view.
BOOL UnmapViewOfFile(LPCVOID address);
