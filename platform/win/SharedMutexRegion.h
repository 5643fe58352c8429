#pragma once

#include <pthread.h>

#include <memory>
#include <string>

// One named mutex in shared memory, common to every process of the user: a robust, recursive,
// process-shared mutex in a POSIX shared-memory object whose name carries the user's id and a
// cleaned, hashed form of the mutex name. The object's own file lock serialises making, joining
// and leaving it; the last process to leave removes it.
struct SharedMutexBlock_t;

// A mutex that reports the death of its owner (EOWNERDEAD) and counts its owner's nested locks.
bool InitialiseRobustRecursiveMutex(pthread_mutex_t* mutex, bool bProcessShared);

class CSharedMutexRegion
{
public:
    // Joins the mutex of the name, making it when no process has it; null on failure. When it was
    // made here and bLockIfMade is set, the calling thread owns it on return.
    static std::unique_ptr<CSharedMutexRegion> Open(const char* name, bool bLockIfMade, bool* pbMade);
    ~CSharedMutexRegion();
    CSharedMutexRegion(const CSharedMutexRegion&) = delete;
    CSharedMutexRegion& operator=(const CSharedMutexRegion&) = delete;

    pthread_mutex_t* GetMutex();
    // A thread of this process still holds the mutex: its robust list runs through the mapping,
    // which must therefore outlive this object.
    void KeepMapped() { m_bKeepMapped = true; }

    // The shared-memory name used for a mutex name.
    static std::string SharedName(const char* name);

private:
    CSharedMutexRegion(std::string path, int fd, SharedMutexBlock_t* pBlock);

    std::string m_strPath;
    int m_fd;
    SharedMutexBlock_t* m_pBlock;
    bool m_bKeepMapped = false;
};
