#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "data/ImageSTM.h"
#include "foundation/ImageHeader.h"
#include "foundation/ProgressInterface.h"
#include "platform/win/KernelObject.h"
#include "platform/win/Threads.h"

namespace
{
using Complex = std::complex<double>;
constexpr double PI = std::numbers::pi;

// The textbook transform, as the reference.
std::vector<Complex> NaiveDft(const std::vector<Complex>& input, bool bInverse)
{
    const std::size_t n = input.size();
    std::vector<Complex> output(n);
    const double sign = bInverse ? 1.0 : -1.0;
    for (std::size_t j = 0; j < n; ++j)
        for (std::size_t k = 0; k < n; ++k)
            output[j] += input[k] * std::polar(1.0, sign * 2.0 * PI * static_cast<double>((j * k) % n) / n);
    return output;
}

std::vector<Complex> RandomVector(int n, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    std::vector<Complex> vector(static_cast<std::size_t>(n));
    for (Complex& element : vector)
        element = Complex(value(random), value(random));
    return vector;
}

// DirectFFT on a copy of the vector; false when it was refused.
bool Transform(const std::vector<Complex>& input, std::vector<Complex>* pOutput, bool bInverse, bool bTest)
{
    std::vector<double> x;
    std::vector<double> y;
    for (const Complex& element : input)
    {
        x.push_back(element.real());
        y.push_back(element.imag());
    }
    const BOOL bDone =
        CImageSTM::DirectFFT(x.data(), y.data(), static_cast<int>(input.size()), bInverse, bTest, nullptr);
    pOutput->clear();
    for (std::size_t i = 0; i < x.size(); ++i)
        pOutput->emplace_back(x[i], y[i]);
    return bDone != FALSE;
}

double MaxDifference(const std::vector<Complex>& a, const std::vector<Complex>& b)
{
    double difference = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i)
        difference = std::max(difference, std::abs(a[i] - b[i]));
    return difference;
}

CMx<double> MakeMatrix(int columns, int rows, double (*value)(int row, int column))
{
    CMx<double> matrix(columns, rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            matrix[r][c] = value(r, c);
    return matrix;
}

CMx<double> Zeros(int columns, int rows)
{
    CMx<double> matrix(columns, rows);
    matrix.Fill(0.0);
    return matrix;
}

double MaxDifference(const CMx<double>& a, const CMx<double>& b)
{
    double difference = 0.0;
    for (int r = 0; r < a.GetHeight(); ++r)
        for (int c = 0; c < a.GetWidth(); ++c)
            difference = std::max(difference, std::fabs(a[r][c] - b[r][c]));
    return difference;
}

std::unique_ptr<CImageSTM> MakeImage(int columns, int rows, double (*value)(int row, int column))
{
    auto image = std::make_unique<CImageSTM>();
    image->SetSize(rows, columns);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            image->m_mxData[r][c] = value(r, c);
    image->UpdateLimits();
    return image;
}

double Modulus(double a, double b)
{
    return std::sqrt(a * a + b * b);
}

double RealPart(double a, double)
{
    return a;
}

// A complex matrix pair of random values in -1..1.
struct ComplexMatrix_t
{
    CMx<double> real;
    CMx<double> imaginary;
};

ComplexMatrix_t RandomMatrix(int columns, int rows, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    ComplexMatrix_t matrix{CMx<double>(columns, rows), CMx<double>(columns, rows)};
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
        {
            matrix.real[r][c] = value(random);
            matrix.imaginary[r][c] = value(random);
        }
    return matrix;
}

// The two-dimensional transform by its definition: each output sums every input, turned by the
// angles of both its frequencies.
ComplexMatrix_t NaiveDft2D(const ComplexMatrix_t& input, bool bInverse)
{
    const int columns = input.real.GetWidth();
    const int rows = input.real.GetHeight();
    const double sign = bInverse ? 1.0 : -1.0;
    std::vector<Complex> rowTurns;
    std::vector<Complex> columnTurns;
    for (int k = 0; k < rows; ++k)
        rowTurns.push_back(std::polar(1.0, sign * 2.0 * PI * k / rows));
    for (int k = 0; k < columns; ++k)
        columnTurns.push_back(std::polar(1.0, sign * 2.0 * PI * k / columns));
    ComplexMatrix_t output{CMx<double>(columns, rows), CMx<double>(columns, rows)};
    for (int u = 0; u < rows; ++u)
        for (int v = 0; v < columns; ++v)
        {
            Complex sum;
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < columns; ++c)
                    sum += Complex(input.real[r][c], input.imaginary[r][c]) *
                           rowTurns[static_cast<std::size_t>(u * r % rows)] *
                           columnTurns[static_cast<std::size_t>(v * c % columns)];
            output.real[u][v] = sum.real();
            output.imaginary[u][v] = sum.imag();
        }
    return output;
}

double MaxDifference(const ComplexMatrix_t& a, const ComplexMatrix_t& b)
{
    return std::max(MaxDifference(a.real, b.real), MaxDifference(a.imaginary, b.imaginary));
}

