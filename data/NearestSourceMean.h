#pragma once

#include <algorithm>
#include <cfloat>
#include <cmath>

// The gap filling of the gridding routines: the mean of the sources nearest to cell (j, i) of a
// grid of columns x rows. The search square grows by one cell at a time, at most to the grid's
// larger side, until the count of sources (each radius adding all the sources its square holds)
// reaches 2. A source d cells away weighs exp(-exponent (d^2 - d^2min)), relative to the nearest
// source found, so a cell far from every source still gets their mean instead of 0 by underflow.
// False, *pMean untouched, when no source lies in the grid.
template <class IsSource_t, class Value_t>
bool MeanOfNearestSources(int j, int i, int columns, int rows, double exponent, IsSource_t isSource,
                          Value_t value, double* pMean)
{
    const int maxRadius = std::max(columns, rows);
    double sumW = 0.0;
    double sumWZ = 0.0;
    double nearest = DBL_MAX;
    int found = 0;
    int count = 0;
    for (int r = 1; r <= maxRadius && count < 2; ++r)
    {
        // The square of radius r is the last one and its ring: the two edge columns whole, the
        // two edge rows in between.
        for (int dj = -r; dj <= r; ++dj)
        {
            const int jj = j + dj;
            if (jj < 0 || jj >= columns)
                continue;
            const int diStep = dj == -r || dj == r ? 1 : 2 * r;
            for (int di = -r; di <= r; di += diStep)
            {
                const int ii = i + di;
                if (ii < 0 || ii >= rows || !isSource(jj, ii))
                    continue;
                const double d2 = static_cast<double>(dj) * dj + static_cast<double>(di) * di;
                if (d2 < nearest)
                {
                    const double rescale = found > 0 ? std::exp(-exponent * (nearest - d2)) : 0.0;
                    sumW *= rescale;
                    sumWZ *= rescale;
                    nearest = d2;
                }
                const double w = std::exp(-exponent * (d2 - nearest));
                sumW += w;
                sumWZ += w * value(jj, ii);
                ++found;
            }
        }
        count += found;
    }
    if (found == 0 || !(sumW > 0.0))
        return false;
    *pMean = sumWZ / sumW;
    return true;
}
