#include "acquisition/ViewerSettings.h"

CViewerSettings::CViewerSettings(int iWindow, int iView) : m_iWindow(iWindow), m_iView(iView)
{
    m_tpChannels[1].SetShown(false);
}

CViewerChannelSettings* CViewerSettings::GetChannelSettings(int iSlot)
{
    return iSlot >= 0 && iSlot < CHANNEL_SLOTS ? &m_tpChannels[iSlot] : nullptr;
}

const CViewerChannelSettings* CViewerSettings::GetChannelSettings(int iSlot) const
{
    return iSlot >= 0 && iSlot < CHANNEL_SLOTS ? &m_tpChannels[iSlot] : nullptr;
}
