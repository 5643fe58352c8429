#include "foundation/IsoSurface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "common/ProcessLogTest.h"

namespace
{
constexpr float ORIGIN[3] = {0, 0, 0};

// A grid of n^3 samples of the field at the cell positions, for a cube cell of side n (unit steps).
std::vector<float> Sample(int n, float (*field)(float, float, float))
{
    std::vector<float> values(static_cast<std::size_t>(n) * n * n);
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i)
                values[(static_cast<std::size_t>(k) * n + j) * n + i] =
                    field(static_cast<float>(i), static_cast<float>(j), static_cast<float>(k));
    return values;
}

// Counts, then fills as many records as counted.
struct Surface_t
{
    int count = 0;
    std::vector<float> positions;
    std::vector<float> normals;
};

Surface_t Extract(const float matrix[9], int na, int nb, int nc, const std::vector<float>& values, float iso)
{
    Surface_t surface;
    EXPECT_EQ(ExtractIsoSurface(ORIGIN, matrix, na, nb, nc, values.data(), iso, false, &surface.count,
                                ISO_SURFACE_MAX_TRIANGLES, ISO_SURFACE_COUNT, nullptr, nullptr),
              0);
    surface.positions.assign(static_cast<std::size_t>(surface.count) * 9, 0.0f);
    surface.normals.assign(static_cast<std::size_t>(surface.count) * 9, 0.0f);
    int filled = -1;
    EXPECT_EQ(ExtractIsoSurface(ORIGIN, matrix, na, nb, nc, values.data(), iso, false, &filled, surface.count,
                                ISO_SURFACE_FILL, surface.positions.data(), surface.normals.data()),
              0);
    EXPECT_EQ(filled, surface.count) << "count and fill agree";
    return surface;
}

class IsoSurfaceTest : public ProcessLogTest
{
};

TEST_F(IsoSurfaceTest, ConstantFieldsHaveNoSurface)
{
    const float cube[9] = {4, 0, 0, 0, 4, 0, 0, 0, 4};
    const std::vector<float> low(64, 1.0f);
    EXPECT_EQ(Extract(cube, 4, 4, 4, low, 2.0f).count, 0);
    EXPECT_EQ(Extract(cube, 4, 4, 4, low, 0.5f).count, 0);
    EXPECT_EQ(Extract(cube, 4, 4, 4, low, 1.0f).count, 0) << "equal counts as below";
}

TEST_F(IsoSurfaceTest, OneSampleAboveCutsEveryWrappingCubeAtEdgeMidpoints)
{
    // Steps of 1; the sample at (0, 0, 0) is a corner of all eight cubes, which wrap around.
    const float cell[9] = {2, 0, 0, 0, 2, 0, 0, 0, 2};
    std::vector<float> values(8, 0.0f);
    values[0] = 1.0f;
    const Surface_t surface = Extract(cell, 2, 2, 2, values, 0.5f);
    ASSERT_EQ(surface.count, 8);
    std::set<std::vector<float>> distinct;
    for (int t = 0; t < 8; ++t)
    {
        distinct.insert(
            std::vector<float>(surface.positions.begin() + 9 * t, surface.positions.begin() + 9 * t + 9));
        for (int v = 0; v < 3; ++v)
        {
            int halves = 0;
            for (int d = 0; d < 3; ++d)
            {
                const float coordinate = surface.positions[static_cast<std::size_t>(9 * t + 3 * v + d)];
                EXPECT_GE(coordinate, 0.0f);
                EXPECT_LE(coordinate, 2.0f) << "a wrapping cube reaches one step beyond the cell";
                halves += coordinate - std::floor(coordinate) == 0.5f ? 1 : 0;
            }
            EXPECT_EQ(halves, 1) << "the middle of one edge, triangle " << t;
        }
    }
    EXPECT_EQ(distinct.size(), 8u);

    // At the iso value of the other samples, the corners land on them.
    const Surface_t onEnds = Extract(cell, 2, 2, 2, values, 0.0f);
    ASSERT_EQ(onEnds.count, 8);
    for (float coordinate : onEnds.positions)
        EXPECT_EQ(coordinate, std::floor(coordinate));
}

