#pragma once

#include <atomic>
#include <memory>

#include "controls/SteppingNumber.h"
#include "platform/ui/WindowTypes.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CChannelInput;
class CCommonThread;
class CCurve;
class CDsp;
class CPLL;

// The DSP input channel of a tuning point's extra reply and what turns its words into the
// channel's unit; without an extra channel factor 1, offset 0 and 1 V per unit.
struct ExtraChannelScale_t
{
    double lfFactor = 1.0;
    double lfOffset = 0.0;
    double lfVoltsPerUnit = 1.0;
};

// One oscillation unit of the dynamic modes: the excitation oscillator synthesised from a crystal
// clock, the demodulator that reads the cantilever back, the amplitude feedback, the coupling of
// the second unit to the first, the tuning sweeps with their curves, and its settings section.
// The control unit owns its units; what reaches the hardware goes through the virtual operations
// that the concrete units override.
class CCommonLockIn
{
public:
    // The sweep buffers: amplitude, in-phase, quadrature and extra channel.
    static constexpr int SWEEP_BUFFERS = 4;

    explicit CCommonLockIn(int iUnitIndex);
    // Saves the settings, then frees the buffers, the curves and the PLL.
    virtual ~CCommonLockIn();
    CCommonLockIn(const CCommonLockIn&) = delete;
    CCommonLockIn& operator=(const CCommonLockIn&) = delete;

    // The unit's index on its hardware.
    virtual int GetIndex() const { return m_iUnitIndex; }
    virtual bool IsComputedInDsp() const { return false; }
    virtual bool IsTextCommandBoard() const { return false; }
    // Writes the tuning word to the unit; false when it could not.
    virtual bool SetFrequency(int /*iWord*/, int /*iPassThrough*/) { return false; }
    // The output filter taken (the unit may round the value); 0 when none was.
    virtual int SetFilterOut(int iValue, BOOL bSend);
    virtual bool SetDivision(double /*lfRatio*/, BOOL /*bFlag*/) { return false; }
    virtual bool CanSwitchHighPassFilter() const { return false; }
    virtual void SetPidRange(int /*iValue*/) {}
    virtual void SetPidP(float /*fValue*/) {}
    virtual void SetPidI(float /*fValue*/) {}
    // Loads and applies the settings; the concrete units call this first.
    virtual void Initialize();
    // The first unit passes the step on to a coupled second unit.
    virtual bool SetSweepStep(float fStepHz);
    virtual bool SetSweepRatio(float fRatio);
    virtual void SetGainIn(int iCode, BOOL bSend);
    virtual void SetGainOutX(int iIndex, BOOL bWrite);
    virtual void SetGainOutY(int iIndex, BOOL bWrite);
    virtual void SweepIncrement();
    virtual void SweepMultiply();
    virtual void SetHighPassFilter(bool bOn, double lfKHz);
    // A negative frequency switches the filter and keeps its frequency.
    virtual void SetLowPassFilter(bool bOn, double lfKHz);
    virtual float SetOutputAttenuation(float fValue);
    virtual void SetCrystalFrequency(double lfMHz) { m_lfCrystalFrequency = lfMHz; }
    // The codes of the input gains into plfValues (room for iCount); the number filled.
    virtual int GetInputGainValues(double* /*plfValues*/, int /*iCount*/) const { return 0; }
    virtual void SetControlManual() { m_bFrequencyExternalMode = false; }
    virtual void SetControlInput() { m_bFrequencyExternalMode = false; }
    virtual void SetControlOutput() { m_bFrequencyExternalMode = true; }
    virtual void SetInputMode(int iMode) { m_iInputMode = iMode; }
    // Brought into [0, 360] (360 stays 360); a phase that is not finite is refused with a log
    // line. The phase kept.
    virtual float SetPhase(float fDegrees, BOOL bApply, BOOL bNotify);
    virtual void SetOutputEnabled(bool /*bOn*/) {}
    virtual int GetFilterCount() const = 0;
    virtual const double* GetLowPassFilterTable() const = 0;
    virtual const double* GetHighPassFilterTable() const = 0;
    virtual bool SetAmplitude(float fVolts, BOOL bNotify, BOOL bPosted) = 0;

