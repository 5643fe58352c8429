#pragma once

#include "data/Curve.h"
#include "platform/win/Array.h"

class CImageSTM;

// The values of an image along a line.
class CCurveProfile : public CCurve
{
public:
    static constexpr const char* FILE_TITLE = "Profile curve file";
    static constexpr const char* DEFAULT_X_UNIT = "nm";
    static constexpr const char* DEFAULT_Y_UNIT = "nm";
    static constexpr const char* SECTION_POINTS_LIST = "Points List";

    // Axis texts "X[#x]" and "Z[#y]".
    CCurveProfile(CString xUnit, CString yUnit, int iDrawingKind);
    // The same drawn as look says.
    CCurveProfile(CString xUnit, CString yUnit, const CCurveDrawingSettings& look);
    // A plain copy of any curve.
    explicit CCurveProfile(const CCurve* pSource);
    ~CCurveProfile() override = default;

    const char* GetRuntimeClassName() const override { return "CCurveProfile"; }
    static CGraph* CreateObject();
    CString GetFileTitle() const override { return FILE_TITLE; }
    bool IsCurveProfile() const override { return true; }
    bool IsGenericCurve() const override { return false; }

    // After the points are filled: the title and comments naming the image, line 0 re-expressed in
    // the normalised units of its extents, and the image points (column, row) it was taken along as
    // positions in "Points List", "Point 0" first.
    void SetProfileInformation(CImageSTM* pImage, bool bYAverage, CString imageTitle,
                               const CArray<POINT>& points);
};
