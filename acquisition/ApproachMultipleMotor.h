#pragma once

#include <atomic>
#include <cstddef>

#include "acquisition/ApproachMotor.h"

// The approach engine of heads with several coarse motors: three Z motors under the sample stage
// (and X and Y on some heads), each off or moving one way. The multi-motor panels choose the
// motors and whether the next motion counts its steps; the control unit's motor driver gets the
// choice before each motion.
class CApproachMultipleMotor : public CApproachMotor
{
public:
    static constexpr int Z_MOTORS = 3;

    ~CApproachMultipleMotor() override;

    // The piezo-motor heads move without an acceleration ramp.
    int GetAccelerationSteps(bool bCapAtHalfMove) const override;
    bool UsesAccelerationRamp() const override;
    // With bApply the wizard's values, the speed shared by the three Z motors, and the next
    // motion continuous; without, the three Z motors away from the sample.
    void UpdateFromHead(bool bApply) override;
    // The processes the panels run, by the numbers the DC and step-motor heads share; the
    // piezo-motor heads swap the two automatic approaches.
    enum MultipleMotorProcess_t
    {
        PROCESS_NONE = 0,
        PROCESS_APPROACH = 1,
        PROCESS_WITHDRAW = 2,
        PROCESS_STEP_APPROACH = 3,
        PROCESS_STEP_WITHDRAW = 4,
        PROCESS_FIND_SET_POINT = 5,
        PROCESS_FINE_APPROACH = 6,
        PROCESS_AUTO_APPROACH = 7
    };

    bool IsBusy() const override { return m_iProcess != PROCESS_NONE; }
    bool IsFineApproach() const override { return m_iProcess == GetFineApproachProcess(); }
    bool IsFullAutoApproach() const override { return false; }
    bool IsApproaching() const override { return m_iProcess == PROCESS_APPROACH; }
    bool IsWithdrawing() const override { return m_iProcess == PROCESS_WITHDRAW; }
    bool IsFindingSetPoint() const override { return m_iProcess == PROCESS_FIND_SET_POINT; }
    void Approach() override { SetProcess(PROCESS_APPROACH); }
    void Withdraw() override { SetProcess(PROCESS_WITHDRAW); }
    void StepApproach() override { SetProcess(PROCESS_STEP_APPROACH); }
    void StepWithdraw() override { SetProcess(PROCESS_STEP_WITHDRAW); }
    void Stop() override { SetProcess(PROCESS_NONE); }
    void FineApproach() override { SetProcess(GetFineApproachProcess()); }
    void FindSetPointProcess() override { SetProcess(PROCESS_FIND_SET_POINT); }
    bool IsAutoApproach() const { return m_iProcess == GetAutoApproachProcess(); }
    virtual int GetFineApproachProcess() const { return PROCESS_FINE_APPROACH; }
    virtual int GetAutoApproachProcess() const { return PROCESS_AUTO_APPROACH; }
    // Logs "[Motor Process] <name>"; once idle, the document engine's running flag is cleared.
    void SetProcess(int iProcess);
    int GetProcess() const { return m_iProcess; }
    virtual CString GetProcessText(int iProcess) const = 0;
    // The Z and lateral directions to the control unit's motor driver, when there is one.
    void SendMotorSelection() override;
    int GetMultiMotorDirection() const override;
    // Each Z motor on moves the tip at a third of the full rate, whatever the speed word.
    int GetCoarseZMotion(int iDriveWord) const override;

    int CountActiveZMotors() const;
    // Z motor 0 to 2 off, or on towards the sample (forward) or away; the step-motor and
    // piezo-motor heads turn the direction by the head's approach sign.
    void SetZMotor(bool bForward, int iIndex, bool bOn);
    void SetAllZMotors(bool bForward, bool bOn);
    int GetZDirection(int iIndex) const;
    // The lateral motors stop, and the next motion counts its steps or runs on.
    void SetStepMode(bool bStepMotion);
    bool IsStepMotion() const { return m_bStepMotion; }

    // GUI thread. The scan bar is locked and the DSP thread moves the chosen motors: a counted step
    // motion or one that runs until it is stopped. FALSE, logged, motors off, when the thread did
    // not take it.
    BOOL StartMultiMotorMotion(bool bStepMode);
    // The motors stop and are off; the thread goes back to the scan unless the tip is being
    // withdrawn, and the scan bar is free again.
    void StopMultiMotorMotion();
    // The motors stopped by the panel, the laser switch allowed again.
    void StopPanelMotion();
    // DSP thread, action 18: the motion starts, then runs while the action stands, until the
    // continuous bound (a limit stop); the motors are off on the way out.
    void MultiMotorMotionStep();

protected:
    CApproachMultipleMotor() = default;
    // The name of a process in the table, or the unknown text formatted with the code.
    template <std::size_t N>
    static CString ProcessName(int iProcess, const char* const (&names)[N], const char* pszUnknown)
    {
        if (iProcess >= 0 && iProcess < static_cast<int>(N))
            return names[iProcess];
        CString name;
        name.Format(pszUnknown, iProcess);
        return name;
    }
    // The most derived engine's destructor: a motion still running ends, the motors off.
    void EndMotionBeforeDestruction();
    // +1, or the head's approach sign on the step-motor and piezo-motor heads, whose Z directions
    // it turns.
    int ZDirectionSign() const;
    // The lateral directions the motor driver gets: the piezo-motor heads have none.
    virtual bool SendsLateralSelection() const { return true; }

    std::atomic<bool> m_bStepMotion{false};
    std::atomic<int> m_iProcess{PROCESS_NONE};
    std::atomic<int> m_tiZDirections[Z_MOTORS] = {};
};
