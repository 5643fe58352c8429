#include "acquisition/ApproachSingleMotor.h"

#include <iterator>

#include "acquisition/GlobalAccessors.h"
#include "foundation/Logger.h"

namespace
{
constexpr const char* PROCESS_NAMES[] = {"SMP_None",         "SMP_Approach",        "SMP_Withdraw",
                                         "SMP_StepApproach", "SMP_StepWithdraw",    "SMP_FindSetPoint",
                                         "SMP_FineApproach", "SMP_FullAutoApproach"};
} // namespace

CApproachSingleMotor::~CApproachSingleMotor()
{
    if (IsMotionRunning())
        StopMotion();
}

CString CApproachSingleMotor::GetProcessName(int iProcess)
{
    if (iProcess >= 0 && iProcess < static_cast<int>(std::size(PROCESS_NAMES)))
        return PROCESS_NAMES[iProcess];
    CString name;
    name.Format("SMP Unknown (%d)", iProcess);
    return name;
}

void CApproachSingleMotor::SetProcess(int iProcess)
{
    LogMessage("[Motor Process] %s", GetProcessName(iProcess).GetString());
    m_iProcess = iProcess;
    if (!IsBusy())
        if (CApproachMotor* pMotor = GetMotor())
            pMotor->SetMotorActionRunning(false);
}
