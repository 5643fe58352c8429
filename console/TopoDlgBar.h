#pragma once

#include <array>
#include <map>
#include <memory>
#include <vector>

#include "acquisition/ScanBarInterface.h"
#include "console/AcquiredLineReceiver.h"
#include "controls/NumericColorEdit.h"
#include "foundation/ZoltMessages.h"
#include "platform/ui/MessageBox.h"
#include "platform/win/Point.h"
#include "platform/win/Rect.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"
#include "shell/ZoltDialogBar.h"

class CButton;
class CCmdUI;
class CPosition;
class CScrollBar;
class CStatic;

// The bar's template and its controls.
inline constexpr UINT IDD_DIALOG_TOPO = 103;
inline constexpr UINT IDC_LABEL_SIZE = 4701;
inline constexpr UINT IDC_EDIT_TOPO_SIZE = 4702;
inline constexpr UINT IDC_SCROLL_SIZE = 4703;
inline constexpr UINT IDC_LABEL_FREQ = 4704;
inline constexpr UINT IDC_FREQ = 4705;
inline constexpr UINT IDC_SCROLL_FREQ = 4706;
inline constexpr UINT IDC_LABEL_POINTS = 4707;
inline constexpr UINT IDC_POINTS = 4708;
inline constexpr UINT IDC_SCROLL_POINTS = 4709;
inline constexpr UINT IDC_CHECK_TOPO_DRIFT_CORRECTION = 4710;
inline constexpr UINT IDC_LABEL_XOFF = 4711;
inline constexpr UINT IDC_XOFF = 4712;
inline constexpr UINT IDC_SCROLL_XOFF = 4713;
inline constexpr UINT IDC_LABEL_YOFF = 4714;
inline constexpr UINT IDC_YOFF = 4715;
inline constexpr UINT IDC_SCROLL_YOFF = 4716;
inline constexpr UINT IDC_CHECK_TOPO_Z_OFFSET_HARDWARE = 4717;
inline constexpr UINT IDC_LABEL_ZOFF = 4718;
inline constexpr UINT IDC_ZOFF = 4719;
inline constexpr UINT IDC_SCROLL_ZOFF = 4720;
inline constexpr UINT IDC_CHECK_TOPO_TUNE_ANGLE = 4721;
inline constexpr UINT IDC_LABEL_ANGLE = 4722;
inline constexpr UINT IDC_ANGLE = 4723;
inline constexpr UINT IDC_SCROLL_ANGLE = 4724;
inline constexpr UINT IDC_CHECK_HIGH_VOLTAGE_BIAS = 4725;
inline constexpr UINT IDC_LABEL_BIAS = 4726;
inline constexpr UINT IDC_BIAS = 4727;
inline constexpr UINT IDC_SCROLL_BIAS = 4728;
inline constexpr UINT IDC_BUTTON_TOPO_SET_POINT_UNIT = 4729;
inline constexpr UINT IDC_LABEL_SETPOINT = 4730;
inline constexpr UINT IDC_SETPOINT = 4731;
inline constexpr UINT IDC_SCROLL_SETPOINT = 4732;
inline constexpr UINT IDC_LABEL_SIGNALGAIN = 4733;
inline constexpr UINT IDC_SIGNALGAIN = 4734;
inline constexpr UINT IDC_SCROLL_SIGNALGAIN = 4735;
inline constexpr UINT IDC_LABEL_ZGAIN = 4736;
inline constexpr UINT IDC_ZGAIN = 4737;
inline constexpr UINT IDC_SCROLL_ZGAIN = 4738;
inline constexpr UINT IDC_CHECK_XY_GAIN_AUTO = 4739;
inline constexpr UINT IDC_LABEL_XYGAIN = 4740;
inline constexpr UINT IDC_XYGAIN = 4741;
inline constexpr UINT IDC_SCROLL_XYGAIN = 4742;
inline constexpr UINT IDC_STATIC_RED_BAR = 4743;
inline constexpr UINT IDC_STATIC_GREEN_BAR = 4744;
inline constexpr UINT IDC_ERROR_PERCENT = 4746;
inline constexpr UINT IDC_SCROLL_ERROR_PERCENT = 4747;
inline constexpr UINT IDC_BUTTON_UP = 4748;
inline constexpr UINT IDC_BUTTON_MIDDLE = 4749;
inline constexpr UINT IDC_BUTTON_DOWN = 4750;
inline constexpr UINT IDC_CHECK_YON = 4751;
inline constexpr UINT IDC_CHECK_TOPO_SMOOTH = 4752;
inline constexpr UINT IDC_CHECK_SECURED = 4753;
inline constexpr UINT IDC_BUTTON_CENTER_ZSCAN = 4754;
inline constexpr UINT IDSEND = 4755;
inline constexpr UINT IDSAVE = 4756;

