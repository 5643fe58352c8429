#pragma once

// One stage of a force-clamp programme: the set point held ("Constant") or ramped linearly from
// the initial to the final value over its time in ms, in the settings' set-point unit.
class CForceClampInterval
{
public:
    CForceClampInterval() = default;
    // A constant interval at the value.
    CForceClampInterval(double lfValue, int iTime)
        : m_lfInitialSetPoint(lfValue), m_lfFinalSetPoint(lfValue), m_iTime(iTime)
    {
    }
    virtual ~CForceClampInterval() = default;
    CForceClampInterval(const CForceClampInterval&) = default;
    CForceClampInterval& operator=(const CForceClampInterval&) = default;

    int m_bConstant = 1;
    double m_lfInitialSetPoint = 0.0;
    double m_lfFinalSetPoint = 0.0;
    int m_iTime = 1;
};