// The sizes the matrix transforms take apart: single rows and columns, blocks of eight vectors and
// parts of one, panels of 64 columns and parts of one, lengths that are no power of two, odd powers
// of two (a last radix-2 stage) and spans longer than the transform keeps in the first-level cache.
constexpr struct
{
    int columns, rows;
} MATRIX_SIZES[] = {
    {1, 1},   {1, 8},   {8, 1},   {5, 3},    {16, 8},  {12, 10}, {9, 33},
    {70, 16}, {130, 4}, {64, 32}, {2, 1024}, {512, 2}, {3, 512},
};

// Counts the steps of the progress the transforms make, and keeps its title and range.
struct ProgressCount_t
{
    CString title;
    int range = 0;
    int steps = 0;
    std::vector<CString> texts;
};
ProgressCount_t s_progress;

class CCountedProgress : public CProgressInterface
{
public:
    void StepIt(bool) override { ++s_progress.steps; }
    void SetPos(int, bool) override {}
    void SetRange(int, bool) override {}
    void PostText(const CString& strText) override { s_progress.texts.push_back(strText); }
};

CProgressInterface* MakeCountedProgress(const CString& title, int iUpperLimit)
{
    s_progress = {title, iUpperLimit, 0, {}};
    return new CCountedProgress;
}

// A tone of 5 periods across 128 columns and one of 3 periods across 64 rows.
double Tones(int row, int column)
{
    return std::sin(2.0 * PI * 5.0 * column / 128.0) + 0.5 * std::cos(2.0 * PI * 3.0 * row / 64.0);
}
} // namespace

TEST(ImageFFTTest, VectorsAgreeWithTheTextbookTransform)
{
    std::vector<int> lengths;
    for (int n = 1; n <= 40; ++n)
        lengths.push_back(n);
    for (int n : {64, 100, 128, 1000, 1024, 4096})
        lengths.push_back(n);
    for (int n : lengths)
        for (bool bInverse : {false, true})
        {
            const std::vector<Complex> input = RandomVector(n, static_cast<unsigned>(n));
            std::vector<Complex> output;
            ASSERT_TRUE(Transform(input, &output, bInverse, true)) << n;
            EXPECT_LT(MaxDifference(output, NaiveDft(input, bInverse)), 1e-9 * n)
                << n << " inverse " << bInverse;
        }
}

TEST(ImageFFTTest, ShortAndRefusedLengths)
{
    const std::vector<Complex> two = {Complex(1.0, 2.0), Complex(3.0, -1.0)};
    std::vector<Complex> output;
    ASSERT_TRUE(Transform(two, &output, false, false));
    EXPECT_LT(MaxDifference(output, {Complex(4.0, 1.0), Complex(-2.0, 3.0)}), 1e-15);

    // Without the power-of-two test other lengths are refused and the vector stays as it was.
    const std::vector<Complex> three = RandomVector(3, 3);
    EXPECT_FALSE(Transform(three, &output, false, false));
    EXPECT_EQ(MaxDifference(output, three), 0.0);
    ASSERT_TRUE(Transform(three, &output, false, true));
    EXPECT_LT(MaxDifference(output, NaiveDft(three, false)), 1e-12);

    std::vector<double> x(40000, 1.0);
    std::vector<double> y(40000, 0.0);
    EXPECT_FALSE(CImageSTM::DirectFFT(x.data(), y.data(), 40000, false, true));
    EXPECT_FALSE(CImageSTM::DirectFFT(x.data(), y.data(), 32768, false, true));
    EXPECT_FALSE(CImageSTM::DirectFFT(x.data(), y.data(), 0, false, true));
    EXPECT_FALSE(CImageSTM::DirectFFT(nullptr, y.data(), 4, false, true));
    EXPECT_EQ(x[0], 1.0);
    EXPECT_FALSE(CImageSTM::SplitRadixFFT(x.data(), y.data(), 8, 2, false));
    EXPECT_TRUE(CImageSTM::SplitRadixFFT(x.data(), y.data(), 8, 3, false));
    EXPECT_TRUE(CImageSTM::DiscreteFourierTransform(x.data(), y.data(), 8, true));
    EXPECT_EQ(x[0], 8.0);
}

