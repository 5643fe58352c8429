#include "acquisition/ChannelsManager.h"

#include <new>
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

std::unique_ptr<CChannel> CChannelsManager::NewChannel() const
{
    // Without a data index until the channel configuration gives it one.
    return std::unique_ptr<CChannel>(new (std::nothrow) CChannel("", -1));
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

CChannel* CChannelsManager::GetPrimaryChannelByName(const CString& strName) const
{
    for (CChannel* pChannel : m_arrPrimaryChannels)
        if (pChannel->GetName() == strName)
            return pChannel;
    return nullptr;
}

CChannel* CChannelsManager::GetPrimaryChannelAt(int iIndex) const
{
    return GetChannel(iIndex);
}
