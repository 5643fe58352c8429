#pragma once

#include <atomic>

#include "platform/win/String.h"

class CChannelOutput;
class CDPRam;

// The per-point sequence of thermovoltage imaging: at every point the board may change the set
// point and let the tip approach, drive up to two outputs to fixed voltages, let the 2nd feedback
// loop work for a while, and wait a control time. Section "Thermovoltage" of the main settings
// file, read whole when made and written whole when deleted; the mode itself always starts off.
// Edited on the GUI thread; the DSP thread reads it while it writes the scan parameters.
class CThermoVoltageSettings
{
public:
    static constexpr int OUTPUTS = 2;
    // The output a stored name that matches no channel falls back to (the fourth).
    static constexpr int FALLBACK_OUTPUT_INDEX = 3;
    static constexpr int FALLBACK_OUTPUT_NUMBER = 4;

    CThermoVoltageSettings();
    virtual ~CThermoVoltageSettings();
    CThermoVoltageSettings(const CThermoVoltageSettings&) = delete;
    CThermoVoltageSettings& operator=(const CThermoVoltageSettings&) = delete;

    bool IsActive() const { return m_bActive; }
    void SetActive(bool bActive) { m_bActive = bActive; }
    bool IsChangeSetPoint() const { return m_bChangeSetPoint; }
    void SetChangeSetPoint(bool bChange) { m_bChangeSetPoint = bChange; }
    double GetSetPointValue() const { return m_lfSetPointValue; }
    void SetSetPointValue(double lfVolts) { m_lfSetPointValue = lfVolts; }
    double GetApproachTime() const { return m_lfApproachTime; }
    void SetApproachTime(double lfMilliseconds) { m_lfApproachTime = lfMilliseconds; }
    // Indices other than 0 and 1 are ignored; the getters then answer false, null and 0.
    bool IsUseOutputChannel(int i) const { return IsOutput(i) && m_abUseOutputChannel[i]; }
    void SetUseOutputChannel(int i, bool bUse);
    CChannelOutput* GetOutputChannel(int i) const
    {
        return IsOutput(i) ? m_apOutputChannel[i].load() : nullptr;
    }
    void SetOutputChannel(int i, CChannelOutput* pChannel);
    double GetOutputValue(int i) const { return IsOutput(i) ? m_alfOutputValue[i].load() : 0.0; }
    void SetOutputValue(int i, double lfVolts);
    bool IsActivate2ndFeedback() const { return m_bActivate2ndFeedback; }
    void SetActivate2ndFeedback(bool bActivate) { m_bActivate2ndFeedback = bActivate; }
    double Get2ndFeedbackTime() const { return m_lf2ndFeedbackTime; }
    void Set2ndFeedbackTime(double lfMilliseconds) { m_lf2ndFeedbackTime = lfMilliseconds; }
    double GetControlTime() const { return m_lfControlTime; }
    void SetControlTime(double lfMilliseconds) { m_lfControlTime = lfMilliseconds; }

    // Seconds per point: each step's time, 1 ms for a set-point change and 2 ms for each output.
    double GetTotalTime() const;
    // Integer parameters 219 to 231 at the sampling frequency (Hz), the set point already in DAC
    // units of the main feedback's input; the output values are held to the DAC's range.
    void WriteToBoard(CDPRam& dpram, double lfSamplingHz, int iSetPointDAC) const;

private:
    static bool IsOutput(int i) { return i >= 0 && i < OUTPUTS; }

    std::atomic<bool> m_bActive{false};
    std::atomic<bool> m_bChangeSetPoint{false};
    std::atomic<double> m_lfSetPointValue{0.0};
    std::atomic<double> m_lfApproachTime{0.0};
    std::atomic<bool> m_abUseOutputChannel[OUTPUTS] = {};
    std::atomic<CChannelOutput*> m_apOutputChannel[OUTPUTS] = {};
    std::atomic<double> m_alfOutputValue[OUTPUTS] = {};
    std::atomic<bool> m_bActivate2ndFeedback{false};
    std::atomic<double> m_lf2ndFeedbackTime{0.0};
    std::atomic<double> m_lfControlTime{0.0};
};