// Heap-double messages of the other panels and threads (the bar frees the double; null is
// ignored); lParam not 0 applies the value.
inline constexpr UINT WM_SET_SCAN_SIZE = 0x8078;
inline constexpr UINT WM_SET_SET_POINT = 0x8079;
// wParam the angle as an integer.
inline constexpr UINT WM_SET_SCAN_ANGLE = 0x807A;
inline constexpr UINT WM_SET_SCAN_FREQUENCY = 0x807B;

// The docked control bar in which the user sets a topography scan and changes it while it runs:
// thirteen numeric edits (size, frequency, points, X, Y and Z offsets, angle, bias, set point,
// signal gain, Z and XY gains, error scale), the switches that act at once (Y scan, smooth,
// secure, high-voltage bias, line positions, save) and Update, which applies every edit that
// shows an unapplied value in a fixed order while the DSP thread is held. Values typed or scrolled
// are checked by the per-parameter apply routine and only marked as changed until Update. Other
// panels and worker threads reach the bar by the private messages above. GUI thread only.
class CTopoDlgBar : public CZoltDialogBar, public CAcquiredLineReceiver, public CScanBarInterface
{
public:
    // The edits in the order of their array.
    enum eEdit
    {
        EDIT_SIZE,
        EDIT_FREQUENCY,
        EDIT_POINTS,
        EDIT_X_OFFSET,
        EDIT_Y_OFFSET,
        EDIT_ANGLE,
        EDIT_BIAS,
        EDIT_SET_POINT,
        EDIT_SIGNAL_GAIN,
        EDIT_Z_GAIN,
        EDIT_XY_GAIN,
        EDIT_ERROR_PERCENTAGE,
        EDIT_Z_OFFSET,
        EDITS
    };

    static constexpr const char* CAPTION = "Control";
    // The state buttons' pictures (here and on the panels that share the bar's switches) fill most
    // of the button.
    static constexpr double STATE_ICON_FRACTION = 0.9;
    static constexpr const char* HV_TOO_HIGH_TEXT =
        "Selected bias is too high for changing to low voltage, please decrease it before changing";
    static constexpr const char* Z_POSITION_QUESTION =
        "Z Position should be positive\n (green bar over middle point)\nContinue anyway?";
    static constexpr const char* Z_GAIN_QUESTION =
        "Z gain change could bring Z signal out of range\nContinue anyway?";
    static constexpr const char* LOW_FREQUENCY_QUESTION =
        "Scan Frequency is very low.\nDiscard current line to update parameters immediately?";
    static constexpr const char* GAINS_REFUSED_TEXT = "Could not change amplifiers gain";
    static constexpr const char* ZOOM_REFUSED_TEXT = "Zoom outside boundary region.";
    static constexpr const char* CENTRE_REFUSED_TEXT = "Selected center incompatible with scan size.";
    static constexpr const char* TUNE_ANGLE_TIP =
        "Suggests a new value for the angle in order to neutralize the slope in the fast-scan direction (X "
        "in the image)";
    static constexpr const char* TUNE_ANGLE_RUNNING_TIP =
        "Press again when the value in the field becomes stable";
    static constexpr const char* Z_OFFSET_SOFTWARE_TIP =
        "Z Offset SOFTWARE. Press this button to change to <b>SOFTWARE and HARDWARE</b> mode";
    static constexpr const char* Z_OFFSET_HARDWARE_TIP =
        "Z Offset SOFTWARE and HARDWARE. Press this button to change to <b>SOFTWARE</b> mode";
    static constexpr const char* HV_ON_TIP = "High voltage bias ON";
    static constexpr const char* HV_OFF_TIP = "High voltage bias OFF";
    static constexpr const char* SLOW_LINE_QUESTION =
        "The chosen configuration is going to be really slow.\nWould you like to continue?";
    // Half the converters' 20 V range, in V: the largest bias the low-voltage range takes.
    static constexpr double LOW_VOLTAGE_BIAS_LIMIT_V = 10.0;
    // The bound of every wait of Update for the DSP thread.
    static constexpr DWORD THREAD_HOLD_BOUND_MS = 30000;

