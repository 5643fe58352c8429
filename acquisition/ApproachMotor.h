#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include "foundation/Measure.h"
#include "foundation/ObjectWithMutex.h"
#include "platform/ui/WindowMessages.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CCurve;
class CDPRam;

// What the approach engine posts to the panel that runs it.
inline constexpr UINT WM_APPROACH_NOTIFY = 0x8010;
inline constexpr UINT WM_APPROACH_LIMITS_EXCEEDED = 0x8011;
inline constexpr UINT WM_APPROACH_STEP_DONE = 0x8012;
inline constexpr UINT WM_APPROACH_CURVE_UPDATE = 0x804E;
inline constexpr UINT WM_FULL_AUTO_APPROACH_IN_RANGE = 0x80F0;
inline constexpr UINT WM_FULL_AUTO_APPROACH_STEP = 0x80F1;
inline constexpr UINT WM_FULL_AUTO_APPROACH_UPDATE = 0x80F2;
// To the scan bar: withdraw the tip after an approach (wParam 1).
inline constexpr UINT WM_SCAN_BAR_WITHDRAW = 0x80A4;
// To the scan bar: the new set point in DSP volts, a heap double in wParam that the bar takes and
// frees.
inline constexpr UINT WM_SCAN_BAR_SET_POINT = 0x8079;
// To the approach panel: the Z piezo moved, read it again.
inline constexpr UINT WM_Z_POSITION_CHANGED = 0x8023;

// The coarse-approach engine of heads whose tip a motor brings to the sample. It keeps the
// settings of "Motor Approach", switches the DSP thread into the motor actions and back, and runs
// on the DSP thread the approach loop with its approach curve, the steps and the continuous
// moves. Every motor loop ends with the motor off and its drive at 0, whatever ends it. Mutex 0
// guards the approach curve.
class CApproachMotor : public CObjectWithMutex
{
public:
    // Samples the approach curve keeps.
    static constexpr int APPROACH_CURVE_SAMPLES = 121;
    // A continuous approach or withdraw ends after this long.
    static constexpr DWORD CONTINUOUS_MOTION_BOUND_MS = 60 * 60 * 1000;
    // The bound of every handshake with the DSP thread.
    static constexpr DWORD THREAD_HANDSHAKE_BOUND_MS = 30000;
    // The set-point search ends after this many rounds, or when the set point leaves this range.
    static constexpr int FIND_SET_POINT_MAX_ROUNDS = 600;
    static constexpr double FIND_SET_POINT_LIMIT_DSP_VOLTS = 10.0;
    // The search's pause between two set points.
    static constexpr DWORD FIND_SET_POINT_ROUND_MS = 500;
    // Z in DAC units at and above which the search stops at once.
    static constexpr double FIND_SET_POINT_Z_STOP = 31128.65;
    static constexpr int FIND_SET_POINT_Z_IN_RANGE = 32760;
    static const char* const IN_RANGE_TEXT;
    static const char* const NEAR_TO_RANGE_TEXT;

    // The engine of a head's approach type: the single-motor one for "Burleigh", "DC Motor",
    // the Molecular Imaging interfaces and "Veeco"; null for every other type.
    static std::unique_ptr<CApproachMotor> Create(const CString& approachType);

    CApproachMotor();
    // Writes the settings back.
    ~CApproachMotor() override;

