#pragma once

#include "foundation/ObjectWithMutex.h"

// Takes a mutex of an object within a bound (CObjectWithMutex::LockMutex) and releases it when
// the scope ends; a lock that was not taken is not released.
class CMutexHold
{
public:
    CMutexHold(CObjectWithMutex& object, int iIndex, const char* pszCaller,
               DWORD dwMilliseconds = MUTEX_WAIT_TIMEOUT_MS)
        : m_object(object), m_iIndex(iIndex),
          m_bHeld(object.LockMutex(iIndex, pszCaller, nullptr, dwMilliseconds))
    {
    }
    ~CMutexHold()
    {
        if (m_bHeld)
            m_object.ReleaseMutex(m_iIndex);
    }
    CMutexHold(const CMutexHold&) = delete;
    CMutexHold& operator=(const CMutexHold&) = delete;
    bool IsHeld() const { return m_bHeld; }

private:
    CObjectWithMutex& m_object;
    int m_iIndex;
    bool m_bHeld;
};
