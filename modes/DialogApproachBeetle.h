#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "controls/NumericColorEdit.h"
#include "dsp/DspInertialWords.h"
#include "foundation/CommonThread.h"
#include "modes/DialogApproach.h"
#include "platform/ui/ComboBox.h"

class CChannel;
class CMicro;

// The notices of an inertial motion, posted by its watcher to the panel.
inline constexpr UINT WM_MOTION_THREAD_FINISHED = 0x8015;
inline constexpr UINT WM_MOTION_IN_RANGE = 0x8024;
inline constexpr UINT WM_MOTION_STEPS_DONE = 0x8025;
inline constexpr UINT WM_REAR_CLAMP_LIMIT = 0x80D4;
// To the panel from itself, from any thread: the gamepad's slow-mode light is to be set again.
inline constexpr UINT WM_REFRESH_TURBO_LED = 0x8113;

// The approach panel of heads whose coarse approach is an inertial slider or an inch-walker: the
// board makes the waveform from a block of parameters the panel writes, and a watcher thread
// follows the board's word 2 until the steps are done, the set point is reached or the rear
// clamp limit comes. Every end leaves the board's action at DO_NOTHING. GUI thread, but for the
// watcher, which reads only word 2 and writes only the board's action.
class CDialogApproachBeetle : public CDialogApproach
{
public:
    // Direction codes; the axis is the absolute value.
    enum Direction_t
    {
        DIRECTION_NONE = 0,
        DIRECTION_PLUS_X = 1,
        DIRECTION_PLUS_Y = 2,
        DIRECTION_WITHDRAW = 3,
        DIRECTION_CLOCKWISE = 4,
    };
    // Movement modes, as the radios give them.
    enum MovementMode_t
    {
        MODE_STEP = 0,
        MODE_CONTINUOUS = 1,
        MODE_STEP_AND_CONTINUOUS = 2,
    };
    // The board's word 2 during a motion, and the host's answers.
    static constexpr int WORD2_IN_RANGE = DSP_INERTIAL_IN_RANGE;
    static constexpr int WORD2_STEPS_DONE = DSP_INERTIAL_STEPS_DONE;
    static constexpr int WORD2_REAR_CLAMP = DSP_INERTIAL_REAR_CLAMP;
    // A motion that never reports its end stops after an hour, as a steps-done end.
    static constexpr int MOTION_TIMEOUT_MS = 60 * 60 * 1000;
    static constexpr int CLAMP_DAC_OUTPUT = 4;
    static constexpr int CLAMP_RELEASED_DAC = 18567;
    static constexpr int INCH_WALKER_MAX_AMPLITUDE_V = 45;
    // Bound of the wait for the acquisition thread to take the fine approach.
    static constexpr DWORD FINE_APPROACH_START_BOUND_MS = 5000;
    static constexpr const char* CANNOT_CLOSE_TEXT =
        "Cannot Close now. Press 'Stop' first or wait the operation to finish";
    static constexpr const char* IN_RANGE_TEXT = "In Range";
    static constexpr const char* REAR_CLAMP_TEXT = "Rear clamp limit reached";
    static constexpr const char* INCH_WALKER_GAIN_TEXT =
        "XY gain must be set to maximum for Inch Walker approach.";
    static constexpr const char* CONTINUOUS_APPROACH_WARNING =
        "Warning.\nIt is highly recommended to use \"Step\" or \"Fine approach\".\nIn other case you can "
        "destroy your tip.\nDo you want to cancel?";

    struct DirectionAvailability_t
    {
        bool bX = false;
        bool bY = false;
        bool bZ = false;
        bool bRotation = false;
    };

    static constexpr int PANEL_WIDTH = 216;
    static constexpr int PANEL_HEIGHT = 346;
    // Where the parameter rows begin and end, and the controls below them begin, in dialog units.
    static constexpr int ROWS_TOP = 94;
    static constexpr int ROWS_BOTTOM = 196;
    static constexpr int ADVANCED_TOP = 200;

    CDialogApproachBeetle();
    // A motion still running is ended first, the board left at DO_NOTHING.
    ~CDialogApproachBeetle() override;

    BOOL OnInitDialog() override;
    void InitControls() override;
    // The inertial and positioner kinds move through an output channel or the positioner of
    // their own, not through the X/Y high-voltage outputs.
    bool UsesXYOutputs() const override;
    const char* GetRuntimeClassName() const override { return "CDialogApproachBeetle"; }