    // The tuning word of the frequency. A frequency that is not finite or negative, a crystal of 0
    // or less, or a word outside the int range is refused with a log line, the word kept (false).
    // With iApply 1 the word goes to the unit (and a coupled second unit gets factor x word).
    bool SetFrequencyHz(double lfHz, int iApply, int iPassThrough, BOOL bSend, BOOL bNotify);
    bool ChangeFrequency(double lfHz, BOOL bFromUser);
    void ApplyOscillation();
    double GetFrequency() const;
    float GetOutputAttenuation() const;
    int GetFilterOut() const;
    int GetOutputAttenuationIndex() const { return m_snOutputAttenuation.GetCurrentIndex(); }
    double GetHighPassFilterFrequency() const { return m_snHighPassFilter.GetValue(); }
    double GetLowPassFilterFrequency() const { return m_snLowPassFilter.GetValue(); }
    int GetHighPassFilterIndex() const { return m_snHighPassFilter.GetCurrentIndex(); }
    int GetLowPassFilterIndex() const { return m_snLowPassFilter.GetCurrentIndex(); }
    int GetXChannel() const { return m_iUnitIndex == 1 ? 12 : 14; }
    int GetYChannel() const { return m_iUnitIndex == 1 ? 13 : 15; }
    int GetExcitationChannel() const { return m_iUnitIndex == 1 ? 10 : 15; }
    // gain x index + offset rounded; iGainIndex -1 takes the current output gain. Limited to the
    // 16 bits of a DAC word.
    int GetOffsetWordX(int iGainIndex = -1) const;
    int GetOffsetWordY(int iGainIndex = -1) const;
    void SetActive(bool bOn);
    void SetGeneralConmutationIn(bool bOn, BOOL bPauseThread);
    void ChangeGainOutX(int iIndex, BOOL bWrite);
    void ChangeGainOutY(int iIndex, BOOL bWrite, BOOL bNotify);
    void ChangeDivision(double lfRatio, BOOL bApply, BOOL bPosted);
    void SetDefaultSettings();
    CString GetCommandPrefix() const;
    CString GetSettingsSection() const;
    bool IsPresent() const;

    void NotifyAmplitudeChanged(BOOL bNotify, BOOL bPosted);
    void NotifyPhaseChanged(BOOL bSend) { Broadcast(LOCKIN_CHANGED_PHASE, bSend); }
    void NotifyGainInChanged(BOOL bSend) { Broadcast(LOCKIN_CHANGED_GAIN_IN, bSend); }
    void NotifyGainOutXChanged(BOOL bSend) { Broadcast(LOCKIN_CHANGED_GAIN_OUT_X, bSend); }
    void NotifyGainOutYChanged(BOOL bSend) { Broadcast(LOCKIN_CHANGED_GAIN_OUT_Y, bSend); }
    void NotifyFilterOutChanged(BOOL bSend) { Broadcast(LOCKIN_CHANGED_FILTER_OUT, bSend); }
    void NotifyHighPassChanged(BOOL bSend) { Broadcast(LOCKIN_CHANGED_HIGH_PASS, bSend); }
    void NotifyLowPassChanged(BOOL bSend) { Broadcast(LOCKIN_CHANGED_LOW_PASS, bSend); }
    void NotifyInputModeChanged(BOOL bSend) { Broadcast(LOCKIN_CHANGED_INPUT_MODE, bSend); }
    void OnOutputAttenuationChanged() { Broadcast(LOCKIN_CHANGED_OUTPUT_ATTENUATION, FALSE); }

