#include "data/CurveForceClamp.h"

CCurveForceClamp::CCurveForceClamp(CString yName, CString yUnit, CString xName, CString xUnit,
                                   int iDrawingKind)
    : CCurve(xUnit, yUnit, iDrawingKind), m_clampLock(CLAMP_MUTEX_NAME, 1)
{
    SetXAxisText(CFormattedString(xName + "[#x]", true));
    SetYAxisText(CFormattedString(yName + "[#y]", true));
}

CCurveForceClamp::CCurveForceClamp(const CCurveForceClamp* pSource)
    : CCurve(pSource), m_clampLock(CLAMP_MUTEX_NAME, 1), m_lfSampleRate(pSource->m_lfSampleRate),
      m_lfScale(pSource->m_lfScale)
{
}

CCurveForceClamp::~CCurveForceClamp()
{
    delete[] m_pSamples;
}

CGraph* CCurveForceClamp::CreateObject()
{
    return new CCurveForceClamp("Z", "nm", "Time", "ms", 0);
}
