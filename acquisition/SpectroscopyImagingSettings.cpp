#include "acquisition/SpectroscopyImagingSettings.h"

#include <algorithm>

void CSpectroscopyImagingSettings::SetForwardAndBackward(bool bForwardAndBackward)
{
    m_bForwardAndBackward = bForwardAndBackward;
    if (!bForwardAndBackward)
        m_bFeedbackOnBetweenRamps = false;
}

void CSpectroscopyImagingSettings::SetStartRampAddOn(int iPercent)
{
    m_iStartRampAddOn = std::max(iPercent, 0);
}

void CSpectroscopyImagingSettings::SetEndRampAddOn(int iPercent)
{
    m_iEndRampAddOn = std::max(iPercent, 0);
}

CChannel* CSpectroscopyImagingSettings::GetInputChannel(int i) const
{
    return i >= 0 && i < m_arrInputChannels.GetSize() ? m_arrInputChannels[i] : nullptr;
}

int CSpectroscopyImagingSettings::GetCurrentChannelIndex()
{
    if (m_iCurrentChannelIndex < 0)
        m_iCurrentChannelIndex = 0;
    return m_iCurrentChannelIndex;
}
