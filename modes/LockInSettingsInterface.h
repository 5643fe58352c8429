#pragma once

#include <array>
#include <memory>

#include "controls/NumericColorEdit.h"
#include "platform/ui/SliderCtrl.h"
#include "platform/win/Types.h"

class CCommonLockIn;
class CNumericEdit;
class CWnd;

// The part of a window that shows and edits one oscillation unit's settings: amplitude,
// frequency, phase, frequency-scan sensitivity, input gain, X and Y output gains, output filter
// and the two input filters. The owner holds the controls; the interface makes the numeric edits
// over them, turns input into the unit's operations and follows the unit's change notices. The
// networked board's units set the sensitivity by the slider, the others by the edit. GUI thread.
class CLockInSettingsInterface
{
public:
    // In the order ApplyAll applies them.
    enum eEdit
    {
        EDIT_AMPLITUDE,
        EDIT_FREQUENCY,
        EDIT_PHASE,
        EDIT_SENSITIVITY,
        EDIT_GAIN_IN,
        EDIT_GAIN_OUT_X,
        EDIT_GAIN_OUT_Y,
        EDIT_FILTER_OUT,
        EDIT_FILTER_IN_LOW,
        EDIT_FILTER_IN_HIGH,
        EDITS
    };
    static constexpr double MAX_AMPLITUDE = 9.999999;
    static constexpr int SENSITIVITY_SLIDER_MAX = 31;

    CLockInSettingsInterface();
    virtual ~CLockInSettingsInterface();
    CLockInSettingsInterface(const CLockInSettingsInterface&) = delete;
    CLockInSettingsInterface& operator=(const CLockInSettingsInterface&) = delete;

    // Once, from the owner's initialisation, with its controls made: the edits take the unit's
    // values, lists and limits.
    void InitControls(CWnd* pOwner, CCommonLockIn* pUnit);
    void SetFrequencySteps(CCommonLockIn* pUnit);
    // A second unit that follows the first (factor 0 or more) has its frequency edit disabled and
    // its tuning word set from the first's.
    void ApplyFrequencyCoupling(CCommonLockIn* pUnit);
    void ApplyFrequency(CCommonLockIn* pUnit, double lfHz);
    void LimitAmplitude(CCommonLockIn* pUnit);
    void OnLowPassCheck(CCommonLockIn* pUnit);
    void OnHighPassCheck(CCommonLockIn* pUnit);
    // The edit that a scroll bar of the owner steps; null for any other id.
    CNumericColorEdit* GetEditForScrollBar(UINT nID) const;
    CNumericColorEdit* GetEdit(int iEdit) const;
    void ShowPhase(double lfDegrees);
    // Applies the edit's value to the unit when it changed since last applied (always with bForce).
    void OnEditChanged(CCommonLockIn* pUnit, CNumericColorEdit* pEdit, bool bForce);
    // The frequency shown and applied as typed.
    void SetFrequency(CCommonLockIn* pUnit, double lfHz);
    void UpdateSensitivityRangeText(CCommonLockIn* pUnit);
    // The owner's WM_LOCKIN_CHANGED: -1 for another unit's notice, else 0.
    int OnLockInChanged(CCommonLockIn* pUnit, int iCode, int iIndex);
    void RefreshControls(CCommonLockIn* pUnit);
    // Every changed edit applied (every edit with bForce), then the slider's sensitivity.
    void ApplyAll(CCommonLockIn* pUnit, bool bForce);
    // The owner's horizontal scroll: a step of an edit's scroll bar, or the slider.
    void OnHScroll(CCommonLockIn* pUnit, UINT nSBCode, UINT nPos, CWnd* pScrollBar);
    CSliderCtrl& GetSlider() { return m_sliderSensitivity; }

    // The amplitude edit's maximum follows the unit's range divisor; a larger value is cut to it
    // and applied. Shared with the lock-in panel.
    static void LimitAmplitudeEdit(CCommonLockIn* pUnit, CNumericColorEdit* pEdit);
    // The frequency edit steps by the unit's bandwidth when known, else relatively (finer for a
    // high-Q cantilever). FALSE when the bandwidth is not known.
    static BOOL SetFrequencyEditSteps(const CCommonLockIn* pUnit, CNumericEdit* pEdit);

protected:
    // The unit's compact bar shows its PLL's limits afresh after a sensitivity change.
    static void UpdatePLLDisplay(const CCommonLockIn* pUnit);

private:
    void Show(int iEdit, double lfValue);
    void EnableFilterControls(bool bLow, bool bOn);
    void CheckFilters(CCommonLockIn* pUnit);
    void ShowSensitivityControls(bool bSlider);
    CWnd* Item(UINT nID) const;

    std::array<std::unique_ptr<CNumericColorEdit>, EDITS> m_tpEdits;
    CSliderCtrl m_sliderSensitivity;
    CWnd* m_pOwner = nullptr;
};
