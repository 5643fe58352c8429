#pragma once

#include "acquisition/ApproachMultipleMotor.h"

// The engine of the heads with three DC motors ("Multiple DC Motor", "Multiple DC Motor B"): the
// panels set its process, which names the motion that runs.
class CApproachMultipleDCMotor : public CApproachMultipleMotor
{
public:
    enum MultipleDCMotorProcess_t
    {
        MDCMP_None = 0,
        MDCMP_Approach = 1,
        MDCMP_Withdraw = 2,
        MDCMP_StepApproach = 3,
        MDCMP_StepWithdraw = 4,
        MDCMP_FindSetPoint = 5,
        MDCMP_FineApproach = 6,
        MDCMP_AutoApproach = 7,
        MDCMP_MultipleApproachZ1 = 8,
        MDCMP_MultipleWithdrawZ1 = 9,
        MDCMP_MultipleApproachZ2 = 10,
        MDCMP_MultipleWithdrawZ2 = 11,
        MDCMP_MultipleApproachZ3 = 12,
        MDCMP_MultipleWithdrawZ3 = 13,
        MDCMP_MultipleMoveXMinus = 14,
        MDCMP_MultipleMoveXPlus = 15,
        MDCMP_MultipleMoveYMinus = 16,
        MDCMP_MultipleMoveYPlus = 17
    };
    // The three motors share the single motor's speed.
    static constexpr double FULL_SPEED_FACTOR = 8.9583;

    CApproachMultipleDCMotor() = default;
    // A motion still running is stopped before the engine goes; the motors are off.
    ~CApproachMultipleDCMotor() override;

    double GetSpeedFactor() const override;
    bool IsBusy() const override { return m_iProcess != MDCMP_None; }
    bool IsFineApproach() const override { return m_iProcess == MDCMP_FineApproach; }
    bool IsFullAutoApproach() const override { return false; }
    bool IsApproaching() const override { return m_iProcess == MDCMP_Approach; }
    bool IsWithdrawing() const override { return m_iProcess == MDCMP_Withdraw; }
    bool IsFindingSetPoint() const override { return m_iProcess == MDCMP_FindSetPoint; }
    void Approach() override { SetProcess(MDCMP_Approach); }
    void Withdraw() override { SetProcess(MDCMP_Withdraw); }
    void StepApproach() override { SetProcess(MDCMP_StepApproach); }
    void StepWithdraw() override { SetProcess(MDCMP_StepWithdraw); }
    void Stop() override { SetProcess(MDCMP_None); }
    void FineApproach() override { SetProcess(MDCMP_FineApproach); }
    void FindSetPointProcess() override { SetProcess(MDCMP_FindSetPoint); }
    bool IsAutoApproach() const override { return m_iProcess == MDCMP_AutoApproach; }
    // The Z and lateral directions to the control unit's motor driver, when there is one.
    void SendMotorSelection() override;

    // Logs "[Motor Process] <name>"; once idle, the document engine's running flag is cleared.
    void SetProcess(int iProcess);
    int GetProcess() const { return m_iProcess; }
    // "MDCMP Unknown (<code>)" for a code outside the list.
    static CString GetProcessName(int iProcess);

private:
    std::atomic<int> m_iProcess{MDCMP_None};
};
