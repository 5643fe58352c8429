#include "foundation/LeastSquaresFits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "common/ProcessLogTest.h"

namespace
{
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

class LeastSquaresFitsTest : public ProcessLogTest
{
};

TEST_F(LeastSquaresFitsTest, ParabolaAndPlanesSolveTheirNormalEquations)
{
    const double x[] = {0, 1, 2};
    const double y[] = {1, 2, 5};
    double c[3] = {};
    ASSERT_EQ(FitParabola(x, y, 3, c), 0);
    EXPECT_NEAR(c[0], 1.0, 1e-12);
    EXPECT_NEAR(c[1], 0.0, 1e-12);
    EXPECT_NEAR(c[2], 1.0, 1e-12);

    // z1 = 1 + 2x + 3y and z2 = -4 + 0.5x - y on a 5 x 4 grid.
    std::vector<double> px;
    std::vector<double> py;
    std::vector<double> z1;
    std::vector<double> z2;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 5; ++column)
        {
            px.push_back(column);
            py.push_back(row);
            z1.push_back(1 + 2.0 * column + 3.0 * row);
            z2.push_back(-4 + 0.5 * column - row);
        }
    const int n = static_cast<int>(px.size());
    double constant = 0;
    double yCoefficient = 0;
    double xCoefficient = 0;
    ASSERT_EQ(FitPlane(z1.data(), px.data(), py.data(), n, &constant, &yCoefficient, &xCoefficient), 0);
    EXPECT_NEAR(constant, 1.0, 1e-12);
    EXPECT_NEAR(yCoefficient, 3.0, 1e-12);
    EXPECT_NEAR(xCoefficient, 2.0, 1e-12);

    // Far more points than the fit sums per block, and a count no block divides: still exact to
    // the last digits.
    std::vector<double> bx;
    std::vector<double> by;
    std::vector<double> bz;
    for (int row = 0; row < 999; ++row)
        for (int column = 0; column < 1001; ++column)
        {
            bx.push_back(column);
            by.push_back(row);
            bz.push_back(1 + 2.0 * column + 3.0 * row);
        }
    ASSERT_EQ(FitPlane(bz.data(), bx.data(), by.data(), static_cast<int>(bz.size()), &constant, &yCoefficient,
                       &xCoefficient),
              0);
    EXPECT_NEAR(constant, 1.0, 1e-9);
    EXPECT_NEAR(yCoefficient, 3.0, 1e-12);
    EXPECT_NEAR(xCoefficient, 2.0, 1e-12);

    double pair[6] = {};
    ASSERT_EQ(FitPlanePair(z1.data(), z2.data(), px.data(), py.data(), n, pair), 0);
    const double expected[6] = {1, -4, 3, -1, 2, 0.5};
    for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(pair[k], expected[k], 1e-12) << k;
}

TEST_F(LeastSquaresFitsTest, ExponentialKeepsTheSignOfItsFirstValue)
{
    std::vector<double> x;
    std::vector<double> y;
    for (int i = 0; i < 10; ++i)
    {
        x.push_back(0.3 * i - 1.0);
        y.push_back(-2.0 * std::exp(0.5 * x.back()));
    }
    double a = 0;
    double b = 0;
    ASSERT_EQ(FitExponential(x.data(), y.data(), 10, &a, &b), 0);
    EXPECT_NEAR(a, -2.0, 1e-12);
    EXPECT_NEAR(b, 0.5, 1e-12);
    std::vector<double> work(10);
    a = b = 0;
    ASSERT_EQ(FitExponential(x.data(), y.data(), 10, &a, &b, work.data()), 0);
    EXPECT_NEAR(a, -2.0, 1e-12);

    // Mixed signs, a zero and NaN cannot be fitted and leave the outputs alone.
    struct Case
    {
        std::vector<double> values;
        int expected;
    };
    const Case cases[] = {{{-1, -2, 3}, -3},
                          {{1, 0, 3}, -3},
                          {{1, NaN, 3}, -3},
                          {{NaN, 1, 3}, -3},
                          {{1e300, 1e-300, 1e300}, 0}};
    const double cx[] = {0, 1, 2};
    for (const Case& c : cases)
    {
        a = b = 7;
        EXPECT_EQ(FitExponential(cx, c.values.data(), 3, &a, &b), c.expected);
        if (c.expected != 0)
        {
            EXPECT_EQ(a, 7);
            EXPECT_EQ(b, 7);
        }
    }
    EXPECT_EQ(FitExponential(cx, nullptr, 3, &a, &b), -1);
    EXPECT_EQ(FitExponential(cx, cx, 0, &a, &b), -1);
}

