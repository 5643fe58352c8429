#include "acquisition/ApproachMultipleStepMotor.h"

#include <algorithm>

CApproachMultipleStepMotor::~CApproachMultipleStepMotor() = default;

double CApproachMultipleStepMotor::StepSpeedFactor(double lfStepsPerSecond) const
{
    return std::max(CountActiveZMotors(), 1) / 3.0 * lfStepsPerSecond * GetStepSize();
}
