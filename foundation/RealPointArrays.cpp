#include "foundation/RealPointArrays.h"

#include <algorithm>
#include <limits>

namespace
{
int CompareValues(double first, double second)
{
    if (first < second)
        return -1;
    return first > second ? 1 : 0;
}

double SquaredNorm(const CRealPoint& point)
{
    return point.x * point.x + point.y * point.y;
}
} // namespace

double MeanNearestNeighbourDistance(const CRealPoint* pPoints, int nCount)
{
    if (!pPoints || nCount < 2)
        return 0.0;
    double sum = 0.0;
    for (int i = 0; i < nCount; ++i)
    {
        double nearest = std::numeric_limits<double>::infinity();
        for (int j = 0; j < nCount; ++j)
            if (j != i)
                nearest = std::min(nearest, pPoints[i].Distance(pPoints[j]));
        sum += nearest;
    }
    return sum / nCount;
}

int CompareRealPointsByX(const void* pFirst, const void* pSecond)
{
    return CompareValues(static_cast<const CRealPoint*>(pFirst)->x,
                         static_cast<const CRealPoint*>(pSecond)->x);
}

int CompareRealPointsByDistance(const void* pFirst, const void* pSecond)
{
    return CompareValues(SquaredNorm(*static_cast<const CRealPoint*>(pFirst)),
                         SquaredNorm(*static_cast<const CRealPoint*>(pSecond)));
}
