#pragma once

#include <atomic>

// The gain of the near-field optical microscope, which the board applies only on a scanner
// driven with the positive polarity. Kept in section "Snom Settings" of the main settings file,
// read when made and written when it goes; the acquisition document owns it.
class CSnomSettings
{
public:
    static constexpr const char* SECTION = "Snom Settings";

    CSnomSettings();
    virtual ~CSnomSettings();
    CSnomSettings(const CSnomSettings&) = delete;
    CSnomSettings& operator=(const CSnomSettings&) = delete;

    double GetGain() const { return m_lfGain; }
    // Stores the gain (V); on a scanner of polarity "+" it also goes to the board's SNOM gain.
    void SetGain(double lfVolts);

private:
    std::atomic<double> m_lfGain{0.0};
};
