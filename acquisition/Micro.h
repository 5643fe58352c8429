#pragma once

#include <atomic>
#include <memory>

#include "foundation/ObjectWithMutex.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CChannel;
class CDump;
class CMeasure;

// Set points sent before any: the first one always goes.
inline constexpr int MICRO_NO_SET_POINT = -1000000;
// Scale of a Z gain before a secure withdrawal raised it: none kept.
inline constexpr double MICRO_NO_SAVED_Z_GAIN = -1.0;
// Bound of every wait for the DSP thread's acknowledge.
inline constexpr DWORD MICRO_THREAD_ACK_TIMEOUT_MS = 30000;
// The XY DACs' whole range, in DAC units: no move of the tip reaches beyond it.
inline constexpr double MICRO_XY_DAC_UNITS = 65536.0;

// The microscope action object of the acquisition document: the one road by which the program
// makes the DSP board do a single action, and every conversion between the user's units (nm, mV,
// Hz, V) and the board's. Its mutex 0 ("Zolt DspAction") is the mailbox lock that
// CDPRam::SetActionAndWait holds around every post-and-echo exchange, so that the exchanges of
// different threads never interleave. Any thread may call it; what it tells windows is posted.
class CMicro : public CObjectWithMutex
{
public:
    CMicro();

    // The DSP thread from the start of an acquisition to its finish: reset and started idle, then
    // told to finish and waited for within its stop bound (FALSE, logged, when it did not end).
    BOOL StartDSPThread(void* pArgument);
    BOOL FinishDSPThread();
    // Brings the DSP thread to THREAD_DO_NOTHING and waits (bounded) until it acknowledges. FALSE
    // at once without bStop, without a thread, or with bOnlyIfRunning while the thread is idle;
    // FALSE with a log line when the thread did not acknowledge in time. With bRemember the
    // thread's action is kept for RestartThread. Never waits on the DSP thread itself.
    BOOL StopThread(BOOL bOnlyIfRunning, BOOL bRemember, BOOL bStop);
    // Gives the DSP thread back the action kept by StopThread.
    void RestartThread();
    BOOL IsThreadStopped() const;
    // Gives the DSP thread the action and waits, bounded, until it reports it; FALSE logged
    // when it does not.
    BOOL SetThreadActionAndWait(int iAction);

    // The general screen's pause, which is the acquisition stopped (SetAcquisitionStopped): while
    // set the scan is held and the tip may be moved by hand.
    bool IsPaused() const { return m_bAcquisitionStopped; }
    // The tip to the centre or the start of the current line; FALSE when the board did not
    // take the move.
    // Nothing (TRUE) when both amplitudes are null; speed in nm/s, 0 the scan's speed
    // (MicroMoves.cpp). FALSE when the board did not take the move.
    BOOL MoveXYToLineCenter(double lfSpeed = 0.0, int iFlag236 = 0);
    BOOL MoveXYToLineLeft(double lfSpeed = 0.0, int iFlag247 = 0, int iFlag236 = 0);
    // The tip to the image's centre pixel; nothing (TRUE) when both amplitudes are null.
    BOOL MoveXYToImageCenter(double lfSpeed);
    // The common words of a move: the step (float 68), the Y increment (float 8), the jumping
    // flag (238) and the jumping settings' words (239 to 244, 0 without the settings), the amplitudes
    // (60, 58), 247 and 236 cleared, the plane scan (14) and nanomanipulation (246). FALSE,
    // nothing written, with a sampling frequency of 0 or less (logged) or without the mailbox.
    BOOL ComputeMoveXYParameters(double lfSpeed);
    BOOL PrepareMoveXY(double lfSpeed);
    // The same, then the target (234, 235), and for SetMoveXYParameters the words 237 and 248.
    BOOL PrepareMoveXYTo(int x, int y, double lfSpeed);
    BOOL SetMoveXYParameters(int x, int y, int iWord237, double lfSpeed, int iWord248);
    // The step of a move in DAC units per DSP sample, unsigned; 0 with a sampling frequency of 0
    // or less.
    double ComputeMoveStep(double lfSpeed) const;
    // The tip to the DAC point (x, y), reading on the way: an array of iCount words, the first
    // iCount / 2 of them from the board's next block of kind 1 (at most what it holds), or null
    // when iCount is not positive, the move was refused or no block came in the board's bound.
    std::unique_ptr<int[]> MoveXYToDACPointAndReadChannelData(int x, int y, double lfSpeed, int iCount,
                                                              int iWord248);
    // A move of the tip to a DAC point.
    struct XYMove_t
    {
        int x = 0;
        int y = 0;
        // nm/s; 0 the scan's speed.
        double lfSpeed = 0.0;
        // Wait for the board's echo; otherwise the move is posted and the call returns at once.
        bool bWait = true;
        // Parameter 236 of the move.
        int iFlag236 = 0;
    };
    // The tip to the point (MicroMoves.cpp). While the scan is held the board's Z there is read,
    // the board is left on the action it had, and the point becomes the current one. FALSE when
    // the move could not be prepared or, waiting, the board did not take it (logged).
    BOOL MoveXYToPoint(const XYMove_t& move);
    // Int parameters of a move's target.
    static constexpr int PARAMETER_MOVE_TARGET_X = 234;
    static constexpr int PARAMETER_MOVE_TARGET_Y = 235;

