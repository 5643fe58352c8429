#pragma once

#include "foundation/RealPoint.h"

// The average over all points of the distance to the nearest other point; 0 for fewer than two points.
double MeanNearestNeighbourDistance(const CRealPoint* pPoints, int nCount);

// Comparison callbacks for qsort of CRealPoint arrays: by x only, and by distance from the origin.
int CompareRealPointsByX(const void* pFirst, const void* pSecond);
int CompareRealPointsByDistance(const void* pFirst, const void* pSecond);
