#pragma once

#include <memory>

#include "acquisition/WizardParameters.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CImageSTMAcquired;
class CProgressCtrlX;
class CWizardPropertySheet;
class CZoltDialogBar;

// Image qualities of the wizard bar.
inline constexpr int WIZARD_QUALITY_NONE = -1;
inline constexpr int WIZARD_QUALITY_PREVIEW = 0;
inline constexpr int WIZARD_QUALITY_GOOD = 1;
inline constexpr int WIZARD_QUALITY_OPTIMUM = 2;
// Photodiode states: 5 to 7 go on at once, 8 to 10 only when the user agrees.
inline constexpr int WIZARD_PHOTODIODE_BAD = 4;
inline constexpr int WIZARD_PHOTODIODE_GOOD = 7;
inline constexpr int WIZARD_PHOTODIODE_ACCEPTABLE = 10;
// Why an acceptable photodiode is not good.
inline constexpr int WIZARD_REASON_NONE = 0;
inline constexpr int WIZARD_REASON_LOW_POWER = 1;
inline constexpr int WIZARD_REASON_LATERAL = 2;
// The resonance the wizard's sweep can find, Hz.
inline constexpr double WIZARD_MIN_RESONANCE = 210000.0;
inline constexpr double WIZARD_MAX_RESONANCE = 390000.0;

// The acquisition wizard's shared state, kept by the acquisition document for its lifetime: the
// image quality (section "Wizard Settings", key "Quality"), the photodiode's last classification
// and the wizard bar's busy flag; with the wizard's fixed tuning values and the routines that act
// on the microscope for the wizard. GUI thread, except SaveData (see there).
class CWizardDAData
{
public:
    CWizardDAData();
    virtual ~CWizardDAData();
    CWizardDAData(const CWizardDAData&) = delete;
    CWizardDAData& operator=(const CWizardDAData&) = delete;

    static double GetParameter(WizardParameter_e eParameter) { return GetWizardParameter(eParameter); }
    static double GetAFMFeedbackP() { return GetParameter(WIZARD_AFM_FEEDBACK_P); }
    static double GetAFMFeedbackI() { return GetFeedbackRatio() * GetAFMFeedbackP(); }
    static bool IsAFMFeedbackRatioOn() { return IsWizardFeedbackRatioOn(); }
    static double GetFeedbackRatio() { return GetParameter(WIZARD_AFM_FEEDBACK_RATIO); }
    static double GetMotorSpeed() { return GetParameter(WIZARD_MOTOR_SPEED); }
    static int GetMotorStepTime() { return static_cast<int>(GetParameter(WIZARD_MOTOR_STEP_TIME)); }
    static double GetAmplitudeReductionToStop() { return GetParameter(WIZARD_AMPLITUDE_REDUCTION_TO_STOP); }
    static double GetAmplitudeReductionToSlowDown()
    {
        return GetParameter(WIZARD_AMPLITUDE_REDUCTION_TO_SLOW_DOWN);
    }
    static double GetAFMLastZIncrement() { return GetParameter(WIZARD_AFM_LAST_Z_INCREMENT); }
    static int GetFineApproachMotorTime()
    {
        return static_cast<int>(GetParameter(WIZARD_FINE_APPROACH_MOTOR_TIME));
    }
    static int GetFineApproachWaitTime()
    {
        return static_cast<int>(GetParameter(WIZARD_FINE_APPROACH_WAIT_TIME));
    }
    static double GetFineApproachFeedbackP() { return GetParameter(WIZARD_FINE_APPROACH_FEEDBACK_P); }
    static double GetFineApproachFeedbackI() { return GetParameter(WIZARD_FINE_APPROACH_FEEDBACK_I); }
    static double GetAFMRoundPercent() { return GetParameter(WIZARD_AFM_ROUND_PERCENT); }
    static double GetDynamicFinalAmplitude() { return GetParameter(WIZARD_DYNAMIC_FINAL_AMPLITUDE); }
    static double GetDynamicInitialAmplitude() { return GetParameter(WIZARD_DYNAMIC_INITIAL_AMPLITUDE); }
    static int GetDynamicInitialGainIn()
    {
        return static_cast<int>(GetParameter(WIZARD_DYNAMIC_INITIAL_GAIN_IN));
    }
    static double GetDynamicFinalGainIn() { return GetParameter(WIZARD_DYNAMIC_FINAL_GAIN_IN); }
    static int GetDynamicInitialGainOut()
    {
        return static_cast<int>(GetParameter(WIZARD_DYNAMIC_INITIAL_GAIN_OUT));
    }
    static double GetDynamicMinFrequency() { return GetParameter(WIZARD_DYNAMIC_MIN_FREQUENCY); }
    static double GetDynamicMaxFrequency() { return GetParameter(WIZARD_DYNAMIC_MAX_FREQUENCY); }
    static double GetSTMFeedbackP() { return GetParameter(WIZARD_STM_FEEDBACK_P); }
    static double GetSTMFeedbackI() { return GetFeedbackRatio() * GetSTMFeedbackP(); }
    static double GetSTMRoundPercent() { return GetParameter(WIZARD_STM_ROUND_PERCENT); }
    static double GetSTMPreAmpGain() { return GetParameter(WIZARD_STM_PREAMP_GAIN); }
    static bool IsSTMPreAmpInverted() { return IsWizardSTMPreAmpInverted(); }
    static double GetSTMBias() { return GetParameter(WIZARD_STM_BIAS); }

