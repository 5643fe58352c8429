#include "modes/wizard/WizardPropertyPageSample.h"

#include "modes/wizard/WizardPropertySheet.h"
#include "resources/Resource.h"

CWizardPropertyPageSample::CWizardPropertyPageSample()
    : CWizardPropertyPage(
          IDD_PROPPAGE_WIZARD_PAGE_SAMPLE, WIZARD_STEP_LASER,
          "Mount the sample and the head as the three steps show, then press 'Next'.", {},
          {34,
           {4, 51, 0, 18, 290},
           {{IDC_STATIC_SAMPLE_STEP_1, IDB_BITMAP_SAMPLE_STEP_1,
             "1. Fix the sample on its holder and connect the bias."},
            {IDC_STATIC_SAMPLE_STEP_2, IDB_BITMAP_SAMPLE_STEP_2, "2. Put the tip into its holder."},
            {IDC_STATIC_SAMPLE_STEP_3, IDB_BITMAP_SAMPLE_STEP_3,
             "3. Place the head on the base, the tip well away from the sample."}}})
{
}

BOOL CWizardPropertyPageSample::OnSetActive()
{
    if (IsSkipping())
        return CWizardPropertyPage::OnSetActive();
    CWizardPropertySheet* pSheet = GetSheet();
    Log("");
    ShowStep(2, 2);
    if (pSheet && pSheet->m_bAFM)
    {
        MarkDone(true);
        return FALSE;
    }
    if (pSheet && pSheet->IsMultiPage())
        pSheet->SetButtons(PSWIZB_BACK | PSWIZB_NEXT | PSWIZB_FINISH);
    if (pSheet && pSheet->m_bLive)
        MarkDone(true);
    return CWizardPropertyPage::OnSetActive();
}

void CWizardPropertyPageSample::PageDone()
{
    Log(": PageDone");
    MarkDone(true);
    ReportDone();
}
