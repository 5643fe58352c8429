#include "data/ImageKernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "common/ProcessLogTest.h"
#include "data/ImageSTM.h"

namespace
{
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// A rows x columns table of values with its row pointers.
class CTable
{
public:
    CTable(int rows, int columns, double (*value)(int, int)) : m_columns(columns)
    {
        m_values.resize(static_cast<std::size_t>(rows) * columns);
        for (int r = 0; r < rows; ++r)
        {
            m_rows.push_back(m_values.data() + static_cast<std::size_t>(r) * columns);
            for (int c = 0; c < columns; ++c)
                m_rows.back()[c] = value(r, c);
        }
    }
    double** Rows() { return m_rows.data(); }
    double At(int r, int c) const { return m_values[static_cast<std::size_t>(r) * m_columns + c]; }
    const std::vector<double>& Values() const { return m_values; }

private:
    int m_columns;
    std::vector<double> m_values;
    std::vector<double*> m_rows;
};

double Ramp(int r, int c)
{
    return (r * 7 + c * 3) % 11 + 0.25 * r;
}

class ImageKernelsTest : public ProcessLogTest
{
};

TEST_F(ImageKernelsTest, MeanFilterOfThreeByThreeIsTheMeanEverywhere)
{
    CTable table(3, 3, [](int r, int c) { return static_cast<double>(r * 3 + c); });
    double maximum = 0;
    double minimum = 0;
    ASSERT_EQ(MeanFilter3x3(3, 3, &maximum, &minimum, table.Rows()), 0);
    for (double value : table.Values())
        EXPECT_EQ(value, 4.0);
    EXPECT_EQ(maximum, 4.0);
    EXPECT_EQ(minimum, 4.0);
}

TEST_F(ImageKernelsTest, MeanFilterTakesUnfilteredNeighboursAndCopiesItsBorder)
{
    const int rows = 6;
    const int columns = 7;
    CTable table(rows, columns, Ramp);
    const CTable original(rows, columns, Ramp);
    double maximum = 0;
    double minimum = 0;
    ASSERT_EQ(MeanFilter3x3(rows, columns, &maximum, &minimum, table.Rows()), 0);
    // The inner values from the original, the border from the nearest inner value.
    double expectedMaximum = -1e30;
    double expectedMinimum = 1e30;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
        {
            const int ir = std::min(std::max(r, 1), rows - 2);
            const int ic = std::min(std::max(c, 1), columns - 2);
            double sum = 0;
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc)
                    sum += original.At(ir + dr, ic + dc);
            EXPECT_NEAR(table.At(r, c), sum / 9, 1e-12) << r << "," << c;
            expectedMaximum = std::max(expectedMaximum, sum / 9);
            expectedMinimum = std::min(expectedMinimum, sum / 9);
        }
    EXPECT_NEAR(maximum, expectedMaximum, 1e-12);
    EXPECT_NEAR(minimum, expectedMinimum, 1e-12);

    // A region, 1-based and inclusive: rows 2..5, columns 3..5; the rest stays.
    CTable region(rows, columns, Ramp);
    ASSERT_EQ(MeanFilter3x3Region(columns, 2, 5, 3, 5, region.Rows()), 0);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
        {
            if (r < 1 || r > 4 || c < 2 || c > 4)
            {
                EXPECT_EQ(region.At(r, c), original.At(r, c)) << r << "," << c;
                continue;
            }
            const int ir = std::min(std::max(r, 2), 3);
            double sum = 0;
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc)
                    sum += original.At(ir + dr, 3 + dc);
            EXPECT_NEAR(region.At(r, c), sum / 9, 1e-12) << r << "," << c;
        }
}