    CTopoDlgBar();
    ~CTopoDlgBar() override;
    CTopoDlgBar(const CTopoDlgBar&) = delete;
    CTopoDlgBar& operator=(const CTopoDlgBar&) = delete;

    const char* GetRuntimeClassName() const override { return "CTopoDlgBar"; }
    // The bar's whole initialisation once its controls exist: values, limits, gains and switches.
    void InitToolTips() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The messages with a heap double, by their table; the rest by the message map.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The allowed values of a gain edit for the control unit's maximum gain value: 0.06, 0.29
    // and 1 to 15, those above the maximum dropped and the maximum appended when it is below 15.
    static std::vector<double> GetAllowedGains(double lfMaximum);
    // The input gains of the text-command unit that the signal gain steps through.
    static constexpr double TESSAREL_SIGNAL_GAINS[] = {17.0 / 26.0, 1.0, 5.0, 255.0 / 26.0};

    void EnableBar(bool bEnable) override;
    BOOL IsBarEnabled() const { return m_bEnabled; }
    // The error scale's edit and scroll bar, while the automatic P search runs; a worker posts.
    void EnableErrorScale(bool bEnable);
    void EnableErrorScaleSafe(bool bEnable, bool bFromWorker);
    // The value only: the feedback bar shows its channel's input gain.
    void SetSignalGainEdit(double lfValue);
    // The edit of the name ("Size", "Frequency", "Points", "X Offset", "Y Offset", "Angle",
    // "Bias", "Set Point", "Signal Gain", "Z Gain", "XY Gain", "Error Percentage", "Z Offset");
    // null for any other.
    CNumericColorEdit* GetEditByName(const CString& strName) const;
    CNumericColorEdit* GetEdit(int iEdit) const;
    void EnableParameter(const CString& strName, bool bEnable);
    // A gain edit (EDIT_Z_GAIN or EDIT_XY_GAIN, of this bar or of another that mirrors it) takes
    // the gains the control unit allows on its axis and the bar's decimals.
    void ConfigureGainEdit(CNumericColorEdit* pEdit, int iEdit) const;
    // An XY gain edit (of this bar or of another that mirrors it) shows the gain the scan runs at,
    // as applied. The automatic gain lies between the listed gains: the edit shows it unsnapped, so
    // that an Update after Auto is switched off keeps the scan where it was.
    static void ShowRunningXYGain(CNumericColorEdit* pEdit);
    // "Auto" of this bar or of one that mirrors it: the automatic XY gain switched over.
    static void ToggleAutomaticXYGain();

    // The per-parameter checks; a refusal leaves its reason in m_strLastError.
    bool CheckRange(const CString& strName, double lfValue) override;
    double GetTypedSize() const override;
    bool CheckBiasValue(const CString& strName, double lfValue);
    bool CheckSetPointValue(const CString& strName, double lfValue);
    // The check of the named parameter and, when allowed, its effect on the edits (with
    // bWriteEdit the edit takes the value).
    bool ApplyParameter(const CString& strName, double lfValue, bool bWriteEdit) override;
    // Update: suspends the drift corrections, applies everything and tells the panels; whether
    // the parameters were applied.
    bool OnSend();
    // A remote client's scan command (TopoDlgBarRemote.cpp): the readers answer the applied values
    // with six significant digits; a setter checked against the present state goes into its edit
    // and Update runs, status 0 only when Update applied it (5 when not); 2 for a refused value,
    // 6 when the state forbids it, 7 for a save switch that is neither "true" nor "false", 3 for
    // a command the bar does not know or a null command.
    CRemoteControlResponse* OnRemoteCommand(CRemoteControlCommandInfo* pCommand) override;
    static CString FormatRemoteValue(double lfValue);
    // The core of Update.
    bool ApplyAll();

