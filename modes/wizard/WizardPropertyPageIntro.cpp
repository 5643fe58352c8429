#include "modes/wizard/WizardPropertyPageIntro.h"

#include "acquisition/AcquisitionSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "modes/wizard/WizardDAData.h"
#include "modes/wizard/WizardPropertySheet.h"
#include "platform/ui/MessageBox.h"
#include "resources/Resource.h"

namespace
{
constexpr const char* WELCOME_TEXT =
    "Welcome to the Zolt Acquisition Wizard.\n"
    "It leads you from the choice of the head through the laser, the photodiode, the cantilever "
    "tune and the approach to your first image. Press 'Next' to begin, or 'Acquire' to go to the "
    "list of steps.";

bool ShowsWelcome()
{
    const CMainDAFrame* pFrame = GetMainDAFrame();
    const CAcquisitionSettings* pSettings = pFrame ? pFrame->GetAcquisitionSettingsObject() : nullptr;
    return pSettings && pSettings->m_bShowWizardWelcome;
}
} // namespace

CWizardPropertyPageIntro::CWizardPropertyPageIntro()
    : CWizardPropertyPage(IDD_PROPPAGE_WIZARD_PAGE_INI, WIZARD_STEP_INTRO, WELCOME_TEXT, {})
{
}

BOOL CWizardPropertyPageIntro::OnSetActive()
{
    CWizardPropertySheet* pSheet = GetSheet();
    if (IsSkipping() || !pSheet)
        return CWizardPropertyPage::OnSetActive();
    MarkDone(true);
    if (!ShowsWelcome())
    {
        OnWizardNext();
        return FALSE;
    }
    Log("");
    pSheet->ShowIntroCheck(true);
    pSheet->SetButtons(CWizardPropertySheet::HasDocument() ? PSWIZB_NEXT | PSWIZB_FINISH
                                                           : PSWIZB_NEXT | PSWIZB_DISABLEDFINISH);
    return CWizardPropertyPage::OnSetActive();
}

LRESULT CWizardPropertyPageIntro::OnWizardBack()
{
    if (CWizardPropertySheet* pSheet = GetSheet())
        pSheet->ShowIntroCheck(false);
    return 0;
}

LRESULT CWizardPropertyPageIntro::OnWizardNext()
{
    return OnWizardBack();
}

BOOL CWizardPropertyPageIntro::OnWizardFinish()
{
    OnWizardBack();
    return CWizardPropertyPage::OnWizardFinish();
}

BOOL CWizardPropertyPageIntro::OnQueryCancel()
{
    Log(": Cancel");
    if (ShowWizardBox("Do you want to exit the Zolt Wizard?", "Acquisition Wizard - Cancel", MB_YESNO,
                      MB_USERICON, 1) != IDYES)
        return FALSE;
    if (CMainDAFrame* pFrame = GetMainDAFrame())
        pFrame->LoadWizard(FALSE, TRUE);
    return TRUE;
}
