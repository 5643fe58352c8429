#include "foundation/Interpolation.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "foundation/Logger.h"

namespace
{

// K is the type of knots and values, A the arithmetic; knot differences are exact in A for both forms.
template <class K, class A> int SecondDerivatives(const K* x, const K* y, int n, A yp1, A ypn, A* y2)
{
    if (n < 2 || x == nullptr || y == nullptr || y2 == nullptr)
        return -1;
    std::vector<A> u;
    try
    {
        u.resize(static_cast<std::size_t>(n) + 1);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[SplineSecondDerivatives] Out of memory for %d knots", n);
        return -1;
    }
    const A natural = A(9.9e29);
    if (yp1 > natural)
    {
        y2[1] = 0;
        u[1] = 0;
    }
    else
    {
        const A h = A(x[2]) - A(x[1]);
        y2[1] = A(-0.5);
        u[1] = (A(3) / h) * ((A(y[2]) - A(y[1])) / h - yp1);
    }
    for (int i = 2; i < n; ++i)
    {
        const A span = A(x[i + 1]) - A(x[i - 1]);
        const A sig = (A(x[i]) - A(x[i - 1])) / span;
        const A p = sig * y2[i - 1] + A(2);
        y2[i] = (sig - A(1)) / p;
        const A d = (A(y[i + 1]) - A(y[i])) / (A(x[i + 1]) - A(x[i])) -
                    (A(y[i]) - A(y[i - 1])) / (A(x[i]) - A(x[i - 1]));
        u[i] = (A(6) * d / span - sig * u[i - 1]) / p;
    }
    A qn = 0;
    A un = 0;
    if (!(ypn > natural))
    {
        const A h = A(x[n]) - A(x[n - 1]);
        qn = A(0.5);
        un = (A(3) / h) * (ypn - (A(y[n]) - A(y[n - 1])) / h);
    }
    y2[n] = (un - qn * u[n - 1]) / (qn * y2[n - 1] + A(1));
    for (int k = n - 1; k >= 1; --k)
        y2[k] = y2[k] * y2[k + 1] + u[k];
    return 0;
}

template <class K, class A> int Value(const K* x, const K* y, const A* y2, int n, A t, A* value)
{
    if (n < 2 || x == nullptr || y == nullptr || y2 == nullptr || value == nullptr)
        return -1;
    int klo = 1;
    int khi = n;
    while (khi - klo > 1)
    {
        const int mid = (klo + khi) / 2;
        if (t < A(x[mid]))
            khi = mid;
        else
            klo = mid;
    }
    const A h = A(x[khi]) - A(x[klo]);
    const A a = (A(x[khi]) - t) / h;
    const A b = (t - A(x[klo])) / h;
    *value = a * A(y[klo]) + b * A(y[khi]) +
             ((a * a * a - a) * y2[klo] + (b * b * b - b) * y2[khi]) * (h * h) / A(6);
    return 0;
}

// The lower index of the cell that holds v along a dimension of the given size, and its upper index.
void CellAlong(double v, int size, int& lower, int& upper)
{
    if (size == 1)
    {
        lower = upper = 0;
        return;
    }
    double cell = std::floor(v);
    if (!(cell >= 0))
        cell = 0;
    if (cell > size - 2)
        cell = size - 2;
    lower = static_cast<int>(cell);
    upper = lower + 1;
}

} // namespace

int SplineSecondDerivatives(const double* x, const double* y, int n, double yp1, double ypn, double* y2)
{
    return SecondDerivatives(x, y, n, yp1, ypn, y2);
}

int SplineSecondDerivatives(const short* x, const short* y, int n, float yp1, float ypn, float* y2)
{
    return SecondDerivatives(x, y, n, yp1, ypn, y2);
}

int SplineValue(const double* x, const double* y, const double* y2, int n, double t, double* value)
{
    return Value(x, y, y2, n, t, value);
}

int SplineValue(const short* x, const short* y, const float* y2, int n, float t, float* value)
{
    return Value(x, y, y2, n, t, value);
}

double BilinearInterpolate(const CMx<double>& matrix, double row, double column)
{
    if (matrix.GetWidth() < 1 || matrix.GetHeight() < 1)
        return 0;
    int j0, j1, i0, i1;
    CellAlong(row, matrix.GetHeight(), j0, j1);
    CellAlong(column, matrix.GetWidth(), i0, i1);
    const double fx = column - i0;
    const double fy = row - j0;
    const double z00 = matrix[j0][i0];
    const double z01 = matrix[j0][i1];
    const double z10 = matrix[j1][i0];
    const double z11 = matrix[j1][i1];
    if (fy <= fx)
        return z00 + fx * (z01 - z00) + fy * (z11 - z01);
    return z00 + fy * (z10 - z00) + fx * (z11 - z10);
}

double LineValueAt(double x1, double y1, double x2, double y2, double x)
{
    if (std::fabs(x1 - x2) < 2.220446e-16)
        return 0;
    return y1 + (x - x1) * (y2 - y1) / (x2 - x1);
}

int InterpolateLinear(double x1, double x2, double x, double y1, double y2, double* value)
{
    if (value == nullptr || x1 == x2)
        return -1;
    *value = y1 + (x - x1) * (y2 - y1) / (x2 - x1);
    return 0;
}

double EvaluatePolynomial(double x, int degree, const double* c)
{
    if (degree < 0)
        return 0;
    double value = c[degree];
    for (int k = degree - 1; k >= 0; --k)
        value = value * x + c[k];
    return value;
}

int InterpolateInTable(const double* x, const double* y, double xValue, double* value, int n)
{
    if (!x || !y || !value || n <= 0 || std::isnan(xValue))
        return -1;
    if (n == 1)
    {
        *value = y[0];
        return 0;
    }
    int i = 0;
    while (i < n - 2 && (x[i + 1] - xValue) * (x[i] - xValue) > 0)
        ++i;
    if (xValue == x[i] || x[i + 1] == x[i])
        *value = y[i];
    else
        *value = y[i] + (xValue - x[i]) * (y[i + 1] - y[i]) / (x[i + 1] - x[i]);
    return i;
}

int InterpolateAtFraction(const double* samples, double t, double* value, int n)
{
    if (!samples || !value || n <= 0 || !std::isfinite(t))
        return -1;
    const double p = n * t;
    const int last = n - 1;
    const int lower = static_cast<int>(std::clamp(std::floor(p), 0.0, static_cast<double>(last)));
    const int upper =
        static_cast<int>(std::clamp(std::ceil(p), static_cast<double>(lower), static_cast<double>(last)));
    *value = lower == upper ? samples[lower] : (p - lower) * samples[upper] + (upper - p) * samples[lower];
    return lower;
}
