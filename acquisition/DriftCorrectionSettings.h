#pragma once

#include <atomic>
#include <memory>

#include "platform/win/String.h"

class CChannel;
class CDPRam;
class CImageSTMAcquired;

// The drift correction of the acquisition document: the settings of the discrete (image
// correlation) and the continuous XY and Z corrections, read from "Drift correction settings" and
// written back there, their switching, the words the board takes for them, and the move of the
// scan offsets to where the tracked feature went.
class CDriftCorrectionSettings
{
public:
    static constexpr char SECTION[] = "Drift correction settings";

    // The acquisition form: reads SECTION's keys that exist.
    CDriftCorrectionSettings();
    // The movie form: the correction between the frames of a movie, read from "Movie Acquisition":
    // "XY Drift Correction Method", "Find local maximum when maximum drift correction allowed" and
    // "Frame synchronization".
    explicit CDriftCorrectionSettings(bool bMovie);
    // The acquisition form writes SECTION's keys back.
    virtual ~CDriftCorrectionSettings();
    CDriftCorrectionSettings(const CDriftCorrectionSettings&) = delete;
    CDriftCorrectionSettings& operator=(const CDriftCorrectionSettings&) = delete;

    // Nothing while the discrete correction is on, since it owns the offsets then. Otherwise the
    // DSP thread is held idle meanwhile (and given its action back when it had one), the scan
    // offsets become (lfX, lfY) nm with bUseGiven, and the board gets its mailbox action back.
    // Without bUseGiven the offsets stay as they are.
    void MoveScanOffsets(bool bUseGiven, double lfX, double lfY);

    // On, the continuous XY correction goes off first and a new reference is taken at the next
    // image; the drift panel re-reads its settings.
    void SetDiscrete(bool bOn);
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
    // 0 off, 1 on, 2 auto.
    int m_iImageSyncMode = 2;
    bool m_bReferenceChannelAuto = true;
    // The continuous rates are estimated (or typed in, nm/s).
    bool m_bAutoSpeedXY = true;
    bool m_bAutoSpeedZ = true;
    double m_lfSpeedX = 0.0;
    double m_lfSpeedY = 0.0;
    double m_lfSpeedZ = 0.0;
    std::atomic<bool> m_bAutoZOffsetCorrection{false};

    // "Off", "On", "Auto"; an empty text leaves the mode as it is.
    CString GetImageSyncModeText() const;
    void SetImageSyncModeText(const CString& strText);
    // The mode of the text (the stored one for an empty text); unless bRaw, Auto resolves to On
    // when one image (as many lines as points) takes a second or more, else Off.
    int GetImageSyncMode(const CString& strText = "", bool bRaw = false) const;
    // "Fixed", "Previous", "Auto"; the movie form's names in movie mode.
    CString GetReferenceModeText() const;
    void SetReferenceModeText(const CString& strText);
    int GetReferenceMode(const CString& strText = "") const;
    // Null switches to the automatic channel.
    void SetReferenceChannel(CChannel* pChannel);
    // With bAuto the reference follows the general screen's first channel.
    void SetReferenceChannelAuto(bool bAuto);
    CChannel* GetReferenceChannel() const;

    // The continuous rates in offset DAC units per board sample; 0 without the board or microscope.
    float GetSpeedXDAC() const;
    float GetSpeedYDAC() const;
    float GetSpeedZDAC() const;
    // The board's words of the three corrections as the scan parameters write them: the continuous
    // XY and Z rates, modes and offset limits (their off values while off), image synchronisation
    // and the automatic Z-offset correction.
    void WriteBoardWords(CDPRam& dpram) const;
    // The same words with every correction off.
    static void WriteOffWords(CDPRam& dpram);

    // The corrections at the end of an image (DriftCorrectionSettingsFrames.cpp), on the DSP
    // thread. XY: the reference channel's image, plane corrected, is correlated with the
    // reference image; the peak's shift, turned into the scanner's axes, moves the scan offsets
    // (discrete correction, each axis only within the scanner's range) and gives the continuous
    // rates when they are automatic. Continuous Z: the automatic Z rate is the change of the
    // sample's height (the Z offset plus the topography's mean) since the Z reference. References
    // are taken or renewed by the reference mode; images of another size are never compared. The
    // panel is told by posts only, and the board released from its hold after the image (int
    // 111's low bit toggled). iXOffsetDSP and iYOffsetDSP are the offsets the image was scanned
    // at, iZOffsetDAC the board's Z offset word.
    void ProcessFrame(int iXOffsetDSP, int iYOffsetDSP, int iZOffsetDAC);
    // The correction between the frames of a movie run, on the GUI thread at the end of each
    // frame: the frame (the caller's copy), plane corrected, is correlated with the first frame
    // (method 0) or the one before (method 1); the peak's shift, zero beyond the maximum drift
    // when that is enforced, moves the scan offsets in the scanner's axes. The shift as
    // "( %.2fnm, %.2fnm )" and the correlation for its preview. False when nothing was correlated:
    // the first frame, or one of another size, becomes the reference.
    bool CorrectMovieFrame(const CImageSTMAcquired& frame, CString* pstrMaximum,
                           std::unique_ptr<CImageSTMAcquired>* ppCorrelation);
    // The vertical drift between the frames of a movie run, on the GUI thread after
    // CorrectMovieFrame: the topography frame's mean height (nm) is compared with the first
    // frame's, and the Z offset takes up the difference (within the scanner's Z range) so that
    // every frame is scanned about the first one's height. Returns the Z offset's move (nm); 0
    // for the first frame, without a "Topography" channel or with the correction off.
    double CorrectMovieHeight(const CImageSTMAcquired& topography);
    // The next frame becomes the reference, also of the height.
    void ResetReference();
    // The shift (pixels from the zero shift) of the correlation's peak within the search window:
    // with the maximum drift enforced and the local search on, the first local maximum within it;
    // (0, 0) without any. The correlation is square, zero shift at row and column N/2 - 1.
    void FindPeak(const CImageSTMAcquired& correlation, double lfSize, int* piColumns, int* piRows) const;

