#include "devices/BaseMultiplePiezomotor.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "acquisition/GlobalAccessors.h"
#include "devices/DeviceAccessors.h"
#include "devices/Electronics.h"
#include "devices/EnvironmentDataPiezomotor.h"
#include "foundation/Logger.h"
#include "platform/win/Time.h"

namespace
{
constexpr int MIN_SPEED = 1;
constexpr int MAX_SPEED = 63;

struct ProcessMotor_t
{
    int iProcess;
    int iMotor;
    bool bReverse;
};
constexpr ProcessMotor_t PROCESS_MOTORS[] = {
    {MPP_LaserXMinus, 11, true},       {MPP_LaserXPlus, 11, false},      {MPP_LaserYMinus, 12, false},
    {MPP_LaserYPlus, 12, true},        {MPP_PhotodiodeXMinus, 10, true}, {MPP_PhotodiodeXPlus, 10, false},
    {MPP_PhotodiodeYMinus, 13, false}, {MPP_PhotodiodeYPlus, 13, true},  {MPP_WithdrawZ1Fast, 1, true},
    {MPP_ApproachZ1Fast, 1, false},    {MPP_WithdrawZ2Fast, 2, true},    {MPP_ApproachZ2Fast, 2, false},
    {MPP_WithdrawZ3Fast, 3, true},     {MPP_ApproachZ3Fast, 3, false},   {MPP_WithdrawFast, 7, true},
    {MPP_ApproachFast, 7, false}};
} // namespace

CBaseMultiplePiezomotor::CBaseMultiplePiezomotor()
    : CBaseMultipleStepMotor(new (std::nothrow) CEnvironmentDataPiezomotor)
{
}

CBaseMultiplePiezomotor::~CBaseMultiplePiezomotor() = default;

void CBaseMultiplePiezomotor::Send(const CString& strCommand)
{
    if (CElectronics* pUnit = GetElectronics())
        pUnit->SendMotorCommand(strCommand, COMMAND_WAIT_MS);
}

bool CBaseMultiplePiezomotor::MotorOfProcess(int iProcess, int* piMotor, bool* pbReverse)
{
    for (const ProcessMotor_t& entry : PROCESS_MOTORS)
        if (entry.iProcess == iProcess)
        {
            *piMotor = entry.iMotor;
            *pbReverse = entry.bReverse;
            return true;
        }
    return false;
}

int CBaseMultiplePiezomotor::ZMotorCode(const int (&tiZDirections)[Z_MOTORS])
{
    const bool b1 = tiZDirections[0] != 0;
    const bool b2 = tiZDirections[1] != 0;
    const bool b3 = tiZDirections[2] != 0;
    if (b1 && b2 && b3)
        return MOTOR_ALL_Z;
    if (b1 && b2)
        return 4;
    if (b1 && b3)
        return 5;
    if (b2 && b3)
        return 6;
    return b1 ? 1 : (b2 ? 2 : (b3 ? 3 : 0));
}

void CBaseMultiplePiezomotor::MovePiezomotorSlow(int iMotor, int iDirection)
{
    if (iDirection == 0)
    {
        LogMessage("[MovePiezomotorSlow] Bad direction: %d", iDirection);
        iDirection = -1;
    }
    CString strCommand;
    strCommand.Format("MM %d 2048 0 %d", iMotor, iDirection == -1 ? 1 : 0);
    Send(strCommand);
}

void CBaseMultiplePiezomotor::MovePiezomotor(int iProcess, int iSpeed, int iSteps, const CountPoll& onPoll)
{
    int iMotor = 0;
    bool bReverse = false;
    if (!MotorOfProcess(iProcess, &iMotor, &bReverse))
        return;
    CString strCommand;
    if (iSteps != CONTINUOUS)
    {
        strCommand.Format("AN %d", iSteps);
        Send(strCommand);
    }
    strCommand.Format("MM %d %d %d %d", iMotor, 256, std::clamp(iSpeed, MIN_SPEED, MAX_SPEED),
                      bReverse ? 1 : 0);
    Send(strCommand);
    if (iSteps == CONTINUOUS)
        return;
    // The box counts its steps down; a count that sticks must not hold the caller for ever.
    CElectronics* pUnit = GetElectronics();
    const ULONGLONG ulStart = GetTickCount64();
    CString strReply;
    while (pUnit)
    {
        if (onPoll)
            onPoll();
        // A box that no longer answers may still be moving: it gets the stop once.
        if (!pUnit->QueryMotor("AN?", strReply))
        {
            LogMessage(
                "[CBaseMultiplePiezomotor::MovePiezomotor] The box did not answer \"AN?\" during a move of "
                "%d steps: it is stopped",
                iSteps);
            StopAll();
            return;
        }
        const int iLeft = std::atoi(strReply.GetString());
        if (iLeft == 0 || iLeft == iSteps)
            return;
        if (GetTickCount64() - ulStart >= static_cast<ULONGLONG>(m_iCountedMoveBoundMs))
        {
            LogMessage(
                "[CBaseMultiplePiezomotor::MovePiezomotor] The box still counts %d of %d steps after %d ms: "
                "it is stopped",
                iLeft, iSteps, m_iCountedMoveBoundMs);
            StopAll();
            return;
        }
        Sleep(STEPS_POLL_MS);
    }
}

void CBaseMultiplePiezomotor::Stop()
{
    Send("MP 0");
}

void CBaseMultiplePiezomotor::StopAll()
{
    Send("MP 0");
}

void CBaseMultiplePiezomotor::SetLimitSwitch(bool bOn)
{
    if (!bOn)
        Send("FE 0");
    Send(bOn ? "HF 1" : "HF 0");
}

bool CBaseMultiplePiezomotor::IsLimitSwitchOn()
{
    CString strReply;
    CElectronics* pUnit = GetElectronics();
    if (!pUnit || !pUnit->QueryMotor("HF?", strReply))
        return false;
    // The line's end is not part of the answer.
    strReply.TrimRight("\r\n");
    return strReply == "1";
}

void CBaseMultiplePiezomotor::SendMotorSelection(const int (&tiZDirections)[Z_MOTORS], int /*iXDirection*/,
                                                 int /*iYDirection*/)
{
    const int iCode = ZMotorCode(tiZDirections);
    int iDirection = 0;
    for (const int iZ : tiZDirections)
        if (iDirection == 0)
            iDirection = iZ;
    if (IsMotorBusy())
        StopAll();
    if (iDirection != 0)
        MovePiezomotorSlow(iCode, iDirection);
}
