#pragma once

#include "modes/wizard/WizardPropertyPage.h"

// The wizard's welcome page, shown while "Show Wizard Welcome page" is on; otherwise it passes
// the user on to the next page at once. GUI thread only.
class CWizardPropertyPageIntro : public CWizardPropertyPage
{
public:
    CWizardPropertyPageIntro();

    const char* GetRuntimeClassName() const override { return "CWizardPropertyPageIntro"; }
    BOOL OnSetActive() override;
    LRESULT OnWizardBack() override;
    LRESULT OnWizardNext() override;
    BOOL OnWizardFinish() override;
    // Asked always, even when the sheet asks no more.
    BOOL OnQueryCancel() override;
};
