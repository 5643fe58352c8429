#pragma once

#include "platform/win/String.h"

class CCommonLockIn;

// The PLL settings of one lock-in: whether the PLL is on and analog, and its gains. They live in
// the main settings file, in a section of the lock-in's own, read when the PLL is made and written
// when it is deleted.
class CPLL
{
public:
    // Reads the keys of its section that the settings hold.
    explicit CPLL(CCommonLockIn* pOwner);
    // Writes "Analog", "P" and "I".
    virtual ~CPLL();
    CPLL(const CPLL&) = delete;
    CPLL& operator=(const CPLL&) = delete;

    // "PLL settings (2nd)" for the lock-in of unit index 1, "PLL settings (1st)" otherwise.
    CString GetSettingsSection() const;

    float m_fP = 20.0f;
    float m_fI = 10.0f;
    bool m_bActive = false;
    bool m_bAnalog = true;

private:
    CCommonLockIn* m_pOwner;
};
