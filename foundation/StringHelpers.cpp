#include "foundation/StringHelpers.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "foundation/CommonStreamInterface.h"
#include "foundation/Logger.h"
#include "platform/win/CodePage.h"

namespace
{
constexpr WCHAR GREEK_SMALL_MU = 0x03BC;
constexpr char MICRO_SIGN = '\xB5';
constexpr int COMPARED_NAME_LENGTH = 19;

char FoldAscii(char ch)
{
    return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
}

bool HasPrefix(const CString& text, const CString& prefix)
{
    return text.GetLength() >= prefix.GetLength() &&
           std::memcmp(text.GetString(), prefix.GetString(), static_cast<std::size_t>(prefix.GetLength())) ==
               0;
}

bool HasSuffix(const CString& text, const CString& suffix)
{
    return text.GetLength() >= suffix.GetLength() &&
           std::memcmp(text.GetString() + text.GetLength() - suffix.GetLength(), suffix.GetString(),
                       static_cast<std::size_t>(suffix.GetLength())) == 0;
}

// Little-endian UTF-16 bytes as text, up to the first zero unit; an odd last byte is ignored.
CString WideBytesToText(const std::vector<unsigned char>& bytes)
{
    std::u16string units;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    {
        const auto unit = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
        if (unit == 0)
            break;
        units += unit;
    }
    return Utf16ToAnsi(units);
}

LONGLONG Remaining(const CCommonStreamInterface& stream)
{
    const LONGLONG position = stream.GetPosition();
    if (position < 0 || position >= stream.GetLength())
        return 0;
    return stream.GetLength() - position;
}

std::int32_t LittleEndian32(const unsigned char* bytes)
{
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
        (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24));
}
} // namespace

CString TrimString(CString text)
{
    return text.Trim();
}

void SplitString(CString text, CString delimiters, CStringArray* out)
{
    if (!out)
        return;
    int first = -1;
    for (int i = 0; i <= text.GetLength(); ++i)
    {
        const bool bDelimiter = i == text.GetLength() || delimiters.Find(text[i]) >= 0;
        if (!bDelimiter && first < 0)
            first = i;
        else if (bDelimiter && first >= 0)
        {
            out->Add(text.Mid(first, i - first));
            first = -1;
        }
    }
}

CStringArray* SplitAtText(CString text, CString separator)
{
    try
    {
        auto* fields = new CStringArray;
        if (text.IsEmpty())
            return fields;
        if (separator.IsEmpty())
        {
            fields->Add(text);
            return fields;
        }
        int start = 0;
        for (;;)
        {
            const int found = text.Find(separator, start);
            if (found < 0)
            {
                fields->Add(text.Mid(start));
                return fields;
            }
            fields->Add(text.Mid(start, found - start));
            start = found + separator.GetLength();
        }
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[SplitAtText] Out of memory splitting a text of %d characters", text.GetLength());
        return nullptr;
    }
}

CString GetField(CString text, int index, CString separator)
{
    if (text.IsEmpty() || separator.IsEmpty() || index < 0)
        return text;
    for (int i = 0; i < index; ++i)
    {
        const int found = text.Find(separator);
        if (found < 0)
            return CString();
        text = text.Mid(found + separator.GetLength());
    }
    const int found = text.Find(separator);
    return found < 0 ? text : text.Left(found);
}

bool SplitAtMarker(CString text, CString marker, CString* before, CString* after, bool bFirst)
{
    int position = -1;
    if (marker.IsEmpty())
        position = bFirst ? 0 : text.GetLength();
    else if (bFirst)
        position = text.Find(marker);
    else
        for (int found = text.Find(marker); found >= 0; found = text.Find(marker, found + marker.GetLength()))
            position = found;
    if (position < 0)
        return false;
    if (before)
        *before = text.Left(position);
    if (after)
        *after = text.Mid(position + marker.GetLength());
    return true;
}

CString GetTextBetween(CString text, CString start, CString end, bool bLastChar, char ch)
{
    const int found = bLastChar ? text.ReverseFind(ch) : text.Find(start);
    if (found < 0)
        return CString();
    const int begin = found + start.GetLength();
    const int stop = end.IsEmpty() ? -1 : text.Find(end, begin);
    CString between = stop < 0 ? text.Mid(begin) : text.Mid(begin, stop - begin);
    return between.Trim();
}

bool StartsWith(CString text, CString prefix, bool bCaseSensitive, CString* rest, CString removeChars)
{
    if (!bCaseSensitive)
    {
        text.MakeLower();
        prefix.MakeLower();
    }
    if (!HasPrefix(text, prefix))
        return false;
    if (rest)
    {
        CString remainder = text.Mid(prefix.GetLength());
        for (int i = 0; i < removeChars.GetLength(); ++i)
            remainder.Remove(removeChars[i]);
        *rest = remainder;
    }
    return true;
}

bool EndsWith(CString text, CString suffix, bool bCaseSensitive, CString* before)
{
    if (!bCaseSensitive)
    {
        text.MakeLower();
        suffix.MakeLower();
    }
    if (!HasSuffix(text, suffix))
        return false;
    if (before)
        *before = text.Left(text.GetLength() - suffix.GetLength());
    return true;
}

CString StripSuffix(CString text, CString suffix)
{
    if (text.GetLength() > suffix.GetLength() && HasSuffix(text, suffix))
        return text.Left(text.GetLength() - suffix.GetLength());
    return CString();
}

