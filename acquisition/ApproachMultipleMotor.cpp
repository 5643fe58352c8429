#include "acquisition/ApproachMultipleMotor.h"

#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/ScanBarInterface.h"
#include "acquisition/ThreadDSP.h"
#include "devices/DeviceAccessors.h"
#include "devices/Electronics.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/ActionNames.h"
#include "foundation/Logger.h"
#include "platform/win/Time.h"

namespace
{
// The pause before a continuous motion starts, and between two looks at its action.
constexpr DWORD MOTION_START_MS = 10;
constexpr DWORD MOTION_POLL_MS = 50;

void EnableScanBar(bool bEnable)
{
    if (CScanBarInterface* pBar = GetScanBarInterface())
        pBar->EnableBar(bEnable);
}

CString HeadApproach()
{
    const CHeadSettings* pHead = GetHeadSettings();
    return pHead ? pHead->GetApproach() : CString();
}
} // namespace

CApproachMultipleMotor::~CApproachMultipleMotor() = default;

int CApproachMultipleMotor::GetAccelerationSteps(bool bCapAtHalfMove) const
{
    return UsesAccelerationRamp() ? CApproachMotor::GetAccelerationSteps(bCapAtHalfMove) : 0;
}

bool CApproachMultipleMotor::UsesAccelerationRamp() const
{
    return HeadApproach() != "Multiple Piezomotor";
}

int CApproachMultipleMotor::CountActiveZMotors() const
{
    int iCount = 0;
    for (const std::atomic<int>& iDirection : m_tiZDirections)
        if (iDirection != 0)
            ++iCount;
    return iCount;
}

void CApproachMultipleMotor::SetZMotor(bool bForward, int iIndex, bool bOn)
{
    if (iIndex < 0 || iIndex >= Z_MOTORS)
        return;
    m_tiZDirections[iIndex] = bOn ? (bForward ? 1 : -1) * ZDirectionSign() : 0;
}

int CApproachMultipleMotor::ZDirectionSign() const
{
    const CString strApproach = HeadApproach();
    const CHeadSettings* pHead = GetHeadSettings();
    return (strApproach == "Multiple Motor" || strApproach == "Multiple Piezomotor") && pHead &&
                   pHead->GetApproachSign() < 0
               ? -1
               : 1;
}

int CApproachMultipleMotor::GetCoarseZMotion(int /*iDriveWord*/) const
{
    static_assert(Z_MOTORS == FULL_COARSE_RATE, "the three Z motors together move at the full rate");
    const int iSign = ZDirectionSign();
    int iMotion = 0;
    for (const std::atomic<int>& iDirection : m_tiZDirections)
        iMotion += iDirection * iSign;
    return iMotion;
}

void CApproachMultipleMotor::SetAllZMotors(bool bForward, bool bOn)
{
    for (int i = 0; i < Z_MOTORS; ++i)
        SetZMotor(bForward, i, bOn);
}

int CApproachMultipleMotor::GetZDirection(int iIndex) const
{
    return iIndex >= 0 && iIndex < Z_MOTORS ? m_tiZDirections[iIndex].load() : 0;
}

void CApproachMultipleMotor::UpdateFromHead(bool bApply)
{
    if (!bApply)
    {
        SetAllZMotors(false, true);
        return;
    }
    CApproachMotor::UpdateFromHead(true);
    SetSpeed(CMeasure(GetSpeed().GetValue("") / Z_MOTORS, "\xB5m/s"));
    SetStepMode(false);
}

void CApproachMultipleMotor::SetStepMode(bool bStepMotion)
{
    SetLateralDirections(0, 0);
    m_bStepMotion = bStepMotion;
}

int CApproachMultipleMotor::GetMultiMotorDirection() const
{
    for (const std::atomic<int>& iDirection : m_tiZDirections)
        if (iDirection != 0)
            return iDirection;
    if (GetXDirection() != 0)
        return GetXDirection();
    return GetYDirection();
}

