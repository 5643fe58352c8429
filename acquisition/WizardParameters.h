#pragma once

// The acquisition wizard's built-in tuning values, which the wizard, its pages and the approach
// engine read; none comes from a settings file.
// By index into the table of WizardParameters.cpp.
enum WizardParameter_e
{
    WIZARD_AFM_FEEDBACK_P,
    WIZARD_AFM_FEEDBACK_RATIO,
    WIZARD_MOTOR_SPEED,
    WIZARD_MOTOR_STEP_TIME,
    WIZARD_AMPLITUDE_REDUCTION_TO_STOP,
    WIZARD_AMPLITUDE_REDUCTION_TO_SLOW_DOWN,
    WIZARD_AFM_LAST_Z_INCREMENT,
    WIZARD_FINE_APPROACH_MOTOR_TIME,
    WIZARD_FINE_APPROACH_WAIT_TIME,
    WIZARD_FINE_APPROACH_FEEDBACK_P,
    WIZARD_FINE_APPROACH_FEEDBACK_I,
    WIZARD_AFM_ROUND_PERCENT,
    WIZARD_DYNAMIC_FINAL_AMPLITUDE,
    WIZARD_DYNAMIC_INITIAL_AMPLITUDE,
    WIZARD_DYNAMIC_INITIAL_GAIN_IN,
    WIZARD_DYNAMIC_FINAL_GAIN_IN,
    WIZARD_DYNAMIC_INITIAL_GAIN_OUT,
    WIZARD_DYNAMIC_MIN_FREQUENCY,
    WIZARD_DYNAMIC_MAX_FREQUENCY,
    WIZARD_STM_FEEDBACK_P,
    WIZARD_STM_ROUND_PERCENT,
    WIZARD_STM_PREAMP_GAIN,
    WIZARD_STM_BIAS,
    WIZARD_PARAMETER_COUNT
};

// The value's name as the wizard's settings would call it, and the value; "" and 0 outside the table.
const char* GetWizardParameterName(WizardParameter_e eParameter);
double GetWizardParameter(WizardParameter_e eParameter);
// P and I are linked in the wizard's Z feedback, and an STM head's preamplifier inverts.
inline bool IsWizardFeedbackRatioOn()
{
    return true;
}
inline bool IsWizardSTMPreAmpInverted()
{
    return true;
}
// The wizard's P, I (the ratio times P) and their link into the Z feedback, sent to the board;
// nothing without the feedback.
void ApplyWizardFeedbackParameters(bool bAFM);
