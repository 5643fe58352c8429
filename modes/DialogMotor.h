#pragma once

#include <memory>

#include "controls/ButtonMaxMinLevel.h"
#include "controls/NumericColorEdit.h"
#include "data/CurveButtonPreviewWithTools.h"
#include "modes/DialogApproach.h"

class CApproachMotor;
class CCurve;
class CJoystick;

// The motor panel's layout and controls.
inline constexpr UINT IDD_DIALOG_MOTOR = 4300;
inline constexpr int IDC_CHECK_MOVEFOR = 4301;
inline constexpr int IDC_CHECK_MOVEBACK = 4302;
inline constexpr int IDC_BUTTON_STEPBACK = 4303;
inline constexpr int IDC_BUTTON_STEPFOR = 4304;
inline constexpr int IDC_CHECK_FIND_SETPOINT = 4305;
inline constexpr int IDC_CHECK_FINE_APPROACH = 4306;
inline constexpr int IDC_CHECK_FULL_AUTO_APPROACH = 4307;
inline constexpr int IDC_CHECK_FAA_MOVEBACK = 4308;
inline constexpr int IDC_EDIT_STEP_TIME = 4310;
inline constexpr int IDC_EDIT_MOTOR_VOLTAGE = 4311;
inline constexpr int IDC_EDIT_FORCE_DIFFERENCE = 4312;
inline constexpr int IDC_EDIT_LAST_Z_INC = 4313;
inline constexpr int IDC_EDIT_AMP_REDUCTION_TO_SLOW_DOWN = 4314;
inline constexpr int IDC_EDIT_FINE_APPROACH_STEPTIME = 4315;
inline constexpr int IDC_EDIT_FINE_APPROACH_WAIT_TIME = 4316;
inline constexpr int IDC_EDIT_MOTOR_ADVANCED_APPROACH_FEEDBACK_P = 4317;
inline constexpr int IDC_EDIT_MOTOR_ADVANCED_APPROACH_FEEDBACK_I = 4318;
inline constexpr int IDC_STATIC_MOTOR_VOLTAGE = 4320;
inline constexpr int IDC_STATIC_STEP_TIME = 4321;
inline constexpr int IDC_STATIC_MOTOR_FORCE_DIFFERENCE = 4322;
inline constexpr int IDC_STATIC_MOTOR_LAST_Z_INC = 4323;
inline constexpr int IDC_STATIC_AMP_REDUCTION_TO_SLOW_DOWN = 4324;
inline constexpr int IDC_STATIC_BAR_TITLE = 4325;
inline constexpr int IDC_BUTTON_MOTOR_BAR = 4326;
inline constexpr int IDC_STATIC_MOTOR_ADVANCED = 4328;
inline constexpr int IDC_STATIC_FIND_SETPOINT = 4329;
inline constexpr int IDC_MOTOR_APPROACH_FINE_APPROACH_SEPARATOR = 4330;
inline constexpr int IDC_SCROLL_MOTOR_VOLTAGE = 4331;
inline constexpr int IDC_SCROLL_STEPNUMBER = 4332;
inline constexpr int IDC_SCROLL_FORCE_DIFFERENCE = 4333;
inline constexpr int IDC_SCROLL_AMP_REDUCTION_TO_SLOW_DOWN = 4334;
inline constexpr int IDC_SCROLL_LAST_Z_INC = 4335;
inline constexpr int IDC_SCROLL_FINE_APPROACH_STEPTIME = 4336;
inline constexpr int IDC_SCROLL_FINE_APPROACH_WAIT_TIME = 4337;
inline constexpr int IDC_SCROLL_FINE_APPROACH_FEEDBACK_P = 4338;
inline constexpr int IDC_SCROLL_FINE_APPROACH_FEEDBACK_I = 4339;