TEST(ImageFFTTest, FloatVectorsAgreeWithTheTextbookTransform)
{
    for (int n : {1, 3, 12, 64})
        for (bool bInverse : {false, true})
        {
            const std::vector<Complex> input = RandomVector(n, static_cast<unsigned>(n) + 7);
            std::vector<float> real;
            std::vector<float> imaginary;
            for (const Complex& value : input)
            {
                real.push_back(static_cast<float>(value.real()));
                imaginary.push_back(static_cast<float>(value.imag()));
            }
            std::vector<Complex> rounded;
            for (int k = 0; k < n; ++k)
                rounded.emplace_back(real[static_cast<std::size_t>(k)],
                                     imaginary[static_cast<std::size_t>(k)]);
            ASSERT_TRUE(CImageSTM::DirectFFTFloat(real.data(), imaginary.data(), n, bInverse, true)) << n;
            std::vector<Complex> output;
            for (int k = 0; k < n; ++k)
                output.emplace_back(real[static_cast<std::size_t>(k)],
                                    imaginary[static_cast<std::size_t>(k)]);
            EXPECT_LT(MaxDifference(output, NaiveDft(rounded, bInverse)), 1e-6 * n) << n;
        }
    std::vector<float> x(12, 1.0f);
    std::vector<float> y(12, 0.0f);
    EXPECT_FALSE(CImageSTM::DirectFFTFloat(x.data(), y.data(), 12, false, false)) << "no power of two";
    EXPECT_FALSE(CImageSTM::DirectFFTFloat(x.data(), nullptr, 12, false, true));
    EXPECT_FALSE(CImageSTM::DirectFFTFloat(x.data(), y.data(), 0, false, true));
    EXPECT_EQ(x[0], 1.0f);
}

TEST(ImageFFTTest, ForwardThenInverseGivesNTimesTheInput)
{
    for (int n : {8, 12})
    {
        const std::vector<Complex> input = RandomVector(n, 8);
        std::vector<Complex> spectrum;
        std::vector<Complex> back;
        ASSERT_TRUE(Transform(input, &spectrum, false, true));
        ASSERT_TRUE(Transform(spectrum, &back, true, true));
        for (Complex& element : back)
            element /= n;
        EXPECT_LT(MaxDifference(back, input), 1e-12) << n;
    }
}

TEST(ImageFFTTest, TwoDimensionalSpectrumOfTonesAndItsInverse)
{
    const CMx<double> image = MakeMatrix(128, 64, Tones);
    CMx<double> real = image;
    CMx<double> imaginary = Zeros(128, 64);
    ASSERT_TRUE(CImageSTM::FFT2D(real, imaginary, true));
    // sin gives -i N/2 at +f and +i N/2 at -f; cos gives N/2 at both.
    const double count = 128.0 * 64.0;
    EXPECT_NEAR(imaginary[0][5], -count / 2, 1e-7);
    EXPECT_NEAR(imaginary[0][123], count / 2, 1e-7);
    EXPECT_NEAR(real[3][0], 0.5 * count / 2, 1e-7);
    EXPECT_NEAR(real[61][0], 0.5 * count / 2, 1e-7);
    for (int r = 0; r < 64; ++r)
        for (int c = 0; c < 128; ++c)
        {
            const bool bPeak = (r == 0 && (c == 5 || c == 123)) || (c == 0 && (r == 3 || r == 61));
            if (!bPeak)
            {
                EXPECT_LT(Modulus(real[r][c], imaginary[r][c]), 1e-8) << r << ", " << c;
            }
        }

    ASSERT_TRUE(CImageSTM::InverseFFT(real, imaginary, true));
    EXPECT_LT(MaxDifference(real, image), 1e-9);
    EXPECT_LT(MaxDifference(imaginary, Zeros(128, 64)), 1e-9);

    // Lengths that are no power of two take the direct transform and come back as well.
    const CMx<double> odd = MakeMatrix(12, 10, [](int r, int c) { return std::cos(0.3 * r * c) + r; });
    real = odd;
    imaginary = Zeros(12, 10);
    ASSERT_TRUE(CImageSTM::FFT2D(real, imaginary, false));
    ASSERT_TRUE(CImageSTM::InverseFFT(real, imaginary, false));
    EXPECT_LT(MaxDifference(real, odd), 1e-9);
}

TEST(ImageFFTTest, MatricesAgreeWithTheTextbookTransformBothWays)
{
    for (const auto& size : MATRIX_SIZES)
    {
        const ComplexMatrix_t input =
            RandomMatrix(size.columns, size.rows, static_cast<unsigned>(size.columns * 31 + size.rows));
        const double count = static_cast<double>(size.columns) * size.rows;
        ComplexMatrix_t spectrum = input;
        ASSERT_TRUE(CImageSTM::FFT2D(spectrum.real, spectrum.imaginary, true))
            << size.columns << " x " << size.rows;
        EXPECT_LT(MaxDifference(spectrum, NaiveDft2D(input, false)), 1e-12 * count)
            << size.columns << " x " << size.rows;

        // The inverse has the positive exponent and divides by the number of values.
        ComplexMatrix_t inverse = input;
        ASSERT_TRUE(CImageSTM::InverseFFT(inverse.real, inverse.imaginary, true));
        ComplexMatrix_t expected = NaiveDft2D(input, true);
        for (int r = 0; r < size.rows; ++r)
            for (int c = 0; c < size.columns; ++c)
            {
                expected.real[r][c] /= count;
                expected.imaginary[r][c] /= count;
            }
        EXPECT_LT(MaxDifference(inverse, expected), 1e-12) << size.columns << " x " << size.rows;

        ASSERT_TRUE(CImageSTM::InverseFFT(spectrum.real, spectrum.imaginary, true));
        EXPECT_LT(MaxDifference(spectrum, input), 1e-12) << size.columns << " x " << size.rows;
    }
}