    // Center Z: the Z offset that brings the tip's Z back to the middle, the Z the board last
    // reported added to the Z offset, within the scanner's Z range, in *plfTarget. With the
    // continuous Z correction on, the correction is suspended and the Z offset takes the target
    // (announced: the drift panel applies it and resumes the correction); otherwise the target is
    // only proposed to the offset fields. With bAsk and a continuous correction on the user is
    // asked first. CENTER_Z_DECLINED when the user said No or there is no microscope.
    enum eCenterZ
    {
        CENTER_Z_DECLINED,
        CENTER_Z_PROPOSED,
        CENTER_Z_APPLIED
    };
    eCenterZ CenterZ(bool bAsk, double* plfTarget);

    // The maximum drift (nm), whether it is enforced and whether a local maximum is searched
    // within it serve both forms; the movie form's own settings: frame synchronisation 0 off, 1 on, 2
    // automatic; the XY method 0 against the first frame, 1 against the one before, -1 off, 2 another.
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
    bool m_bMovie = false;
    CChannel* m_pReferenceChannel = nullptr;
    // The XY reference image, the offsets (nm) and the time (s) it was taken at, and the board's
    // offsets after the last correction.
    std::unique_ptr<CImageSTMAcquired> m_pReferenceXY;
    double m_lfReferenceX = 0.0;
    double m_lfReferenceY = 0.0;
    double m_lfReferenceTimeXY = 0.0;
    int m_iLastXOffsetDSP = 0;
    int m_iLastYOffsetDSP = 0;
    // The movie run's height reference: the first frame's mean topography (nm).
    bool m_bMovieHeightReference = false;
    double m_lfMovieHeightReference = 0.0;
    // The Z offset (nm) kept within the scanner's Z range; as it is without a control unit.
    static double WithinZRange(double lfZ);
    // The Z reference image, the Z offset (nm) and the time (s) it was taken at.
    std::unique_ptr<CImageSTMAcquired> m_pReferenceZ;
    double m_lfReferenceZOffset = 0.0;
    double m_lfReferenceTimeZ = 0.0;
    void ProcessFrameXY(int iXOffsetDSP, int iYOffsetDSP);
    void ProcessFrameZ(int iZOffsetDAC);
    // Of the XY reference with bXY, else of the Z one.
    bool IsReferenceUsable(const CImageSTMAcquired* pImage, bool bXY);
    bool ReferenceNeedsRenewal(const CImageSTMAcquired* pImage, bool bXY);
    void StoreReference(const CImageSTMAcquired& image, double lfX, double lfY, double lfZ, bool bXY);
    // The shift (nm, the image's axes) of the image against the reference, from their
    // correlation's peak; zero beyond the maximum drift when it is enforced without a local
    // search. The correlation when asked for. False when they cannot be correlated.
    bool MeasureShift(const CImageSTMAcquired& working, double* plfShiftX, double* plfShiftY,
                      std::unique_ptr<CImageSTMAcquired>* ppCorrelation) const;
    // The offsets moved by the image's shift, turned by the scan angle.
    static void AddShiftInScannerAxes(double lfShiftX, double lfShiftY, double* plfX, double* plfY);
    bool IsLocalMaximum(const CImageSTMAcquired& correlation, int iColumn, int iRow, double lfSize) const;
    // The estimated rates from the offsets now, kept when within 5 % of the stored ones.
    void EstimateRates(double lfX, double lfY);
    // The new offsets in force: announced, and taken by the microscope when they move the board.
    void ApplyDiscreteOffsets(double lfX, double lfY);
    // The board words of the settings given, or all off for null.
    static void WriteWords(CDPRam& dpram, const CDriftCorrectionSettings* pSettings);
    // The work with the DSP thread held (with bStopThread) and the mailbox action given back after.
    template <typename Work> void WithThreadHeld(bool bStopThread, Work work);
    // Pauses the board and ends a continuous correction there (its rate words zeroed first); the
    // board's word 2 then holds where the correction left the offsets. False, logged, when the
    // board did not take the actions.
    static bool InvalidateOnBoard(int iAction, const int* piRateWords, int iRateWords, int* piWord2);
    // The drift panel re-reads its settings.
    static void NotifyPanel();
};