TEST_F(ImageKernelsTest, MeanFilterRefusesWhatHasNoInnerElementAndBearsNaN)
{
    double maximum = 7;
    double minimum = 7;
    for (const auto& size : {std::pair{2, 5}, std::pair{5, 2}, std::pair{0, 0}})
    {
        CTable table(size.first, size.second, Ramp);
        const std::vector<double> before = table.Values();
        EXPECT_EQ(MeanFilter3x3(size.first, size.second, &maximum, &minimum, table.Rows()), -1);
        EXPECT_EQ(table.Values(), before);
    }
    EXPECT_EQ(maximum, 7);
    EXPECT_EQ(MeanFilter3x3(3, 3, &maximum, &minimum, nullptr), -1);
    CTable table(5, 5, Ramp);
    const std::vector<double> before = table.Values();
    EXPECT_EQ(MeanFilter3x3Region(5, 1, 2, 1, 5, table.Rows()), -1) << "two rows";
    EXPECT_EQ(MeanFilter3x3Region(5, 1, 5, 2, 6, table.Rows()), -1) << "beyond the row";
    EXPECT_EQ(MeanFilter3x3Region(5, 0, 4, 1, 5, table.Rows()), -1);
    EXPECT_EQ(table.Values(), before);

    // NaN reaches its neighbours only; the extremes come from the numbers.
    CTable holed(5, 5, [](int r, int c) { return r == 1 && c == 1 ? NaN : 1.0; });
    ASSERT_EQ(MeanFilter3x3(5, 5, &maximum, &minimum, holed.Rows()), 0);
    EXPECT_TRUE(std::isnan(holed.At(2, 2)));
    EXPECT_EQ(holed.At(3, 3), 1.0);
    EXPECT_EQ(maximum, 1.0);
    EXPECT_EQ(minimum, 1.0);
}

TEST_F(ImageKernelsTest, GaussianWeightsAndWeightedImages)
{
    EXPECT_EQ(GaussianWeight(2, 3, 2, 3, 0.5, 1), 1.0);
    EXPECT_EQ(GaussianWeight(2, 3, 2, 3, 0.5, -1), 1.0);
    EXPECT_DOUBLE_EQ(GaussianWeight(0, 0, 3, 4, 2, 1), std::exp(-25.0 / 4));
    EXPECT_DOUBLE_EQ(GaussianWeight(0, 0, 3, 4, 2, -1), std::exp(25.0 / 4));

    CImageSTM image;
    image.SetSize(3, 4);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            image.m_mxData[r][c] = 2.0;
    image.UpdateLimits();
    const std::unique_ptr<CImageSTM> pWeighted(GaussianWeightedImage(&image, 1, 2, 3, 1));
    ASSERT_TRUE(pWeighted);
    ASSERT_EQ(pWeighted->GetRows(), 3);
    ASSERT_EQ(pWeighted->GetColumns(), 4);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_DOUBLE_EQ(pWeighted->m_mxData[r][c], 2.0 * GaussianWeight(1, 2, c, r, 3, 1))
                << r << "," << c;
    EXPECT_EQ(pWeighted->GetMaximum(), 2.0) << "at the centre (column 1, row 2)";
    EXPECT_EQ(image.m_mxData[0][0], 2.0) << "the source stays";
    CImageSTM empty;
    const std::unique_ptr<CImageSTM> pEmpty(GaussianWeightedImage(&empty, 0, 0, 1, 1));
    ASSERT_TRUE(pEmpty);
    EXPECT_EQ(pEmpty->GetRows(), 0);
    EXPECT_EQ(GaussianWeightedImage(nullptr, 0, 0, 1, 1), nullptr);
    EXPECT_EQ(GaussianWeightedImage(&image, 0, 0, 0, 1), nullptr);
}

