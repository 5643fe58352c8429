#include "data/CurveZV.h"

CCurveZV::CCurveZV(CString xUnit, CString yUnit, int iDrawingKind) : CCurve(xUnit, yUnit, iDrawingKind)
{
    Reset();
}

CCurveZV::CCurveZV(const CCurve* pSource) : CCurve(pSource)
{
    Reset();
}

CCurveZV::CCurveZV(const CCurveZV* pSource) : CCurve(pSource) {}

CGraph* CCurveZV::CreateObject()
{
    return new CCurveZV(DEFAULT_X_UNIT, DEFAULT_Y_UNIT, 0);
}

void CCurveZV::Reset()
{
    SetDefaultAxisTexts("V[#x]", "Z[#y]");
    SetFirstForward(false);
}