    // The handshake with the live views' zoom and centre tools. DisarmZoom and DisarmCentre tell
    // whether the tool was armed; ArmCentre is false when it already was. A cancel beeps, and once
    // more when nothing was armed.
    void ArmZoom() { m_bZoomArmed = true; }
    bool DisarmZoom();
    bool ArmCentre();
    bool DisarmCentre();
    void CancelZoom();
    void CancelCentre();
    // A rectangle drawn in the main view (its centre, one corner and the image rectangle, in
    // pixels) becomes the new scan area, and Update runs; with bUseCurrentLine the board's current
    // line gives the slow-axis shift. False when nothing was armed or the area was refused.
    bool OnZoomSelected(CPoint centre, CPoint corner, const CRect& image, bool bUseCurrentLine);
    // A point clicked in the main view becomes the scan centre, and Update runs.
    bool OnCentreSelected(CPoint point, const CRect& image, bool bUseCurrentLine);

    // The angle tuning: checked, it samples the slope of every acquired line of the topography
    // and proposes in the angle edit the angle that levels the fast-scan direction.
    void OnTuneAngle();
    // Every line the frame has drawn: sampled while the tuning runs.
    void OnLineAcquired(int iRow) override;
    // The samples of the tuning: the line's slope less the feedback's X tilt, its height at the
    // middle (nm) and its row.
    UINT m_nSaveIcon = 0;
    // The pictures the state buttons show, by button.
    std::map<UINT, UINT> m_mapButtonIcons;
    std::vector<double> m_arrTuneSlopes;
    std::vector<double> m_arrTuneIntercepts;
    std::vector<int> m_arrTuneRows;

    // The live bars, on the GUI thread only (a worker posts WM_Z_POSITION_UPDATE or
    // WM_ERROR_BAR_UPDATE instead; a call from another thread draws nothing and says so): the green
    // Z bar from the board's Z, or from iZ with bUseValue, with its scale; the red error bar by the
    // error scale, whole or only the band that changed.
    void DrawZPositionBar(bool bUseValue, int iZ);
    void DrawErrorBar(double lfScale, bool bFull);
    // After a withdrawal: what WM_ERROR_BAR_UPDATE does.
    void RefreshAfterWithdrawal();
    // The tops of the green and of the red part as last drawn, in client pixels of their bar (0
    // before the first drawing); one pair for the whole program.
    static int GetZBarTop() { return s_iZBarTop; }
    static int GetErrorBarTop() { return s_iErrorBarTop; }

    // The Save button's icon: 343 while the scan is stopped, else by the saving type, saving to
    // disk or not (one image 190/188, continuous 191/192, secure 282/281).
    static UINT GetSaveIconId(bool bStopped, int iSavingType, bool bSaving);
    void UpdateSaveButton();
    UINT GetSaveIcon() const { return m_nSaveIcon; }
    // What the Save button's tip says: the saving type and the path of the next image.
    static CString GetSaveToolTipText();
    // The tips that show values (size, bias, speed, the green bar) and those that show states
    // (offsets, set point, Y scan, smooth, Secure), recomputed.
    void UpdateToolTips();
    CString GetToolTipText(UINT nID) const;