    static DirectionAvailability_t GetDirectionAvailability(const CString& strKind);
    // The largest amplitude of the kind, in volts (arbitrary units for "Inertial").
    double GetMaxAmplitude(bool bAutomaticGains) const;
    int GetApproachKindNumber() const;
    double GetMotionFrequency() const;
    double GetMotionSlowFrequency() const;
    double GetStepsDurationMs() const;
    bool IsFineApproach() const { return m_bFineApproach; }
    double GetFineApproachWaitTime() const { return m_lfFineWaitTime; }
    double GetFineApproachWithdrawTime() const { return m_lfFineWithdrawTime; }
    double GetFineApproachP() const { return m_lfFineP; }
    double GetFineApproachI() const { return m_lfFineI; }
    int GetFineApproachSteps() const { return m_iFineSteps; }
    int GetFineApproachDirection() const { return m_iFineDirection; }
    void SetFineApproachParameters(double lfWaitTime, double lfWithdrawTime, double lfP, double lfI,
                                   int iSteps);

    // What the acquisition thread's fine approach reads and asks of the panel, from its own thread:
    // the fine approach's gains, steps and settling, and the block of its direction.
    double GetApproachP() const override { return m_lfFineP; }
    double GetApproachI() const override { return m_lfFineI; }
    int GetNumberOfSteps() const override { return m_iFineSteps; }
    int GetSettleTime() const override { return static_cast<int>(m_lfFineWaitTime); }
    void StartStepApproach() override { WriteMotionParameters(m_iFineDirection); }
    // The fine approach of an "Attocube" head steps the positioner between withdrawals of the
    // board: the thread withdraws at the fine approach's withdraw time, grounds and sets the axes
    // around each burst of steps and waits the bursts' own time.
    CString GetPositioner() const override;
    double GetApproachSpeed() const override
    {
        return m_bAttocubeKind ? m_lfFineWithdrawTime.load() : CDialogApproach::GetApproachSpeed();
    }
    int GetApproachStepTime() const override
    {
        return m_bAttocubeKind ? static_cast<int>(GetStepsDurationMs())
                               : CDialogApproach::GetApproachStepTime();
    }
    BOOL SendAxisCommand(const CString& strCommand, const CString& strArgument) override;
    BOOL MakeSteps() override;
    int GetMovementMode() const { return m_iMovementMode; }
    int GetCurrentDirection() const { return m_iCurrentDirection; }
    // The icon a rotation button shows: the turning arrow, or its cancel while the rotation runs.
    UINT GetRotationIcon(bool bClockwise) const { return m_tnRotationIcons[bClockwise ? 0 : 1]; }
    CString GetWaveKind() const { return m_strWaveKind; }
    CChannel* GetOutputChannel() const { return m_pOutputChannel; }
    bool AreClampsReleased() const { return m_bClampsReleased; }
    // A motion runs: the watcher runs, the acquisition thread runs the fine approach, or a leg of
    // the fast-response mode runs.
    bool IsMoving() const;
    bool IsFastResponseMode() const { return m_bFastResponse; }
    // The acquisition thread stops, so that no data comes, and a thread of the panel's own starts
    // each direction at once; off, the acquisition thread gets its action back.
    void SetFastResponseMode(bool bOn);
    // The direction the fast-response thread is to move in next; 0 stops it.
    void RequestFastDirection(int iDirection);