BOOL CApproachMultipleMotor::StartMultiMotorMotion(bool bStepMode)
{
    EnableScanBar(false);
    m_bStepMotion = bStepMode;
    SetMotorActionRunning(true);
    if (SwitchThreadAction(THREAD_DO_NOTHING, true))
    {
        SendMotorSelection();
        if (SwitchThreadAction(bStepMode ? THREAD_DO_MULTIMOTOR_STEPMOTION : THREAD_DO_MULTIMOTOR_MOTION,
                               false))
            return TRUE;
    }
    LogMessage("[CApproachMultipleMotor::StartMultiMotorMotion] The DSP thread did not take the motion");
    if (CElectronics* pUnit = GetElectronics())
        pUnit->StopAllMotors();
    SwitchMotorOff();
    SetMotorActionRunning(false);
    EnableScanBar(true);
    return FALSE;
}

void CApproachMultipleMotor::StopMultiMotorMotion()
{
    if (GetThreadDSP())
        SwitchThreadAction(THREAD_DO_NOTHING, false);
    if (CElectronics* pUnit = GetElectronics())
        pUnit->StopAllMotors();
    DriveMotor(false, -1);
    // A withdrawing tip keeps the action that withdraws it; otherwise the scan runs again.
    const CMicro* pMicro = GetMicro();
    if (!(pMicro && pMicro->IsWithdrawing()))
        SetSavedThreadAction(THREAD_DO_SCANXY);
    if (GetThreadDSP())
        SwitchThreadAction(GetSavedThreadAction(), false);
    EnableScanBar(true);
    SetMotorActionRunning(false);
}

void CApproachMultipleMotor::StopPanelMotion()
{
    SetMotionInterlocks(true, false);
    StopMultiMotorMotion();
}

void CApproachMultipleMotor::MultiMotorMotionStep()
{
    CThreadDSP* pThread = GetThreadDSP();
    if (!pThread)
        return;
    // The bound counts from before the acknowledgement, so that it is known once the motion runs.
    const ULONGLONG ulStart = GetTickCount64();
    Sleep(MOTION_START_MS);
    pThread->SetAck(THREAD_DO_MULTIMOTOR_MOTION);
    if (IsStepMotorMoveDone())
        DriveMotor(true, 0);
    else if (m_bStepMotion)
    {
        Sleep(static_cast<DWORD>(GetMotorStepTime()));
        DriveMotor(false, -1);
    }
    while (pThread->GetAction() == THREAD_DO_MULTIMOTOR_MOTION && !pThread->IsStopped())
    {
        if (GetTickCount64() - ulStart >= CONTINUOUS_MOTION_BOUND_MS)
        {
            LogMessage("[CApproachMultipleMotor::MultiMotorMotionStep] The motion ran for its whole bound: "
                       "stopped as at a limit");
            PostToDspWindow(DSP_WINDOW_APPROACH_MOTOR_DIALOG, WM_APPROACH_LIMITS_EXCEEDED, 0, 0);
            break;
        }
        pThread->WaitForActionChange(THREAD_DO_MULTIMOTOR_MOTION, MOTION_POLL_MS);
    }
    DriveMotor(false, -1);
}

void CApproachMultipleMotor::SetProcess(int iProcess)
{
    LogMessage("[Motor Process] %s", GetProcessText(iProcess).GetString());
    m_iProcess = iProcess;
    if (!IsBusy())
        if (CApproachMotor* pMotor = GetMotor())
            pMotor->SetMotorActionRunning(false);
}

void CApproachMultipleMotor::SendMotorSelection()
{
    CElectronics* pUnit = GetElectronics();
    if (!pUnit)
        return;
    const int tiZ[Z_MOTORS] = {GetZDirection(0), GetZDirection(1), GetZDirection(2)};
    const bool bLateral = SendsLateralSelection();
    pUnit->SendMotorSelection(tiZ, bLateral ? GetXDirection() : 0, bLateral ? GetYDirection() : 0);
}

void CApproachMultipleMotor::EndMotionBeforeDestruction()
{
    if (!IsMotionRunning())
        return;
    StopMotion();
    if (CElectronics* pUnit = GetElectronics())
        pUnit->StopAllMotors();
}
