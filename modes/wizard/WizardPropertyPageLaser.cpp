#include "modes/wizard/WizardPropertyPageLaser.h"

#include "acquisition/GlobalAccessors.h"
#include "devices/Electronics.h"
#include "modes/wizard/WizardDAData.h"
#include "modes/wizard/WizardPropertySheet.h"
#include "platform/ui/Button.h"
#include "resources/Resource.h"

BEGIN_MESSAGE_MAP(CWizardPropertyPageLaser, CWizardPropertyPage)
ON_COMMAND(IDC_LASER_BUTTON, &CWizardPropertyPageLaser::OnLaserButton)
ON_COMMAND_RANGE(IDC_LASER_VIDEO1, IDC_LASER_VIDEO4, &CWizardPropertyPageLaser::OnVideo)
END_MESSAGE_MAP()

CWizardPropertyPageLaser::CWizardPropertyPageLaser()
    : CWizardPropertyPage(
          IDD_PROPPAGE_WIZARD_PAGE_LASER, WIZARD_STEP_LASER,
          "Adjust the laser so that its spot falls on the end of the cantilever and its reflection on the "
          "photodiode. The 'Demo' buttons play a video of each step.",
          {
              {"Button", "Demo", WS_TABSTOP, 210, 52, 40, 14, IDC_LASER_VIDEO1},
              {"Button", "Demo", WS_TABSTOP, 210, 70, 40, 14, IDC_LASER_VIDEO2},
              {"Button", "Demo", WS_TABSTOP, 210, 88, 40, 14, IDC_LASER_VIDEO3},
              {"Button", "Demo", WS_TABSTOP, 210, 106, 40, 14, IDC_LASER_VIDEO4},
              {"Button", "&Turn Off Laser", BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP, 4, 150, 80, 16,
               IDC_LASER_BUTTON},
          },
          {34,
           {4, 51, 0, 18, 176},
           {{IDC_STATIC_LASER_STEP_1, IDB_BITMAP_LASER_STEP_1, "1. Mount the cantilever holder."},
            {IDC_STATIC_LASER_STEP_2, IDB_BITMAP_LASER_STEP_2,
             "2. Move the spot along the chip to the cantilever."},
            {IDC_STATIC_LASER_STEP_3, IDB_BITMAP_LASER_STEP_3, "3. Centre the spot on the cantilever's end."},
            {IDC_STATIC_LASER_STEP_4, IDB_BITMAP_LASER_STEP_4,
             "4. Bring the reflection onto the photodiode."},
            {IDC_STATIC_LASER_STEP_5, IDB_BITMAP_LASER_STEP_5,
             "5. The photodiode's sum signal is the largest."}}})
{
}

BOOL CWizardPropertyPageLaser::OnSetActive()
{
    if (IsSkipping())
        return CWizardPropertyPage::OnSetActive();
    CWizardPropertySheet* pSheet = GetSheet();
    Log("");
    ShowStep(2, 2);
    if (pSheet && pSheet->IsMultiPage())
        pSheet->SetButtons(PSWIZB_BACK | PSWIZB_NEXT | PSWIZB_FINISH);
    if (pSheet && pSheet->m_bLive)
        MarkDone(true);
    if (auto* pButton = static_cast<CButton*>(GetDlgItem(IDC_LASER_BUTTON)))
    {
        pButton->SetCheck(0);
        pButton->SetWindowText("Turn Off Laser");
    }
    return CWizardPropertyPage::OnSetActive();
}

void CWizardPropertyPageLaser::OnLaserButton()
{
    auto* pButton = static_cast<CButton*>(GetDlgItem(IDC_LASER_BUTTON));
    if (!pButton)
        return;
    const bool bOff = pButton->GetCheck() != 0;
    if (CElectronics* pUnit = GetElectronics())
        pUnit->SetLaser(!bOff, false, false);
    pButton->SetWindowText(bOff ? "Turn On Laser" : "Turn Off Laser");
}

void CWizardPropertyPageLaser::OnVideo(UINT nID)
{
    CString strFile;
    strFile.Format("ZoltAcquisitionWizardV%u.avi", nID - IDC_LASER_VIDEO1 + 1);
    CWizardDAData::PlayHelpVideo(strFile);
}

void CWizardPropertyPageLaser::LeaveWithLaserOn()
{
    if (CElectronics* pUnit = GetElectronics(); pUnit && !pUnit->IsLaserOn())
        pUnit->SetLaser(true, false, false);
}

LRESULT CWizardPropertyPageLaser::OnWizardBack()
{
    LeaveWithLaserOn();
    return 0;
}

LRESULT CWizardPropertyPageLaser::OnWizardNext()
{
    LeaveWithLaserOn();
    return 0;
}

BOOL CWizardPropertyPageLaser::OnWizardFinish()
{
    LeaveWithLaserOn();
    return CWizardPropertyPage::OnWizardFinish();
}

BOOL CWizardPropertyPageLaser::OnQueryCancel()
{
    LeaveWithLaserOn();
    return CWizardPropertyPage::OnQueryCancel();
}

void CWizardPropertyPageLaser::PageDone()
{
    Log(": PageDone");
    MarkDone(true);
    ReportDone();
}
