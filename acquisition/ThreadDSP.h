#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "acquisition/FastAcqModeImageInfo.h"
#include "foundation/ActionNames.h"
#include "foundation/CommonThread.h"
#include "platform/win/Threads.h"
#include "platform/win/Types.h"

class CApproachDialogInterface;
class CApproachMotor;
class CChannelInput;
class CChannelsManagerInput;
class CDADoc;
class CDPRam;
class CDsp;
class CFeedback;
class CForceClampSettings;

// Actions of the DSP thread's loop, made of foundation's list, which also gives their names
// (GetThreadActionName).
ZOLT_THREAD_ACTIONS(ZOLT_ACTION_CONSTANT)

// Y scan modes of the scan options.
inline constexpr int Y_SCAN_ONLY_DOWN = 0;
inline constexpr int Y_SCAN_ONLY_UP = 1;
inline constexpr int Y_SCAN_UP_AND_DOWN = 2;

// The largest number of points per line a line block may give.
inline constexpr int DSP_MAX_POINTS_PER_LINE = 8192;
// Header words of a scan line block (word 3 is the payload of one line direction).
inline constexpr int DSP_LINE_HEADER_LINE = 7;
inline constexpr int DSP_LINE_HEADER_POINTS = 8;
inline constexpr int DSP_LINE_HEADER_BACKWARD = 9;
inline constexpr int DSP_LINE_HEADER_LINES = 10;
inline constexpr int DSP_LINE_HEADER_OFFSET_X = 11;
inline constexpr int DSP_LINE_HEADER_OFFSET_Y = 12;
inline constexpr int DSP_LINE_HEADER_DIRECTION = 13;
inline constexpr int DSP_LINE_HEADER_SECOND_OFFSET_X = 14;
inline constexpr int DSP_LINE_HEADER_SECOND_OFFSET_Y = 15;
inline constexpr int DSP_LINE_HEADER_MODE = 16;
inline constexpr int DSP_LINE_HEADER_RAMP_POINTS_FORWARD = 17;
inline constexpr int DSP_LINE_HEADER_RAMP_POINTS_BACKWARD = 18;
inline constexpr int DSP_LINE_HEADER_BACKWARD_RAMPS = 19;
inline constexpr int DSP_LINE_HEADER_CURVES = 21;
inline constexpr int DSP_LINE_HEADER_Z_OFFSET = 24;
inline constexpr int DSP_LINE_HEADER_Z_OFFSET_2 = 25;
// The scan parameter that holds the Y scan mode while the Y scan runs, -1 otherwise.
inline constexpr int DSP_PARAMETER_Y_SCAN_MODE = 81;
// Header word 16 of a spectroscopy-imaging block.
inline constexpr int DSP_LINE_MODE_SPECTROSCOPY_IMAGING = 2;
// DPRAM word 2 reads this when the board ended an optical-fibre etching.
inline constexpr int DSP_FIBER_ETCHING_FINISHED = 1234;
// The most board exchanges the loop makes once told to end: a scan's exchange it may be in or the
// pause for its changed action, the scan's closing pause, and the pause and the two last exchanges
// of the finish sequence. Each may wait for the mailbox lock, which another thread's exchange
// holds for at most its own echo wait, and then for its echo: two response bounds of the board.
inline constexpr int THREAD_DSP_WAY_OUT_EXCHANGES = 5;
// The intervals of a force-clamp programme the board takes; later ones stay in the settings.
inline constexpr int FORCE_CLAMP_MAX_INTERVALS = 100;

// What one mailbox word of the motor approach carries: below 0x40000000 inputs 1 (bits 14 to 29)
// and 2 (the low 15 bits, doubled); top bits 01 input 3 (the low 16 bits); top bits 10 the PLL
// of lock-in 0 on or off by bit 0; top bits 11 nothing the host knows.
struct ApproachMailboxWord_t
{
    enum eWordKind
    {
        INPUTS_1_AND_2,
        INPUT_3,
        PLL_SWITCH,
        UNKNOWN
    };
    eWordKind eKind = UNKNOWN;
    short sInput1 = 0;
    short sInput2 = 0;
    short sInput3 = 0;
    bool bPLLOn = false;
};

