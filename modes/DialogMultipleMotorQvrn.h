#pragma once

#include "modes/DialogMultipleDCMotor.h"

// The approach panel of the "Multiple Motor" heads: the three-motor panel with its speed in µm/s
// of the step motors, a whole number of samples a step up to half the sampling frequency, and the
// number of steps of a step motion shown. No limit switches, no laser switch. GUI thread only.
class CDialogMultipleMotorQvrn : public CDialogMultipleDCMotor
{
public:
    CDialogMultipleMotorQvrn() = default;

    BOOL OnInitDialog() override;
    const char* GetRuntimeClassName() const override { return "CDialogMultipleMotorQvrn"; }

protected:
    bool* GetDoNotAskFastApproach() override;
};
