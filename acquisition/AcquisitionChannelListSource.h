#pragma once

#include "controls/ChannelListSource.h"

class CChannelsManagerInput;
class CChannelsManagerOutput;

// The acquisition's channels as the program's controls list them: the document registers it
// while its two channels managers exist. Input channels count as acquired in the present
// configuration, output channels always. GUI thread only.
class CAcquisitionChannelListSource : public CChannelListSource
{
public:
    CAcquisitionChannelListSource(CChannelsManagerInput* pInputs, CChannelsManagerOutput* pOutputs);

    CChannelsManager* GetChannelsManager(bool bOutput) override;
    std::vector<ChannelListEntry_t> GetChannels(CChannelsManager* pManager) override;
    ChannelListEntry_t GetChannelByName(CChannelsManager* pManager, const CString& strName,
                                        bool bPrimaryNames) override;
    // The output primary of that physical number's name; empty for none.
    CString GetChannelName(int iPhysicalChannel) override;
    int GetUnitIndex(CChannel* pChannel) override;
    int FindUnit(CChannel* pChannel, const CString& strUnit) override;
    double DACToPhysicalForUnit(CChannel* pChannel, int iCode, int iUnit) override;
    int PhysicalToDACForUnit(CChannel* pChannel, double lfValue, int iUnit) override;

private:
    static ChannelListEntry_t MakeEntry(CChannel* pChannel);

    CChannelsManagerInput* m_pInputs;
    CChannelsManagerOutput* m_pOutputs;
};
