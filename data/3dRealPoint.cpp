#include "data/3dRealPoint.h"

#include <cmath>

double C3dRealPoint::Distance(const C3dRealPoint& other) const
{
    const double dx = x - other.x;
    const double dy = y - other.y;
    const double dz = z - other.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

int C3dRealPoint::CompareZDescending(const C3dRealPoint& a, const C3dRealPoint& b)
{
    if (a.z > b.z)
        return -1;
    if (a.z < b.z)
        return 1;
    return 0;
}
