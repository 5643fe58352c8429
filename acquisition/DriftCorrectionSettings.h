#pragma once

#include <atomic>

#include "platform/win/String.h"

// The drift correction of the acquisition document, as far as atom tracking and the scan bar's
// Update ask for it yet: the move of the scan offsets to where the tracked feature went, and the
// switching of the continuous corrections, which Update suspends and resumes.
class CDriftCorrectionSettings
{
public:
    CDriftCorrectionSettings() = default;
    // The movie form: the correction between the frames of a movie, read from "Movie Acquisition":
    // "XY Drift Correction Method", "Find local maximum when maximum drift correction allowed" and
    // "Frame synchronization".
    explicit CDriftCorrectionSettings(bool bMovie);
    virtual ~CDriftCorrectionSettings() = default;
    CDriftCorrectionSettings(const CDriftCorrectionSettings&) = delete;
    CDriftCorrectionSettings& operator=(const CDriftCorrectionSettings&) = delete;

    // Nothing while the discrete correction is on, since it owns the offsets then. Otherwise the
    // DSP thread is held idle meanwhile (and given its action back when it had one), the scan
    // offsets become (lfX, lfY) nm with bUseGiven, and the board gets its mailbox action back.
    // Without bUseGiven the offsets stay as they are.
    void MoveScanOffsets(bool bUseGiven, double lfX, double lfY);

    // The continuous XY mode (1 standard, 2 fine, 4 auto; SUSPENDED while another operation
    // holds the correction).
    void SetType(int iType, bool bNotify);
    // Off, the board stops moving the offsets and the scan offsets take where it left them (from
    // mailbox word 2, in high-voltage DAC units; bForce changes nothing, since the board is there
    // already), announced unless bOption; with bStopThread the DSP thread is held meanwhile. On, a
    // new reference is taken after the next image.
    void SetContinuousXYCorrection(bool bOn, bool bStopThread, bool bForce, bool bOption);
    // The same for Z: off, the Z scan offset takes the board's (moved to at once with bForce).
    void SetContinuousZCorrection(bool bOn, bool bStopThread, bool bForce);

    // The mode of a continuous correction that another operation suspended.
    static constexpr int SUSPENDED = 3;
    // DAC units per volt of the board's high-voltage offset words (65536 over 300 V).
    static constexpr double HIGH_VOLTAGE_DAC_PER_NM = 218.45333862304688;

    // The discrete XY correction is on.
    bool m_bDiscrete = false;
    // The DSP thread reads these when it writes the scan parameters.
    std::atomic<bool> m_bContinuousXY{false};
    std::atomic<bool> m_bContinuousZ{false};
    std::atomic<int> m_iType{1};
    std::atomic<int> m_iTypeZ{1};
    // Images to wait before a new reference is taken.
    std::atomic<int> m_iXYCountdown{2};
    std::atomic<int> m_iZCountdown{2};
    std::atomic<bool> m_bFirstContinuousCheck{true};
    // 0 fixed, 1 previous, 2 auto.
    int m_iReferenceMode = 2;

    // The movie form's settings. Frame synchronisation 0 off, 1 on, 2 automatic; the XY method 0
    // against the first frame, 1 against the one before, -1 off, 2 another.
    static constexpr char SECTION_MOVIE_ACQUISITION[] = "Movie Acquisition";
    static constexpr int FRAME_SYNCHRONIZATION_AUTOMATIC = 2;
    int m_iFrameSynchronization = 0;
    int m_iXYDriftCorrectionMethod = -1;
    bool m_bMaximumDriftCorrection = false;
    double m_lfMaximumDriftCorrection = 0.0;
    bool m_bFindLocalMaximum = false;
    // "Fixed" or "Correlate first frame" 0, "Previous" or "Correlate succesive frames" 1, "OFF" -1,
    // anything else 2.
    static int ParseXYDriftCorrectionMethod(const CString& strText);
    // "On" 1, "Off" 0, anything else automatic.
    static int ParseFrameSynchronization(const CString& strText);
    static CString FormatFrameSynchronization(int iMode);
    // The automatic mode resolved: on when the scan options synchronise their frames.
    int GetFrameSynchronization() const;

private:
    // The work with the DSP thread held (with bStopThread) and the mailbox action given back after.
    template <typename Work> void WithThreadHeld(bool bStopThread, Work work);
    // Pauses the board and ends a continuous correction there (its rate words zeroed first); the
    // board's word 2 then holds where the correction left the offsets. False, logged, when the
    // board did not take the actions.
    static bool InvalidateOnBoard(int iAction, const int* piRateWords, int iRateWords, int* piWord2);
    // The drift panel re-reads its settings.
    static void NotifyPanel();
};