    void StartMotion(int iDirection);
    // The scan's long-time Z stabilisation: one Z step in Step mode, true away from the sample,
    // waited for within the steps' duration and ONE_STEP_MARGIN_MS; the board is left at rest.
    void OneStepMotion(bool bWithdraw) override;
    static constexpr int ONE_STEP_MARGIN_MS = 2000;
    void EndMotion(bool bRestartThread, bool bWithdraw);
    // One leg of a motion: the block, then the board's inertial action.
    void StartMove(int iDirection);
    // The block of the direction; 0 rewrites the block of the running motion when this panel
    // started it.
    virtual void WriteMotionParameters(int iDirection);
    // Rewrites the block while the board runs an inertial motion, so that a change applies at once.
    void RefreshParametersWhileMoving();
    void UpdateAmplitudeLimit();
    void ToggleClamps();
    // The frequency follows a gamepad throttle in [-1, 1]: 2500 Hz at -1 down to 25 Hz at +1; a
    // fixed frequency stays.
    void ApplyThrottle(double lfThrottle);
    // The board fits the Z offset; the control unit takes it.
    void FitZOffset();
    // The button of a direction code; null for another code.
    CWnd* GetDirectionButton(int iDirection) const;
    // The direction's button ticked and its motion started, or unticked and the motion ended,
    // without the button's own checks.
    void PressDirectionButton(int iDirection, bool bPress);
    // The value a gamepad stick scales, taken as the stick leaves its centre: stick 1, or 2 for
    // any other number.
    double GetStickReference(int iStick) const
    {
        return iStick == 1 ? m_lfStickReference1 : m_lfStickReference2;
    }
    void SetStickReference(int iStick, double lfValue);
    // The gamepad's Start held slows a motion to a fifth of its frequencies.
    static constexpr double GAMEPAD_SLOW_FACTOR = 0.2;
    // A stick within this of its centre, or on a diagonal, moves nothing.
    static constexpr int STICK_CENTRE_ZONE = 1000;
    static constexpr double STICK_FULL_DEFLECTION = 10000.0;
    static constexpr const char* ATTOCUBE_NOT_FOUND_TEXT = "Attocube electronics not found";
    // A positioner's steps are over this long after their own time.
    static constexpr int ATTOCUBE_STEPS_MARGIN_MS = 10;
    static constexpr const char* STICK_IN_AUTO_APPROACH_TEXT =
        "Use of sticks is not allowed in \"Auto Approach\" mode";

protected:
    // A panel of the kind given, its settings in the section given (empty: the kind's own), its
    // window with the extra controls and of the height given, in dialog units. With a gap, every
    // control from the amplitude limit down (ADVANCED_TOP, the extra ones too) lies that much lower.
    CDialogApproachBeetle(UINT nIDTemplate, const CString& strKind, const CString& strSection,
                          const std::vector<UnitItem_t>& arrExtraItems, int iHeight, int iAdvancedGap = 0);
    // What the coarse XY panel changes of the inertial panel's behaviour.
    virtual bool IsCoarseXYPanel() const { return false; }
    // The direction code a button's code stands for (the coarse panel's axis signs turn it).
    virtual int ApplyAxisSigns(int iDirection) const { return iDirection; }
    // A motion starts (true) or has ended.
    virtual void OnMotionRunning(bool /*bRunning*/) {}
    // The slow frequency of a motion the gamepad drives, from any thread.
    virtual double GetGamepadSlowFrequency(double lfSlowFrequency) const { return lfSlowFrequency; }
    // The settings key of the wave kind.
    virtual const char* GetWaveKindKey() const { return "Approach kind"; }
    const CString& GetSettingsSection() const { return m_strSection; }
    void SetSettingsSection(const CString& strSection) { m_strSection = strSection; }
    void SetClosing() { m_bClosing = true; }
    CNumericColorEdit* GetAmplitudeEdit() const { return m_pEditAmplitude.get(); }
    CNumericColorEdit* GetStepsNumberEdit() const { return m_pEditStepsNumber.get(); }
    // The movement mode's radio from the section's "Approach movement mode", and written back.
    void ReadMovementModeSetting(const CString& strSection);
    void WriteMovementModeSetting(const CString& strSection) const;
    void SaveSettings();
    bool IsChecked(int nID) const;
    void Show(int nID, bool bShow);
    void CheckRadio(int nFirstID, int nLastID, int nCheckID);
    void OnOK() override;
    void OnCancel() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnClose();
    void OnDestroy();
    void OnDirectionButton(UINT nID);
    void OnMovementMode(UINT nID);
    // The wave by its stored name, which also gives its number.
    void SetWaveKind(const CString& strWaveKind);
    void OnWaveKind(UINT nID);
    void OnPolarity(UINT nID);
    void OnAmplitudeLimit();
    void OnAbsoluteValueInStop();
    void OnOutputChannelChanged();
    // An axis list of the positioner changed: its microscope axis moves with that controller axis,
    // or with none, and its buttons follow.
    void OnAttocubeAxisChanged(UINT nID);
    void OnReleaseClamps();
    void OnFineApproach();
    void OnFastResponse();
    void OnFineApproachSettings();
    void OnFitZOffset();
    LRESULT OnMotionThreadFinished(WPARAM wParam, LPARAM lParam);
    LRESULT OnMotionInRange(WPARAM wParam, LPARAM lParam);
    // The acquisition thread's fine approach found the surface.
    LRESULT OnApproachNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnMotionStepsDone(WPARAM wParam, LPARAM lParam);
    LRESULT OnRearClampLimit(WPARAM wParam, LPARAM lParam);
    LRESULT OnNumericChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnJoystickAxis(WPARAM wParam, LPARAM lParam);
    // Start pressed or let go: the running motion takes the slowed or the full frequencies.
    LRESULT OnJoystickStart(WPARAM wParam, LPARAM lParam);
    LRESULT OnRefreshTurboLed(WPARAM wParam, LPARAM lParam);
    LRESULT OnJoystickStick(WPARAM wParam, LPARAM lParam);
    // The inch-walker's clamps follow the gamepad's tenth button.
    LRESULT OnJoystickButton10(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    static UINT MotionThreadProc(CCommonThread* pThread);
    static UINT FastResponseThreadProc(CCommonThread* pThread);
    // One pass of the watcher: the notice that ends the motion, or 0.
    static UINT MotionThreadStep(CDialogApproachBeetle* pPanel, ULONGLONG ulElapsedMs, int iTimeoutMs);
    static int DirectionOfButton(UINT nID);
    static int GamepadButtonControl(UINT message);
    // A positioner's steps end by their time, the board's motions when the board says so or
    // at the bound.
    bool IsPositionerTimed() const;
    int GetMotionTimeoutMs(int iBoardBoundMs) const;
    // The positioner controller: its version shown and its voltage and frequency sent, or the
    // panel hidden when no controller answered.
    void InitAttocube();
    // "prefix axis suffix" to each of X, Y and Z that has a positioner, in this order.
    void SendAttocubeCommand(const CString& strPrefix, const CString& strSuffix) const;
    // The amplitude as "setv", the frequency as "setf"; another edit sends nothing.
    void SendAttocubeEditValue(const CNumericEdit* pEdit) const;
    // One move of the direction's axis: "stepd" towards plus, "stepu" towards minus, the count or
    // "c" when continuous.
    void SendAttocubeStep(int iDirection);
    // The stabilisation's step sets the controller's axes 1 to 3 whatever the axes say.
    static void SendAttocubeFixedAxes(const char* pszMode);
    // Start held alone on the gamepad (for the fast frequency: no letter button held with it).
    bool IsGamepadSlowMode(bool bFastFrequency) const;
    // The light beside the frequency the gamepad slows (the slow one where it shows) is lit while
    // Start is held and the board runs an inertial motion. GUI thread.
    void RefreshTurboLed();
    void PostTurboLedRefresh() const;
    // The edit a stick scales: the amplitude, the slow frequency or the frequency, by kind.
    CNumericColorEdit* GetStickSpeedEdit() const;
    void SetStickSpeed(CNumericColorEdit* pEdit, double lfValue);

    // The common end of "In Range", from the watcher and from the fine approach.
    void ReportInRange();
    // The "Fine approach" box's rule: on, the motion steps and does not approach automatically.
    void ApplyFineApproach();
    void LoadKindSettings();
    void SaveKindSettings();
    void ApplyKindLayout();
    void FillOutputChannelCombo();
    void UpdateDirectionButtons();
    // The stop condition's tip names the feedback channel, with or without its absolute value.
    void UpdateAbsoluteValueTip();
    void UpdateRotationIcon(bool bClockwise);
    // Both rotation buttons' icons, on a kind that shows them.
    void UpdateRotationIcons();
    void DestroyRotationIcons();
    void ReleaseOtherDirectionButtons(int iKeep);
    void DisableDirectionButtons(int nKeepID);
    void EnableDirectionButtons();
    void ResetDirectionButtonTexts();
    void EnableMotionSettings(bool bEnable);
    void ReadMovementMode();
    void EnableStepsNumber();
    bool IsOnlyPositive() const;
    bool IsOnlyNegative() const;
    bool CheckInchWalkerGain() const;
    // While the slider approaches, the laser switch is locked, and an automatic approach, which
    // stops on the laser's signal, turns the laser on first.
    void SetMotionInterlocks(bool bLaserSwitchAllowed, bool bStarting);
    // The edits' values into the copies the block is written from, on the GUI thread.
    void TakeMotionValues();
    // The inputs' readings the board sends during a motion go to the input channels; while the
    // photodiode was being tuned, the panels are told at most every 200 ms.
    void RelayMailboxReadings();
    // The board's inertial motion ended: DO_NOTHING acknowledged, or logged when it is silent.
    static void StopBoardMotion();
    // Before a motion: the XY gain at its maximum where the gains follow the scan, and a running
    // withdrawal ended (and remembered, so that the motion's end withdraws again).
    void PrepareOutputsForMotion(CMicro* pMicro);

    CString m_strKind;
    int m_iKindNumber = -1;
    bool m_bPolarityKind = false;
    bool m_bOnlyPositiveKind = false;
    bool m_bFixedWaveKind = false;
    bool m_bSlowFrequencyKind = false;
    bool m_bAttocubeKind = false;
    bool m_bAmplitudeStickKind = false;
    bool m_bBoardPolarityKind = false;
    bool m_bCoarseXYKind = false;
    bool m_bChannelOutputKind = false;
    double m_lfStickReference1 = 0.0;
    double m_lfStickReference2 = 0.0;
    // The wave as stored, and its number in the board's block (0, the ramp, for an unknown name):
    // the acquisition thread reads the number while the panel may change the wave.
    CString m_strWaveKind;
    std::atomic<int> m_iWaveNumber{0};
    CString m_strSection;
    bool m_bWithdrawalRestored = false;
    CComboBox m_comboOutputChannel;
    std::unique_ptr<CNumericColorEdit> m_pEditAmplitude;
    std::unique_ptr<CNumericColorEdit> m_pEditDelayTime;
    std::unique_ptr<CNumericColorEdit> m_pEditInitialDelay;
    std::unique_ptr<CNumericColorEdit> m_pEditFrequency;
    std::unique_ptr<CNumericColorEdit> m_pEditSlowFrequency;
    std::unique_ptr<CNumericColorEdit> m_pEditStepsNumber;
    std::unique_ptr<CNumericColorEdit> m_pEditWithdrawSpeed;
    std::unique_ptr<CNumericColorEdit> m_pEditMaxAmplitude;
    CCommonThread m_thread{"Approach Beetle"};
    // What the block is written from: the acquisition thread writes it during a fine approach.
    struct MotionValues_t
    {
        std::atomic<double> lfAmplitude{0.0};
        std::atomic<double> lfFrequency{0.0};
        std::atomic<double> lfSlowFrequency{0.0};
        std::atomic<double> lfDelayTime{0.0};
        std::atomic<double> lfInitialDelay{0.0};
        std::atomic<double> lfWithdrawSpeed{0.0};
        std::atomic<double> lfSteps{0.0};
    };
    MotionValues_t m_motion;
    std::atomic<int> m_iMovementMode{MODE_STEP};
    std::atomic<bool> m_bAutoApproach{false};
    std::atomic<int> m_iCurrentDirection{0};
    UINT m_tnRotationIcons[2] = {0, 0};
    std::atomic<bool> m_bResumePhotodiodeTuning{false};
    ULONGLONG m_ulLastRelay = 0;
    CChannel* m_pOutputChannel = nullptr;
    bool m_bClosing = false;
    bool m_bInitialised = false;
    bool m_bClampsReleased = false;
    std::atomic<bool> m_bAbsoluteValueInStop{false};
    // The ticked polarity radio, kept for the block's writers on other threads.
    std::atomic<int> m_nPolarityRadio{0};
    // The fine approach, read by the acquisition thread while it runs it.
    std::atomic<bool> m_bFineApproach{false};
    std::atomic<double> m_lfFineWaitTime{0.0};
    std::atomic<double> m_lfFineWithdrawTime{0.0};
    std::atomic<double> m_lfFineP{0.0};
    std::atomic<double> m_lfFineI{0.0};
    std::atomic<int> m_iFineSteps{0};
    std::atomic<int> m_iFineDirection{0};
    // The fast-response mode: the GUI thread writes the requested direction, its thread the current.
    std::atomic<bool> m_bFastResponse{false};
    std::atomic<int> m_iFastRequested{0};
    std::atomic<int> m_iFastCurrent{0};
    bool m_bThreadWasRunning = false;
    bool m_bFineWasOn = false;
    int m_iSavedThreadAction = 0;
};
