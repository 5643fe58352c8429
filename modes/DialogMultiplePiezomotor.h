#pragma once

#include <memory>
#include <vector>

#include "controls/ButtonMaxMinLevel.h"
#include "modes/DialogMultipleDCMotor.h"
#include "platform/ui/SliderCtrl.h"

class CApproachMultiplePiezomotor;
class CBaseMultiplePiezomotor;

// The approach panel of the "Multiple Piezomotor" heads: the ticked Z piezo motors moved slowly
// by the board (continuously or one step motion, at a speed the board can make), their fast moves
// and those of the laser's and photodiode's motors run by the piezo-motor box (counted or until
// unticked), the two automatic approaches and the box's limit switch. GUI thread only.
class CDialogMultiplePiezomotor : public CDialogMultipleDCMotor
{
public:
    CDialogMultiplePiezomotor();

    BOOL OnInitDialog() override;
    void UpdateButtons() override;
    const char* GetRuntimeClassName() const override { return "CDialogMultiplePiezomotor"; }

    // The slow speeds in µm/s the board can make at the sampling frequency with steps of k µm:
    // k fs / n for n = 2, 3, ... ascending, down to the first at or below 1 µm/s.
    static std::vector<double> AllowedSpeeds(double lfStepUm, double lfSamplingHz);
    // The allowed speed nearest the typed one; the slower wins a tie.
    static double NearestAllowedSpeed(const std::vector<double>& arrAllowed, double lfSpeed);

    // The photodiode's two signals in their channels' units and its sum as a bar, from raw readings.
    void ShowPhotodiodeSignals(int iChannel1, int iChannel2, int iSum);
    // The photodiode panel's readings of a tune, shown on the approach panel when it is this one on a
    // "Multiple Piezomotor" head.
    static void ShowPhotodiodeSignalsOfTune(int iChannel1, int iChannel2);
    // At each look of a counted fast move at the box's count, during a photodiode tune: the
    // photodiode panel shows its readings and the Z bars read Z again.
    static void ShowTuneDuringCountedMove();
    CButtonMaxMinLevel& GetSumLevel() { return m_sumLevel; }

protected:
    bool* GetDoNotAskFastApproach() override;
    // The slow Withdraw and Approach run on; the Step buttons make the step motions.
    bool IsStepMotionChosen() const override { return false; }
    void QuantiseSpeed() override;
    void StepSpeed() override { QuantiseSpeed(); }
    void OnSlowStep(int nID);
    void OnSlowWithdrawStep();
    void OnSlowApproachStep();
    void OnFastButton(int nID);
    void OnAutoApproachButton();
    void OnStepApproachButton();
    void OnStepMotionFast();
    void OnLimitSwitch();
    void OnDestroy();
    LRESULT OnPhotodiodeTune(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    CApproachMultiplePiezomotor* GetPiezoEngine() const;
    static CBaseMultiplePiezomotor* GetBox();
    // The fine approach's settings and the fast moves become panels that fold away.
    void FoldGroups();
    void ClearPhotodiodeSignals();
    // The readouts are enabled only while the tune streams them.
    void EnablePhotodiodeSignals(bool bEnable);
    static void RedrawPhotodiodePanel();

    CSliderCtrl m_sliderFastSpeed;
    CButtonMaxMinLevel m_sumLevel;
    std::unique_ptr<CNumericColorEdit> m_pEditStepsFast;
    std::vector<double> m_arrAllowedSpeeds;
};