    // SetActionAndWait (code, 5 ms); FALSE when the board did not echo the code in time or no
    // exchange could be made.
    BOOL DoDSPAction(int iCode);

    // Withdrawals nest: only the first withdraws the tip, only the last end brings it back.
    BOOL BeginWithdrawing();
    // FALSE, changing nothing, when no withdrawal is open.
    BOOL EndWithdrawing();
    BOOL IsWithdrawing() const { return m_iThreadsWithdrawing > 0; }
    // FALSE when the board did not confirm the withdrawal within its bound.
    BOOL ZWithdraw(BOOL bInteractive);
    // FALSE while other withdrawals stay open.
    BOOL EndZWithdraw(BOOL bRestoreOldAction, BOOL bForceScan, BOOL bRestartThread);
    void RestoreZGainAfterSecureWithdraw();
    // The scan bar's withdrawal and its end, which refresh the bar's controls after; while there
    // is no scan bar, ZWithdraw (interactive) and EndZWithdraw (restoring the old action) alone.
    BOOL ZWithdrawAndRefresh();
    BOOL EndZWithdrawAndRefresh(BOOL bForceScan);
    // Posts the scan bar's redraw of its live bars (WM_ERROR_BAR_UPDATE); any thread.
    static void RefreshScanBarAfterWithdrawal();

    // The members under the parent node of a state dump: the remembered thread actions by name.
    void Dump(CDump* pDump, const CString& strParent) const;

    // The head's approach decides whether the bias may go to the board at all.
    void ChangeBias(double lfBiasMillivolts, BOOL bFlag1, int iCount, BOOL bFlag2);
    // Sends only a set point that differs from the last one sent.
    void ChangeSetPoint(double lfSetPointDSPVolts);
    // Changes of 1/34 of the gain or less are ignored.
    void ChangeZGain(double lfGain, int iElectronicsOption, BOOL bStopThreadForTilt);
    // Changes of 1/52 of the gain or less, and every change without a board, are ignored.
    void ChangeInputGain(double lfGain);
    // Changes of 1/34 of the gain or less are ignored. With a board the tip goes to the XY origin
    // first, and the tilt is sent again for the new gain.
    void ChangeXYGain(double lfGain, int iElectronicsOption);
    // The feedback input's integral controller 1000 c / (loop frequency x a x b), with a board
    // only; nothing when a or b is 0. A board without a loop frequency is given 0 (logged).
    void SetIntegralController(int a, int b, int c);
    void ChangeTiltXY(double lfTiltX, double lfTiltY, BOOL bStopThread);
    void SetTiltParameters(double lfTiltX, double lfTiltY);
    // FALSE when the DSP thread did not acknowledge within the bound.
    BOOL SetDynamicMode(BOOL bDynamic);
    void RemoveFeedback(BOOL bStopThread);
    void ControlFeedback(BOOL bStopThread);
    void SetScanPolarityFactor(double lfFactor);
    void SleepDSP();
    // DPRAM word 5 after the board's Z report.
    int ReadZFromDSP();
    // Has the board report its Z (DO_UPDATE_Z_FROM_DSP) into m_iCurrentZ.
    void UpdateZFromDsp();
    int GetCurrentZ() const { return m_iCurrentZ; }

