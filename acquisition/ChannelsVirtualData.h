#pragma once

#include <atomic>
#include <memory>

#include "platform/win/CriticalSection.h"
#include "platform/win/String.h"

class CCurve;

// The constants and the calibration of the virtual channels, values the scan computes point by
// point from two acquired channels: a lateral force decoupled from the normal force, the phase of
// a lock-in's two signals, and that signal normalised by the phase and amplitude the impedance
// calibration measured over frequency. The scan evaluates the formulas on the DSP thread for every
// point while the GUI thread may calibrate again: the calibration is swapped whole under a lock,
// and a formula works on the one it took.
class CChannelsVirtualData
{
public:
    static constexpr const char* SECTION = "Virtual Channels Data Settings";
    static constexpr const char* KEY_DECOUPLING_FACTOR = "Decoupled lateral force factor";
    static constexpr const char* KEY_PHASE_NORMALIZATION = "Phase shift normalization";
    static constexpr const char* PHASE_ARCCOSINE = "Arccosine";
    static constexpr const char* PHASE_ARCTANGENT = "Arctangent";
    // Radians in DAC units: pi gives 0.9 x 32768.
    static constexpr double RADIANS_TO_DAC = 9387.34033968661;

    // The factor and the phase formula from the main settings; not calibrated.
    CChannelsVirtualData();
    // The factor and the phase formula back into the main settings.
    virtual ~CChannelsVirtualData();
    CChannelsVirtualData(const CChannelsVirtualData&) = delete;
    CChannelsVirtualData& operator=(const CChannelsVirtualData&) = delete;

    // (second - first x factor) x scale, of two raw samples.
    float DecoupledLateralForce(int iFirst, int iSecond, double lfScale) const;
    // The phase of (a, b) in DAC units: atan2(-b, -a), or by the arccosine of a over the
    // amplitude (0 for a signal below one unit in both components).
    float PhaseAngle(float a, float b) const;
    // (a, b) turned by the calibrated phase at the frequency, the cosine form multiplied by the
    // calibrated amplitude and the sine form divided by it; 0 without a calibration.
    float NormalizedPhaseCos(float a, float b, double lfFrequency) const;
    float NormalizedPhaseSin(float a, float b, double lfFrequency) const;

    // Copies of both curves become the calibration; the calibration is cleared first, and stays
    // cleared when either is missing.
    void SetCalibrationCurves(const CCurve* pPhaseCurve, const CCurve* pAmplitudeCurve);
    void ClearCalibration();
    bool IsCalibrated() const;

    std::atomic<double> m_lfDecouplingFactor{0.0};
    std::atomic<bool> m_bPhaseByArccosine{false};

private:
    struct Calibration_t;
    std::shared_ptr<const Calibration_t> GetCalibration() const;
    // The calibrated phase (radians) and amplitude at the frequency; false without calibration.
    bool CalibrationAt(double lfFrequency, double* plfPhase, double* plfAmplitude) const;

    mutable CRITICAL_SECTION m_lock;
    std::shared_ptr<const Calibration_t> m_pCalibration;
};

// The acquisition document's virtual channels; null while there is no document. Any thread.
CChannelsVirtualData* GetChannelsVirtualData();
