#pragma once

#include <atomic>
#include <mutex>

#include "foundation/Measure.h"
#include "platform/win/String.h"

class CDPRam;

// Jumping mode: at every image point the Z piezo jumps off the surface by a height in a number of
// samples, the feedback runs for its control cycles, and non-contact sampling, stiffness and
// adhesion evaluation, offset correction and a force limit may come on top. The acquisition
// document owns it; it reads section "Jumping Settings" of the main settings file when made and
// writes it back when it goes (the adhesion region, the stiffness switch, the limit and the
// dragging factor start afresh at every start). The DSP thread reads the members.
class CJumpingSettings
{
public:
    static constexpr const char* SECTION = "Jumping Settings";
    // The data source whose topography is the mean of the control points.
    static constexpr const char* SOURCE_AVERAGE = "Average of Control Points";
    enum eOffsetCorrection
    {
        OFFSET_NONE = 0,
        OFFSET_FAST = 1,
        OFFSET_SLOW = 2
    };

    CJumpingSettings();
    virtual ~CJumpingSettings();
    CJumpingSettings(const CJumpingSettings&) = delete;
    CJumpingSettings& operator=(const CJumpingSettings&) = delete;

    // Each also has the DSP thread recompute its pause per line.
    void SetJumpSample(int iSamples);
    void SetControlCycles(int iCycles);
    void SetNonContactDelay(int iDelay);
    int GetJumpSample() const { return m_iJumpSample; }
    int GetControlCycles() const { return m_iControlCycles; }
    int GetNonContactDelay() const { return m_iNonContactDelay; }
    // Stores the limit; with bUpdatePanel the jumping panel, when it exists, shows its unit and
    // value (GUI thread then).
    void SetLimit(const CMeasure& limit, bool bUpdatePanel);
    CMeasure GetLimit() const;
    void SetDataSource(const CString& strSource);
    CString GetDataSource() const;

    // Seconds one point takes; 0 without a board to give its loop frequencies.
    double GetTimePerPoint() const;
    // Lines per second; 1 without topography, scan options or a board.
    double GetLineRate() const;
    // The sample of the jump at the adhesion region's height, and at the non-contact distance
    // (at least 1). A jump of no height (or, for the non-contact sample with constant speed, of
    // 1 nm) has no such sample: 0 and 1, logged.
    int GetAdhesionIndex() const;
    int GetNonContactIndex() const;

    // The jump's height as a Z move in DAC units: negative for a jump up; 0 without a microscope.
    int GetJumpOffDAC() const;
    // The scan's jumping words, written with the scan parameters.
    void WriteToBoard(CDPRam& dpram) const;

    std::atomic<double> m_lfJumpOff{0.0};
    std::atomic<double> m_lfNonContactDistance{0.0};
    std::atomic<bool> m_bBiasAlwaysOn{false};
    std::atomic<int> m_iStiffnessFirstPoint{0};
    std::atomic<int> m_iStiffnessPoints{0};
    std::atomic<double> m_lfStiffnessNormalization{0.0};
    std::atomic<bool> m_bStiffnessAuto{false};
    std::atomic<bool> m_bStopAtLimit{false};
    std::atomic<bool> m_bConstantSpeed{false};
    std::atomic<double> m_lfAdhesionRegion{0.0};
    std::atomic<double> m_lfDraggingFactor{0.0};
    std::atomic<int> m_iOffsetCorrection{OFFSET_NONE};

private:
    // The sample at height z of a jump of J nm in N samples, by the jump's profile.
    double SampleAt(double z, double lfDivisorJ) const;

    std::atomic<int> m_iJumpSample{0};
    std::atomic<int> m_iControlCycles{0};
    std::atomic<int> m_iNonContactDelay{0};
    mutable std::mutex m_mutex;
    CString m_strDataSource;
    CMeasure m_limit;
};