    // Setters of the other panels; the ...AndApply ones run Update when bApply is set and tell
    // whether it applied them (true without bApply).
    bool SetSizeAndApply(double lfSize, bool bApply);
    bool SetAngleAndApply(double lfAngle, bool bApply);
    bool SetXYOffsetsAndApply(double lfX, double lfY, bool bApply);
    // The scan area with the size, angle and offsets typed but not applied yet; false when none of
    // them is.
    bool GetEditedPosition(CPosition* pPosition) const;
    // False when the slow line was refused or the bar rejects the frequency.
    bool SetFrequencyAndApply(double lfFrequency, bool bApply, bool bAskIfSlow, bool bResetReference);
    // The points of a line into the bar's value and edit (false when rejected), applied with bApply.
    bool SetPoints(int iPoints, bool bApply);
    // Only shown in the points edit.
    void SetPointsEdit(int iPoints);
    // A live window enters (true) or leaves the oscilloscope mode: with "Disable Y Scan in
    // oscilloscope mode", entering switches a running Y scan off, so that the same line repeats,
    // and leaving switches on again the Y scan it switched off.
    void SuspendYScan(bool bSuspend);
    // The same on the scan bar that exists, if any.
    static void FollowOscilloscopeMode(bool bOsci);
    void SetSetPoint(double lfValue, bool bApply, bool bResetReference, bool bFromWorker);
    // Whether a set point in the bar's unit, at its signal gain, lies within the converter's range.
    bool IsSetPointInRange(double lfValue) const;
    void SetBiasEdit(double lfValue, bool bSendIfStopped, bool bResetReference);
    // The HV button is offered only where the bias can be switched to high voltage.
    void ShowHighVoltageButton(bool bShow);
    void SetZGainEdit(double lfGain, bool bApply);
    void RefreshSetPoint();
    void FillSetPointUnits(bool bReset);
    void UpdateSetPointLabel();

    // The switches that act at once.
    void OnHighVoltageBias();
    // The control unit's Z offset from software only to software and hardware or back.
    void OnZOffsetMode();
    // Center Z: the Z offset that centres the tip, proposed in the Z offset fields (asked first
    // while a continuous drift correction runs).
    void OnCenterZ();
    // The state of a control of this bar that another panel shows too (the Z-offset hardware
    // switch, Center Z).
    void UpdateControlState(CCmdUI* pCmdUI);
    void OnYScan();
    void OnSmooth();
    void OnSave();
    // Frees the Save button's icon with the bar.
    void OnDestroy();
    // The set point shown in the next unit of the feedback channel.
    void OnSetPointUnit();
    void OnSecure();