TEST_F(LeastSquaresFitsTest, LineFitsGiveTheMeanWhereXDoesNotVary)
{
    // y = 2x - 1.
    const float fx[] = {0, 1, 2, 3};
    const float fy[] = {-1, 1, 3, 5};
    float slope = 0;
    float intercept = 0;
    ASSERT_EQ(FitLineFloat(fx, fy, 4, &slope, &intercept), 0);
    EXPECT_FLOAT_EQ(slope, 2.0f);
    EXPECT_NEAR(intercept, -1.0f, 1e-6);
    const float same[] = {2, 2, 2, 2};
    ASSERT_EQ(FitLineFloat(same, fy, 4, &slope, &intercept), 0);
    EXPECT_EQ(slope, 0.0f);
    EXPECT_FLOAT_EQ(intercept, 2.0f) << "the mean of y";

    CArray<double> ax;
    CArray<double> ay;
    for (int i = 0; i < 6; ++i)
    {
        ax.Add(i);
        // A line from index 2 on, other values before.
        ay.Add(i < 2 ? 100.0 : 3.0 * i + 4.0);
    }
    double dSlope = 0;
    double dIntercept = 0;
    ASSERT_EQ(FitLineRange(ax, ay, 2, 6, &dSlope, &dIntercept), 0);
    EXPECT_NEAR(dSlope, 3.0, 1e-12);
    EXPECT_NEAR(dIntercept, 4.0, 1e-12);
    ASSERT_EQ(FitLineRange(ax, ay, 3, 4, &dSlope, &dIntercept), 0);
    EXPECT_EQ(dSlope, 0.0);
    EXPECT_EQ(dIntercept, 13.0) << "one point: its own y";
    EXPECT_EQ(FitLineRange(ax, ay, 2, 7, &dSlope, &dIntercept), -1);
    EXPECT_EQ(FitLineRange(ax, ay, -1, 3, &dSlope, &dIntercept), -1);
    EXPECT_TRUE(LogContains("[FitLineRange]"));

    // A weight of 0 leaves the outlier out; equal x give the weighted mean.
    const double wx[] = {0, 1, 2, 3};
    const double wy[] = {1, 3, 50, 7};
    const double weights[] = {1, 2, 0, 1};
    ASSERT_EQ(FitLineWeighted(wx, wy, weights, 4, &dSlope, &dIntercept), 0);
    EXPECT_NEAR(dSlope, 2.0, 1e-12);
    EXPECT_NEAR(dIntercept, 1.0, 1e-12);
    const double wsame[] = {5, 5, 5, 5};
    ASSERT_EQ(FitLineWeighted(wsame, wy, weights, 4, &dSlope, &dIntercept), 0);
    EXPECT_EQ(dSlope, 0.0);
    EXPECT_NEAR(dIntercept, (1 + 6 + 7) / 4.0, 1e-12);

    // Every third sample of 1.5 x + 2 at x = 0, 3, 6, 9.
    std::vector<float> line(12);
    for (int i = 0; i < 12; ++i)
        line[static_cast<std::size_t>(i)] = i % 3 == 0 ? 1.5f * i + 2.0f : -99.0f;
    ASSERT_EQ(FitLineStrided(line.data(), 3, 4, &slope, &intercept), 0);
    EXPECT_FLOAT_EQ(slope, 1.5f);
    EXPECT_FLOAT_EQ(intercept, 2.0f);
    ASSERT_EQ(FitLineStrided(line.data(), 3, 1, &slope, &intercept), 0);
    EXPECT_EQ(slope, 0.0f);
    EXPECT_EQ(intercept, 2.0f);
}

TEST_F(LeastSquaresFitsTest, BadDataGiveCodesAndLeaveTheOutputs)
{
    const double x[] = {0, 1, 2, 3};
    const double withNaN[] = {1, NaN, 2, 3};
    const double ones[] = {1, 1, 1, 1};
    double a = 7;
    double b = 7;
    double c[6] = {7, 7, 7, 7, 7, 7};
    EXPECT_EQ(FitParabola(x, withNaN, 4, c), -4);
    EXPECT_EQ(FitPlane(withNaN, x, x, 4, &a, &b, &b), -4);
    EXPECT_EQ(FitPlanePair(ones, withNaN, x, ones, 4, c), -4);
    EXPECT_EQ(FitLineWeighted(x, withNaN, ones, 4, &a, &b), -4);
    EXPECT_EQ(FitLineWeighted(x, ones, withNaN, 4, &a, &b), -4);
    // Two distinct x for a parabola, one line of points for a plane: singular systems.
    const double twoX[] = {0, 0, 1, 1};
    EXPECT_EQ(FitParabola(twoX, x, 4, c), -4);
    EXPECT_EQ(FitPlane(x, x, x, 4, &a, &b, &b), -4);
    EXPECT_EQ(a, 7);
    EXPECT_EQ(b, 7);
    for (double value : c)
        EXPECT_EQ(value, 7);

    const float fx[] = {0, 1, 2};
    const float fNaN[] = {0, std::numeric_limits<float>::quiet_NaN(), 2};
    float fa = 7;
    float fb = 7;
    EXPECT_EQ(FitLineFloat(fx, fNaN, 3, &fa, &fb), -4);
    EXPECT_EQ(FitLineStrided(fNaN, 1, 3, &fa, &fb), -4);
    EXPECT_EQ(FitLineStrided(fx, 0, 3, &fa, &fb), -1);
    EXPECT_EQ(FitLineFloat(fx, fx, 0, &fa, &fb), -1);
    EXPECT_EQ(fa, 7);
    EXPECT_EQ(FitParabola(nullptr, x, 4, c), -1);
    EXPECT_EQ(FitPlane(x, x, x, 0, &a, &b, &b), -1);
}

