#include "platform/win/Registry.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/win/CRuntime.h"
#include "platform/win/SafeSave.h"

namespace
{
// Another process of the user holds the file lock only while it rewrites the small file.
constexpr std::chrono::milliseconds REGISTRY_LOCK_TIMEOUT{30000};
constexpr std::chrono::milliseconds REGISTRY_LOCK_RETRY{10};
constexpr int MAX_KEY_NAME_LENGTH = 255;
constexpr char SOFTWARE_KEY[] = "Software";
constexpr char STORE_FILE[] = "/Zolt/registry.ini";

using KeyPath = std::vector<CString>;

struct RegistryValue
{
    CString name;
    DWORD type = 0;
    std::string data;
};

struct RegistryKey
{
    CString name;
    std::vector<RegistryValue> values;
    std::vector<std::unique_ptr<RegistryKey>> subKeys;

    RegistryKey* FindSubKey(const CString& subName) const
    {
        for (const auto& subKey : subKeys)
            if (subKey->name.CompareNoCase(subName) == 0)
                return subKey.get();
        return nullptr;
    }
    RegistryKey* FindOrAddSubKey(const CString& subName)
    {
        if (RegistryKey* found = FindSubKey(subName))
            return found;
        subKeys.push_back(std::make_unique<RegistryKey>());
        subKeys.back()->name = subName;
        return subKeys.back().get();
    }
    RegistryValue* FindValue(const CString& valueName)
    {
        for (RegistryValue& value : values)
            if (value.name.CompareNoCase(valueName) == 0)
                return &value;
        return nullptr;
    }
    void SetValue(const CString& valueName, DWORD type, std::string data)
    {
        RegistryValue* value = FindValue(valueName);
        if (!value)
        {
            values.emplace_back();
            value = &values.back();
            value->name = valueName;
        }
        value->type = type;
        value->data = std::move(data);
    }
};

struct OpenKey
{
    KeyPath path;
    REGSAM access = 0;
};

// Guards the store path and the open keys, and keeps this process's loads and saves in turn.
std::mutex s_mutex;
CString s_storePath;
std::unordered_map<HKEY, std::unique_ptr<OpenKey>> s_openKeys;

CString DefaultStorePath()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/')
        return CString(config) + STORE_FILE;
    const char* home = std::getenv("HOME");
    if (!home || !home[0])
    {
        const passwd* user = getpwuid(getuid());
        home = user ? user->pw_dir : "/tmp";
    }
    return CString(home) + "/.config" + STORE_FILE;
}

CString StorePath()
{
    return s_storePath.IsEmpty() ? DefaultStorePath() : s_storePath;
}

bool IsValidKeyName(const CString& name)
{
    if (name.IsEmpty() || name.GetLength() > MAX_KEY_NAME_LENGTH)
        return false;
    for (int i = 0; i < name.GetLength(); ++i)
        if (static_cast<unsigned char>(name[i]) < 0x20)
            return false;
    return true;
}

