#include "platform/win/File.h"

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/win/SystemPath.h"

namespace
{
int CauseOf(int error)
{
    switch (error)
    {
    case ENOENT:
        return CFileException::fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case EISDIR:
        return CFileException::badPath;
    case EMFILE:
    case ENFILE:
        return CFileException::tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
        return CFileException::accessDenied;
    case ENOSPC:
        return CFileException::diskFull;
    default:
        return CFileException::genericException;
    }
}

void Report(CFileException* error, int cause, int osError, LPCSTR fileName)
{
    if (!error)
        return;
    error->m_cause = cause;
    error->m_lOsError = osError;
    error->m_strFileName = fileName ? fileName : "";
}
} // namespace

CFile::~CFile()
{
    Close();
}

BOOL CFile::Open(LPCSTR fileName, UINT openFlags, CFileException* error)
{
    Close();
    if (!fileName || !*fileName)
    {
        Report(error, CFileException::badPath, ENOENT, fileName);
        errno = ENOENT;
        return FALSE;
    }
    int flags = O_CLOEXEC | O_NONBLOCK;
    switch (openFlags & 0x3)
    {
    case modeWrite:
        flags |= O_WRONLY;
        break;
    case modeReadWrite:
        flags |= O_RDWR;
        break;
    default:
        flags |= O_RDONLY;
        break;
    }
    if (openFlags & modeCreate)
        flags |= (openFlags & modeNoTruncate) ? O_CREAT : O_CREAT | O_TRUNC;
    const std::string path = SystemPath(fileName);
    int fd = -1;
    do
        fd = ::open(path.c_str(), flags, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
    {
        const int reason = errno;
        Report(error, CauseOf(reason), reason, fileName);
        errno = reason;
        return FALSE;
    }
    // Opened without blocking so that a FIFO cannot stall; only regular files are served.
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    {
        ::close(fd);
        Report(error, CFileException::invalidFile, EINVAL, fileName);
        errno = EINVAL;
        return FALSE;
    }
    const int status = ::fcntl(fd, F_GETFL);
    if (status >= 0)
        ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    if (openFlags & osSequentialScan)
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    m_fd = fd;
    m_ullPosition = 0;
    m_strFilePath = fileName;
    Report(error, CFileException::none, 0, fileName);
    return TRUE;
}

void CFile::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_ullPosition = 0;
    m_strFilePath.Empty();
}

UINT CFile::Read(void* buffer, UINT count)
{
    if (m_fd < 0 || (!buffer && count > 0))
    {
        errno = EBADF;
        return 0;
    }
    auto* out = static_cast<char*>(buffer);
    UINT done = 0;
    while (done < count)
    {
        const ssize_t got = ::pread(m_fd, out + done, count - done, static_cast<off_t>(m_ullPosition));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            break;
        if (got == 0)
        {
            errno = 0;
            break;
        }
        done += static_cast<UINT>(got);
        m_ullPosition += static_cast<ULONGLONG>(got);
    }
    return done;
}

BOOL CFile::Write(const void* buffer, UINT count)
{
    if (m_fd < 0 || (!buffer && count > 0))
    {
        errno = EBADF;
        return FALSE;
    }
    const auto* in = static_cast<const char*>(buffer);
    UINT done = 0;
    while (done < count)
    {
        const ssize_t put = ::pwrite(m_fd, in + done, count - done, static_cast<off_t>(m_ullPosition));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return FALSE;
        done += static_cast<UINT>(put);
        m_ullPosition += static_cast<ULONGLONG>(put);
    }
    return TRUE;
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from)
{
    constexpr ULONGLONG REFUSED = static_cast<ULONGLONG>(-1);
    if (m_fd < 0)
    {
        errno = EBADF;
        return REFUSED;
    }
    LONGLONG base = 0;
    if (from == current)
        base = static_cast<LONGLONG>(m_ullPosition);
    else if (from == end)
        base = static_cast<LONGLONG>(GetLength());
    else if (from != begin)
    {
        errno = EINVAL;
        return REFUSED;
    }
    LONGLONG target = 0;
    if (__builtin_add_overflow(base, offset, &target) || target < 0)
    {
        errno = EINVAL;
        return REFUSED;
    }
    m_ullPosition = static_cast<ULONGLONG>(target);
    return m_ullPosition;
}

ULONGLONG CFile::GetLength() const
{
    struct stat info;
    if (m_fd < 0 || ::fstat(m_fd, &info) != 0)
        return 0;
    return static_cast<ULONGLONG>(info.st_size);
}
