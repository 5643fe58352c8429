#pragma once

#include <vector>

#include "platform/win/String.h"

class CChannel;
class CChannelsManager;

// What a channel list shows of one acquisition channel and compares between refills.
struct ChannelListEntry_t
{
    // Null for a name that names no channel.
    CChannel* pChannel = nullptr;
    CString strName;
    // The name of the channel's primary channel, the physical one it is measured on.
    CString strPrimaryName;
    // The channel's primary channel number; -1 for none.
    int iPrimaryNumber = -1;
    bool bAcquired = false;
    // The primary channel belongs to the mode group "Standard" and has its extra flag clear.
    bool bPrimaryStandard = false;
};

// What the program's controls ask of the acquisition's channels, which live on a floor above
// them: the combo boxes their lists, the number fields their units' ranges. The acquisition
// registers its implementation while its channels managers exist and removes it (null) before
// they go. Without one there are no channels, and no box lists any. GUI thread only.
class CChannelListSource
{
public:
    virtual ~CChannelListSource() = default;

    // The output or the input channels manager; null while it does not exist.
    virtual CChannelsManager* GetChannelsManager(bool bOutput) = 0;
    // The manager's channels in its own order.
    virtual std::vector<ChannelListEntry_t> GetChannels(CChannelsManager* pManager) = 0;
    // The channel of that name (its own, or with bPrimaryNames its primary channel's); an entry
    // without channel when there is none.
    virtual ChannelListEntry_t GetChannelByName(CChannelsManager* pManager, const CString& strName,
                                                bool bPrimaryNames) = 0;
    // The name of the physical channel of the number, as the acquisition settings give it.
    virtual CString GetChannelName(int iPhysicalChannel) = 0;
    // The channel's current unit; the index of its unit of that name, -1 for none.
    virtual int GetUnitIndex(CChannel* pChannel) = 0;
    virtual int FindUnit(CChannel* pChannel, const CString& strUnit) = 0;
    // A DAC code as the physical value in the unit, and a value as the DAC code (held to
    // +-DAC_CODE_LIMIT).
    virtual double DACToPhysicalForUnit(CChannel* pChannel, int iCode, int iUnit) = 0;
    virtual int PhysicalToDACForUnit(CChannel* pChannel, double lfValue, int iUnit) = 0;
};

// The largest DAC code of a channel's converter, either way.
inline constexpr int DAC_CODE_LIMIT = 32767;

// Null while no acquisition has registered one.
CChannelListSource* GetChannelListSource();
void SetChannelListSource(CChannelListSource* pSource);
