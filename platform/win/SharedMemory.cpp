#include "platform/win/SharedMemory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string>

#include "platform/win/LastError.h"
#include "platform/win/MonotonicClock.h"
#include "platform/win/SharedObjectName.h"

namespace
{
// Making, joining and leaving hold the setup lock for a few system calls only.
constexpr long SETUP_TIMEOUT_MS = 30000;
// Byte 0 of the object is locked (exclusively) while a process makes, joins or leaves it; every
// process that holds the mapping keeps a shared lock on byte 1. Both are open-file-description
// locks, so they are the system's to drop when a process ends in any way.
constexpr off_t SETUP_BYTE = 0;
constexpr off_t USERS_BYTE = 1;

bool TryLockByte(int fd, off_t byte, short type)
{
    struct flock range = {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = byte;
    range.l_len = 1;
    return fcntl(fd, F_OFD_SETLK, &range) == 0;
}

bool LockSetupBounded(int fd)
{
    const std::int64_t deadline = MonotonicMilliseconds() + SETUP_TIMEOUT_MS;
    while (!TryLockByte(fd, SETUP_BYTE, F_WRLCK))
    {
        if (errno != EAGAIN && errno != EACCES && errno != EINTR)
            return false;
        if (MonotonicMilliseconds() >= deadline)
        {
            errno = ETIMEDOUT;
            return false;
        }
        const timespec pause{0, 1000000};
        nanosleep(&pause, nullptr);
    }
    return true;
}

class CFileMappingObject : public CKernelObject
{
public:
    CFileMappingObject(std::string path, int fd, bool bWritable)
        : m_strPath(std::move(path)), m_fd(fd), m_bWritable(bWritable)
    {
    }
    ~CFileMappingObject() override
    {
        // Without the setup lock the object is left to the next maker, who finds it unused and
        // starts it afresh.
        if (LockSetupBounded(m_fd))
        {
            TryLockByte(m_fd, USERS_BYTE, F_UNLCK);
            struct stat status = {};
            if (TryLockByte(m_fd, USERS_BYTE, F_WRLCK) && fstat(m_fd, &status) == 0 && status.st_nlink > 0)
                shm_unlink(m_strPath.c_str());
        }
        close(m_fd);
    }

    DWORD Wait(DWORD) override
    {
        errno = EINVAL;
        return WAIT_FAILED;
    }

    int GetFd() const { return m_fd; }
    bool IsWritable() const { return m_bWritable; }

private:
    std::string m_strPath;
    int m_fd;
    bool m_bWritable;
};

enum class EJoin
{
    Made,
    Joined,
    Unused,
    Retry,
    Failed
};

// Under the setup lock: with bMake a name nobody holds is (re)started with size zero bytes;
// without it such a name is removed and reported unused. Holders keep the shared users lock.
EJoin Join(int fd, const std::string& path, bool bMake, off_t size)
{
    if (!LockSetupBounded(fd))
        return EJoin::Failed;
    struct stat status = {};
    EJoin result = EJoin::Failed;
    if (fstat(fd, &status) != 0)
        result = EJoin::Failed;
    else if (status.st_nlink == 0)
        result = EJoin::Retry;
    else if (status.st_uid != geteuid() || (status.st_mode & 077) != 0)
        errno = EACCES;
    else if (TryLockByte(fd, USERS_BYTE, F_WRLCK))
    {
        // Nobody holds it: what is there is left by a process that ended without leaving.
        if (!bMake)
        {
            shm_unlink(path.c_str());
            errno = ENOENT;
            result = EJoin::Unused;
        }
        else if (ftruncate(fd, 0) == 0 && ftruncate(fd, size) == 0 && TryLockByte(fd, USERS_BYTE, F_RDLCK))
            result = EJoin::Made;
    }
    else if (TryLockByte(fd, USERS_BYTE, F_RDLCK))
        result = EJoin::Joined;
    TryLockByte(fd, SETUP_BYTE, F_UNLCK);
    return result;
}

// Null with errno set on failure; *pbExisted tells that another holder had the name.
std::shared_ptr<CFileMappingObject> OpenNamed(const char* name, bool bMake, bool bWritable, off_t size,
                                              bool* pbExisted)
{
    *pbExisted = false;
    const std::string path = SharedObjectName("shm", name);
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const int fd = shm_open(path.c_str(), O_RDWR | O_CLOEXEC | (bMake ? O_CREAT : 0), 0600);
        if (fd < 0)
            return nullptr;
        const EJoin result = Join(fd, path, bMake, size);
        if (result == EJoin::Made || result == EJoin::Joined)
        {
            *pbExisted = result == EJoin::Joined;
            try
            {
                return std::make_shared<CFileMappingObject>(path, fd, bWritable);
            }
            catch (const std::bad_alloc&)
            {
                close(fd);
                errno = ENOMEM;
                return nullptr;
            }
        }
        const int error = errno;
        close(fd);
        errno = error;
        if (result != EJoin::Retry)
            return nullptr;
    }
    errno = EAGAIN;
    return nullptr;
}

struct View_t
{
    std::shared_ptr<CFileMappingObject> pMapping;
    std::size_t bytes;
};

std::mutex s_viewsMutex;
std::map<const void*, View_t> s_views;
} // namespace

