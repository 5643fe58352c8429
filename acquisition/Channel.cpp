#include "acquisition/Channel.h"

#include <algorithm>
#include <cmath>

#include "acquisition/ChannelPrimary.h"
#include "dsp/Dsp.h"
#include "foundation/Logger.h"
#include "foundation/Units.h"

void CChannel::CopyFrom(const CChannel& source)
{
    if (&source == this)
        return;
    m_strName = source.m_strName;
    m_pPrimary = source.m_pPrimary;
    m_arrUnitNames.Copy(source.m_arrUnitNames);
    m_arrFactors.Copy(source.m_arrFactors);
    m_arrOffsets.Copy(source.m_arrOffsets);
}

void CChannel::SetNameAndPrimary(const CString& strName, CChannelPrimary* pPrimary)
{
    m_strName = strName;
    m_pPrimary = pPrimary;
}

int CChannel::GetDataIndex(bool bMain) const
{
    return m_pPrimary ? m_pPrimary->GetDataIndex(bMain) : -1;
}

int CChannel::GetPrimaryNumber() const
{
    return m_pPrimary ? m_pPrimary->m_iPhysicalNumber : -1;
}

double CChannel::GetStoredFactor(int iUnit) const
{
    if (iUnit >= 0 && iUnit < m_arrFactors.GetSize())
        return m_arrFactors[iUnit];
    LogMessage("[CChannel::GetFactor] %s has no unit %d: factor 1", m_strName.GetString(), iUnit);
    return 1.0;
}

double CChannel::GetStoredOffset(int iUnit) const
{
    if (iUnit >= 0 && iUnit < m_arrOffsets.GetSize())
        return m_arrOffsets[iUnit];
    LogMessage("[CChannel::GetOffset] %s has no unit %d: offset 0", m_strName.GetString(), iUnit);
    return 0.0;
}

double CChannel::GetFactor(int iUnit, bool /*bAfterGain*/) const
{
    return GetStoredFactor(iUnit);
}

double CChannel::GetOffset(int iUnit) const
{
    return GetStoredOffset(iUnit);
}

double CChannel::GetDACScale() const
{
    return CDsp::GetVoltsPerDACUnit();
}

double CChannel::GetFactorForUnit(const CString& strUnit, bool bAfterGain) const
{
    const int i = FindUnit(strUnit);
    if (i >= 0)
        return GetFactor(i, bAfterGain);
    const int j = FindConvertibleUnit(strUnit);
    if (j >= 0)
        return GetFactor(j, bAfterGain) * ConvertUnitFactor(m_arrUnitNames[j], strUnit);
    return -1.0;
}

double CChannel::GetOffsetForUnit(const CString& strUnit) const
{
    const int i = FindUnit(strUnit);
    if (i >= 0)
        return GetOffset(i);
    const int j = FindConvertibleUnit(strUnit);
    if (j >= 0)
        return GetOffset(j) * ConvertUnitFactor(m_arrUnitNames[j], strUnit);
    return -1.0;
}

int CChannel::FindUnit(const CString& strName) const
{
    for (int i = 0; i < m_arrUnitNames.GetSize(); ++i)
        if (m_arrUnitNames[i] == strName)
            return i;
    return -1;
}

int CChannel::FindConvertibleUnit(const CString& strName) const
{
    for (int i = 0; i < m_arrUnitNames.GetSize(); ++i)
        if (ConvertUnitFactor(m_arrUnitNames[i], strName) != -1.0)
            return i;
    return -1;
}

int CChannel::UnitSlot(int iIndex)
{
    if (iIndex >= 0 && iIndex < GetUnitCount())
        return iIndex;
    m_arrUnitNames.Add(CString());
    m_arrFactors.Add(1.0);
    m_arrOffsets.Add(0.0);
    return GetUnitCount() - 1;
}

void CChannel::SetUnit(const CString& strName, double lfFactor, double lfOffset, int iIndex)
{
    const int i = UnitSlot(iIndex);
    m_arrUnitNames[i] = strName;
    m_arrFactors[i] = lfFactor;
    m_arrOffsets[i] = lfOffset;
}

void CChannel::SetUnitName(const CString& strName, int iIndex)
{
    m_arrUnitNames[UnitSlot(iIndex)] = strName;
}

void CChannel::SetFactor(double lfFactor, int iIndex)
{
    m_arrFactors[UnitSlot(iIndex)] = lfFactor;
}

void CChannel::SetOffset(double lfOffset, int iIndex)
{
    m_arrOffsets[UnitSlot(iIndex)] = lfOffset;
}

void CChannel::RemoveUnit(int iIndex)
{
    if (iIndex < 0 || iIndex >= GetUnitCount())
        return;
    m_arrUnitNames.RemoveAt(iIndex);
    m_arrFactors.RemoveAt(iIndex);
    m_arrOffsets.RemoveAt(iIndex);
}

void CChannel::RemoveAllUnits()
{
    m_arrUnitNames.RemoveAll();
    m_arrFactors.RemoveAll();
    m_arrOffsets.RemoveAll();
}

int CChannel::GetUnitIndex() const
{
    if (m_iUnit > GetUnitCount() - 1)
        m_iUnit = 0;
    return m_iUnit;
}

