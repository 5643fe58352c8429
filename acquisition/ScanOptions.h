#pragma once

class CCommonLockIn;

#include <atomic>

#include "platform/win/String.h"
#include "platform/win/Types.h"

// X scan modes.
inline constexpr int X_SCAN_ONLY_FORWARD = 0;
inline constexpr int X_SCAN_FORWARD_BACKWARD = 2;
inline constexpr int X_SCAN_FORWARD_BACKWARD_RETRACE = 3;

// How the tip travels over the image besides size, angle, points and speed: the X and Y scan
// directions, the delays before lines and images, the safety lift of the fast return, the round
// percent of the turn-arounds, the scanning-mode flags and the normal force offset correction
// (NFOC) of contact AFM. Section "Scan Options"; the mode flags, the X mode and NFOC are not
// stored. The GUI thread writes it and the DSP thread reads it without a lock.
class CScanOptions
{
public:
    // Reads the section, holding the values to the bar's limits.
    CScanOptions();
    virtual ~CScanOptions();
    CScanOptions(const CScanOptions&) = delete;
    CScanOptions& operator=(const CScanOptions&) = delete;

    void WriteSettings() const;
    // Stops the DSP thread around the change; the images the mode no longer fills are released.
    void SetXScanMode(int iMode);
    void SetYScanMode(int iMode) { m_iYScanMode = iMode; }
    // Restarts the running scan in the new direction (+1 only down, -1 only up) after a bounded
    // wait for the DSP thread; FALSE (logged, nothing changed) when the thread did not answer.
    BOOL ChangeYScanModeWhileScanning(int iMode, int iDirection);
    void SetJumpingMode(bool bOn);
    void SetDynamicMode(bool bOn);
    // The dynamic set-up of the lock-in: the feedback's P and I from it (in the wizard's frame I is
    // half of P), the tip withdrawn outside the wizard while the loop is on, the preamplifier's gain
    // 1000, the lock-in's oscillation again with its input switched in, and the board in dynamic
    // mode. Without a lock-in only the board is told. The scan's set point is the caller's.
    void ApplyLockInDynamicSettings(CCommonLockIn* pLockIn, bool bWizard);
    // A change marks the board unaware of it; the bar's box shows the value.
    void SetNonLinearCorrection(bool bOn);
    // Held within 0 to 99; with bRefresh the bar shows the directions and the value.
    void SetRoundPercent(double lfPercent, bool bRefresh);
    // The header texts: 0 "Only forward", 3 "Forward and backward (retrace)", else "Forward and
    // backward"; 1 "Only up", 2 "Up and down", else "Only down".
    CString GetXScanModeText() const;
    CString GetYScanModeText() const;
    // Modes 2 and 3 scan each line both ways.
    bool ScansBothLineDirections() const;

    std::atomic<int> m_iXScanMode{X_SCAN_FORWARD_BACKWARD};
    std::atomic<int> m_iYScanMode{0};
    std::atomic<bool> m_bJumpingMode{false};
    std::atomic<bool> m_bRetraceMode{false};
    std::atomic<bool> m_bDynamicMode{false};
    std::atomic<bool> m_bNonLinearCorrection{false};
    std::atomic<bool> m_bNonLinearCorrectionChanged{true};
    // nm.
    std::atomic<double> m_lfSafetyZLift{0.0};
    // ms.
    std::atomic<int> m_iXDelay{0};
    std::atomic<int> m_iYDelay{0};
    std::atomic<double> m_lfRoundPercent{0.0};
    std::atomic<bool> m_bNormalForceOffsetCorrection{false};
    std::atomic<int> m_iNumberOfFrames{1};
    std::atomic<int> m_iRecoverTime{0};
    // nm.
    std::atomic<int> m_iZLift{0};
    std::atomic<bool> m_bFrameSynchronization{false};
    // The contact set point kept while dynamic mode is on (DSP volts).
    std::atomic<double> m_lfContactSetPoint{0.0};
    // The lithography's set-point unit leaves the feedback input's gain out.
    std::atomic<bool> m_bIgnoreInputGain{false};
};