    CString m_strLastError;
    CString m_strSetPointUnit = "V";
    std::vector<CString> m_arrSetPointUnits;
    // The bound of Update's waits for the DSP thread.
    DWORD m_dwThreadHoldBoundMs = THREAD_HOLD_BOUND_MS;
    BOOL m_bEnabled = TRUE;
    BOOL m_bStarted = FALSE;
    bool m_bNoZPositionWarning = false;
    bool m_bZGainWarning = false;
    bool m_bNoLowFrequencyQuestion = false;
    // The Y scan was switched off by the oscilloscope mode.
    bool m_bYScanSuspended = false;
    int m_iLowFrequencyAnswer = IDNO;

protected:
    BOOL OnInitDialog() override;
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnSendCommand() { OnSend(); }
    // Up, Middle and Down: the slow axis to the top, middle or bottom line.
    void OnLinePosition(UINT nID);
    LRESULT OnSetScanAngle(WPARAM wParam, LPARAM lParam);
    // The Z bar from the board (a long-time Z stabilisation, when it exists, gives the Z in lParam).
    LRESULT OnZPositionUpdate(WPARAM wParam, LPARAM lParam);
    // The panels that show Z are told to redraw it, and the error bar is redrawn.
    LRESULT OnErrorBarUpdate(WPARAM wParam, LPARAM lParam);
    LRESULT OnSaveStateChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnSavingNumberChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnApplyScanParameters(WPARAM wParam, LPARAM lParam);
    LRESULT OnZGainChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnXYGainChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnOffsetsChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnEditCommitted(WPARAM wParam, LPARAM lParam);
    LRESULT OnEditEnter(WPARAM wParam, LPARAM lParam);
    // The set point or bias the user types shows in the retrace bar too, unstored.
    LRESULT OnEditChanged(WPARAM wParam, LPARAM lParam);
    void OnUpdateSend(CCmdUI* pCmdUI);
    void OnUpdateZOffsetHardware(CCmdUI* pCmdUI);
    // The drift-correction button's picture: green while a correction runs in any of its forms.
    void OnUpdateDriftCorrection(CCmdUI* pCmdUI);
    // The bias controls are the loop's while an auxiliary loop drives the bias output.
    void OnUpdateBias(CCmdUI* pCmdUI);
    // An auxiliary loop was switched: the bias of the scan parameters again, unless a loop still
    // drives the bias output.
    LRESULT OnBiasOutputChanged(WPARAM wParam, LPARAM lParam);
    // The signal gain is the text-command unit's, of a feedback input it amplifies (the first
    // eight), while the scan runs.
    void OnUpdateSignalGain(CCmdUI* pCmdUI);
    // "Auto": the gains manager picks the XY gain (the edit is not the user's meanwhile).
    void OnXYGainAuto();
    void OnUpdateXYGainAuto(CCmdUI* pCmdUI);
    void OnUpdateXYGain(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    // The edit whose scroll bar has the id; -1 for none.
    int EditOfScrollBar(UINT nID) const;
    int EditIndex(const CNumericEdit* pEdit) const;
    void ConfigureEdits();
    // The enabling and check conditions of the controls, by their table.
    void AddControlConditions();
    // The tips that never change, once.
    void AddStaticToolTips();
    void ConfigureGainEdits();
    void RefreshZOffsetRange();
    // The offset edits show the scanning offsets as applied; with bOnlyUntyped an edit that shows
    // a value the user typed keeps it.
    void ShowScanningOffsets(bool bOnlyUntyped);
    // The HV button's picture, check and tip and the bias edit's colour from the bias range.
    void UpdateHighVoltageButton();
    // The picture of one of the state buttons, loaded only when it changes.
    void ShowButtonIcon(UINT nButton, UINT nIcon);
    // The Z-offset-mode button's picture, check and tip from the control unit's mode.
    void UpdateZOffsetModeButton();
    // Holds the DSP thread and pauses the board for a later Update; FALSE, nothing applied, when
    // the thread did not hold within the bound.
    bool HoldScan(bool bDiscardLine);
    // Gives the DSP thread its scan back after a hold, waiting (bounded) for its acknowledge.
    bool ResumeScan();
    // Asks a Yes/No question with a do-not-show-again flag; a ticked flag keeps the last answer.
    static int Ask(const char* pszQuestion, bool* pbDontAsk, int* piLastAnswer);
    void ApplySize(double lfSize);
    // The shift (nm, image axes) turned by the scan angle and added to the applied offsets, into
    // the offset edits.
    void ShiftOffsetEdits(double lfDx, double lfDy);
    // The board's current line (word 6) in nm along the slow axis.
    double CurrentLineShift(double lfSize) const;
    // The selection's result: Update and the offsets marked moved, or the edits back and the
    // reason shown.
    bool FinishSelection(bool bAllowed, bool bRestoreSize);
    void Broadcast(UINT message, WPARAM wParam = 0);
    void ShowLastError();
    // One line of the forward topography image into the samples; false when there is no image
    // or no such line.
    bool SampleTuneLine(int iRow);
    // The proposed angle from the samples, into the angle edit; nothing below two samples or
    // without a slope.
    void ProposeTunedAngle();
    void SetButtonCheck(UINT nID, bool bChecked);
    bool IsButtonChecked(UINT nID) const;

    static inline int s_iZBarTop = 0;
    static inline int s_iErrorBarTop = 0;

    std::array<std::unique_ptr<CNumericColorEdit>, EDITS> m_tpEdits;
    std::vector<std::unique_ptr<CWnd>> m_arrControls;
    int m_iZPositionAnswer = IDYES;
    int m_iZGainAnswer = IDYES;
    bool m_bCommitting = false;
    bool m_bZoomArmed = false;
    bool m_bCentreArmed = false;
    int m_iLastLine = -1;
};
