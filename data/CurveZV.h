#pragma once

#include "data/Curve.h"

// A Z-voltage curve.
class CCurveZV : public CCurve
{
public:
    static constexpr const char* FILE_TITLE = "ZV curve file";
    static constexpr const char* DEFAULT_X_UNIT = "V";
    static constexpr const char* DEFAULT_Y_UNIT = "nm";

    CCurveZV(CString xUnit, CString yUnit, int iDrawingKind);
    explicit CCurveZV(const CCurve* pSource);
    explicit CCurveZV(const CCurveZV* pSource);
    ~CCurveZV() override = default;

    const char* GetRuntimeClassName() const override { return "CCurveZV"; }
    static CGraph* CreateObject();
    CString GetFileTitle() const override { return FILE_TITLE; }
    bool IsCurveZV() const override { return true; }
    bool IsGenericCurve() const override { return false; }

    // Axis texts "V[#x]" and "Z[#y]", "First Forward" "Yes".
    void Reset();
};
