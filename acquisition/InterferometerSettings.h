#pragma once

// The interferometer head's tip-sample voltage, kept between runs as "Tip-Sample voltage" of the
// section "Interferometer Settings": read when made, written back when deleted.
class CInterferometerSettings
{
public:
    CInterferometerSettings();
    virtual ~CInterferometerSettings();
    CInterferometerSettings(const CInterferometerSettings&) = delete;
    CInterferometerSettings& operator=(const CInterferometerSettings&) = delete;

    // Stored; sent to the board (through the acquisition's outputs) only with a scanner whose XY
    // polarity is "+".
    void SetTipSampleVoltage(double lfVolts);
    double GetTipSampleVoltage() const { return m_lfTipSampleVoltage; }

private:
    double m_lfTipSampleVoltage = 0.0;
};
