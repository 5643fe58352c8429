#pragma once

#include "acquisition/CurveAcqSettings.h"

// The modes of generic curves, with the texts stored under "Mode".
enum GCMode_e
{
    GC_MODE_RAMP = 0,
    GC_MODE_TIME = 1,
    GC_MODE_IN_FIELD_LOOPS = 2,
    GC_MODE_REMANENT_LOOPS = 3,
    GC_MODE_DV_CURVES = 4
};

// Generic curves: a ramp of any output channel (a second one beside it), a time curve or pulse, or
// one of the three voltage-spectroscopy loops of piezoresponse microscopy. The ramp and time modes
// live in "GC Dialog" (with "GC Dialog Extra Settings"), the loops in "Voltage Spectroscopy PFM
// Dialog", both in the GC pair; there is no basic section.
class CGCSettings : public CCurveAcqSettings
{
public:
    CGCSettings() : CCurveAcqSettings(CURVE_KIND_NAME_GC) {}

    void ReadSettings() override;
    void ReadExtraSettings() override;
    // 2 the loop section, any other value "GC Dialog".
    void WriteSettings(int iSection) override;
    bool UseOutputChannel() const override { return m_bUseOutputChannel; }
    bool IsGC() const override { return true; }
    bool IsRampMode() const override { return m_iMode == GC_MODE_RAMP; }
    bool IsTimeMode() const override { return m_iMode == GC_MODE_TIME; }
    bool IsInFieldLoopsMode() const override { return m_iMode == GC_MODE_IN_FIELD_LOOPS; }
    bool IsRemanentLoopsMode() const override { return m_iMode == GC_MODE_REMANENT_LOOPS; }
    bool IsDVCurvesMode() const override { return m_iMode == GC_MODE_DV_CURVES; }
    double GetStartBias() override { return m_lfInitialValue; }
    double GetEndBias() override { return m_lfFinalValue; }

    int GetMode() const { return m_iMode; }
    // The loop modes also choose their output, smoothing and stairs.
    void SetMode(int iMode);
    // "Time" and "Pulse" 1, the three loop names 2 to 4, any other text 0.
    void SetModeByName(const CString& strMode);
    // "Ramp" for any value other than 1 to 4.
    CString GetModeName() const;

    void SetUseOutputChannel(bool bUse) { m_bUseOutputChannel = bUse; }
    double GetPulseValue() const { return m_lfPulseValue; }
    void SetPulseValue(double lfValue) { m_lfPulseValue = lfValue; }
    double GetCurveTime() const { return m_lfCurveTime; }
    void SetCurveTime(double lfTime) { m_lfCurveTime = lfTime; }
    double GetInFieldMinDCBias() const { return m_lfInFieldMinDCBias; }
    void SetInFieldMinDCBias(double lfValue) { m_lfInFieldMinDCBias = lfValue; }
    double GetInFieldMaxDCBias() const { return m_lfInFieldMaxDCBias; }
    void SetInFieldMaxDCBias(double lfValue) { m_lfInFieldMaxDCBias = lfValue; }
    double GetInFieldStairsTime() const { return m_lfInFieldStairsTime; }
    void SetInFieldStairsTime(double lfValue) { m_lfInFieldStairsTime = lfValue; }
    double GetRemanentMinDCBias() const { return m_lfRemanentMinDCBias; }
    void SetRemanentMinDCBias(double lfValue) { m_lfRemanentMinDCBias = lfValue; }
    double GetRemanentMaxDCBias() const { return m_lfRemanentMaxDCBias; }
    void SetRemanentMaxDCBias(double lfValue) { m_lfRemanentMaxDCBias = lfValue; }
    double GetRemanentPulseTime() const { return m_lfRemanentPulseTime; }
    void SetRemanentPulseTime(double lfValue) { m_lfRemanentPulseTime = lfValue; }
    double GetRemanentPauseTime() const { return m_lfRemanentPauseTime; }
    void SetRemanentPauseTime(double lfValue) { m_lfRemanentPauseTime = lfValue; }
    double GetDVMaxAmplitude() const { return m_lfDVMaxAmplitude; }
    void SetDVMaxAmplitude(double lfValue) { m_lfDVMaxAmplitude = lfValue; }
    double GetDVTime() const { return m_lfDVTime; }
    void SetDVTime(double lfValue) { m_lfDVTime = lfValue; }

    bool m_bUseOutputChannel = false;
    double m_lfPulseValue = 0.0;
    double m_lfCurveTime = 0.0;
    int m_iMode = GC_MODE_RAMP;
    double m_lfInFieldMinDCBias = 0.0;
    double m_lfInFieldMaxDCBias = 0.0;
    double m_lfInFieldStairsTime = 1.0;
    double m_lfRemanentMinDCBias = 0.0;
    double m_lfRemanentMaxDCBias = 0.0;
    double m_lfRemanentPulseTime = 1.0;
    double m_lfRemanentPauseTime = 1.0;
    double m_lfDVMaxAmplitude = 1.0;
    double m_lfDVTime = 1.0;

private:
    // The nine loop values with their keys, in the order they are read and written.
    struct LoopValue_t
    {
        const char* pszKey;
        double CGCSettings::*pValue;
    };
    static const LoopValue_t LOOP_VALUES[9];
};
