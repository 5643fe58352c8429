#include "foundation/CommonStreamInterface.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "foundation/Logger.h"

namespace
{
// ReadString reads long lines in chunks of this many characters.
constexpr int READ_STRING_CHUNK = 128;
} // namespace

bool CCommonStreamInterface::ReadByte(char* out, bool bReverseBytes)
{
    return IsOpen() && out && Read(out, 1, bReverseBytes) == 1;
}

bool CCommonStreamInterface::ReadExactly(void* pBuffer, std::size_t bytes)
{
    constexpr std::size_t PIECE_BYTES = std::size_t{1} << 30;
    auto* pOut = static_cast<char*>(pBuffer);
    for (std::size_t done = 0; done < bytes;)
    {
        const auto piece = static_cast<unsigned>(std::min(PIECE_BYTES, bytes - done));
        if (Read(pOut + done, piece) != piece)
            return false;
        done += piece;
    }
    return true;
}

bool CCommonStreamInterface::ReadNumber(void* pDestination, unsigned count, bool bBigEndian)
{
    return IsOpen() && pDestination && Read(pDestination, count, bBigEndian) == count;
}

bool CCommonStreamInterface::ReadInt16(short* pDestination, bool bBigEndian)
{
    return ReadNumber(pDestination, sizeof(short), bBigEndian);
}

bool CCommonStreamInterface::ReadInt32(int* pDestination, bool bBigEndian)
{
    return ReadNumber(pDestination, sizeof(int), bBigEndian);
}

bool CCommonStreamInterface::ReadInt32(float* pDestination, bool bBigEndian)
{
    return ReadNumber(pDestination, sizeof(float), bBigEndian);
}

bool CCommonStreamInterface::ReadDouble(double* pDestination, bool bBigEndian)
{
    return ReadNumber(pDestination, sizeof(double), bBigEndian);
}

int CCommonStreamInterface::ReadLineBytes(char* buffer, int n, bool bKeepLineEnd)
{
    int stored = 0;
    while (stored < n)
    {
        char ch = 0;
        if (!ReadByte(&ch))
            return stored == 0 ? -1 : stored;
        if (ch == '\n' || ch == '\r')
        {
            char next = 0;
            if (ch == '\r' && ReadByte(&next) && next != '\n')
                Seek(-1, 1);
            if (bKeepLineEnd)
                buffer[stored++] = '\n';
            return stored;
        }
        buffer[stored++] = ch;
    }
    return stored;
}

char* CCommonStreamInterface::ReadLine(char* buffer, int max)
{
    if (!IsOpen() || !buffer)
        return nullptr;
    const bool bKeepLineEnd = max < 0;
    const int n = max == INT_MIN ? INT_MAX : (max < 0 ? -max : max);
    if (n == 0)
    {
        buffer[0] = '\0';
        return buffer;
    }
    const int stored = ReadLineBytes(buffer, n, bKeepLineEnd);
    if (stored < 0)
        return nullptr;
    buffer[stored] = '\0';
    return buffer;
}

bool CCommonStreamInterface::ReadString(CString& line)
{
    if (!IsOpen())
        return false;
    line.Empty();
    std::string text;
    char chunk[READ_STRING_CHUNK + 1];
    bool bRead = false;
    try
    {
        for (;;)
        {
            const int stored = ReadLineBytes(chunk, READ_STRING_CHUNK, true);
            if (stored < 0)
                break;
            bRead = true;
            text.append(chunk, static_cast<std::size_t>(stored));
            if (stored < READ_STRING_CHUNK || chunk[stored - 1] == '\n')
                break;
        }
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        line = CString(text);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CCommonStreamInterface::ReadString] Out of memory after %zu characters", text.size());
        return false;
    }
    return bRead;
}

bool CCommonStreamInterface::FindText(const char* text)
{
    if (!text || !*text)
        return false;
    const std::size_t length = std::strlen(text);
    if (length > UINT_MAX)
        return false;
    std::vector<char> window;
    try
    {
        window.resize(length);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CCommonStreamInterface::FindText] Out of memory for a text of %zu characters", length);
        return false;
    }
    if (Read(window.data(), static_cast<unsigned>(length), false) != length)
        return false;
    while (std::memcmp(window.data(), text, length) != 0)
    {
        char ch = 0;
        if (!ReadByte(&ch))
            return false;
        std::memmove(window.data(), window.data() + 1, length - 1);
        window[length - 1] = ch;
    }
    return true;
}

LONGLONG CCommonStreamInterface::SeekTarget(LONGLONG position, LONGLONG length, LONGLONG offset, int origin)
{
    ULONGLONG base = 0;
    switch (origin)
    {
    case 0:
        break;
    case 1:
        base = static_cast<ULONGLONG>(position);
        break;
    case 2:
        base = static_cast<ULONGLONG>(length);
        break;
    default:
        return position;
    }
    return static_cast<LONGLONG>(base + static_cast<ULONGLONG>(offset));
}
