#include "acquisition/ApproachMultipleMotorQvrn.h"

namespace
{
constexpr const char* PROCESS_NAMES[] = {"MMQvrnP_None",
                                         "MMQvrnP_Approach",
                                         "MMQvrnP_Withdraw",
                                         "MMQvrnP_StepApproach",
                                         "MMQvrnP_StepWithdraw",
                                         "MMQvrnP_FindSetPoint",
                                         "MMQvrnP_FineApproach",
                                         "MMQvrnP_AutoApproach",
                                         "MMQvrnP_MultipleApproachZ1",
                                         "MMQvrnP_MultipleWithdrawZ1",
                                         "MMQvrnP_MultipleApproachZ2",
                                         "MMQvrnP_MultipleWithdrawZ2",
                                         "MMQvrnP_MultipleApproachZ3",
                                         "MMQvrnP_MultipleWithdrawZ3",
                                         "MMQvrnP_MultipleMoveXMinus",
                                         "MMQvrnP_MultipleMoveXPlus",
                                         "MMQvrnP_MultipleMoveYMinus",
                                         "MMQvrnP_MultipleMoveYPlus"};
} // namespace

CApproachMultipleMotorQvrn::~CApproachMultipleMotorQvrn()
{
    EndMotionBeforeDestruction();
}

double CApproachMultipleMotorQvrn::GetSpeedFactor() const
{
    return StepSpeedFactor(GetSpeed().GetValue("sps"));
}

CString CApproachMultipleMotorQvrn::GetProcessName(int iProcess)
{
    return ProcessName(iProcess, PROCESS_NAMES, "DMMQvrn Unknown (%d)");
}
