#pragma once

#include <functional>

#include "devices/BaseMultipleStepMotor.h"

// The piezo-motor engine's processes; 8 to 23 each move one motor of the box one way.
enum MultiplePiezomotorProcess_t
{
    MPP_None = 0,
    MPP_ApproachSlowCont = 1,
    MPP_WithdrawSlowCont = 2,
    MPP_ApproachSlowStep = 3,
    MPP_WithdrawSlowStep = 4,
    MPP_FindSetPoint = 5,
    MPP_AutoApproach = 6,
    MPP_FineApproach = 7,
    MPP_LaserXMinus = 8,
    MPP_LaserXPlus = 9,
    MPP_LaserYMinus = 10,
    MPP_LaserYPlus = 11,
    MPP_PhotodiodeXMinus = 12,
    MPP_PhotodiodeXPlus = 13,
    MPP_PhotodiodeYMinus = 14,
    MPP_PhotodiodeYPlus = 15,
    MPP_WithdrawZ1Fast = 16,
    MPP_ApproachZ1Fast = 17,
    MPP_WithdrawZ2Fast = 18,
    MPP_ApproachZ2Fast = 19,
    MPP_WithdrawZ3Fast = 20,
    MPP_ApproachZ3Fast = 21,
    MPP_WithdrawFast = 22,
    MPP_ApproachFast = 23,
};

// The piezo-motor box of the head: the Z motors under the stage (alone or in pairs or all three),
// the laser's and the photodiode's X and Y motors, and the limit switch, spoken to in "MOT "
// commands through the control unit. A counted move waits for the box to count its steps down,
// within a bound.
class CBaseMultiplePiezomotor : public CBaseMultipleStepMotor
{
public:
    // The box's motor codes: 1 to 3 one Z motor, 4 Z1+Z2, 5 Z1+Z3, 6 Z2+Z3, 7 the three.
    static constexpr int MOTOR_ALL_Z = 7;
    static constexpr int COMMAND_WAIT_MS = 200;
    static constexpr int STEPS_POLL_MS = 500;
    static constexpr int CONTINUOUS = -1;
    static constexpr int DEFAULT_COUNTED_MOVE_BOUND_MS = 60000;

    CBaseMultiplePiezomotor();
    ~CBaseMultiplePiezomotor() override;

    // The box's motor and reverse flag of a process that moves one; false for another process.
    static bool MotorOfProcess(int iProcess, int* piMotor, bool* pbReverse);
    // The box's code of the Z motors that move; 0 for none.
    static int ZMotorCode(const int (&tiZDirections)[Z_MOTORS]);
    void MovePiezomotorSlow(int iMotor, int iDirection);
    // Called on the mover's thread before each look at a counted move's count.
    using CountPoll = std::function<void()>;
    // A counted (steps) or continuous (CONTINUOUS) move of the process' motor at the speed, 1 to 63.
    void MovePiezomotor(int iProcess, int iSpeed, int iSteps, const CountPoll& onPoll = {});
    void Stop() override;
    void StopAll() override;
    void SetLimitSwitch(bool bOn);
    bool IsLimitSwitchOn();
    void SendMotorSelection(const int (&tiZDirections)[Z_MOTORS], int iXDirection, int iYDirection) override;
    // How long a counted move may wait for its steps before the box is stopped.
    void SetCountedMoveBound(int iBoundMs) { m_iCountedMoveBoundMs = iBoundMs; }

private:
    static void Send(const CString& strCommand);
    int m_iCountedMoveBoundMs = DEFAULT_COUNTED_MOVE_BOUND_MS;
};