TEST(ImageFFTTest, RowsAndColumnsAgreeWithTheTextbookTransform)
{
    for (const auto& size : MATRIX_SIZES)
    {
        const ComplexMatrix_t input = RandomMatrix(size.columns, size.rows, static_cast<unsigned>(size.rows));
        ComplexMatrix_t rows = input;
        ASSERT_TRUE(CImageSTM::FFTRows(rows.real, rows.imaginary, true, true));
        for (int r = 0; r < size.rows; ++r)
        {
            std::vector<Complex> line;
            for (int c = 0; c < size.columns; ++c)
                line.emplace_back(input.real[r][c], input.imaginary[r][c]);
            const std::vector<Complex> expected = NaiveDft(line, false);
            for (int c = 0; c < size.columns; ++c)
                EXPECT_LT(std::abs(Complex(rows.real[r][c], rows.imaginary[r][c]) -
                                   expected[static_cast<std::size_t>(c)]),
                          1e-12 * size.columns)
                    << size.columns << " x " << size.rows << " at " << r << ", " << c;
        }
        ComplexMatrix_t columns = input;
        ASSERT_TRUE(CImageSTM::FFTColumns(columns.real, columns.imaginary, true, true));
        for (int c = 0; c < size.columns; ++c)
        {
            std::vector<Complex> line;
            for (int r = 0; r < size.rows; ++r)
                line.emplace_back(input.real[r][c], input.imaginary[r][c]);
            const std::vector<Complex> expected = NaiveDft(line, false);
            for (int r = 0; r < size.rows; ++r)
                EXPECT_LT(std::abs(Complex(columns.real[r][c], columns.imaginary[r][c]) -
                                   expected[static_cast<std::size_t>(r)]),
                          1e-12 * size.rows)
                    << size.columns << " x " << size.rows << " at " << r << ", " << c;
        }
    }
}

TEST(ImageFFTTest, TransformsStepTheirProgressOncePerRowAndColumn)
{
    SetProgressMaker(MakeCountedProgress);
    ComplexMatrix_t matrix = RandomMatrix(70, 9, 70);
    ASSERT_TRUE(CImageSTM::FFT2D(matrix.real, matrix.imaginary, false));
    EXPECT_EQ(s_progress.title, "Calculating direct FFT");
    EXPECT_EQ(s_progress.range, 79);
    EXPECT_EQ(s_progress.steps, 79);
    ASSERT_TRUE(CImageSTM::InverseFFT(matrix.real, matrix.imaginary, false));
    EXPECT_EQ(s_progress.title, "Calculating inverse FFT");
    EXPECT_EQ(s_progress.steps, 79);
    EXPECT_TRUE(s_progress.texts.empty()) << "the matrix transforms keep their bar's title";
    ASSERT_TRUE(CImageSTM::FFTRows(matrix.real, matrix.imaginary, true, false));
    EXPECT_EQ(s_progress.range, 9);
    EXPECT_EQ(s_progress.steps, 9);
    EXPECT_EQ(s_progress.texts, std::vector<CString>{"Calculating direct Discrete Fourier Transform"});
    ASSERT_TRUE(CImageSTM::FFTColumns(matrix.real, matrix.imaginary, true, false));
    EXPECT_EQ(s_progress.range, 70);
    EXPECT_EQ(s_progress.steps, 70);
    EXPECT_EQ(s_progress.texts, std::vector<CString>{"Calculating direct Discrete Fourier Transform"});
    ComplexMatrix_t square = RandomMatrix(16, 8, 16);
    ASSERT_TRUE(CImageSTM::FFTRows(square.real, square.imaginary, true, false));
    EXPECT_EQ(s_progress.texts, std::vector<CString>{"Calculating direct FFT"});
    std::vector<double> x(12, 1.0);
    std::vector<double> y(12, 0.0);
    CCountedProgress vectorProgress;
    s_progress = {};
    ASSERT_TRUE(CImageSTM::DirectFFT(x.data(), y.data(), 12, false, true, &vectorProgress));
    ASSERT_TRUE(CImageSTM::DirectFFT(x.data(), y.data(), 8, false, true, &vectorProgress));
    EXPECT_EQ(s_progress.texts, (std::vector<CString>{"Calculating direct Discrete Fourier Transform",
                                                      "Calculating direct FFT"}));
    EXPECT_EQ(s_progress.steps, 2);
    // Without progress nothing is made.
    s_progress = {};
    ASSERT_TRUE(CImageSTM::FFT2D(matrix.real, matrix.imaginary, true));
    EXPECT_EQ(s_progress.range, 0);
    SetProgressMaker(nullptr);
}

