#pragma once

#include "platform/win/String.h"

// One input or output channel of the acquisition, as far as the lithography and the EFM data ask
// for it yet: its name, the data index of its acquired buffer, its current unit with the factor
// and offset that turn volts into that unit, and whether it is enabled.
class CChannel
{
public:
    CChannel(const CString& strName, int iDataIndex);
    virtual ~CChannel() = default;

    CString GetName() const { return m_strName; }
    void SetName(const CString& strName) { m_strName = strName; }
    int GetDataIndex() const { return m_iDataIndex; }
    CString GetUnitName() const { return m_strUnitName; }
    double GetCurrentFactor() const { return m_lfFactor; }
    double GetCurrentOffset() const { return m_lfOffset; }
    void SetCurrentUnit(const CString& strName, double lfFactor, double lfOffset);
    // Volts per DAC unit of the converter behind the channel.
    double GetVoltsPerUnit() const { return m_lfVoltsPerUnit; }
    void SetVoltsPerUnit(double lfVoltsPerUnit) { m_lfVoltsPerUnit = lfVoltsPerUnit; }
    // The channel is acquired and listed ("Enable").
    bool IsEnabled() const { return m_bEnabled; }
    void SetEnabled(bool bEnabled) { m_bEnabled = bEnabled; }
    // Takes the source's unit with its factor and offset, its converter's scale and its "Enable".
    virtual void CopyFrom(const CChannel& source);

private:
    CString m_strName;
    int m_iDataIndex;
    CString m_strUnitName = "V";
    double m_lfFactor = 1.0;
    double m_lfOffset = 0.0;
    double m_lfVoltsPerUnit;
    bool m_bEnabled = false;
};
