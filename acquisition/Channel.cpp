#include "acquisition/Channel.h"

#include <algorithm>
#include <cmath>

#include "dsp/Dsp.h"

void CChannel::AddUnit(const CString& strName, double lfFactor, double lfOffset)
{
    m_arrUnitNames.Add(strName);
    m_arrFactors.Add(lfFactor);
    m_arrOffsets.Add(lfOffset);
}

int CChannel::FindUnit(const CString& strName) const
{
    for (int i = 0; i < m_arrUnitNames.GetSize(); ++i)
        if (m_arrUnitNames[i] == strName)
            return i;
    return -1;
}

double CChannel::GetDACScale() const
{
    return CDsp::GetVoltsPerDACUnit();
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
