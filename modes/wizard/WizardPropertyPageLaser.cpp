#include "modes/wizard/WizardPropertyPageLaser.h"

#include <iterator>

#include "acquisition/GlobalAccessors.h"
#include "devices/Electronics.h"
#include "modes/wizard/WizardDAData.h"
#include "modes/wizard/WizardPropertySheet.h"
#include "platform/ui/Button.h"
#include "resources/Resource.h"

namespace
{
constexpr UINT STEP_PICTURES[] = {IDB_BITMAP_LASER_STEP_1, IDB_BITMAP_LASER_STEP_2, IDB_BITMAP_LASER_STEP_3,
                                  IDB_BITMAP_LASER_STEP_4, IDB_BITMAP_LASER_STEP_5};
constexpr UINT STEP_IDS[] = {IDC_STATIC_LASER_STEP_1, IDC_STATIC_LASER_STEP_2, IDC_STATIC_LASER_STEP_3,
                             IDC_STATIC_LASER_STEP_4, IDC_STATIC_LASER_STEP_5};
} // namespace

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
              {"Button", "", WIZARD_PICTURE_STYLE, 4, 51, 22, 17, STEP_IDS[0]},
              {"Static", "1. Mount the cantilever holder.", SS_LEFT, 30, 54, 176, 12, IDC_STATIC},
              {"Button", "", WIZARD_PICTURE_STYLE, 4, 69, 22, 17, STEP_IDS[1]},
              {"Static", "2. Move the spot along the chip to the cantilever.", SS_LEFT, 30, 72, 176, 12,
               IDC_STATIC},
              {"Button", "", WIZARD_PICTURE_STYLE, 4, 87, 22, 17, STEP_IDS[2]},
              {"Static", "3. Centre the spot on the cantilever's end.", SS_LEFT, 30, 90, 176, 12, IDC_STATIC},
              {"Button", "", WIZARD_PICTURE_STYLE, 4, 105, 22, 17, STEP_IDS[3]},
              {"Static", "4. Bring the reflection onto the photodiode.", SS_LEFT, 30, 108, 176, 12,
               IDC_STATIC},
              {"Button", "", WIZARD_PICTURE_STYLE, 4, 123, 22, 17, STEP_IDS[4]},
              {"Static", "5. The photodiode's sum signal is the largest.", SS_LEFT, 30, 126, 176, 12,
               IDC_STATIC},
              {"Button", "Demo", WS_TABSTOP, 210, 52, 40, 14, IDC_LASER_VIDEO1},
              {"Button", "Demo", WS_TABSTOP, 210, 70, 40, 14, IDC_LASER_VIDEO2},
              {"Button", "Demo", WS_TABSTOP, 210, 88, 40, 14, IDC_LASER_VIDEO3},
              {"Button", "Demo", WS_TABSTOP, 210, 106, 40, 14, IDC_LASER_VIDEO4},
              {"Button", "&Turn Off Laser", BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP, 4, 150, 80, 16,
               IDC_LASER_BUTTON},
          })
{
}

BOOL CWizardPropertyPageLaser::OnInitDialog()
{
    CWizardPropertyPage::OnInitDialog();
    for (std::size_t i = 0; i < std::size(STEP_IDS); ++i)
        ShowPicture(STEP_IDS[i], STEP_PICTURES[i], WIZARD_STEP_PICTURE_SIZE);
    return TRUE;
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
