#pragma once

#include "controls/ChannelListSource.h"

// The program's channel lists drawn from the acquisition document's channels managers: the
// document registers it while its managers exist. GUI thread only.
class CAcquisitionChannelListSource : public CChannelListSource
{
public:
    CChannelsManager* GetChannelsManager(bool bOutput) override;
    std::vector<ChannelListEntry_t> GetChannels(CChannelsManager* pManager) override;
    ChannelListEntry_t GetChannelByName(CChannelsManager* pManager, const CString& strName,
                                        bool bPrimaryNames) override;
    CString GetChannelName(int iPhysicalChannel) override;
    int GetUnitIndex(CChannel* pChannel) override;
    int FindUnit(CChannel* pChannel, const CString& strUnit) override;
    double DACToPhysicalForUnit(CChannel* pChannel, int iCode, int iUnit) override;
    int PhysicalToDACForUnit(CChannel* pChannel, double lfValue, int iUnit) override;

    // The entry of one channel; null gives an entry without channel.
    static ChannelListEntry_t EntryOf(CChannel* pChannel);
};

// The one the acquisition document registers.
CAcquisitionChannelListSource* GetDocumentChannelListSource();
