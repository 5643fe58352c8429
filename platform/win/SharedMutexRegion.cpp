#include "platform/win/SharedMutexRegion.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>

#include "platform/win/MonotonicClock.h"
#include "platform/win/SharedObjectName.h"

namespace
{
constexpr std::uint32_t BLOCK_MAGIC = 0x5A4D5458;
constexpr std::size_t NAME_BYTES = 256;
// Making, joining and leaving hold the object's lock for a few instructions only.
constexpr long SETUP_TIMEOUT_MS = 30000;

bool LockBounded(int fd, std::int64_t deadline)
{
    while (flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK || MonotonicMilliseconds() >= deadline)
            return false;
        const timespec pause{0, 1000000};
        nanosleep(&pause, nullptr);
    }
    return true;
}

class CFileLockHold
{
public:
    explicit CFileLockHold(int fd) : m_fd(fd) {}
    ~CFileLockHold() { flock(m_fd, LOCK_UN); }
    CFileLockHold(const CFileLockHold&) = delete;
    CFileLockHold& operator=(const CFileLockHold&) = delete;

private:
    int m_fd;
};

enum class EAttach
{
    Attached,
    Removed,
    Failed
};
} // namespace

// The layout every process of the user shares; "size" keeps a build with another layout out.
struct SharedMutexBlock_t
{
    std::uint32_t magic;
    std::uint32_t size;
    std::uint32_t users;
    std::uint32_t removed;
    std::uint32_t nameLength;
    char name[NAME_BYTES];
    pthread_mutex_t mutex;
};

namespace
{
// Under the object's lock: makes the block when nobody has (or a maker died half-way), or checks
// the one there, and counts this process as a user.
EAttach Attach(int fd, const char* name, bool bLockIfMade, std::int64_t deadline,
               SharedMutexBlock_t** ppBlock, bool* pbMade)
{
    if (!LockBounded(fd, deadline))
        return EAttach::Failed;
    CFileLockHold hold(fd);

    struct stat status = {};
    if (fstat(fd, &status) != 0 || status.st_uid != geteuid() || (status.st_mode & 077) != 0)
        return EAttach::Failed;
    if (status.st_size == 0)
    {
        if (ftruncate(fd, sizeof(SharedMutexBlock_t)) != 0)
            return EAttach::Failed;
    }
    else if (status.st_size != static_cast<off_t>(sizeof(SharedMutexBlock_t)))
        return EAttach::Failed;

    void* mapping = mmap(nullptr, sizeof(SharedMutexBlock_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (mapping == MAP_FAILED)
        return EAttach::Failed;
    auto* pBlock = static_cast<SharedMutexBlock_t*>(mapping);
    const std::size_t nameLength = std::strlen(name);
    const std::size_t storedLength = nameLength < NAME_BYTES ? nameLength : NAME_BYTES;

    EAttach result = EAttach::Attached;
    if (pBlock->magic == 0)
    {
        std::memset(pBlock->name, 0, NAME_BYTES);
        std::memcpy(pBlock->name, name, storedLength);
        pBlock->nameLength = static_cast<std::uint32_t>(nameLength);
        pBlock->size = sizeof(SharedMutexBlock_t);
        pBlock->users = 0;
        pBlock->removed = 0;
        // Nobody else can map the block before the lock is dropped, so the first lock cannot fail.
        if (!InitialiseRobustRecursiveMutex(&pBlock->mutex, true) ||
            (bLockIfMade && pthread_mutex_trylock(&pBlock->mutex) != 0))
            result = EAttach::Failed;
        else
        {
            *pbMade = true;
            pBlock->magic = BLOCK_MAGIC;
        }
    }
    else if (pBlock->magic != BLOCK_MAGIC || pBlock->size != sizeof(SharedMutexBlock_t))
        result = EAttach::Failed;
    else if (pBlock->removed != 0)
        result = EAttach::Removed;
    else if (pBlock->nameLength != nameLength || std::memcmp(pBlock->name, name, storedLength) != 0)
        result = EAttach::Failed;

    if (result != EAttach::Attached)
    {
        munmap(mapping, sizeof(SharedMutexBlock_t));
        return result;
    }
    ++pBlock->users;
    *ppBlock = pBlock;
    return EAttach::Attached;
}
} // namespace

bool InitialiseRobustRecursiveMutex(pthread_mutex_t* mutex, bool bProcessShared)
{
    pthread_mutexattr_t attributes;
    if (pthread_mutexattr_init(&attributes) != 0)
        return false;
    const int sharing = bProcessShared ? PTHREAD_PROCESS_SHARED : PTHREAD_PROCESS_PRIVATE;
    const bool ok = pthread_mutexattr_setpshared(&attributes, sharing) == 0 &&
                    pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST) == 0 &&
                    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE) == 0 &&
                    pthread_mutex_init(mutex, &attributes) == 0;
    pthread_mutexattr_destroy(&attributes);
    return ok;
}

std::string CSharedMutexRegion::SharedName(const char* name)
{
    return SharedObjectName("mutex", name);
}

std::unique_ptr<CSharedMutexRegion> CSharedMutexRegion::Open(const char* name, bool bLockIfMade, bool* pbMade)
{
    *pbMade = false;
    const std::string path = SharedName(name);
    const std::int64_t deadline = MonotonicMilliseconds() + SETUP_TIMEOUT_MS;
    for (;;)
    {
        const int fd = shm_open(path.c_str(), O_RDWR | O_CREAT, 0600);
        if (fd < 0)
            return nullptr;
        SharedMutexBlock_t* pBlock = nullptr;
        const EAttach result = Attach(fd, name, bLockIfMade, deadline, &pBlock, pbMade);
        if (result == EAttach::Attached)
            return std::unique_ptr<CSharedMutexRegion>(new CSharedMutexRegion(path, fd, pBlock));
        close(fd);
        // A removed object is one whose last user left while we opened it: open the name afresh.
        if (result == EAttach::Failed || MonotonicMilliseconds() >= deadline)
            return nullptr;
    }
}

CSharedMutexRegion::CSharedMutexRegion(std::string path, int fd, SharedMutexBlock_t* pBlock)
    : m_strPath(std::move(path)), m_fd(fd), m_pBlock(pBlock)
{
}

CSharedMutexRegion::~CSharedMutexRegion()
{
    // Without the lock the object is left behind rather than removed while others may join it.
    if (LockBounded(m_fd, MonotonicMilliseconds() + SETUP_TIMEOUT_MS))
    {
        CFileLockHold hold(m_fd);
        if (m_pBlock->users > 0 && --m_pBlock->users == 0)
        {
            m_pBlock->removed = 1;
            shm_unlink(m_strPath.c_str());
        }
    }
    if (!m_bKeepMapped)
        munmap(m_pBlock, sizeof(SharedMutexBlock_t));
    close(m_fd);
}

pthread_mutex_t* CSharedMutexRegion::GetMutex()
{
    return &m_pBlock->mutex;
}
