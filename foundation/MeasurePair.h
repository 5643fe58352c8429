#pragma once

#include "foundation/Measure.h"

// A flag with two measures; its users give them their meaning (the parameters of one recalibrated axis).
struct MeasurePair_t
{
    void Set(bool bFlag, const CMeasure& first, const CMeasure& second)
    {
        m_bFlag = bFlag;
        m_first = first;
        m_second = second;
    }
    bool GetFlag() const { return m_bFlag; }
    CMeasure GetFirst() const { return m_first; }
    CMeasure GetSecond() const { return m_second; }

    bool m_bFlag = true;
    CMeasure m_first{0.0, "a.u."};
    CMeasure m_second{0.0, "a.u."};
};
