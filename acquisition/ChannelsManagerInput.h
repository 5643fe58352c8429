#pragma once

#include <atomic>
#include <vector>

#include "acquisition/ChannelsManager.h"

class CChannelInput;

// Input primaries: 87 streams, one per acquired-image buffer of the acquisition document.
inline constexpr int INPUT_PRIMARY_COUNT = 87;
inline constexpr int INPUT_PHYSICAL_CHANNELS = 18;

// The input channels of the acquisition document: the 87 primaries of the acquired streams, the
// two default feedback channels, the last raw value of each physical input and the channel mapping
// the scan needs (for each sample column of a scan line block, the data index of the channel it
// belongs to and the data index of its retrace partner).
class CChannelsManagerInput : public CChannelsManager
{
public:
    struct BlockColumn_t
    {
        int iDataIndex = -1;
        int iRetraceDataIndex = -1;
    };

    CChannelsManagerInput() = default;
    ~CChannelsManagerInput() override = default;

    // The base, then the default feedback channels from the settings.
    void Initialize() override;
    // The default feedback channels into the settings, then the base.
    void SaveAndRelease() override;
    bool IsInput() const override { return true; }
    CStringsArray GetPrimaryChannelNames() const override;
    void NotifyChannelsChanged(bool bAll) override;
    void CreatePrimaryChannels() override;
    int GetMaxPhysicalChannels() const override { return INPUT_PHYSICAL_CHANNELS; }
    // "Enable" and "Reverse".
    void ReadExtraKeys(CChannel* pChannel, const CString& strLine) const override;
    CString WriteExtraKeys(const CChannel* pChannel) const override;
    // "stm.cma" for an STM head, else "afm.cma".
    CString GetDefaultFileName() const override;
    std::unique_ptr<CChannel> NewChannel() const override;
    int SelectDefaultChannel() override;
    // The channel the program gives a primary by the head and the lock-in boards in use
    // (ChannelsManagerInputDefaults.cpp): named, with its units and acquired or not; null for a
    // primary that has none with this hardware, which then gets its placeholder.
    CChannel* CreateDefaultChannel(const CString& strPrimaryName, bool bMagneticFieldName,
                                   bool bCreateAndAdd) override;
    // The units of the head's variable-gain current amplifier at its present gain.
    void AddVariableGainConverterUnits(CChannel* pChannel) const;

    // Channel i as an input channel (the same clamping as GetChannel); null for an empty list.
    CChannelInput* GetInputChannel(int iIndex) const;
    // The first channel of standard stream number n (0 to 23); null outside or when none.
    CChannelInput* GetChannelByPrimaryNumber(int iNumber) const;
    bool IsPrimaryAcquired(const CString& strPrimaryName) const;
    // The first acquired channel from physical number n on, wrapping; after a full cycle without
    // one, the channel of number n enabled (null when it does not exist).
    CChannelInput* GetNextAcquiredChannel(int n);
    // The same over the standard stream numbers k, k + 1 ... 23, 1, 2 ...; topography (0) only as
    // the start and only without bSkipTopography.
    CChannelInput* GetAcquiredChannelFrom(int k, bool bSkipTopography);

    // Last raw values of physical inputs 1 to 18 (0 for any other number, which a set ignores).
    short GetLastValue(int n) const;
    void SetLastValue(int n, short sValue);
    // Reads every physical input once (averaged over 1 ms) into the last values.
    void ReadAllValues();
    CChannelInput* GetDefaultFeedbackChannel() const { return m_pDefaultFeedbackChannel; }
    CChannelInput* GetDefaultDynamicFeedbackChannel() const { return m_pDefaultDynamicFeedbackChannel; }
    // Null means the channel of physical input 1 (15 for the dynamic one).
    void SetDefaultFeedbackChannel(CChannelInput* pChannel);
    void SetDefaultDynamicFeedbackChannel(CChannelInput* pChannel);
    // The channels the acquisition wizard shows: topography and inputs 1, 2, 3 and 17.
    void EnableWizardChannels();

    void SetBlockColumns(const std::vector<BlockColumn_t>& arrColumns) { m_arrBlockColumns = arrColumns; }
    // The slot when the current head and lock-in boards acquire data in it, else -1; with bStrict
    // also -1 when the previous slot's index is not below it. Groups 0 (slots 0 to 23) and 2 (48
    // to 71) are always acquired, group 1 (24 to 47) except with an STM head, group 3 (72 to 86)
    // slot by slot by head type and lock-in boards.
    static int GetDataIndex(int iSlot, int iPrevious, int iGroup, bool bStrict);
    // The data index of the channel of column iColumn (its retrace partner's with bRetrace), or -1
    // for a column without a channel.
    int GetBlockColumnDataIndex(int iColumn, bool bRetrace) const;

private:
    // The settings key of the dynamic-mode default feedback channel, by board.
    static const char* DynamicFeedbackKey();

    std::atomic<short> m_arrLastValues[INPUT_PHYSICAL_CHANNELS] = {};
    CChannelInput* m_pDefaultFeedbackChannel = nullptr;
    CChannelInput* m_pDefaultDynamicFeedbackChannel = nullptr;
    std::vector<BlockColumn_t> m_arrBlockColumns;
};

// Stops the DSP thread (restarting it when it ran), pauses the board and tells it the number of
// physical input channels (DO_SET_NUM_PHYSICAL_CHANNELS with parameter 1).
void SendPhysicalChannelCount(int n);
