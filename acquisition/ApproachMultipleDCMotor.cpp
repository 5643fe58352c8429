#include "acquisition/ApproachMultipleDCMotor.h"

#include <algorithm>

namespace
{
constexpr const char* PROCESS_NAMES[] = {"MDCMP_None",
                                         "MDCMP_Approach",
                                         "MDCMP_Withdraw",
                                         "MDCMP_StepApproach",
                                         "MDCMP_StepWithdraw",
                                         "MDCMP_FindSetPoint",
                                         "MDCMP_FineApproach",
                                         "MDCMP_AutoApproach",
                                         "MDCMP_MultipleApproachZ1",
                                         "MDCMP_MultipleWithdrawZ1",
                                         "MDCMP_MultipleApproachZ2",
                                         "MDCMP_MultipleWithdrawZ2",
                                         "MDCMP_MultipleApproachZ3",
                                         "MDCMP_MultipleWithdrawZ3",
                                         "MDCMP_MultipleMoveXMinus",
                                         "MDCMP_MultipleMoveXPlus",
                                         "MDCMP_MultipleMoveYMinus",
                                         "MDCMP_MultipleMoveYPlus"};
} // namespace

CApproachMultipleDCMotor::~CApproachMultipleDCMotor()
{
    EndMotionBeforeDestruction();
}

double CApproachMultipleDCMotor::GetSpeedFactor() const
{
    return std::max(CountActiveZMotors(), 1) / 3.0 * FULL_SPEED_FACTOR;
}

CString CApproachMultipleDCMotor::GetProcessName(int iProcess)
{
    return ProcessName(iProcess, PROCESS_NAMES, "MDCMP Unknown (%d)");
}