    // Tuning (sweeps, evaluation and the automatic tune).
    double GetFrequencyStep(bool bLinear, double lfEnd, double lfStart) const;
    int GetLogPointCount() const;
    void SetFrequencyWindow(double lfCentre, double lfHalfWidth);
    // FALSE when the sweep was cut short by a stop or a mailbox that did not answer. The points
    // measured are in the buffers; *piPoints (when given) says how many.
    BOOL FrequencySweep(double lfStep, int iPoints, bool bLogarithmic, int* piPoints = nullptr);
    BOOL LinearFrequencyScan();
    BOOL LogFrequencyScan();
    // The resonance index (-1 when no point stands out); fills the curves and the results.
    int BuildSweepCurves(bool bLinear, bool bShowFit, bool bCorrectPhase, BOOL bNotify);
    double ResonanceModel(double f, double lfCentre, double lfWidth) const;
    // 0 done, 1 stopped.
    int AutoTune(BOOL bNotify, double lfMaxHz, double lfMinHz);
    void AutoPhase(float fOffsetDegrees);
    // Sweeps the reference phase from fStart to fEnd degrees and sets the phase where the
    // quadrature signal crosses 0 with a negative in-phase signal. The curve of the sweep (the
    // caller owns it; as many points as were measured), or null for a sweep that cannot run.
    CCurve* TunePhase(float fStart, float fEnd, float fStep, BOOL bNotify);
    // A phase-sweep curve of iPoints points: X in "Deg", the in-phase and quadrature lines in "V"
    // and, with an extra channel, its line.
    CCurve* CreateSweepCurve(int iPoints) const;
    // Wizard only: the amplitude, divider and input gain for the wizard's final amplitude.
    void AdjustAmplitudeForWizard(BOOL bSend, bool bUseGain);
    // The mailbox exchange of one measured point (sweeps and the live values): the stop word, the
    // offset pair, four replies (Y, X, amplitude, extra). FALSE when a reply did not come within
    // the board's bound, or as soon as pThread (if any) is told to stop: a board that does not
    // answer must not hold up the closing of the window that reads it.
    virtual BOOL ExchangeSweepPoint(bool bStop, float* pfReplies, const CCommonThread* pThread);
    // The points the last sweep measured.
    int GetSweptPoints() const { return m_iSweptPoints; }
    // Hz per volt of the quadrature signal around the last linear sweep's resonance; 0 until one
    // gave a finite scale.
    double GetFrequencyShiftHzPerVolt() const { return m_lfFrequencyShiftHzPerVolt; }
    // A scale that is not finite is refused, the last one kept.
    void SetFrequencyShiftHzPerVolt(double lfScale);
    // Hz per volt between the first point from iMax on where the quadrature (V) falls below the
    // threshold and the first from iMin on where it rises above it (iNotFound for none); not a
    // number for a pair outside the n points.
    static double FrequencyShiftSlope(const double* plfHz, const double* plfVolts, int n, int iMax, int iMin,
                                      double lfThreshold, int iNotFound);
    // Reallocates the four sweep buffers, each max(log points, linear points) long; FALSE
    // without memory.
    BOOL AllocateSweepData();
    int GetSweepDataSize() const { return m_iSweepDataSize; }
    const float* GetSweepData(int iBuffer) const;
    float* GetSweepData(int iBuffer);

    // Offset calibration of the DSP demodulator's X, Y and excitation channels.
    void CalibrateDspOffsets(float fAmplitude, bool bShowProgress);