// The one worker thread that runs the long jobs of the board: the scan, the force clamp, the
// photodiode tune, the motor approach and the one-shot moves of the tip to a line. Other threads never run
// these jobs themselves: they set the thread's action and wait for its acknowledge (CMicro::StopThread,
// RestartThread). A one-shot action is acknowledged once it is done and holds the thread until its controller
// sets the next action. The thread never touches a window: it posts.
class CThreadDSP : public CCommonThread
{
public:
    CThreadDSP();
    // The Z piezo moved: the approach panel and the scan bar read it again. Any thread.
    static void PostToCurvePanels();
    // Finishes the loop and waits for it within the thread's stop bound; an owner that cannot be
    // sure the loop ends in time ends the thread with EndAndDelete instead.
    ~CThreadDSP() override;

    // THREAD_FINISH and the stop flag.
    void AskToEnd() override;
    // THREAD_DSP_WAY_OUT_EXCHANGES of two response bounds of the board; 0 without a board, whose
    // exchanges do not wait.
    DWORD GetWayOutBound() const override;

    // Takes effect at the loop's next look; logs the name when the action changes. Any thread.
    void SetAction(int iAction);
    int GetAction() const { return m_iAction; }
    int GetAck() const { return m_iAck; }
    // The action a job of another object (the approach engine) runs on this thread.
    void SetAck(int iAction) { m_iAck = iAction; }
    // Waits up to dwMs, less when the action changes.
    void WaitForActionChange(int iAction, DWORD dwMs);
    // Reports the action done and waits until the controller moves it on (or the thread stops).
    void CompleteAction(int iAction);
    // The line position becomes iLine and the tip goes to column 0 of that line.
    BOOL MoveToLine(int iLine);
    // 500 / line frequency - 5 ms, at least 1 ms: the pacing of lines without a real board.
    void UpdateSleepTime(double lfScanFrequencyHz);
    float GetSleepTime() const { return m_fSleepTime; }

