#include "platform/win/SafeSave.h"

#include <cerrno>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/win/CodePage.h"
#include "platform/win/Files.h"
#include "platform/win/LastError.h"
#include "platform/win/LogSink.h"
#include "platform/win/SystemPath.h"

namespace
{
// As many links in a row as the system itself follows.
constexpr int MAX_LINKS_FOLLOWED = 40;

// The path with its symbolic links followed to the file they lead to, which need not exist; false
// for a loop of links or a link that cannot be read.
bool FollowLinks(std::string path, std::string* target)
{
    for (int followed = 0; followed <= MAX_LINKS_FOLLOWED; ++followed)
    {
        struct stat info;
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        {
            *target = path;
            return true;
        }
        std::vector<char> link(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
        const ssize_t length = ::readlink(path.c_str(), link.data(), link.size());
        if (length < 0)
            return false;
        if (static_cast<std::size_t>(length) >= link.size())
        {
            // The link changed while it was read.
            errno = EAGAIN;
            return false;
        }
        const std::string to(link.data(), static_cast<std::size_t>(length));
        const std::size_t slash = path.rfind('/');
        path = to[0] == '/' || slash == std::string::npos ? to : path.substr(0, slash + 1) + to;
    }
    errno = ELOOP;
    return false;
}

// Log lines show the program's texts.
CString Shown(const std::string& path)
{
    return Utf8ToAnsi(path);
}
} // namespace

bool SaveThroughTemporaryFileAtSystemPath(const std::string& path,
                                          const std::function<bool(const std::string& temporaryPath)>& write)
{
    std::string target;
    if (!FollowLinks(path, &target))
    {
        const auto error = static_cast<unsigned>(GetLastError());
        LogMessage("[SaveThroughTemporaryFile] Cannot follow the links of %s (error %u)",
                   Shown(path).GetString(), error);
        return false;
    }
    std::string temporaryPath;
    if (!CreateTemporaryFileBeside(target, &temporaryPath))
    {
        const auto error = static_cast<unsigned>(GetLastError());
        if (target == path)
            LogMessage("[SaveThroughTemporaryFile] Cannot create a file beside %s (error %u)",
                       Shown(path).GetString(), error);
        else
            LogMessage(
                "[SaveThroughTemporaryFile] %s leads to %s, beside which no file can be created (error %u)",
                Shown(path).GetString(), Shown(target).GetString(), error);
        return false;
    }
    if (!write(temporaryPath))
    {
        DeleteFileAtSystemPath(temporaryPath);
        LogMessage("[SaveThroughTemporaryFile] Writing %s failed", Shown(path).GetString());
        return false;
    }
    // Write-through syncs the file before the rename and its folder after it.
    if (!MoveFileAtSystemPath(temporaryPath, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    {
        const auto error = static_cast<unsigned>(GetLastError());
        LogMessage("[SaveThroughTemporaryFile] Cannot replace %s (error %u)", Shown(target).GetString(),
                   error);
        DeleteFileAtSystemPath(temporaryPath);
        return false;
    }
    return true;
}

bool SaveThroughTemporaryFile(const CString& path,
                              const std::function<bool(const CString& temporaryPath)>& write)
{
    return SaveThroughTemporaryFileAtSystemPath(
        SystemPath(path),
        [&write](const std::string& temporaryPath)
        {
            // A link may lead to a folder the program cannot name.
            CString programPath;
            if (!ProgramPath(temporaryPath, &programPath))
            {
                LogMessage("[SaveThroughTemporaryFile] %s has no name in the program's code page",
                           Shown(temporaryPath).GetString());
                return false;
            }
            return write(programPath);
        });
}