TEST_F(LeastSquaresFitsTest, PolynomialsAndSurfacesBySingularValues)
{
    // y = 0.5 - x + 0.25 x^2 + 2 x^3 on [-1, 1].
    std::vector<double> x;
    std::vector<double> y;
    for (int i = 0; i <= 40; ++i)
    {
        x.push_back(-1.0 + i / 20.0);
        const double t = x.back();
        y.push_back(0.5 - t + 0.25 * t * t + 2 * t * t * t);
    }
    double cubic[4] = {};
    ASSERT_EQ(FitPolynomialSVD(x.data(), y.data(), 41, 4, cubic), 0);
    const double expected[4] = {0.5, -1.0, 0.25, 2.0};
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(cubic[k], expected[k], 1e-4) << k;

    const double lx[] = {1, 2, 3, 4, 5};
    const double ly[] = {-1, 2, 5, 8, 11};
    double line[2] = {};
    ASSERT_EQ(FitPolynomialSVD(lx, ly, 5, 2, line), 0);
    EXPECT_NEAR(line[0], -4.0, 1e-4);
    EXPECT_NEAR(line[1], 3.0, 1e-5);
    // More coefficients than points: the zero rows keep the system solvable, the fit still passes
    // through the points.
    double many[4] = {};
    ASSERT_EQ(FitPolynomialSVD(lx, ly, 2, 4, many), 0);
    EXPECT_NEAR(many[0] + many[1] + many[2] + many[3], -1.0, 1e-4);

    // The second-order surface 1, Q, P, QP, Q^2, P^2 on a 4 x 4 grid, and the powers of Q.
    std::vector<float> indexes;
    std::vector<float> p;
    std::vector<float> q;
    std::vector<float> z;
    std::vector<float> zq;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
        {
            indexes.push_back(static_cast<float>(indexes.size()));
            p.push_back(static_cast<float>(column));
            q.push_back(static_cast<float>(row));
            z.push_back(3 + 1.0f * row - 2.0f * column + 0.5f * row * column + 0.25f * row * row -
                        column * column);
            zq.push_back(1 - 2.0f * row);
        }
    float surface[6] = {};
    ASSERT_EQ(FitBasisByType(indexes.data(), z.data(), 16, p.data(), q.data(), 16, 6, surface, 0), 0);
    const float surfaceExpected[6] = {3, 1, -2, 0.5f, 0.25f, -1};
    for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(surface[k], surfaceExpected[k], 1e-4) << k;
    float powers[2] = {};
    ASSERT_EQ(FitBasisByType(indexes.data(), zq.data(), 16, p.data(), q.data(), 16, 2, powers, 2), 0);
    EXPECT_NEAR(powers[0], 1.0f, 1e-5);
    EXPECT_NEAR(powers[1], -2.0f, 1e-5);

    float unchanged[6] = {9, 9, 9, 9, 9, 9};
    EXPECT_EQ(FitBasisByType(indexes.data(), z.data(), 16, p.data(), q.data(), 16, 5, unchanged, 0), -1);
    std::vector<float> outside = indexes;
    outside[3] = 16;
    EXPECT_EQ(FitBasisByType(outside.data(), z.data(), 16, p.data(), q.data(), 16, 6, unchanged, 0), -1);
    std::vector<float> zNaN = z;
    zNaN[5] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(FitBasisByType(indexes.data(), zNaN.data(), 16, p.data(), q.data(), 16, 6, unchanged, 0), -4);
    for (float value : unchanged)
        EXPECT_EQ(value, 9.0f);

    const int tooMany = FIT_BASIS_MAX_ENTRIES + 1;
    std::vector<double> big(tooMany, 1.0);
    EXPECT_EQ(FitPolynomialSVD(big.data(), big.data(), tooMany, 2, line), -1);
    std::vector<float> bigIndexes(tooMany, 0.0f);
    EXPECT_EQ(FitBasisByType(bigIndexes.data(), bigIndexes.data(), 4, bigIndexes.data(), bigIndexes.data(),
                             tooMany, 2, powers, 1),
              -1);
    EXPECT_TRUE(LogContains("more than 10240"));
}

