#pragma once

#include "platform/win/Array.h"
#include "platform/win/String.h"

// A channel of the acquisition, as far as the program has it yet: the named, unit-bearing view of
// one data stream. A raw value is a DAC count of at most +-32767; volts are raw x GetDACScale(),
// and the physical value in unit u is offset(u) + factor(u) x volts. The channels managers will
// make and own the channels.
class CChannel
{
public:
    static constexpr int MAX_DAC = 32767;

    CChannel() = default;
    virtual ~CChannel() = default;

    // Adds a unit: its name, physical units per volt and physical value at 0 V.
    void AddUnit(const CString& strName, double lfFactor, double lfOffset);
    int GetUnitIndex() const { return m_iUnit; }
    void SetUnitIndex(int iUnit) { m_iUnit = iUnit; }
    // The index of the unit of the name; -1 when there is none.
    int FindUnit(const CString& strName) const;
    // Volts per DAC count: the DSP board's 10/32768.
    virtual double GetDACScale() const;
    // The value in the unit as a DAC count, truncated toward zero and held within +-MAX_DAC; 0 for
    // a unit the channel does not have or a factor of 0.
    int PhysicalToDACForUnit(double lfValue, int iUnit) const;
    // The same in the current unit.
    int PhysicalToDAC(double lfValue) const { return PhysicalToDACForUnit(lfValue, m_iUnit); }

    CString m_strName;
    CArray<CString> m_arrUnitNames;
    CArray<double> m_arrFactors;
    CArray<double> m_arrOffsets;

private:
    int m_iUnit = 0;
};
