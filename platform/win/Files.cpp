#include "platform/win/Files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <random>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/win/LogSink.h"
#include "platform/win/SystemPath.h"
#include "platform/win/Threads.h"

namespace
{
// Seconds from 1601-01-01, the origin of FILETIME, to 1970-01-01.
constexpr long long FILETIME_EPOCH_OFFSET = 11644473600LL;

FILETIME ToFileTime(const struct timespec& time)
{
    const unsigned long long ticks =
        static_cast<unsigned long long>(time.tv_sec + FILETIME_EPOCH_OFFSET) * 10000000ULL +
        static_cast<unsigned long long>(time.tv_nsec) / 100ULL;
    return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

DWORD AttributesOf(const struct stat& info)
{
    DWORD attributes = S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : 0;
    if (!(info.st_mode & S_IWUSR))
        attributes |= FILE_ATTRIBUTE_READONLY;
    return attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL;
}

void FillFindData(const struct stat& info, const CString& name, WIN32_FIND_DATAA* data)
{
    std::memset(data, 0, sizeof *data);
    data->dwFileAttributes = AttributesOf(info);
    data->ftCreationTime = ToFileTime(info.st_ctim);
    data->ftLastAccessTime = ToFileTime(info.st_atim);
    data->ftLastWriteTime = ToFileTime(info.st_mtim);
    if (!S_ISDIR(info.st_mode))
    {
        const auto size = static_cast<unsigned long long>(info.st_size);
        data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
        data->nFileSizeLow = static_cast<DWORD>(size);
    }
    std::memcpy(data->cFileName, name.GetString(), static_cast<std::size_t>(name.GetLength()) + 1);
}

char LowerAscii(char ch)
{
    return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
}

bool MatchesWildcards(const char* pattern, const char* name)
{
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name)
    {
        if (*pattern == '*')
        {
            star = pattern++;
            resume = name;
        }
        else if (*pattern == '?' || (*pattern && LowerAscii(*pattern) == LowerAscii(*name)))
        {
            ++pattern;
            ++name;
        }
        else if (star)
        {
            pattern = star + 1;
            name = ++resume;
        }
        else
            return false;
    }
    while (*pattern == '*')
        ++pattern;
    return *pattern == '\0';
}

// Stat that follows links and falls back to the link itself when its target is gone.
bool StatEntry(int folder, const char* name, struct stat* info)
{
    return ::fstatat(folder, name, info, 0) == 0 || ::fstatat(folder, name, info, AT_SYMLINK_NOFOLLOW) == 0;
}

struct CFindSearch
{
    std::vector<WIN32_FIND_DATAA> entries;
    std::size_t next = 0;
};

bool ListMatches(const std::string& folder, const CString& pattern, std::vector<WIN32_FIND_DATAA>* entries)
{
    DIR* directory = ::opendir(folder.c_str());
    if (!directory)
        return false;
    const CString effective = pattern == "*.*" ? CString("*") : pattern;
    const int descriptor = ::dirfd(directory);
    while (const dirent* entry = ::readdir(directory))
    {
        CString name;
        struct stat info;
        if (!ProgramPath(entry->d_name, &name) || name.GetLength() >= MAX_PATH ||
            !MatchesWildcards(effective, name) || !StatEntry(descriptor, entry->d_name, &info))
            continue;
        WIN32_FIND_DATAA data;
        FillFindData(info, name, &data);
        entries->push_back(data);
    }
    ::closedir(directory);
    return true;
}

bool FsyncPath(const std::string& path, int flags)
{
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

std::string ParentFolder(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

DWORD CopyToBuffer(const CString& text, DWORD bufferLength, LPSTR buffer)
{
    const auto length = static_cast<DWORD>(text.GetLength());
    if (!buffer || bufferLength <= length)
        return length + 1;
    std::memcpy(buffer, text.GetString(), length + 1);
    return length;
}

bool IsPrivateFolderOfUser(const std::string& path, bool bFollowLinks)
{
    struct stat info;
    const int result = bFollowLinks ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info);
    return result == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

std::string WithoutTrailingSlashes(std::string folder)
{
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

// Makes or takes the folder "zolt" in base as a folder of the user's own, not a link, mode 0700.
CString PrivateSubfolder(const std::string& base)
{
    const std::string folder = WithoutTrailingSlashes(base) + "/zolt";
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return CString();
    struct stat info;
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return CString();
    if ((info.st_mode & 0777) != 0700 && ::chmod(folder.c_str(), 0700) != 0)
        return CString();
    CString name;
    return ProgramPath(folder, &name) ? name : CString();
}

CString RuntimeFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || runtime[0] != '/' || !IsPrivateFolderOfUser(runtime, true))
        return CString();
    return PrivateSubfolder(runtime);
}

// The folder the variable names, or the folder at the relative path in the user's home folder
// ($XDG_CACHE_HOME or ~/.cache, $XDG_STATE_HOME or ~/.local/state); made (mode 0700) when missing.
std::string UserBaseFolder(const char* pszVariable, const char* pszInHome)
{
    const char* base = std::getenv(pszVariable);
    if (base && base[0] == '/')
        return WithoutTrailingSlashes(base);
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/')
    {
        const passwd* user = ::getpwuid(::geteuid());
        if (!user || !user->pw_dir || user->pw_dir[0] != '/')
            return std::string();
        home = user->pw_dir;
    }
    std::string folder = WithoutTrailingSlashes(home);
    std::string rest = pszInHome;
    while (!rest.empty())
    {
        const std::size_t slash = rest.find('/');
        folder += "/" + rest.substr(0, slash);
        rest = slash == std::string::npos ? std::string() : rest.substr(slash + 1);
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            return std::string();
    }
    return folder;
}

CString NewProcessFolder(const std::string& base)
{
    std::string pattern = base;
    while (pattern.size() > 1 && pattern.back() == '/')
        pattern.pop_back();
    pattern += "/zolt-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data()))
        return CString();
    CString name;
    if (ProgramPath(buffer.data(), &name))
        return name;
    ::rmdir(buffer.data());
    return CString();
}

CString g_strProcessFolder;

void RemoveProcessFolderIfEmpty()
{
    ::rmdir(SystemPath(g_strProcessFolder).c_str());
}

std::uint64_t NextRandom()
{
    thread_local std::mt19937_64 random(std::random_device{}() ^
                                        (static_cast<std::uint64_t>(GetCurrentProcessId()) << 32));
    return random();
}
} // namespace

BOOL FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime)
{
    if (!fileTime || !systemTime)
    {
        errno = EINVAL;
        return FALSE;
    }
    const unsigned long long ticks =
        (static_cast<unsigned long long>(fileTime->dwHighDateTime) << 32) | fileTime->dwLowDateTime;
    const time_t seconds = static_cast<time_t>(ticks / 10000000ULL) - FILETIME_EPOCH_OFFSET;
    std::tm parts = {};
    if (!::gmtime_r(&seconds, &parts))
        return FALSE;
    systemTime->wYear = static_cast<WORD>(parts.tm_year + 1900);
    systemTime->wMonth = static_cast<WORD>(parts.tm_mon + 1);
    systemTime->wDayOfWeek = static_cast<WORD>(parts.tm_wday);
    systemTime->wDay = static_cast<WORD>(parts.tm_mday);
    systemTime->wHour = static_cast<WORD>(parts.tm_hour);
    systemTime->wMinute = static_cast<WORD>(parts.tm_min);
    systemTime->wSecond = static_cast<WORD>(parts.tm_sec);
    systemTime->wMilliseconds = static_cast<WORD>(ticks / 10000ULL % 1000ULL);
    return TRUE;
}

