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
    // The extents, then the barrier-height fits of the new data (not of values converted for
    // logarithmic axes).
    void UpdateLimits(bool bValuesAreLog) override;
    // ln I (|I| in nA, plus the single-precision 1e-5 so that a current of 0 has a logarithm; the
    // values themselves in the "Logarize state") fitted against Z in Å on each line and, with two
    // lines, on their average: squared slopes in Å^-2 and intercepts. Curves of more than two
    // lines keep the results they had.
    void ComputeBarrierHeight();

    void SetShowBarrierHeight(bool bShow) { m_bShowBarrierHeight = bShow; }
    bool GetShowBarrierHeight() const { return m_bShowBarrierHeight; }
    const double* GetSquaredSlopes() const { return m_lfSquaredSlope; }
    const double* GetIntercepts() const { return m_lfIntercept; }

    bool m_bShowBarrierHeight = true;
    // Forward line, backward line, average.
    double m_lfSquaredSlope[FITS] = {};
    double m_lfIntercept[FITS] = {};
};
