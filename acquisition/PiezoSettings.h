#pragma once

#include "platform/win/String.h"

// Polarity texts of a scanner's drive; older files stored only the XY sign.
inline constexpr char PIEZO_POLARITY_XY_PLUS[] = "XY+ Z+/-";
inline constexpr char PIEZO_POLARITY_XY_MINUS[] = "XY- Z+/-";
inline constexpr char PIEZO_POLARITY_BOTH[] = "XYZ+/-";
inline constexpr char PIEZO_POLARITY_XYZ_PLUS[] = "XYZ+ (Tessarel only)";
inline constexpr char PIEZO_POLARITY_XYZ_MINUS[] = "XYZ- (Tessarel only)";
inline constexpr char PIEZO_POLARITY_CUSTOM[] = "Custom (Tessarel only)";
// Working modes of the auxiliary Z scanner.
inline constexpr int AUX_Z_SCANNER_MAIN = 0;
inline constexpr int AUX_Z_SCANNER_AUXILIARY = 1;
inline constexpr int AUX_Z_SCANNER_TILT_OFFSET_ON_MAIN = 2;
inline constexpr int AUX_Z_SCANNER_LOW_FREQUENCY_ON_MAIN = 3;
// Output channels the auxiliary Z scanner may drive.
inline constexpr int AUX_Z_SCANNER_FIRST_CHANNEL = 11;
inline constexpr int AUX_Z_SCANNER_LAST_CHANNEL = 13;
// Sizes with a meaning of their own for the calibrations: the present scan size and the full span.
inline constexpr double PIEZO_SIZE_PRESENT_SCAN = -1.0;
inline constexpr double PIEZO_SIZE_FULL_RANGE = -2.0;

// One piezo scanner the microscope may be fitted with: its calibrations in nm per volt of the
// high-voltage output (the X and Y ones grow with the scan amplitude), its drive's polarity and
// voltage window, offset speeds, mounting angle, resonance filter and auxiliary Z scanner. Read
// by the DSP thread without a lock; only the GUI thread changes it.
class CPiezoSettings
{
public:
    CPiezoSettings();
    virtual ~CPiezoSettings() = default;

    void Copy(const CPiezoSettings& other);

    // The calibration that reaches lfSize nm of scan (PIEZO_SIZE_PRESENT_SCAN, PIEZO_SIZE_FULL_RANGE),
    // divided by 15 on a low-voltage head.
    double GetXCalibration(double lfSize = PIEZO_SIZE_PRESENT_SCAN) const;
    double GetYCalibration(double lfSize = PIEZO_SIZE_PRESENT_SCAN) const;
    double GetZCalibration() const;
    // The calibration of an axis with growth k per volt and calibration c, at the amplitude that
    // scans s nm; never closer to 0 than 0.001.
    static double GetCalibrationForSize(double k, double c, double s);
    int GetZPolarity() const { return m_lfZCalibration < 0.0 ? -1 : 1; }
    // Raw calibrations (no low-voltage division); a negative amplitude uses the voltage itself.
    double VoltsToNmX(double lfVolts, double lfAmplitude) const;
    double VoltsToNmY(double lfVolts, double lfAmplitude) const;
    void VoltsToNm(double lfXVolts, double lfYVolts, double* plfX, double* plfY, double lfAmplitude) const;
    // 0 on an STM head, else the stored mounting angle.
    double GetAngle() const;
    double GetFastSlowRatio() const { return m_iFastSlowRatio / 100.0; }
    bool IsZFullRange() const { return m_lfZRangeFactor == 1.0; }

    // Stores the polarity normalised and derives the limits, range factors and offsets from it;
    // only the custom polarity keeps the stored limits.
    void SetScanPolarity(const CString& strPolarity);
    CString GetScanPolarity() const { return m_strScanPolarity; }
    // "+", "-" or "+/-".
    CString GetXYPolaritySign() const;
    CString GetName() const { return m_strName; }
    void SetName(const CString& strName) { m_strName = strName; }

    void SetXCalibration(double lfCalibration) { m_lfXCalibration = lfCalibration; }
    void SetYCalibration(double lfCalibration) { m_lfYCalibration = lfCalibration; }
    void SetZCalibration(double lfCalibration) { m_lfZCalibration = lfCalibration; }
    double GetRawXCalibration() const { return m_lfXCalibration; }
    double GetRawYCalibration() const { return m_lfYCalibration; }
    double GetRawZCalibration() const { return m_lfZCalibration; }
    double GetStoredAngle() const { return m_lfAngle; }

    int GetAuxZScannerMode() const { return m_iAuxZScannerMode; }
    void SetAuxZScannerMode(int iMode) { m_iAuxZScannerMode = iMode; }
    CString GetAuxZScannerModeText() const;
    bool IsAuxZScannerInUse() const;
    // Volts before the analog gain.
    double GetAuxZScannerOffset() const;
    // The used part of the +-10 V output.
    double GetAuxZScannerRangeFactor() const;
    double GetAuxZScannerCalibration(bool bScaled) const;
    int GetAuxZScannerPolarity() const { return m_lfAuxZScannerCalibration >= 0.0 ? 1 : -1; }
    double GetMainToAuxZRatio() const;

    // Writes the resonance filter and the auxiliary scanner's parameters to the board, the DSP
    // thread stopped meanwhile; nothing without an acquisition document.
    void SendToDsp();

    int m_iFastSlowRatio = 100;
    double m_lfResonanceFrequency = 1000.0;
    double m_lfDeadeningFactor = 0.2;
    bool m_bResonanceCorrection = false;
    double m_lfXCalibrationSize = 0.0;
    double m_lfYCalibrationSize = 0.0;
    // Middles of the voltage windows in high-voltage DAC units, and spans over 300 V.
    int m_iXYOffsetDAC = 0;
    int m_iZOffsetDAC = 0;
    double m_lfXYRangeFactor = 1.0;
    double m_lfZRangeFactor = 1.0;
    double m_lfXYMinVoltage = -150.0;
    double m_lfXYMaxVoltage = 150.0;
    double m_lfZMinVoltage = -150.0;
    double m_lfZMaxVoltage = 150.0;
    double m_lfAngle = 0.0;
    double m_lfXYOffsetSpeed = 0.0;
    double m_lfZOffsetSpeed = 0.0;
    int m_iAuxZScannerMode = AUX_Z_SCANNER_MAIN;
    double m_lfAuxZScannerCutOff = 100.0;
    double m_lfAuxZScannerCalibration = 10.0;
    double m_lfAuxZScannerMinVoltage = -10.0;
    double m_lfAuxZScannerMaxVoltage = 10.0;
    double m_lfAuxZScannerAnalogGain = 1.0;
    int m_iAuxZScannerChannelIndex = AUX_Z_SCANNER_FIRST_CHANNEL;

private:
    double m_lfXCalibration = 1.0;
    double m_lfYCalibration = 1.0;
    double m_lfZCalibration = 1.0;
    CString m_strName;
    CString m_strScanPolarity;
};