    virtual int GetAccelerationSteps(bool bCapAtHalfMove) const;
    virtual bool UsesAccelerationRamp() const { return true; }
    virtual double GetStepSize() const { return 1.0; }
    // The wizard's approach values (their fixed values) for the head: on an "AFM" head the motor's
    // speed, step time, amplitude reductions and last Z increment; on an "STM" head the
    // acquisition parameters again to the board, the wizard's preamplifier, bias, feedback and
    // round percent, and the fine approach's values; nothing for other heads. Only with bApply;
    // the multi-motor engines also share the speed among their motors, and without bApply turn
    // their three Z motors away from the sample.
    virtual void UpdateFromHead(bool bApply);
    virtual void Step(bool bForward);
    virtual double GetSpeedFactor() const { return 2.9861; }
    // The threshold in DAC units, times the speed factor.
    virtual int GetStopThresholdInDacUnits() const;
    // The threshold in DAC units: its signal (a slope loses its per-length part) through the
    // feedback input's calibration and gain into DSP volts, 3276.8 units a volt within +-32767.
    int GetThresholdInDacUnits() const;
    // The directions of the motors a multi-motor motion moves to the control unit's motor driver;
    // nothing for a single motor.
    virtual void SendMotorSelection() {}
    // The direction of a multi-motor motion: the first motor on, Z1 to Z3, then X and Y; 0 when
    // none is on or the head has one motor.
    virtual int GetMultiMotorDirection() const { return 0; }
    // How a motion with the board's speed word iDriveWord moves the tip, in parts of the full
    // rate (FULL_COARSE_RATE: a single motor, or the three Z motors of a head together): positive
    // towards the sample, negative away, 0 when nothing moves in Z. The simulated board asks it.
    static constexpr int FULL_COARSE_RATE = 3;
    virtual int GetCoarseZMotion(int iDriveWord) const;
    virtual bool IsBusy() const = 0;
    virtual bool IsFineApproach() const = 0;
    virtual bool IsFullAutoApproach() const = 0;
    virtual bool IsApproaching() const = 0;
    virtual bool IsWithdrawing() const = 0;
    virtual bool IsFindingSetPoint() const = 0;
    virtual void Approach() = 0;
    virtual void Withdraw() = 0;
    virtual void StepApproach() = 0;
    virtual void StepWithdraw() = 0;
    virtual void Stop() = 0;
    virtual void FineApproach() = 0;
    virtual void FindSetPointProcess() = 0;

    void SetAmplitudeReduction(double lfValue) { m_lfAmplitudeReduction = lfValue; }
    double GetAmplitudeReduction() const { return m_lfAmplitudeReduction; }
    void SetAmplitudeReductionToSlowDown(double lfValue) { m_lfAmplitudeReductionToSlowDown = lfValue; }
    double GetAmplitudeReductionToSlowDown() const { return m_lfAmplitudeReductionToSlowDown; }
    void SetForceThreshold(const CMeasure& threshold) { m_measForceThreshold = threshold; }
    CMeasure GetForceThresholdMeasure() const { return m_measForceThreshold; }
    double GetForceThreshold(const CString& strUnit) const
    {
        return m_measForceThreshold.GetValue(strUnit.GetString());
    }
    // The motor drive follows: the motor voltage x 65536 / 20, clamped to +-32767.
    void SetSpeed(const CMeasure& speed);
    CMeasure GetSpeed() const { return m_measSpeed; }
    int GetSpeedDAC() const { return m_iSpeedDAC; }
    double GetMotorFrequency() const { return m_measSpeed.GetValue("Hz"); }
    double GetStepPeriod() const;
    double GetStepRate() const;
    double GetMotorVoltage() const;
    static double VoltsToSpeed(double lfVolts, const CString& unit);

    // The fine approach's speed, step times, wait time, P and I from the wizard.
    void ApplyFineApproachWizardParameters();
    // An STM approach's values: the preamplifier into the head and into its entry of the heads
    // list when they differ, the current input's offset measured again when input iCurrentInput
    // reads within 1 V of 0, the bias to the board and the scan bar, the scan options' round
    // percent when it differs.
    static void ApplyStmApproachValues(double lfPreamplifierGain, bool bInverted, double lfBiasMillivolts,
                                       double lfRoundPercent, int iCurrentInput);

    // Times and counts are kept in the ranges of the motor panel.
    void SetStepTimeInApproach(int iMs);
    int GetStepTimeInApproach() const { return m_iStepTimeInApproach; }
    void SetWaitTimeInApproach(int iMs);
    int GetWaitTimeInApproach() const { return m_iWaitTimeInApproach; }
    void SetMotorStepTime(int iMs);
    int GetMotorStepTime() const { return m_iMotorStepTime; }
    void SetNumberOfSteps(int iSteps);
    int GetNumberOfSteps() const { return m_iNumberOfSteps; }
    void SetSamplesPerStep(int iSamples) { m_iSamplesPerStep = iSamples < 2 ? 2 : iSamples; }
    int GetSamplesPerStep() const { return m_iSamplesPerStep; }
    // nm of Z change under which the dynamic-mode search ends; thousandths of a DSP volt of the
    // search's set-point step in the other modes.
    void SetLastZIncrement(double lfNanometers) { m_lfLastZIncrement = lfNanometers; }
    double GetLastZIncrement() const { return m_lfLastZIncrement; }
    void SetSetPointIncrement(double lfValue) { m_lfSetPointIncrement = lfValue; }
    double GetSetPointIncrement() const { return m_lfSetPointIncrement; }
    double GetStepApproachP() const { return m_lfStepApproachP; }
    double GetStepApproachI() const { return m_lfStepApproachI; }
    void SetStepApproachP(double lfP) { m_lfStepApproachP = lfP; }
    void SetStepApproachI(double lfI) { m_lfStepApproachI = lfI; }
    bool IsMotorActionRunning() const { return m_bMotorActionRunning; }
    void SetMotorActionRunning(bool bRunning) { m_bMotorActionRunning = bRunning; }
    int GetSavedThreadAction() const { return m_iSavedThreadAction; }
    void SetSavedThreadAction(int iAction) { m_iSavedThreadAction = iAction; }
    // The lateral motors of a head with several motors: 0 off, else the signed direction.
    int GetXDirection() const { return m_iXDirection; }
    int GetYDirection() const { return m_iYDirection; }
    void SetLateralDirections(int iX, int iY)
    {
        m_iXDirection = iX;
        m_iYDirection = iY;
    }

