#include "data/ProfileCross.h"

#include "foundation/Logger.h"

CProfileCross::CProfileCross()
{
    m_arrSegmentIndex.SetSize(CROSS_COUNT);
    m_arrSegmentLength.SetSize(CROSS_COUNT);
    m_arrOffsetInSegment.SetSize(CROSS_COUNT);
    m_arrWindowPoint.SetSize(CROSS_COUNT);
    for (int i = 0; i < CROSS_COUNT; ++i)
    {
        m_arrSegmentIndex[i] = 0;
        m_arrSegmentLength[i] = 0.0;
        m_arrOffsetInSegment[i] = 0.0;
        m_arrWindowPoint[i] = CPoint(0, 0);
    }
}

bool CProfileCross::IsCross(int iCross, const char* pszCaller)
{
    if (iCross >= 0 && iCross < CROSS_COUNT)
        return true;
    LogMessage("[CProfileCross::%s] There is no cross %d", pszCaller, iCross);
    return false;
}

void CProfileCross::SetSegmentIndex(int iCross, int iSegment)
{
    if (IsCross(iCross, "SetSegmentIndex"))
        m_arrSegmentIndex[iCross] = iSegment;
}

int CProfileCross::GetSegmentIndex(int iCross) const
{
    return IsCross(iCross, "GetSegmentIndex") ? m_arrSegmentIndex[iCross] : 0;
}

void CProfileCross::SetSegmentLength(int iCross, double lfLength)
{
    if (IsCross(iCross, "SetSegmentLength"))
        m_arrSegmentLength[iCross] = lfLength;
}

double CProfileCross::GetSegmentLength(int iCross) const
{
    return IsCross(iCross, "GetSegmentLength") ? m_arrSegmentLength[iCross] : 0.0;
}

void CProfileCross::SetOffsetInSegment(int iCross, double lfOffset)
{
    if (IsCross(iCross, "SetOffsetInSegment"))
        m_arrOffsetInSegment[iCross] = lfOffset;
}

double CProfileCross::GetOffsetInSegment(int iCross) const
{
    return IsCross(iCross, "GetOffsetInSegment") ? m_arrOffsetInSegment[iCross] : 0.0;
}

void CProfileCross::SetWindowPoint(int iCross, const CPoint& point)
{
    if (IsCross(iCross, "SetWindowPoint"))
        m_arrWindowPoint[iCross] = point;
}

CPoint CProfileCross::GetWindowPoint(int iCross) const
{
    return IsCross(iCross, "GetWindowPoint") ? m_arrWindowPoint[iCross] : CPoint(0, 0);
}