// The triangles of every cube of the periodic grid, one cube after the other.
int CountCubeByCube(int na, int nb, int nc, const std::vector<float>& values, float iso)
{
    int count = 0;
    for (int k = 0; k < nc; ++k)
        for (int j = 0; j < nb; ++j)
            for (int i = 0; i < na; ++i)
            {
                IsoSurfaceCorner_t corners[8] = {};
                for (int c = 0; c < 8; ++c)
                {
                    const int ci = (i + (c >> 2)) % na;
                    const int cj = (j + ((c >> 1) & 1)) % nb;
                    const int ck = (k + (c & 1)) % nc;
                    corners[c].fValue = values[static_cast<std::size_t>((ck * nb + cj) * na + ci)];
                }
                IsoSurfaceTriangles_t triangles;
                IsoSurfaceCube(corners, (i + j + k) % 2, iso, triangles);
                count += triangles.nCount;
            }
    return count;
}

TEST_F(IsoSurfaceTest, EveryCubeCutIsFoundWhereverTheSamplesOnEitherSideLie)
{
    // Rows of cubes whose samples all lie on one side are passed over; a lone sample next to the
    // wrapping edges or on the faces of the grid, high among low ones or low among high ones, is
    // where a cut cube would be missed.
    constexpr int NA = 6;
    constexpr int NB = 4;
    constexpr int NC = 5;
    const float cell[9] = {NA, 0, 0, 0, NB, 0, 0, 0, NC};
    const int positions[][3] = {{0, 0, 0}, {5, 3, 4}, {5, 0, 0}, {0, 3, 0}, {0, 0, 4}, {2, 1, 3}, {3, 3, 2}};
    for (const float fLone : {1.0f, 0.0f})
        for (const auto& p : positions)
        {
            std::vector<float> values(NA * NB * NC, 1.0f - fLone);
            values[static_cast<std::size_t>((p[2] * NB + p[1]) * NA + p[0])] = fLone;
            const int expected = CountCubeByCube(NA, NB, NC, values, 0.5f);
            ASSERT_GT(expected, 0);
            EXPECT_EQ(Extract(cell, NA, NB, NC, values, 0.5f).count, expected)
                << "a lone " << (fLone > 0.5f ? "high" : "low") << " sample at " << p[0] << ", " << p[1]
                << ", " << p[2];
        }
    // A plane of high samples across the whole grid: its two neighbouring planes of cubes are cut.
    std::vector<float> plane(NA * NB * NC, 0.0f);
    for (int j = 0; j < NB; ++j)
        for (int i = 0; i < NA; ++i)
            plane[static_cast<std::size_t>((4 * NB + j) * NA + i)] = 1.0f;
    EXPECT_EQ(Extract(cell, NA, NB, NC, plane, 0.5f).count, CountCubeByCube(NA, NB, NC, plane, 0.5f));
}

float Ball(float x, float y, float z)
{
    // Minus the distance from the middle of the 64 cell: larger inside.
    return -std::sqrt((x - 32) * (x - 32) + (y - 32) * (y - 32) + (z - 32) * (z - 32));
}

TEST_F(IsoSurfaceTest, SphereLiesAtItsRadiusWithNormalsOutward)
{
    const float cell[9] = {64, 0, 0, 0, 64, 0, 0, 0, 64};
    const std::vector<float> values = Sample(64, Ball);
    const Surface_t surface = Extract(cell, 64, 64, 64, values, -20.0f);
    ASSERT_GT(surface.count, 1000);
    for (int v = 0; v < surface.count * 3; ++v)
    {
        const float* p = &surface.positions[static_cast<std::size_t>(3 * v)];
        const float* n = &surface.normals[static_cast<std::size_t>(3 * v)];
        const float radius =
            std::sqrt((p[0] - 32) * (p[0] - 32) + (p[1] - 32) * (p[1] - 32) + (p[2] - 32) * (p[2] - 32));
        ASSERT_NEAR(radius, 20.0f, 1.0f) << "vertex " << v;
        const float outward = n[0] * (p[0] - 32) + n[1] * (p[1] - 32) + n[2] * (p[2] - 32);
        ASSERT_GT(outward, 0.0f) << "vertex " << v;
    }

    // A maximum below the count stops after exactly that many, in counting order.
    std::vector<float> positions(5 * 9, 0.0f);
    std::vector<float> normals(5 * 9, 0.0f);
    int count = -1;
    EXPECT_EQ(ExtractIsoSurface(ORIGIN, cell, 64, 64, 64, values.data(), -20.0f, true, &count, 5,
                                ISO_SURFACE_FILL, positions.data(), normals.data()),
              1);
    EXPECT_EQ(count, 5);
    for (int k = 0; k < 5 * 9; ++k)
        EXPECT_EQ(positions[static_cast<std::size_t>(k)], surface.positions[static_cast<std::size_t>(k)]);
    EXPECT_EQ(ExtractIsoSurface(ORIGIN, cell, 64, 64, 64, values.data(), -20.0f, false, &count, 0,
                                ISO_SURFACE_COUNT, nullptr, nullptr),
              1);
    EXPECT_EQ(count, 0);
}