    // The scan window moved by a tenth of the scan size along X or Y, up or down; or centred.
    // The scan restarts from its bottom line.
    void MoveOffsets(bool bXAxis, bool bIncrease);
    void CenterOffsets();
    // 256, 512 or 1024, whichever is nearest to n (the lower one on a tie).
    static int RoundWizardNumPoints(int n);
    // The scan's points per line rounded so; a change is shown in the scan bar and applied.
    void AdjustWizardNumPoints();
    // Two sweeps through the centre of the scan window give the tilt, the Z gain and the Z
    // offset; then the automatic feedback search is started. bReportProgress steps the wizard
    // bar's progress four times.
    void AdjustTilt(bool bReportProgress);
    // The tilt adjusted again for a scan the user changed (its size, a zoom, a new centre); false,
    // with a log line, on the simulated board, whose flat answers would only wait out the sweeps.
    bool AdjustTiltAfterScanChange(bool bReportProgress);
    // The Z gain that fits a span of raw 16-bit Z values into a tenth of the full range at gain
    // 15; never below 1.
    static double ZGainForSpan(int iSpan);
    // The mean of the raw values' sum over iCount samples, rounded to the nearest integer
    // (halves upwards).
    static int RoundedMean(long long llSum, int iCount);

    // The state of photodiode readings in volts; sets the warning reason where it says why a
    // state is only acceptable.
    int ClassifyPhotodiode(double lfNormal, double lfLateral, double lfSum);
    // Whether the wizard may go on with the state: states 5 to 7 yes; 8 to 10 when bAsk and the
    // user agrees to the warning; any other no.
    bool AcceptPhotodiodeState(int iState, bool bAsk);
    // The photodiode read once and classified; the stored state stays as it was.
    bool CheckPhotodiode(bool bAsk);
    // Lock-in 0 exists, allows dynamic modes and its resonance lies within the wizard's range.
    static bool IsResonanceInWizardRange();
    // Whether a one-page dynamic (4) or approach (5) sheet may run: the photodiode accepted, and
    // for an AFM approach the resonance in range (the simulated board passes). When not, the box recommends
    // the full wizard, which "Start Wizard" opens (the answer is then false); Cancel lets the page run.
    bool CheckReadyForPage(const CWizardPropertySheet* pSheet, int iPage);
    // "Start Wizard" chosen in the box that recommends the wizard.
    static bool AskStartWizard();
    // The wizard's P, I and their link into the Z feedback, sent to the board.
    static void ApplyFeedbackParameters(bool bAFM) { ApplyWizardFeedbackParameters(bAFM); }
    // The wizard's look of a progress bar: a yellow-to-orange gradient on grey.
    static void StyleProgressBar(CProgressCtrlX& bar);
    // The acquisition frame's wizard bar, or null.
    static CZoltDialogBar* GetWizardBar();

    // The file name the next "Save all" writes in the folder: base_NNNN.top with the first
    // four-digit number from 0000 on that names no existing file.
    static CString GetNextFreeFileName(const CString& strFolder, const CString& strBase);
    // Saving to disk is on and continuous.
    static bool IsSavingAll();
    // The button of the command on the acquisition frame's wizard toolbar shows the picture (a
    // bitmap the toolbar holds) once the frame handles the posted request; nothing without the
    // toolbar or the button.
    static void SetToolbarButtonImage(UINT nCommandID, UINT nBitmapID);
    // The save buttons' pictures follow the saving state: Save All shows whether it saves
    // continuously; otherwise Save shows whether an image is being saved (the wizard bar shows
    // that saving's progress).
    static void ShowSaveButtonsState();
    // The wizard toolbar's save command, also called at the end of an image: continuous saving
    // writes under the next free name; otherwise the user picks the file, and the wizard bar is
    // told the save ended.
    void SaveData();
    // The image (by default the first one the live windows show and save), input channel
    // 0, written to the file; false when nothing was written.
    static bool SaveImageAs(const CString& strFileName, const CImageSTMAcquired* pImage = nullptr);
    // A copy of the first image the live windows show and save, taken between two lines; null without one.
    static std::unique_ptr<CImageSTMAcquired> CopyShownImage();

    // Plays the help video of that name from the wizard's video folder; a missing file or a
    // failed start is told in a box.
    static void PlayHelpVideo(const CString& strFileName);

    int m_iQuality = WIZARD_QUALITY_NONE;
    int m_iPhotodiodeWarningReason = WIZARD_REASON_NONE;
    int m_iPhotodiodeState = WIZARD_PHOTODIODE_BAD;
    bool m_bBusy = false;

private:
    // The scanning offsets to (x, y) nm and the scan restarted from its bottom line.
    static void ApplyOffsets(double lfX, double lfY);
    // The main channel viewer's scan stopped or resumed; nothing without the viewer.
    static void SetMainViewerStopped(bool bStop);
};

// Every wizard message box: (text, caption, buttons, icon, kind) as the wizard asks them.
int ShowWizardBox(const CString& strText, const CString& strCaption, UINT uiButtons, UINT uiIcon, int iKind);

// Registers the maker and deleter of the acquisition documents' wizard data (null removes them).
void RegisterWizardDAData(bool bRegister);
