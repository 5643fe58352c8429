#pragma once

#include "data/Curve.h"

// A current-voltage curve, with the settings of its normalised derivative.
class CCurveIV : public CCurve
{
public:
    static constexpr const char* FILE_TITLE = "IV curve file";
    static constexpr const char* DEFAULT_X_UNIT = "V";
    static constexpr const char* DEFAULT_Y_UNIT = "nA";

    CCurveIV(CString xUnit, CString yUnit, int iDrawingKind);
    explicit CCurveIV(const CCurve* pSource);
    explicit CCurveIV(const CCurveIV* pSource);
    ~CCurveIV() override = default;

    const char* GetRuntimeClassName() const override { return "CCurveIV"; }
    static CGraph* CreateObject();
    CString GetFileTitle() const override { return FILE_TITLE; }
    bool IsCurveIV() const override { return true; }
    bool IsGenericCurve() const override { return false; }

    // Axis texts "V[#x]" and "I[#y]", no broadening, "First Forward" "Yes".
    void Reset();

    void SetExponentialScalingFactor(double lfFactor) { m_lfExponentialScalingFactor = lfFactor; }
    double GetExponentialScalingFactor() const { return m_lfExponentialScalingFactor; }
    void SetBroadeningFactor(double lfFactor) { m_lfBroadeningFactor = lfFactor; }
    double GetBroadeningFactor() const { return m_lfBroadeningFactor; }
    void SetBroadeningByFFT(bool bByFFT) { m_bBroadeningByFFT = bByFFT; }
    bool GetBroadeningByFFT() const { return m_bBroadeningByFFT; }
    void SetUseIVBroadening(bool bUse) { m_bUseIVBroadening = bUse; }
    bool GetUseIVBroadening() const { return m_bUseIVBroadening; }

    bool m_bUseIVBroadening = false;
    bool m_bBroadeningByFFT = false;
    double m_lfExponentialScalingFactor = 0.0;
    double m_lfBroadeningFactor = 0.0;
};
