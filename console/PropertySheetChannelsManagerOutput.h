#pragma once

#include "console/PropertySheetChannelsManager.h"

// The sheet of the output channels: a page per unit of every output channel; every primary output
// must keep a page, and a saved page's name reaches the other pages of its channel. GUI thread only.
class CPropertySheetChannelsManagerOutput : public CPropertySheetChannelsManager
{
public:
    CPropertySheetChannelsManagerOutput() = default;

    void BuildPages() override;
    void AfterPageSaved(CPropertyPageChannelsManager* pPage) override;
    CChannelsManager* GetManager() const override;
    std::unique_ptr<CPropertyPageChannelsManager> CreatePage(CChannel* pChannel, int iUnit) override;
    int Validate() const override;
};
