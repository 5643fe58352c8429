#pragma once

#include <array>
#include <atomic>
#include <vector>

#include "dsp/Dsp.h"
#include "platform/win/Point.h"

class CCommonThread;

// The simulated board, used when no real board is chosen or none could be opened: it keeps every
// write in the DPRAM shadow, acknowledges every action at once and reports fixed rates; its only
// data are the flat readings of a move that reads the channels, the analog tests' records, for
// which every output is wired back to its input, and the steps of its atom tracking. The rest of
// the program knows it by IsSimulation and by its generation 0.
// It models a tip over a sample as far as the approach needs: the tip rests at the middle of the Z
// range, the sample the whole gap away; away from the sample the closed loop stretches Z out, and
// opening the loop holds Z there, as it holds a tip in range in range; a motor approach reports
// the set point after some polls of its state, and the tip is then in range.
// An inertial slider's withdraw leaves the tip far; its counted steps end after some polls of
// word 2, and an automatic approach towards the sample ends there in range; a continuous motion
// without it runs until the host stops it. The board's step approach echoes its action after some
// polls of the echo, with the tip in range. The coarse motors move the tip as the host tells
// (MoveTip): the sample lies SAMPLE_GAP_MS of motor motion at the full rate away from the range,
// a motion towards it closes that way and one away opens it; in range the closed loop holds the
// tip however far the motors push on. The control unit's own motions (the piezo-motor box's fast
// moves) move it alike, and no action of the board ends them. Every other way out of the range
// puts the sample the whole gap away again. Its sample does not drift; its atom tracking runs over the scan's
// simulated surface (StartTracking) until the next action.
// A read of all channels answers the inputs the host models (no outputs), or with option 1 or 2
// the channel offsets or gains its flash holds: those of the last block of corrections sent.
class CDummyDsp : public CDsp
{
public:
    CDummyDsp() = default;
    ~CDummyDsp() override;

    bool IsSimulation() const override { return true; }
    bool GetSimulatedZ(int* piZ) const override
    {
        *piZ = GetTipZ();
        return true;
    }
    int GetDPRamSize() const override { return 256; }
    int GetDataBlockSize() const override { return 256; }
    double GetSecondInterruptFrequency() const override { return 33333.0; }
    void UpdateSamplingFrequency() override;
    int Open() override;
    // The action word is echoed at once.
    void WriteDPRamWord(int iIndex, int iValue) override;
    DWORD GetResponseTimeout() const override { return 30000; }
    // Gains in 1/65536.
    int ToDspFixedPoint(float fValue) const override;
    float FromDspFixedPoint(int iValue) const override;
    // Keeps the block for the flash actions.
    void SendRawData(const void* pData, int iBytes) override;
    CString GetVersionText() override { return "Simulation"; }
    double GetMaxLoopFrequency() const override { return 100000.0; }
    double GetMaxSecondLoopFrequency() const override { return 20000.0; }
    // One word, always 0.
    int PollMailboxWord(int* piValue) override;

    enum Tip_t
    {
        TIP_RESTING = 0,
        TIP_FAR = 1,
        TIP_APPROACHING = 2,
        TIP_IN_RANGE = 3
    };
    // Polls of the approach state until the set point is reached.
    static constexpr int APPROACH_POLLS = 8;
    // The Z word of each tip state: resting in the middle, stretched out, at 55 % of the range.
    static constexpr int Z_RESTING = 0;
    static constexpr int Z_FAR = 32767;
    static constexpr int Z_IN_RANGE = 3277;
    int GetTip() const { return m_iTip; }
    // The Z word of the tip's state, as DO_UPDATE_Z_FROM_DSP and DO_READ_Z answer it.
    int GetTipZ() const;
    // The way from a far tip to the range, in milliseconds of coarse motion at the full rate, and
    // the most the motors open it.
    static constexpr int SAMPLE_GAP_MS = 2000;
    static constexpr int MAX_GAP_MS = 100 * SAMPLE_GAP_MS;
    // The host's rates are in parts of the full rate.
    static constexpr int FULL_RATE_PARTS = 3;
    int GetGapMs() const { return m_iGapMs; }
    // The control unit's own coarse motion at iParts of the full rate (positive towards the
    // sample): one that runs until the next (0 ends it), and one of iMs.
    void RunUnitMotion(int iParts);
    void MoveTipByUnit(int iParts, int iMs);
    // Word 2 while an inertial motion runs, before the board tells how it ended.
    static constexpr int INERTIAL_RUNNING = 0;
    void TakeSimulatedAction(int iCode) override;

    // The analog tests' loop-back: the step runs from +STEP_HEIGHT to -STEP_HEIGHT (DAC) through
    // a first-order input filter, whose cut-off makes the step test, sampled at the loop frequency,
    // read about 20 kHz as on a sound board; a record holds at most MAX_TEST_POINTS.
    static constexpr int STEP_HEIGHT = 16384;
    static constexpr double INPUT_CUT_OFF_HZ = 17700.0;
    static constexpr int MAX_TEST_POINTS = 65536;

