#pragma once

#include <atomic>
#include <memory>

#include "controls/ButtonMaxMinLevel.h"
#include "controls/DialogResizing.h"
#include "controls/NumericColorEdit.h"
#include "controls/ZoltComboBox.h"
#include "data/ButtonPreview.h"
#include "data/CurveButtonPreviewWithTools.h"
#include "platform/win/String.h"

class CChannel;
class CDump;
class CCommonLockIn;
class CCommonThread;
class CCurve;

// The lock-in panel of the dynamic modes: the user tunes the cantilever on one oscillation unit
// (tune, linear and exponential sweeps, phase scan and fit), reads resonance, Q and bandwidth,
// watches the live X, Y and amplitude, sets the unit's parameters and saves the tune curves.
// The long runs and the live values belong to the panel's worker "Dialog Dynamic"
// (DialogDynamicWorker.cpp), which reaches the panel only by posted messages and thread-safe
// edit sets. GUI thread only, except the worker's members.
class CDialogDynamic : public CDialogResizing
{
public:
    static constexpr const char* CANNOT_CLOSE_TEXT = "Cannot close while tuning, Press 'Stop' first";
    static constexpr const char* FACTOR_TEXT = "Frequency is set to %.1lf times the frequency of the first "
                                               "dynamic unit.\nPlease change this option before continuing.";
    static constexpr const char* NO_RESONANCE_TEXT = "Cannot Scan Phase until having Resonance Frequency";
    static constexpr const char* WRITE_ERROR_TEXT = "Error while writing file on disk\n";
    static constexpr const char* SECTION_CURVE = "Dynamic settings";
    static constexpr const char* AMPLITUDE_OUTPUT_IN_USE_TEXT =
        "Warning. The amplitude output channel is being used by ";
    static constexpr const char* AMPLITUDE_OUTPUT_IN_USE_CONSEQUENCE =
        "The tuning process may not work properly.";
    // The primaries of the outputs that carry the amplitudes of the first and second unit.
    static constexpr const char* FIRST_AMPLITUDE_OUTPUT = "Channel 16";
    static constexpr const char* SECOND_AMPLITUDE_OUTPUT = "Channel 11";
    static constexpr double DEFAULT_MIN_FREQUENCY = 10000.0;
    static constexpr double DEFAULT_MAX_FREQUENCY = 350000.0;
    // The level bars' look.
    static constexpr COLORREF LEVEL_BACKGROUND = RGB(200, 200, 254);
    static constexpr COLORREF LEVEL_COLOUR = RGB(252, 40, 40);
    // The tune curves' line colours.
    static constexpr COLORREF X_COLOUR = RGB(252, 40, 40);
    static constexpr COLORREF Y_COLOUR = RGB(0, 160, 252);
    static constexpr COLORREF AMPLITUDE_COLOUR = RGB(0, 128, 0);
    static constexpr COLORREF EXTRA_COLOUR = RGB(225, 0, 225);
    // The previews' tool colours.
    static constexpr COLORREF XY_TOOL_COLOUR = RGB(40, 252, 80);
    static constexpr COLORREF TOOL_COLOUR = RGB(225, 0, 225);
    // The five curve previews, in the order of GetPreview's index.
    static constexpr int PREVIEWS = 5;
    // Bound of a completion handler's wait for the worker to leave its run.
    static constexpr DWORD WORKER_ACK_BOUND_MS = 30000;

    // The unit's window, fit type, last action and run words are set, its buffers allocated and
    // its curves made.
    explicit CDialogDynamic(CCommonLockIn* pLockIn, CWnd* pParent = nullptr);
    // Stops and waits for the worker; deletes the unit's curves and frees its buffers.
    ~CDialogDynamic() override;
    CDialogDynamic(const CDialogDynamic&) = delete;
    CDialogDynamic& operator=(const CDialogDynamic&) = delete;

    BOOL OnInitDialog() override;
    const char* GetRuntimeClassName() const override { return "CDialogDynamic"; }
    // The members into the state dump, in their declaration order.
    void DumpMembers(CDump* pDump, const CString& strParent) const;
    CCommonLockIn* GetLockIn() const { return m_pCommonLockIn; }

