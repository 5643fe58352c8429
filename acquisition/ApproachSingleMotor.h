#pragma once

#include "acquisition/ApproachMotor.h"

// The approach engine of heads with one coarse-approach motor or an external approach
// controller. It records which approach operation the single-motor panel and the full automatic
// approach run, and answers questions about it.
class CApproachSingleMotor : public CApproachMotor
{
public:
    enum SingleMotorProcess_t
    {
        SMP_None = 0,
        SMP_Approach = 1,
        SMP_Withdraw = 2,
        SMP_StepApproach = 3,
        SMP_StepWithdraw = 4,
        SMP_FindSetPoint = 5,
        SMP_FineApproach = 6,
        SMP_FullAutoApproach = 7
    };

    CApproachSingleMotor() = default;
    // A motion still running is stopped and the DSP thread out of the engine's loop (bounded)
    // before the engine goes; the motor is off.
    ~CApproachSingleMotor() override;

    bool IsBusy() const override { return m_iProcess != SMP_None; }
    bool IsFineApproach() const override { return m_iProcess == SMP_FineApproach; }
    bool IsFullAutoApproach() const override { return m_iProcess == SMP_FullAutoApproach; }
    bool IsApproaching() const override { return m_iProcess == SMP_Approach; }
    bool IsWithdrawing() const override { return m_iProcess == SMP_Withdraw; }
    bool IsFindingSetPoint() const override { return m_iProcess == SMP_FindSetPoint; }
    void Approach() override { SetProcess(SMP_Approach); }
    void Withdraw() override { SetProcess(SMP_Withdraw); }
    void StepApproach() override { SetProcess(SMP_StepApproach); }
    void StepWithdraw() override { SetProcess(SMP_StepWithdraw); }
    void Stop() override { SetProcess(SMP_None); }
    void FineApproach() override { SetProcess(SMP_FineApproach); }
    void FindSetPointProcess() override { SetProcess(SMP_FindSetPoint); }
    void FullAutoApproach() { SetProcess(SMP_FullAutoApproach); }

    // Logs "[Motor Process] <name>"; once idle, the document engine's running flag is cleared.
    void SetProcess(int iProcess);
    int GetProcess() const { return m_iProcess; }
    // "SMP Unknown (<code>)" for a code outside the list.
    static CString GetProcessName(int iProcess);

private:
    std::atomic<int> m_iProcess{SMP_None};
};