    // GUI thread. Each handshake with the DSP thread is bounded; FALSE (logged, thread action 0,
    // motor off) when the thread did not take the action.
    BOOL StartStepForward();
    BOOL StartStepBackward();
    void StopStep();
    BOOL StartMoveForward();
    void StopMoveForward();
    BOOL StartMoveBackward();
    void StopMoveBackward();
    // Before a motion (bStarting) the SECURE button's warning, and on heads a laser reads the laser
    // on (with its caution); the laser's own switch is allowed or not.
    void SetMotionInterlocks(bool bLaserSwitchAllowed, bool bStarting);
    BOOL RunMotor(bool bStart, bool bForward);
    // Saves the running action and puts the DSP thread into the set-point search.
    BOOL StartFindSetPoint();
    // Ends the search: the DSP thread gets back the action it ran before.
    void StopFindSetPoint();
    // A motion of the engine runs: one it started, or the DSP thread in one of its actions.
    bool IsMotionRunning() const;
    // Stops what the engine started or the DSP thread runs of it, waiting (bounded) for the thread
    // to leave the engine's loop, and switches the motor off; used when a panel or the engine goes
    // mid-motion. The most derived engine's destructor calls it, while the loops still find the
    // whole engine.
    void StopMotion();
    // The board's own step approach, the fine approach: action 7 without saving the running
    // action / action 0, the tip to the line start and the saved action back.
    BOOL StartDspApproach();
    void StopDspApproach();
    BOOL RunDspApproach(bool bStart);
    // The continuous motion of the full automatic approach: on an "STM" head the approach is the
    // board's own (RunDspApproach) and the withdraw the motor's on a "DC Motor" head; on "DC
    // Motor", "Multiple Motor" and "Multiple Piezomotor" heads RunMotor. FALSE, logged, for any
    // other head: nothing moves.
    BOOL ApproachOrWithdraw(bool bForward, bool bStart);
    // A copy of the approach curve, taken under mutex 0; FALSE when the curve could not be had.
    BOOL CopyApproachCurve(CCurve* pTarget);

    // DSP thread.
    void SendApproachParameters();
    void ApproachCurveLoop();
    void MoveBackwardLoop();
    // Action 7: the fine approach's feedback and parameters, then the board's step approach while
    // the action stands (within the continuous bound), fnRound called every round, until the
    // board echoes the step approach, which it does once it has ended it in range: TRUE then.
    // The motor off on every way out.
    BOOL StepAutoApproachLoop(const std::function<void()>& fnRound = {});
    // +1 forward step, -1 backward step, 0 a step of the multi-motor motion's motors.
    void RunStepAction(int iDirection);
    // The motor on (+1 approach, -1 withdraw), driven at the speed, or off; off is also the way
    // out of every loop.
    void DriveMotor(bool bOn, int iDirection);
    // One step: FALSE when the tip's withdraw was not confirmed, and no motor moved.
    BOOL DoStep(int iDirection);
    // The set-point search: the set point goes up (or, in dynamic mode, its magnitude down) until
    // Z stops moving; the result text goes to the panel.
    void FindSetPoint();

    // The approach curve: time (s) against the two approach signals (V) with a grid line per whole
    // volt. Copy it under mutex 0 (LockApproachCurve).
    const CCurve* GetApproachCurve() const { return m_pApproachCurve.get(); }
    int GetApproachSamples() const { return static_cast<int>(m_iSamples); }

