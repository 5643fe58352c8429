#pragma once

#include "data/Curve.h"

// The values of an image along a line.
class CCurveProfile : public CCurve
{
public:
    static constexpr const char* FILE_TITLE = "Profile curve file";
    static constexpr const char* DEFAULT_X_UNIT = "nm";
    static constexpr const char* DEFAULT_Y_UNIT = "nm";

    // Axis texts "X[#x]" and "Z[#y]".
    CCurveProfile(CString xUnit, CString yUnit, int iDrawingKind);
    // A plain copy of any curve.
    explicit CCurveProfile(const CCurve* pSource);
    ~CCurveProfile() override = default;

    const char* GetRuntimeClassName() const override { return "CCurveProfile"; }
    static CGraph* CreateObject();
    CString GetFileTitle() const override { return FILE_TITLE; }
    bool IsCurveProfile() const override { return true; }
    bool IsGenericCurve() const override { return false; }
};
