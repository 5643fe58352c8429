#include "view/SpectrumFilter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/Logger.h"

namespace
{
// Pi as the FFT code has always used it: in single precision.
constexpr double PI_SINGLE = 3.1415927410125732;

// The distance from a mark's centre to its elliptic boundary along (dx, dy), half axes a and b.
// A mark of no width or height takes the other half axis; the vertical takes the half height in
// whole cells.
double BoundaryDistance(int dx, int dy, double a, double b, int halfHeight)
{
    if (a == 0.0)
        return b;
    if (b == 0.0)
        return a;
    if (dx == 0)
        return halfHeight;
    const double slope = static_cast<double>(dy) / dx;
    const double X = 1.0 / std::sqrt(1.0 / (a * a) + (slope / b) * (slope / b));
    return std::sqrt(X * X + (X * slope) * (X * slope));
}

void RaiseCell(CMx<double>& mask, int column, int row, double value)
{
    if (column >= 0 && column < mask.GetWidth() && row >= 0 && row < mask.GetHeight())
        mask[row][column] = std::max(mask[row][column], value);
}
} // namespace

int NextPowerOfTwo(int n)
{
    int power = 1;
    while (power < n)
        power *= 2;
    return power;
}

double FilterWindowValue(int iWindow, double lfR, double lfB)
{
    if (iWindow == FILTER_WINDOW_RECTANGLE)
        return 1.0;
    if (lfR == 0.0)
        return iWindow >= 0 && iWindow < FILTER_WINDOW_COUNT ? 1.0 : 0.0;
    if (lfR > lfB)
        return 0.0;
    const double u = lfR / lfB;
    double value = 0.0;
    switch (iWindow)
    {
    case FILTER_WINDOW_ELLIPSE:
        value = 1.0;
        break;
    case FILTER_WINDOW_BLACKMAN:
        value = 0.42 + 0.5 * std::cos(PI_SINGLE * u) + 0.08 * std::cos(2.0 * PI_SINGLE * u);
        break;
    case FILTER_WINDOW_BLACKMAN_HARRIS:
        value = 0.42323 + 0.49755 * std::cos(PI_SINGLE * u) + 0.07922 * std::cos(2.0 * PI_SINGLE * u);
        break;
    case FILTER_WINDOW_HANN_1:
        value = std::cos(PI_SINGLE * u / 2.0);
        break;
    case FILTER_WINDOW_HANN_2:
        value = std::pow(std::cos(PI_SINGLE * u / 2.0), 2);
        break;
    case FILTER_WINDOW_HANN_3:
        value = std::pow(std::cos(PI_SINGLE * u / 2.0), 3);
        break;
    case FILTER_WINDOW_HAMMING:
        value = 0.54 + 0.46 * std::cos(PI_SINGLE * u);
        break;
    default:
        break;
    }
    // The single-precision pi leaves the cosines a hair past their zeros.
    return std::clamp(value, 0.0, 1.0);
}

void MarkShape(CMx<double>& mask, int x0, int y0, int x1, int y1, int iWindow)
{
    const int M = mask.GetWidth();
    const int R = mask.GetHeight();
    const int cx = static_cast<int>(std::trunc((x0 + x1) * 0.5));
    const int cy = static_cast<int>(std::trunc((y0 + y1) * 0.5));
    const double a = (x1 - x0) * 0.5;
    const double b = (y1 - y0) * 0.5;
    for (int i = x0; i <= x1; ++i)
        for (int j = y0; j <= y1; ++j)
        {
            const int dx = i - cx;
            const int dy = j - cy;
            const double r = std::sqrt(static_cast<double>(dx * dx + dy * dy));
            const double B = r == 0.0 ? 0.0 : BoundaryDistance(dx, dy, a, b, (y1 - y0) / 2);
            const double v = FilterWindowValue(iWindow, r, B);
            RaiseCell(mask, i, j, v);
            RaiseCell(mask, M - 2 - i, R - 2 - j, v);
        }
}

void ZoomSpectrum(const CMx<double>& source, CMx<double>& target, double lfZoom, int iFFTType)
{
    const int R = source.GetHeight();
    const int M = source.GetWidth();
    if (target.GetHeight() != R || target.GetWidth() != M || lfZoom <= 0.0)
        return;
    const double s = 1.0 / lfZoom;
    const double rowOffset = (1.0 - s) * ((R - 1) / 2) + 0.5;
    const double columnOffset = (1.0 - s) * ((M - 1) / 2) + 0.5;
    // Kinds 1 and 3 transform the rows, so only the columns are frequencies; 2 and 4 the reverse.
    const bool bZoomColumns = iFFTType != 2 && iFFTType != 4;
    const bool bZoomRows = iFFTType != 1 && iFFTType != 3;
    // The source column of each target column is the same on every row: it is found once.
    std::vector<int> sourceColumns(static_cast<size_t>(M));
    for (int j = 0; j < M; ++j)
        sourceColumns[static_cast<size_t>(j)] =
            bZoomColumns ? std::min(M - 1, static_cast<int>(columnOffset + j * s)) : j;
    const int* pColumns = sourceColumns.data();
    for (int i = 0; i < R; ++i)
    {
        const int sourceRow = bZoomRows ? std::min(R - 1, static_cast<int>(rowOffset + i * s)) : i;
        const double* pSource = source[sourceRow];
        double* pTarget = target[i];
        for (int j = 0; j < M; ++j)
            pTarget[j] = pSource[pColumns[j]];
    }
}
