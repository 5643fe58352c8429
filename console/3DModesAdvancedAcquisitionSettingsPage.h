#pragma once

#include <memory>

#include "controls/PropertyPageResizing.h"
#include "platform/ui/SpinButtonCtrl.h"

class CNumericEdit;

// "3d Modes Advanced Settings" of the acquisition settings: whether the feedback closes before each
// scan ramp and for how long (ms), and the offset correction while Z is the fast axis. Each change
// goes into the 3D modes at once; Cancel puts back what the page showed when it opened. GUI thread
// only.
class C3DModesAdvancedAcquisitionSettingsPage : public CPropertyPageResizing
{
public:
    static constexpr int MAXIMUM_FEEDBACK_TIME = 32767;

    C3DModesAdvancedAcquisitionSettingsPage();
    ~C3DModesAdvancedAcquisitionSettingsPage() override;

    const char* GetRuntimeClassName() const override { return "C3DModesAdvancedAcquisitionSettingsPage"; }
    BOOL OnInitDialog() override;
    // Called by the sheet's Cancel for a page that was shown; ends nothing.
    void OnCancel() override;
    CNumericEdit* GetFeedbackTimeEdit() const { return m_pFeedbackTimeEdit.get(); }
    CSpinButtonCtrl& GetFeedbackTimeSpin() { return m_spinFeedbackTime; }

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    LRESULT OnNumericValueChanged(WPARAM wParam, LPARAM lParam);
    void OnFeedbackClosedBeforeEachLine();
    void OnOffsetCorrectionZFast();

    DECLARE_MESSAGE_MAP()

private:
    // The edit's value, truncated, becomes the 3D modes' feedback time.
    void TakeFeedbackTime();

    std::unique_ptr<CNumericEdit> m_pFeedbackTimeEdit;
    CSpinButtonCtrl m_spinFeedbackTime;
    bool m_bFeedbackClosedOpened = false;
    int m_iFeedbackTimeOpened = 0;
    bool m_bOffsetCorrectionOpened = false;
};
