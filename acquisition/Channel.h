#pragma once

#include <atomic>

#include "foundation/StringsArray.h"
#include "platform/win/Array.h"
#include "platform/win/String.h"

class CChannelPrimary;

// A channel of the acquisition: the named, unit-bearing view of one data stream, its primary.
// A raw value is a DAC count of at most +-32767; volts are raw x GetDACScale(), and the physical
// value in unit u is GetOffset(u) + GetFactor(u) x volts. The way back truncates the DAC count
// toward zero and holds it within +-MAX_DAC. The three unit arrays always have one length: unit i
// is (name i, factor i, offset i). The channels managers make, own and delete the channels; a
// channel points at a primary of its manager and never owns it. Channels change on the GUI thread
// under the acquisition document's lock 2, under which the DSP side reads them.
class CChannel
{
public:
    static constexpr int MAX_DAC = 32767;

    CChannel() = default;
    CChannel(const CChannel&) = delete;
    CChannel& operator=(const CChannel&) = delete;
    virtual ~CChannel() = default;

    // Name, primary and every unit; the current unit index stays.
    virtual void CopyFrom(const CChannel& source);
    virtual void SetNameAndPrimary(const CString& strName, CChannelPrimary* pPrimary);
    // The primary's data index (its second one for a retrace stream of an STM head without bMain).
    // -1 without a primary.
    virtual int GetDataIndex(bool bMain) const;
    // The primary's physical number; -1 without a primary.
    virtual int GetPrimaryNumber() const;
    // The stored factor and offset of a unit; an index outside the units gives 1 and 0 (logged).
    virtual double GetFactor(int iUnit, bool bAfterGain = false) const;
    virtual double GetOffset(int iUnit) const;
    // Volts per DAC count: the DSP board's 10/32768.
    virtual double GetDACScale() const;
    // The unit of that name, else the first unit that converts into it (scaled by the conversion),
    // else -1 (and GetOffsetForUnit -1).
    virtual double GetFactorForUnit(const CString& strUnit, bool bAfterGain = false) const;
    double GetOffsetForUnit(const CString& strUnit) const;

    CString GetName() const { return m_strName; }
    void SetName(const CString& strName) { m_strName = strName; }

    // Units.
    int GetUnitCount() const { return static_cast<int>(m_arrUnitNames.GetSize()); }
    // Exact, case-sensitive; -1 when none.
    int FindUnit(const CString& strName) const;
    bool HasUnit(const CString& strName) const { return FindUnit(strName) >= 0; }
    // The first unit, in list order, that the unit converter turns into the name; -1 when none.
    int FindConvertibleUnit(const CString& strName) const;
    // Replaces unit iIndex; an index beyond the units (-1 by convention) appends a whole unit, so
    // that the per-array setters below append name "", factor 1 and offset 0 where not given.
    void SetUnit(const CString& strName, double lfFactor, double lfOffset, int iIndex);
    void SetUnitName(const CString& strName, int iIndex);
    void SetFactor(double lfFactor, int iIndex);
    void SetOffset(double lfOffset, int iIndex);
    // Nothing for an index outside the units.
    void RemoveUnit(int iIndex);
    void RemoveAllUnits();
    // The current unit; an index beyond the last unit is reset to 0 first.
    int GetUnitIndex() const;
    // Negative indices and indices beyond the last unit are ignored.
    void SetUnitIndex(int iUnit);
    // "" for a channel without units.
    CString GetUnitName() const;
    CString GetUnitName(int iUnit) const;
    void AppendUnitNames(CStringsArray& arrNames) const;
    double GetCurrentFactor(bool bAfterGain = false) const { return GetFactor(GetUnitIndex(), bAfterGain); }
    double GetCurrentOffset() const { return GetOffset(GetUnitIndex()); }

    // Conversions for the current unit, a unit index or a unit name. UnitToVolts with a factor of 0
    // gives 0 V; PhysicalToDAC of a value that is not finite gives 0; both logged.
    double VoltsToUnit(double lfVolts) const { return VoltsToUnit(lfVolts, GetUnitIndex()); }
    double VoltsToUnit(double lfVolts, int iUnit, bool bAfterGain = false) const;
    double VoltsToUnit(double lfVolts, const CString& strUnit, bool bAfterGain = false) const;
    double UnitToVolts(double lfValue) const { return UnitToVolts(lfValue, GetUnitIndex()); }
    double UnitToVolts(double lfValue, int iUnit, bool bAfterGain = false) const;
    double UnitToVolts(double lfValue, const CString& strUnit, bool bAfterGain = false) const;
    double DACToPhysical(double lfDac) const { return DACToPhysical(lfDac, GetUnitIndex()); }
    double DACToPhysical(double lfDac, int iUnit, bool bAfterGain = false) const;
    double DACToPhysical(double lfDac, const CString& strUnit, bool bAfterGain = false) const;
    int PhysicalToDAC(double lfValue) const { return PhysicalToDAC(lfValue, GetUnitIndex()); }
    int PhysicalToDAC(double lfValue, int iUnit, bool bAfterGain = false) const;
    int PhysicalToDAC(double lfValue, const CString& strUnit, bool bAfterGain = false) const;
    // PhysicalToDAC of one unit name with its factor, offset and scale looked up once, for the many
    // samples of a curve or an image.
    struct DACConversion_t
    {
        double lfFactor = 0.0;
        double lfOffset = 0.0;
        double lfScale = 0.0;
        CString strChannel;
        int ToDAC(double lfValue) const;
    };
    DACConversion_t GetDACConversion(const CString& strUnit, bool bAfterGain = false) const;
    // Through the integer DAC count: quantised to one step and held within the DAC range.
    double ConvertUnits(double lfValue, const CString& strFrom, const CString& strTo) const;
    // The physical values, current unit, after the gain, of -MAX_DAC and +MAX_DAC; either may be null.
    void GetPhysicalRange(double* plfMin, double* plfMax) const;

    // Primary.
    CChannelPrimary* GetPrimary() const { return m_pPrimary; }
    // "" without a primary.
    CString GetPrimaryChannelName() const;
    int GetMainDataIndex() const { return GetDataIndex(true); }
    bool HasPrimaryNumber() const { return GetPrimaryNumber() != -1; }
    bool IsPrimaryDefault() const;
    void SetPrimaryDefault(bool bDefault);
    // Same name and primaries IsSameAs; false for no channel or a missing primary.
    bool IsSameAs(const CChannel* pOther) const;

    // The DAC count of a volt value at a scale, truncated and held within +-MAX_DAC; 0 (logged by
    // the caller's name) for a value that is not finite.
    static int VoltsToDAC(double lfVolts, double lfScale, const char* pszCaller);

protected:
    // The stored values of unit iUnit; outside the units 1 and 0, logged.
    double GetStoredFactor(int iUnit) const;
    double GetStoredOffset(int iUnit) const;

private:
    // The index of the unit slot for a setter: iIndex itself in range, else a new whole unit.
    int UnitSlot(int iIndex);

    CString m_strName;
    CStringsArray m_arrUnitNames;
    CArray<double> m_arrFactors;
    CArray<double> m_arrOffsets;
    mutable std::atomic<int> m_iUnit{0};
    CChannelPrimary* m_pPrimary = nullptr;
};
