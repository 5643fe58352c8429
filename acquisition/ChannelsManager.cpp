#include "acquisition/ChannelsManager.h"

#include <utility>

void CChannelsManager::AddPrimaryChannel(std::unique_ptr<CChannel> pChannel)
{
    if (!pChannel)
        return;
    m_arrPrimaryChannels.push_back(pChannel.get());
    AddChannel(std::move(pChannel));
}

void CChannelsManager::AddChannel(std::unique_ptr<CChannel> pChannel)
{
    if (pChannel)
        m_arrChannels.push_back(std::move(pChannel));
}

CChannel* CChannelsManager::GetChannel(int iIndex) const
{
    if (iIndex < 0 || iIndex >= static_cast<int>(m_arrPrimaryChannels.size()))
        return nullptr;
    return m_arrPrimaryChannels[static_cast<std::size_t>(iIndex)];
}

CChannel* CChannelsManager::FindChannel(const CString& strName) const
{
    for (const std::unique_ptr<CChannel>& pChannel : m_arrChannels)
        if (pChannel->GetName() == strName)
            return pChannel.get();
    return nullptr;
}
