#include "platform/win/MachineLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/win/LogSink.h"
#include "platform/win/SystemPath.h"

CMachineLock::~CMachineLock()
{
    Release();
}

CMachineLock::eResult CMachineLock::Acquire(const CString& strPath)
{
    if (m_iFile >= 0)
        return MACHINE_LOCK_TAKEN;
    // An existing file is opened without O_CREAT: in a sticky folder open to all (/tmp), the
    // kernel's fs.protected_regular refuses O_CREAT on another user's file, even to root.
    const std::string path = SystemPath(strPath);
    int iFile = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    bool bCreated = false;
    if (iFile < 0 && errno == ENOENT)
    {
        iFile = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        bCreated = iFile >= 0;
        // Another instance made it meanwhile.
        if (iFile < 0 && errno == EEXIST)
            iFile = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    }
    if (iFile < 0)
    {
        LogMessage("[CMachineLock::Acquire] %s cannot be opened: %s", strPath.GetString(),
                   std::strerror(errno));
        return MACHINE_LOCK_UNAVAILABLE;
    }
    // Whatever the umask, every user must be able to take the lock after us; a file of another
    // user keeps its mode.
    if (bCreated)
        ::fchmod(iFile, 0666);
    if (::flock(iFile, LOCK_EX | LOCK_NB) != 0)
    {
        const int iError = errno;
        ::close(iFile);
        if (iError == EWOULDBLOCK)
            return MACHINE_LOCK_HELD;
        LogMessage("[CMachineLock::Acquire] %s cannot be locked: %s", strPath.GetString(),
                   std::strerror(iError));
        return MACHINE_LOCK_UNAVAILABLE;
    }
    m_iFile = iFile;
    return MACHINE_LOCK_TAKEN;
}

void CMachineLock::Release()
{
    if (m_iFile < 0)
        return;
    ::flock(m_iFile, LOCK_UN);
    ::close(m_iFile);
    m_iFile = -1;
}

CString CMachineLock::GetDefaultPath(const char* pszName)
{
    struct stat folder = {};
    const bool bRunLock = ::stat("/run/lock", &folder) == 0 && S_ISDIR(folder.st_mode);
    return CString(bRunLock ? "/run/lock/" : "/tmp/") + pszName;
}