TEST(ImageFFTTest, RowAndColumnTransformsAndTheirChecks)
{
    const CMx<double> image = MakeMatrix(16, 8, Tones);
    CMx<double> rowsReal = image;
    CMx<double> rowsImaginary = Zeros(16, 8);
    ASSERT_TRUE(CImageSTM::FFTRows(rowsReal, rowsImaginary, false, true));
    for (int r = 0; r < 8; ++r)
    {
        std::vector<Complex> line;
        for (int c = 0; c < 16; ++c)
            line.emplace_back(image[r][c], 0.0);
        const std::vector<Complex> expected = NaiveDft(line, false);
        for (int c = 0; c < 16; ++c)
            EXPECT_LT(std::abs(Complex(rowsReal[r][c], rowsImaginary[r][c]) -
                               expected[static_cast<std::size_t>(c)]),
                      1e-12);
    }
    CMx<double> columnsReal = image;
    CMx<double> columnsImaginary = Zeros(16, 8);
    ASSERT_TRUE(CImageSTM::FFTColumns(columnsReal, columnsImaginary, false, true));
    ASSERT_TRUE(CImageSTM::FFTRows(columnsReal, columnsImaginary, false, true));
    CMx<double> bothReal = image;
    CMx<double> bothImaginary = Zeros(16, 8);
    ASSERT_TRUE(CImageSTM::FFT2D(bothReal, bothImaginary, true));
    EXPECT_LT(MaxDifference(columnsReal, bothReal), 1e-12);

    // Padded kinds need powers of two; mismatched parts are refused; empty matrices are no work.
    CMx<double> wide = MakeMatrix(12, 8, Tones);
    CMx<double> wideImaginary = Zeros(12, 8);
    EXPECT_FALSE(CImageSTM::FFTRows(wide, wideImaginary, false, true));
    EXPECT_EQ(MaxDifference(wide, MakeMatrix(12, 8, Tones)), 0.0);
    EXPECT_TRUE(CImageSTM::FFTColumns(wide, wideImaginary, false, true));
    CMx<double> other = Zeros(8, 8);
    EXPECT_FALSE(CImageSTM::FFT2D(wide, other, true));
    CMx<double> empty;
    CMx<double> emptyImaginary;
    EXPECT_TRUE(CImageSTM::FFT2D(empty, emptyImaginary, true));
    EXPECT_TRUE(CImageSTM::InverseFFT(empty, emptyImaginary, true));
}

TEST(ImageFFTTest, PreparedSpectraHaveTheirZeroFrequencyNearTheCentre)
{
    const auto constant = MakeImage(8, 8, [](int, int) { return 2.0; });
    CMx<double> outReal;
    CMx<double> outImaginary;
    CMx<double> workReal;
    CMx<double> workImaginary;
    ASSERT_TRUE(
        constant->PrepareFFT(outReal, outImaginary, workReal, workImaginary, CImageSTM::FFT_2D, 8, 8, true));
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            EXPECT_EQ(outReal[r][c], r == 3 && c == 3 ? 128.0 : 0.0) << r << ", " << c;

    // The unpadded kinds: column 2 of 5 or of 6 columns, row 2 of 5 rows.
    const struct
    {
        int kind, columns, rows, zeroRow, zeroColumn;
    } cases[] = {
        {CImageSTM::FFT_ROWS, 5, 3, -1, 2},        {CImageSTM::FFT_ROWS, 6, 3, -1, 2},
        {CImageSTM::FFT_COLUMNS, 3, 5, 2, -1},     {CImageSTM::FFT_COLUMNS, 3, 6, 2, -1},
        {CImageSTM::FFT_ROWS_PADDED, 8, 3, -1, 3}, {CImageSTM::FFT_COLUMNS_PADDED, 3, 8, 3, -1},
    };
    for (const auto& test : cases)
    {
        const auto image = MakeImage(test.columns, test.rows, [](int, int) { return 1.0; });
        ASSERT_TRUE(image->PrepareFFT(outReal, outImaginary, workReal, workImaginary, test.kind, test.columns,
                                      test.rows, false));
        for (int r = 0; r < test.rows; ++r)
            for (int c = 0; c < test.columns; ++c)
            {
                const bool bZero = test.zeroColumn >= 0 ? c == test.zeroColumn : r == test.zeroRow;
                EXPECT_NEAR(outReal[r][c], bZero ? (test.zeroColumn >= 0 ? test.columns : test.rows) : 0.0,
                            1e-12)
                    << test.kind << ": " << r << ", " << c;
            }
    }

    // Padding: the image sits in the corner of a larger work matrix of zeros.
    const auto small = MakeImage(3, 2, [](int r, int c) { return 1.0 + r + c; });
    ASSERT_TRUE(
        small->PrepareFFT(outReal, outImaginary, workReal, workImaginary, CImageSTM::FFT_2D, 4, 4, true));
    EXPECT_EQ(outReal.GetWidth(), 4);
    EXPECT_NEAR(outReal[1][1], 1 + 2 + 3 + 2 + 3 + 4, 1e-12);
    EXPECT_FALSE(small->PrepareFFT(outReal, outImaginary, workReal, workImaginary, 5, 4, 4, true));
    EXPECT_FALSE(small->PrepareFFT(outReal, outImaginary, workReal, workImaginary, CImageSTM::FFT_ROWS_PADDED,
                                   6, 4, true));
    EXPECT_FALSE(
        small->PrepareFFT(outReal, outImaginary, workReal, workImaginary, CImageSTM::FFT_2D, 0, 4, true));
}

