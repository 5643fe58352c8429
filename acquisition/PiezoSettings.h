#pragma once

// One scanner calibration set, as far as the lithography and the control unit ask for it yet:
// the calibrations in nm/V (the sign of Z is the scanner's Z polarity), the spans of the allowed
// voltages over 300 V, the middle of the Z window and the auxiliary Z scanner.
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
    int GetZPolarity() const { return m_lfZCalibration < 0.0 ? -1 : 1; }
    // 0 "Main scanner", 1 "Auxiliar scanner", 2 "Tilt + offset on main", 3 "Low frequency on main".
    int GetAuxZScannerMode() const { return m_iAuxZScannerMode; }

    // 1.0 for -150 .. +150 V.
    double m_lfXYRangeFactor = 1.0;
    double m_lfZRangeFactor = 1.0;
    // The middle of the Z voltage window in high-voltage DAC units.
    int m_iZOffsetDAC = 0;
    int m_iAuxZScannerMode = 0;
    double m_lfAuxZScannerRatio = 1.0;

private:
    double m_lfXCalibration = 1.0;
    double m_lfYCalibration = 1.0;
    double m_lfZCalibration = 1.0;
};
