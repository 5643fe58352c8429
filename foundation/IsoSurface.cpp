#include "foundation/IsoSurface.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "foundation/GeometryHelpers.h"
#include "foundation/Logger.h"
#include "foundation/ProgressInterface.h"

namespace
{
constexpr const char* PROGRESS_TEXT = "Calculating isosurface";

// The five tetrahedra of a cube by parity, as corner numbers 1 to 8; neighbouring cubes have
// opposite parities, so that their common faces are cut along the same diagonal.
constexpr int CUBE_TETRAHEDRA[2][5][4] = {
    {{1, 2, 3, 5}, {2, 3, 4, 8}, {2, 5, 6, 8}, {3, 5, 7, 8}, {2, 3, 5, 8}},
    {{1, 2, 4, 6}, {1, 3, 4, 7}, {1, 5, 6, 7}, {4, 6, 7, 8}, {1, 4, 6, 7}},
};

// The triangles of a tetrahedron by its case (corners above the iso value as bits 1, 2, 4, 8,
// cases of 8 and more taken as 15 - case), each corner as the tetrahedron edge it lies on.
struct TetrahedronCase_t
{
    int nTriangles;
    int aaEdges[2][3][2];
};

constexpr TetrahedronCase_t TETRAHEDRON_CASES[8] = {
    {0, {}},
    {1, {{{1, 2}, {1, 3}, {1, 4}}}},
    {1, {{{1, 2}, {2, 3}, {2, 4}}}},
    {2, {{{1, 3}, {1, 4}, {2, 3}}, {{1, 4}, {2, 3}, {2, 4}}}},
    {1, {{{1, 3}, {2, 3}, {3, 4}}}},
    {2, {{{1, 2}, {1, 4}, {2, 3}}, {{1, 4}, {2, 3}, {3, 4}}}},
    {2, {{{1, 2}, {1, 3}, {2, 4}}, {{1, 3}, {2, 4}, {3, 4}}}},
    {1, {{{1, 4}, {2, 4}, {3, 4}}}},
};

// Marks the samples of a row above the iso value with 1, the others with 0; the count above, and
// in pFinite whether every sample is finite. Runs of a fixed length, read as bit patterns, let the
// compiler take many samples at once: a finite float's magnitude bits lie at or below those of
// the largest one.
int SortRow(const float* __restrict pRow, std::uint8_t* __restrict pAbove, int n, float fIsoValue,
            bool* pFinite)
{
    constexpr int RUN = 16;
    constexpr std::uint32_t MAGNITUDE = 0x7FFFFFFF;
    constexpr std::uint32_t LARGEST = 0x7F7FFFFF;
    int nAbove = 0;
    unsigned uNotFinite = 0;
    int i = 0;
    for (; i + RUN <= n; i += RUN)
    {
        std::uint8_t run[RUN];
        for (int r = 0; r < RUN; ++r)
        {
            std::uint32_t bits = 0;
            std::memcpy(&bits, pRow + i + r, sizeof(bits));
            uNotFinite |= (bits & MAGNITUDE) > LARGEST ? 1U : 0U;
            run[r] = pRow[i + r] > fIsoValue ? 1 : 0;
        }
        int nRun = 0;
        for (std::uint8_t above : run)
            nRun += above;
        std::memcpy(pAbove + i, run, RUN);
        nAbove += nRun;
    }
    for (; i < n; ++i)
    {
        uNotFinite |= std::fabs(pRow[i]) <= std::numeric_limits<float>::max() ? 0U : 1U;
        pAbove[i] = pRow[i] > fIsoValue ? 1 : 0;
        nAbove += pAbove[i];
    }
    *pFinite = uNotFinite == 0;
    return nAbove;
}

// How many triangles a cube gives, from which of its corners lie above the iso value (bit c - 1
// for corner c): what the tetrahedra would cut, without placing a corner.
int CountCubeTriangles(unsigned uAbove, int iParity)
{
    int nTriangles = 0;
    for (const auto& tetrahedron : CUBE_TETRAHEDRA[iParity & 1])
    {
        unsigned uCase = 0;
        for (int c = 0; c < 4; ++c)
            uCase |= (uAbove >> (tetrahedron[c] - 1) & 1U) << c;
        nTriangles += TETRAHEDRON_CASES[uCase >= 8 ? 15 - uCase : uCase].nTriangles;
    }
    return nTriangles;
}

// The point of edge (A, B) at the iso value: w PA + (1 - w) PB with w = |vB - iso| / |vB - vA|,
// and its normal from the gradients by the same weights.
void EdgeCorner(const IsoSurfaceCorner_t& a, const IsoSurfaceCorner_t& b, float fIsoValue, float* pPosition,
                float* pNormal)
{
    const float w = std::fabs(b.fValue - fIsoValue) / std::fabs(b.fValue - a.fValue);
    for (int d = 0; d < 3; ++d)
    {
        pPosition[d] = w * a.afPosition[d] + (1.0f - w) * b.afPosition[d];
        pNormal[d] = -(w * a.afGradient[d] + (1.0f - w) * b.afGradient[d]);
    }
}

// The grid with its periodic neighbours and the maps of indices and differences to space.
class CIsoGrid
{
public:
    CIsoGrid(const float origin[3], const float matrix[9], int na, int nb, int nc, const float* pValues)
        : m_na(na), m_nb(nb), m_nc(nc), m_pValues(pValues)
    {
        const int counts[3] = {na, nb, nc};
        for (int r = 0; r < 3; ++r)
        {
            m_afOrigin[r] = origin[r];
            for (int c = 0; c < 3; ++c)
                m_afStep[3 * r + c] = matrix[3 * r + c] / counts[c];
        }
        InverseTransposed3x3(m_afStep, m_afGradient, 0);
    }

