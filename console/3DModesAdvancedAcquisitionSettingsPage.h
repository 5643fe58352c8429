#pragma once

#include <memory>

#include "controls/PropertyPageResizing.h"
#include "platform/ui/SpinButtonCtrl.h"

class CNumericEdit;

// The acquisition settings' "3d Modes Advanced Settings" page: whether the 3D modes close the
// feedback before each scan ramp and for how long, and whether they correct the offset when Z is
// the fast axis. It edits the 3D modes object at once; Cancel puts back what the page found.
// GUI thread only.
class C3DModesAdvancedAcquisitionSettingsPage : public CPropertyPageResizing
{
public:
    static constexpr const char* CAPTION = "3d Modes Advanced Settings";

    C3DModesAdvancedAcquisitionSettingsPage();
    ~C3DModesAdvancedAcquisitionSettingsPage() override;
    const char* GetRuntimeClassName() const override { return "C3DModesAdvancedAcquisitionSettingsPage"; }

    BOOL OnInitDialog() override;
    void OnCancel() override;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnFeedbackClosed();
    void OnOffsetCorrection();
    LRESULT OnTimeChanged(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<CNumericEdit> m_pTime;
    CSpinButtonCtrl m_spin;
    // The values the page found, for Cancel.
    bool m_bFeedbackClosed = false;
    int m_iFeedbackTime = 0;
    bool m_bOffsetCorrection = false;
};
