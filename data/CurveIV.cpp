#include "data/CurveIV.h"

CCurveIV::CCurveIV(CString xUnit, CString yUnit, int iDrawingKind) : CCurve(xUnit, yUnit, iDrawingKind)
{
    Reset();
}

CCurveIV::CCurveIV(const CCurve* pSource) : CCurve(pSource)
{
    Reset();
}

CCurveIV::CCurveIV(const CCurveIV* pSource)
    : CCurve(pSource), m_bUseIVBroadening(pSource->m_bUseIVBroadening),
      m_bBroadeningByFFT(pSource->m_bBroadeningByFFT),
      m_lfExponentialScalingFactor(pSource->m_lfExponentialScalingFactor),
      m_lfBroadeningFactor(pSource->m_lfBroadeningFactor)
{
}

CGraph* CCurveIV::CreateObject()
{
    return new CCurveIV(DEFAULT_X_UNIT, DEFAULT_Y_UNIT, 0);
}

void CCurveIV::Reset()
{
    SetDefaultAxisTexts("V[#x]", "I[#y]");
    m_bUseIVBroadening = false;
    m_bBroadeningByFFT = false;
    m_lfExponentialScalingFactor = 0.0;
    m_lfBroadeningFactor = 0.0;
    SetFirstForward(false);
}
