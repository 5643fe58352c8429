#include "foundation/GeometryHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr double PI_SINGLE = 3.1415927410125732;

TEST(GeometryHelpersTest, VectorsAndTheirAngle)
{
    const double a[3] = {1, 0, 0};
    const double b[3] = {0, 2, 0};
    double c[3] = {9, 9, 9};
    double angle = -1;
    AngleBetweenVectors(a, b, c, &angle);
    EXPECT_NEAR(angle, 90.0, 1e-5);
    EXPECT_EQ(c[0], 0.0);
    EXPECT_EQ(c[1], 0.0);
    EXPECT_EQ(c[2], 2.0);

    const double zero[3] = {0, 0, 0};
    c[0] = c[1] = c[2] = 9;
    AngleBetweenVectors(a, zero, c, &angle);
    EXPECT_EQ(angle, 0.0);
    EXPECT_EQ(c[2], 0.0) << "the product is written all the same";

    // Parallel vectors whose cosine rounds just above 1 still have the angle 0.
    const double u[3] = {0.1, 0.2, 0.3};
    const double v[3] = {0.3, 0.6, 0.9};
    AngleBetweenVectors(u, v, c, &angle);
    EXPECT_NEAR(angle, 0.0, 1e-5);

    EXPECT_EQ(DotProduct(u, v), 0.1 * 0.3 + 0.2 * 0.6 + 0.3 * 0.9);
    EXPECT_DOUBLE_EQ(VectorLength(b), 2.0);
    // In place: the output may be an input.
    double w[3] = {0, 0, 1};
    CrossProduct(w, a, w);
    EXPECT_EQ(w[1], 1.0);
}

TEST(GeometryHelpersTest, PlaneAnglesAndTurns)
{
    EXPECT_NEAR(AngleAtVertex(0, 0, 1, 0, 1, 1), 45.0, 1e-5);
    EXPECT_NEAR(AngleAtVertex(0, 0, 1, 1, 3, 3), 0.0, 1e-5);
    EXPECT_NEAR(TriangleAngle(0, 0, 1, 0, 1, 1), PI_SINGLE / 4, 1e-7);
    EXPECT_NEAR(TriangleAngle(0, 0, 2, 0, 0, 5), PI_SINGLE / 2, 1e-7);
    EXPECT_EQ(Orientation2D(0, 0, 1, 0, 0, 1), 1.0);
    EXPECT_EQ(Orientation2D(0, 0, 0, 1, 1, 0), -1.0);
    EXPECT_EQ(Orientation2D(0, 0, 1, 1, 2, 2), 0.0);
}

TEST(GeometryHelpersTest, LatticeCoordinatesBothWays)
{
    double s = 0;
    double t = 0;
    // Pivot on uy.
    SolveInBasis2D(0, 0, 0, 1, 1, 0, 3, 4, &s, &t);
    EXPECT_DOUBLE_EQ(s, 4.0);
    EXPECT_DOUBLE_EQ(t, 3.0);
    // Pivot on ux: Q = P + 1.5 U - 2 V.
    SolveInBasis2D(1, 1, 2, 0.5, 1, 1, 1 + 3 - 2, 1 + 0.75 - 2, &s, &t);
    EXPECT_DOUBLE_EQ(s, 1.5);
    EXPECT_DOUBLE_EQ(t, -2.0);

    // A 100 x 50 pixel image over 10 x 5 units with a skew lattice.
    const LatticeFrame_t frame = {1.0, 0.5, 0.8, 0.2, -0.1, 0.6};
    int pixel[2] = {};
    LatticeToPixel(100, 50, frame, 10, 5, 3, 2, pixel);
    // (1 + 2.4 - 0.2, 0.5 + 0.6 + 1.2) units: columns 32, rows 23.
    EXPECT_EQ(pixel[0], 32);
    EXPECT_EQ(pixel[1], 23);
    PixelToLattice(100, 50, frame, 10, 5, pixel[0], pixel[1], &s, &t);
    EXPECT_NEAR(s, 3.0, 1e-12);
    EXPECT_NEAR(t, 2.0, 1e-12);

    // Halves round up.
    const LatticeFrame_t unit = {0, 0, 1, 0, 0, 1};
    LatticeToPixel(10, 10, unit, 10, 10, 2.5, -2.5, pixel);
    EXPECT_EQ(pixel[0], 3);
    EXPECT_EQ(pixel[1], -2);
}

TEST(GeometryHelpersTest, DirectionsAndComplexProducts)
{
    float out[3];
    SphericalToCartesian(90, 0, out);
    EXPECT_NEAR(out[0], 1.0f, 1e-6);
    EXPECT_NEAR(out[2], 0.0f, 1e-6);
    SphericalToCartesian(90, 90, out);
    EXPECT_NEAR(out[1], 1.0f, 1e-6);
    SphericalToCartesian(0, 33, out);
    EXPECT_EQ(out[2], 1.0f);
    SphericalToCartesian(60, 180, out);
    EXPECT_NEAR(out[0], -std::sqrt(3.0f) / 2, 1e-6);
    EXPECT_NEAR(out[2], 0.5f, 1e-6);

    double real = 0;
    double imaginary = 0;
    ComplexMultiply(1, 2, 3, 4, &real, &imaginary);
    EXPECT_EQ(real, -5.0);
    EXPECT_EQ(imaginary, 10.0);
    ComplexMultiply(1, 2, 3, 4, nullptr, &imaginary);
    ComplexMultiply(1, 2, 3, 4, &real, nullptr);
    EXPECT_EQ(real, -5.0);
}

TEST(GeometryHelpersTest, InversesOfThreeByThreeMatrices)
{
    const double m[9] = {2, -1, 0.5, 1, 3, -2, 0, 1, 4};
    double inverse[9];
    Inverse3x3(m, inverse);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
        {
            double sum = 0;
            for (int k = 0; k < 3; ++k)
                sum += m[3 * r + k] * inverse[3 * k + c];
            EXPECT_NEAR(sum, r == c ? 1.0 : 0.0, 1e-12) << r << "," << c;
        }
    double same[9];
    std::copy(m, m + 9, same);
    Inverse3x3(same, same);
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(same[k], inverse[k]);

    // (M^-1)^T times M^T is the identity; mode 1 adds 2 pi.
    const float fm[9] = {2, -1, 0.5f, 1, 3, -2, 0, 1, 4};
    float transposed[9];
    InverseTransposed3x3(fm, transposed, 0);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
        {
            float sum = 0;
            for (int k = 0; k < 3; ++k)
                sum += transposed[3 * k + r] * fm[3 * k + c];
            EXPECT_NEAR(sum, r == c ? 1.0f : 0.0f, 1e-6) << r << "," << c;
        }
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    float reciprocal[9];
    InverseTransposed3x3(identity, reciprocal, 1);
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(reciprocal[k], k % 4 == 0 ? 6.2831855f : 0.0f) << k;
}
} // namespace
