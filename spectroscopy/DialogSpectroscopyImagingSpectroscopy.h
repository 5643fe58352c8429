#pragma once

#include <array>
#include <memory>

#include "controls/ZoltComboBox.h"
#include "platform/ui/ComboBox.h"
#include "spectroscopy/DialogSpectroscopyImagingSettingsPage.h"

class CCmdUI;
class CChannel;
class CNumericColorEdit;
class CScrollBar;

// The "Spectroscopy" page of the spectroscopy-imaging settings bar: the ramp (start and end, or
// start offset and amplitude from the feedback point), its overvoltages, points, samples and
// stabilization, the wait between the ramps, the wave form and direction, the recorded input
// channels, the ramped output channel, the limit and the dragging factor. It keeps the rules of
// the mode and the ramp points within the board's buffer. While the mode runs, Update applies the
// ramp values, limit and wait at once and leaves the counts to the bar's Commit or Revert.
// GUI thread only, except SetLimitValueEdit with bPost.
class CDialogSpectroscopyImagingSpectroscopy : public CDialogSpectroscopyImagingSettingsPage
{
public:
    // The edits, in the order of their table.
    enum eEdit
    {
        EDIT_RAMP_START,
        EDIT_RAMP_END,
        EDIT_START_ADD_ON,
        EDIT_END_ADD_ON,
        EDIT_RAMP_POINTS,
        EDIT_WAIT_TIME,
        EDIT_BACKWARD_RAMP_POINTS,
        EDIT_SAMPLES_PER_POINT,
        EDIT_STABILIZATION,
        EDIT_LIMIT_VALUE,
        EDIT_DRAGGING_FACTOR,
        EDITS
    };
    static constexpr int MAX_SINE_SAMPLES = 13;
    static constexpr const char* NO_MEMORY_TEXT =
        "The configuration changed, there is not enough memory.\nThe ramp points will be set at %i.";

    explicit CDialogSpectroscopyImagingSpectroscopy(CDialogSpectroscopyImagingSettings* pBar);
    ~CDialogSpectroscopyImagingSpectroscopy() override;
    const char* GetRuntimeClassName() const override { return "CDialogSpectroscopyImagingSpectroscopy"; }

    BOOL OnInitDialog() override;
    void Apply(bool bSwitchingOn) override;
    void Commit() override;
    void Revert() override;
    void UpdateFromSettings() override;
    void CheckModeRules() override;

    // The edits' values, truncated, applied or not.
    int GetRampPointsEdit() const;
    int GetBackwardRampPointsEdit() const;
    int GetSamplesPerRampPointEdit() const;
    int GetStabilizationSamplesEdit() const;
    int GetStartRampAddOnEdit() const;
    int GetEndRampAddOnEdit() const;
    // With bPost from any thread.
    void SetLimitValueEdit(double lfValue, bool bPost);
    // The controls that follow the mode and the ramp's origin.
    void RefreshModeControls();
    void FillChannelCombos();
    CNumericColorEdit* GetEdit(int iEdit) const { return m_arrEdits[static_cast<std::size_t>(iEdit)].get(); }
    CZoltComboBox& GetInputCombo(int iSlot);
    CZoltComboBox& GetOutputCombo() { return m_comboOutputChannel; }
    // One sampling period of the board in ms; 0 without a sampling frequency.
    static double GetSamplingPeriod();

    void OnWaveType(int iType);
    void OnForward();
    void OnForwardAndBackward();
    void OnStartFromCurrentPoint();
    void OnMeasureDragging();
    void OnActivateChannel(int iSlot);
    void OnInputChannelChange(int iSlot);
    void OnOutputChannelChange();
    void OnLimitChannelChange();

protected:
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnRadioRamp() { OnWaveType(0); }
    void OnRadioSine() { OnWaveType(1); }
    void OnRadioStairs() { OnWaveType(2); }
    void OnBiasAlwaysOn();
    void OnActiveLimit();
    void OnActivateSecond() { OnActivateChannel(1); }
    void OnActivateThird() { OnActivateChannel(2); }
    void OnInputChannelChange0() { OnInputChannelChange(0); }
    void OnInputChannelChange1() { OnInputChannelChange(1); }
    void OnInputChannelChange2() { OnInputChannelChange(2); }
    LRESULT OnNumericChangedHere(WPARAM wParam, LPARAM lParam);
    LRESULT OnPageRefresh(WPARAM wParam, LPARAM lParam);
    LRESULT OnAmplitudeReversed(WPARAM wParam, LPARAM lParam);
    LRESULT OnZGainChanged(WPARAM wParam, LPARAM lParam);
    void OnUpdateDirection(CCmdUI* pCmdUI);
    void OnUpdateActiveLimit(CCmdUI* pCmdUI);
    void OnUpdateThirdChannel(CCmdUI* pCmdUI);
    void OnUpdateBackwardPoints(CCmdUI* pCmdUI);
    void OnUpdateBiasAlwaysOn(CCmdUI* pCmdUI);
    void OnUpdateWaitTime(CCmdUI* pCmdUI);
    void OnUpdateRampStart(CCmdUI* pCmdUI);
    void OnUpdateDragButton(CCmdUI* pCmdUI);
    void OnUpdateStartFromCurrentPoint(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    void UpdateRampLimits();
    void UpdateRampValidRanges();
    void UpdateCaptions();
    void SetWaveTypeControls(int iType);
    void SetDirectionControls(bool bForwardAndBackward);
    // The most ramp points the buffer holds as the points' limit; with bEnforce a configuration
    // that does not fit is cut to it, with a message.
    void CheckRampPointLimit(bool bEnforce);
    void EnableGroup(UINT nGroupID, bool bEnable);
    void EnableItems(std::initializer_list<UINT> arrIDs, bool bEnable);
    // The mode's own output channel (number 4 in CITS, 3 otherwise) made the ramped one.
    void ForceOutputChannel(int iNumber);
    // The pair the ramp edits stand for: offset and amplitude from the feedback point, else start and end.
    void ShowRampEdits(bool bForceVolumeStartsAtZero);
    // The data sets of every input reshaped to the settings and given their ramp axis.
    static void ReshapeDataSets();
    void ApplyOutputChannel(CChannel* pChannel);
    // The six counts with their last applied values, by edit.
    struct Count_t
    {
        int iEdit;
        int* piLast;
        int (CSpectroscopyImagingSettings::*pfnGet)() const;
        void (CSpectroscopyImagingSettings::*pfnSet)(int);
    };
    std::array<Count_t, 6> Counts();

    std::array<std::unique_ptr<CNumericColorEdit>, EDITS> m_arrEdits;
    int m_iLastRampPoints = 0;
    int m_iLastBackwardRampPoints = 0;
    int m_iLastSamplesPerRampPoint = 0;
    int m_iLastStabilizationSamples = 0;
    int m_iLastStartRampAddOn = 0;
    int m_iLastEndRampAddOn = 0;
    // The start-from-current flag at the last update of its controls; -1 before the first.
    int m_iLastStartFromCurrent = -1;
    CZoltComboBox m_comboInputChannel;
    CZoltComboBox m_comboOutputChannel;
    CZoltComboBox m_comboInputChannel2;
    CZoltComboBox m_comboInputChannel3;
    CComboBox m_comboLimitChannel;
};
