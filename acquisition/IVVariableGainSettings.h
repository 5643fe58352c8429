#pragma once

#include "foundation/Measure.h"
#include "platform/win/String.h"

// The variable-gain current amplifier of the acquisition, as far as the head asks for it yet: the
// gain it is switched to, in the amplifier's own unit.
class CIVVariableGainSettings
{
public:
    CIVVariableGainSettings() = default;
    virtual ~CIVVariableGainSettings() = default;

    void SetGain(const CMeasure& gain) { m_gain = gain; }
    // The current gain converted into the unit ("mV/nA", "nA/V"); the stored number when the units
    // do not convert.
    double GetGain(const CString& strUnit) const { return m_gain.GetValue(strUnit); }

    // The physical input (1 to 18) the amplifier's output is wired to.
    int m_iPhysicalInput = 1;

private:
    CMeasure m_gain;
};