BOOL CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES)
{
    if (!path || !*path)
    {
        errno = ENOENT;
        return FALSE;
    }
    return ::mkdir(SystemPath(path).c_str(), 0777) == 0;
}

BOOL RemoveDirectoryA(LPCSTR path)
{
    if (!path || !*path)
    {
        errno = ENOENT;
        return FALSE;
    }
    return ::rmdir(SystemPath(path).c_str()) == 0;
}

BOOL CreateNewFileA(LPCSTR path)
{
    if (!path || !*path)
    {
        errno = ENOENT;
        return FALSE;
    }
    int fd = -1;
    do
        fd = ::open(SystemPath(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return FALSE;
    ::close(fd);
    return TRUE;
}

BOOL IsSymbolicLinkA(LPCSTR path)
{
    struct stat info;
    return path && *path && ::lstat(SystemPath(path).c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

BOOL DeleteFileA(LPCSTR path)
{
    if (!path)
    {
        errno = ENOENT;
        return FALSE;
    }
    return DeleteFileAtSystemPath(SystemPath(path));
}

BOOL DeleteFileAtSystemPath(const std::string& path)
{
    if (path.empty())
    {
        errno = ENOENT;
        return FALSE;
    }
    return ::unlink(path.c_str()) == 0;
}

BOOL MoveFileExA(LPCSTR existing, LPCSTR target, DWORD flags)
{
    if (!existing || !target)
    {
        errno = EINVAL;
        return FALSE;
    }
    return MoveFileAtSystemPath(SystemPath(existing), SystemPath(target), flags);
}

BOOL MoveFileAtSystemPath(const std::string& from, const std::string& to, DWORD flags)
{
    if (from.empty() || to.empty())
    {
        errno = EINVAL;
        return FALSE;
    }
    const bool bWriteThrough = (flags & MOVEFILE_WRITE_THROUGH) != 0;
    struct stat info;
    if (bWriteThrough && ::stat(from.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        !FsyncPath(from, O_RDONLY))
        return FALSE;
    if (flags & MOVEFILE_REPLACE_EXISTING)
    {
        if (::rename(from.c_str(), to.c_str()) != 0)
            return FALSE;
    }
    else if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0)
    {
        if (errno != EINVAL && errno != ENOSYS)
            return FALSE;
        // A file system without the no-replace rename: check first, at the risk of a race.
        if (::lstat(to.c_str(), &info) == 0)
        {
            errno = EEXIST;
            return FALSE;
        }
        if (::rename(from.c_str(), to.c_str()) != 0)
            return FALSE;
    }
    if (bWriteThrough)
        FsyncPath(ParentFolder(to), O_RDONLY | O_DIRECTORY);
    return TRUE;
}

BOOL SetFileAttributesA(LPCSTR path, DWORD attributes)
{
    if (!path || !*path)
    {
        errno = ENOENT;
        return FALSE;
    }
    const std::string systemPath = SystemPath(path);
    struct stat info;
    if (::stat(systemPath.c_str(), &info) != 0)
        return FALSE;
    mode_t mode = info.st_mode & 07777;
    if (attributes & FILE_ATTRIBUTE_READONLY)
        mode &= static_cast<mode_t>(~0222);
    else
        mode |= S_IWUSR;
    return mode == (info.st_mode & 07777) || ::chmod(systemPath.c_str(), mode) == 0;
}

DWORD GetFileAttributesA(LPCSTR path)
{
    if (!path || !*path)
    {
        errno = ENOENT;
        return INVALID_FILE_ATTRIBUTES;
    }
    struct stat info;
    if (::stat(SystemPath(path).c_str(), &info) != 0)
        return INVALID_FILE_ATTRIBUTES;
    return AttributesOf(info);
}

HANDLE FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA data)
{
    if (!pattern || !*pattern || !data)
    {
        errno = ENOENT;
        return INVALID_HANDLE_VALUE;
    }
    const CString path(pattern);
    const int slash = path.ReverseFind('/');
    const CString name = path.Mid(slash + 1);
    if (name.IsEmpty())
    {
        errno = ENOENT;
        return INVALID_HANDLE_VALUE;
    }
    CFindSearch* search = nullptr;
    try
    {
        search = new CFindSearch;
        if (name.FindOneOf("*?") < 0)
        {
            struct stat info;
            if (!StatEntry(AT_FDCWD, SystemPath(pattern).c_str(), &info) || name.GetLength() >= MAX_PATH)
            {
                delete search;
                errno = ENOENT;
                return INVALID_HANDLE_VALUE;
            }
            search->entries.emplace_back();
            FillFindData(info, name, &search->entries.back());
        }
        else
        {
            const std::string folder = slash < 0 ? "." : slash == 0 ? "/" : SystemPath(path.Left(slash));
            if (!ListMatches(folder, name, &search->entries))
            {
                delete search;
                return INVALID_HANDLE_VALUE;
            }
        }
    }
    catch (const std::bad_alloc&)
    {
        delete search;
        errno = ENOMEM;
        return INVALID_HANDLE_VALUE;
    }
    if (search->entries.empty())
    {
        delete search;
        errno = ENOENT;
        return INVALID_HANDLE_VALUE;
    }
    *data = search->entries[0];
    search->next = 1;
    return search;
}

BOOL FindNextFileA(HANDLE search, LPWIN32_FIND_DATAA data)
{
    auto* state = static_cast<CFindSearch*>(search);
    if (!state || search == INVALID_HANDLE_VALUE || !data)
    {
        errno = EBADF;
        return FALSE;
    }
    if (state->next >= state->entries.size())
    {
        errno = ENOENT;
        return FALSE;
    }
    *data = state->entries[state->next++];
    return TRUE;
}

BOOL FindClose(HANDLE search)
{
    if (!search || search == INVALID_HANDLE_VALUE)
    {
        errno = EBADF;
        return FALSE;
    }
    delete static_cast<CFindSearch*>(search);
    return TRUE;
}

DWORD GetCurrentDirectoryA(DWORD bufferLength, LPSTR buffer)
{
    std::vector<char> folder(256);
    while (!::getcwd(folder.data(), folder.size()))
    {
        if (errno != ERANGE)
            return 0;
        folder.resize(folder.size() * 2);
    }
    CString strFolder;
    if (!ProgramPath(folder.data(), &strFolder))
    {
        LogMessage("[GetCurrentDirectoryA] The current folder's name has characters outside Windows-1252");
        errno = EILSEQ;
        return 0;
    }
    return CopyToBuffer(strFolder, bufferLength, buffer);
}

CString CreatePrivateTemporaryFolder(bool* bMadeForProcess)
{
    if (bMadeForProcess)
        *bMadeForProcess = false;
    const CString runtime = RuntimeFolder();
    if (!runtime.IsEmpty())
        return runtime;
    const char* tmp = std::getenv("TMPDIR");
    CString folder;
    if (tmp && tmp[0] == '/')
        folder = NewProcessFolder(tmp);
    if (folder.IsEmpty())
        folder = NewProcessFolder("/tmp");
    if (bMadeForProcess)
        *bMadeForProcess = !folder.IsEmpty();
    return folder;
}

CString GetHomeFolder()
{
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/')
    {
        const passwd* user = ::getpwuid(::geteuid());
        if (!user || !user->pw_dir || user->pw_dir[0] != '/')
            return CString();
        home = user->pw_dir;
    }
    std::string folder = WithoutTrailingSlashes(home);
    CString strFolder;
    return !folder.empty() && ProgramPath(folder, &strFolder) ? strFolder : CString();
}

CString CreatePrivateStableFolder()
{
    const CString runtime = RuntimeFolder();
    if (!runtime.IsEmpty())
        return runtime;
    const std::string cache = UserBaseFolder("XDG_CACHE_HOME", ".cache");
    return cache.empty() ? CString() : PrivateSubfolder(cache);
}

CString CreatePrivateStateFolder()
{
    const std::string state = UserBaseFolder("XDG_STATE_HOME", ".local/state");
    return state.empty() ? CString() : PrivateSubfolder(state);
}

DWORD GetTempPathA(DWORD bufferLength, LPSTR buffer)
{
    static const CString folder = []
    {
        bool bMadeForProcess = false;
        const CString made = CreatePrivateTemporaryFolder(&bMadeForProcess);
        if (bMadeForProcess)
        {
            // Files left there (a crash dump) keep the folder; an empty one goes with the process.
            g_strProcessFolder = made;
            std::atexit(RemoveProcessFolderIfEmpty);
        }
        return made.IsEmpty() ? made : made + "/";
    }();
    if (folder.IsEmpty())
    {
        errno = EACCES;
        return 0;
    }
    return CopyToBuffer(folder, bufferLength, buffer);
}

BOOL CreateTemporaryFileBeside(const std::string& path, std::string* temporaryPath)
{
    if (path.empty() || !temporaryPath)
    {
        errno = EINVAL;
        return FALSE;
    }
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    struct stat target;
    const bool bTargetExists = ::stat(path.c_str(), &target) == 0 && S_ISREG(target.st_mode);
    static constexpr char LETTERS[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        std::string name = folder + ".~zolt-";
        std::uint64_t random = NextRandom();
        for (int i = 0; i < 10; ++i, random /= 62)
            name += LETTERS[random % 62];
        name += ".tmp";
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0)
        {
            if (errno == EEXIST)
                continue;
            return FALSE;
        }
        if (bTargetExists)
            ::fchmod(fd, target.st_mode & 07777);
        ::close(fd);
        *temporaryPath = name;
        return TRUE;
    }
    return FALSE;
}

CString GetCanonicalPathName(const CString& path)
{
    char* pResolved = ::realpath(SystemPath(path).c_str(), nullptr);
    if (!pResolved)
        return CString();
    CString strResolved;
    const BOOL bReachable = ProgramPath(pResolved, &strResolved);
    if (!bReachable)
        LogMessage("[GetCanonicalPathName] %s leads to a name with characters outside Windows-1252",
                   path.GetString());
    std::free(pResolved);
    return bReachable ? strResolved : CString();
}
