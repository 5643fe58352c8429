#include "foundation/Base64.h"

#include <climits>
#include <new>

#include "foundation/Logger.h"

namespace
{
constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr BYTE NOT_IN_ALPHABET = 64;

struct CDecodeTable
{
    BYTE values[256];
    constexpr CDecodeTable() : values()
    {
        for (int i = 0; i < 256; ++i)
            values[i] = NOT_IN_ALPHABET;
        for (int i = 0; i < 64; ++i)
            values[static_cast<unsigned char>(ALPHABET[i])] = static_cast<BYTE>(i);
    }
};
constexpr CDecodeTable DECODE_TABLE;

unsigned SixBits(char ch)
{
    return DECODE_TABLE.values[static_cast<unsigned char>(ch)] & 0x3Fu;
}
} // namespace

int Base64EncodedLength(int count)
{
    if (count < 0)
        return -1;
    const long long length = 4LL * ((static_cast<long long>(count) + 2) / 3);
    return length > INT_MAX ? -1 : static_cast<int>(length);
}

CString Base64Encode(const BYTE* bytes, int count)
{
    const int length = Base64EncodedLength(count);
    if (!bytes || length <= 0)
    {
        if (length < 0)
            LogMessage("[Base64Encode] Cannot encode %d bytes", count);
        return CString();
    }
    try
    {
        CString text;
        char* out = text.GetBufferSetLength(length);
        int o = 0;
        for (int i = 0; i < count; i += 3)
        {
            const int left = count - i;
            const unsigned group = static_cast<unsigned>(bytes[i]) << 16 |
                                   (left > 1 ? static_cast<unsigned>(bytes[i + 1]) << 8 : 0u) |
                                   (left > 2 ? static_cast<unsigned>(bytes[i + 2]) : 0u);
            out[o++] = ALPHABET[group >> 18 & 0x3F];
            out[o++] = ALPHABET[group >> 12 & 0x3F];
            out[o++] = left > 1 ? ALPHABET[group >> 6 & 0x3F] : '=';
            out[o++] = left > 2 ? ALPHABET[group & 0x3F] : '=';
        }
        text.ReleaseBuffer(length);
        return text;
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[Base64Encode] Out of memory for %d bytes", count);
        return CString();
    }
}

BYTE* Base64Decode(const char* text, int length, int* byteCount)
{
    if (!text || length <= 0 || !byteCount)
        return nullptr;
    long long count = static_cast<long long>(length) * 6 / 8;
    if (length >= 2 && text[length - 2] == '=')
        count -= 2;
    else if (text[length - 1] == '=')
        count -= 1;
    if (count < 0)
        count = 0;
    BYTE* bytes = new (std::nothrow) BYTE[static_cast<std::size_t>(count) + 1];
    if (!bytes)
    {
        LogMessage("[Base64Decode] Out of memory for %lld bytes", count);
        return nullptr;
    }
    long long o = 0;
    for (int i = 0; i < length && o < count; i += 4)
    {
        unsigned group = 0;
        for (int j = 0; j < 4; ++j)
            group = group << 6 | (i + j < length ? SixBits(text[i + j]) : 0u);
        for (int shift = 16; shift >= 0 && o < count; shift -= 8)
            bytes[o++] = static_cast<BYTE>(group >> shift);
    }
    *byteCount = static_cast<int>(count);
    return bytes;
}