HANDLE CreateFileMappingA(HANDLE hFile, LPSECURITY_ATTRIBUTES, DWORD protect, DWORD sizeHigh, DWORD sizeLow,
                          LPCSTR name)
{
    const std::uint64_t size = (static_cast<std::uint64_t>(sizeHigh) << 32) | sizeLow;
    if (hFile != INVALID_HANDLE_VALUE || !name || !*name || size == 0 ||
        (protect != PAGE_READWRITE && protect != PAGE_READONLY))
    {
        errno = EINVAL;
        return nullptr;
    }
    bool bExisted = false;
    auto pMapping = OpenNamed(name, true, protect == PAGE_READWRITE, static_cast<off_t>(size), &bExisted);
    if (!pMapping)
        return nullptr;
    HANDLE hMapping = OpenKernelHandle(std::move(pMapping));
    if (!hMapping)
    {
        errno = ENOMEM;
        return nullptr;
    }
    SetLastError(bExisted ? ERROR_ALREADY_EXISTS : 0);
    return hMapping;
}

HANDLE OpenFileMappingA(DWORD desiredAccess, BOOL, LPCSTR name)
{
    if (!name || !*name)
    {
        errno = EINVAL;
        return nullptr;
    }
    bool bExisted = false;
    auto pMapping = OpenNamed(name, false, (desiredAccess & FILE_MAP_WRITE) != 0, 0, &bExisted);
    if (!pMapping)
        return nullptr;
    HANDLE hMapping = OpenKernelHandle(std::move(pMapping));
    if (!hMapping)
        errno = ENOMEM;
    return hMapping;
}

LPVOID MapViewOfFile(HANDLE hMapping, DWORD desiredAccess, DWORD offsetHigh, DWORD offsetLow,
                     std::size_t bytes)
{
    const auto pMapping = GetKernelObjectAs<CFileMappingObject>(hMapping);
    if (!pMapping)
    {
        errno = EBADF;
        return nullptr;
    }
    const bool bWrite = (desiredAccess & FILE_MAP_WRITE) != 0;
    if (bWrite && !pMapping->IsWritable())
    {
        errno = EACCES;
        return nullptr;
    }
    const std::uint64_t offset = (static_cast<std::uint64_t>(offsetHigh) << 32) | offsetLow;
    struct stat status = {};
    if (fstat(pMapping->GetFd(), &status) != 0)
        return nullptr;
    const auto size = static_cast<std::uint64_t>(status.st_size);
    const auto pageSize = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
    if (offset % pageSize != 0 || offset >= size || (bytes != 0 && bytes > size - offset))
    {
        errno = EINVAL;
        return nullptr;
    }
    if (bytes == 0)
        bytes = static_cast<std::size_t>(size - offset);
    void* address = mmap(nullptr, bytes, bWrite ? PROT_READ | PROT_WRITE : PROT_READ, MAP_SHARED,
                         pMapping->GetFd(), static_cast<off_t>(offset));
    if (address == MAP_FAILED)
        return nullptr;
    try
    {
        std::lock_guard<std::mutex> lock(s_viewsMutex);
        s_views.emplace(address, View_t{pMapping, bytes});
    }
    catch (const std::bad_alloc&)
    {
        munmap(address, bytes);
        errno = ENOMEM;
        return nullptr;
    }
    return address;
}

BOOL UnmapViewOfFile(LPCVOID address)
{
    View_t view;
    {
        std::lock_guard<std::mutex> lock(s_viewsMutex);
        const auto found = s_views.find(address);
        if (found == s_views.end())
        {
            errno = EINVAL;
            return FALSE;
        }
        view = std::move(found->second);
        s_views.erase(found);
    }
    munmap(const_cast<void*>(address), view.bytes);
    // The mapping may go with its last view; leaving it takes the setup lock, outside the table's.
    view.pMapping.reset();
    return TRUE;
}