    // Another function that drives this unit's amplitude output spoils the tune: the user is told,
    // and the panel works on.
    void WarnIfAmplitudeOutputInUse(bool bSecond) const;
    void DisableControls();
    // The panel unlocked after a run; the impedance panel keeps its layout's locks.
    virtual void EnableControls();
    // Enables the save buttons and notes the axis of the last sweep.
    void ShowCurves(bool bLinear);
    // The point at a fraction 0..1 of the sweep in the info group.
    void ShowPointInfo(double lfFraction);
    void StartScan(bool bLinear, bool bImpedance);
    // Asks the worker to stop; WM_DYNAMIC_STOPPED gives the buttons back once it has.
    void Stop();
    // The unit's values into the curve's header, then the save dialog and SaveCurveToFile.
    BOOL SaveCurve(CCurve* pCurve);
    // Writes the curve through a temporary file (the old file stays when that fails: the error
    // box then).
    BOOL SaveCurveToFile(CCurve* pCurve, const CString& strPath);
    // The unit's values that a saved tune curve carries, in its "Dynamic settings" section.
    void WriteCurveSettings(CCurve* pCurve) const;
    void RunAdvancedTask(CWnd* pDialog, float fAmplitude);
    // The amplitude edit's maximum follows the unit's divider.
    void LimitAmplitude();
    void UpdateFrequencySteps();
    // The edit's value to the unit; nothing during a run when it came from a notification.
    void ApplyEditValue(CNumericEdit* pEdit, bool bFromNotification);
    // The preview's lower or upper marker placed: its frequency becomes that limit, and the other
    // marker, when not placed yet, goes to the mirror place about the resonance and sets the other.
    void SelectLimit(CCurveButtonPreviewWithTools* pPreview, bool bUpper);
    // One of the twelve parameter edits, null for any other id.
    CNumericColorEdit* GetEdit(int nID) const;
    // The curve preview of a control id (IDC_DYNAMIC_BUTTON_AMP and its kin), null for any other.
    CCurveButtonPreviewWithTools* GetPreview(int nID);
    CButtonPreview& GetVectorPreview() { return m_previewVector; }
    // IDC_BUTTON_LEVEL_X, _Y or _AMPLITUDE; null for any other id.
    CButtonMaxMinLevel* GetLevelBar(int nID);
    CZoltComboBox& GetExtraChannelCombo() { return m_comboExtraChannel; }
    // The channel chosen in the combo becomes the unit's extra channel, with its primary channel
    // and the scale of its words.
    void SetExtraChannel(CChannel* pChannel);
    // Resonance, Q or bandwidth ("%.3f"; "Undefined" for Q and bandwidth of -1).
    void RefreshInfo(int nID);
    double GetXValue() const { return m_lfXValue; }
    double GetYValue() const { return m_lfYValue; }
    double GetAmplitudeValue() const { return m_lfAmplitudeValue; }
    bool IsLinearProcess() const { return m_bLinearProcess; }

    // The amplitude set point that closing leaves: 80 % of a negative X, else 0.
    static double ClosingSetPoint(double lfX) { return lfX < 0.0 ? 0.8 * lfX : 0.0; }