    // The scan (THREAD_DO_SCANXY). FALSE when the board did not start it; the thread goes idle.
    BOOL ScanXY();
    // Waits for the next line block and writes it into the images. TRUE when a line came.
    BOOL ReadScanBlock();
    // Every line and direction of a block into the images; FALSE (logged) for a block that does
    // not hold what its header promises, which then writes nothing.
    BOOL ProcessLineBlock(CDsp* pDsp, const int* piHeader, int iHeaderWords, const int* piPayload,
                          int iPayloadWords);
    // A frame of the fast acquisition mode (ThreadDSPFastFrames.cpp): points x points words per
    // direction (header word 8 points, word 9 = 1 with the backward direction), each word the two
    // allowed channels' samples of a point, rows from the first upward when header word 13 is -1,
    // else from the last downward. Split into the allowed channels' images and their statistics
    // into m_fastFrameInfo. FALSE (logged) for a frame that does not hold what its header promises,
    // that the board's block cannot carry or whose images do not take it; nothing is copied then.
    BOOL ProcessFastFrame(CDsp* pDsp, const int* piHeader, int iHeaderWords, const int* piPayload,
                          int iPayloadWords);
    // After a frame: every line announced, the frame finished and saved as the saving asks.
    void AfterFastFrame();
    // The statistics of the last fast frame.
    const CFastAcqModeImageInfo& GetFastFrameInfo() const { return m_fastFrameInfo; }
    // One direction of one line: iWords payload words from piPayload.
    BOOL WriteLineIntoImages(CDsp* pDsp, const int* piHeader, const int* piPayload, int iWords, BOOL bForward,
                             BOOL bRetrace);
    // The line a board without a data stream scans: the scan's points from the scan settings and,
    // in row GetCurrentLine() of every acquired image of both directions, the simulated surface
    // under the scan's frame (its offsets, size and angle). FALSE without the document or the scan
    // settings, or for points outside 2 to the board's limit.
    BOOL WriteSimulatedLine();
    // The height of the simulated board's surface at a point of the sample (nm), in converter
    // counts: a square lattice of bumps 125 nm apart.
    static short SimulatedSurface(double lfXNanometers, double lfYNanometers);
    // The surface's top nearest to a point (nm), or with bMinimum its nearest hollow.
    static void NearestSimulatedFeature(double lfXNanometers, double lfYNanometers, bool bMinimum,
                                        double* plfXFeature, double* plfYFeature);
    // One direction of a spectroscopy-imaging line, iSamplesPerPoint samples a point: its
    // topography sample, the forward ramp of every curve and, with bBackwardRamps, their backward
    // ramps. The topography goes to the "Topography" image and to the curves' data sets, the ramps
    // to the data sets of the line direction (a backward line from its last column), each data set
    // first shaped to the line when it is not. FALSE, logged, when a point cannot hold the ramps.
    BOOL WriteSpectroscopyLine(CDADoc* pDoc, const short* psSamples, int iPoints, int iSamplesPerPoint,
                               int iCurves, bool bBackwardRamps, BOOL bForward);
    // What the simulated board measures at a ramp point: a tunnelling curve through zero at the
    // middle of the ramp, steeper where the surface is higher, mirrored on a backward ramp.
    static short SimulatedRampSample(short topography, int iCurve, int iPoint, int iPoints,
                                     bool bBackwardRamp);
    // The housekeeping after every line: the line position moves on, frames end, the parameters
    // follow the settings. FALSE when the board did not take the scan up again.
    BOOL AfterLine(BOOL bLineDone, BOOL bStillScanning);
    // The frame's end for the document: the finished image is pasted into its position image, and
    // with "Auto Scale after every image" the frame is asked to fit the live viewers (after a fast
    // frame only the main viewer's first window, which the fast mode shows).
    void OnFrameFinished(bool bFastFrame);
    // What the saving type asks at a frame's end while saving is armed: the document saves its
    // images (the wizard's data saves its own), saving is disarmed unless it is continuous, and
    // the save-and-secure type has the scan bar withdraw the tip after a saved frame. A failed
    // write is logged, shown by the acquisition frame and leaves saving armed.
    void SaveAtFrameEnd(CFastAcqModeImageInfo* pInfo = nullptr);
    // Tells a running movie acquisition that a frame ended, with the scan offsets in DAC units.
    void PostMovieFrameAcquired();
    // The line after iLine in the Y scan mode: the direction turns (*piDirection) or the line
    // jumps at an end of the image, and *pbFrameEnd tells whether a frame ended there.
    static int NextScanLine(int iLine, int* piDirection, int iPoints, int iYScanMode, bool* pbFrameEnd);
    // Writes every scan parameter into its DPRAM word (unchanged words are not transferred).
    void WriteScanParameters();
    // The spectroscopy-imaging words of the scan parameters while the settings have it on; the
    // ramp values as sent are kept in the settings. The settings are read under the document's
    // line-copy mutex, which the pages hold while they write them.
    void WriteSpectroscopyImagingParameters(CDPRam& dpram);
    // The words of auxiliary loop iLoop (all three for -1) into the board's parameters: gains,
    // set point, channels, output limits and switch. Nothing without the DPRAM.
    static void SendAuxFeedbackParameters(int iLoop);
    // The lock-ins' and their PLLs' words (switches, amplitudes, gains) into the board's
    // parameters, as the scan parameters write them. Nothing without the DPRAM.
    static void SendLockInParameters();
    // The loops whose switch-off was asked for during the scan end on the board (each within the
    // mailbox's bound) and go off; one the board does not end stays on.
    static void CompletePendingLoopSwitchOffs();