    float GetAmplitude() const { return m_fAmplitude; }
    void SetAmplitudeValue(float fVolts) { m_fAmplitude = fVolts; }
    int GetAmplitudeForDSP() const { return m_iAmplitudeForDSP; }
    void SetAmplitudeForDSP(int iWord);
    float GetPhase() const { return m_fPhase; }
    double GetResonanceFrequency() const { return m_lfResonanceFreq; }
    void SetResonanceFrequency(double lfHz) { m_lfResonanceFreq = lfHz; }
    double GetQ() const { return m_lfQ; }
    void SetQ(double lfQ);
    double GetBandwidth() const { return m_lfBandwith; }
    void SetBandwidth(double lfHz);
    double GetSetPoint() const { return m_lfSetPoint; }
    void SetSetPoint(double lfVolts) { m_lfSetPoint = lfVolts < 0.0 ? lfVolts : 0.0; }
    double GetP() const { return m_lfP; }
    void SetP(double lfP) { m_lfP = lfP; }
    double GetI() const { return m_lfI; }
    void SetI(double lfI) { m_lfI = lfI; }
    double GetCrystalFrequency() const { return m_lfCrystalFrequency; }
    bool IsHighQ() const { return m_bHighQ; }
    void SetHighQ(bool bHighQ) { m_bHighQ = bHighQ; }
    int GetLinearScanPoints() const { return m_iLinearScanPoints; }
    void SetLinearScanPoints(int iPoints) { m_iLinearScanPoints = iPoints; }
    int GetNumLogPoints() const { return m_iNumLogPoints; }
    void SetNumLogPoints(int iPoints) { m_iNumLogPoints = iPoints; }
    double GetStepFreq() const { return m_lfStepFreq; }
    void SetStepFreq(double lfStep) { m_lfStepFreq = lfStep; }
    double GetFactorFrom1stDynamic() const { return m_lfFactorFrom1stDynamic; }
    void SetFactorFrom1stDynamic(double lfFactor) { m_lfFactorFrom1stDynamic = lfFactor; }
    double GetFrequencyRef() const { return m_lfFrecuencyRef; }
    void SetFrequencyRef(double lfHz) { m_lfFrecuencyRef = lfHz == 0.0 ? 1.0 : lfHz; }
    bool IsActive() const { return m_bActive; }
    BOOL IsAllowDynamic() const { return m_bAllowDynamic; }
    void SetAllowDynamic(BOOL bAllow) { m_bAllowDynamic = bAllow; }
    bool IsActivateDynamicAtDialogExit() const { return m_bActivateDynamicAtDialogExit; }
    void SetActivateDynamicAtDialogExit(bool bOn) { m_bActivateDynamicAtDialogExit = bOn; }
    bool IsDynamicImpedance() const { return m_bIsDynamicImpedance; }
    void SetIsDynamicImpedance(bool bOn) { m_bIsDynamicImpedance = bOn; }
    bool IsAmplActive() const { return m_bAmplActive; }
    void SetAmplActive(bool bOn) { m_bAmplActive = bOn; }
    double GetAmplP() const { return m_lfAmplP; }
    void SetAmplP(double lfP) { m_lfAmplP = lfP; }
    double GetAmplI() const { return m_lfAmplI; }
    void SetAmplI(double lfI) { m_lfAmplI = lfI; }
    double GetAmplSetPoint() const { return m_lfAmplSetPoint; }
    void SetAmplSetPoint(double lfValue) { m_lfAmplSetPoint = lfValue; }
    bool IsFrequencyExternalMode() const { return m_bFrequencyExternalMode; }
    bool IsHighPassFilterOn() const { return m_bHighPassFilterOn; }
    bool IsLowPassFilterOn() const { return m_bLowPassFilterOn; }
    float GetXOffsetDSPGain() const { return m_fXOffsetDSPGain; }
    void SetXOffsetDSPGain(float f) { m_fXOffsetDSPGain = f; }
    float GetXOffsetDSPOffset() const { return m_fXOffsetDSPOffset; }
    void SetXOffsetDSPOffset(float f) { m_fXOffsetDSPOffset = f; }
    float GetYOffsetDSPGain() const { return m_fYOffsetDSPGain; }
    void SetYOffsetDSPGain(float f) { m_fYOffsetDSPGain = f; }
    float GetYOffsetDSPOffset() const { return m_fYOffsetDSPOffset; }
    void SetYOffsetDSPOffset(float f) { m_fYOffsetDSPOffset = f; }
    int GetThreadAction() const { return m_iThreadAction; }
    void SetThreadAction(int iAction) { m_iThreadAction = iAction; }
    int GetLastAction() const { return m_iLastAction; }
    int GetThreadAck() const { return m_iThreadAck; }
    void SetThreadAck(int iAck) { m_iThreadAck = iAck; }
    // The window that follows a sweep's progress (WM_PROGRESS_IN_STATUS, LOWORD of wParam 0 start
    // with lParam points, 1 end, 2 one point) instead of the acquisition frame's status bar; null
    // gives it back to the frame.
    void SetProgressWindow(HWND hWnd) { m_hProgressWindow = hWnd; }
    bool IsShowExtraChannel() const { return m_bShowExtraChannel; }
    void SetShowExtraChannel(bool bShow) { m_bShowExtraChannel = bShow; }
    int GetFitType() const { return m_iFitType; }
    void SetFitType(int iType) { m_iFitType = iType; }
    CCurve* GetCurveAmp() const { return m_pCurveAmp; }
    void SetCurveAmp(CCurve* pCurve) { m_pCurveAmp = pCurve; }
    CCurve* GetCurvePhase() const { return m_pCurvePhase; }
    void SetCurvePhase(CCurve* pCurve) { m_pCurvePhase = pCurve; }
    CCurve* GetCurvePhaseShift() const { return m_pCurvePhaseShift; }
    void SetCurvePhaseShift(CCurve* pCurve) { m_pCurvePhaseShift = pCurve; }
    CCurve* GetCurveGainShift() const { return m_pCurveGainShift; }
    void SetCurveGainShift(CCurve* pCurve) { m_pCurveGainShift = pCurve; }
    CCurve* GetCurveRealTimeVector() const { return m_pCurveRealTimeVector; }
    void SetCurveRealTimeVector(CCurve* pCurve) { m_pCurveRealTimeVector = pCurve; }
    CPLL* GetPLL() const { return m_pPLL; }
    // Writes the unit's settings and deletes the PLL, which writes its own then; the acquisition
    // document does it while the settings file is still there, before the control unit goes.
    void DeletePLL();
    // The extra channel recorded during sweeps, with the scale of its words; not owned.
    void SetExtraChannel(CChannelInput* pChannel, int iPrimaryChannel, const ExtraChannelScale_t& scale);
    CChannelInput* GetExtraChannel() const { return m_pExtraChannel; }
    // The physical number of the extra channel's primary channel; -1 without one.
    int GetExtraPrimaryChannel() const { return m_iExtraPrimaryChannel; }