TEST(ImageFFTTest, FFTImageValuesAndLogarithmicDisplay)
{
    const auto source = MakeImage(4, 2, [](int, int) { return 1.0; });
    source->SetXAmplitude(CMeasure(8.0, "nm"));
    source->SetYAmplitude(CMeasure(4.0, "nm"));
    CMx<double> real = MakeMatrix(4, 2, [](int r, int c) { return r == 0 && c == 1 ? 0.0 : 1.0 + r + c; });
    CMx<double> imaginary = Zeros(4, 2);

    const struct
    {
        int kind, convention;
        double q;
    } cases[] = {
        {CImageSTM::FFT_2D, 0, 8.0 * 4.0 / 8.0},
        {CImageSTM::FFT_2D, 1, 4.0 * 0.15915493866300567},
        {CImageSTM::FFT_2D, 2, 4.0 * 0.31830987732601135},
        {CImageSTM::FFT_ROWS, 0, 2.0},
        {CImageSTM::FFT_ROWS_PADDED, 1, 2.0 / std::sqrt(6.2831854820251465)},
        {CImageSTM::FFT_COLUMNS, 2, 2.0 / std::sqrt(3.1415927410125732)},
        {CImageSTM::FFT_COLUMNS_PADDED, 7, 2.0},
    };
    for (const auto& test : cases)
    {
        CImageSTM fft(source.get());
        fft.ComputeFFTImage(real, imaginary, fft.m_mxData, CImageSTM::FFT_DISPLAY_LINEAR, test.kind,
                            test.convention, source.get(), RealPart);
        EXPECT_DOUBLE_EQ(fft.m_mxData[1][3], test.q * 5.0) << test.kind << ", " << test.convention;
        EXPECT_NEAR(fft.GetHeader()->GetNumber("Miscellaneous", "FFT Z Normalization Factor"), test.q,
                    1e-5 * test.q);
    }

    CImageSTM logarithm(source.get());
    logarithm.ComputeFFTImage(real, imaginary, logarithm.m_mxData, CImageSTM::FFT_DISPLAY_LOGARITHM,
                              CImageSTM::FFT_2D, 0, source.get(), Modulus);
    EXPECT_DOUBLE_EQ(logarithm.m_mxData[0][1], std::log(4.0));
    EXPECT_DOUBLE_EQ(logarithm.m_mxData[1][3], std::log(20.0));
    CImageSTM root(source.get());
    root.ComputeFFTImage(real, imaginary, root.m_mxData, CImageSTM::FFT_DISPLAY_SQUARE_ROOT,
                         CImageSTM::FFT_2D, 0, source.get(), RealPart);
    EXPECT_DOUBLE_EQ(root.m_mxData[1][3], std::sqrt(20.0));

    // A spectrum of zeros only: the logarithm of the smallest magnitude the display allows.
    CImageSTM zeros(source.get());
    const CMx<double> nothing = Zeros(4, 2);
    zeros.ComputeFFTImage(nothing, nothing, zeros.m_mxData, CImageSTM::FFT_DISPLAY_LOGARITHM,
                          CImageSTM::FFT_2D, 0, source.get(), Modulus);
    EXPECT_DOUBLE_EQ(zeros.m_mxData[1][1], std::log(1e-6));

    // A source without values is refused rather than divided by.
    CImageSTM emptySource;
    CImageSTM untouched(source.get());
    untouched.ComputeFFTImage(real, imaginary, untouched.m_mxData, 0, 0, 0, &emptySource, Modulus);
    EXPECT_EQ(untouched.m_mxData[1][3], 1.0);
    EXPECT_FALSE(untouched.GetHeader()->HasKey("Miscellaneous", "FFT Z Normalization Factor"));
}

