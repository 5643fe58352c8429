#pragma once

#include "devices/Electronics.h"

// A control unit as far as the serial layer asks of one: whether it is the simulated unit, and
// the firmware it needs (from the head settings).
class CTestElectronics : public CElectronics
{
public:
    explicit CTestElectronics(BOOL bSimulated = FALSE) : m_bSimulated(bSimulated) {}
    BOOL IsSimulatedUnit() const override { return m_bSimulated; }

private:
    BOOL m_bSimulated;
};