    // One read of all channels into piValues (room for iCount words), with a real board and a
    // mailbox only: the board averages over lfAveragingSeconds and sends one block of kind 2.
    // The words copied, 0 when no block came (piValues is then left as it was).
    int ReadAllChannels(int* piValues, int iCount, BOOL bInputsOnly, double lfAveragingSeconds, int iOption);
    // The same read with the words taken as the 32-bit floats the board averages into.
    int ReadAllChannelsFloat(float* pfValues, int iCount, BOOL bInputsOnly, double lfAveragingSeconds,
                             int iOption);
    // The tip to a pixel column and row of the scan (int parameters 234 and 235), with
    // DO_MOVE_XY_TO_COLUMN_ROW; with bSetUpdateLine the DSP thread's line becomes the row first.
    // FALSE when the board did not take the move.
    // The common words of a move are written first; bSkipWhenNull makes it nothing (TRUE) when
    // both amplitudes are null.
    BOOL MoveXYToColumnRow(int iColumn, int iRow, BOOL bSetUpdateLine, double lfSpeed = 0.0,
                           bool bSkipWhenNull = false);
    double GetMoveXYSpeed() const { return m_lfMoveXYSpeed; }
    // What ChangeOffset did.
    enum eOffsetChange
    {
        OFFSET_UNCHANGED = 0,
        OFFSET_CHANGED = 1,
        // The board did not finish the ramp in its bound: the scan offset is where the ramp was
        // last seen, and the board was told to leave the ramp.
        OFFSET_RAMP_FAILED = 2
    };
    // The scan centre moves to (x, y) nm (MicroOffsets.cpp). Nothing when both axes stay on the
    // same offset units, unless bForce or it is the first change. With bSend and a real board the
    // board ramps the offset (a progress in the status bar with bShowProgress, on the GUI thread
    // only) and takes the scan parameters again; the scan offsets then hold the point. Without
    // bKeepDriftState the drift correction waits for new references.
    int ChangeOffset(double lfXNanometers, double lfYNanometers, bool bSend, bool bShowProgress,
                     bool bKeepDriftState, bool bForce);
    // High-voltage offset units per volt, in single precision as the board takes them.
    static constexpr double OFFSET_UNITS_PER_VOLT = 218.453338623046875;
    // nm to offset units (truncated) by the active scanner's calibration at size 0, and offset
    // units from the voltage window's origin back to nm; 0 without a scanner.
    static int OffsetNanometersToUnits(double lfNanometers, bool bX);
    static double OffsetUnitsToNanometers(int iUnitsFromOrigin, bool bX);
    // The active scanner's voltage-window origin in offset units; 0 without one.
    static int GetOffsetOrigin();

    void SetAcquisitionStopped(BOOL bStopped);
    void SetSaveImageToDisk(BOOL bSave);
    BOOL StartSaving();
    BOOL StopSaving();
    int GetLinesToGo() const;
    CString GetTimeToGoText() const;
    // The time to go into pane 2 of the acquisition frame's status bar.
    void ShowTimeToGo() const;
    // "Saving <name>_<number> (n Images)" into pane 1; bFlag goes in the high word of the pane.
    void ShowSavingText(BOOL bFlag) const;

    // Lateral lengths; every zero divisor gives 0 with a log line.
    double XNanometersToDAC(double lfNanometers) const;
    double YNanometersToDAC(double lfNanometers) const;
    double XDACToNanometers(double lfUnits) const;
    double YDACToNanometers(double lfUnits) const;
    double XYDACToPiezoVolts(double lfUnits) const;
    double GetXRange() const;
    // Z lengths: 1.0 without a board object or head settings.
    double ZNanometersToDACMainScanner(double lfNanometers, bool bUseAbsolute = false,
                                       bool bClamp = false) const;
    double ZNanometersToDAC(double lfNanometers, bool bUseAbsolute, bool bClamp) const;
    // lfGain -1 is the present Z gain; single precision.
    double ZDACToNanometers(double lfUnits, double lfGain, bool bAuxiliary) const;
    double ZDACToNanometersWithPolarity(double lfUnits) const;
    double ZDACToPiezoVolts(double lfUnits) const;
    // nm of Z offset room at a Z gain value: the control unit's room in volts x |Z calibration|.
    double GetZRange(double lfGain) const;
    // Offsets in offset units (65536 over 300 V).
    double XOffsetNanometersToDAC(double lfNanometers) const;
    double YOffsetNanometersToDAC(double lfNanometers) const;
    double ZOffsetNanometersToDAC(double lfNanometers) const;
    double XOffsetDACToNanometers(double lfUnits) const;
    double YOffsetDACToNanometers(double lfUnits) const;
    double ZOffsetDACToNanometers(double lfUnits) const;
    int ZOffsetNanometersToDACClamped(double lfNanometers) const;
    // The control unit's Z offset word: 3276.8 x nm / Z calibration within +-32767; 0 without a
    // scanner.
    int NanometersToZDAC(double lfNanometers) const;
    double ZOffsetDACToNanometersDirect(double lfUnits) const;
    // Bias.
    double BiasMillivoltsToDAC(double lfMillivolts) const;
    int BiasToDAC(double lfMillivolts) const;
    double BiasDACToMillivolts(double lfUnits) const;
    static double MillivoltsToDAC(double lfMillivolts);
    double GetMinBias() const;
    double GetMaxBias() const;
    // Channel units: "DSP V" passes; "DAC" is 3276.8 a volt within +-32767; other units are the
    // channel's (pChannel, or the feedback's input channel when null; 0 without one).
    double ConvertToDSPUnits(double lfValue, const CString& strUnit, double lfGain,
                             const CChannel* pChannel) const;
    double ConvertFromDSPUnits(double lfValue, const CString& strUnit, double lfGain,
                               const CChannel* pChannel = nullptr) const;
    double MeasureToDSPVolts(const CMeasure& measure, double lfGain) const;

