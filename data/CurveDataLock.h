#pragma once

#include "data/Curve.h"

// Holds mutex 0, "Curve data matrix", of a curve for a scope, within the mutex's bound; a failed
// lock has been reported and the caller leaves the data alone.
class CCurveDataLock
{
public:
    CCurveDataLock(const CCurve* pCurve, const char* caller)
        : m_pCurve(const_cast<CCurve*>(pCurve)),
          m_bLocked(m_pCurve->LockMutex(CCurve::MUTEX_DATA, caller) != FALSE)
    {
    }
    ~CCurveDataLock()
    {
        if (m_bLocked)
            m_pCurve->ReleaseMutex(CCurve::MUTEX_DATA);
    }
    CCurveDataLock(const CCurveDataLock&) = delete;
    CCurveDataLock& operator=(const CCurveDataLock&) = delete;
    bool IsLocked() const { return m_bLocked; }

private:
    CCurve* m_pCurve;
    bool m_bLocked;
};
