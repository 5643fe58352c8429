#pragma once

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstddef>
#include <vector>

// The Chebyshev (chessboard) distance of every cell of a grid of columns x rows to its nearest
// source, column by column (index j * rows + i): 0 on a source, INT_MAX in a grid without one. Two
// passes of the 8-neighbour chamfer with unit steps, which is exact for this metric.
template <class IsSource_t>
std::vector<int> ChebyshevDistancesToSources(int columns, int rows, IsSource_t isSource)
{
    std::vector<int> distance(static_cast<std::size_t>(std::max(columns, 0)) * std::max(rows, 0), INT_MAX);
    const auto at = [rows](int j, int i) { return static_cast<std::size_t>(j) * rows + i; };
    const auto relax = [&](int j, int i, int jj, int ii)
    {
        if (jj < 0 || jj >= columns || ii < 0 || ii >= rows || distance[at(jj, ii)] == INT_MAX)
            return;
        distance[at(j, i)] = std::min(distance[at(j, i)], distance[at(jj, ii)] + 1);
    };
    for (int j = 0; j < columns; ++j)
        for (int i = 0; i < rows; ++i)
        {
            if (isSource(j, i))
                distance[at(j, i)] = 0;
            relax(j, i, j - 1, i - 1);
            relax(j, i, j - 1, i);
            relax(j, i, j - 1, i + 1);
            relax(j, i, j, i - 1);
        }
    for (int j = columns - 1; j >= 0; --j)
        for (int i = rows - 1; i >= 0; --i)
        {
            relax(j, i, j + 1, i + 1);
            relax(j, i, j + 1, i);
            relax(j, i, j + 1, i - 1);
            relax(j, i, j, i + 1);
        }
    return distance;
}

// The gap filling of the gridding routines: the mean of the sources nearest to cell (j, i) of a
// grid of columns x rows. The search square grows by one cell at a time, at most to the grid's
// larger side, until the count of sources (each radius adding all the sources its square holds)
// reaches 2. A source d cells away weighs exp(-exponent (d^2 - d^2min)), relative to the nearest
// source found, so a cell far from every source still gets their mean instead of 0 by underflow.
// firstRadius, the cell's Chebyshev distance to its nearest source when the caller knows it
// (ChebyshevDistancesToSources), skips the empty squares inside it: the result is the same, and
// filling a grid whose sources are far apart no longer costs the square of that distance per cell.
// False, *pMean untouched, when no source lies in the grid.
template <class IsSource_t, class Value_t>
bool MeanOfNearestSources(int j, int i, int columns, int rows, double exponent, IsSource_t isSource,
                          Value_t value, double* pMean, int firstRadius = 1)
{
    const int maxRadius = std::max(columns, rows);
    double sumW = 0.0;
    double sumWZ = 0.0;
    double nearest = DBL_MAX;
    int found = 0;
    int count = 0;
    for (int r = std::max(firstRadius, 1); r <= maxRadius && count < 2; ++r)
    {
        // The square of radius r is the last one and its ring: the two edge columns whole, the
        // two edge rows in between; only the part inside the grid is visited.
        const bool edgeRowsOutside = i - r < 0 && i + r >= rows;
        for (int dj = std::max(-r, -j); dj <= std::min(r, columns - 1 - j); ++dj)
        {
            const bool edgeColumn = dj == -r || dj == r;
            if (!edgeColumn && edgeRowsOutside)
                continue;
            const int jj = j + dj;
            const int diStep = edgeColumn ? 1 : 2 * r;
            for (int di = edgeColumn ? std::max(-r, -i) : -r; di <= r; di += diStep)
            {
                const int ii = i + di;
                if (ii >= rows)
                    break;
                if (ii < 0 || !isSource(jj, ii))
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
