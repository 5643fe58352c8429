#include "platform/win/String.h"

#include <algorithm>
#include <cstring>

#include "platform/win/CRuntime.h"

namespace
{
bool IsSpace(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

char FoldAscii(char ch)
{
    return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
}

const char* OrEmpty(const char* text)
{
    return text ? text : "";
}
} // namespace

CString::CString(const char* text) : m_str(OrEmpty(text)) {}

CString::CString(const char* text, int length)
{
    if (text && length > 0)
        m_str.assign(text, static_cast<std::size_t>(length));
}

CString::CString(char ch, int repeat)
{
    if (repeat > 0)
        m_str.assign(static_cast<std::size_t>(repeat), ch);
}

CString& CString::operator=(const char* text)
{
    m_str = OrEmpty(text);
    return *this;
}

CString& CString::operator=(char ch)
{
    m_str.assign(1, ch);
    return *this;
}

CString& CString::operator+=(const CString& text)
{
    m_str += text.m_str;
    return *this;
}

CString& CString::operator+=(const char* text)
{
    m_str += OrEmpty(text);
    return *this;
}

CString& CString::operator+=(char ch)
{
    m_str += ch;
    return *this;
}

int CString::Compare(const char* text) const
{
    return std::strcmp(m_str.c_str(), OrEmpty(text));
}

int CString::CompareNoCase(const char* text) const
{
    const char* a = m_str.c_str();
    const char* b = OrEmpty(text);
    for (;; ++a, ++b)
    {
        const unsigned char ca = static_cast<unsigned char>(FoldAscii(*a));
        const unsigned char cb = static_cast<unsigned char>(FoldAscii(*b));
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
    }
}

int CString::Find(char ch, int start) const
{
    if (start < 0 || start >= GetLength())
        return -1;
    const std::size_t found = m_str.find(ch, static_cast<std::size_t>(start));
    return found == std::string::npos ? -1 : static_cast<int>(found);
}

int CString::Find(const char* text, int start) const
{
    if (start < 0 || start > GetLength())
        return -1;
    const std::size_t found = m_str.find(OrEmpty(text), static_cast<std::size_t>(start));
    return found == std::string::npos ? -1 : static_cast<int>(found);
}

int CString::ReverseFind(char ch) const
{
    const std::size_t found = m_str.rfind(ch);
    return found == std::string::npos ? -1 : static_cast<int>(found);
}

int CString::FindOneOf(const char* chars) const
{
    const std::size_t found = m_str.find_first_of(OrEmpty(chars));
    return found == std::string::npos ? -1 : static_cast<int>(found);
}

CString CString::Mid(int first) const
{
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const
{
    first = std::max(first, 0);
    count = std::max(count, 0);
    if (first >= GetLength())
        return CString();
    count = std::min(count, GetLength() - first);
    return CString(
        std::string_view(m_str).substr(static_cast<std::size_t>(first), static_cast<std::size_t>(count)));
}

CString CString::Left(int count) const
{
    return Mid(0, count);
}

CString CString::Right(int count) const
{
    count = std::clamp(count, 0, GetLength());
    return Mid(GetLength() - count, count);
}

CString CString::SpanIncluding(const char* chars) const
{
    const std::size_t end = m_str.find_first_not_of(OrEmpty(chars));
    return Left(end == std::string::npos ? GetLength() : static_cast<int>(end));
}

CString CString::SpanExcluding(const char* chars) const
{
    const std::size_t end = m_str.find_first_of(OrEmpty(chars));
    return Left(end == std::string::npos ? GetLength() : static_cast<int>(end));
}

CString CString::Tokenize(const char* delimiters, int& start) const
{
    if (start < 0 || start >= GetLength())
    {
        start = -1;
        return CString();
    }
    const std::string delims = OrEmpty(delimiters);
    const std::size_t first = m_str.find_first_not_of(delims, static_cast<std::size_t>(start));
    if (first == std::string::npos)
    {
        start = -1;
        return CString();
    }
    std::size_t end = m_str.find_first_of(delims, first);
    if (end == std::string::npos)
        end = m_str.size();
    start = static_cast<int>(std::min(end + 1, m_str.size()));
    return CString(std::string_view(m_str).substr(first, end - first));
}

CString& CString::MakeUpper()
{
    for (char& ch : m_str)
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<char>(ch - 'a' + 'A');
    return *this;
}

CString& CString::MakeLower()
{
    for (char& ch : m_str)
        ch = FoldAscii(ch);
    return *this;
}

CString& CString::MakeReverse()
{
    std::reverse(m_str.begin(), m_str.end());
    return *this;
}

CString& CString::Trim()
{
    return TrimRight().TrimLeft();
}

CString& CString::Trim(char ch)
{
    return TrimRight(ch).TrimLeft(ch);
}

CString& CString::Trim(const char* chars)
{
    return TrimRight(chars).TrimLeft(chars);
}

CString& CString::TrimLeft()
{
    const auto first = std::find_if_not(m_str.begin(), m_str.end(), IsSpace);
    m_str.erase(m_str.begin(), first);
    return *this;
}

CString& CString::TrimLeft(char ch)
{
    m_str.erase(0, std::min(m_str.find_first_not_of(ch), m_str.size()));
    return *this;
}

CString& CString::TrimLeft(const char* chars)
{
    m_str.erase(0, std::min(m_str.find_first_not_of(OrEmpty(chars)), m_str.size()));
    return *this;
}

CString& CString::TrimRight()
{
    while (!m_str.empty() && IsSpace(m_str.back()))
        m_str.pop_back();
    return *this;
}

CString& CString::TrimRight(char ch)
{
    while (!m_str.empty() && m_str.back() == ch)
        m_str.pop_back();
    return *this;
}

CString& CString::TrimRight(const char* chars)
{
    const std::size_t last = m_str.find_last_not_of(OrEmpty(chars));
    m_str.erase(last == std::string::npos ? 0 : last + 1);
    return *this;
}

int CString::Replace(char from, char to)
{
    int count = 0;
    for (char& ch : m_str)
        if (ch == from)
        {
            ch = to;
            ++count;
        }
    return count;
}

int CString::Replace(const char* from, const char* to)
{
    const std::string pattern = OrEmpty(from);
    if (pattern.empty())
        return 0;
    const std::string replacement = OrEmpty(to);
    std::string result;
    int count = 0;
    std::size_t position = 0;
    for (;;)
    {
        const std::size_t found = m_str.find(pattern, position);
        if (found == std::string::npos)
            break;
        result.append(m_str, position, found - position);
        result += replacement;
        position = found + pattern.size();
        ++count;
    }
    if (count > 0)
    {
        result.append(m_str, position, std::string::npos);
        m_str.swap(result);
    }
    return count;
}

int CString::Remove(char ch)
{
    const std::size_t before = m_str.size();
    m_str.erase(std::remove(m_str.begin(), m_str.end(), ch), m_str.end());
    return static_cast<int>(before - m_str.size());
}

int CString::Insert(int index, char ch)
{
    index = std::clamp(index, 0, GetLength());
    m_str.insert(static_cast<std::size_t>(index), 1, ch);
    return GetLength();
}

int CString::Insert(int index, const char* text)
{
    index = std::clamp(index, 0, GetLength());
    m_str.insert(static_cast<std::size_t>(index), OrEmpty(text));
    return GetLength();
}

int CString::Delete(int index, int count)
{
    index = std::max(index, 0);
    if (count > 0 && index < GetLength())
        m_str.erase(static_cast<std::size_t>(index), static_cast<std::size_t>(count));
    return GetLength();
}

void CString::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::FormatV(const char* format, va_list args)
{
    char small[256];
    va_list copy;
    va_copy(copy, args);
    const int needed = VsnprintfC(small, sizeof small, OrEmpty(format), copy);
    va_end(copy);
    if (needed < 0)
    {
        m_str.clear();
        return;
    }
    if (static_cast<std::size_t>(needed) < sizeof small)
    {
        m_str.assign(small, static_cast<std::size_t>(needed));
        return;
    }
    std::string result(static_cast<std::size_t>(needed), '\0');
    VsnprintfC(result.data(), result.size() + 1, OrEmpty(format), args);
    m_str.swap(result);
}

void CString::AppendFormat(const char* format, ...)
{
    CString appended;
    va_list args;
    va_start(args, format);
    appended.FormatV(format, args);
    va_end(args);
    m_str += appended.m_str;
}

char* CString::GetBuffer(int minLength)
{
    if (minLength > GetLength())
        m_str.resize(static_cast<std::size_t>(minLength), '\0');
    return m_str.data();
}

char* CString::GetBufferSetLength(int length)
{
    m_str.resize(static_cast<std::size_t>(std::max(length, 0)), '\0');
    return m_str.data();
}

void CString::ReleaseBuffer(int newLength)
{
    if (newLength < 0)
        newLength = static_cast<int>(std::strlen(m_str.c_str()));
    m_str.resize(std::min(static_cast<std::size_t>(newLength), m_str.size()));
}

CString operator+(const CString& a, const CString& b)
{
    CString result(a);
    result += b;
    return result;
}

CString operator+(const CString& a, const char* b)
{
    CString result(a);
    result += b;
    return result;
}

CString operator+(const char* a, const CString& b)
{
    CString result(a);
    result += b;
    return result;
}

CString operator+(const CString& a, char b)
{
    CString result(a);
    result += b;
    return result;
}

CString operator+(char a, const CString& b)
{
    CString result(a);
    result += b;
    return result;
}

bool operator==(const CString& a, const CString& b)
{
    return a.StdString() == b.StdString();
}
bool operator==(const CString& a, const char* b)
{
    return a.Compare(b) == 0;
}
bool operator==(const char* a, const CString& b)
{
    return b.Compare(a) == 0;
}
bool operator!=(const CString& a, const CString& b)
{
    return !(a == b);
}
bool operator!=(const CString& a, const char* b)
{
    return !(a == b);
}
bool operator!=(const char* a, const CString& b)
{
    return !(a == b);
}
bool operator<(const CString& a, const CString& b)
{
    return a.Compare(b) < 0;
}
bool operator<(const CString& a, const char* b)
{
    return a.Compare(b) < 0;
}
bool operator<(const char* a, const CString& b)
{
    return b.Compare(a) > 0;
}
bool operator>(const CString& a, const CString& b)
{
    return a.Compare(b) > 0;
}
bool operator>(const CString& a, const char* b)
{
    return a.Compare(b) > 0;
}
bool operator>(const char* a, const CString& b)
{
    return b.Compare(a) < 0;
}
bool operator<=(const CString& a, const CString& b)
{
    return a.Compare(b) <= 0;
}
bool operator>=(const CString& a, const CString& b)
{
    return a.Compare(b) >= 0;
}