TEST_F(IsoSurfaceTest, GradientsFollowTheCellVectors)
{
    // A field of the first grid index only on a skew cell: its gradient points along the
    // reciprocal vector of a, at right angles to b and c.
    const int n = 8;
    const float cell[9] = {8, 2, 1, 0, 8, -1, 0, 0, 8};
    std::vector<float> values(static_cast<std::size_t>(n) * n * n);
    for (std::size_t s = 0; s < values.size(); ++s)
        values[s] = std::cos(2 * 3.14159265f * static_cast<float>(s % n) / n);
    const Surface_t surface = Extract(cell, n, n, n, values, 0.3f);
    ASSERT_GT(surface.count, 0);
    const float b[3] = {cell[1], cell[4], cell[7]};
    const float c[3] = {cell[2], cell[5], cell[8]};
    for (int v = 0; v < surface.count * 3; ++v)
    {
        const float* normal = &surface.normals[static_cast<std::size_t>(3 * v)];
        const float length = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
        ASSERT_GT(length, 0.0f);
        EXPECT_NEAR((normal[0] * b[0] + normal[1] * b[1] + normal[2] * b[2]) / length, 0.0f, 1e-5) << v;
        EXPECT_NEAR((normal[0] * c[0] + normal[1] * c[1] + normal[2] * c[2]) / length, 0.0f, 1e-5) << v;
    }
}

TEST_F(IsoSurfaceTest, BadFieldsAndArgumentsGiveCodes)
{
    const float cell[9] = {4, 0, 0, 0, 4, 0, 0, 0, 4};
    std::vector<float> values(64, 0.0f);
    values[5] = 1.0f;
    std::vector<float> records(9 * 8);
    int count = 7;
    std::vector<float> holed = values;
    holed[20] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(ExtractIsoSurface(ORIGIN, cell, 4, 4, 4, holed.data(), 0.5f, false, &count, 100,
                                ISO_SURFACE_COUNT, nullptr, nullptr),
              -2);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(LogContains("[ExtractIsoSurface] Sample 20"));
    holed[20] = std::numeric_limits<float>::infinity();
    EXPECT_EQ(ExtractIsoSurface(ORIGIN, cell, 4, 4, 4, holed.data(), 0.5f, false, &count, 100,
                                ISO_SURFACE_COUNT, nullptr, nullptr),
              -2);

    struct Case
    {
        int na;
        const float* pValues;
        float iso;
        int maximum;
        int mode;
        float* pRecords;
    };
    const Case cases[] = {
        {0, values.data(), 0.5f, 100, ISO_SURFACE_COUNT, nullptr},
        {4, nullptr, 0.5f, 100, ISO_SURFACE_COUNT, nullptr},
        {4, values.data(), std::numeric_limits<float>::quiet_NaN(), 100, ISO_SURFACE_COUNT, nullptr},
        {4, values.data(), 0.5f, -1, ISO_SURFACE_COUNT, nullptr},
        {4, values.data(), 0.5f, 8, ISO_SURFACE_FILL, nullptr},
    };
    for (const Case& c : cases)
    {
        count = 7;
        EXPECT_EQ(ExtractIsoSurface(ORIGIN, cell, c.na, 4, 4, c.pValues, c.iso, false, &count, c.maximum,
                                    c.mode, c.pRecords, records.data()),
                  -1);
        EXPECT_EQ(count, 0);
    }
    EXPECT_EQ(ExtractIsoSurface(ORIGIN, cell, 4, 4, 4, values.data(), 0.5f, false, nullptr, 100,
                                ISO_SURFACE_COUNT, nullptr, nullptr),
              -1);
}

