#include "data/CurveProfile.h"

CCurveProfile::CCurveProfile(CString xUnit, CString yUnit, int iDrawingKind)
    : CCurve(xUnit, yUnit, iDrawingKind)
{
    SetDefaultAxisTexts("X[#x]", "Z[#y]");
}

CCurveProfile::CCurveProfile(const CCurve* pSource) : CCurve(pSource) {}

CGraph* CCurveProfile::CreateObject()
{
    return new CCurveProfile(DEFAULT_X_UNIT, DEFAULT_Y_UNIT, 0);
}