void CChannel::SetUnitIndex(int iUnit)
{
    if (iUnit >= 0 && iUnit <= GetUnitCount() - 1)
        m_iUnit = iUnit;
}

CString CChannel::GetUnitName() const
{
    return GetUnitName(GetUnitIndex());
}

CString CChannel::GetUnitName(int iUnit) const
{
    return iUnit >= 0 && iUnit < GetUnitCount() ? m_arrUnitNames[iUnit] : CString();
}

void CChannel::AppendUnitNames(CStringsArray& arrNames) const
{
    for (int i = 0; i < m_arrUnitNames.GetSize(); ++i)
        arrNames.Add(m_arrUnitNames[i]);
}

namespace
{
double ToVolts(double lfValue, double lfFactor, double lfOffset, const CString& strChannel)
{
    if (lfFactor == 0.0)
    {
        LogMessage("[CChannel::UnitToVolts] %s: a factor of 0 gives 0 V", strChannel.GetString());
        return 0.0;
    }
    return (lfValue - lfOffset) / lfFactor;
}
} // namespace

double CChannel::VoltsToUnit(double lfVolts, int iUnit, bool bAfterGain) const
{
    return GetOffset(iUnit) + GetFactor(iUnit, bAfterGain) * lfVolts;
}

double CChannel::VoltsToUnit(double lfVolts, const CString& strUnit, bool bAfterGain) const
{
    return GetOffsetForUnit(strUnit) + GetFactorForUnit(strUnit, bAfterGain) * lfVolts;
}

double CChannel::UnitToVolts(double lfValue, int iUnit, bool bAfterGain) const
{
    return ToVolts(lfValue, GetFactor(iUnit, bAfterGain), GetOffset(iUnit), m_strName);
}

double CChannel::UnitToVolts(double lfValue, const CString& strUnit, bool bAfterGain) const
{
    return ToVolts(lfValue, GetFactorForUnit(strUnit, bAfterGain), GetOffsetForUnit(strUnit), m_strName);
}

double CChannel::DACToPhysical(double lfDac, int iUnit, bool bAfterGain) const
{
    return VoltsToUnit(lfDac * GetDACScale(), iUnit, bAfterGain);
}

double CChannel::DACToPhysical(double lfDac, const CString& strUnit, bool bAfterGain) const
{
    return VoltsToUnit(lfDac * GetDACScale(), strUnit, bAfterGain);
}

int CChannel::VoltsToDAC(double lfVolts, double lfScale, const char* pszCaller)
{
    const double lfDac = lfVolts / lfScale;
    if (!std::isfinite(lfDac))
    {
        LogMessage("[%s] %g V at %g V per unit is no DAC count: 0", pszCaller, lfVolts, lfScale);
        return 0;
    }
    return static_cast<int>(
        std::trunc(std::clamp(lfDac, -static_cast<double>(MAX_DAC), static_cast<double>(MAX_DAC))));
}

int CChannel::PhysicalToDAC(double lfValue, int iUnit, bool bAfterGain) const
{
    return VoltsToDAC(UnitToVolts(lfValue, iUnit, bAfterGain), GetDACScale(), "CChannel::PhysicalToDAC");
}

int CChannel::PhysicalToDAC(double lfValue, const CString& strUnit, bool bAfterGain) const
{
    return GetDACConversion(strUnit, bAfterGain).ToDAC(lfValue);
}

CChannel::DACConversion_t CChannel::GetDACConversion(const CString& strUnit, bool bAfterGain) const
{
    return {GetFactorForUnit(strUnit, bAfterGain), GetOffsetForUnit(strUnit), GetDACScale(), m_strName};
}

int CChannel::DACConversion_t::ToDAC(double lfValue) const
{
    return VoltsToDAC(ToVolts(lfValue, lfFactor, lfOffset, strChannel), lfScale, "CChannel::PhysicalToDAC");
}

double CChannel::ConvertUnits(double lfValue, const CString& strFrom, const CString& strTo) const
{
    return DACToPhysical(PhysicalToDAC(lfValue, strFrom), strTo);
}

void CChannel::GetPhysicalRange(double* plfMin, double* plfMax) const
{
    const int iUnit = GetUnitIndex();
    if (plfMin)
        *plfMin = DACToPhysical(-MAX_DAC, iUnit, true);
    if (plfMax)
        *plfMax = DACToPhysical(MAX_DAC, iUnit, true);
}

CString CChannel::GetPrimaryChannelName() const
{
    return m_pPrimary ? m_pPrimary->m_strName : CString();
}

bool CChannel::IsPrimaryDefault() const
{
    return m_pPrimary && m_pPrimary->m_bDefaultChannels;
}

void CChannel::SetPrimaryDefault(bool bDefault)
{
    if (m_pPrimary)
        m_pPrimary->m_bDefaultChannels = bDefault;
}

bool CChannel::IsSameAs(const CChannel* pOther) const
{
    return pOther && m_pPrimary && pOther->m_pPrimary && m_strName == pOther->m_strName &&
           m_pPrimary->IsSameAs(pOther->m_pPrimary);
}
