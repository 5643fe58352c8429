#include "data/CurveIZ.h"

CCurveIZ::CCurveIZ(CString xUnit, CString yUnit, int iDrawingKind) : CCurve(xUnit, yUnit, iDrawingKind)
{
    Reset();
}

CCurveIZ::CCurveIZ(const CCurve* pSource) : CCurve(pSource)
{
    Reset();
}

CCurveIZ::CCurveIZ(const CCurveIZ* pSource)
    : CCurve(pSource), m_bShowBarrierHeight(pSource->m_bShowBarrierHeight)
{
    for (int i = 0; i < FITS; ++i)
    {
        m_lfSquaredSlope[i] = pSource->m_lfSquaredSlope[i];
        m_lfIntercept[i] = pSource->m_lfIntercept[i];
    }
}

CGraph* CCurveIZ::CreateObject()
{
    return new CCurveIZ(DEFAULT_X_UNIT, DEFAULT_Y_UNIT, 0);
}

void CCurveIZ::Reset()
{
    SetDefaultAxisTexts("Z[#x]", "I[#y]");
    m_bShowBarrierHeight = true;
    SetFirstForward(false);
}
