#include "platform/win/PrivateProfile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/File.h"
#include "platform/win/SafeSave.h"
#include "platform/win/SystemPath.h"

namespace
{

std::recursive_mutex& HandlersMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

std::map<std::string, CPrivateProfileHandler*>& Handlers()
{
    static std::map<std::string, CPrivateProfileHandler*> handlers;
    return handlers;
}

const char* const BLANKS = " \t\r\n\v\f";

std::string Trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(BLANKS);
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(BLANKS) - first + 1);
}

bool EqualNoCase(const std::string& a, const char* b)
{
    const std::size_t length = std::strlen(b);
    if (a.size() != length)
        return false;
    for (std::size_t i = 0; i < length; ++i)
    {
        const auto lower = [](char ch)
        { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

std::vector<std::string> ReadLines(const char* fileName)
{
    std::vector<std::string> lines;
    std::ifstream in(SystemPath(fileName), std::ios::binary);
    std::string line;
    while (std::getline(in, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The name of a "[name]" line.
std::optional<std::string> SectionOfLine(const std::string& line)
{
    const std::string text = Trimmed(line);
    if (text.empty() || text[0] != '[')
        return std::nullopt;
    const std::size_t end = text.find(']');
    return Trimmed(text.substr(1, end == std::string::npos ? std::string::npos : end - 1));
}

bool SplitKeyLine(const std::string& line, std::string* key, std::string* value)
{
    const std::size_t separator = line.find('=');
    if (separator == std::string::npos)
        return false;
    *key = Trimmed(line.substr(0, separator));
    *value = Trimmed(line.substr(separator + 1));
    return true;
}

// Index of the first line of the section's header and one past its last line; npos when absent.
std::pair<std::size_t, std::size_t> FindSection(const std::vector<std::string>& lines, const char* section)
{
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        const auto name = SectionOfLine(lines[i]);
        if (!name || !EqualNoCase(*name, section))
            continue;
        std::size_t end = i + 1;
        while (end < lines.size() && !SectionOfLine(lines[end]))
            ++end;
        return {i, end};
    }
    return {std::string::npos, std::string::npos};
}

std::optional<std::string> FindValue(const char* section, const char* key, const char* fileName)
{
    const std::vector<std::string> lines = ReadLines(fileName);
    const auto [first, end] = FindSection(lines, section);
    if (first == std::string::npos)
        return std::nullopt;
    for (std::size_t i = first + 1; i < end; ++i)
    {
        std::string name;
        std::string value;
        if (SplitKeyLine(lines[i], &name, &value) && EqualNoCase(name, key))
            return value;
    }
    return std::nullopt;
}

bool WriteLines(const std::vector<std::string>& lines, const char* fileName)
{
    std::string text;
    for (const std::string& line : lines)
        text.append(line).append("\r\n");
    return SaveThroughTemporaryFile(fileName,
                                    [&text](const CString& temporaryPath)
                                    {
                                        CFile file;
                                        if (!file.Open(temporaryPath, CFile::modeCreate | CFile::modeWrite))
                                            return false;
                                        const BOOL bWritten =
                                            file.Write(text.data(), static_cast<UINT>(text.size()));
                                        file.Close();
                                        return bWritten != FALSE;
                                    });
}

CPrivateProfileHandler* HandlerOf(const char* fileName)
{
    if (!fileName)
        return nullptr;
    const auto it = Handlers().find(fileName);
    return it == Handlers().end() ? nullptr : it->second;
}

DWORD CopyText(const std::string& text, LPSTR buffer, DWORD size)
{
    const DWORD count = std::min<DWORD>(static_cast<DWORD>(text.size()), size - 1);
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return count;
}

DWORD CopyList(const std::vector<std::string>& names, LPSTR buffer, DWORD size)
{
    std::string list;
    for (const std::string& name : names)
        list += name + '\0';
    if (list.size() + 1 <= size)
    {
        std::memcpy(buffer, list.data(), list.size());
        buffer[list.size()] = '\0';
        return static_cast<DWORD>(list.size());
    }
    if (size < 2)
    {
        buffer[0] = '\0';
        return 0;
    }
    std::memcpy(buffer, list.data(), size - 2);
    buffer[size - 2] = '\0';
    buffer[size - 1] = '\0';
    return size - 2;
}

} // namespace

void RegisterPrivateProfileHandler(const CString& path, CPrivateProfileHandler* pHandler)
{
    const std::lock_guard lock(HandlersMutex());
    Handlers()[static_cast<const char*>(path)] = pHandler;
}

void UnregisterPrivateProfileHandler(const CString& path, CPrivateProfileHandler* pHandler)
{
    const std::lock_guard lock(HandlersMutex());
    const auto it = Handlers().find(static_cast<const char*>(path));
    if (it != Handlers().end() && it->second == pHandler)
        Handlers().erase(it);
}

UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, int nDefault, LPCSTR fileName)
{
    {
        const std::lock_guard lock(HandlersMutex());
        if (CPrivateProfileHandler* pHandler = HandlerOf(fileName))
            return pHandler->GetProfileInt(section, key, nDefault);
    }
    if (!section || !key || !fileName)
        return static_cast<UINT>(nDefault);
    const std::optional<std::string> value = FindValue(section, key, fileName);
    if (!value || value->empty())
        return static_cast<UINT>(nDefault);
    return static_cast<UINT>(std::strtol(value->c_str(), nullptr, 10));
}

BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName)
{
    {
        const std::lock_guard lock(HandlersMutex());
        if (CPrivateProfileHandler* pHandler = HandlerOf(fileName))
            return pHandler->WriteProfileString(section, key, value);
    }
    if (!section || !fileName)
        return FALSE;
    std::vector<std::string> lines = ReadLines(fileName);
    const auto [first, end] = FindSection(lines, section);
    if (!key)
    {
        if (first != std::string::npos)
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(first),
                        lines.begin() + static_cast<std::ptrdiff_t>(end));
        return WriteLines(lines, fileName) ? TRUE : FALSE;
    }
    const std::string entry = std::string(key) + "=" + (value ? value : "");
    if (first == std::string::npos)
    {
        if (value)
        {
            lines.push_back("[" + std::string(section) + "]");
            lines.push_back(entry);
        }
        return WriteLines(lines, fileName) ? TRUE : FALSE;
    }
    std::size_t last = first;
    for (std::size_t i = first + 1; i < end; ++i)
    {
        std::string name;
        std::string old;
        if (SplitKeyLine(lines[i], &name, &old) && EqualNoCase(name, key))
        {
            if (value)
                lines[i] = entry;
            else
                lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
            return WriteLines(lines, fileName) ? TRUE : FALSE;
        }
        if (!Trimmed(lines[i]).empty())
            last = i;
    }
    if (value)
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(last + 1), entry);
    return WriteLines(lines, fileName) ? TRUE : FALSE;
}

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                               LPCSTR fileName)
{
    if (!buffer || size == 0)
        return 0;
    if (!fileName)
    {
        buffer[0] = '\0';
        return 0;
    }
    const std::vector<std::string> lines = ReadLines(fileName);
    if (!section)
    {
        std::vector<std::string> names;
        for (const std::string& line : lines)
            if (const auto name = SectionOfLine(line))
                names.push_back(*name);
        return CopyList(names, buffer, size);
    }
    if (!key)
    {
        std::vector<std::string> names;
        const auto [first, end] = FindSection(lines, section);
        for (std::size_t i = first == std::string::npos ? lines.size() : first + 1;
             i < end && i < lines.size(); ++i)
        {
            std::string name;
            std::string value;
            if (SplitKeyLine(lines[i], &name, &value))
                names.push_back(name);
        }
        return CopyList(names, buffer, size);
    }
    std::optional<std::string> value = FindValue(section, key, fileName);
    if (!value)
    {
        std::string text = defaultValue ? defaultValue : "";
        text.erase(text.find_last_not_of(BLANKS) + 1);
        return CopyText(text, buffer, size);
    }
    if (value->size() >= 2 && (value->front() == '"' || value->front() == '\'') &&
        value->back() == value->front())
        *value = value->substr(1, value->size() - 2);
    return CopyText(*value, buffer, size);
}
