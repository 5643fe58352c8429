#pragma once

#include "console/PropertySheetChannelsManager.h"

class CPropertyPageChannelsManagerInput;

// A sheet of input channels: the channels of one group of primaries ("Standard", "Jumping+" or
// "Retrace", the jumping-plus one never on an STM head), with the input rules: every primary of
// the group covered by a page, the default feedback channels of the contact and dynamic modes,
// the "Active" flag shared by the pages of a channel, and new channels. GUI thread only.
class CPropertySheetChannelsManagerInput : public CPropertySheetChannelsManager
{
public:
    static constexpr const char* NO_ACTIVE_CHANNEL_TEXT = "At least one channel should be activated.";

    // iMode 0 "Standard", 1 "Jumping+", 2 "Retrace".
    explicit CPropertySheetChannelsManagerInput(int iMode);

    void BuildPages() override;
    CChannelsManager* GetManager() const override;
    std::unique_ptr<CPropertyPageChannelsManager> CreatePage(CChannel* pChannel, int iUnit) override;
    CPropertyPageChannelsManager* AddChannelPage(CChannel* pChannel, int iUnit) override;
    int Validate() const override;

    // A page for a new channel "Channel %d" on the active page's primary, made the active page.
    CPropertyPageChannelsManager* NewChannel();
    void SetDefaultFeedbackPage(CPropertyPageChannelsManager* pPage) { m_pDefaultFeedbackPage = pPage; }
    void SetDefaultFeedbackPageDynamic(CPropertyPageChannelsManager* pPage)
    {
        m_pDefaultFeedbackPageDynamic = pPage;
    }
    // Every unit page of the stored page's channel counts.
    bool IsDefaultFeedbackPage(const CPropertyPageChannelsManager* pPage) const;
    bool IsDefaultFeedbackPageDynamic(const CPropertyPageChannelsManager* pPage) const;
    // The other pages of the page's channel take its "Active" flag.
    void ShareActive(const CPropertyPageChannelsManagerInput* pPage);
    // Whether an input channel other than the named one stays active, by the pages where the sheet
    // shows it and by the manager elsewhere.
    bool IsOtherChannelActive(const CString& strName) const;
    int GetMode() const { return m_iMode; }
    // The group of primaries the sheet shows.
    CString GetGroup() const;

protected:
    void ApplyPages() override;

private:
    bool IsSTM() const;
    static bool IsSameChannel(const CPropertyPageChannelsManager* pStored,
                              const CPropertyPageChannelsManager* pPage);

    int m_iMode;
    CPropertyPageChannelsManager* m_pDefaultFeedbackPage = nullptr;
    CPropertyPageChannelsManager* m_pDefaultFeedbackPageDynamic = nullptr;
};
