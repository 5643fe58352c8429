#pragma once

#include <cstddef>

#include "platform/win/Types.h"

// The shell's read stream on a file, as far as the program's file stream uses it.

using LPOLESTR = WCHAR*;

struct LARGE_INTEGER
{
    LONGLONG QuadPart;
};

struct ULARGE_INTEGER
{
    ULONGLONG QuadPart;
};

inline constexpr DWORD STGM_READ = 0x00000000u;
inline constexpr DWORD STGM_SHARE_DENY_WRITE = 0x00000020u;

inline constexpr DWORD STREAM_SEEK_SET = 0;
inline constexpr DWORD STREAM_SEEK_CUR = 1;
inline constexpr DWORD STREAM_SEEK_END = 2;

inline constexpr DWORD STATFLAG_DEFAULT = 0;
inline constexpr DWORD STATFLAG_NONAME = 1;
inline constexpr DWORD STGTY_STREAM = 2;

inline constexpr HRESULT STG_E_INVALIDFUNCTION = static_cast<HRESULT>(0x80030001u);
inline constexpr HRESULT STG_E_FILENOTFOUND = static_cast<HRESULT>(0x80030002u);
inline constexpr HRESULT STG_E_ACCESSDENIED = static_cast<HRESULT>(0x80030005u);
inline constexpr HRESULT STG_E_INVALIDFLAG = static_cast<HRESULT>(0x800300FFu);
inline constexpr HRESULT STG_E_READFAULT = static_cast<HRESULT>(0x8003001Eu);

struct STATSTG
{
    LPOLESTR pwcsName; // allocated with CoTaskMemAlloc; the caller frees it with CoTaskMemFree
    DWORD type;
    ULARGE_INTEGER cbSize;
};

class IStream
{
public:
    // Reads up to count bytes; *read (when not null) gets the number read, 0 at the end.
    virtual HRESULT Read(void* buffer, ULONG count, ULONG* read) = 0;
    // Positions before the start are refused with STG_E_INVALIDFUNCTION.
    virtual HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) = 0;
    virtual HRESULT Stat(STATSTG* stat, DWORD flags) = 0;
    // Drops the caller's reference; the stream closes with the last one.
    virtual ULONG Release() = 0;

protected:
    virtual ~IStream() = default;
};

// Opens an existing regular file for reading; the path is Windows-1252 with "/" separators.
// Only STGM_READ is served; the share modes cannot be enforced here and are accepted as given.
HRESULT SHCreateStreamOnFileA(LPCSTR path, DWORD mode, IStream** stream);

LPVOID CoTaskMemAlloc(std::size_t size);
void CoTaskMemFree(LPVOID memory);
