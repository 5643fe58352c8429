#pragma once

#include "platform/win/Array.h"
#include "platform/win/Point.h"
#include "platform/win/Types.h"

// Where the two measuring crosses of a profiles layer lie: per cross (0 and 1) the segment of the
// profile line it is on, that segment's length, its distance from the segment's start and the
// point of the window where it was last drawn. An index other than 0 or 1 is refused with a log
// line: setters change nothing and getters answer 0.
class CProfileCross
{
public:
    static constexpr int CROSS_COUNT = 2;

    CProfileCross();
    virtual ~CProfileCross() = default;
    CProfileCross(const CProfileCross& other) = default;
    CProfileCross& operator=(const CProfileCross& other) = default;

    void Copy(const CProfileCross& other) { *this = other; }

    void SetSegmentIndex(int iCross, int iSegment);
    int GetSegmentIndex(int iCross) const;
    void SetSegmentLength(int iCross, double lfLength);
    double GetSegmentLength(int iCross) const;
    void SetOffsetInSegment(int iCross, double lfOffset);
    double GetOffsetInSegment(int iCross) const;
    void SetWindowPoint(int iCross, const CPoint& point);
    CPoint GetWindowPoint(int iCross) const;

private:
    static bool IsCross(int iCross, const char* pszCaller);

    CArray<int> m_arrSegmentIndex;
    CArray<double> m_arrSegmentLength;
    CArray<double> m_arrOffsetInSegment;
    CArray<CPoint> m_arrWindowPoint;
};