    // The atom tracking (DO_ATOM_TRACKING) reports one step a tracking period: the samples a
    // point (int 185) over the sampling frequency, twice that on the spiral, held within these.
    static constexpr int TRACKING_MIN_PERIOD_MS = 10;
    static constexpr int TRACKING_MAX_PERIOD_MS = 1000;
    // Each step the tracked offset closes this part of its way to the feature.
    static constexpr int TRACKING_CLIMB_DIVISOR = 4;
    // The circumference's tip turns by this many steps a round.
    static constexpr int TRACKING_STEPS_A_ROUND = 8;

    // A read of all channels: the inputs, then the outputs from word 18; the flash keeps 16 of
    // each, sent inputs first, then outputs.
    static constexpr int INPUTS = 18;
    static constexpr int READ_WORDS = 34;
    static constexpr int READ_FIRST_OUTPUT = 18;
    static constexpr int FLASH_CHANNELS = 16;
    static constexpr int FIXED_POINT_ONE = 65536;

protected:
    int AnswerRead(int iIndex, int iShadow) const override;

private:
    // The ramp of parameters 16 to 17 in parameter 19 points, read back as it was written.
    void RecordTestRamp();
    // Parameter 17 points of the step, one every parameter 18 loop periods.
    void RecordTestStep();
    int TestParameter(int i) const;
    void EndMotions();
    // DO_CONTROL_OPENED_LOOP: Z stays where the loop left it.
    void HoldTip();
    // The tip in a state other than by its motors: in range, or the whole gap away.
    void PlaceTip(int iTip) const;
    // A coarse motion that runs until the next action (DO_MOVE_MULTIPLE_DC_MOTOR,
    // DO_MOVE_STEP_MOTOR), and one of a step time (DO_STEP), at the rate the host gives for the
    // speed word; a single motor's drive voltage (DO_CHANGE_MOTOR_VOLTAGE) runs it likewise.
    void StartMotorMotion();
    void MakeMotorStep();
    void DriveMotorByVoltage();
    // A coarse motion that runs: its rate (0 when none runs) and its start.
    struct RunningMotion_t
    {
        std::atomic<int> iParts{0};
        std::atomic<ULONGLONG> ulStart{0};
    };
    void StartMotion(RunningMotion_t& motion, int iParts);
    void EndMotion(RunningMotion_t& motion);
    // The gap from iGap after iMs of motion at iParts of the full rate (positive towards the
    // sample); and where the motions that run have taken it so far.
    static int GapAfter(int iGap, int iParts, ULONGLONG ulMs);
    int GetRunningGap() const;
    void MoveTip(int iParts, ULONGLONG ulMs);
    void StartInertialMotion();
    int AnswerInertialWord2() const;
    int AnswerStepApproachEcho(int iShadow) const;
    // Word 2 when a continuous drift correction ends: the XY offsets (packed) or the Z offset the
    // board stands at.
    void AnswerOffsetsAfterCorrection(bool bZ);
    // From the scan's offsets the tracked offset climbs to the nearest feature of the simulated
    // surface the host names (a top; a hollow when the circumference searches the minimum, float 45
    // positive), while the tip runs the circumference (int 188 set) or the spiral of int 187
    // points around it at the radius of float 43. Without the host's answer it stays at the origin.
    void StartTracking();
    void StopTracking();
    static UINT TrackingThreadProc(CCommonThread* pThread);
    // Step k of the run: its event, stamped with the board's time since the start.
    void ReportTrackingStep(int k, int iTimeMs);
    float TrackingFloat(int i) const;
    void AnswerReadOfAllChannels();
    // The last block sent becomes the flash's offsets or gains.
    void TakeIntoFlash(bool bGains);

    // Changed by the reads that poll the approach, which are const.
    mutable std::atomic<int> m_iTip{TIP_RESTING};
    mutable std::atomic<int> m_iApproachPolls{0};
    // While an inertial motion runs: the word 2 that ends it (INERTIAL_RUNNING when only the host
    // ends it) and the polls of word 2 left before it.
    mutable std::atomic<int> m_iInertialEnd{0};
    mutable std::atomic<int> m_iInertialPolls{0};
    mutable std::atomic<bool> m_bInertialRunning{false};
    mutable std::atomic<int> m_iStepApproachPolls{0};
    mutable std::atomic<int> m_iGapMs{SAMPLE_GAP_MS};
    RunningMotion_t m_boardMotion;
    RunningMotion_t m_unitMotion;
    // The tracking run; its state is set before the thread starts and read by the thread alone.
    CCommonThread* m_pTrackingThread = nullptr;
    CPoint m_pntTrackedOffset;
    CPoint m_pntTrackedFeature;
    int m_iTrackingPeriodMs = TRACKING_MIN_PERIOD_MS;
    // Guarded by DSP_MUTEX_ASSEMBLY: the last block of raw data and the flash's corrections.
    std::vector<int> m_arrSentWords;
    std::array<int, 2 * FLASH_CHANNELS> m_tiFlashOffsets{};
    std::array<int, 2 * FLASH_CHANNELS> m_tiFlashGains = FlashOfOnes();
    static std::array<int, 2 * FLASH_CHANNELS> FlashOfOnes();
};
