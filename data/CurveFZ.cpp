#include "data/CurveFZ.h"

CCurveFZ::CCurveFZ(CString xUnit, CString yUnit, int iDrawingKind) : CCurve(xUnit, yUnit, iDrawingKind)
{
    Reset();
}

CCurveFZ::CCurveFZ(const CCurve* pSource) : CCurve(pSource)
{
    Reset();
}

CCurveFZ::CCurveFZ(const CCurveFZ* pSource)
    : CCurve(pSource), m_bShowSignificantPoints(pSource->m_bShowSignificantPoints),
      m_bForceDistance(pSource->m_bForceDistance), m_lfForceConstant(pSource->m_lfForceConstant)
{
}

CGraph* CCurveFZ::CreateObject()
{
    return new CCurveFZ(DEFAULT_X_UNIT, DEFAULT_Y_UNIT, 0);
}

void CCurveFZ::Reset()
{
    SetDefaultAxisTexts("Z[#x]", "F[#y]");
    m_lfForceConstant = 0.0;
    m_bForceDistance = false;
    m_bShowSignificantPoints = false;
    SetFirstForward(false);
}
