#pragma once

#include "acquisition/ChannelsManager.h"

inline constexpr int OUTPUT_PHYSICAL_CHANNELS = 16;

// Called on the changing thread after the output channels changed: the electrochemistry bar
// registers its refresh while it is the frame's. Null removes it.
using OutputChannelsListener = void (*)();
void SetOutputChannelsListener(OutputChannelsListener pListener);

// The output channels of the acquisition document: the 16 analog outputs "Channel 1" to
// "Channel 16". A channel file gives an output only its name; its units stay the default ones.
class CChannelsManagerOutput : public CChannelsManager
{
public:
    bool IsInput() const override { return false; }
    CStringsArray GetPrimaryChannelNames() const override;
    void CreatePrimaryChannels() override;
    int GetMaxPhysicalChannels() const override { return OUTPUT_PHYSICAL_CHANNELS; }
    // "stm_out.cma" for an STM head, else "afm_out.cma".
    CString GetDefaultFileName() const override;
    std::unique_ptr<CChannel> NewChannel() const override;
    // The reference data index is 0.
    int SelectDefaultChannel() override;
    // The listener (the electrochemistry bar takes the units and ranges of its outputs again),
    // then the base's.
    void NotifyChannelsChanged(bool bAll) override;
    // The default of output "Channel i" by the head, the lock-in boards and the MFM settings in
    // use; without bCreateAndAdd the present channel of that primary is rebuilt in place.
    CChannel* CreateDefaultChannel(const CString& strPrimaryName, bool bMagneticFieldName,
                                   bool bCreateAndAdd) override;
    // The coil output of an MFM head shows the field in mT when the selected direction has its
    // custom calibration, and takes the MFM settings' name.
    void AdjustMfmChannel(CChannel* pChannel) const;
    // The bias output ("Channel 4"): unit 0 the head's bias gain x 1000, unit 1 the bias gain.
    void UpdateBiasFactors();

private:
    bool TakeLoadedChannels(const CString& strPrimaryName, std::vector<std::unique_ptr<CChannel>>& arrLoaded,
                            bool bCreateAndAdd) override;
};
