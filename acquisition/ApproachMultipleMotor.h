#pragma once

#include <atomic>

#include "acquisition/ApproachMotor.h"

// The approach engine of heads with several coarse motors: three Z motors under the sample stage
// (and X and Y on some heads), each off or moving one way. The multi-motor panels choose the
// motors and whether the next motion counts its steps; the control unit's motor driver gets the
// choice before each motion.
class CApproachMultipleMotor : public CApproachMotor
{
public:
    static constexpr int Z_MOTORS = 3;

    ~CApproachMultipleMotor() override;

    // The piezo-motor heads move without an acceleration ramp.
    int GetAccelerationSteps(bool bCapAtHalfMove) const override;
    bool UsesAccelerationRamp() const override;
    virtual bool IsAutoApproach() const = 0;
    int GetMultiMotorDirection() const override;

    int CountActiveZMotors() const;
    // Z motor 0 to 2 off, or on towards the sample (forward) or away; the step-motor and
    // piezo-motor heads turn the direction by the head's approach sign.
    void SetZMotor(bool bForward, int iIndex, bool bOn);
    void SetAllZMotors(bool bForward, bool bOn);
    int GetZDirection(int iIndex) const;
    // The lateral motors stop, and the next motion counts its steps or runs on.
    void SetStepMode(bool bStepMotion);
    bool IsStepMotion() const { return m_bStepMotion; }

    // GUI thread. The scan bar is locked and the DSP thread moves the chosen motors: a counted step
    // motion or one that runs until it is stopped. FALSE, logged, motors off, when the thread did
    // not take it.
    BOOL StartMultiMotorMotion(bool bStepMode);
    // The motors stop and are off; the thread goes back to the scan unless the tip is being
    // withdrawn, and the scan bar is free again.
    void StopMultiMotorMotion();
    // The motors stopped by the panel, the laser switch allowed again.
    void StopPanelMotion();
    // DSP thread, action 18: the motion starts, then runs while the action stands, until the
    // continuous bound (a limit stop); the motors are off on the way out.
    void MultiMotorMotionStep();

protected:
    CApproachMultipleMotor() = default;
    std::atomic<bool> m_bStepMotion{false};
    std::atomic<int> m_tiZDirections[Z_MOTORS] = {};
};