// The panel of a motor approach: continuous approach and withdraw, single steps, the set-point
// search, the fine approach and the approach engine's parameters, with the Z piezo's position as
// a bar and the approach curve in a preview. The motions run on the DSP thread, which the engine
// commands; the panel keeps the engine's process as its only state and sets its buttons from it.
// The forward step and the full automatic approach are enabled here and run by the single-motor
// panel. GUI thread only.
class CDialogMotor : public CDialogApproach
{
public:
    static constexpr const char* CANNOT_CLOSE_TEXT =
        "Cannot close now. Press 'Stop' first or wait the operation to finish";
    static constexpr const char* LIMITS_TEXT = "Limits exceeded";
    static constexpr const char* NO_THREAD_TEXT = "The acquisition thread did not take the motor command.";
    // The Z bar: green while idle, light green while it follows a motion; its scale's marks.
    static constexpr COLORREF Z_BAR_IDLE_COLOUR = RGB(0, 240, 0);
    static constexpr COLORREF Z_BAR_BUSY_COLOUR = RGB(140, 248, 140);
    static constexpr COLORREF Z_BAR_MARK_COLOUR = RGB(252, 40, 40);

    // The piezo's elongation (the Z the board reads) on the bar, in the idle or the busy colour,
    // and the marks of its ends and middle on the scale beside it (may be null).
    static void DrawElongationBar(CButtonMaxMinLevel& bar, CWnd* pScale, bool bIdle);

    explicit CDialogMotor(UINT nIDTemplate = IDD_DIALOG_MOTOR);
    // A motion still running is stopped first; the step time is written back.
    ~CDialogMotor() override;

    BOOL OnInitDialog() override;
    void OneStepMotion(bool bStep) override;
    // The tips of the step time and of the speed.
    virtual void UpdateStepDistanceTip();
    virtual void UpdateSpeedTip();
    virtual CApproachMotor* GetApproachMotor() const;
    // False while the engine runs the fine approach: the bar then shows it light green.
    virtual bool IsZBarIdle() const;
    virtual void ApplyParameters();
    // Ends a continuous withdraw (its button unticked and pressed) unless that button is exceptId.
    virtual void StopContinuousWithdraw(int iExceptID);
    int GetStepTime() const;

    BOOL StartApproach();
    void StopApproach();
    // Stops a running fine approach (the scan action back) or starts one after the questions.
    void ToggleFineApproach();
    // The approach curve as the preview shows it.
    const CCurve* GetShownApproachCurve() const { return m_pShownApproachCurve.get(); }
    void ToggleWithdraw();
    BOOL ToggleFindSetPoint();
    void EndOperation();
    // The bar green again, redrawn at the current Z with bRedraw.
    void ResetZBar(bool bRedraw);
    CButtonMaxMinLevel& GetZBar() { return m_ZBar; }
    CCurveButtonPreviewWithTools& GetApproachCurvePreview() { return m_ApproachCurvePreview; }
    // The threshold, slow-down and step-time edits show these values; -1 keeps an edit as it is.
    void SetThresholdEdits(double lfThreshold, double lfSlowDown, double lfStepTime);
    // The preview shows a copy of the engine's approach curve, taken under its lock.
    void ShowApproachCurve();
    // The scan mode's labels and thresholds; each mode keeps its own search increment.
    void SetModeLayout();
    void SetDynamicLayout();
    void SetStaticLayout(bool bInitial);
    void SetCurrentLayout();
    // What shows by head, scan mode and the Advanced panel.
    void UpdateLayout();
    // The buttons follow the engine's process.
    virtual void UpdateButtons();
    // The speed as the edit shows it: the "Multiple Motor" type shows the engine's steps in length.
    double GetSpeedValue() const;
    void SetSpeedValue(double lfValue);
    // The speed as the edit shows it.
    double ShownSpeedOf(double lfValue) const;
    // The step-motor heads show their speed in steps as a length a second.
    bool ShowsSpeedInLength() const;
    // The speed follows a throttle position in [-1, 1]: from the edit's maximum down to half of it.
    void ApplyThrottle(double lfThrottle);
    const char* GetRuntimeClassName() const override { return "CDialogMotor"; }

protected:
    // The multi-motor panels: the controls every motor panel has, none of the one-motor panel's
    // buttons, and no collapsible panels.
    CDialogMotor(UINT nIDTemplate, bool bMultipleMotorLayout);
    CNumericColorEdit* GetSpeedEdit() const { return m_pEditMotorSpeed.get(); }
    CNumericColorEdit* GetStepTimeEdit() const { return m_pEditStepTime.get(); }
    // The step-approach edits: motor time, wait time, P and I.
    CNumericColorEdit* GetStepApproachEdit(int i) const;
    bool IsSettingEdits() const { return m_bSettingEdits; }
    void SetSettingEdits(bool bSetting) { m_bSettingEdits = bSetting; }
    // The engine's step mode makes the approach the board's own steps.
    bool RunsStepAutoApproach() const;
    void PauseGamepad();
    void ResumeGamepad();
    void OnCancel() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnFineApproach();
    void OnDestroy();
    void OnPaint();
    void OnMoveForward();
    void OnMoveBack();
    void OnStepBack();
    void OnFindSetPoint();
    LRESULT OnApproachNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnLimitsExceeded(WPARAM wParam, LPARAM lParam);
    LRESULT OnStepDone(WPARAM wParam, LPARAM lParam);
    LRESULT OnCurveUpdate(WPARAM wParam, LPARAM lParam);
    LRESULT OnZPositionChanged(WPARAM wParam, LPARAM lParam);
    // A value being typed: the speed and the search increment reach the engine at once, and in
    // dynamic mode the slow-down reduction follows the stop reduction.
    LRESULT OnNumericChanged(WPARAM wParam, LPARAM lParam);
    // A value entered or left: snapped to its multiples where it has them, then the engine takes
    // every edit.
    LRESULT OnNumericCommitted(WPARAM wParam, LPARAM lParam);
    // A scroll bar stepped its edit: the thresholds go to the engine at once.
    LRESULT OnNumericScrolled(WPARAM wParam, LPARAM lParam);
    LRESULT OnJoystickAxis(WPARAM wParam, LPARAM lParam);
    LRESULT OnJoystickR1(WPARAM wParam, LPARAM lParam);
    LRESULT OnJoystickR2(WPARAM wParam, LPARAM lParam);
    LRESULT OnPanelsResized(WPARAM wParam, LPARAM lParam);

