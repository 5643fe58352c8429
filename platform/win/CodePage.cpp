#include "platform/win/CodePage.h"

#include <cstring>

namespace
{
constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;
constexpr char32_t GREEK_SMALL_MU = 0x03BC;
constexpr unsigned char MICRO_SIGN = 0xB5;

// Windows-1252 bytes 0x80 to 0x9F; the five bytes the code page leaves undefined map to the C1
// controls of the same value, so that every byte survives a round trip.
constexpr char16_t WINDOWS_1252_HIGH_CONTROLS[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Code page 437 bytes 0x80 to 0xFF as Windows-1252 bytes.
constexpr unsigned char OEM_437_HIGH_TO_1252[128] = {
    0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0xE5, 0xE7, 0xEA, 0xEB, 0xE8, 0xEF, 0xEE, 0xEC, 0xC4, 0xC5,
    0xC9, 0xE6, 0xC6, 0xF4, 0xF6, 0xF2, 0xFB, 0xF9, 0xFF, 0xD6, 0xDC, 0xA2, 0xA3, 0xA5, 0x50, 0x83,
    0xE1, 0xED, 0xF3, 0xFA, 0xF1, 0xD1, 0xAA, 0xBA, 0xBF, 0x2D, 0xAC, 0xBD, 0xBC, 0xA1, 0xAB, 0xBB,
    0x23, 0x23, 0x23, 0x7C, 0x2B, 0x2B, 0x2B, 0x2B, 0x2B, 0x2B, 0x7C, 0x2B, 0x2B, 0x2B, 0x2B, 0x2B,
    0x2B, 0x2B, 0x2B, 0x2B, 0x2D, 0x2B, 0x2B, 0x2B, 0x2B, 0x2B, 0x2B, 0x2B, 0x2B, 0x3D, 0x2B, 0x2B,
    0x2B, 0x2B, 0x2B, 0x2B, 0x2B, 0x2B, 0x2B, 0x2B, 0x2B, 0x2B, 0x2B, 0x23, 0x23, 0x23, 0x23, 0x23,
    0x61, 0xDF, 0x47, 0x70, 0x53, 0x73, 0xB5, 0x74, 0x46, 0x54, 0x4F, 0x64, 0x38, 0x66, 0x65, 0x6E,
    0x3D, 0xB1, 0x3E, 0x3C, 0x28, 0x29, 0xF7, 0x7E, 0xB0, 0xB7, 0xB7, 0x76, 0x6E, 0xB2, 0x23, 0xA0};

bool IsWindows1252(UINT codePage)
{
    return codePage == CP_ACP || codePage == CP_WINDOWS_1252;
}

char16_t DecodeWindows1252(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return WINDOWS_1252_HIGH_CONTROLS[byte - 0x80];
    return byte;
}

// The byte of a code point in Windows-1252, or -1 when the code page has none.
int EncodeWindows1252(char32_t codePoint)
{
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<int>(codePoint);
    if (codePoint == GREEK_SMALL_MU)
        return MICRO_SIGN;
    for (int i = 0; i < 32; ++i)
        if (WINDOWS_1252_HIGH_CONTROLS[i] == codePoint)
            return 0x80 + i;
    return -1;
}

// Decodes one UTF-8 sequence at text[0..length); an invalid sequence gives U+FFFD and consumes its
// maximal valid prefix (at least one byte).
char32_t DecodeUtf8(const unsigned char* text, int length, int& consumed)
{
    const unsigned char lead = text[0];
    consumed = 1;
    if (lead < 0x80)
        return lead;
    int needed = 0;
    char32_t codePoint = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF)
    {
        needed = 1;
        codePoint = lead & 0x1F;
    }
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        needed = 2;
        codePoint = lead & 0x0F;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        needed = 3;
        codePoint = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    }
    else
        return REPLACEMENT_CHARACTER;
    for (int i = 1; i <= needed; ++i)
    {
        if (i >= length || text[i] < low || text[i] > high)
            return REPLACEMENT_CHARACTER;
        codePoint = (codePoint << 6) | (text[i] & 0x3F);
        consumed = i + 1;
        low = 0x80;
        high = 0xBF;
    }
    return codePoint;
}

// Decodes one UTF-16 code point; a lone surrogate comes back as itself.
char32_t DecodeUtf16(const WCHAR* text, int length, int& consumed)
{
    const char32_t unit = text[0];
    consumed = 1;
    if (unit >= 0xD800 && unit <= 0xDBFF && length > 1 && text[1] >= 0xDC00 && text[1] <= 0xDFFF)
    {
        consumed = 2;
        return 0x10000 + ((unit - 0xD800) << 10) + (text[1] - 0xDC00);
    }
    return unit;
}

bool IsSurrogate(char32_t codePoint)
{
    return codePoint >= 0xD800 && codePoint <= 0xDFFF;
}

// Collects output units, counting only when there is no buffer, and remembers an overflow.
template <class UNIT> class COutput
{
public:
    COutput(UNIT* buffer, int capacity) : m_buffer(buffer), m_capacity(capacity) {}

    void Put(UNIT unit)
    {
        if (m_buffer)
        {
            if (m_count >= m_capacity)
            {
                m_bOverflow = true;
                return;
            }
            m_buffer[m_count] = unit;
        }
        ++m_count;
    }
    int Result() const { return m_bOverflow ? 0 : m_count; }

private:
    UNIT* m_buffer;
    int m_capacity;
    int m_count = 0;
    bool m_bOverflow = false;
};

void PutUtf16(COutput<WCHAR>& out, char32_t codePoint)
{
    if (codePoint >= 0x10000)
    {
        codePoint -= 0x10000;
        out.Put(static_cast<WCHAR>(0xD800 + (codePoint >> 10)));
        out.Put(static_cast<WCHAR>(0xDC00 + (codePoint & 0x3FF)));
    }
    else
        out.Put(static_cast<WCHAR>(codePoint));
}

