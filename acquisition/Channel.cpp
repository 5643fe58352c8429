#include "acquisition/Channel.h"

#include "dsp/Dsp.h"

CChannel::CChannel(const CString& strName, int iDataIndex)
    : m_strName(strName), m_iDataIndex(iDataIndex), m_lfVoltsPerUnit(CDsp::GetVoltsPerDACUnit())
{
}

void CChannel::SetCurrentUnit(const CString& strName, double lfFactor, double lfOffset)
{
    m_strUnitName = strName;
    m_lfFactor = lfFactor;
    m_lfOffset = lfOffset;
}

void CChannel::CopyFrom(const CChannel& source)
{
    SetCurrentUnit(source.m_strUnitName, source.m_lfFactor, source.m_lfOffset);
    m_lfVoltsPerUnit = source.m_lfVoltsPerUnit;
    m_bEnabled = source.m_bEnabled;
}