    float Value(int i, int j, int k) const
    {
        return m_pValues[(static_cast<std::size_t>(k) * m_nb + j) * m_na + i];
    }

    // The corner at the unwrapped indices (i, j, k), each at most one beyond the cell.
    void Corner(int i, int j, int k, IsoSurfaceCorner_t& corner) const
    {
        const int wi = Wrap(i, m_na);
        const int wj = Wrap(j, m_nb);
        const int wk = Wrap(k, m_nc);
        const float index[3] = {static_cast<float>(i), static_cast<float>(j), static_cast<float>(k)};
        const float differences[3] = {
            (Value(Wrap(wi + 1, m_na), wj, wk) - Value(Wrap(wi - 1, m_na), wj, wk)) / 2.0f,
            (Value(wi, Wrap(wj + 1, m_nb), wk) - Value(wi, Wrap(wj - 1, m_nb), wk)) / 2.0f,
            (Value(wi, wj, Wrap(wk + 1, m_nc)) - Value(wi, wj, Wrap(wk - 1, m_nc))) / 2.0f};
        corner.fValue = Value(wi, wj, wk);
        for (int r = 0; r < 3; ++r)
        {
            corner.afPosition[r] = m_afOrigin[r];
            corner.afGradient[r] = 0.0f;
            for (int c = 0; c < 3; ++c)
            {
                corner.afPosition[r] += m_afStep[3 * r + c] * index[c];
                corner.afGradient[r] += m_afGradient[3 * r + c] * differences[c];
            }
        }
    }

private:
    // An index at most one outside 0 .. n - 1 wrapped into it.
    static int Wrap(int index, int n) { return index >= n ? index - n : (index < 0 ? index + n : index); }

    int m_na;
    int m_nb;
    int m_nc;
    const float* m_pValues;
    float m_afOrigin[3];
    // The step matrix S and R = (S^-1)^T, which turns index differences into the gradient.
    float m_afStep[9];
    float m_afGradient[9];
};
} // namespace

void IsoSurfaceTetrahedron(const IsoSurfaceCorner_t* const (&apCorners)[4], float fIsoValue,
                           IsoSurfaceTriangles_t& triangles)
{
    int iCase = 0;
    for (int c = 0; c < 4; ++c)
        iCase |= apCorners[c]->fValue > fIsoValue ? 1 << c : 0;
    if (iCase >= 8)
        iCase = 15 - iCase;
    const TetrahedronCase_t& shape = TETRAHEDRON_CASES[iCase];
    for (int t = 0; t < shape.nTriangles && triangles.nCount < IsoSurfaceTriangles_t::MAX_TRIANGLES; ++t)
    {
        float* pPositions = triangles.aafPositions[triangles.nCount];
        float* pNormals = triangles.aafNormals[triangles.nCount];
        for (int v = 0; v < 3; ++v)
        {
            const int* edge = shape.aaEdges[t][v];
            EdgeCorner(*apCorners[edge[0] - 1], *apCorners[edge[1] - 1], fIsoValue, pPositions + 3 * v,
                       pNormals + 3 * v);
        }
        ++triangles.nCount;
    }
}

void IsoSurfaceCube(const IsoSurfaceCorner_t (&corners)[8], int iParity, float fIsoValue,
                    IsoSurfaceTriangles_t& triangles)
{
    for (const auto& tetrahedron : CUBE_TETRAHEDRA[iParity & 1])
    {
        const IsoSurfaceCorner_t* const apCorners[4] = {
            &corners[tetrahedron[0] - 1], &corners[tetrahedron[1] - 1], &corners[tetrahedron[2] - 1],
            &corners[tetrahedron[3] - 1]};
        IsoSurfaceTetrahedron(apCorners, fIsoValue, triangles);
    }
}

