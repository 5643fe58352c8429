#include "platform/win/Module.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/win/LogSink.h"
#include "platform/win/SystemPath.h"

DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size)
{
    if (module || !fileName || size == 0)
    {
        errno = EINVAL;
        return 0;
    }
    std::vector<char> link(4096);
    ssize_t length = 0;
    while ((length = ::readlink("/proc/self/exe", link.data(), link.size())) >=
           static_cast<ssize_t>(link.size()))
        link.resize(link.size() * 2);
    if (length < 0)
        return 0;
    CString path;
    if (!ProgramPath(std::string_view(link.data(), static_cast<std::size_t>(length)), &path))
    {
        LogMessage("[GetModuleFileNameA] The program's path has characters outside Windows-1252");
        errno = EILSEQ;
        return 0;
    }
    const auto pathLength = static_cast<DWORD>(path.GetLength());
    if (pathLength < size)
    {
        std::memcpy(fileName, path.GetString(), pathLength + 1);
        return pathLength;
    }
    std::memcpy(fileName, path.GetString(), size - 1);
    fileName[size - 1] = '\0';
    errno = ENOBUFS;
    return size;
}
