#pragma once

#include "acquisition/ApproachMultipleStepMotor.h"

// The engine of the "Multiple Motor" heads: three Z step motors and X and Y driven through the
// control unit's motor commands, 0.1 µm a step. Its processes carry the DC heads' numbers.
class CApproachMultipleMotorQvrn : public CApproachMultipleStepMotor
{
public:
    enum MultipleMotorQvrnProcess_t
    {
        MMQvrnP_None = 0,
        MMQvrnP_Approach = 1,
        MMQvrnP_Withdraw = 2,
        MMQvrnP_StepApproach = 3,
        MMQvrnP_StepWithdraw = 4,
        MMQvrnP_FindSetPoint = 5,
        MMQvrnP_FineApproach = 6,
        MMQvrnP_AutoApproach = 7,
        MMQvrnP_MultipleApproachZ1 = 8,
        MMQvrnP_MultipleWithdrawZ1 = 9,
        MMQvrnP_MultipleApproachZ2 = 10,
        MMQvrnP_MultipleWithdrawZ2 = 11,
        MMQvrnP_MultipleApproachZ3 = 12,
        MMQvrnP_MultipleWithdrawZ3 = 13,
        MMQvrnP_MultipleMoveXMinus = 14,
        MMQvrnP_MultipleMoveXPlus = 15,
        MMQvrnP_MultipleMoveYMinus = 16,
        MMQvrnP_MultipleMoveYPlus = 17
    };
    static constexpr double STEP_SIZE_UM = 0.1;

    CApproachMultipleMotorQvrn() = default;
    // A motion still running is stopped before the engine goes; the motors are off.
    ~CApproachMultipleMotorQvrn() override;

    double GetStepSize() const override { return STEP_SIZE_UM; }
    double GetSpeedFactor() const override;
    CString GetProcessText(int iProcess) const override { return GetProcessName(iProcess); }
    // "DMMQvrn Unknown (<code>)" for a code outside the list.
    static CString GetProcessName(int iProcess);
};
