#pragma once

#include <atomic>
#include <mutex>

#include "platform/win/String.h"

class CChannel;
class CCurveAcqSettings;

// Magnetic force microscopy with an electromagnet: the output that drives the coil and its name,
// the volts-to-millitesla factors of an in-plane and an out-of-plane field, and the
// demagnetisation, a series of curves of decaying amplitude on the coil. Kept in section
// "MFM Settings" of the main settings file, read when made and written when it goes; the field
// direction and the external cooling switch are the session's only. The acquisition document
// owns it.
class CMFMSettings
{
public:
    static constexpr const char* SECTION = "MFM Settings";
    // The pause between two demagnetisation curves.
    static constexpr int CURVE_GAP_MS = 300;

    CMFMSettings();
    virtual ~CMFMSettings();
    CMFMSettings(const CMFMSettings&) = delete;
    CMFMSettings& operator=(const CMFMSettings&) = delete;

    // Milliseconds of the whole demagnetisation.
    int GetTotalTime() const;
    // At every acquisition start.
    void ClearRuntimeSwitches();
    // Percent by which each curve's amplitude falls below the one before; not finite for fewer
    // than one curve or amplitudes of opposite sign.
    double GetDecayPercent() const;
    // The board's loop cycles per ramp point at its sampling frequency, so that the ramp's points
    // out and back take the time per curve: at least 2.
    int GetSamplesPerPoint(double lfSamplingHz) const;
    // The points of each half of a demagnetisation ramp.
    static constexpr int RAMP_POINTS = 4;
    // The coil output takes the stored name, unless another output of another primary channel
    // bears it already (a message, false).
    bool SetOutputChannelName(CChannel* pOutput);
    // Fills the curve settings with the demagnetisation ramp on the output (RAMP_POINTS points of
    // GetSamplesPerPoint cycles each way): false, with a message
    // and nothing changed, when the amplitudes do not decay or the number of curves has no decay.
    bool PrepareDemagnetization(CChannel* pOutput, CCurveAcqSettings* pSettings);
    // The output's current unit shows the field (mT with the direction's custom calibration,
    // else V with factor -1), and the output takes the stored name.
    void ApplyFieldUnit(CChannel* pOutput) const;
    // The named output drives the coil of an MFM head with neither the in-plane field nor the
    // external cooling on: its curves must stay short.
    bool IsTimeLimited(const CString& strChannelName) const;

    CString GetOutputChannelName() const;
    void SetOutputChannelNameText(const CString& strName);

    std::atomic<int> m_iChannelPrimaryIndex{12};
    std::atomic<double> m_lfInPlaneFactor{0.0};
    std::atomic<double> m_lfOutOfPlaneFactor{0.0};
    std::atomic<bool> m_bInPlaneCustomCalibration{false};
    std::atomic<bool> m_bOutOfPlaneCustomCalibration{false};
    std::atomic<int> m_iNumberOfCurves{0};
    std::atomic<int> m_iTimePerCurve{0};
    std::atomic<double> m_lfInitialAmplitude{0.0};
    std::atomic<double> m_lfFinalAmplitude{0.0};
    std::atomic<bool> m_bAlternateSign{false};
    std::atomic<bool> m_bInPlaneField{false};
    std::atomic<bool> m_bExternalCooling{false};

private:
    mutable std::mutex m_mutex;
    CString m_strOutputChannelName;
};
