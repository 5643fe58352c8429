#pragma once

// One scanner calibration set, as far as the lithography asks for it yet: the calibrations in
// nm/V (the sign of Z is the scanner's Z polarity).
class CPiezoSettings
{
public:
    virtual ~CPiezoSettings() = default;

    double GetXCalibration() const { return m_lfXCalibration; }
    double GetYCalibration() const { return m_lfYCalibration; }
    double GetZCalibration() const { return m_lfZCalibration; }
    void SetXCalibration(double lfCalibration) { m_lfXCalibration = lfCalibration; }
    void SetYCalibration(double lfCalibration) { m_lfYCalibration = lfCalibration; }
    void SetZCalibration(double lfCalibration) { m_lfZCalibration = lfCalibration; }

private:
    double m_lfXCalibration = 1.0;
    double m_lfYCalibration = 1.0;
    double m_lfZCalibration = 1.0;
};