    // The force clamp (THREAD_DO_FORCE_CLAMP) from the registered settings, on the feedback's
    // channel; nothing without either. Its curves go to the settings until the board reports the
    // end or the action changes; the normal controller is sent again on every way out.
    void ForceClamp();
    // The words of the board's force-clamp table: the initial stage, the number of curves, the
    // set point in DAC units of the channel, the points mode, the intervals (at most
    // FORCE_CLAMP_MAX_INTERVALS) with their start, increment per step and steps.
    static std::vector<int> BuildForceClampTable(const CForceClampSettings& settings,
                                                 const CChannelInput& channel, double lfSamplingFrequency);

    // The motor approach (THREAD_DO_APPROACH_DCMOTOR): with the panel's "Attocube" positioner
    // bursts of steps between withdrawals until the Z piezo leaves full extension, otherwise the
    // board's own step approach, driven by the motor object for heads it times and by the panel
    // for the others, with the mailbox relayed to the inputs until the board ends it. "In Range"
    // goes to the approach panel only when the action is still the approach.
    void MotorApproach();
    static ApproachMailboxWord_t DecodeApproachMailboxWord(int iWord);

    // The line position as a line index of the image; a position more than 20 % outside the image
    // warns of the continuous scan and restarts in the middle.
    void SetUpdateLineFromIndex(int iIndex);
    int GetCurrentLine() const;
    void ReverseDirection();
    int GetUpdateLineSentido() const { return m_iUpdateLineSentido; }
    // +1 or -1 the slow direction; 0 scans the same line over and over.
    void SetUpdateLineSentido(int iStep) { m_iUpdateLineSentido = iStep; }
    // Before a start: line 0 upwards, 1 ms sleeps, idle.
    void PrepareStart();
    // The images this thread has finished since it was made.
    int GetFramesFinished() const { return m_iFramesFinished; }
    // The caller runs on this thread (which must never wait for its own acknowledge).
    bool IsCurrentThread() const { return m_dwThreadId != 0 && m_dwThreadId == GetCurrentThreadId(); }