    // The names of the approach kinds that the engine tells apart, by the DSP layer's code.
    static constexpr int KIND_DC_MOTOR = 11;
    static constexpr int KIND_MI_INTERFACE = 13;
    static constexpr int KIND_VEECO = 25;
    static constexpr int KIND_MI_INTERFACE_STEPS = 29;
    static constexpr int KIND_MULTIPLE_MOTOR = 19;
    static constexpr int KIND_MULTIPLE_PIEZOMOTOR = 20;
    static constexpr int KIND_MULTIPLE_DC_MOTOR = 22;
    static constexpr int KIND_MULTIPLE_DC_MOTOR_B = 23;
    static constexpr int KIND_PELLUMAR = 24;

    // The approach router: the full-automatic message while the full automatic approach runs,
    // else the ordinary one, to the approach panel.
    void PostApproachMessage(UINT fullAutoMessage, WPARAM wFullAuto, LPARAM lFullAuto, UINT message,
                             WPARAM wParam, LPARAM lParam) const;

protected:
    // Switches the DSP thread to iAction and waits, bounded, for its acknowledgement. Before a
    // motor action the tip is parked at the centre of the scan line.
    BOOL SwitchThreadAction(int iAction, bool bSave);
    void RestoreThreadAction();
    // Ends a motor action: the thread to THREAD_DO_NOTHING (bounded), the tip to the line start.
    void EndMotorAction();
    // Brings Z down to iTargetDAC over iDistance in iTimeMs; nothing when either is 0.
    static void RampZ(int iDistance, int iTimeMs, int iTargetDAC);
    // After a ramp: the feedback on, Z watched iRounds x iSleepMs, the controller sent again.
    static void RestoreFeedbackAfterRamp(int iRounds, DWORD dwSleepMs);
    static void PostZPositionChanged();
    int GetKind() const;
    bool HeadHasMotorApproach() const;
    // The kinds with several motors, and of those the ones whose motors move in counted steps.
    bool IsMultipleMotorKind() const;
    bool IsStepMotorKind() const;
    // The board is not running a step-motor move.
    static bool IsStepMotorMoveDone();
    // A multi-motor motion starts: the DC motors by the motor word, the step motors by a move.
    void DriveMultipleMotors(CDPRam* pDPRam);
    // The step rate, the move's steps and its acceleration steps of a step-counted move.
    void WriteMultipleMotorStepWords(bool bCapAtHalfMove) const;
    // The output off and the drive at 0: how every motion ends.
    void SwitchMotorOff() const;

private:
    void ReadSettings();
    void WriteSettings();
    // A sample of the two approach signals into the curve.
    void AddApproachSample(double lfSeconds);
    void RefillApproachCurve();
    void SetMotorOutput(bool bOn) const;
    static void SetMotorVoltage(int iDac);

    int m_iStepTimeInApproach = 1000;
    int m_iWaitTimeInApproach = 1000;
    double m_lfStepApproachP = 0.0;
    double m_lfStepApproachI = 0.0;
    // The step time the panel keeps, read by the DSP thread's steps.
    std::atomic<int> m_iMotorStepTime{5};
    double m_lfAmplitudeReduction = 0.0;
    double m_lfAmplitudeReductionToSlowDown = 0.0;
    double m_lfLastZIncrement = 0.0;
    double m_lfSetPointIncrement = 0.0;
    CMeasure m_measForceThreshold;
    std::atomic<int> m_iSpeedDAC{0};
    CMeasure m_measSpeed;
    std::atomic<int> m_iXDirection{0};
    std::atomic<int> m_iYDirection{0};
    std::atomic<int> m_iSamplesPerStep{2};
    std::atomic<int> m_iNumberOfSteps{1};
    std::atomic<bool> m_bMotorActionRunning{false};
    std::atomic<int> m_iSavedThreadAction{0};

    std::unique_ptr<CCurve> m_pApproachCurve;
    // The samples of the running approach: seconds and the two signals.
    double m_tlfTime[APPROACH_CURVE_SAMPLES] = {};
    double m_tlfSignal1[APPROACH_CURVE_SAMPLES] = {};
    double m_tlfSignal2[APPROACH_CURVE_SAMPLES] = {};
    std::atomic<int> m_iSamples{0};
    int m_iFirstSample = 0;
};
