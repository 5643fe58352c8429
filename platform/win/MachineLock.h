#pragma once

#include "platform/win/String.h"

// An exclusive lock that every user's processes on the machine share, held until released or
// until the process ends (a killed holder frees it at once). The lock file is made readable and
// writable by all, and a symbolic link in its place is refused.
class CMachineLock
{
public:
    enum eResult
    {
        MACHINE_LOCK_TAKEN,
        // Another live process holds it.
        MACHINE_LOCK_HELD,
        // The lock file could not be opened (logged).
        MACHINE_LOCK_UNAVAILABLE
    };

    CMachineLock() = default;
    ~CMachineLock();
    CMachineLock(const CMachineLock&) = delete;
    CMachineLock& operator=(const CMachineLock&) = delete;

    // Never waits. Taking a lock already held here answers MACHINE_LOCK_TAKEN.
    eResult Acquire(const CString& strPath);
    void Release();
    bool IsHeld() const { return m_iFile >= 0; }
    // In /run/lock, or in /tmp where that folder is missing.
    static CString GetDefaultPath(const char* pszName);

private:
    int m_iFile = -1;
};
