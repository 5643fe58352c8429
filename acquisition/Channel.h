#pragma once

#include "platform/win/String.h"

// One input or output channel of the acquisition, as far as the lithography asks for it yet: its
// name, the data index of its acquired buffer, and its current unit with the factor and offset
// that turn volts into that unit.
class CChannel
{
public:
    CChannel(const CString& strName, int iDataIndex);
    virtual ~CChannel() = default;

    CString GetName() const { return m_strName; }
    int GetDataIndex() const { return m_iDataIndex; }
    CString GetUnitName() const { return m_strUnitName; }
    double GetCurrentFactor() const { return m_lfFactor; }
    double GetCurrentOffset() const { return m_lfOffset; }
    void SetCurrentUnit(const CString& strName, double lfFactor, double lfOffset);
    // Volts per DAC unit of the converter behind the channel.
    double GetVoltsPerUnit() const { return m_lfVoltsPerUnit; }
    void SetVoltsPerUnit(double lfVoltsPerUnit) { m_lfVoltsPerUnit = lfVoltsPerUnit; }

private:
    CString m_strName;
    int m_iDataIndex;
    CString m_strUnitName = "V";
    double m_lfFactor = 1.0;
    double m_lfOffset = 0.0;
    double m_lfVoltsPerUnit;
};
