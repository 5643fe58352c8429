#pragma once

#include "platform/win/Array.h"
#include "platform/win/String.h"

// A channel of the acquisition, as far as the program has it yet: the named, unit-bearing view of
// one data stream. A raw value is a DAC count of at most +-32767; volts are raw x GetDACScale(),
// and the physical value in unit u is offset(u) + factor(u) x volts. The channels managers make
// and own the channels.
class CChannel
{
public:
    static constexpr int MAX_DAC = 32767;

    CChannel();
    // The name and the data index of its acquired buffer.
    CChannel(const CString& strName, int iDataIndex);
    virtual ~CChannel() = default;

    CString GetName() const { return m_strName; }
    void SetName(const CString& strName) { m_strName = strName; }
    int GetDataIndex() const { return m_iDataIndex; }

    // Adds a unit: its name, physical units per volt and physical value at 0 V.
    void AddUnit(const CString& strName, double lfFactor, double lfOffset);
    // Makes the named unit current, adding it or giving it the factor and offset.
    void SetCurrentUnit(const CString& strName, double lfFactor, double lfOffset);
    int GetUnitIndex() const { return m_iUnit; }
    void SetUnitIndex(int iUnit) { m_iUnit = iUnit; }
    // The index of the unit of the name; -1 when there is none.
    int FindUnit(const CString& strName) const;
    // The current unit; a channel without units reads volts.
    CString GetUnitName() const;
    // The factor and offset of the named unit; false when the channel has no such unit.
    bool GetUnitConversion(const CString& strName, double* plfFactor, double* plfOffset) const;
    double GetCurrentFactor() const;
    double GetCurrentOffset() const;

    // Volts per DAC count: the DSP board's 10/32768 unless the converter behind it says otherwise.
    virtual double GetDACScale() const { return m_lfVoltsPerUnit; }
    void SetDACScale(double lfVoltsPerUnit) { m_lfVoltsPerUnit = lfVoltsPerUnit; }
    // The value in the unit as a DAC count, truncated toward zero and held within +-MAX_DAC; 0 for
    // a unit the channel does not have or a factor of 0.
    int PhysicalToDACForUnit(double lfValue, int iUnit) const;
    // The same in the current unit.
    int PhysicalToDAC(double lfValue) const { return PhysicalToDACForUnit(lfValue, m_iUnit); }
    // The channel is acquired and listed ("Enable").
    bool IsEnabled() const { return m_bEnabled; }
    void SetEnabled(bool bEnabled) { m_bEnabled = bEnabled; }
    // Takes the source's units with the current one, its converter's scale and its "Enable".
    virtual void CopyFrom(const CChannel& source);

    // The units in their order, for headers that list every conversion.
    int GetUnitCount() const { return static_cast<int>(m_arrUnitNames.GetSize()); }
    // Empty for an index outside the list.
    CString GetUnitNameAt(int iUnit) const;
    // The physical amount in the current unit of a span of DAC counts (a difference: no offset).
    double DACSpanToPhysical(double lfCounts) const { return lfCounts * GetDACScale() * GetCurrentFactor(); }
    // The physical input the channel derives from; null when it has none.
    CChannel* GetPrimaryChannel() const { return m_pPrimaryChannel; }
    void SetPrimaryChannel(CChannel* pChannel) { m_pPrimaryChannel = pChannel; }
    // Empty without a primary channel.
    CString GetPrimaryChannelName() const;
    // The channel's values have their sign turned.
    bool IsInverted() const { return m_bInverted; }
    void SetInverted(bool bInverted) { m_bInverted = bInverted; }

private:
    bool HasCurrentUnit() const { return m_iUnit >= 0 && m_iUnit < m_arrUnitNames.GetSize(); }

    CString m_strName;
    int m_iDataIndex = 0;
    CArray<CString> m_arrUnitNames;
    CArray<double> m_arrFactors;
    CArray<double> m_arrOffsets;
    int m_iUnit = 0;
    double m_lfVoltsPerUnit;
    bool m_bEnabled = false;
    CChannel* m_pPrimaryChannel = nullptr;
    bool m_bInverted = false;
};
