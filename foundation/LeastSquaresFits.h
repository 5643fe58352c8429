#pragma once

// The least-squares line y = slope x + intercept through n points, sums taken in index order in
// extended precision. With fewer than two distinct x values (the determinant n Sxx - Sx^2 not above
// 2.220446e-16) the slope is 0 and the intercept the mean of y (0 for no points). Both outputs are
// always written.
void LinearRegression(const double* pX, const double* pY, int n, double* pSlope, double* pIntercept);
