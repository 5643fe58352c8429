#pragma once

#include <atomic>

#include "platform/win/String.h"
#include "platform/win/Types.h"

class CMeasure;
class CNumericEdit;
class CPosition;

// The parameters of a topography scan: the size of the square scan area (nm), the line frequency
// (Hz, a forward and a backward pass per line), the points per line (the image is square), the
// set point (DSP volts), the bias (mV), the Z and XY high-voltage gains used while there is no
// control unit, the angle and the flags that tell the DSP thread what it still has to write to the
// board. Only "Frequency", "Points", "Set Point" and "Bias" of section "Topo" persist. The GUI
// thread writes it and the DSP thread reads it without a lock, so every member is atomic.
class CTopo
{
public:
    // Reads the section; offsets stored beyond the voltage limit move the scan centre to (0, 0).
    CTopo();
    // Writes the settings.
    virtual ~CTopo();
    CTopo(const CTopo&) = delete;
    CTopo& operator=(const CTopo&) = delete;

    // "Frequency", "Points", "Set Point" (the contact set point kept during dynamic mode) and "Bias".
    void WriteSettings() const;

    // The control unit's gains while there is one, else the stored ones; with bAuxiliary the
    // auxiliary scanner's gain in auxiliary modes 1 and 2.
    double GetXYGain() const;
    double GetZGain(bool bAuxiliary = false) const;
    double GetSize() const { return m_lfSize; }
    void SetSize(double lfSize) { m_lfSize = lfSize; }
    // The set point converted from DSP volts into the unit with the feedback input gain.
    double GetSetPoint(const CString& strUnit) const;
    // The set point in the scan bar's set-point unit ("DSP V" without the bar).
    CMeasure GetSetPointMeasure() const;
    // The largest size at the present angle within the scanner's voltage range.
    double GetMaximumScanSize() const;
    // The present scan area: size, angle, the scanning offsets, the XY gain and the scan options'
    // turn-around margin.
    void GetPosition(CPosition* pPosition) const;

    // Writers.
    // Stores f and tells the DSP thread to recompute its line timing.
    void SetFrequency(double lfFrequency);
    void SetAngleAndPoints(double lfAngle, int iPoints);
    // Nothing for an unchanged bias unless a re-send is forced; the retrace bias follows.
    void SetBias(double lfBias);
    // Sends the bias at once while the acquisition is stopped, else at the next line.
    void ResendBias();
    // From the unit into DSP volts; a changed value is marked unsent and the retrace set point
    // follows.
    void SetSetPoint(double lfValue, const CString& strUnit, bool bAnnounce = false);
    // With bApply: SetSetPoint, and while the acquisition is stopped the value goes to the board
    // through the scan bar.
    void SetSetPointAndSend(double lfValue, const CString& strUnit, bool bApply, bool bAnnounce);
    // The control unit takes the gain (the stored one without a unit), the tilt is written again
    // for it and the panels are told.
    void SetZGain(double lfGain, bool bAnnounce = true);
    void SetXYGain(double lfGain, bool bAnnounce = true);

    // Checks.
    // Offsets within the voltage limit for the present size.
    bool AreOffsetsInRange() const;
    // Whether the square of that size, gain, offsets (nm) and angle (radians, mounting angle
    // included), with the named parameter at the proposed value, stays within the DAC and voltage
    // ranges. Names other than "Size", "Angle", "XY Gain", "X Offset", "Y Offset" and "3D Modes"
    // are allowed.
    static bool IsChangeAllowed(const CString& strName, double lfValue, double lfSize, double lfXYGain,
                                double lfXOffset, double lfYOffset, double lfAngle);
    // Whether a set point in the unit, at the signal gain, lies within the converter's range; its
    // converter value into *plfDac when asked.
    static bool IsSetPointInRange(double lfSetPoint, double lfSignalGain, const CString& strUnit,
                                  double* plfDac = nullptr);
    // 1 allowed, 0 refused; *pbOutOfRange tells a refusal by the converter's range.
    static int CheckSetPoint(const CString& strName, double lfValue, double lfSetPoint, double lfSignalGain,
                             const CString& strSetPointName, const CString& strSignalGainName,
                             const CString& strUnit, bool* pbOutOfRange, bool bWizard);
    // Always 1; the error bar's percentage of the feedback error at the scale into *plfPercent.
    int GetErrorPercentage(double lfScale, double* plfPercent) const;

    // The Save button: while the acquisition is stopped the shown images are saved at once;
    // otherwise saving to disk is switched, with a warning (until its box is ticked) when no shown
    // image is marked for saving. A failed switch beeps.
    void ToggleSaving();
    // Warns when no shown image is marked for saving; once its box is ticked, never again in the run.
    void WarnIfNothingToSave();
    static constexpr const char* NO_IMAGE_TO_SAVE_TEXT = "Warning: you have not selected any image to save";