int ExtractIsoSurface(const float origin[3], const float matrix[9], int na, int nb, int nc,
                      const float* pValues, float fIsoValue, bool bShowProgress, int* pCount, int iMaximum,
                      int iMode, float* pPositions, float* pNormals)
{
    if (!pCount)
        return -1;
    *pCount = 0;
    const bool bFill = iMode == ISO_SURFACE_FILL;
    if (!origin || !matrix || !pValues || na < 1 || nb < 1 || nc < 1 || iMaximum < 0 ||
        std::isnan(fIsoValue) || (bFill && iMaximum > 0 && (!pPositions || !pNormals)))
        return -1;
    const std::size_t samples = static_cast<std::size_t>(na) * nb * nc;
    // Which samples lie above the iso value, one byte each: most cubes have all eight on one side
    // and are passed over by a sum of their bytes. How many of each row lie above lets a row of
    // cubes whose four rows of samples are all on one side be passed over whole: in a density that
    // falls off into the vacuum, most of them.
    std::unique_ptr<std::uint8_t[]> above(new (std::nothrow) std::uint8_t[samples]);
    std::vector<int> rowsAbove;
    try
    {
        rowsAbove.resize(static_cast<std::size_t>(nb) * nc);
    }
    catch (const std::bad_alloc&)
    {
        above.reset();
    }
    if (!above)
    {
        LogMessage("[ExtractIsoSurface] No memory to sort the %zu samples of the grid", samples);
        return -1;
    }
    for (std::size_t r = 0; r < rowsAbove.size(); ++r)
    {
        // A sample that is not finite is looked for only once its row shows one.
        const float* const pRow = pValues + r * static_cast<std::size_t>(na);
        bool bFinite = true;
        const int nAbove = SortRow(pRow, &above[r * static_cast<std::size_t>(na)], na, fIsoValue, &bFinite);
        if (!bFinite)
        {
            const std::size_t s = static_cast<std::size_t>(
                std::find_if(pRow, pRow + na, [](float value) { return !std::isfinite(value); }) - pValues);
            LogMessage("[ExtractIsoSurface] Sample %zu of the %d x %d x %d grid is not a number", s, na, nb,
                       nc);
            return -2;
        }
        rowsAbove[r] = nAbove;
    }
    const CIsoGrid grid(origin, matrix, na, nb, nc, pValues);
    std::unique_ptr<CProgressInterface> pProgress = bShowProgress ? MakeProgress(PROGRESS_TEXT, nc) : nullptr;
    auto row = [&above, na, nb](int j, int k) { return &above[(static_cast<std::size_t>(k) * nb + j) * na]; };
    // The four samples above each point of a row of cubes: a cube's count is two of these.
    std::vector<std::uint8_t> columns(static_cast<std::size_t>(na) + 1);
    for (int k = 0; k < nc; ++k)
    {
        const int k1 = k + 1 == nc ? 0 : k + 1;
        for (int j = 0; j < nb; ++j)
        {
            const int j1 = j + 1 == nb ? 0 : j + 1;
            const std::size_t kRow = static_cast<std::size_t>(k) * nb;
            const std::size_t k1Row = static_cast<std::size_t>(k1) * nb;
            const int nRowsAbove =
                rowsAbove[kRow + j] + rowsAbove[kRow + j1] + rowsAbove[k1Row + j] + rowsAbove[k1Row + j1];
            if (nRowsAbove == 0 || nRowsAbove == 4 * na)
                continue;
            const std::uint8_t* const r00 = row(j, k);
            const std::uint8_t* const r01 = row(j1, k);
            const std::uint8_t* const r10 = row(j, k1);
            const std::uint8_t* const r11 = row(j1, k1);
            for (int i = 0; i < na; ++i)
                columns[static_cast<std::size_t>(i)] =
                    static_cast<std::uint8_t>(r00[i] + r01[i] + r10[i] + r11[i]);
            columns[static_cast<std::size_t>(na)] = columns[0];
            for (int i = 0; i < na; ++i)
            {
                const int nAbove =
                    columns[static_cast<std::size_t>(i)] + columns[static_cast<std::size_t>(i) + 1];
                if (nAbove == 0 || nAbove == 8)
                    continue;
                if (!bFill)
                {
                    const int i1 = i + 1 == na ? 0 : i + 1;
                    const std::uint8_t* const apRows[4] = {r00, r10, r01, r11};
                    unsigned uAbove = 0;
                    for (unsigned c = 0; c < 8; ++c)
                        uAbove |= static_cast<unsigned>(apRows[c & 3][c >> 2 ? i1 : i]) << c;
                    const int nTriangles = CountCubeTriangles(uAbove, (i + j + k) % 2);
                    if (nTriangles > iMaximum - *pCount)
                    {
                        *pCount = iMaximum;
                        return 1;
                    }
                    *pCount += nTriangles;
                    continue;
                }
                IsoSurfaceCorner_t corners[8];
                for (int c = 0; c < 8; ++c)
                    grid.Corner(i + (c >> 2), j + ((c >> 1) & 1), k + (c & 1), corners[c]);
                IsoSurfaceTriangles_t triangles;
                IsoSurfaceCube(corners, (i + j + k) % 2, fIsoValue, triangles);
                for (int t = 0; t < triangles.nCount; ++t)
                {
                    if (*pCount == iMaximum)
                        return 1;
                    const std::size_t record = static_cast<std::size_t>(*pCount) * 9;
                    std::copy_n(triangles.aafPositions[t], 9, pPositions + record);
                    std::copy_n(triangles.aafNormals[t], 9, pNormals + record);
                    ++*pCount;
                }
            }
        }
        StepProgress(pProgress.get());
    }
    return 0;
}
