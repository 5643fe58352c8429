#include "modes/DialogMultipleMotorQvrn.h"

#include "acquisition/ApproachMotor.h"
#include "acquisition/GlobalAccessors.h"
#include "dsp/Dsp.h"
#include "resources/Resource.h"

namespace
{
// The fast approach's do-not-ask-again answer of these panels, for the run of the program.
bool g_bDoNotAskFastApproach = false;
} // namespace

BOOL CDialogMultipleMotorQvrn::OnInitDialog()
{
    CDialogMultipleDCMotor::OnInitDialog();
    const CApproachMotor* pMotor = GetApproachMotor();
    const CDsp* pDsp = GetDsp();
    const double k = pMotor ? pMotor->GetStepSize() : 0.0;
    const double fs = pDsp ? pDsp->GetSamplingFrequency() : 0.0;
    const double lfSpeed = GetSpeedValue();
    SetSettingEdits(true);
    CNumericColorEdit* pSpeed = GetSpeedEdit();
    // Two decimals: a whole number of um/s could not show the slowest speeds.
    pSpeed->SetDecimals(2);
    pSpeed->SetMaximum(k * fs / 2.0, true);
    pSpeed->SetMinimum(k, true);
    SetSpeedValue(lfSpeed);
    SetSettingEdits(false);
    SetDlgItemText(IDC_STATIC_MOTOR_VOLTAGE, "Motor speed (\xB5m/s):");
    GetDlgItem(IDC_CHECK_SNOM_LASER_POWER)->ShowWindow(SW_HIDE);
    // The step motors count their steps: the count shows.
    for (const int nID : {IDC_STATIC_STEPS_NUMBER, IDC_EDIT_STEPS_NUMBER, IDC_SCROLL_STEPS_NUMBER})
        GetDlgItem(nID)->ShowWindow(SW_SHOW);
    return TRUE;
}

bool* CDialogMultipleMotorQvrn::GetDoNotAskFastApproach()
{
    return &g_bDoNotAskFastApproach;
}
