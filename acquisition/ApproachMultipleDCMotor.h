#pragma once

#include "acquisition/ApproachMultipleMotor.h"

// The engine of the heads with three DC motors ("Multiple DC Motor", "Multiple DC Motor B"): the
// panels set its process, which names the motion that runs.
class CApproachMultipleDCMotor : public CApproachMultipleMotor
{
public:
    enum MultipleDCMotorProcess_t
    {
        MDCMP_None = 0,
        MDCMP_Approach = 1,
        MDCMP_Withdraw = 2,
        MDCMP_StepApproach = 3,
        MDCMP_StepWithdraw = 4,
        MDCMP_FindSetPoint = 5,
        MDCMP_FineApproach = 6,
        MDCMP_AutoApproach = 7,
        MDCMP_MultipleApproachZ1 = 8,
        MDCMP_MultipleWithdrawZ1 = 9,
        MDCMP_MultipleApproachZ2 = 10,
        MDCMP_MultipleWithdrawZ2 = 11,
        MDCMP_MultipleApproachZ3 = 12,
        MDCMP_MultipleWithdrawZ3 = 13,
        MDCMP_MultipleMoveXMinus = 14,
        MDCMP_MultipleMoveXPlus = 15,
        MDCMP_MultipleMoveYMinus = 16,
        MDCMP_MultipleMoveYPlus = 17
    };
    // The three motors share the single motor's speed.
    static constexpr double FULL_SPEED_FACTOR = 8.9583;

    CApproachMultipleDCMotor() = default;
    // A motion still running is stopped before the engine goes; the motors are off.
    ~CApproachMultipleDCMotor() override;

    double GetSpeedFactor() const override;
    CString GetProcessText(int iProcess) const override { return GetProcessName(iProcess); }
    // "MDCMP Unknown (<code>)" for a code outside the list.
    static CString GetProcessName(int iProcess);
};
