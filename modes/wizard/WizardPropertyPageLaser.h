#pragma once

#include "modes/wizard/WizardPropertyPage.h"

// The wizard's laser step (AFM): how to bring the laser onto the cantilever, with the laser
// switch and the help videos; the laser is on whenever the user leaves the page. GUI thread only.
class CWizardPropertyPageLaser : public CWizardPropertyPage
{
public:
    CWizardPropertyPageLaser();

    const char* GetRuntimeClassName() const override { return "CWizardPropertyPageLaser"; }
    BOOL OnSetActive() override;
    LRESULT OnWizardBack() override;
    LRESULT OnWizardNext() override;
    BOOL OnWizardFinish() override;
    BOOL OnQueryCancel() override;
    void PageDone() override;

    void OnLaserButton();

protected:
    void OnVideo(UINT nID);

    DECLARE_MESSAGE_MAP()

private:
    // The laser on when the control unit reports it off.
    static void LeaveWithLaserOn();
};
