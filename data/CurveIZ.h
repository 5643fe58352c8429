#pragma once

#include "data/Curve.h"

// A current-distance curve, with the barrier-height fits of its forward, backward and average
// lines.
class CCurveIZ : public CCurve
{
public:
    static constexpr const char* FILE_TITLE = "IZ curve file";
    static constexpr const char* DEFAULT_X_UNIT = "nm";
    static constexpr const char* DEFAULT_Y_UNIT = "nA";
    static constexpr int FITS = 3;

    CCurveIZ(CString xUnit, CString yUnit, int iDrawingKind);
    explicit CCurveIZ(const CCurve* pSource);
    // Keeps the fit results without computing them again.
    explicit CCurveIZ(const CCurveIZ* pSource);
    ~CCurveIZ() override = default;

    const char* GetRuntimeClassName() const override { return "CCurveIZ"; }
    static CGraph* CreateObject();
    CString GetFileTitle() const override { return FILE_TITLE; }
    bool IsCurveIZ() const override { return true; }
    bool IsGenericCurve() const override { return false; }

    // Axis texts "Z[#x]" and "I[#y]", barrier height shown, "First Forward" "Yes".
    virtual void Reset();

    bool m_bShowBarrierHeight = true;
    // Forward line, backward line, average.
    double m_lfSquaredSlope[FITS] = {};
    double m_lfIntercept[FITS] = {};
};
