#pragma once

#include <memory>
#include <vector>

#include "acquisition/Channel.h"
#include "platform/win/String.h"

// The channels of one direction (input or output) of the acquisition: the primary (physical)
// channels by index and every channel by name. The manager owns them.
class CChannelsManager
{
public:
    CChannelsManager() = default;
    CChannelsManager(const CChannelsManager&) = delete;
    CChannelsManager& operator=(const CChannelsManager&) = delete;
    virtual ~CChannelsManager() = default;

    // A primary channel also counts among the channels by name.
    void AddPrimaryChannel(std::unique_ptr<CChannel> pChannel);
    void AddChannel(std::unique_ptr<CChannel> pChannel);
    // A channel of the manager's kind, not in its lists yet; null without memory.
    virtual std::unique_ptr<CChannel> NewChannel() const;
    // Every channel, primary or not.
    int GetChannelCount() const { return static_cast<int>(m_arrChannels.size()); }
    // Every channel by its place in the order added, primary or not; null out of range.
    CChannel* GetChannelAt(int iIndex) const
    {
        return iIndex >= 0 && iIndex < GetChannelCount()
                   ? m_arrChannels[static_cast<std::size_t>(iIndex)].get()
                   : nullptr;
    }
    // Null out of range.
    CChannel* GetChannel(int iIndex) const;
    // The primary channel of physical number n: the primary channels are added in the order of
    // their numbers, from 1. Null for a number without a channel.
    CChannel* GetChannelByNumber(int n) const { return GetChannel(n - 1); }
    // The first channel of that name (compared exactly), or null.
    CChannel* FindChannel(const CString& strName) const;
    // The primary channels are those GetChannel numbers from 0.
    int GetPrimaryChannelCount() const { return static_cast<int>(m_arrPrimaryChannels.size()); }
    // The primary channel of exactly that name, or null.
    CChannel* GetPrimaryChannelByName(const CString& strName) const;
    // Primary channel i in the order they were added; null outside the list.
    CChannel* GetPrimaryChannelAt(int iIndex) const;

private:
    std::vector<CChannel*> m_arrPrimaryChannels;
    std::vector<std::unique_ptr<CChannel>> m_arrChannels;
};
