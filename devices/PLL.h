#pragma once

#include "platform/win/String.h"

class CCommonLockIn;

// The phase-locked-loop settings of one oscillation unit: whether the PLL is on, whether it is the
// analog PLL of the unit's board or the digital one of the DSP, its gains and gain range. Every
// change goes on to the unit, which writes it to its hardware. The settings live in a section of
// the unit's own, read when the PLL is made and written when it is deleted.
class CPLL
{
public:
    // Applies the defaults through the unit, then the keys its section holds.
    explicit CPLL(CCommonLockIn* pOwner);
    // Writes "Analog", "P" and "I".
    virtual ~CPLL();
    CPLL(const CPLL&) = delete;
    CPLL& operator=(const CPLL&) = delete;

    // "PLL settings (2nd)" for the second unit, "PLL settings (1st)" otherwise.
    CString GetSettingsSection() const;

    float GetP() const { return m_fP; }
    float GetI() const { return m_fI; }
    bool SetP(float fValue);
    bool SetI(float fValue);
    // Only the analog PLL has a gain range; nothing for the digital one.
    void SetRange(int iValue);
    int GetRange() const { return m_iRange; }
    void SetAnalog() { m_bAnalog = true; }
    void SetDigital() { m_bAnalog = false; }
    bool IsAnalog() const { return m_bAnalog; }
    bool IsActive() const { return m_bActive; }
    // The unit's frequency follows the PLL input (analog or DSP-computed unit) or the DSP's
    // output (digital PLL driving a separate board) while on, its own setting while off.
    void SetActive(bool bOn);

    float m_fP = 20.0f;
    float m_fI = 10.0f;
    bool m_bActive = false;
    bool m_bAnalog = true;

private:
    int m_iRange = 0;
    CCommonLockIn* m_pOwner;
};
