#include "data/MovFilter.h"

CMovFilter::CMovFilter(const CMovFilter& other, CImageMovie* pMovie)
    : m_iType(other.m_iType), m_pMovie(pMovie), m_lfScaleFactor(other.m_lfScaleFactor)
{
}

void CMovFilter::Apply(int /*iFrame*/, CMx<double>& frame) const
{
    if (m_iType != KIND_SCALE || frame.GetWidth() <= 0 || frame.GetHeight() <= 0)
        return;
    double* pValues = frame[0];
    const long long count = static_cast<long long>(frame.GetWidth()) * frame.GetHeight();
    for (long long i = 0; i < count; ++i)
        pValues[i] *= m_lfScaleFactor;
}
