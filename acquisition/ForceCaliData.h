#pragma once

#include <atomic>
#include <memory>

class CCurveAcqSettings;
class CCurveFZ;

// The calibration of the deflection (normal force) signal: its conversion factor into nm, the
// signal at zero force (DSP volts) and whether it is applied. While it is, the deflection channel
// offers "nm" and "nN", the stiffness channel "nN/nm", the set points are taken relative to the
// zero force level and the board is given that level. The values are not kept between runs. GUI
// thread; the DSP thread reads the zero force level, which is atomic.
class CForceCaliData
{
public:
    CForceCaliData();
    virtual ~CForceCaliData();
    CForceCaliData(const CForceCaliData&) = delete;
    CForceCaliData& operator=(const CForceCaliData&) = delete;

    // The zero force level in DAC counts (3276.8 a volt), truncated toward zero.
    int GetZeroForceLevelDAC() const;
    // The level the board is given with the scan parameters: 0 while not applied.
    int GetAppliedZeroForceLevelDAC() const { return m_bCalibrationOn ? GetZeroForceLevelDAC() : 0; }

    // The last calibration curve with its limits recomputed; null when there is none.
    CCurveFZ* GetCalibrationCurve();
    // Takes the curve (the caller deleted the previous one) and recomputes its limits.
    void SetCalibrationCurve(CCurveFZ* pCurve);
    CCurveAcqSettings* GetFZSettings() const { return m_pFZSettings.get(); }

    // Adds the calibrated units to the deflection and stiffness channels (bOn), or removes every
    // length, force and stiffness unit from them.
    void UpdateChannelUnits(bool bOn);
    // Applies or removes the calibration: the set points move by the zero force level (held within
    // the feedback input's range) and the channels' units follow. Nothing when unchanged; bAsk tells
    // the user first, until "Do not show again" is ticked in this run.
    void SetCalibrationOn(bool bOn, bool bAsk);
    bool IsCalibrationOn() const { return m_bCalibrationOn; }
    // Takes a calibration into use: a calibration in use with another level first gives that
    // level back, so the set points move by the difference of the two levels alone, and the
    // channels' units take the new factor.
    void ApplyCalibration(double lfConversionFactor, double lfZeroForceLevel, bool bAsk);

    static constexpr const char* SUBTRACT_TEXT =
        "We will subtract the Calibration Zero Force Level to all Set Points";
    static constexpr const char* ADD_TEXT = "We will add the Calibration Zero Force Level to all Set Points";

    // nm per DSP volt of the deflection signal.
    double m_lfConversionFactor = 0.0;
    // DSP volts.
    std::atomic<double> m_lfZeroForceLevel{0.0};
    // Computed by a calibration, not yet applied.
    double m_lfNewConversionFactor = 0.0;
    double m_lfNewZeroForceLevel = 0.0;
    // nm: the Z travel of the last calibration curve, kept when its dialog closes.
    double m_lfZMotion = 10.0;

private:
    std::unique_ptr<CCurveAcqSettings> m_pFZSettings;
    std::atomic<bool> m_bCalibrationOn{false};
    std::unique_ptr<CCurveFZ> m_pCalibrationCurve;
};
