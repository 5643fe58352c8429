#pragma once

#include "platform/win/String.h"

class CChannel;
class CCurveAcqSettings;

// Settings section of the EFM gains in the main settings file.
inline constexpr const char* EFM_SETTINGS_SECTION = "EFM Settings";
// The dynamic inputs of EFM, which choose the pair of gains.
inline constexpr int EFM_INPUT_FORCE = 0;
inline constexpr int EFM_INPUT_EXTERNAL_IN = 1;
inline constexpr int EFM_INPUT_FORCE_GRADIENT = 2;
inline constexpr int EFM_AUXILIARY_LOOPS = 3;

// The acquisition document's settings of electrostatic force microscopy and of its Kelvin-probe
// feedback (KPM), which holds lock-in 1's X signal at zero through output channel 4 with one of
// the three auxiliary feedback loops. EFM runs on lock-in 1, fetched afresh on every call; without
// it the lock-in's setters do nothing and its getters answer fixed values. GUI thread only.
class CEFMData
{
public:
    // Reads the six gains of EFM_SETTINGS_SECTION, when there is a main settings file.
    CEFMData();
    // Writes them back; a loop that KPM still holds takes back its own settings, so that the
    // loop's section keeps them.
    virtual ~CEFMData();
    CEFMData(const CEFMData&) = delete;
    CEFMData& operator=(const CEFMData&) = delete;

    // The lock-in's amplitude (V), frequency (Hz), phase (degrees), input and output gains;
    // without it 0, 0, 0, 1 and 1.
    void SetAmplitude(float fVolts);
    float GetAmplitude() const;
    void SetFrequency(double lfHz);
    double GetFrequency() const;
    void SetPhase(double lfDegrees);
    float GetPhase() const;
    // The lock-in's output filter becomes 1000 / ms, truncated; its answer, or 0 without a lock-in
    // and for a time constant that is not above 0 (refused and logged).
    int SetTimeConstant(double lfMilliseconds);
    // ms: 1000 / the lock-in's output filter; 1000 without a lock-in or with a filter of 0.
    double GetTimeConstant() const;
    void SetGainIn(int iIndex);
    int GetGainIn() const;
    // Both output gains.
    void SetGainOut(int iIndex);
    int GetGainOut() const;

    // The lock-in's input follows GetInputMode and its input relay switches.
    void SetEFMActive(bool bOn);
    // While EFM is on the lock-in holds the input (m_iInputMode keeps the one to come back to).
    void SetInputMode(int iCode);
    int GetInputMode() const;
    // With bFromLoop the KPM loop's gain (0 without the loop), else the stored gain of the dynamic
    // input.
    double GetP(bool bFromLoop) const;
    double GetI(bool bFromLoop) const;
    // While EFM and KPM are on the KPM loop takes the gain too; an input outside 0 .. 2 stores
    // nothing.
    void SetP(double lfP);
    void SetI(double lfI);
    // While EFM and KPM are on the KPM loop's output is limited to +-volts in the DAC units of the
    // EFM panel's sweep output.
    void SetBiasDCMax(double lfVolts);
    // On: the first of the three loops that exists and is off is switched on and set up for KPM;
    // false, changing nothing else, when none qualifies or that loop refuses. Off: the KPM loop is
    // switched off and takes back the set point, gains and channels it had before KPM; false when
    // it refuses.
    bool SetKPMActive(bool bOn);
    // The target (or, without one, a new input channel added to the input channels) becomes a copy
    // of the existing source named strName.
    void SetSurfacePotentialChannel(CChannel* pTarget, CChannel* pSource, const CString& strName);
    // On: the "Surface Potential" channels (trace and retrace) become copies of the auxiliary loops'
    // outputs, made when missing; off: those that exist are disabled.
    void UpdateSurfacePotentialChannels(bool bOn);
    // One bias sweep of the tune (64 points from -r to +r mV, attempt counting from 0): fits the
    // lock-in's X and Y against the bias over the points below the signal maximum. True, with the
    // signal at the sweep's ends, while saturated points ask for another sweep (attempts 0 and 1);
    // else the signal at the bias maximum, the phase turned by the fit's angle, and false. False
    // without the lock-in or its X and Y inputs (the signal then 0, logged).
    bool FitPhase(const CCurveAcqSettings& sweep, double lfRangeMV, int iAttempt, double* plfSignal);

    double m_lfForceGradientP = 0.0;
    double m_lfForceGradientI = 0.0;
    double m_lfForceP = 0.0;
    double m_lfForceI = 0.0;
    double m_lfExternalInP = 0.0;
    double m_lfExternalInI = 0.0;
    int m_iInputMode = EFM_INPUT_FORCE_GRADIENT;
    bool m_bEFMActive = false;
    bool m_bKPMActive = false;
    // The largest bias (V, either sign) the KPM loop may drive.
    double m_lfBiasDCMax = 5.0;
    // The auxiliary loop (0 .. 2) that KPM uses; kept when KPM goes off.
    int m_iAuxiliaryLoop = 0;
    // What the last tune found, and the signal level (V) above which a sweep point is saturated.
    int m_iTunedGainIn = 30;
    int m_iTunedGainOut = 2;
    double m_lfTunedPhase = 0.0;
    double m_lfEFMSignalMax = 5.0;

private:
    // What the KPM loop held before KPM set it up: its input by name, as the channels may be
    // rebuilt meanwhile, and its output by number.
    struct LoopSettings_t
    {
        bool bKept = false;
        double lfSetPoint = 0.0;
        double lfP = 0.0;
        double lfI = 0.0;
        CString strInput;
        int iOutput = -1;
    };
    void GiveLoopSettingsBack();

    LoopSettings_t m_loopBefore;
    // The member of the stored P (I with bP false) of the dynamic input; null for an input
    // without gains.
    double CEFMData::*StoredGain(bool bP) const;
    void SetGain(bool bP, double lfValue);
};
