#include "foundation/RealPoint.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/Rounding.h"

namespace
{
// Pi in single precision over 180, as every angle of the views is converted.
constexpr double DEGREES_TO_RADIANS = 0.017453293005625408;

bool IsOutside(double value, double end1, double end2)
{
    return (value < end1 && value < end2) || (value > end1 && value > end2);
}

// Toward zero, saturating at the integer range like the rounding; NaN gives 0.
LONG TruncateToLong(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<LONG>::max()))
        return std::numeric_limits<LONG>::max();
    if (value <= static_cast<double>(std::numeric_limits<LONG>::min()))
        return std::numeric_limits<LONG>::min();
    return static_cast<LONG>(value);
}
} // namespace

CRealPoint& CRealPoint::operator=(const POINT& point)
{
    x = point.x;
    y = point.y;
    return *this;
}

double CRealPoint::Distance(const CRealPoint& other) const
{
    return std::hypot(x - other.x, y - other.y);
}

void CRealPoint::Rotate(double lfAngle)
{
    const double theta = lfAngle * DEGREES_TO_RADIANS;
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    const double oldX = x;
    x = oldX * c - y * s;
    y = oldX * s + y * c;
}

int CRealPoint::GetQuadrant() const
{
    if (y >= 0.0)
        return x > 0.0 ? 1 : 2;
    return x > 0.0 ? 4 : 3;
}

CPoint CRealPoint::ToPoint() const
{
    return CPoint(TruncateToLong(x), TruncateToLong(y));
}

CPoint CRealPoint::ToPointRounded() const
{
    return CPoint(RoundToNearestInt(x), RoundToNearestInt(y));
}

double CRealPoint::DistanceToSegment(const CRealPoint& a, const CRealPoint& b, CPoint* pFoot) const
{
    CRealPoint foot;
    double distance;
    if (a.x == b.x)
    {
        foot = CRealPoint(a.x, y);
        distance = std::fabs(a.x - x);
    }
    else if (a.y == b.y)
    {
        foot = CRealPoint(x, a.y);
        distance = std::fabs(a.y - y);
    }
    else
    {
        const double m = (a.y - b.y) / (a.x - b.x);
        const double q = -1.0 / m;
        const double c1 = a.y - m * a.x;
        const double c2 = y - q * x;
        foot = CRealPoint((c2 - c1) / (m - q), (c1 * q - m * c2) / (q - m));
        distance = Distance(foot);
    }
    if (IsOutside(foot.x, a.x, b.x) || IsOutside(foot.y, a.y, b.y))
        distance = std::min(Distance(a), Distance(b));
    if (pFoot)
        *pFoot = foot.ToPoint();
    return distance;
}
