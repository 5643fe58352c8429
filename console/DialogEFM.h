#pragma once

#include <array>
#include <memory>
#include <vector>

#include "acquisition/IVSettings.h"
#include "console/AcquiredLineReceiver.h"
#include "controls/ButtonMaxMinLevel.h"
#include "controls/DialogBarResizing.h"
#include "controls/NumericColorEdit.h"
#include "platform/win/Types.h"

class CCmdUI;
class CProgressInStatus;
class CScrollBar;

// The docked "EFM/KPM" bar: electrostatic force microscopy drives the second oscillation unit as
// an AC bias on the tip (amplitude in mV, frequency, phase, time constant, gains, input), Kelvin
// probe mode nulls its signal with an auxiliary loop whose output, the surface potential, shows
// after every line. Every value goes through the document's EFM settings. "Tune System" sweeps the
// bias and sets phase and gains from the sweeps; it waits for each sweep within a bound. GUI thread
// only.
class CDialogEFM : public CDialogBarResizing, public CAcquiredLineReceiver
{
public:
    enum eEdit
    {
        EDIT_AMPLITUDE,
        EDIT_PHASE,
        EDIT_FREQUENCY,
        EDIT_GAIN_IN,
        EDIT_GAIN_OUT,
        EDIT_TIME_CONSTANT,
        EDIT_P,
        EDIT_I,
        EDIT_BIAS_DC,
        EDIT_EFM_SIGNAL,
        EDIT_SURFACE_POTENTIAL,
        EDITS
    };
    static constexpr const char* CAPTION = "EFM/KPM";
    static constexpr const char* NO_DYNAMIC_TEXT = "Dynamic mode must be activated for using this mode";
    static constexpr const char* NO_SECOND_UNIT_TEXT = "Second dynamic unit needed for using this mode";
    static constexpr const char* NO_EFM_TEXT = "EFM mode must be activated for using KPM";
    static constexpr UINT TUNE_TIMER = 43521;
    static constexpr UINT TUNE_TIMER_MS = 1000;
    static constexpr int TUNE_PROGRESS_STEPS = 10;
    static constexpr int TUNE_PASSES = 2;
    static constexpr int SWEEP_POINTS = 64;
    // Beyond the sweep's own duration, how long a tune waits for it.
    static constexpr DWORD TUNE_BOUND_MS = 30000;

    // The I(V) settings "IV Acquisition" of the tune's bias sweep (their default output).
    CDialogEFM();
    ~CDialogEFM() override;
    CDialogEFM(const CDialogEFM&) = delete;
    CDialogEFM& operator=(const CDialogEFM&) = delete;

    const char* GetRuntimeClassName() const override { return "CDialogEFM"; }
    CIVSettings* GetIVSettings() const { return m_pIVSettings.get(); }
    // Once the window exists: edits, input, Auto boxes, panels and conditions; all values applied.
    void InitToolTips() override;
    void OnLineAcquired(int iLine) override { ShowSurfacePotential(iLine); }

    CNumericColorEdit* GetEdit(int iEdit) const;
    // The edit of a scroll bar of the bar; any other id gives the amplitude edit.
    CNumericColorEdit* GetEditForScrollBar(UINT nID) const;
    // Applies the edit's value when it changed since last applied.
    void OnEditChanged(CNumericColorEdit* pEdit);
    // Amplitude, phase, time constant, I, P, frequency, gains, bias and signal maxima, in order.
    void UpdateAll();
    void RefreshControls();
    // The KPM loop's output along the acquired row into the surface-potential edit and level.
    void ShowSurfacePotential(int iRow);
    // The bias maximum is bounded by ten times the bias output's gain.
    void LimitBiasDCMax();
    void OnEFMActive();
    void OnKPM();
    void OnTuneSystem();
    bool IsTuning() const { return m_iStep >= 0; }

    // The tune's bias half-range (mV) for an amplitude (mV): three times it, within 1000 .. 5000.
    static double SweepHalfRange(double lfAmplitudeMV);
    // The gains that bring the measured signal (mV) to the signal maximum (V), each the largest of
    // its list not above what it needs.
    static void AdjustGains(double lfSignalMaxVolts, double lfSignalMV, int* piGainIn, int* piGainOut);

protected:
    BOOL OnInitDialog() override;
    void OnDestroy();
    void OnTimer(UINT_PTR nIDEvent);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnUpdateButton();
    void OnInput(UINT nID);
    void OnAuto(UINT nID);
    void OnUpdateControl(CCmdUI* pCmdUI);
    LRESULT OnLockInChangedMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnAuxiliaryFeedbackChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnBiasRangeChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnSweepFinished(WPARAM wParam, LPARAM lParam);
    LRESULT OnRefreshMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnNumericStepped(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void Show(int iEdit, double lfValue);
    void Apply(int iEdit, double lfValue);
    bool IsAuto(UINT nCheckID) const;
    void ApplyTimeConstantAuto();
    void ShowInput(int iInput);
    void StartTunePass();
    void RunTuneStep();
    // The pass's end: tuned values stored and the values of the boxes that are off given back.
    void EndTunePass();
    // A sweep that did not come within its bound: the tune stops, the values before it stay.
    void AbortTune();
    void EndTuneProgress();

    std::array<std::unique_ptr<CNumericColorEdit>, EDITS> m_tpEdits;
    CButtonMaxMinLevel m_levelSurfacePotential;
    std::unique_ptr<CIVSettings> m_pIVSettings;
    std::unique_ptr<CProgressInStatus> m_pProgress;
    std::vector<std::unique_ptr<CWnd>> m_arrControls;
    int m_iTicks = 0;
    DWORD m_dwStepStart = 0;
    int m_iPass = 0;
    int m_iStep = -1;
    double m_lfHalfRange = 0.0;
    int m_iSavedGainIn = 30;
    int m_iSavedGainOut = 2;
    double m_lfSavedPhase = 0.0;
    // What the edits showed when the tune began, given back when it stops short.
    int m_iStartGainIn = 30;
    int m_iStartGainOut = 2;
    double m_lfStartPhase = 0.0;
};
