#pragma once

#include "devices/DynamicBoard.h"

// The oscillation board of the simulated control unit: a cantilever of the wizard's kind that
// resonates at RESONANCE_HZ with quality factor Q, so that sweeps, phase tunes and the live
// values find something to measure. The board's exchange with the DSP still runs (it keeps the
// mailbox in step); the replies are the cantilever's, demodulated at the board's phase.
class CSimulatedDynamicBoard : public CDynamicBoard
{
public:
    static constexpr double RESONANCE_HZ = 300000.0;
    static constexpr double Q = 400.0;
    // Volts measured at resonance for every volt of drive.
    static constexpr double VOLTS_PER_DRIVE_VOLT = 20.0;

    explicit CSimulatedDynamicBoard(int iUnitIndex);

    BOOL ExchangeSweepPoint(bool bStop, float* pfReplies, const CCommonThread* pThread) override;

    // The replies at lfHz, drive amplitude fDriveVolts and reference phase fPhaseDegrees, in DSP
    // units: quadrature, in-phase, amplitude, extra (0).
    static void Respond(double lfHz, float fDriveVolts, float fPhaseDegrees, float* pfReplies);

    // The first unit's PLL output input, counted from 0.
    static constexpr int PLL_OUTPUT_INPUT = 11;
    // What the unit puts on the DSP board's first iCount inputs, in DAC units: while it drives,
    // the cantilever's in-phase and quadrature replies on its X and Y channels; on the first
    // unit with its PLL on, the PLL output, locked on the resonance: the distance from the
    // unit's frequency over its frequency shift scale (0 without a scale).
    void DriveInputs(float* pfInputs, int iCount) const;
};