TEST_F(ImageKernelsTest, MexicanHatPeaksAtItsCentre)
{
    const double k = 1.0 / std::sqrt(static_cast<double>(6.2831855f));
    CMx<double> hat;
    ASSERT_EQ(MexicanHatKernel(hat, 1.0, 5), 0);
    ASSERT_EQ(hat.GetWidth(), 5);
    ASSERT_EQ(hat.GetHeight(), 5);
    EXPECT_DOUBLE_EQ(hat[2][2], 2 * k);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
        {
            EXPECT_LE(hat[r][c], hat[2][2]);
            EXPECT_EQ(hat[r][c], hat[c][r]);
            EXPECT_EQ(hat[r][c], hat[4 - r][4 - c]);
        }
    EXPECT_DOUBLE_EQ(hat[2][3], k * std::exp(-0.5)) << "r = 1: (2 - 1) exp(-1/2)";

    // Even size: the centre is [2][2], the first row and column lie 2 away.
    ASSERT_EQ(MexicanHatKernel(hat, 1.0, 4), 0);
    EXPECT_DOUBLE_EQ(hat[2][2], 2 * k);
    EXPECT_DOUBLE_EQ(hat[0][2], k * (2 - 4) * std::exp(-2.0));
    EXPECT_DOUBLE_EQ(hat[0][0], k * (2 - 8) * std::exp(-4.0));
    EXPECT_DOUBLE_EQ(hat[3][2], k * std::exp(-0.5));

    // Far out in units of sigma the hat is exactly 0; sigma scales the height.
    ASSERT_EQ(MexicanHatKernel(hat, 0.5, 41), 0);
    EXPECT_EQ(hat[0][0], 0.0);
    EXPECT_DOUBLE_EQ(hat[20][20], 2 * k / 0.5);
    EXPECT_EQ(MexicanHatKernel(hat, 0.0, 5), -1);
    EXPECT_EQ(MexicanHatKernel(hat, 1.0, 0), -1);
}

TEST_F(ImageKernelsTest, CentredTransformsPutTheZeroFrequencyInTheMiddle)
{
    for (const int size : {4, 6, 5})
    {
        CMx<double> real(size, size);
        CMx<double> imaginary(size, size);
        for (int r = 0; r < size; ++r)
            for (int c = 0; c < size; ++c)
            {
                real[r][c] = r * 10 + c + 1;
                imaginary[r][c] = -(r * 10 + c + 1);
            }
        ASSERT_EQ(FlipQuadrantSigns(real, imaginary), 0);
        for (int r = 0; r < size; ++r)
            for (int c = 0; c < size; ++c)
            {
                // An odd size leaves its last row and column.
                const bool bFlipped = (r + c) % 2 == 1 && r < size - size % 2 && c < size - size % 2;
                EXPECT_EQ(real[r][c], (bFlipped ? -1 : 1) * (r * 10 + c + 1))
                    << size << ": " << r << "," << c;
                EXPECT_EQ(imaginary[r][c], -real[r][c]);
            }
        ASSERT_EQ(FlipQuadrantSigns(real, imaginary), 0);
        for (int r = 0; r < size; ++r)
            for (int c = 0; c < size; ++c)
                EXPECT_EQ(real[r][c], r * 10 + c + 1);
    }
    CMx<double> square(4, 4);
    CMx<double> wide(5, 4);
    EXPECT_EQ(FlipQuadrantSigns(square, wide), -1);
    EXPECT_EQ(FlipQuadrantSigns(wide, wide), -1);

    // A constant matrix has its whole spectrum at the centre, and comes back from it.
    CMx<double> source(8, 8);
    source.Fill(3.0);
    CMx<double> real;
    CMx<double> imaginary;
    ASSERT_EQ(CenteredFFT2D(source, real, imaginary), 0);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            EXPECT_NEAR(std::hypot(real[r][c], imaginary[r][c]), r == 4 && c == 4 ? 3.0 * 64 : 0.0, 1e-9)
                << r << "," << c;
    // Convolution by the product of centred spectra: with a kernel of 1 at the centre the matrix
    // comes back in place.
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            source[r][c] = std::sin(r * 0.7) + c * c * 0.1;
    CMx<double> delta(8, 8);
    delta.Fill(0.0);
    delta[4][4] = 1.0;
    CMx<double> kernelReal;
    CMx<double> kernelImaginary;
    ASSERT_EQ(CenteredFFT2D(source, real, imaginary), 0);
    ASSERT_EQ(CenteredFFT2D(delta, kernelReal, kernelImaginary), 0);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
        {
            const double a = real[r][c];
            const double b = imaginary[r][c];
            real[r][c] = a * kernelReal[r][c] - b * kernelImaginary[r][c];
            imaginary[r][c] = a * kernelImaginary[r][c] + b * kernelReal[r][c];
        }
    CMx<double> back;
    ASSERT_EQ(CenteredInverseFFT2D(real, imaginary, back), 0);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            EXPECT_NEAR(back[r][c], source[r][c], 1e-12) << r << "," << c;
    EXPECT_EQ(CenteredFFT2D(wide, real, imaginary), -1);

    // Empty matrices are refused, or left as they are.
    CMx<double> empty;
    CMx<double> emptyImaginary;
    EXPECT_EQ(CenteredFFT2D(empty, real, imaginary), -1);
    EXPECT_EQ(CenteredInverseFFT2D(empty, emptyImaginary, back), -1);
    EXPECT_EQ(FlipQuadrantSigns(empty, emptyImaginary), 0);
    EXPECT_EQ(back.GetWidth(), 8) << "the output stays";
}