TEST_F(LeastSquaresFitsTest, SingularValueDecompositionRebuildsItsMatrix)
{
    // A 5 x 3 matrix of rank 3 and one of rank 2 (third column the sum of the others).
    const float full[5][3] = {{2, -1, 0.5f}, {1, 3, -2}, {0, 1, 4}, {-3, 0.5f, 1}, {1, 1, 1}};
    for (const bool bDeficient : {false, true})
    {
        float a[5][3];
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 3; ++c)
                a[r][c] = bDeficient && c == 2 ? full[r][0] + full[r][1] : full[r][c];
        float u[5][3];
        float v[3][3];
        float* uRows[5];
        float* vRows[3];
        for (int r = 0; r < 5; ++r)
        {
            std::copy(a[r], a[r] + 3, u[r]);
            uRows[r] = u[r];
        }
        for (int r = 0; r < 3; ++r)
            vRows[r] = v[r];
        float w[3] = {};
        ASSERT_EQ(SingularValueDecomposition(uRows, 5, 3, w, vRows), 0);
        int zeros = 0;
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_GE(w[k], 0.0f);
            zeros += w[k] < 1e-5f ? 1 : 0;
        }
        EXPECT_EQ(zeros, bDeficient ? 1 : 0);
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 3; ++c)
            {
                float sum = 0;
                for (int k = 0; k < 3; ++k)
                    sum += u[r][k] * w[k] * v[c][k];
                EXPECT_NEAR(sum, a[r][c], 1e-5) << r << "," << c;
            }
        // V is orthogonal, and so are the columns of U with non-zero singular values.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
            {
                float vv = 0;
                float uu = 0;
                for (int k = 0; k < 3; ++k)
                    vv += v[k][i] * v[k][j];
                for (int k = 0; k < 5; ++k)
                    uu += u[k][i] * u[k][j];
                EXPECT_NEAR(vv, i == j ? 1.0f : 0.0f, 1e-5);
                if (w[i] > 1e-5f && w[j] > 1e-5f)
                {
                    EXPECT_NEAR(uu, i == j ? 1.0f : 0.0f, 1e-5);
                }
            }
    }
    float w[3];
    float* rows[2] = {};
    EXPECT_EQ(SingularValueDecomposition(rows, 2, 3, w, rows), -1) << "fewer rows than columns";
}

TEST_F(LeastSquaresFitsTest, PythagorasNeitherOverflowsNorUnderflows)
{
    EXPECT_FLOAT_EQ(Pythagoras(3, 4), 5);
    EXPECT_FLOAT_EQ(Pythagoras(-4, 3), 5);
    EXPECT_EQ(Pythagoras(0, 0), 0.0f);
    EXPECT_FLOAT_EQ(Pythagoras(3e30f, 4e30f), 5e30f);
    EXPECT_FLOAT_EQ(Pythagoras(3e-30f, -4e-30f), 5e-30f);
}
} // namespace

TEST(LorentzianFitTest, ALorentzianComesBackWithItsFourParameters)
{
    constexpr int N = 200;
    double x[N];
    double y[N];
    for (int i = 0; i < N; ++i)
    {
        x[i] = 9000.0 + 10.0 * i;
        const double u = (x[i] - 10123.0) / (150.0 / 2.0);
        y[i] = 0.25 + 3.0 / (1.0 + u * u);
    }
    double lfHeight = 0.0;
    double lfCentre = 0.0;
    double lfWidth = 0.0;
    double lfBaseline = 0.0;
    ASSERT_EQ(FitLorentzian(x, y, N, &lfHeight, &lfCentre, &lfWidth, &lfBaseline), 0);
    EXPECT_NEAR(lfHeight, 3.0, 1e-6);
    EXPECT_NEAR(lfCentre, 10123.0, 1e-4);
    EXPECT_NEAR(lfWidth, 150.0, 1e-4);
    EXPECT_NEAR(lfBaseline, 0.25, 1e-6);

    EXPECT_EQ(FitLorentzian(x, y, 3, &lfHeight, &lfCentre, &lfWidth, &lfBaseline), -1);
    EXPECT_EQ(FitLorentzian(nullptr, y, N, &lfHeight, &lfCentre, &lfWidth, &lfBaseline), -1);
    y[7] = std::nan("");
    EXPECT_EQ(FitLorentzian(x, y, N, &lfHeight, &lfCentre, &lfWidth, &lfBaseline), -4);
    // A flat line has no width to fit; the outputs stay as they were.
    for (double& value : y)
        value = 1.0;
    lfCentre = 42.0;
    EXPECT_NE(FitLorentzian(x, y, N, &lfHeight, &lfCentre, &lfWidth, &lfBaseline), 0);
    EXPECT_EQ(lfCentre, 42.0);
}