    // The worker (DialogDynamicWorker.cpp), on its own thread.
    static UINT WorkerProc(CCommonThread* pThread);
    // One burst of live values; FALSE when no exchange completed (the values are kept then).
    BOOL ReadRealTimeValues(const CCommonThread* pThread);
    void FinishTune();
    void FinishLinearScan();
    void FinishExponentialScan();
    void FinishPhaseScan();
    // The worker's run 8, the impedance panel's spectroscopy sweep; nothing on the plain panel.
    virtual void FinishImpedanceSpectroscopy() {}
    void FitPhase();
    // The unit's resonance, and the output filter that follows it.
    void SetResonanceFrequency(double lfHz);
    // The curves of a phase sweep: amplitude (and extra channel) and the X-Y components.
    void FillCurves(const CCurve* pSource, bool bExtra);
    CCommonThread* GetWorker() const { return m_pBkgndThread.get(); }

protected:
    void OnDestroy();
    void OnCancel() override;
    void OnTune();
    void OnLinearScan();
    void OnExponentialScan();
    void OnScanPhase();
    void OnFitPhase();
    void OnExit();
    void OnDefaultLimits();
    // The streamer on this lock-in; its peak band (kHz) becomes the frequency limits.
    void OnThermalNoiseCalibration();
    void OnSelectLimits();
    void OnFilterInLow();
    void OnFilterInHigh();
    void OnShowExtraChannel();
    void OnActivateAtFinish();
    void OnViewFit();
    void OnSaveXY();
    void OnSaveAmplitude();
    void OnCalculateForceConstant();
    void OnAdvancedSettings();
    void OnExtraChannelChanged();
    LRESULT OnPreviewClick(WPARAM wParam, LPARAM lParam);
    LRESULT OnPreviewLowerLimit(WPARAM wParam, LPARAM lParam);
    LRESULT OnPreviewUpperLimit(WPARAM wParam, LPARAM lParam);
    LRESULT OnRefreshAll(WPARAM wParam, LPARAM lParam);
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    void DoDataExchange(CDataExchange* pDX) override;
    LRESULT OnNumericApply(WPARAM wParam, LPARAM lParam);
    LRESULT OnNumericScrolled(WPARAM wParam, LPARAM lParam);
    LRESULT OnFrequencyChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnPhaseChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnLowPassChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnHighPassChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnRefreshEdit(WPARAM wParam, LPARAM lParam);
    LRESULT OnRefreshInfo(WPARAM wParam, LPARAM lParam);
    LRESULT OnShowFit(WPARAM wParam, LPARAM lParam);
    LRESULT OnCurvesReady(WPARAM wParam, LPARAM lParam);
    LRESULT OnStopped(WPARAM wParam, LPARAM lParam);
    LRESULT OnRunDone(WPARAM wParam, LPARAM lParam);
    LRESULT OnTuneDone(WPARAM wParam, LPARAM lParam);
    LRESULT OnLinearScanDone(WPARAM wParam, LPARAM lParam);
    LRESULT OnExpScanDone(WPARAM wParam, LPARAM lParam);
    LRESULT OnPhaseScanDone(WPARAM wParam, LPARAM lParam);
    LRESULT OnFitPhaseDone(WPARAM wParam, LPARAM lParam);
    LRESULT OnRealTimeValues(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // Locks the panel for a run, leaving its button (0 for none) enabled with the text "Stop".
    void StartRun(int iAction, int nButton);
    // The completion handlers' end: action 0, a bounded wait for the worker, the button's text
    // back, the panel unlocked.
    void EndRun(int nButton, const char* pszText);
    bool IsRunning() const;
    void SetLimitFrequency(bool bUpper, double lfHz);
    void StartWorker();
    void StopWorker();
    CNumericColorEdit* EditOf(LPARAM lParam) const;
    // The drawing of the tune curves and the live vector, and their binding to the previews.
    void PrepareVectorCurve();
    void SetBottomAxisType(bool bLinear);
    void BindPreviews();
    void RedrawPreviews();
    // The previews that pick the limits: the amplitude and X-Y ones (the impedance ones too).
    bool IsLimitPreview(const CCurveButtonPreviewWithTools* pPreview) const;
    void HideLimitMarkers();
    void AddToolTips();
    void UpdateExtraChannelLabel();
    static void OnExtraChannelSelected(void* pData, LPCVOID pArgument);

    // In the order of the edit table (DialogDynamic.cpp).
    std::unique_ptr<CNumericColorEdit> m_tpEdits[12];
    std::unique_ptr<CCommonThread> m_pBkgndThread;
    bool m_bOldGeneralConmutationIn = false;
    bool m_bFirstTime = true;
    int m_bViewGaussianFit = 1;
    std::atomic<double> m_lfXValue{0.0};
    std::atomic<double> m_lfYValue{0.0};
    std::atomic<double> m_lfAmplitudeValue{0.0};
    // The levels of the last live burst, upper and lower for X, Y and the amplitude.
    std::atomic<double> m_tlfLevels[6] = {};
    CWnd* m_pDialogAdvanced = nullptr;
    float m_fOffsetsTuneAmplitude = 0.0f;
    bool m_bLinearProcess = true;
    int m_iDynamicSepareFeedback = 0;
    bool m_bUpdateXYDSPOffsetsAndRealTimeValues = true;
    CCommonLockIn* m_pCommonLockIn;
    // The tip withdrawn at opening, given back at closing.
    bool m_bWithdrawn = false;
    bool m_bThreadPaused = false;
    bool m_bSelectLimits = false;
    // In the order of PREVIEW_IDS (DialogDynamic.cpp).
    CCurveButtonPreviewWithTools m_tPreviews[PREVIEWS];
    CButtonPreview m_previewVector;
    CButtonMaxMinLevel m_tLevels[3];
    CZoltComboBox m_comboExtraChannel;
};
