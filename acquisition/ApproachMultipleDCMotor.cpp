#include "acquisition/ApproachMultipleDCMotor.h"

#include <algorithm>
#include <iterator>

#include "acquisition/GlobalAccessors.h"
#include "devices/DeviceAccessors.h"
#include "devices/Electronics.h"
#include "foundation/Logger.h"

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
    if (IsMotionRunning())
    {
        StopMotion();
        if (CElectronics* pUnit = GetElectronics())
            pUnit->StopAllMotors();
    }
}

double CApproachMultipleDCMotor::GetSpeedFactor() const
{
    return std::max(CountActiveZMotors(), 1) / 3.0 * FULL_SPEED_FACTOR;
}

CString CApproachMultipleDCMotor::GetProcessName(int iProcess)
{
    if (iProcess >= 0 && iProcess < static_cast<int>(std::size(PROCESS_NAMES)))
        return PROCESS_NAMES[iProcess];
    CString name;
    name.Format("MDCMP Unknown (%d)", iProcess);
    return name;
}

void CApproachMultipleDCMotor::SetProcess(int iProcess)
{
    LogMessage("[Motor Process] %s", GetProcessName(iProcess).GetString());
    m_iProcess = iProcess;
    if (!IsBusy())
        if (CApproachMotor* pMotor = GetMotor())
            pMotor->SetMotorActionRunning(false);
}

void CApproachMultipleDCMotor::SendMotorSelection()
{
    CElectronics* pUnit = GetElectronics();
    if (!pUnit)
        return;
    const int tiZ[Z_MOTORS] = {GetZDirection(0), GetZDirection(1), GetZDirection(2)};
    pUnit->SendMotorSelection(tiZ, GetXDirection(), GetYDirection());
}
