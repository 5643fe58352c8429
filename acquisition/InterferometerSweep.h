#pragma once

#include <array>

#include "acquisition/CurveRampBlock.h"

class CCommonThread;

// One sweep of the interferometer's fibre modulation voltage (the bias output) as a curve run of
// the board: the parameter block, the hand-shake and the forward block of 24 channels read back.
// Runs on a worker while the DSP thread is held idle; every wait is bounded and ends when the
// worker is told to stop.
class CInterferometerSweep
{
public:
    static constexpr int POINTS = 512;
    static constexpr int CHANNELS = 24;
    // The signal of the interferometer in the forward block.
    static constexpr int SIGNAL_CHANNEL = 1;

    // The block of a sweep from iStartDAC to iEndDAC, the rate word from the board's sampling
    // frequency (Hz).
    static CurveRampBlock_t MakeBlock(int iStartDAC, int iEndDAC, double lfSamplingFrequency);
    // Block sent, DO_ACQUIRE_CURVES echoed, the word-2 hand-shake done and the old blocks dropped,
    // then the initial state, the forward and the backward block read; false (logged) when the
    // board does not answer or a block does not come, or when the worker is told to stop.
    bool Run(const CurveRampBlock_t& block, CCommonThread* pThread);
    // Sample i of a channel of the last forward block.
    short GetSample(int iChannel, int i) const { return m_arrChannels[iChannel][i]; }

private:
    bool ReadForwardOrBackward(bool bKeep, CCommonThread* pThread);

    std::array<std::array<short, POINTS>, CHANNELS> m_arrChannels{};
};

// From a plot's extremes: the mid-fringe set point, and the calibration in nm/V of a wavelength in
// nm (a fringe is half a wavelength); a flat plot gives no finite calibration (NaN).
struct InterferometerResults_t
{
    double lfSetPoint = 0.0;
    double lfCalibration = 0.0;
};
InterferometerResults_t ComputeInterferometerResults(double lfMinY, double lfMaxY, double lfWavelength);
