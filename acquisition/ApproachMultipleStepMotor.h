#pragma once

#include "acquisition/ApproachMultipleMotor.h"

// The engines of the heads whose coarse motors move in counted steps: the board runs each motion
// as a step-motor move at the step rate.
class CApproachMultipleStepMotor : public CApproachMultipleMotor
{
public:
    ~CApproachMultipleStepMotor() override;

    double GetStepSize() const override { return 0.0; }

protected:
    CApproachMultipleStepMotor() = default;
    // The Z motors on (at least one) of three, times the speed in steps a second and the length of
    // a step: the speed factor of the step-motor heads.
    double StepSpeedFactor(double lfStepsPerSecond) const;
};
