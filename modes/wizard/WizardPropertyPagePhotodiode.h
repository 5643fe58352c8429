#pragma once

#include "console/ButtonPhotodiode.h"
#include "controls/ButtonMaxMinLevel.h"
#include "controls/LedButton.h"
#include "modes/wizard/WizardPropertyPage.h"

// The photodiode's readings: wParam the physical input 1 to 18, lParam the raw value.
inline constexpr UINT WM_PHOTODIODE_VALUE = WM_APP + 0xC9;

// The wizard's photodiode step (AFM): while the page is active the DSP thread runs the photodiode
// tune and the page shows the light spot on the photodiode's target, the optical power's bar and a
// lamp of the photodiode's state (green good, amber acceptable, red bad), classifying every reading
// of the normal, lateral and sum signals; Next goes on only with a good photodiode, or an
// acceptable one that the user accepts. GUI thread only.
class CWizardPropertyPagePhotodiode : public CWizardPropertyPage
{
public:
    CWizardPropertyPagePhotodiode();
    ~CWizardPropertyPagePhotodiode() override;

    const char* GetRuntimeClassName() const override { return "CWizardPropertyPagePhotodiode"; }
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardBack() override;
    LRESULT OnWizardNext() override;
    BOOL OnWizardFinish() override;
    BOOL OnQueryCancel() override;
    void PageDone() override;

    // Volts, two significant digits.
    double m_lfNormal = 10.0;
    double m_lfLateral = 10.0;
    double m_lfSum = 0.0;

    const CButtonPhotodiode& GetTarget() const { return m_target; }
    const CButtonMaxMinLevel& GetPowerBar() const { return m_powerBar; }
    const CLedButton& GetLamp() const { return m_lamp; }
    // The lamp's colour state of a photodiode state.
    static int LampState(int iPhotodiodeState);

protected:
    LRESULT OnPhotodiodeValue(WPARAM wParam, LPARAM lParam);
    // The tune's reading of the three signals.
    LRESULT OnPhotodiodeTune(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void StopTune();
    void ShowState();

    CButtonPhotodiode m_target;
    CButtonMaxMinLevel m_powerBar;
    CLedButton m_lamp;
};
