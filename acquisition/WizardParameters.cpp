#include "acquisition/WizardParameters.h"

#include "acquisition/Feedback.h"
#include "acquisition/GlobalAccessors.h"

namespace
{
struct WizardParameterRow_t
{
    WizardParameter_e eParameter;
    const char* pszName;
    double lfValue;
};

constexpr WizardParameterRow_t PARAMETERS[WIZARD_PARAMETER_COUNT] = {
    {WIZARD_AFM_FEEDBACK_P, "AFM Feedback P", 60.0},
    {WIZARD_AFM_FEEDBACK_RATIO, "AFM Feedback Ratio", 0.5},
    {WIZARD_MOTOR_SPEED, "Motor speed (micrometers per second)", 50.0},
    {WIZARD_MOTOR_STEP_TIME, "Motor step time", 50.0},
    {WIZARD_AMPLITUDE_REDUCTION_TO_STOP, "Amplitude Reduction to Stop", 5.0},
    {WIZARD_AMPLITUDE_REDUCTION_TO_SLOW_DOWN, "Amplitude Reduction to Slow Down", 1.0},
    {WIZARD_AFM_LAST_Z_INCREMENT, "AFM Last Z Increment", 20.0},
    {WIZARD_FINE_APPROACH_MOTOR_TIME, "Fine Approach Motor Time", 50.0},
    {WIZARD_FINE_APPROACH_WAIT_TIME, "Fine Approach Wait Time", 700.0},
    {WIZARD_FINE_APPROACH_FEEDBACK_P, "Fine Approach Feedback P", 6.0},
    {WIZARD_FINE_APPROACH_FEEDBACK_I, "Fine Approach Feedback I", 4.0},
    {WIZARD_AFM_ROUND_PERCENT, "AFM Round Percent", 20.0},
    {WIZARD_DYNAMIC_FINAL_AMPLITUDE, "Dynamic Final Amplitude", 2.25},
    {WIZARD_DYNAMIC_INITIAL_AMPLITUDE, "Dynamic Initial Amplitude", 0.1},
    {WIZARD_DYNAMIC_INITIAL_GAIN_IN, "Dynamic Initial Gain In", 3.0},
    {WIZARD_DYNAMIC_FINAL_GAIN_IN, "Dynamic Final Gain In", 30.0},
    {WIZARD_DYNAMIC_INITIAL_GAIN_OUT, "Dynamic Initial Gain Out", 2.0},
    {WIZARD_DYNAMIC_MIN_FREQUENCY, "Dynamic Min. Frequency (Hertzs)", 200000.0},
    {WIZARD_DYNAMIC_MAX_FREQUENCY, "Dynamic Max. Frequency (Hertzs)", 350000.0},
    {WIZARD_STM_FEEDBACK_P, "STM Feedback P", 4.0},
    {WIZARD_STM_ROUND_PERCENT, "STM Round Percent", 70.0},
    {WIZARD_STM_PREAMP_GAIN, "STM PreAmp Gain", 100.0},
    {WIZARD_STM_BIAS, "STM Bias (millivolts)", 200.0},
};

// The rows stand in the order of their parameters.
constexpr bool RowsInOrder()
{
    for (int i = 0; i < WIZARD_PARAMETER_COUNT; ++i)
        if (PARAMETERS[i].eParameter != i)
            return false;
    return true;
}
static_assert(RowsInOrder());
} // namespace

const char* GetWizardParameterName(WizardParameter_e eParameter)
{
    return eParameter >= 0 && eParameter < WIZARD_PARAMETER_COUNT ? PARAMETERS[eParameter].pszName : "";
}

double GetWizardParameter(WizardParameter_e eParameter)
{
    return eParameter >= 0 && eParameter < WIZARD_PARAMETER_COUNT ? PARAMETERS[eParameter].lfValue : 0.0;
}

void ApplyWizardFeedbackParameters(bool bAFM)
{
    CFeedback* pFeedback = GetFeedback();
    if (!pFeedback)
        return;
    const double lfRatio = GetWizardParameter(WIZARD_AFM_FEEDBACK_RATIO);
    const double lfP = GetWizardParameter(bAFM ? WIZARD_AFM_FEEDBACK_P : WIZARD_STM_FEEDBACK_P);
    pFeedback->m_lfPIFactor = lfRatio;
    pFeedback->m_bPIConnected = IsWizardFeedbackRatioOn();
    pFeedback->SetP(lfP, true, 0, false, false);
    pFeedback->SetI(lfRatio * lfP, true, 0, false, false);
    pFeedback->UpdateDSP();
}
