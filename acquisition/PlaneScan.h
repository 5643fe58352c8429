#pragma once

#include <atomic>

// The inclined plane that drives Z instead of the feedback while plane scan is on: a height and
// the slopes along the fast and slow axes, which refer to the scan angle they were set at. The
// GUI thread writes it; the DSP thread reads it whenever it writes the scan parameters.
class CPlaneScan
{
public:
    virtual ~CPlaneScan() = default;

    bool IsActive() const { return m_bActive.load(); }
    double GetAngle() const { return m_lfAngle.load(); }

    std::atomic<bool> m_bActive{false};
    // The Z feedback's state before plane scan was switched on.
    std::atomic<int> m_bFeedbackWasOn{0};
    std::atomic<int> m_iZOffsetDAC{0};
    // nm.
    std::atomic<double> m_lfStartupHeight{0.0};
    // nm of Z per nm of X, and Z DAC units per X DAC unit.
    std::atomic<double> m_lfSlopeX{0.0};
    std::atomic<double> m_lfSlopeXDAC{0.0};
    // nm of Z per nm of Y, and DAC units per DAC unit with the sign reversed.
    std::atomic<double> m_lfSlopeY{0.0};
    std::atomic<double> m_lfSlopeYDAC{0.0};
    // Degrees.
    std::atomic<double> m_lfAngle{0.0};
};