    // Actions. The DSP thread is held (THREAD_DO_NOTHING), runs the action and is given the scan
    // back; each wait is bounded (FALSE, logged, nothing more done). Never on the DSP thread.
    BOOL DoThreadAction(int iAction);
    // The same, ending held.
    BOOL DoThreadActionAndStop(int iAction);

    std::atomic<double> m_lfSize{0.0};
    std::atomic<double> m_lfFrequency{1.0};
    std::atomic<int> m_iPoints{128};
    std::atomic<double> m_lfSetPoint{0.0};
    std::atomic<double> m_lfBias{0.0};
    std::atomic<double> m_lfZGain{20.0};
    std::atomic<double> m_lfXYGain{20.0};
    std::atomic<int> m_iZPolarity{1};
    std::atomic<double> m_lfAngle{0.0};
    std::atomic<double> m_lfXYCalibrationRatio{1.0};
    std::atomic<bool> m_bSmooth{true};
    std::atomic<double> m_lfLogErrorScale{11.090354888959125};
    std::atomic<double> m_lfLinearErrorScale{65536.0};
    std::atomic<bool> m_bYScan{true};
    std::atomic<bool> m_bBiasSent{false};
    std::atomic<bool> m_bForceBiasUpdate{false};
    std::atomic<bool> m_bSetPointSent{false};
    std::atomic<bool> m_bOffsetsMoved{false};
    std::atomic<bool> m_bResumeScan{true};
    bool m_bNoImageToSaveWarning = false;
    // Non-zero: the live windows' scan arrows take their second pair of colours.
    BYTE m_byArrowColors = 0;

    // A line-frequency edit takes an achievable frequency for the points per line at the board's
    // loop frequency: the one nearest to f, or the next higher or lower one than f with the
    // decimals given. The scan bar and the 3D-modes panel write their frequency edits this way.
    static void SetQuantizedFrequency(CNumericEdit* pEdit, double lfFrequency, int iPoints);
    static void SetNextHigherFrequency(CNumericEdit* pEdit, double lfFrequency, int iDecimals, int iPoints);
    static void SetNextLowerFrequency(CNumericEdit* pEdit, double lfFrequency, int iDecimals, int iPoints);
    // Only for an edit named "Frequency": its value steps to the next higher (bHigher) or lower
    // achievable frequency with the edit's decimals. False, nothing changed, for any other edit.
    static bool StepFrequency(CNumericEdit* pEdit, bool bHigher, int iPoints);
    // The commit of a typed value: raised to the edit's minimum, then applied by the scan bar
    // (bFromBar) or by the wizard bar under the edit's name. A refused value puts the edit back
    // to its last applied value and gives it the focus. An applied frequency leaves the wizard
    // with no quality preset. 1 applied, 0 refused or without the bar that applies it.
    static int ValidateEdit(CNumericEdit* pEdit, bool bFromBar);

private:
    // Gives the DSP thread the action and waits, bounded, for its acknowledge.
    static BOOL GiveAndWait(int iAction, const char* pszCaller);
};

// The scanning offsets' X, Y and Z offsets in nm; 0 without them.
double GetZOffset();
// The board's sampling frequency in Hz; 0 without a board.
double GetDSPLoopFrequency();
// DPRAM word 5, the Z every scan block refreshes, in DAC units; on the simulated board where its
// tip stands (so that the approaches, withdraws and coarse motions show wherever Z is read); 10
// without a board.
int GetCurrentZ();
// The head's bias gain for the present bias mode.
double GetBiasGain();
// The scanning offsets' X then Y offset.
void SetScanningXYOffsets(double lfX, double lfY, bool bAnnounce);
// The control unit sets the feedback input's hardware gain; FALSE without one.
BOOL SetFeedbackInputGain(double lfGain);
// Half the XY range the scanner may be driven over, in volts of the high-voltage output: the
// head's voltage limit or the piezo's range factor x 150 V, the smaller; 0 without a piezo.
double GetXYHalfRangeVolts();
// The largest size the scanner allows around the offsets (nm) at the angle (degrees) and gain.
double GetMaximumSizeForOffsets(double lfX, double lfY, double lfAngleDegrees, double lfXYGain);
// 1 allowed, 0 refused (*pbOutOfRange set when the converter's range refused it); only "Bias".
int CheckBias(const CString& strName, double lfValue, bool* pbOutOfRange);
// The achievable line frequency next to f for the points and the loop frequency F: direction 0
// the nearest, -1 the next higher, +1 the next lower, with the decimals.
double QuantizeScanFrequency(int iDirection, double lfFrequency, int iDecimals, int iPoints,
                             double lfLoopFrequency);
// The set point between DSP volts and a unit of the feedback input channel, through the feedback
// input gain: "DSP V" passes, "DAC" is 3276.8 a volt within +-32767, other units the channel's.
double DSPVoltsToUnit(double lfDSPVolts, const CString& strUnit);
double UnitToDSPVolts(double lfValue, const CString& strUnit);
