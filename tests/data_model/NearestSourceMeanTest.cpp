#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <vector>

#include "data/NearestSourceMean.h"

namespace
{
// A grid of columns x rows with sources where a fixed pseudo-random sequence falls under density;
// the value of cell (j, i) is 3 j - i.
struct Grid_t
{
    int columns;
    int rows;
    std::vector<char> source;

    Grid_t(int c, int r, double density, unsigned int seed) : columns(c), rows(r), source(c * r, 0)
    {
        for (char& s : source)
        {
            seed = seed * 1103515245u + 12345u;
            s = ((seed >> 8) & 0xFFFF) / 65536.0 < density;
        }
    }
    bool IsSource(int j, int i) const { return source[static_cast<std::size_t>(j) * rows + i] != 0; }
};

int BruteChebyshev(const Grid_t& grid, int j, int i)
{
    int best = INT_MAX;
    for (int jj = 0; jj < grid.columns; ++jj)
        for (int ii = 0; ii < grid.rows; ++ii)
            if (grid.IsSource(jj, ii))
                best = std::min(best, std::max(std::abs(jj - j), std::abs(ii - i)));
    return best;
}
} // namespace

// The shortcut through the precomputed distance must give the very mean of the full search, on
// grids from dense to a single source and on thin strips where the search runs along one axis.
TEST(NearestSourceMeanTest, StartingAtTheNearestSourcesDistanceGivesTheSameMeansAsTheFullSearch)
{
    struct Case_t
    {
        const char* pszName;
        int columns;
        int rows;
        double density;
    };
    const Case_t cases[] = {{"dense", 23, 17, 0.3},
                            {"sparse", 40, 31, 0.01},
                            {"one row", 200, 1, 0.02},
                            {"one column", 1, 150, 0.02},
                            {"no source", 9, 7, 0.0}};
    for (const Case_t& test : cases)
    {
        SCOPED_TRACE(test.pszName);
        const Grid_t grid(test.columns, test.rows, test.density, 777u);
        const auto isSource = [&grid](int j, int i) { return grid.IsSource(j, i); };
        const auto value = [](int j, int i) { return 3.0 * j - i; };
        const std::vector<int> distances = ChebyshevDistancesToSources(grid.columns, grid.rows, isSource);
        for (int j = 0; j < grid.columns; ++j)
            for (int i = 0; i < grid.rows; ++i)
            {
                const int d = distances[static_cast<std::size_t>(j) * grid.rows + i];
                ASSERT_EQ(d, BruteChebyshev(grid, j, i)) << j << ", " << i;
                if (grid.IsSource(j, i))
                    continue;
                double full = -1.0;
                double shortcut = -1.0;
                const bool bFull =
                    MeanOfNearestSources(j, i, grid.columns, grid.rows, 0.5, isSource, value, &full);
                const bool bShortcut =
                    MeanOfNearestSources(j, i, grid.columns, grid.rows, 0.5, isSource, value, &shortcut, d);
                ASSERT_EQ(bFull, bShortcut) << j << ", " << i;
                EXPECT_EQ(full, shortcut) << j << ", " << i;
            }
    }
}
