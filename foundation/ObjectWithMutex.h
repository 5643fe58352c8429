#pragma once

#include <vector>

#include "platform/win/String.h"
#include "platform/win/Types.h"

// Bound of a lock that is meant to be taken in any case.
inline constexpr DWORD MUTEX_WAIT_TIMEOUT_MS = 30000;

// Where LockMutex reports a problem; null means the log.
using MutexProblemReport = void (*)(const char* text);

// Base of every object touched by more than one thread: a fixed set of named mutexes addressed by
// index. Objects built with the same name share their mutexes, within the process and with every
// other instance of the program run by the same user.
class CObjectWithMutex
{
public:
    CObjectWithMutex(const CString& name, int count);
    virtual ~CObjectWithMutex();
    CObjectWithMutex(const CObjectWithMutex&) = delete;
    CObjectWithMutex& operator=(const CObjectWithMutex&) = delete;

    // WAIT_OBJECT_0 (0) when the caller now owns the mutex, WAIT_TIMEOUT (0x102), WAIT_ABANDONED
    // (0x80: its owner ended holding it and the caller owns it now), -1 on failure or for an index
    // out of range.
    int WaitMutex(int index, DWORD milliseconds);
    // FALSE for an index out of range or a mutex the caller does not own.
    BOOL ReleaseMutex(int index);
    // The handle of the index; of index 0 for an index out of range.
    HANDLE GetMutexHandle(int index) const;

    // Takes the mutex within the bound. TRUE when the caller owns it, also after its previous
    // owner died holding it (which is reported); FALSE after a report when time ran out or the
    // mutex cannot be used. The caller releases only after TRUE.
    BOOL LockMutex(int index, const char* caller, MutexProblemReport report = nullptr,
                   DWORD milliseconds = MUTEX_WAIT_TIMEOUT_MS);

protected:
    void CreateMutexes();
    void CloseMutexes();

private:
    CString m_strMutexName;
    int m_iMutexCount;
    std::vector<HANDLE> m_arrMutexes;
};
