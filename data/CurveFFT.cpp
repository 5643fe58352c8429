#include "data/CurveFFT.h"

CCurveFFT::CCurveFFT(const CCurve* pSource) : CCurve(pSource) {}

CCurveFFT::CCurveFFT(const CCurveFFT* pSource)
    : CCurve(pSource), m_iAveragedSpectra(pSource->m_iAveragedSpectra),
      m_eSpectrumType(pSource->m_eSpectrumType)
{
}