    // Scan geometry.
    CMeasure GetFastScanSize() const;
    CMeasure GetSlowScanSize() const;
    // The line frequency: the 3D modes' while they run, else the scan parameters'.
    CMeasure GetScanFrequency() const;
    int GetFastAmplitudeDAC(bool bAtLeastOne) const;
    int GetSlowAmplitudeDAC(bool bAtLeastOne) const;
    bool IsFastAmplitudeNull() const;
    bool IsSlowAmplitudeNull() const;
    float GetYIncrement() const;
    float GetXIncrement(bool bFirstPass) const;
    // At least 1.
    int GetSamplesPerPoint() const;
    double GetLineTime() const;
    POINT PixelToDACPoint(int iColumn, int iRow) const;

    // Limits.
    int GetScanXMaxDAC() const;
    int GetScanXMinDAC() const;
    int GetScanYMaxDAC() const;
    int GetScanYMinDAC() const;
    bool GetXYOffsetLimits(int& iXLow, int& iXHigh, int& iYLow, int& iYHigh, bool bCheck) const;
    void GetZOffsetLimitsDAC(int& iLow, int& iHigh, bool bUseGiven, double lfZOffsetNanometers) const;
    void GetZRangeInterval(double* plfLow, double* plfHigh, double* plfLowEnd, double* plfHighEnd) const;
    bool IsZOutOfRange(double lfZNanometers) const;

    // The XY point (DAC units) the tip was last moved to; setting it keeps the former one as the
    // last point.
    void SetCurrentPoint(int x, int y);
    POINT GetCurrentPoint() const;
    POINT GetLastPoint() const;

    // The X and Y scan offset as the board applies it, in offset units.
    std::atomic<int> m_iXOffsetDSP{0};
    std::atomic<int> m_iYOffsetDSP{0};
    // The offsets last asked for, from the voltage window's origin; the DSP's follow them except
    // while the drift correction keeps the board's window.
    std::atomic<int> m_iXOffsetActual{0};
    std::atomic<int> m_iYOffsetActual{0};
    std::atomic<bool> m_bFirstTimeChangeOffset{true};
    // The live acquisition is stopped: actions go to the board without the scan running.
    std::atomic<bool> m_bAcquisitionStopped{false};
    // The board's Z output, DAC units; the scan's reports keep it.
    std::atomic<int> m_iCurrentZ{0};
    std::atomic<bool> m_bSaveImageToDisk{false};
    std::atomic<double> m_lfZGainBeforeSecure{MICRO_NO_SAVED_Z_GAIN};
    std::atomic<int> m_iChangeSetPointLastSetPoint{MICRO_NO_SET_POINT};

private:
    // Waits, bounded, until the DSP thread acknowledges the action; FALSE logged otherwise.
    BOOL WaitForThreadAck(int iAction, const char* pszCaller) const;
    // Polls the echo of DO_ZWITHDRAW within the board's bound.
    BOOL WaitForWithdrawEcho() const;
    // The X or Y calibration for the present size; 0 without a scanner.
    static double LateralCalibration(bool bX);
    double XYNanometersOfFullRange(bool bX) const;

    std::atomic<int> m_iOldActionStopThread{0};
    std::atomic<double> m_lfMoveXYSpeed{0.0};
    std::atomic<int> m_iOldActionZWithdraw{0};
    std::atomic<int> m_iThreadsWithdrawing{0};
    // x in the low and y in the high 32 bits, so that both change at once.
    std::atomic<unsigned long long> m_ullCurrentPoint{0};
    std::atomic<unsigned long long> m_ullLastPoint{0};
};
