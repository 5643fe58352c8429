#include "platform/win/LastError.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/win/CRuntime.h"

DWORD GetLastError()
{
    return static_cast<DWORD>(errno);
}

void SetLastError(DWORD error)
{
    errno = static_cast<int>(error);
}

DWORD FormatMessageA(DWORD flags, LPCVOID, DWORD messageId, DWORD, LPSTR buffer, DWORD size, va_list*)
{
    if (!(flags & FORMAT_MESSAGE_FROM_SYSTEM) || !buffer)
        return 0;
    char systemText[256] = {};
    // The GNU strerror_r may return a static text instead of filling the buffer.
    const char* text = strerror_r(static_cast<int>(messageId), systemText, sizeof systemText);
    char message[300];
    const int length = SnprintfC(message, sizeof message, "%s\r\n", text);
    if (length <= 0)
        return 0;
    if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER)
    {
        char* block = static_cast<char*>(std::malloc(static_cast<std::size_t>(length) + 1));
        if (!block)
            return 0;
        std::memcpy(block, message, static_cast<std::size_t>(length) + 1);
        *reinterpret_cast<char**>(buffer) = block;
        return static_cast<DWORD>(length);
    }
    if (static_cast<DWORD>(length) >= size)
        return 0;
    std::memcpy(buffer, message, static_cast<std::size_t>(length) + 1);
    return static_cast<DWORD>(length);
}

HLOCAL LocalFree(HLOCAL memory)
{
    std::free(memory);
    return nullptr;
}
