#include "platform/win/MachineLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/win/LogSink.h"

CMachineLock::~CMachineLock()
{
    Release();
}

CMachineLock::eResult CMachineLock::Acquire(const CString& strPath)
{
    if (m_iFile >= 0)
        return MACHINE_LOCK_TAKEN;
    const int iFile = ::open(strPath.GetString(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (iFile < 0)
    {
        LogMessage("[CMachineLock::Acquire] %s cannot be opened: %s", strPath.GetString(),
                   std::strerror(errno));
        return MACHINE_LOCK_UNAVAILABLE;
    }
    // Whatever the umask, every user must be able to take the lock after us; a file of another
    // user keeps its mode.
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