void PutUtf8(COutput<char>& out, char32_t codePoint)
{
    if (IsSurrogate(codePoint))
        codePoint = REPLACEMENT_CHARACTER;
    if (codePoint < 0x80)
        out.Put(static_cast<char>(codePoint));
    else if (codePoint < 0x800)
    {
        out.Put(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.Put(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
    else if (codePoint < 0x10000)
    {
        out.Put(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.Put(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.Put(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
    else
    {
        out.Put(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.Put(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.Put(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.Put(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

int WideLength(LPCWSTR text)
{
    int length = 0;
    while (text[length] != 0)
        ++length;
    return length;
}
} // namespace

int MultiByteToWideChar(UINT codePage, DWORD, LPCSTR src, int srcLength, LPWSTR dst, int dstLength)
{
    if (!src || srcLength == 0 || srcLength < -1 || dstLength < 0 || (dstLength > 0 && !dst))
        return 0;
    if (!IsWindows1252(codePage) && codePage != CP_UTF8)
        return 0;
    if (srcLength == -1)
        srcLength = static_cast<int>(std::strlen(src)) + 1;
    const auto* bytes = reinterpret_cast<const unsigned char*>(src);
    COutput<WCHAR> out(dstLength > 0 ? dst : nullptr, dstLength);
    for (int i = 0; i < srcLength;)
    {
        if (IsWindows1252(codePage))
        {
            out.Put(DecodeWindows1252(bytes[i]));
            ++i;
            continue;
        }
        int consumed = 1;
        PutUtf16(out, DecodeUtf8(bytes + i, srcLength - i, consumed));
        i += consumed;
    }
    return out.Result();
}

int WideCharToMultiByte(UINT codePage, DWORD, LPCWSTR src, int srcLength, LPSTR dst, int dstLength,
                        LPCSTR defaultChar, LPBOOL usedDefault)
{
    if (!src || srcLength == 0 || srcLength < -1 || dstLength < 0 || (dstLength > 0 && !dst))
        return 0;
    if (!IsWindows1252(codePage) && codePage != CP_UTF8)
        return 0;
    // As on the original platform, UTF-8 has no default character.
    if (codePage == CP_UTF8 && (defaultChar || usedDefault))
        return 0;
    if (srcLength == -1)
        srcLength = WideLength(src) + 1;
    const char fallback = (defaultChar && *defaultChar) ? *defaultChar : '?';
    bool bUsedDefault = false;
    COutput<char> out(dstLength > 0 ? dst : nullptr, dstLength);
    for (int i = 0; i < srcLength;)
    {
        int consumed = 1;
        const char32_t codePoint = DecodeUtf16(src + i, srcLength - i, consumed);
        i += consumed;
        if (codePage == CP_UTF8)
        {
            PutUtf8(out, codePoint);
            continue;
        }
        const int byte = EncodeWindows1252(codePoint);
        if (byte < 0)
        {
            bUsedDefault = true;
            out.Put(fallback);
        }
        else
            out.Put(static_cast<char>(byte));
    }
    if (usedDefault)
        *usedDefault = bUsedDefault ? TRUE : FALSE;
    return out.Result();
}

std::string AnsiToUtf8(const CString& text)
{
    std::string result;
    result.reserve(static_cast<std::size_t>(text.GetLength()));
    for (int i = 0; i < text.GetLength(); ++i)
    {
        const char16_t unit = DecodeWindows1252(static_cast<unsigned char>(text[i]));
        if (unit < 0x80)
        {
            result += static_cast<char>(unit);
            continue;
        }
        char bytes[4];
        COutput<char> encoded(bytes, 4);
        PutUtf8(encoded, unit);
        result.append(bytes, static_cast<std::size_t>(encoded.Result()));
    }
    return result;
}

CString Utf8ToAnsi(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const int length = static_cast<int>(text.size());
    for (int i = 0; i < length;)
    {
        int consumed = 1;
        const int byte = EncodeWindows1252(DecodeUtf8(bytes + i, length - i, consumed));
        result += byte < 0 ? '?' : static_cast<char>(byte);
        i += consumed;
    }
    return CString(result);
}

BOOL SystemTextToAnsi(std::string_view systemText, CString* pText)
{
    const CString text = Utf8ToAnsi(systemText);
    if (pText)
        *pText = text;
    return AnsiToUtf8(text) == systemText ? TRUE : FALSE;
}

std::u16string AnsiToUtf16(const CString& text)
{
    std::u16string result(static_cast<std::size_t>(text.GetLength()), u'\0');
    for (int i = 0; i < text.GetLength(); ++i)
        result[static_cast<std::size_t>(i)] = DecodeWindows1252(static_cast<unsigned char>(text[i]));
    return result;
}

CString Utf16ToAnsi(std::u16string_view text)
{
    std::string result;
    result.reserve(text.size());
    const int length = static_cast<int>(text.size());
    for (int i = 0; i < length;)
    {
        int consumed = 1;
        const int byte = EncodeWindows1252(DecodeUtf16(text.data() + i, length - i, consumed));
        result += byte < 0 ? '?' : static_cast<char>(byte);
        i += consumed;
    }
    return CString(result);
}

BOOL OemToCharBuffA(LPCSTR src, LPSTR dst, DWORD length)
{
    if (!src || !dst)
        return FALSE;
    for (DWORD i = 0; i < length; ++i)
    {
        const unsigned char byte = static_cast<unsigned char>(src[i]);
        dst[i] = static_cast<char>(byte < 0x80 ? byte : OEM_437_HIGH_TO_1252[byte - 0x80]);
    }
    return TRUE;
}
