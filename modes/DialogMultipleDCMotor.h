#pragma once

#include <functional>
#include <memory>

#include "modes/DialogMultipleMotor.h"
#include "platform/ui/ComboBox.h"

class CApproachMultipleMotor;

// To the panel itself: the step count goes back to one after a stabilisation step.
inline constexpr UINT WM_RESET_STEP_COUNT = 0x80D2;

// The approach panel of heads with three Z DC motors and two lateral ones ("Multiple DC Motor",
// "Multiple DC Motor B", "Pellumar"): continuous withdraw and approach with the ticked Z motors,
// one Z motor alone, X and Y, the step or fast automatic approach and the set-point search. The
// Pellumar head's limit switches block the buttons of the way they closed. The motions run on the
// DSP thread; the panel keeps the engine's process as its only state. GUI thread only.
class CDialogMultipleDCMotor : public CDialogMultipleMotor
{
public:
    static constexpr const char* SECTION = "Multiple Motor Approach";
    static constexpr const char* FAST_APPROACH_WARNING =
        "Warning:\nFast approach without controlling could destroy your tip.\nContinue anyway?";
    // The Pellumar head's limit switches, as the board reports them.
    static constexpr BYTE LIMIT_X_PLUS = 0x80;
    static constexpr BYTE LIMIT_X_MINUS = 0x40;
    static constexpr BYTE LIMIT_Y_PLUS = 0x20;
    static constexpr BYTE LIMIT_Y_MINUS = 0x10;
    static constexpr BYTE LIMIT_Z_PLUS = 0x08;
    static constexpr BYTE LIMIT_Z_MINUS = 0x04;
    static constexpr UINT_PTR LIMIT_TIMER = 43541;
    static constexpr UINT LIMIT_POLL_MS = 1000;
    static constexpr const char* PELLUMAR_SECTION = "Pellumar settings";
    static constexpr const char* CENTER_QUESTION = "Are you sure that you want to center the XY position?";
    static constexpr const char* Z_GAIN_QUESTION =
        "Z gain should be set to maximum. Do you want to change it?";
    static constexpr const char* CENTER_TIME_TEXT =
        "Time exceeded. Please, check that Motor Voltage is not too low";

    CDialogMultipleDCMotor();
    // A motion still running ends, motors off, before the panel goes; the speed is kept.
    ~CDialogMultipleDCMotor() override;

    BOOL OnInitDialog() override;
    void OneStepMotion(bool bApproach) override;
    void UpdateStepDistanceTip() override {}
    void UpdateSpeedTip() override {}
    void ApplyParameters() override;
    void UpdateButtons() override;
    const char* GetRuntimeClassName() const override { return "CDialogMultipleDCMotor"; }

    // The board makes a step every whole number of samples, at least 2: the samples per step of a
    // speed at the sampling frequency, the previous count kept for a speed of 0 or below.
    static int SamplesPerStep(double lfSamplingHz, double lfSpeed, int iPrevious);
    // "Limit reached: " and the closed switches, " X+" to " Z-", then "."; "Limit reached." for none.
    static CString ComposeLimitText(BYTE byFlags);
    BYTE GetLimitFlags() const { return m_byLimitFlags; }
    int GetStepCount() const;

protected:
    void OnZ1Plus();
    void OnZ1Minus();
    void OnZ2Plus();
    void OnZ2Minus();
    void OnZ3Plus();
    void OnZ3Minus();
    void OnWithdraw();
    void OnApproach();
    void OnXPlus();
    void OnXMinus();
    void OnYPlus();
    void OnYMinus();
    void OnAutoApproach();
    void OnStepMotion();
    void OnLaserPower();
    void OnFindSetPointButton();
    // The Pellumar head's X-Y position to the centre the two detection channels read.
    void OnCenter();
    void OnTimer(UINT_PTR nIDEvent);
    void OnDestroy();
    LRESULT OnLimitReached(WPARAM wParam, LPARAM lParam);
    LRESULT OnMotionLimits(WPARAM wParam, LPARAM lParam);
    LRESULT OnMotionStepDone(WPARAM wParam, LPARAM lParam);
    LRESULT OnParameterCommitted(WPARAM wParam, LPARAM lParam);
    LRESULT OnParameterScrolled(WPARAM wParam, LPARAM lParam);
    LRESULT OnResetStepCount(WPARAM wParam, LPARAM lParam);
    // The control unit's laser output switched: "Laser power" shows it on SNOM heads.
    LRESULT OnLaserSwitchChanged(WPARAM wParam, LPARAM lParam);
    // A gamepad button clicks the motor button it stands for.
    LRESULT ForwardGamepad(UINT message, WPARAM wParam);

    DECLARE_MESSAGE_MAP()

    CApproachMultipleMotor* GetEngine() const;
    // The automatic approach of the ticked Z motors: the board's steps, or a continuous motion.
    void RunAutoApproach(bool bStep);
    void ClearMotorDirections();
    // The Z motors whose boxes are ticked, towards the sample or away.
    void SetZMotorsFromChecks(bool bApproach);
    // The chosen motors move, by steps or until stopped; false, told, when the thread did not take it.
    bool StartPanelMotion(bool bStep);
    void EndPanelMotion();
    bool ConfirmFastApproach();
    // The speed made one the board can make: fs / n, or a scroll step's neighbour.
    virtual void QuantiseSpeed();
    virtual void StepSpeed();
    // The speed, the step count and the step approach's values into the engine.
    void ApplyMotorParameters();
    void SetPanelSamplesPerStep(int iSamples) { m_iSamplesPerStep = iSamples; }
    int GetPanelSamplesPerStep() const { return m_iSamplesPerStep; }
    // The motor buttons move in step motions: "Step motion" ticked.
    virtual bool IsStepMotionChosen() const;
    // The fast approach's do-not-ask-again answer, which each kind of panel keeps for itself.
    virtual bool* GetDoNotAskFastApproach();

private:
    static bool IsPellumarHead();
    // Z1 to Z3 and the continuous Withdraw and Approach: the chosen motors move until unticked.
    void OnZButton(int nID);
    void OnLateralButton(int nID);
    // A motor button's motion: ticked, prepare sets the engine's directions (false refuses) and
    // the motion starts, keeping the process while it runs; unticked, the motion ends.
    void RunButtonMotion(int nID, int iProcess, const std::function<bool(CApproachMultipleMotor&)>& prepare);
    // A withdraw in progress goes on, the board's word 6 within the thread's bound.
    static void KeepWithdrawing();
    bool StartPanelMotion();
    // The step count follows the speed and step time, or the step time the step count.
    void LinkStepCountAndTime(const CNumericEdit* pChanged);
    void ReadLimitSwitches();
    void InitPellumarControls();
    void WritePellumarSettings();
    // The button a limit blocks, or 0 when none does.
    BYTE LimitOf(int nID) const;

    std::unique_ptr<CNumericColorEdit> m_pEditStepCount;
    std::unique_ptr<CNumericColorEdit> m_pEditCenterX;
    std::unique_ptr<CNumericColorEdit> m_pEditCenterY;
    CComboBox m_comboDetectX;
    CComboBox m_comboDetectY;
    BYTE m_byLimitFlags = 0;
    int m_iSamplesPerStep = 2;
    // The speed as the last quantisation left it: a scroll step that keeps n moves n by one.
    double m_lfLastSpeed = 0.0;
};
