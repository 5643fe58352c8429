#pragma once

#include <mutex>

// A lock within the process, recursive for its owner, for state that no other process shares.
struct CRITICAL_SECTION
{
    std::recursive_mutex mutex;
};

using LPCRITICAL_SECTION = CRITICAL_SECTION*;

inline void InitializeCriticalSection(LPCRITICAL_SECTION) {}
inline void DeleteCriticalSection(LPCRITICAL_SECTION) {}
inline void EnterCriticalSection(LPCRITICAL_SECTION section)
{
    section->mutex.lock();
}
inline void LeaveCriticalSection(LPCRITICAL_SECTION section)
{
    section->mutex.unlock();
}
