#pragma once

#include "console/PropertyPageChannelsManager.h"
#include "controls/LedButton.h"

class CChannelInput;
class CPropertySheetChannelsManagerInput;

// A page of an input channel's unit: the input kind adds the "Active" flag shared by the pages of
// the channel, the default feedback channels, new and removed channels, the group of the primary
// in the caption and the lock of the units the program calibrates itself. GUI thread only.
class CPropertyPageChannelsManagerInput : public CPropertyPageChannelsManager
{
public:
    static constexpr const char* FEEDBACK_CHANNEL_TEXT = "Feedback channel cannot be deactivated";
    static constexpr const char* AUX_FEEDBACK_CHANNEL_TEXT =
        "Auxiliary Feedback channel cannot be deactivated";

    CPropertyPageChannelsManagerInput(CPropertySheetChannelsManagerInput* pSheet, CChannel* pChannel,
                                      int iUnit);
    const char* GetRuntimeClassName() const override { return "CPropertyPageChannelsManagerInput"; }

    void FillAssociatedChannels() override;
    void UpdateFactorOffsetLock() override;
    CChannelsManager* GetManager() const override;
    bool IsInput() const override { return true; }
    void UpdateCaption() override;
    void UpdateConversionLabels() override;

    bool IsActive() const;
    void SetActive(bool bActive);
    bool IsReverse() const;
    // The copy's "Enable" flag inverted, unless that leaves no input channel active (a message then).
    void ToggleActive();
    // Whether the factor and offset are the program's own for the page's unit and primary.
    bool IsFactorLocked() const;
    // The "Active" lamp: lit while the copy is enabled, green while the channel is acquired now,
    // amber while it is enabled but not acquired in the present mode.
    const CLedButton& GetActiveLed() const { return m_ledActive; }

protected:
    BOOL OnInitDialog() override;
    void ShowControls() override;
    void OnActive();
    void OnSelChangeAssociated();
    void OnNewChannel();
    void OnRemoveChannel();
    void OnDefaultFeedback();
    void OnDefaultFeedbackDynamic();
    void OnUpdateDefaultFeedback(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    CChannelInput* GetInputCopy() const;
    CPropertySheetChannelsManagerInput* GetInputSheet() const { return m_pInputSheet; }
    void UpdateActiveLed();

    CPropertySheetChannelsManagerInput* m_pInputSheet;
    CLedButton m_ledActive;
};
