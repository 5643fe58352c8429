#include "devices/BaseMultipleMotorQvrn.h"

#include <new>

#include "devices/DeviceAccessors.h"
#include "devices/Electronics.h"
#include "devices/EnvironmentDataQvrn.h"
#include "devices/Tessarel.h"

CBaseMultipleMotorQvrn::CBaseMultipleMotorQvrn()
    : CBaseMultipleStepMotor(new (std::nothrow) CEnvironmentDataQvrn)
{
}

CBaseMultipleMotorQvrn::~CBaseMultipleMotorQvrn() = default;

void CBaseMultipleMotorQvrn::Send(const CString& strCommand)
{
    if (CTessarel* pUnit = GetTessarel(); pUnit && IsTessarelModel(pUnit->GetModelName()))
        pUnit->SendCommand(strCommand);
}

CString CBaseMultipleMotorQvrn::MoveMotorText(int iMotor, int iDirection)
{
    CString strCommand;
    strCommand.Format(":MOTORES:MOVEMOTOR %i %i %i %i", iMotor, iDirection != 0 ? 1 : 0, 0,
                      iDirection != 1 ? 1 : 0);
    return strCommand;
}

void CBaseMultipleMotorQvrn::MoveMotor(int iMotor, int iDirection)
{
    Send(MoveMotorText(iMotor, iDirection));
}

void CBaseMultipleMotorQvrn::ActivateMotor(bool bOn)
{
    Send(bOn ? ":MOTORES:ACTIVAMOTOR 1" : ":MOTORES:ACTIVAMOTOR 0");
}

void CBaseMultipleMotorQvrn::Stop()
{
    MoveMotor(ALL_MOTORS, 0);
    ActivateMotor(false);
}

void CBaseMultipleMotorQvrn::StopAll()
{
    MoveMotor(ALL_MOTORS, 0);
    MoveMotor(MOTOR_X, 0);
    MoveMotor(MOTOR_Y, 0);
    ActivateMotor(false);
}

void CBaseMultipleMotorQvrn::SendMotorSelection(const int (&tiZDirections)[Z_MOTORS], int iXDirection,
                                                int iYDirection)
{
    ActivateMotor(true);
    for (int i = 0; i < Z_MOTORS; ++i)
        MoveMotor(i + 1, tiZDirections[i]);
    MoveMotor(MOTOR_X, iXDirection);
    MoveMotor(MOTOR_Y, iYDirection);
}
