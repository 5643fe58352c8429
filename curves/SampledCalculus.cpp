#include "curves/SampledCalculus.h"

#include <cmath>

void SimpsonIntegral(double h, const double* pValues, double* pResult, int n)
{
    if (n <= 0)
    {
        *pResult = 0.0;
        return;
    }
    if (n == 1)
    {
        *pResult = std::fabs(h) * pValues[0] / 2.0;
        return;
    }
    double lfSum = 0.0;
    int k = n - 3;
    for (; k >= 0; k -= 2)
        lfSum += (pValues[k] + 4.0 * pValues[k + 1] + pValues[k + 2]) / 3.0;
    // One interval left at the bottom.
    if (k == -1)
        lfSum += (pValues[0] + pValues[1]) / 2.0;
    *pResult = lfSum * std::fabs(h);
}

void FiniteDifferenceDerivative(const double* pX, const double* pY, double* pDy, int n)
{
    if (n < 2)
    {
        if (n == 1)
            pDy[0] = 0.0;
        return;
    }
    pDy[0] = (pY[1] - pY[0]) / (pX[1] - pX[0]);
    pDy[n - 1] = (pY[n - 1] - pY[n - 2]) / (pX[n - 1] - pX[n - 2]);
    for (int i = 1; i < n - 1; i++)
        pDy[i] = (pY[i + 1] - pY[i - 1]) / (pX[i + 1] - pX[i - 1]);
}
