#include "acquisition/Channel.h"

#include <algorithm>
#include <cmath>

#include "dsp/Dsp.h"

CChannel::CChannel() : m_lfVoltsPerUnit(CDsp::GetVoltsPerDACUnit()) {}

CChannel::CChannel(const CString& strName, int iDataIndex)
    : m_strName(strName), m_iDataIndex(iDataIndex), m_lfVoltsPerUnit(CDsp::GetVoltsPerDACUnit())
{
}

void CChannel::AddUnit(const CString& strName, double lfFactor, double lfOffset)
{
    m_arrUnitNames.Add(strName);
    m_arrFactors.Add(lfFactor);
    m_arrOffsets.Add(lfOffset);
}

void CChannel::SetCurrentUnit(const CString& strName, double lfFactor, double lfOffset)
{
    m_iUnit = FindUnit(strName);
    if (m_iUnit < 0)
    {
        AddUnit(strName, lfFactor, lfOffset);
        m_iUnit = static_cast<int>(m_arrUnitNames.GetSize()) - 1;
        return;
    }
    m_arrFactors[m_iUnit] = lfFactor;
    m_arrOffsets[m_iUnit] = lfOffset;
}

int CChannel::FindUnit(const CString& strName) const
{
    for (int i = 0; i < m_arrUnitNames.GetSize(); ++i)
        if (m_arrUnitNames[i] == strName)
            return i;
    return -1;
}

CString CChannel::GetUnitName() const
{
    return HasCurrentUnit() ? m_arrUnitNames[m_iUnit] : CString("V");
}

double CChannel::GetCurrentFactor() const
{
    return HasCurrentUnit() ? m_arrFactors[m_iUnit] : 1.0;
}

double CChannel::GetCurrentOffset() const
{
    return HasCurrentUnit() ? m_arrOffsets[m_iUnit] : 0.0;
}

int CChannel::PhysicalToDACForUnit(double lfValue, int iUnit) const
{
    if (iUnit < 0 || iUnit >= m_arrFactors.GetSize() || m_arrFactors[iUnit] == 0.0 || GetDACScale() == 0.0)
        return 0;
    const double lfDAC = (lfValue - m_arrOffsets[iUnit]) / m_arrFactors[iUnit] / GetDACScale();
    if (std::isnan(lfDAC))
        return 0;
    return static_cast<int>(
        std::trunc(std::clamp(lfDAC, -static_cast<double>(MAX_DAC), static_cast<double>(MAX_DAC))));
}

void CChannel::CopyFrom(const CChannel& source)
{
    m_arrUnitNames.Copy(source.m_arrUnitNames);
    m_arrFactors.Copy(source.m_arrFactors);
    m_arrOffsets.Copy(source.m_arrOffsets);
    m_iUnit = source.m_iUnit;
    m_lfVoltsPerUnit = source.m_lfVoltsPerUnit;
    m_bEnabled = source.m_bEnabled;
}

bool CChannel::GetUnitConversion(const CString& strName, double* plfFactor, double* plfOffset) const
{
    const int iUnit = FindUnit(strName);
    if (iUnit < 0)
        return false;
    if (plfFactor)
        *plfFactor = m_arrFactors[iUnit];
    if (plfOffset)
        *plfOffset = m_arrOffsets[iUnit];
    return true;
}

CString CChannel::GetUnitNameAt(int iUnit) const
{
    return iUnit >= 0 && iUnit < m_arrUnitNames.GetSize() ? m_arrUnitNames[iUnit] : CString();
}

CString CChannel::GetPrimaryChannelName() const
{
    return m_pPrimaryChannel ? m_pPrimaryChannel->GetName() : CString();
}
