#pragma once

#include <atomic>

#include "acquisition/ApproachMultipleStepMotor.h"
#include "devices/BaseMultiplePiezomotor.h"

// The engine of the "Multiple Piezomotor" heads: three Z piezo motors that the board moves slowly
// (0.0018 µm a step, no ramp), and fast moves of them and of the laser's and photodiode's motors
// that the piezo-motor box runs itself; its processes are the box's MultiplePiezomotorProcess_t.
// Keeps "Multiple Piezomotor Approach".
class CApproachMultiplePiezomotor : public CApproachMultipleStepMotor
{
public:
    static constexpr const char* SECTION = "Multiple Piezomotor Approach";
    static constexpr double STEP_SIZE_UM = 0.0018;

    // Reads the keys that exist.
    CApproachMultiplePiezomotor();
    // A motion still running ends, motors off; the five keys are written back.
    ~CApproachMultiplePiezomotor() override;

    double GetStepSize() const override { return STEP_SIZE_UM; }
    double GetSpeedFactor() const override;
    int GetFineApproachProcess() const override { return MPP_FineApproach; }
    int GetAutoApproachProcess() const override { return MPP_AutoApproach; }
    CString GetProcessText(int iProcess) const override { return GetProcessName(iProcess); }
    // "MPP Unknown (<code>)" for a code outside the list.
    static CString GetProcessName(int iProcess);

    // Slow moves in steps a second; fast moves at a level of 1 to 63, counted or continuous.
    double GetSpeedSlow() const { return m_lfSpeedSlow; }
    void SetSpeedSlow(double lfStepsPerSecond) { m_lfSpeedSlow = lfStepsPerSecond; }
    int GetNumberOfStepsFast() const { return m_iNumberOfStepsFast; }
    void SetNumberOfStepsFast(int iSteps) { m_iNumberOfStepsFast = iSteps; }
    int GetSpeedFast() const { return m_iSpeedFast; }
    void SetSpeedFast(int iLevel) { m_iSpeedFast = iLevel; }
    bool IsStepMovementFast() const { return m_bStepMovementFast; }
    void SetStepMovementFast(bool bSteps) { m_bStepMovementFast = bSteps; }

protected:
    // The box moves only the Z motors the board drives.
    bool SendsLateralSelection() const override { return false; }

private:
    std::atomic<double> m_lfSpeedSlow{1.0};
    int m_iNumberOfStepsFast = 5;
    int m_iSpeedFast = 30;
    bool m_bStepMovementFast = true;
};