// The levels of a "\"-separated path; false for an empty level or a name the file cannot hold.
bool SplitKeyPath(std::string_view text, KeyPath& path)
{
    if (text.empty())
        return true;
    std::size_t start = 0;
    for (;;)
    {
        const std::size_t end = text.find('\\', start);
        const CString name(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (!IsValidKeyName(name))
            return false;
        path.push_back(name);
        if (end == std::string_view::npos)
            return true;
        start = end + 1;
    }
}

RegistryKey* FindKey(RegistryKey& root, const KeyPath& path)
{
    RegistryKey* key = &root;
    for (const CString& name : path)
        if (!(key = key->FindSubKey(name)))
            return nullptr;
    return key;
}

int HexDigit(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

// Reads a quoted text at line[pos] ("\\", "\"" and "\xHH" escapes); pos ends after the closing quote.
bool ParseQuoted(std::string_view line, std::size_t& pos, std::string& text)
{
    if (pos >= line.size() || line[pos] != '"')
        return false;
    for (++pos; pos < line.size(); ++pos)
    {
        const char ch = line[pos];
        if (ch == '"')
        {
            ++pos;
            return true;
        }
        if (ch != '\\')
        {
            text += ch;
            continue;
        }
        if (++pos >= line.size())
            return false;
        if (line[pos] == '\\' || line[pos] == '"')
            text += line[pos];
        else if (line[pos] == 'x' && pos + 2 < line.size() && HexDigit(line[pos + 1]) >= 0 &&
                 HexDigit(line[pos + 2]) >= 0)
        {
            text += static_cast<char>(HexDigit(line[pos + 1]) * 16 + HexDigit(line[pos + 2]));
            pos += 2;
        }
        else
            return false;
    }
    return false;
}

bool ParseHexNumber(std::string_view text, DWORD& number)
{
    if (text.empty() || text.size() > 8)
        return false;
    number = 0;
    for (const char ch : text)
    {
        const int digit = HexDigit(ch);
        if (digit < 0)
            return false;
        number = number * 16 + static_cast<DWORD>(digit);
    }
    return true;
}

// The data after "=": "text" (REG_SZ with its terminating zero), dword:XXXXXXXX, or hex(T):bb,bb,...
bool ParseData(std::string_view text, DWORD& type, std::string& data)
{
    if (!text.empty() && text[0] == '"')
    {
        std::size_t pos = 0;
        if (!ParseQuoted(text, pos, data) || pos != text.size())
            return false;
        data += '\0';
        type = REG_SZ;
        return true;
    }
    if (text.substr(0, 6) == "dword:")
    {
        DWORD number = 0;
        if (!ParseHexNumber(text.substr(6), number))
            return false;
        type = REG_DWORD;
        for (int i = 0; i < 4; ++i)
            data += static_cast<char>((number >> (8 * i)) & 0xFF);
        return true;
    }
    if (text.substr(0, 4) != "hex(")
        return false;
    const std::size_t close = text.find("):", 4);
    if (close == std::string_view::npos || !ParseHexNumber(text.substr(4, close - 4), type))
        return false;
    for (std::string_view bytes = text.substr(close + 2); !bytes.empty();)
    {
        DWORD byte = 0;
        if (bytes.size() < 2 || !ParseHexNumber(bytes.substr(0, 2), byte))
            return false;
        data += static_cast<char>(byte);
        bytes.remove_prefix(2);
        if (!bytes.empty())
        {
            if (bytes[0] != ',')
                return false;
            bytes.remove_prefix(1);
        }
    }
    return true;
}

// Lines the store cannot read are passed over; the keys and values around them still count.
void ParseStore(std::string_view text, RegistryKey& root)
{
    RegistryKey* current = nullptr;
    while (!text.empty())
    {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line[0] == ';')
            continue;
        if (line[0] == '[')
        {
            KeyPath path;
            current = nullptr;
            if (line.back() != ']' || !SplitKeyPath(line.substr(1, line.size() - 2), path))
                continue;
            current = &root;
            for (const CString& name : path)
                current = current->FindOrAddSubKey(name);
            continue;
        }
        std::size_t pos = 0;
        std::string name;
        std::string data;
        DWORD type = 0;
        if (!current || !ParseQuoted(line, pos, name) || pos >= line.size() || line[pos] != '=' ||
            !ParseData(line.substr(pos + 1), type, data))
            continue;
        current->SetValue(CString(name), type, std::move(data));
    }
}

void AppendQuoted(std::string& out, std::string_view text)
{
    out += '"';
    for (const char ch : text)
    {
        const unsigned char byte = static_cast<unsigned char>(ch);
        if (ch == '\\' || ch == '"')
        {
            out += '\\';
            out += ch;
        }
        else if (byte < 0x20 || byte == 0x7F)
        {
            char escape[8];
            SnprintfC(escape, sizeof escape, "\\x%02X", byte);
            out += escape;
        }
        else
            out += ch;
    }
    out += '"';
}

void AppendValue(std::string& out, const RegistryValue& value)
{
    AppendQuoted(out, value.name.StdString());
    out += '=';
    const std::string& data = value.data;
    char number[16];
    if (value.type == REG_DWORD && data.size() == 4)
    {
        DWORD dword = 0;
        for (int i = 3; i >= 0; --i)
            dword = (dword << 8) | static_cast<unsigned char>(data[static_cast<std::size_t>(i)]);
        SnprintfC(number, sizeof number, "dword:%08x", dword);
        out += number;
    }
    else if (value.type == REG_SZ && !data.empty() && data.find('\0') == data.size() - 1)
        AppendQuoted(out, std::string_view(data).substr(0, data.size() - 1));
    else
    {
        SnprintfC(number, sizeof number, "hex(%x):", value.type);
        out += number;
        for (std::size_t i = 0; i < data.size(); ++i)
        {
            SnprintfC(number, sizeof number, i ? ",%02x" : "%02x", static_cast<unsigned char>(data[i]));
            out += number;
        }
    }
    out += '\n';
}

void AppendKey(std::string& out, const RegistryKey& key, const std::string& path, bool bRoot)
{
    if (!bRoot || !key.values.empty())
    {
        out += '[' + path + "]\n";
        for (const RegistryValue& value : key.values)
            AppendValue(out, value);
    }
    for (const auto& subKey : key.subKeys)
        AppendKey(out, *subKey, bRoot ? subKey->name.StdString() : path + '\\' + subKey->name.StdString(),
                  false);
}

LSTATUS LoadStore(const CString& path, RegistryKey& root)
{
    root.FindOrAddSubKey(SOFTWARE_KEY);
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? ERROR_SUCCESS : ERROR_REGISTRY_IO_FAILED;
    std::string text;
    char buffer[4096];
    ssize_t count = 0;
    while ((count = read(fd, buffer, sizeof buffer)) > 0 || (count < 0 && errno == EINTR))
        if (count > 0)
            text.append(buffer, static_cast<std::size_t>(count));
    close(fd);
    if (count < 0)
        return ERROR_REGISTRY_IO_FAILED;
    ParseStore(text, root);
    return ERROR_SUCCESS;
}

bool MakeFolders(const CString& file)
{
    const std::string& path = file.StdString();
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        if (mkdir(path.substr(0, slash).c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    return true;
}

bool WriteAll(int fd, const std::string& text)
{
    for (std::size_t written = 0; written < text.size();)
    {
        const ssize_t count = write(fd, text.data() + written, text.size() - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        written += static_cast<std::size_t>(count);
    }
    return true;
}

LSTATUS SaveStore(const CString& path, const RegistryKey& root)
{
    std::string text = "; Zolt settings of this user\n";
    AppendKey(text, root, std::string(), true);
    // The store's path is the system's: a home folder may have a name Windows-1252 cannot hold.
    const bool bSaved = SaveThroughTemporaryFileAtSystemPath(
        path.StdString(),
        [&text](const std::string& temporaryPath)
        {
            const int fd = open(temporaryPath.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
            if (fd < 0)
                return false;
            // The store is the user's alone, whatever the file it replaces allowed.
            const bool bWritten = fchmod(fd, 0600) == 0 && WriteAll(fd, text);
            return close(fd) == 0 && bWritten;
        });
    return bSaved ? ERROR_SUCCESS : ERROR_REGISTRY_IO_FAILED;
}

// The lock that the user's processes take around a rewrite of the store file.
class StoreFileLock
{
public:
    ~StoreFileLock()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    bool Acquire(const CString& storePath)
    {
        m_fd = open(storePath + ".lock", O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd < 0)
            return false;
        const auto deadline = std::chrono::steady_clock::now() + REGISTRY_LOCK_TIMEOUT;
        while (flock(m_fd, LOCK_EX | LOCK_NB) != 0)
        {
            if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= deadline)
                return false;
            std::this_thread::sleep_for(REGISTRY_LOCK_RETRY);
        }
        return true;
    }

private:
    int m_fd = -1;
};

// Runs a change on a freshly loaded store and saves it when the change says it changed something.
// The caller holds s_mutex.
template <class Change> LSTATUS ChangeStore(Change change)
{
    const CString path = StorePath();
    StoreFileLock fileLock;
    if (!MakeFolders(path) || !fileLock.Acquire(path))
        return ERROR_REGISTRY_IO_FAILED;
    RegistryKey root;
    LSTATUS status = LoadStore(path, root);
    bool bChanged = false;
    if (status == ERROR_SUCCESS)
        status = change(root, bChanged);
    if (status == ERROR_SUCCESS && bChanged)
        status = SaveStore(path, root);
    return status;
}

// The open key behind a handle; the predefined current-user key has every right.
const OpenKey* FindOpenKey(HKEY key)
{
    static const OpenKey s_currentUser{KeyPath(), ~REGSAM(0)};
    if (key == HKEY_CURRENT_USER)
        return &s_currentUser;
    const auto found = s_openKeys.find(key);
    return found == s_openKeys.end() ? nullptr : found->second.get();
}

HKEY AddOpenKey(KeyPath path, REGSAM access)
{
    auto openKey = std::make_unique<OpenKey>();
    openKey->path = std::move(path);
    openKey->access = access;
    HKEY handle = reinterpret_cast<HKEY>(openKey.get());
    s_openKeys.emplace(handle, std::move(openKey));
    return handle;
}

template <class Operation> LSTATUS Guarded(Operation operation)
{
    try
    {
        const std::lock_guard<std::mutex> lock(s_mutex);
        return operation();
    }
    catch (const std::bad_alloc&)
    {
        return ERROR_OUTOFMEMORY;
    }
}
} // namespace

LSTATUS RegOpenCurrentUser(REGSAM access, PHKEY result)
{
    if (!result)
        return ERROR_INVALID_PARAMETER;
    return Guarded(
        [&]
        {
            *result = AddOpenKey(KeyPath(), access);
            return ERROR_SUCCESS;
        });
}

// The open key and the path of its sub-key; called with the store's lock held.
static LSTATUS ResolveSubKey(HKEY key, LPCSTR subKey, const OpenKey*& base, KeyPath& path)
{
    base = FindOpenKey(key);
    if (!base)
        return ERROR_INVALID_HANDLE;
    path = base->path;
    return SplitKeyPath(subKey ? subKey : "", path) ? ERROR_SUCCESS : ERROR_INVALID_PARAMETER;
}

LSTATUS RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM access, PHKEY result)
{
    if (!result)
        return ERROR_INVALID_PARAMETER;
    return Guarded(
        [&]
        {
            const OpenKey* base = nullptr;
            KeyPath path;
            if (const LSTATUS resolved = ResolveSubKey(key, subKey, base, path); resolved != ERROR_SUCCESS)
                return resolved;
            RegistryKey root;
            const LSTATUS status = LoadStore(StorePath(), root);
            if (status != ERROR_SUCCESS)
                return status;
            if (!FindKey(root, path))
                return ERROR_FILE_NOT_FOUND;
            *result = AddOpenKey(std::move(path), access);
            return ERROR_SUCCESS;
        });
}

LSTATUS RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM access,
                        const LPSECURITY_ATTRIBUTES, PHKEY result, LPDWORD disposition)
{
    if (!result)
        return ERROR_INVALID_PARAMETER;
    return Guarded(
        [&]
        {
            const OpenKey* base = nullptr;
            KeyPath path;
            if (const LSTATUS resolved = ResolveSubKey(key, subKey, base, path); resolved != ERROR_SUCCESS)
                return resolved;
            const REGSAM baseAccess = base->access;
            const std::size_t baseLevels = base->path.size();
            bool bCreated = false;
            const LSTATUS status = ChangeStore(
                [&](RegistryKey& root, bool& bChanged)
                {
                    RegistryKey* current = FindKey(root, KeyPath(path.begin(), path.begin() + baseLevels));
                    if (!current)
                        return ERROR_KEY_DELETED;
                    for (std::size_t level = baseLevels; level < path.size(); ++level)
                    {
                        RegistryKey* next = current->FindSubKey(path[level]);
                        if (!next)
                        {
                            if (!(baseAccess & KEY_CREATE_SUB_KEY))
                                return ERROR_ACCESS_DENIED;
                            next = current->FindOrAddSubKey(path[level]);
                            bCreated = bChanged = true;
                        }
                        current = next;
                    }
                    return ERROR_SUCCESS;
                });
            if (status != ERROR_SUCCESS)
                return status;
            if (disposition)
                *disposition = bCreated ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
            *result = AddOpenKey(std::move(path), access);
            return ERROR_SUCCESS;
        });
}

LSTATUS RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD dataSize)
{
    if (data && !dataSize)
        return ERROR_INVALID_PARAMETER;
    return Guarded(
        [&]
        {
            const OpenKey* openKey = FindOpenKey(key);
            if (!openKey)
                return ERROR_INVALID_HANDLE;
            if (!(openKey->access & KEY_QUERY_VALUE))
                return ERROR_ACCESS_DENIED;
            RegistryKey root;
            const LSTATUS status = LoadStore(StorePath(), root);
            if (status != ERROR_SUCCESS)
                return status;
            RegistryKey* found = FindKey(root, openKey->path);
            if (!found)
                return ERROR_KEY_DELETED;
            const RegistryValue* value = found->FindValue(valueName ? valueName : "");
            if (!value)
                return ERROR_FILE_NOT_FOUND;
            if (type)
                *type = value->type;
            const DWORD size = static_cast<DWORD>(value->data.size());
            if (data && *dataSize < size)
            {
                *dataSize = size;
                return ERROR_MORE_DATA;
            }
            if (data)
                std::memcpy(data, value->data.data(), size);
            if (dataSize)
                *dataSize = size;
            return ERROR_SUCCESS;
        });
}