// A Lorentzian of full width 0.8 at 4.3, height 2 over 0.5, sampled at n points over [0, 10].
void SampleLorentzian(int n, bool bEven, std::vector<double>& x, std::vector<double>& y)
{
    x.clear();
    y.clear();
    for (int i = 0; i < n; ++i)
    {
        const double t = static_cast<double>(i) / (n - 1);
        x.push_back(10.0 * (bEven ? t : t * t * 0.3 + t * 0.7));
        const double r = (x.back() - 4.3) / 0.4;
        y.push_back(0.5 + 2.0 / (1 + r * r));
    }
}

TEST_F(ImageKernelsTest, ResonanceOfASampledLorentzian)
{
    for (const int n : {128, 200})
        for (const bool bEven : {true, false})
        {
            std::vector<double> x;
            std::vector<double> y;
            SampleLorentzian(n, bEven, x, y);
            double amplitude = 0;
            double centre = 0;
            double width = 0;
            double offset = 0;
            ASSERT_EQ(AnalyzeResonance(x.data(), y.data(), n, bEven, &amplitude, &centre, &width, &offset), 0)
                << n << " even " << bEven;
            const double spacing = 10.0 / (n - 1);
            EXPECT_LE(std::fabs(centre - 4.3), 2 * spacing) << n << " even " << bEven;
            EXPECT_NEAR(width, 0.8, 0.05) << n << " even " << bEven;
            EXPECT_NEAR(amplitude, 2.0, 0.1) << n << " even " << bEven;
            EXPECT_NEAR(offset, 0.5, 0.05) << n << " even " << bEven;
        }
}

TEST_F(ImageKernelsTest, ResonanceOfTooLittleGivesTheValuesOfOnePoint)
{
    std::vector<double> x;
    std::vector<double> y;
    SampleLorentzian(64, true, x, y);
    struct Case
    {
        std::vector<double> x;
        std::vector<double> y;
        const char* what;
    };
    std::vector<double> flatX(16, 2.0);
    std::vector<double> yNaN = y;
    yNaN[10] = NaN;
    std::vector<double> xNaN = x;
    xNaN[3] = NaN;
    const Case cases[] = {
        {{1.0}, {5.0}, "one point"},
        {std::vector<double>(x.begin(), x.begin() + 7), std::vector<double>(y.begin(), y.begin() + 7),
         "7 points"},
        {flatX, std::vector<double>(16, 1.0), "no x range"},
        {x, yNaN, "NaN in y"},
        {xNaN, y, "NaN in x"},
        // A flat line has no spectrum to fit.
        {x, std::vector<double>(64, 1.0), "no peak"},
    };
    for (const Case& c : cases)
    {
        double amplitude = 9;
        double centre = 9;
        double width = 9;
        double offset = 9;
        EXPECT_EQ(AnalyzeResonance(c.x.data(), c.y.data(), static_cast<int>(c.x.size()), true, &amplitude,
                                   &centre, &width, &offset),
                  -1)
            << c.what;
        EXPECT_EQ(amplitude, 1.0) << c.what;
        EXPECT_EQ(centre, 1.0) << c.what;
        EXPECT_EQ(width, 1.0) << c.what;
        EXPECT_EQ(offset, 0.0) << c.what;
    }
    double value = 0;
    EXPECT_EQ(AnalyzeResonance(x.data(), y.data(), 64, true, &value, &value, &value, nullptr), -1);
}
} // namespace