CString ReplaceAll(CString text, CString pattern, CString replacement)
{
    text.Replace(pattern, replacement);
    return text;
}

CString ReplaceRange(CString text, int first, int last, CString replacement)
{
    const CString tail = last < text.GetLength() ? text.Mid(last + 1) : CString();
    return text.Left(first) + replacement + tail;
}

int CountChar(CString text, char ch)
{
    return static_cast<int>(std::count(text.StdString().begin(), text.StdString().end(), ch));
}

int CountOccurrences(CString text, CString pattern)
{
    if (pattern.IsEmpty())
        return 0;
    int count = 0;
    for (int found = text.Find(pattern); found >= 0; found = text.Find(pattern, found + 1))
        ++count;
    return count;
}

int FindMatchingParenthesis(const char* text, int pos)
{
    if (!text || pos < 0)
        return -1;
    const int length = static_cast<int>(std::strlen(text));
    if (pos >= length || (text[pos] != '(' && text[pos] != ')'))
        return -1;
    const bool bForward = text[pos] == '(';
    const char opening = bForward ? '(' : ')';
    const char closing = bForward ? ')' : '(';
    int depth = 0;
    for (int i = pos; i >= 0 && i < length; i += bForward ? 1 : -1)
    {
        if (text[i] == opening)
            ++depth;
        else if (text[i] == closing && --depth == 0)
            return i;
    }
    return -1;
}

bool MatchWildcard(const char* text, const char* pattern)
{
    if (!text || !pattern)
        return false;
    // The pattern after the last "*" seen, and the text position it is being tried at.
    const char* afterStar = nullptr;
    const char* tried = nullptr;
    while (*text)
    {
        if (*pattern == '*')
        {
            afterStar = ++pattern;
            tried = text;
        }
        else if (*pattern != '\0' && (*pattern == '?' || *pattern == *text))
        {
            ++pattern;
            ++text;
        }
        else if (afterStar)
        {
            pattern = afterStar;
            text = ++tried;
        }
        else
            return false;
    }
    while (*pattern == '*')
        ++pattern;
    return *pattern == '\0';
}

CString TrimTrailingZeros(CString number)
{
    if (number.Find('.') < 0 || number.FindOneOf("eE") >= 0)
        return number;
    number.TrimRight('0');
    if (!number.IsEmpty() && number[number.GetLength() - 1] == '.')
        number.Delete(number.GetLength() - 1);
    return number.IsEmpty() ? CString("0") : number;
}

char* NarrowWideText(const WCHAR* src, char* dst)
{
    if (!src || !dst)
        return nullptr;
    int i = 0;
    for (; src[i] != 0; ++i)
        dst[i] = src[i] == GREEK_SMALL_MU ? MICRO_SIGN : static_cast<char>(src[i] & 0xFF);
    dst[i] = '\0';
    return dst;
}

void ReverseText(CString& text)
{
    text.MakeReverse();
}

int CompareNames(const char* a, const char* b)
{
    a = a ? a : "";
    b = b ? b : "";
    for (int i = 0; i < COMPARED_NAME_LENGTH; ++i)
    {
        const auto ca = static_cast<unsigned char>(FoldAscii(a[i]));
        const auto cb = static_cast<unsigned char>(FoldAscii(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
    }
    return 0;
}

CString ReadWideString(CCommonStreamInterface* stream, int charCount)
{
    if (!stream || !stream->IsOpen())
        return CString();
    if (charCount == -1)
    {
        unsigned char count[4] = {};
        stream->Read(count, 4, false);
        charCount = LittleEndian32(count);
    }
    if (charCount <= 0)
        return CString();
    // Units beyond the end read as zero, so reading only what remains gives the same text and
    // leaves the stream at the same place without a buffer sized by a damaged count.
    const auto byteCount = static_cast<unsigned>(std::min<LONGLONG>(2LL * charCount, Remaining(*stream)));
    try
    {
        std::vector<unsigned char> bytes(byteCount + 1u, 0);
        stream->Read(bytes.data(), byteCount, false);
        return WideBytesToText(bytes);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[ReadWideString] Out of memory for %d characters", charCount);
        return CString();
    }
}

CString ReadSizedWideString(CCommonStreamInterface* stream, bool bSwapBytes, bool bReverseText)
{
    if (!stream || !stream->IsOpen())
        return CString();
    const LONGLONG start = stream->GetPosition();
    unsigned char count[4] = {};
    const unsigned got = stream->Read(count, 4, bSwapBytes);
    const std::int32_t byteCount = LittleEndian32(count);
    if (got != 4 || byteCount < 0 || stream->GetPosition() + byteCount > stream->GetLength())
    {
        stream->Seek(start, 0);
        return CString();
    }
    try
    {
        std::vector<unsigned char> bytes(static_cast<std::size_t>(byteCount) + 1u, 0);
        stream->Read(bytes.data(), static_cast<unsigned>(byteCount), bSwapBytes);
        bytes.resize(static_cast<std::size_t>(byteCount));
        CString text = WideBytesToText(bytes);
        if (bReverseText)
            ReverseText(text);
        return text;
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[ReadSizedWideString] Out of memory for a text of %d bytes", byteCount);
        stream->Seek(start, 0);
        return CString();
    }
}
