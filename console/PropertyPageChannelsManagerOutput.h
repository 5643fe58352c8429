#pragma once

#include "console/PropertyPageChannelsManager.h"

// A page of an output channel's unit: it shows the channel, with every editing control hidden or
// disabled. GUI thread only.
class CPropertyPageChannelsManagerOutput : public CPropertyPageChannelsManager
{
public:
    CPropertyPageChannelsManagerOutput(CPropertySheetChannelsManager* pSheet, CChannel* pChannel, int iUnit);
    const char* GetRuntimeClassName() const override { return "CPropertyPageChannelsManagerOutput"; }

    void FillAssociatedChannels() override;
    CChannelsManager* GetManager() const override;
    bool IsInput() const override { return false; }
    void UpdateConversionLabels() override;

protected:
    BOOL OnInitDialog() override;
};