TEST(ImageFFTTest, ZUnitsOfFFTImages)
{
    CImageSTM source;
    source.SetXAmplitude(CMeasure(1.0, "nm"));
    source.SetYAmplitude(CMeasure(1.0, "\xB5m"));
    source.SetZAmplitude(CMeasure(1.0, "V"));
    const struct
    {
        int display, kind, value;
        const char* unit;
    } cases[] = {
        {0, CImageSTM::FFT_2D, CImageSTM::FFT_VALUE_MODULUS, "V\xB7nm\xB7\xB5m"},
        {0, CImageSTM::FFT_ROWS, CImageSTM::FFT_VALUE_REAL, "V\xB7nm"},
        {0, CImageSTM::FFT_COLUMNS_PADDED, CImageSTM::FFT_VALUE_IMAGINARY, "V\xB7\xB5m"},
        {0, CImageSTM::FFT_ROWS_PADDED, CImageSTM::FFT_VALUE_POWER, "V\xB2\xB7nm\xB2"},
        {0, CImageSTM::FFT_2D, CImageSTM::FFT_VALUE_MODULUS_SOURCE_UNIT, "V"},
        {0, 9, CImageSTM::FFT_VALUE_MODULUS_SOURCE_UNIT_2, "V"},
        {0, 9, CImageSTM::FFT_VALUE_MODULUS, "a.u."},
        {1, CImageSTM::FFT_2D, CImageSTM::FFT_VALUE_MODULUS, "a.u."},
        {2, CImageSTM::FFT_2D, CImageSTM::FFT_VALUE_POWER, "a.u."},
        {0, CImageSTM::FFT_2D, CImageSTM::FFT_VALUE_PHASE, "a.u."},
    };
    for (const auto& test : cases)
    {
        CImageSTM fft;
        fft.SetFFTZUnit(test.display, test.kind, test.value, &source);
        EXPECT_EQ(fft.GetZUnit(), test.unit) << test.display << ", " << test.kind << ", " << test.value;
        EXPECT_EQ(fft.GetZAmplitude().GetValue(""), 0.0);
    }
}

TEST(ImageFFTTest, HeadersOfFFTImages)
{
    const auto source = MakeImage(256, 128, [](int, int) { return 0.0; });
    source->SetXAmplitude(CMeasure(1000.0, "nm"));
    source->SetYAmplitude(CMeasure(64.0, "nm"));
    source->SetZAmplitude(CMeasure(3.0, "pA"));
    source->SetSlowScanOffset(CMeasure(7.0, "nm"));

    CImageSTM fft(source.get());
    EXPECT_FALSE(fft.IsFFTImage());
    fft.SetupFFTImageHeader(source.get(), CImageSTM::FFT_2D, CImageSTM::K_INVERSE_WAVELENGTH);
    EXPECT_TRUE(fft.IsFFTImage());
    EXPECT_DOUBLE_EQ(fft.GetXAmplitude().GetValue(""), 0.256);
    EXPECT_EQ(fft.GetXAmplitude().GetUnit(), "{1/nm}");
    EXPECT_DOUBLE_EQ(fft.GetFastScanOffset().GetValue(""), -0.128);
    EXPECT_DOUBLE_EQ(fft.GetYAmplitude().GetValue(""), 2.0);
    EXPECT_DOUBLE_EQ(fft.GetSlowScanOffset().GetValue(""), -1.0);
    CImageHeader* pHeader = fft.GetHeader();
    EXPECT_EQ(pHeader->GetString("Miscellaneous", "FFT Type"), "2D-FFT");
    EXPECT_EQ(pHeader->GetString("Miscellaneous", "K Convention"), "k = 1/wavelength");
    EXPECT_EQ(pHeader->GetString("Miscellaneous", "FFT Source Z Unit"), "pA");
    EXPECT_EQ(pHeader->GetString("General Info", "X starting offset"), "-0.128 {1/nm}");

    const struct
    {
        int kind, convention;
        const char *type, *convention_text;
        double x, y;
        bool bYOffset, bXOffset;
    } cases[] = {
        {CImageSTM::FFT_ROWS, 1, "1D-No Pad FT (rows)", "k = 2Pi/wavelength", 0.256 * 6.2831854820251465,
         64.0, true, true},
        {CImageSTM::FFT_ROWS_PADDED, 2, "1D-FFT (rows)", "k = Pi/wavelength", 0.256 * 3.1415927410125732,
         64.0, true, true},
        {CImageSTM::FFT_COLUMNS, 5, "1D-No Pad FT (columns)", "k = 1/wavelength", 1000.0, 2.0, true, false},
        {CImageSTM::FFT_COLUMNS_PADDED, 0, "1D-FFT (columns)", "k = 1/wavelength", 1000.0, 2.0, true, false},
        {7, 0, "2D-FFT", "k = 1/wavelength", 0.256, 2.0, true, true},
    };
    for (const auto& test : cases)
    {
        CImageSTM image(source.get());
        image.SetFastScanOffset(CMeasure(99.0, "nm"));
        image.SetupFFTImageHeader(source.get(), test.kind, test.convention);
        CImageHeader* pImageHeader = image.GetHeader();
        EXPECT_EQ(pImageHeader->GetString("Miscellaneous", "FFT Type"), test.type);
        EXPECT_EQ(pImageHeader->GetString("Miscellaneous", "K Convention"), test.convention_text);
        // Headers keep six digits.
        EXPECT_NEAR(image.GetXAmplitude().GetValue(""), test.x, 1e-5 * test.x) << test.type;
        EXPECT_NEAR(image.GetYAmplitude().GetValue(""), test.y, 1e-5 * test.y) << test.type;
        EXPECT_EQ(pImageHeader->HasKey("General Info", "Y starting offset"), test.bYOffset) << test.type;
        EXPECT_EQ(pImageHeader->HasKey("General Info", "X starting offset"), test.bXOffset) << test.type;
    }
    CImageSTM rows(source.get());
    rows.SetupFFTImageHeader(source.get(), CImageSTM::FFT_ROWS, 0);
    EXPECT_EQ(rows.GetHeader()->GetString("General Info", "Y starting offset"), "7 nm");

    // A source without amplitude gives an amplitude of 0, not an infinity.
    CImageSTM flat;
    flat.SetSize(4, 4);
    CImageSTM flatFFT(&flat);
    flatFFT.SetupFFTImageHeader(&flat, CImageSTM::FFT_2D, 0);
    EXPECT_EQ(flatFFT.GetXAmplitude().GetValue(""), 0.0);
}

