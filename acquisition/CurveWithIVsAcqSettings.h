#pragma once

#include "acquisition/CurveAcqSettings.h"

// The distance curves (FZ and IZ), which ramp the Z output and may sweep the bias for IV curves at
// every point of a curve. Both kinds keep the same keys in their own settings pair and sections
// ("FZ ..." in the FZ pair, "IZ ..." in the IZ pair); IZ adds the bias-zero flag, its wait time and
// the current sensitivity, and always restores the bias at the end.
class CCurveWithIVsAcqSettings : public CCurveAcqSettings
{
public:
    explicit CCurveWithIVsAcqSettings(const CString& strName) : CCurveAcqSettings(strName) {}

    void ReadBasicSettings() override;
    void ReadSettings() override;
    void WriteSettings(int iSection) override;
    // The bias voltage nearer the present bias (the first on a tie), and the other one.
    double GetStartBias() override;
    double GetEndBias() override;
    CCurveWithIVsAcqSettings* GetCurveWithIVs() override { return this; }

    bool IsIVEnabled() const { return m_bIVEnable; }
    void SetIVEnabled(bool bEnable) { m_bIVEnable = bEnable; }
    CChannel* GetIVChannel() const { return m_pIVChannel; }
    // Null stands for a channel that does not exist: the first acquired input channel from number
    // 1 on takes its place and the IV curves are switched off.
    void SetIVChannel(CChannel* pChannel);
    CString GetCurrentUnits() const { return m_strCurrentUnits; }
    void SetCurrentUnits(const CString& strUnits) { m_strCurrentUnits = strUnits; }
    int GetNumberOfIVPoints() const { return m_iNumberOfIVPoints; }
    void SetNumberOfIVPoints(int iPoints) { m_iNumberOfIVPoints = iPoints; }
    int GetNumberOfIVs() const { return m_iNumberOfIVs; }
    void SetNumberOfIVs(int iIVs) { m_iNumberOfIVs = iIVs; }
    int GetNumberOfIVsInRun() const { return m_iNumberOfIVsInRun; }
    void SetNumberOfIVsInRun(int iIVs) { m_iNumberOfIVsInRun = iIVs; }
    int GetNumberOfIVSamples() const { return m_iNumberOfIVSamples; }
    void SetNumberOfIVSamples(int iSamples) { m_iNumberOfIVSamples = iSamples; }
    int GetIVCurveTime() const { return m_iIVCurveTime; }
    void SetIVCurveTime(int iTime) { m_iIVCurveTime = iTime; }
    double GetFirstBiasVoltage() const { return m_lfFirstBiasVoltage; }
    void SetFirstBiasVoltage(double lfBias) { m_lfFirstBiasVoltage = lfBias; }
    double GetSecondBiasVoltage() const { return m_lfSecondBiasVoltage; }
    void SetSecondBiasVoltage(double lfBias) { m_lfSecondBiasVoltage = lfBias; }
    double GetWaitTimeInIV() const { return m_lfWaitTimeInIV; }
    void SetWaitTimeInIV(double lfWait) { m_lfWaitTimeInIV = lfWait; }
    // The IV channel's factor for the current units (1 without an IV channel).
    double GetCurrentSensitivity() const;

    bool m_bIVEnable = false;
    CString m_strCurrentUnits = "a.u.";
    CChannel* m_pIVChannel = nullptr;
    int m_iNumberOfIVPoints = 0;
    int m_iNumberOfIVs = 0;
    int m_iNumberOfIVsInRun = 1;
    int m_iNumberOfIVSamples = 0;
    int m_iIVCurveTime = 0;
    double m_lfFirstBiasVoltage = 0.0;
    double m_lfSecondBiasVoltage = 0.0;
    double m_lfWaitTimeInIV = 0.0;

protected:
    // "FZ" or "IZ": the first word of the kind's sections.
    CString GetSectionPrefix() const { return IsFZ() ? "FZ" : "IZ"; }
    // The IV data off and empty.
    void ClearIVData();
};
