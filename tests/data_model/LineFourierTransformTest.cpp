#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "common/DeterministicNoise.h"
#include "data/LineFourierTransform.h"

// Lengths of every kind against the transform by its definition, X(k) = sum x(j) exp(-2 pi i jk/n).
TEST(LineFourierTransformTest, EveryLengthGivesTheTransformByItsDefinition)
{
    for (const int n : {1, 2, 3, 5, 7, 12, 16, 100, 1000, 2047})
    {
        std::vector<double> real(static_cast<std::size_t>(n));
        std::vector<double> imaginary(static_cast<std::size_t>(n));
        for (int j = 0; j < n; ++j)
        {
            real[static_cast<std::size_t>(j)] = DeterministicNoise(j, 0, 3);
            imaginary[static_cast<std::size_t>(j)] = DeterministicNoise(j, 0, 5);
        }
        std::vector<double> expectedReal(static_cast<std::size_t>(n), 0.0);
        std::vector<double> expectedImaginary(static_cast<std::size_t>(n), 0.0);
        for (int k = 0; k < n; ++k)
            for (int j = 0; j < n; ++j)
            {
                const double angle =
                    -2.0 * std::numbers::pi * static_cast<double>(static_cast<long long>(j) * k % n) / n;
                const double x = real[static_cast<std::size_t>(j)];
                const double y = imaginary[static_cast<std::size_t>(j)];
                expectedReal[static_cast<std::size_t>(k)] += x * std::cos(angle) - y * std::sin(angle);
                expectedImaginary[static_cast<std::size_t>(k)] += x * std::sin(angle) + y * std::cos(angle);
            }
        CLineFourierTransform transform;
        ASSERT_TRUE(transform.Prepare(n)) << n;
        EXPECT_EQ(transform.GetLength(), n);
        ASSERT_TRUE(transform.Run(real.data(), imaginary.data())) << n;
        for (int k = 0; k < n; ++k)
        {
            EXPECT_NEAR(real[static_cast<std::size_t>(k)], expectedReal[static_cast<std::size_t>(k)],
                        1e-9 * n)
                << n << " points, frequency " << k;
            EXPECT_NEAR(imaginary[static_cast<std::size_t>(k)],
                        expectedImaginary[static_cast<std::size_t>(k)], 1e-9 * n)
                << n << " points, frequency " << k;
        }
    }
}

// Lines longer than the program's FFT of 16384 points, of a power of two and of none: a sine of
// amplitude a with p periods gives -i a n / 2 at frequency p, +i a n / 2 at n - p and nothing else.
TEST(LineFourierTransformTest, LongLinesHoldASinesTwoFrequenciesAlone)
{
    for (const int n : {9000, 32768, 40000})
    {
        const int p = 37;
        const double a = 1.5;
        std::vector<double> real(static_cast<std::size_t>(n));
        std::vector<double> imaginary(static_cast<std::size_t>(n), 0.0);
        for (int j = 0; j < n; ++j)
            real[static_cast<std::size_t>(j)] = a * std::sin(2.0 * std::numbers::pi * p * j / n);
        CLineFourierTransform transform;
        ASSERT_TRUE(transform.Prepare(n)) << n;
        ASSERT_TRUE(transform.Run(real.data(), imaginary.data())) << n;
        for (int k = 0; k < n; ++k)
        {
            const double expected = k == p ? -a * n / 2.0 : (k == n - p ? a * n / 2.0 : 0.0);
            ASSERT_NEAR(real[static_cast<std::size_t>(k)], 0.0, 1e-7 * n) << n << " points, frequency " << k;
            ASSERT_NEAR(imaginary[static_cast<std::size_t>(k)], expected, 1e-7 * n)
                << n << " points, frequency " << k;
        }
    }
}

TEST(LineFourierTransformTest, NoLengthOrNoLineIsRefused)
{
    CLineFourierTransform transform;
    double x = 1.0;
    double y = 0.0;
    EXPECT_FALSE(transform.Run(&x, &y)) << "nothing prepared";
    EXPECT_FALSE(transform.Prepare(0));
    EXPECT_FALSE(transform.Prepare(-3));
    EXPECT_FALSE(transform.Prepare(CLineFourierTransform::LONGEST_LINE + 1));
    EXPECT_EQ(transform.GetLength(), 0);
    ASSERT_TRUE(transform.Prepare(1));
    EXPECT_FALSE(transform.Run(nullptr, &y));
    ASSERT_TRUE(transform.Run(&x, &y));
    EXPECT_EQ(x, 1.0);
    EXPECT_EQ(y, 0.0);
}
