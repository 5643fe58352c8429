#include <cmath>
#include <new>

#include "acquisition/ApproachMotor.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadList.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/WizardParameters.h"
#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "dsp/DspFirmware.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/Rounding.h"

namespace
{
constexpr int ACTION_RETRY_MS = 5;
constexpr double OFFSET_CHECK_VOLTS = 1.0;

CMeasure WizardMotorSpeed()
{
    return CMeasure(GetWizardParameter(WIZARD_MOTOR_SPEED), "\xB5m/s");
}

int WizardInt(WizardParameter_e eParameter)
{
    return static_cast<int>(GetWizardParameter(eParameter));
}

void LogTaken(WizardParameter_e eParameter)
{
    LogMessage("[CApproachMotor::UpdateFromHead] %s: %g", GetWizardParameterName(eParameter),
               GetWizardParameter(eParameter));
}
} // namespace

void CApproachMotor::UpdateFromHead(bool bApply)
{
    const CHeadSettings* pHead = GetHeadSettings();
    if (!bApply || !pHead)
        return;
    if (pHead->m_strType == "AFM")
    {
        SetSpeed(WizardMotorSpeed());
        SetMotorStepTime(WizardInt(WIZARD_MOTOR_STEP_TIME));
        SetAmplitudeReduction(GetWizardParameter(WIZARD_AMPLITUDE_REDUCTION_TO_STOP));
        SetAmplitudeReductionToSlowDown(GetWizardParameter(WIZARD_AMPLITUDE_REDUCTION_TO_SLOW_DOWN));
        SetLastZIncrement(GetWizardParameter(WIZARD_AFM_LAST_Z_INCREMENT));
        for (const WizardParameter_e eTaken :
             {WIZARD_MOTOR_SPEED, WIZARD_MOTOR_STEP_TIME, WIZARD_AMPLITUDE_REDUCTION_TO_STOP,
              WIZARD_AMPLITUDE_REDUCTION_TO_SLOW_DOWN, WIZARD_AFM_LAST_Z_INCREMENT})
            LogTaken(eTaken);
        return;
    }
    if (pHead->m_strType != "STM")
        return;
    ApplyStmApproachValues(GetWizardParameter(WIZARD_STM_PREAMP_GAIN), IsWizardSTMPreAmpInverted(),
                           GetWizardParameter(WIZARD_STM_BIAS), GetWizardParameter(WIZARD_STM_ROUND_PERCENT),
                           0);
    ApplyWizardFeedbackParameters(false);
    ApplyFineApproachWizardParameters();
    for (const WizardParameter_e eTaken :
         {WIZARD_STM_PREAMP_GAIN, WIZARD_STM_BIAS, WIZARD_STM_FEEDBACK_P, WIZARD_STM_ROUND_PERCENT})
        LogTaken(eTaken);
}

void CApproachMotor::ApplyFineApproachWizardParameters()
{
    SetSpeed(WizardMotorSpeed());
    SetMotorStepTime(WizardInt(WIZARD_MOTOR_STEP_TIME));
    SetStepTimeInApproach(WizardInt(WIZARD_FINE_APPROACH_MOTOR_TIME));
    SetWaitTimeInApproach(WizardInt(WIZARD_FINE_APPROACH_WAIT_TIME));
    SetStepApproachP(GetWizardParameter(WIZARD_FINE_APPROACH_FEEDBACK_P));
    SetStepApproachI(GetWizardParameter(WIZARD_FINE_APPROACH_FEEDBACK_I));
}

void CApproachMotor::ApplyStmApproachValues(double lfPreamplifierGain, bool bInverted,
                                            double lfBiasMillivolts, double lfRoundPercent, int iCurrentInput)
{
    CDPRam* pDPRam = GetDPRam();
    if (pDPRam)
        pDPRam->SendAcquisitionParameters();
    CIniFile* pIni = GetIniFile();
    const int iHead = pIni ? SaturateToInt(pIni->GetNumber(HEADS_SECTION, "Active head")) : 0;
    if (CHeadSettings* pHead = GetHeadSettings())
    {
        if (pHead->m_lfPreamplifierGain != lfPreamplifierGain)
        {
            pHead->m_lfPreamplifierGain = lfPreamplifierGain;
            if (pIni)
                pIni->SetNumber(HEADS_SECTION, GetHeadKey(iHead, "Preamplifiers Gain"), lfPreamplifierGain);
        }
        if (pHead->m_bPreamplifierInverted != bInverted)
        {
            pHead->m_bPreamplifierInverted = bInverted;
            if (pIni)
                pIni->SetBool(HEADS_SECTION, GetHeadKey(iHead, "Preamplifiers Gain Inverted"), bInverted);
        }
    }
    // A current input near 0 V: its offset is measured again.
    const CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    if (pDPRam && pInputs &&
        std::fabs(pInputs->GetLastValue(iCurrentInput) * CDsp::GetVoltsPerDACUnit()) <= OFFSET_CHECK_VOLTS)
    {
        pDPRam->SetActionAndWait(DO_NOTHING, ACTION_RETRY_MS);
        pDPRam->SetDPRamWord2(0);
        pDPRam->SetActionAndWait(DO_UPDATE_QUELL16_OFFSETS_FLASH_CHANNEL, ACTION_RETRY_MS);
    }
    if (CMicro* pMicro = GetMicro())
        pMicro->ChangeBias(lfBiasMillivolts, FALSE, 10, TRUE);
    // The bar frees the value; a post that fails leaves it here.
    auto* pBias = new (std::nothrow) double(lfBiasMillivolts);
    if (pBias && !PostToDspWindow(DSP_WINDOW_SCAN_BAR, WM_SET_BIAS, reinterpret_cast<WPARAM>(pBias), 0))
        delete pBias;
    if (CScanOptions* pOptions = GetScanOptions(); pOptions && pOptions->m_lfRoundPercent != lfRoundPercent)
        pOptions->SetRoundPercent(lfRoundPercent, true);
}
