#pragma once

#include <atomic>

#include "platform/win/String.h"

// Z feedback during the second pass of a retrace line.
enum _eRetraceFeedbackOption
{
    RETRACE_FEEDBACK_ON = 0,
    RETRACE_FEEDBACK_OFF = 1,
    RETRACE_FEEDBACK_OFF_FIT_TO_LINE = 2,
    RETRACE_FEEDBACK_OFF_OFFSET = 3
};

// "Feedback On", "Feedback Off", "Feedback Off (Fit to line)", "Feedback Off (Offset)"; a value
// outside 1 to 3 gives "Feedback On".
CString GetFeedbackOptionText(int iOption);

// The settings of the second pass of every retrace line (and of the backward line in X scan mode
// 3): what the Z feedback does, its own set point (DSP volts), bias (mV) and drive amplitude (V),
// the Z lift (nm), the wait before it (ms), which auxiliary loops stay on, whether the first pass
// jumps and whether lithography runs around the second pass. Section "Retrace Settings". The GUI
// thread writes them and the DSP thread reads them at every scan-parameter write.
class CRetraceSettings
{
public:
    // Reads the section; an older file's "Feedback" and "Fit to line" become the option and are
    // removed.
    CRetraceSettings();
    virtual ~CRetraceSettings();
    CRetraceSettings(const CRetraceSettings&) = delete;
    CRetraceSettings& operator=(const CRetraceSettings&) = delete;

    void WriteSettings() const;
    CString GetFeedbackOptionText() const { return ::GetFeedbackOptionText(m_iFeedbackOption); }
    // The set point converted from DSP volts into a unit of the feedback input channel with the
    // feedback input gain (Part of the microscope's converters), and back.
    double GetSetPoint(const CString& strUnit) const;
    void SetSetPoint(double lfValue, const CString& strUnit);
    void SetValues(double lfSetPoint, double lfBias, double lfZLift, int iWaitTime,
                   double lfDynamicAmplitude);
    // DAC units per volt x the amplitude x the first lock-in's output division, truncated and held
    // within +-32767.
    int GetDynamicAmplitudeDAC() const;
    // False when a loop kept on during the second pass drives output channel 4 (the bias).
    bool AllAuxiliaryLoopsAllowBias() const;
    void SetFrequencyShiftGain(int iGain) { m_iFrequencyShiftGain = iGain; }
    int GetFrequencyShiftGain() const { return m_iFrequencyShiftGain; }
    bool IsRunLithoDrawingConfigurations() const { return m_bRunLithoDrawingConfigurations; }

    std::atomic<int> m_iFeedbackOption{RETRACE_FEEDBACK_OFF};
    std::atomic<double> m_lfSetPoint{0.0};
    std::atomic<double> m_lfBias{0.0};
    std::atomic<double> m_lfDynamicAmplitude{0.0};
    std::atomic<float> m_fZLift{0.0f};
    std::atomic<int> m_iWaitTime{0};
    // Auxiliary loops 2, 3 and 4, by loop index 0 to 2.
    std::atomic<bool> m_tbAuxiliaryFeedback[3] = {};
    std::atomic<bool> m_bRunLithoDrawingConfigurations{false};
    std::atomic<bool> m_bJumpingOn1stScan{false};
    std::atomic<int> m_iFrequencyShiftGain{0};
};
