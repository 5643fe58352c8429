#pragma once

#include "devices/BaseMultipleStepMotor.h"

// The step motors behind the Tessarel control unit: Z1 to Z3 under the stage and X and Y, moved by
// the unit's ":MOTORES:" commands. Another unit gets nothing.
class CBaseMultipleMotorQvrn : public CBaseMultipleStepMotor
{
public:
    // Motor numbers of the commands; 0 addresses every motor.
    static constexpr int ALL_MOTORS = 0;
    static constexpr int MOTOR_X = 4;
    static constexpr int MOTOR_Y = 5;

    CBaseMultipleMotorQvrn();
    ~CBaseMultipleMotorQvrn() override;

    // The command text that moves (direction not 0) or stops the motor.
    static CString MoveMotorText(int iMotor, int iDirection);
    void MoveMotor(int iMotor, int iDirection);
    void ActivateMotor(bool bOn);
    void Stop() override;
    void StopAll() override;
    void SendMotorSelection(const int (&tiZDirections)[Z_MOTORS], int iXDirection, int iYDirection) override;

private:
    static void Send(const CString& strCommand);
};