    // The Z piezo's position (the scan's current Z) on the bar over the converter's range, in the
    // colour of the bar's state, and the centre and ends marked red on the scale beside it.
    void DrawZBar();
    // The Z gain question's do-not-ask-again answer, which this panel keeps for itself.
    bool* GetDoNotAskZGain() { return &m_bDoNotAskZGain; }

    DECLARE_MESSAGE_MAP()

private:
    // The questions before an approach; false when the user said No.
    bool ConfirmApproach();
    void StopMotions();
    int GetKind() const;
    // The motor-frequency kind steps its times by whole motor periods.
    void UpdateStepMultiples();
    // The thresholds of the edits into the engine, by scan mode.
    void ApplyThresholds();
    // A control shown or hidden by the layout; one inside a collapsed panel only changes whether
    // the panel shows it again.
    void ShowLayoutControl(int nID, bool bShow);
    CNumericColorEdit* EditOf(LPARAM lParam) const;

    std::unique_ptr<CNumericColorEdit> m_pEditStepTime;
    std::unique_ptr<CNumericColorEdit> m_pEditMotorSpeed;
    std::unique_ptr<CNumericColorEdit> m_pEditForceDifference;
    std::unique_ptr<CNumericColorEdit> m_pEditLastZIncrement;
    std::unique_ptr<CNumericColorEdit> m_pEditAmplitudeReductionToSlowDown;
    std::unique_ptr<CNumericColorEdit> m_pEditStepApproachMotorTime;
    std::unique_ptr<CNumericColorEdit> m_pEditStepApproachWaitTime;
    std::unique_ptr<CNumericColorEdit> m_pEditStepApproachP;
    std::unique_ptr<CNumericColorEdit> m_pEditStepApproachI;
    CCurveButtonPreviewWithTools m_ApproachCurvePreview;
    bool m_bDoNotAskZGain = false;
    CButtonMaxMinLevel m_ZBar;
    // The panel sets its edits itself: their change notices are not the user's typing.
    bool m_bSettingEdits = false;
    std::unique_ptr<CCurve> m_pShownApproachCurve;
    const bool m_bMultipleMotorLayout = false;
};