    // The codes of WM_LOCKIN_CHANGED.
    enum eLockInChange
    {
        LOCKIN_CHANGED_AMPLITUDE = 0,
        LOCKIN_CHANGED_PHASE = 1,
        LOCKIN_CHANGED_FREQUENCY = 2,
        LOCKIN_CHANGED_GAIN_IN = 3,
        LOCKIN_CHANGED_GAIN_OUT_X = 4,
        LOCKIN_CHANGED_GAIN_OUT_Y = 5,
        LOCKIN_CHANGED_OUTPUT_ATTENUATION = 6,
        LOCKIN_CHANGED_FILTER_OUT = 7,
        LOCKIN_CHANGED_HIGH_PASS = 9,
        LOCKIN_CHANGED_LOW_PASS = 10,
        LOCKIN_CHANGED_INPUT_MODE = 11
    };

    CPLL* m_pPLL = nullptr;
    double m_lfWord = 4294967296.0;
    double m_lfMaxFreq = 0.0;
    double m_lfMinFreq = 0.0;
    int m_iDelay = 0;
    int m_iFreq = 0;
    int m_iGainOutX = 0;
    int m_iGainOutY = 0;
    bool m_bGeneralConmutationIn = false;
    double m_lfDivision = 1.0;
    bool m_bDivisionAuto = false;
    bool m_bActivateDynamicAtDialogExit = false;
    CChannelInput* m_pExtraChannel = nullptr;
    int m_iUnitIndex;
    double m_lfFactorFrom1stDynamic = 0.0;
    double m_lfResonanceFreq = 0.0;
    double m_lfQ = 0.0;
    double m_lfBandwith = 0.0;
    float m_fXOffsetDSPGain = 0.0f;
    float m_fXOffsetDSPOffset = 0.0f;
    float m_fYOffsetDSPGain = 0.0f;
    float m_fYOffsetDSPOffset = 0.0f;
    double m_lfSetPoint = 0.0;
    double m_lfP = 1.0;
    double m_lfI = 1.0;
    BOOL m_bAllowDynamic = FALSE;
    std::atomic<bool> m_bActive{false};
    bool m_bHighQ = false;
    double m_lfCrystalFrequency = 0.0;
    int m_iLinearScanPoints = 0;
    bool m_bIsDynamicImpedance = false;
    double m_lfFrecuencyRef = 0.0;
    int m_iGainIn = 0;
    int m_iFilterOut = 0;
    bool m_bHighPassFilterOn = true;
    bool m_bLowPassFilterOn = false;
    CSteppingNumber m_snHighPassFilter;
    CSteppingNumber m_snLowPassFilter;
    bool m_bFrequencyExternalMode = false;
    int m_iInputMode = 0;
    std::atomic<int> m_iAmplitudeForDSP{0};
    float m_fPhase = 0.0f;
    float m_fAmplitude = 0.0f;
    bool m_bFirstDSPAmplitudeControlled = true;
    CSteppingNumber m_snOutputAttenuation;
    double m_lfAmplP = 1.0;
    double m_lfAmplI = 1.0;
    double m_lfAmplSetPoint = 0.0;
    bool m_bAmplActive = false;
    double m_lfStepFreq = 1.0;
    int m_iNumLogPoints = 200;
    std::atomic<int> m_iThreadAction{0};
    std::atomic<int> m_iLastAction{0};
    std::atomic<int> m_iThreadAck{0};
    std::atomic<HWND> m_hProgressWindow{nullptr};
    bool m_bShowExtraChannel = false;
    int m_iFitType = 0;
    CCurve* m_pCurveAmp = nullptr;
    CCurve* m_pCurvePhase = nullptr;
    CCurve* m_pCurvePhaseShift = nullptr;
    CCurve* m_pCurveGainShift = nullptr;
    CCurve* m_pCurveRealTimeVector = nullptr;
    std::unique_ptr<float[]> m_pfSweepData[SWEEP_BUFFERS];

protected:
    void Broadcast(int iCode, BOOL bSend) const;
    // Writes a channel's offset word to the board, with a running scan stopped around it.
    static void WriteChannelOffset(int iChannel, int iValue);
    void LoadFilterLists();
    // To the tuning panel of this unit, posted.
    void PostToPanel(UINT message, WPARAM wParam, LPARAM lParam = 0) const;

private:
    void StoreSweepPoint(int i, const float* pfReplies);
    // A sweep's progress, to the progress window or the acquisition frame.
    void PostProgress(int iAction, LPARAM lValue) const;
    // The averaged X and Y of the unit's channels; FALSE when no reading came.
    BOOL ReadOffsetChannels(float* pfX, float* pfY, bool bShowProgress);
    // The measuring steps of the offset calibration; FALSE when a reading failed.
    BOOL MeasureDspOffsets(CDsp* pDsp, bool bShowProgress);
    void PostRefreshRange() const;
    void PostRefreshResults() const;
    double ReadSettingsFrequency(const char* pszKey, double lfDefault) const;
    void SaveSettings();

    int m_iSweepDataSize = 0;
    int m_iSweptPoints = 0;
    double m_lfFrequencyShiftHzPerVolt = 0.0;
    int m_iExtraPrimaryChannel = -1;
    ExtraChannelScale_t m_extraScale;
};

// The coupled second unit of a first unit: the control unit's unit 1 when its factor is above 0.
CCommonLockIn* GetCoupledSecondLockIn(const CCommonLockIn& first);