LSTATUS RegSetValueExA(HKEY key, LPCSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD dataSize)
{
    if (!data && dataSize > 0)
        return ERROR_INVALID_PARAMETER;
    return Guarded(
        [&]
        {
            const OpenKey* openKey = FindOpenKey(key);
            if (!openKey)
                return ERROR_INVALID_HANDLE;
            if (!(openKey->access & KEY_SET_VALUE))
                return ERROR_ACCESS_DENIED;
            const KeyPath path = openKey->path;
            std::string bytes =
                data ? std::string(reinterpret_cast<const char*>(data), dataSize) : std::string();
            return ChangeStore(
                [&](RegistryKey& root, bool& bChanged)
                {
                    RegistryKey* found = FindKey(root, path);
                    if (!found)
                        return ERROR_KEY_DELETED;
                    found->SetValue(valueName ? valueName : "", type, std::move(bytes));
                    bChanged = true;
                    return ERROR_SUCCESS;
                });
        });
}

LSTATUS RegCloseKey(HKEY key)
{
    if (key == HKEY_CURRENT_USER)
        return ERROR_SUCCESS;
    return Guarded([&] { return s_openKeys.erase(key) > 0 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE; });
}

void SetRegistryStorePath(const CString& path)
{
    const std::lock_guard<std::mutex> lock(s_mutex);
    s_storePath = path;
}

CString GetRegistryStorePath()
{
    const std::lock_guard<std::mutex> lock(s_mutex);
    return StorePath();
}