    std::atomic<bool> m_bJumping{false};
    std::atomic<bool> m_bSpectroscopyImagingMode{false};
    std::atomic<int> m_iRampPointsForward{0};
    std::atomic<int> m_iRampPointsBackward{0};
    // The curves of every spectroscopy-imaging point: the enabled input slots as last sent.
    std::atomic<int> m_iSpectroscopyCurves{0};

private:
    static UINT ThreadProc(CCommonThread* pThread);
    void Run();
    void RunAction(int iAction);
    void Finish();
    bool IsRunning(int iAction) const { return m_iAction == iAction && !m_bStopThread; }
    // THREAD_DO_GET_Z while the long-time Z stabilisation runs: Z read from the board, shown and
    // checked, reading after reading (ThreadDSPZWatch.cpp).
    void WatchZ();
    // Every image of the document to iPoints x iPoints under its mutex 1 (the wait text for large
    // ones); FALSE when the mutex stayed taken.
    static BOOL ResizeImages(CDADoc* pDoc, int iPoints);
    // With the document's line-copy mutex held.
    BOOL CopyColumns(CDADoc* pDoc, const short* psSamples, int iPoints, int iChannels, BOOL bForward,
                     BOOL bRetrace);
    // After each line: a bias or set point changed since the last one goes to the board.
    void SendChangedBiasAndSetPoint();
    // A changed non-linearity correction starts or finishes on the board.
    void TellNonLinearCorrection();
    // The photodiode tune (THREAD_DO_PHOTODIODE_TUNE): the tip withdrawn and the loop opened, the
    // tuned head's three photodiode inputs streamed from the mailbox into the inputs' last values
    // while the action stays, then gains, relay, controller and feedback as they were.
    void PhotodiodeTune();
    // The thermovoltage sequence's words, the set point in DAC units of the main feedback's input;
    // nothing without the settings, the feedback's input channel or the topography.
    static void SendThermoVoltageParameters(CDPRam& dpram, double lfSamplingHz);
    // Three readings, answered with iAnswer; into the last values of those inputs when given.
    void ReadPhotodiodeSignals(CDsp& dsp, CChannelsManagerInput* pInputs,
                               const std::array<int, 3>& arrChannels, int iAnswer);
    // The countdown of an initial stage longer than 2 s to the force-clamp frame.
    void ForceClampCountdown(int iInitialTimeMs);
    // The simulated board's clamp: the programme's time since dwStart passes, or the action changes.
    void WaitForForceClampProgramme(std::int64_t iProgrammeMs, DWORD dwStart);
    void CollectForceClampCurves(CDsp& dsp, CDPRam& dpram, CForceClampSettings& settings, bool bPoints);
    // Blocks of the board until iCount records are in the settings' last group, the board stops
    // sending within its bound, or the action changes.
    void ReadForceClampCurve(CDsp& dsp, CForceClampSettings& settings, int iCount);
    // Polls every 10 ms, within the board's bound, until the echo is iCode (bEqual) or is not.
    BOOL WaitForEcho(int iCode, bool bEqual);
    // The Z feedback's parameters with the scan's Z gain and the input gain.
    static void SendFeedbackParameters(CFeedback& feedback, double lfP, double lfI);
    // The approach's variants, TRUE when the tip came in range; iSettleMs the wait after each
    // burst of steps.
    BOOL SteppingApproach(CDPRam& dpram, CDsp& dsp, CApproachDialogInterface& dialog, CFeedback* pFeedback,
                          int iSettleMs, bool bAttocubeHead);
    BOOL ContinuousApproach(CDPRam& dpram, CDsp& dsp, CApproachDialogInterface* pDialog,
                            CApproachMotor* pMotor, CFeedback* pFeedback, bool bMonitor);
    // Polls every dwPollMs, within the approach's bound and while the action stays, until DPRAM
    // word 2 is iValue (bEqual) or is not; FALSE, logged with pszWhat, otherwise.
    BOOL WaitForApproachWord2(CDPRam& dpram, int iValue, bool bEqual, DWORD dwPollMs, const char* pszWhat);
    // The words the board put in the mailbox, into the inputs and the PLL; the relay to the panels
    // at most every 200 ms while the panel shows values.
    void MonitorApproachMailbox(CDsp& dsp, CApproachDialogInterface* pDialog, ULONGLONG* pulLastRelay);

    std::atomic<ULONGLONG> m_ulFrameStart{0};
    std::atomic<int> m_iPreviousLineClock{0};
    std::atomic<int> m_iCurrentLineClock{0};
    std::atomic<float> m_fSleepTime{1.0f};
    std::atomic<bool> m_bFirstTime{true};
    std::atomic<int> m_iAction{THREAD_DO_NOTHING};
    std::atomic<int> m_iAck{THREAD_DO_NOTHING};
    std::atomic<double> m_lfUpdateLine{0.0};
    std::atomic<int> m_iUpdateLineSentido{1};
    std::atomic<DWORD> m_dwThreadId{0};
    std::atomic<int> m_iFramesFinished{0};
    HANDLE m_hActionChanged = nullptr;
    struct LineRow_t
    {
        int iColumn;
        short* psRow;
    };
    // The samples of one line direction and the image rows they go to, reused from line to line.
    std::vector<short> m_arrSamples;
    std::vector<LineRow_t> m_arrRows;
    // The last block read was a fast frame, and its statistics.
    bool m_bFastFrameRead = false;
    CFastAcqModeImageInfo m_fastFrameInfo;
    // The simulated surface along the present line, from its first point to its last.
    std::vector<short> m_arrSurface;
    // The samples of a simulated spectroscopy-imaging line, reused from line to line.
    std::vector<short> m_arrSimulatedSpectroscopy;
};
