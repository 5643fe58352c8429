#include "acquisition/FastAcqModeImageInfo.h"

namespace
{
bool IsSlot(int iSlot)
{
    return iSlot == 0 || iSlot == 1;
}
} // namespace

void CFastAcqModeImageInfo::Update(const int* piMinimum, const int* piMaximum, const int* piMean,
                                   int iHeaderWord4, int iHeaderWord5, int iHeaderWord13)
{
    for (int i = 0; i < 2; ++i)
    {
        if (piMinimum)
            m_aiMinimum[i] = piMinimum[i];
        if (piMaximum)
            m_aiMaximum[i] = piMaximum[i];
        if (piMean)
            m_aiMean[i] = piMean[i];
    }
    m_iHeaderWord4 = iHeaderWord4;
    m_iHeaderWord5 = iHeaderWord5;
    m_iLineOrder = iHeaderWord13;
}

int CFastAcqModeImageInfo::GetMinimum(int iSlot) const
{
    return IsSlot(iSlot) ? m_aiMinimum[iSlot] : 0;
}

int CFastAcqModeImageInfo::GetMean(int iSlot) const
{
    return IsSlot(iSlot) ? m_aiMean[iSlot] : 0;
}
