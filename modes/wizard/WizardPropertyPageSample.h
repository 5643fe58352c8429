#pragma once

#include "modes/wizard/WizardPropertyPage.h"

// The wizard's head and sample step (STM): how to mount the sample and the head. An AFM sheet
// passes it over. GUI thread only.
class CWizardPropertyPageSample : public CWizardPropertyPage
{
public:
    CWizardPropertyPageSample();

    const char* GetRuntimeClassName() const override { return "CWizardPropertyPageSample"; }
    BOOL OnSetActive() override;
    void PageDone() override;
};
