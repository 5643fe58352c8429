#include "modes/wizard/WizardPropertyPageSample.h"

#include "modes/wizard/WizardPropertySheet.h"
#include "resources/Resource.h"

CWizardPropertyPageSample::CWizardPropertyPageSample()
    : CWizardPropertyPage(
          IDD_PROPPAGE_WIZARD_PAGE_SAMPLE, WIZARD_STEP_LASER,
          "Mount the sample and the head as the three steps show, then press 'Next'.",
          {
              {"Button", "", WIZARD_PICTURE_STYLE, 4, 51, 22, 17, IDC_STATIC_SAMPLE_STEP_1},
              {"Static", "1. Fix the sample on its holder and connect the bias.", SS_LEFT, 30, 54, 290, 12,
               IDC_STATIC},
              {"Button", "", WIZARD_PICTURE_STYLE, 4, 69, 22, 17, IDC_STATIC_SAMPLE_STEP_2},
              {"Static", "2. Put the tip into its holder.", SS_LEFT, 30, 72, 290, 12, IDC_STATIC},
              {"Button", "", WIZARD_PICTURE_STYLE, 4, 87, 22, 17, IDC_STATIC_SAMPLE_STEP_3},
              {"Static", "3. Place the head on the base, the tip well away from the sample.", SS_LEFT, 30, 90,
               290, 12, IDC_STATIC},
          })
{
}

BOOL CWizardPropertyPageSample::OnInitDialog()
{
    CWizardPropertyPage::OnInitDialog();
    const struct
    {
        UINT nButton;
        UINT nPicture;
    } steps[] = {{IDC_STATIC_SAMPLE_STEP_1, IDB_BITMAP_SAMPLE_STEP_1},
                 {IDC_STATIC_SAMPLE_STEP_2, IDB_BITMAP_SAMPLE_STEP_2},
                 {IDC_STATIC_SAMPLE_STEP_3, IDB_BITMAP_SAMPLE_STEP_3}};
    for (const auto& step : steps)
        ShowPicture(step.nButton, step.nPicture, WIZARD_STEP_PICTURE_SIZE);
    return TRUE;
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
