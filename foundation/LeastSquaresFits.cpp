#include "foundation/LeastSquaresFits.h"

namespace
{
// The smallest determinant of the normal equations that still gives a slope.
constexpr long double SMALLEST_DETERMINANT = 2.220446e-16L;
} // namespace

void LinearRegression(const double* pX, const double* pY, int n, double* pSlope, double* pIntercept)
{
    long double sx = 0.0L;
    long double sy = 0.0L;
    long double sxx = 0.0L;
    long double sxy = 0.0L;
    for (int i = 0; i < n; ++i)
    {
        const long double x = pX[i];
        const long double y = pY[i];
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    const long double determinant = n * sxx - sx * sx;
    if (determinant > SMALLEST_DETERMINANT)
    {
        *pSlope = static_cast<double>((n * sxy - sx * sy) / determinant);
        *pIntercept = static_cast<double>((sy * sxx - sx * sxy) / determinant);
        return;
    }
    // The design divides by the vanishing determinant here; a horizontal line through the mean is
    // the least-squares answer that stays finite.
    *pSlope = 0.0;
    *pIntercept = n > 0 ? static_cast<double>(sy / n) : 0.0;
}