TEST(ImageFFTTest, CrossCorrelationPeaksAtZeroLag)
{
    const auto image =
        MakeImage(16, 16, [](int r, int c) { return std::sin(0.7 * r) * std::cos(1.3 * c) + 0.1 * r; });
    std::unique_ptr<CImageSTM> correlation(CImageSTM::CrossCorrelationFFT(image.get(), image.get()));
    ASSERT_TRUE(correlation);
    int peakRow = -1;
    int peakColumn = -1;
    double peak = -1e300;
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c)
            if (correlation->m_mxData[r][c] > peak)
            {
                peak = correlation->m_mxData[r][c];
                peakRow = r;
                peakColumn = c;
            }
    EXPECT_EQ(peakRow, 7);
    EXPECT_EQ(peakColumn, 7);
    EXPECT_EQ(correlation->GetMaximum(), peak);
    EXPECT_TRUE(correlation->IsCorrelationImage());
    EXPECT_EQ(correlation->GetZUnit(), "a.u.");

    const auto rectangle = MakeImage(8, 4, [](int, int) { return 1.0; });
    EXPECT_EQ(CImageSTM::CrossCorrelationFFT(rectangle.get(), rectangle.get()), nullptr);
    EXPECT_EQ(CImageSTM::CrossCorrelationFFT(image.get(), rectangle.get()), nullptr);
    EXPECT_EQ(CImageSTM::CrossCorrelationFFT(nullptr, image.get()), nullptr);

    const auto ones = MakeImage(4, 2, [](int, int) { return 1.0; });
    ones->NormalizeByOverlap();
    // Rows 2 - |i - 1|, columns 4 - |j - 2|.
    EXPECT_DOUBLE_EQ(ones->m_mxData[1][2], 1.0 / 8.0);
    EXPECT_DOUBLE_EQ(ones->m_mxData[0][0], 1.0 / 2.0);
    EXPECT_DOUBLE_EQ(ones->m_mxData[0][3], 1.0 / 3.0);
}

TEST(ImageFFTTest, TransformsRunAtTheSameTimeOnSeveralThreads)
{
    // Pure tones have a known spectrum: n at their bin and nothing elsewhere. Each thread walks the
    // lengths in its own order, so the angle tables of several lengths are built and read at once.
    const auto work = [](bool bReverse) -> DWORD
    {
        for (int round = 0; round < 3; ++round)
            for (int step = 1; step <= 13; ++step)
            {
                const int m = bReverse ? 14 - step : step;
                const int n = 1 << m;
                const int bin = n / 3;
                std::vector<double> x(static_cast<std::size_t>(n));
                std::vector<double> y(static_cast<std::size_t>(n));
                for (int k = 0; k < n; ++k)
                {
                    x[static_cast<std::size_t>(k)] = std::cos(2.0 * PI * bin * k / n);
                    y[static_cast<std::size_t>(k)] = std::sin(2.0 * PI * bin * k / n);
                }
                if (!CImageSTM::DirectFFT(x.data(), y.data(), n, false, true))
                    return 1;
                for (int k = 0; k < n; ++k)
                {
                    const double expected = k == bin ? n : 0.0;
                    if (std::fabs(x[static_cast<std::size_t>(k)] - expected) > 1e-9 * n ||
                        std::fabs(y[static_cast<std::size_t>(k)]) > 1e-9 * n)
                        return 2;
                }
            }
        return 0;
    };
    std::function<DWORD()> reversed = [&work]() { return work(true); };
    const auto trampoline = [](LPVOID parameter) -> DWORD
    { return (*static_cast<std::function<DWORD()>*>(parameter))(); };
    HANDLE hThread = CreateThread(nullptr, 0, trampoline, &reversed, 0, nullptr);
    ASSERT_NE(hThread, nullptr);
    EXPECT_EQ(work(false), 0u);
    ASSERT_EQ(WaitForSingleObject(hThread, 60000), WAIT_OBJECT_0);
    DWORD other = WAIT_FAILED;
    GetExitCodeThread(hThread, &other);
    CloseHandle(hThread);
    EXPECT_EQ(other, 0u);
}