TEST_F(IsoSurfaceTest, ASampleThatIsNotFiniteIsFoundAnywhereInAWideRowAndTheLargestFloatIsNot)
{
    // Rows of 20 samples are sorted 16 at a time and then one by one: the sample goes in the first
    // row's run, at its end, among the last four, and in another row's run.
    constexpr int NA = 20;
    const float cell[9] = {NA, 0, 0, 0, 4, 0, 0, 0, 4};
    const float infinity = std::numeric_limits<float>::infinity();
    const float largest = std::numeric_limits<float>::max();
    int count = 0;
    for (int iSample : {3, 15, 18, 2 * NA + 9})
        for (float fBad : {std::numeric_limits<float>::quiet_NaN(), infinity, -infinity})
        {
            SCOPED_TRACE(testing::Message() << "sample " << iSample << ": " << fBad);
            std::vector<float> values(NA * 16, 0.0f);
            values[static_cast<std::size_t>(iSample)] = fBad;
            EXPECT_EQ(ExtractIsoSurface(ORIGIN, cell, NA, 4, 4, values.data(), 0.5f, false, &count, 100,
                                        ISO_SURFACE_COUNT, nullptr, nullptr),
                      -2);
            EXPECT_TRUE(LogContains(("[ExtractIsoSurface] Sample " + std::to_string(iSample) + " ").c_str()));
            // The largest floats are finite: one above the iso value cuts its 8 cubes, 6 triangles
            // each at most; the lowest cuts none.
            const float fLargest = fBad < 0 ? -largest : largest;
            values[static_cast<std::size_t>(iSample)] = fLargest;
            EXPECT_EQ(ExtractIsoSurface(ORIGIN, cell, NA, 4, 4, values.data(), 0.5f, false, &count, 100,
                                        ISO_SURFACE_COUNT, nullptr, nullptr),
                      0);
            EXPECT_EQ(count > 0, fLargest > 0);
        }
}

TEST_F(IsoSurfaceTest, TetrahedronCasesAndTheirComplements)
{
    // Corners at the unit tetrahedron; one corner above gives one triangle, two above two, and the
    // complement of a case cuts the same edges.
    IsoSurfaceCorner_t corners[4] = {{{0, 0, 0}, 0, {0, 0, 0}},
                                     {{1, 0, 0}, 0, {0, 0, 0}},
                                     {{0, 1, 0}, 0, {0, 0, 0}},
                                     {{0, 0, 1}, 0, {0, 0, 0}}};
    const IsoSurfaceCorner_t* const apCorners[4] = {&corners[0], &corners[1], &corners[2], &corners[3]};
    for (int bits = 0; bits < 16; ++bits)
    {
        for (int c = 0; c < 4; ++c)
            corners[c].fValue = (bits >> c) & 1 ? 1.0f : 0.0f;
        IsoSurfaceTriangles_t triangles;
        IsoSurfaceTetrahedron(apCorners, 0.5f, triangles);
        const int above = __builtin_popcount(static_cast<unsigned>(bits));
        EXPECT_EQ(triangles.nCount, above == 0 || above == 4 ? 0 : (above == 2 ? 2 : 1)) << bits;
    }
    corners[0].fValue = 1.0f;
    corners[1].fValue = corners[2].fValue = corners[3].fValue = 0.0f;
    corners[0].afGradient[0] = 2.0f;
    IsoSurfaceTriangles_t triangles;
    IsoSurfaceTetrahedron(apCorners, 0.25f, triangles);
    ASSERT_EQ(triangles.nCount, 1);
    // On edge (1, 2) w = |0 - 0.25| / |0 - 1|: a quarter of corner 1, the normal a quarter of -2.
    EXPECT_FLOAT_EQ(triangles.aafPositions[0][0], 0.75f);
    EXPECT_FLOAT_EQ(triangles.aafNormals[0][0], -0.5f);
}
} // namespace
