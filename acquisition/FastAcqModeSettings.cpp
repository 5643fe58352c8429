#include "acquisition/FastAcqModeSettings.h"

#include "acquisition/GlobalAccessors.h"
#include "dsp/Dsp.h"

void CFastAcqModeSettings::SetActive(bool bOn)
{
    m_bFastAcqModeActive.store(bOn);
    if (CDsp* pDsp = GetDsp())
        pDsp->UpdateSamplingFrequency();
}

int CFastAcqModeSettings::GetAllowedChannel(int iSlot) const
{
    return iSlot >= 0 && iSlot < FAST_CHANNELS ? m_aiAllowedChannel[iSlot].load() : -1;
}

void CFastAcqModeSettings::SetAllowedChannel(int iSlot, int iDataIndex)
{
    if (iSlot >= 0 && iSlot < FAST_CHANNELS)
        m_aiAllowedChannel[iSlot].store(iDataIndex);
}

bool CFastAcqModeSettings::IsAllowedChannel(int iDataIndex, int* piSlot) const
{
    for (int iSlot = 0; iSlot < FAST_CHANNELS; ++iSlot)
        if (m_aiAllowedChannel[iSlot].load() == iDataIndex)
        {
            if (piSlot)
                *piSlot = iSlot;
            return true;
        }
    return false;
}
