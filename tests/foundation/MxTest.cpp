#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/Mx.h"

namespace
{

using Result = std::unique_ptr<CMx<double>>;

template <class T> CMx<T> MakeMatrix(std::initializer_list<std::initializer_list<double>> rows)
{
    CMx<T> matrix(static_cast<int>(rows.begin()->size()), static_cast<int>(rows.size()));
    int r = 0;
    for (const auto& row : rows)
    {
        int c = 0;
        for (double value : row)
            matrix[r][c++] = static_cast<T>(value);
        ++r;
    }
    return matrix;
}

// value(row, column) = row * 10 + column
CMx<double> MakeIndexMatrix(int width, int height)
{
    CMx<double> matrix(width, height);
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            matrix[r][c] = r * 10 + c;
    return matrix;
}

void ExpectMatrix(const CMx<double>* actual, const std::vector<std::vector<double>>& expected,
                  double tolerance = 0)
{
    ASSERT_NE(actual, nullptr);
    ASSERT_EQ(actual->GetHeight(), static_cast<int>(expected.size()));
    ASSERT_EQ(actual->GetWidth(), static_cast<int>(expected[0].size()));
    for (int r = 0; r < actual->GetHeight(); ++r)
        for (int c = 0; c < actual->GetWidth(); ++c)
            EXPECT_NEAR((*actual)[r][c], expected[r][c], tolerance) << "row " << r << ", column " << c;
}

} // namespace

TEST(MxTest, MatrixWithZeroWidthStoresHeightButNoData)
{
    CMx<double> matrix(0, 5);
    EXPECT_EQ(matrix.GetWidth(), 0);
    EXPECT_EQ(matrix.GetHeight(), 5);
    matrix.Fill(1.0);
    EXPECT_EQ(matrix.GetMean(), 0.0);
    EXPECT_EQ(matrix.GetStandardDeviation(0.0), 0.0);
    EXPECT_EQ(matrix.ResampleLinear(1, 5, 1, 1, 2, 2), nullptr);
    matrix.Free();
    EXPECT_EQ(matrix.GetWidth(), 0);
    EXPECT_EQ(matrix.GetHeight(), 0);
    // Without a data block it can still be given a size.
    EXPECT_TRUE(matrix.Allocate(2, 3));
    EXPECT_EQ(matrix.GetWidth(), 2);
    EXPECT_EQ(matrix.GetHeight(), 3);
}

TEST(MxTest, AllocateOnAFullMatrixKeepsSizeAndValues)
{
    CMx<short> matrix(3, 2);
    matrix.Fill(7);
    EXPECT_TRUE(matrix.Allocate(10, 10));
    EXPECT_EQ(matrix.GetWidth(), 3);
    EXPECT_EQ(matrix.GetHeight(), 2);
    EXPECT_EQ(matrix[1][2], 7);
}

TEST(MxTest, SetSizeReallocatesOnlyForAnotherSize)
{
    CMx<unsigned char> table(4, 2);
    table.Fill(9);
    EXPECT_TRUE(table.SetSize(4, 2));
    EXPECT_EQ(table[1][3], 9);

    CMx<double> matrix(2, 2);
    matrix.Fill(1.5);
    const double* before = matrix[0];
    EXPECT_TRUE(matrix.SetSize(2, 2));
    EXPECT_EQ(matrix[0], before);
    EXPECT_TRUE(matrix.SetSize(5, 3));
    EXPECT_EQ(matrix.GetWidth(), 5);
    EXPECT_EQ(matrix.GetHeight(), 3);
    EXPECT_EQ(matrix[2] - matrix[0], 10);
}

TEST(MxTest, CopiesTakeSizeAndValues)
{
    const CMx<double> source = MakeIndexMatrix(3, 2);
    CMx<double> copy(source);
    EXPECT_EQ(copy.GetWidth(), 3);
    EXPECT_EQ(copy[1][2], 12.0);
    copy[0][0] = -1;
    EXPECT_EQ(source[0][0], 0.0);

    CMx<double> assigned(7, 7);
    assigned = source;
    EXPECT_EQ(assigned.GetWidth(), 3);
    EXPECT_EQ(assigned.GetHeight(), 2);
    EXPECT_EQ(assigned[1][1], 11.0);
    assigned = assigned;
    EXPECT_EQ(assigned[1][1], 11.0);

    CMx<short> shorts = MakeMatrix<short>({{1, 2}, {3, 4}});
    CMx<short> otherShorts(2, 2);
    otherShorts = shorts;
    EXPECT_EQ(otherShorts[1][0], 3);
}

TEST(MxTest, MatricesOfMegabytesTakeLargePageBlocksAndChangeSizeAcrossTheBoundLikeAnyOther)
{
    const auto IsLargePageAligned = [](const void* p)
    { return reinterpret_cast<std::uintptr_t>(p) % (std::uintptr_t{2} << 20) == 0; };
    // 2 MiB of doubles is 512 x 512.
    const struct
    {
        int iWidth;
        int iHeight;
        bool bLarge;
    } sizes[] = {{511, 512, false}, {512, 512, true}, {2048, 2048, true}, {3, 2, false}};
    for (const auto& size : sizes)
    {
        SCOPED_TRACE(std::to_string(size.iWidth) + " x " + std::to_string(size.iHeight));
        CMx<double> matrix(size.iWidth, size.iHeight);
        ASSERT_EQ(matrix.GetHeight(), size.iHeight);
        if (size.bLarge)
        {
            EXPECT_TRUE(IsLargePageAligned(matrix[0]));
        }
        matrix.Fill(2.5);
        matrix[size.iHeight - 1][size.iWidth - 1] = 7.0;
        const CMx<double> copy(matrix);
        EXPECT_EQ(copy[size.iHeight - 1][size.iWidth - 1], 7.0);
        EXPECT_EQ(copy[0][0], 2.5);
        // Across the bound both ways: each block is freed the way it was had.
        CMx<double> other = MakeIndexMatrix(3, 2);
        other = matrix;
        EXPECT_EQ(other[size.iHeight - 1][size.iWidth - 1], 7.0);
        other = MakeIndexMatrix(3, 2);
        EXPECT_EQ(other[1][2], 12.0);
        EXPECT_TRUE(matrix.SetSize(1024, 1024));
        EXPECT_TRUE(matrix.SetSize(4, 4));
        EXPECT_TRUE(matrix.SetSize(size.iWidth, size.iHeight));
    }
    CMx<unsigned char> bytes(2048, 1024);
    EXPECT_TRUE(IsLargePageAligned(bytes[0]));
    CMx<short> shorts(1024, 1024);
    EXPECT_TRUE(IsLargePageAligned(shorts[0]));
}

TEST(MxTest, RequestThatCannotBeSatisfiedLeavesTheMatrixEmpty)
{
    CMx<double> huge(INT_MAX, INT_MAX);
    EXPECT_EQ(huge.GetWidth(), 0);
    EXPECT_EQ(huge.GetHeight(), 0);
    EXPECT_FALSE(huge.Allocate(INT_MAX, INT_MAX));
    EXPECT_FALSE(huge.SetSize(-1, 4));
    EXPECT_EQ(huge.GetHeight(), 0);

    const CMx<double> small = MakeIndexMatrix(2, 2);
    EXPECT_EQ(small.ResampleNearest(1, 2, 1, 2, INT_MAX, INT_MAX), nullptr);
    EXPECT_EQ(small.ResampleLinear(1, 2, 1, 2, INT_MAX, INT_MAX), nullptr);
    EXPECT_EQ(small.ResampleSplines(1, 2, 1, 2, INT_MAX, INT_MAX), nullptr);
    EXPECT_EQ(small.ResampleLinear(1, 2, 1, 2, -3, 2), nullptr);
}

TEST(MxTest, GetSubMatrixClipsToTheMatrix)
{
    const CMx<double> matrix = MakeIndexMatrix(10, 10);
    const CMx<double> sub = matrix.GetSubMatrix(8, 2, 5, 3);
    ASSERT_EQ(sub.GetWidth(), 2);
    ASSERT_EQ(sub.GetHeight(), 3);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j)
            EXPECT_EQ(sub[i][j], (2 + i) * 10 + 8 + j);

    const CMx<double> bottom = matrix.GetSubMatrix(0, 7, 2, 100);
    EXPECT_EQ(bottom.GetHeight(), 3);
    EXPECT_EQ(bottom[2][1], 91.0);
    EXPECT_EQ(matrix.GetSubMatrix(12, 0, 3, 3).GetWidth(), 0);
    const CMx<double> before = matrix.GetSubMatrix(-1, 0, 3, 3);
    EXPECT_EQ(before.GetWidth(), 0);
    EXPECT_EQ(before.GetHeight(), 0);
}

TEST(MxTest, GetValueAtUsesTheTriangleOfThePoint)
{
    CMx<double> matrix(4, 4);
    matrix.Fill(0);
    matrix[2][1] = 0;
    matrix[2][2] = 1;
    matrix[3][1] = 10;
    matrix[3][2] = 100;
    // Below the diagonal (fy > fx): z00 + fy (z10 - z00) + fx (z11 - z10).
    EXPECT_DOUBLE_EQ(matrix.GetValueAt(1.25, 2.75), 30.0);
    // Above it: z00 + fx (z01 - z00) + fy (z11 - z01).
    EXPECT_DOUBLE_EQ(matrix.GetValueAt(1.75, 2.25), 25.5);
    EXPECT_DOUBLE_EQ(matrix.GetValueAt(1.0, 2.0), 0.0);
}

TEST(MxTest, Statistics)
{
    const CMx<double> matrix = MakeMatrix<double>({{1, 2}, {3, 4}});
    EXPECT_DOUBLE_EQ(matrix.GetMean(), 2.5);
    EXPECT_DOUBLE_EQ(matrix.GetStandardDeviation(2.5), std::sqrt(1.25));
    EXPECT_DOUBLE_EQ(matrix.GetStandardDeviation(0.0), std::sqrt(7.5));

    const CMx<short> shorts = MakeMatrix<short>({{3, -7}, {12, 0}});
    EXPECT_EQ(shorts.GetMax(), 12);
    EXPECT_EQ(shorts.GetMin(), -7);
    EXPECT_EQ(CMx<short>().GetMax(), 0);
}

TEST(MxTest, ResampleNearestTakesTheFloorOfTheScaledIndex)
{
    const CMx<double> matrix = MakeIndexMatrix(6, 4);
    // Rows floor(j * 4 / 2) = 0, 2; columns floor(i * 6 / 4) = 0, 1, 3, 4.
    const Result reduced(matrix.ResampleNearest(1, 4, 1, 6, 2, 4));
    ExpectMatrix(reduced.get(), {{0, 1, 3, 4}, {20, 21, 23, 24}});
    // Columns floor(i * 2 / 3) = 0, 0, 1 of the first two.
    const Result enlarged(matrix.ResampleNearest(1, 1, 1, 2, 1, 3));
    ExpectMatrix(enlarged.get(), {{0, 0, 1}});

    EXPECT_EQ(matrix.ResampleNearest(1, 4, 1, 6, 0, 4), nullptr);
    EXPECT_EQ(matrix.ResampleNearest(1, 4, 1, 6, 2, 0), nullptr);
    EXPECT_EQ(matrix.ResampleNearest(1, 5, 1, 6, 2, 2), nullptr);
}

TEST(MxTest, LinearReductionAveragesTheSourceCellsOfEachTargetCell)
{
    const CMx<double> matrix = MakeIndexMatrix(10, 10);
    const Result halves(matrix.ResampleLinear(1, 10, 1, 10, 5, 5));
    std::vector<std::vector<double>> blocks(5, std::vector<double>(5));
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            blocks[r][c] = 20 * r + 2 * c + 5.5;
    ExpectMatrix(halves.get(), blocks);

    // A window: rows 2..5 and columns 3..6 (1-based) in 2 x 2 blocks.
    const Result window(matrix.ResampleLinear(2, 5, 3, 6, 2, 2));
    ExpectMatrix(window.get(), {{17.5, 19.5}, {37.5, 39.5}});

    // Positions 0, 0.4, 0.8, 1.2, 1.6 put rows 0..2 into the first target row and 3..4 into the second.
    const Result fifths(matrix.ResampleLinear(1, 5, 1, 1, 2, 1));
    ExpectMatrix(fifths.get(), {{10}, {35}});
}

// The bin averages summed value by value, row after row, as the reduction must sum them: the
// whole-number bins of a large image's picture give the same bits as any other reduction.
template <class T>
void ExpectBinAverages(const CMx<T>& source, int firstRow, int lastRow, int firstColumn, int lastColumn,
                       int height, int width)
{
    const Result reduced(source.ResampleLinear(firstRow, lastRow, firstColumn, lastColumn, height, width));
    ASSERT_NE(reduced, nullptr);
    const int rowsPerBin = (lastRow - firstRow + 1) / height;
    const int columnsPerBin = (lastColumn - firstColumn + 1) / width;
    for (int R = 0; R < height; ++R)
        for (int C = 0; C < width; ++C)
        {
            double sum = 0.0;
            for (int r = 0; r < rowsPerBin; ++r)
                for (int c = 0; c < columnsPerBin; ++c)
                    sum += source[firstRow - 1 + R * rowsPerBin + r][firstColumn - 1 + C * columnsPerBin + c];
            ASSERT_EQ((*reduced)[R][C], sum / (rowsPerBin * columnsPerBin))
                << "row " << R << ", column " << C;
        }
}

TEST(MxTest, LinearReductionInWholeNumberBinsSumsInTheOrderOfTheValues)
{
    CMx<double> doubles(64, 40);
    CMx<short> shorts(64, 40);
    for (int r = 0; r < 40; ++r)
        for (int c = 0; c < 64; ++c)
        {
            doubles[r][c] = std::sin(0.37 * r * c + r) * 1e3 + 1e-7 * c;
            shorts[r][c] = static_cast<short>((r * 977 + c * 131) % 6000 - 3000);
        }
    // Four columns to a bin, eight, two, and two in a window.
    ExpectBinAverages(doubles, 1, 40, 1, 64, 10, 16);
    ExpectBinAverages(doubles, 1, 40, 1, 64, 5, 8);
    ExpectBinAverages(shorts, 1, 40, 1, 64, 20, 32);
    ExpectBinAverages(shorts, 2, 33, 5, 36, 8, 16);
}

TEST(MxTest, LinearReductionOfThreeColumnsToTwo)
{
    // Column positions 0, 2/3, 4/3: source columns 0, 1, 2 fall into target columns 0, 0, 1.
    const Result doubles(MakeMatrix<double>({{1, 2, 6}}).ResampleLinear(1, 1, 1, 3, 1, 2));
    ExpectMatrix(doubles.get(), {{1.5, 6}});
    const Result shorts(MakeMatrix<short>({{1, 2, 6}}).ResampleLinear(1, 1, 1, 3, 1, 2));
    ExpectMatrix(shorts.get(), {{1.5, 6}});
}

TEST(MxTest, LinearEnlargementInterpolatesOverTheTwoTrianglesOfEachCell)
{
    // Rows y = t / 4, columns x = w * 2 / 4; cells [[0, 4], [2, 10]] and [[4, 8], [10, 0]].
    const std::vector<std::vector<double>> expected = {
        {0, 2, 4, 6}, {0.5, 3.5, 5.5, 4}, {1, 5, 7, 2}, {1.5, 5.5, 8.5, 3.5}};
    const Result doubles(MakeMatrix<double>({{0, 4, 8}, {2, 10, 0}}).ResampleLinear(1, 2, 1, 3, 4, 4));
    ExpectMatrix(doubles.get(), expected);
    const Result shorts(MakeMatrix<short>({{0, 4, 8}, {2, 10, 0}}).ResampleLinear(1, 2, 1, 3, 4, 4));
    ExpectMatrix(shorts.get(), expected);

    // The same cells as a window of a larger matrix.
    const CMx<double> larger = MakeMatrix<double>({{9, 9, 9, 9}, {9, 0, 4, 8}, {9, 2, 10, 0}, {9, 9, 9, 9}});
    const Result window(larger.ResampleLinear(2, 3, 2, 4, 4, 4));
    ExpectMatrix(window.get(), expected);
}

TEST(MxTest, LinearEnlargementNeverReachesTheLastRowAndColumn)
{
    const Result enlarged(MakeMatrix<double>({{0, 1}, {2, 3}}).ResampleLinear(1, 2, 1, 2, 4, 4));
    ExpectMatrix(enlarged.get(),
                 {{0, 0.25, 0.5, 0.75}, {0.5, 0.75, 1, 1.25}, {1, 1.25, 1.5, 1.75}, {1.5, 1.75, 2, 2.25}});
}

TEST(MxTest, LinearEnlargementOfShortsStaysWithinTheirRange)
{
    const Result flat(MakeMatrix<short>({{32767, 32767}, {32767, 32767}}).ResampleLinear(1, 2, 1, 2, 7, 9));
    ASSERT_NE(flat, nullptr);
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 9; ++c)
            EXPECT_EQ((*flat)[r][c], 32767.0);

    // On the diagonal of this cell the value is 32767, and the single-precision plane of the window
    // at column 2 rounds it to 32767.002 before it is limited.
    const CMx<short> diagonal = MakeMatrix<short>({{32766, 32767, 32766}, {32766, 32766, 32767}});
    const Result enlarged(diagonal.ResampleLinear(1, 2, 2, 3, 3, 3));
    ASSERT_NE(enlarged, nullptr);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
        {
            EXPECT_LE((*enlarged)[r][c], 32767.0) << "row " << r << ", column " << c;
            EXPECT_GE((*enlarged)[r][c], 32766.0) << "row " << r << ", column " << c;
        }
}

TEST(MxTest, LinearEnlargementRepeatsASingleRowOrColumn)
{
    const Result row(MakeMatrix<double>({{0, 3, 6}}).ResampleLinear(1, 1, 1, 3, 3, 4));
    ExpectMatrix(row.get(), {{0, 1.5, 3, 4.5}, {0, 1.5, 3, 4.5}, {0, 1.5, 3, 4.5}});
    const Result column(MakeMatrix<short>({{0}, {4}}).ResampleLinear(1, 2, 1, 1, 4, 2));
    ExpectMatrix(column.get(), {{0, 0}, {1, 1}, {2, 2}, {3, 3}});
    const Result single(MakeMatrix<double>({{1, 2}, {3, 4}}).ResampleLinear(2, 2, 2, 2, 2, 3));
    ExpectMatrix(single.get(), {{4, 4, 4}, {4, 4, 4}});
}

TEST(MxTest, LinearResamplingRejectsAWindowOutsideTheMatrix)
{
    const CMx<double> matrix = MakeIndexMatrix(4, 4);
    CMx<double> target(2, 2);
    target.Fill(-1);
    EXPECT_FALSE(matrix.ResampleLinearInto(target, 0, 4, 1, 4));
    EXPECT_FALSE(matrix.ResampleLinearInto(target, 1, 5, 1, 4));
    EXPECT_FALSE(matrix.ResampleLinearInto(target, 3, 2, 1, 4));
    EXPECT_EQ(target[0][0], -1.0);
    CMx<double> empty(0, 3);
    EXPECT_TRUE(matrix.ResampleLinearInto(empty, 1, 4, 1, 4));
}

// The rounding of the linear resampling, element by element, pinned as a digest of the bits of every
// result: even and odd sizes, factors of two and uneven ones, windows that touch the matrix's edges,
// one direction enlarged and the other reduced, single rows and columns, and shorts over their whole
// range (single precision, limited to it). The digests hold for the baseline instruction set: a build
// whose compiler fuses multiplications and additions (FMA) rounds differently.
struct LinearPin
{
    bool shorts;
    int width, height;
    int firstRow, lastRow, firstColumn, lastColumn;
    int newHeight, newWidth;
    std::uint64_t digest;
};

std::string Describe(const LinearPin& pin)
{
    return std::string(pin.shorts ? "Shorts" : "Doubles") + "Rows" + std::to_string(pin.firstRow) + "To" +
           std::to_string(pin.lastRow) + "Columns" + std::to_string(pin.firstColumn) + "To" +
           std::to_string(pin.lastColumn) + "Of" + std::to_string(pin.height) + "x" +
           std::to_string(pin.width) + "Onto" + std::to_string(pin.newHeight) + "x" +
           std::to_string(pin.newWidth);
}

void PrintTo(const LinearPin& pin, std::ostream* out)
{
    *out << Describe(pin);
}

class MxLinearPinTest : public testing::TestWithParam<LinearPin>
{
protected:
    // Values with long binary fractions, so that every order of operations shows in the last bits.
    static double SourceValue(bool shorts, int r, int c)
    {
        const int hash = (r * 7919 + c * 104729) % 65536;
        return shorts ? hash - 32768 : hash / 7.0 - 4681.0 + r * 0.1;
    }
    template <class T> static Result Resample(const LinearPin& pin)
    {
        CMx<T> source(pin.width, pin.height);
        for (int r = 0; r < pin.height; ++r)
            for (int c = 0; c < pin.width; ++c)
                source[r][c] = static_cast<T>(SourceValue(pin.shorts, r, c));
        return Result(source.ResampleLinear(pin.firstRow, pin.lastRow, pin.firstColumn, pin.lastColumn,
                                            pin.newHeight, pin.newWidth));
    }
    // FNV-1a over the bit patterns.
    static std::uint64_t Digest(const CMx<double>& matrix)
    {
        std::uint64_t digest = 0xcbf29ce484222325;
        for (int r = 0; r < matrix.GetHeight(); ++r)
            for (int c = 0; c < matrix.GetWidth(); ++c)
            {
                const auto bits = std::bit_cast<std::uint64_t>(matrix[r][c]);
                for (int b = 0; b < 64; b += 8)
                    digest = (digest ^ ((bits >> b) & 0xff)) * 0x100000001b3;
            }
        return digest;
    }
};

TEST_P(MxLinearPinTest, ResultKeepsItsRounding)
{
    const LinearPin& pin = GetParam();
    const Result result = pin.shorts ? Resample<short>(pin) : Resample<double>(pin);
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->GetHeight(), pin.newHeight);
    ASSERT_EQ(result->GetWidth(), pin.newWidth);
    EXPECT_EQ(Digest(*result), pin.digest) << std::hex << Digest(*result);
}

INSTANTIATE_TEST_SUITE_P(Sizes, MxLinearPinTest,
                         testing::Values(
                             // Doubles: twice an even and an odd size, uneven factors, a large one.
                             LinearPin{false, 4, 4, 1, 4, 1, 4, 8, 8, 0x6d49b6191f03e0d},
                             LinearPin{false, 5, 5, 1, 5, 1, 5, 10, 10, 0x5b53515d928db85},
                             LinearPin{false, 7, 5, 1, 5, 1, 7, 9, 13, 0x522697642a76372c},
                             LinearPin{false, 2, 2, 1, 2, 1, 2, 17, 19, 0xca1996bedd3bc179},
                             LinearPin{false, 100, 60, 1, 60, 1, 100, 150, 256, 0xe77b34c2f43901f3},
                             // Rows enlarged and columns reduced, and the other way round.
                             LinearPin{false, 6, 4, 1, 4, 1, 6, 9, 5, 0x83cfc8754644222f},
                             LinearPin{false, 3, 6, 1, 6, 1, 3, 4, 11, 0x88073e74f8bd135f},
                             // Windows inside the matrix and against its last row and column.
                             LinearPin{false, 9, 9, 3, 7, 2, 6, 11, 10, 0xc861c71c1e629bfa},
                             LinearPin{false, 9, 8, 3, 8, 2, 9, 11, 16, 0xabd8d43bf5ee0c1a},
                             // A single row, a single column, a single value.
                             LinearPin{false, 5, 3, 3, 3, 1, 5, 3, 12, 0x9494a6d70624584d},
                             LinearPin{false, 4, 6, 2, 6, 4, 4, 7, 2, 0x602373216abc5065},
                             LinearPin{false, 3, 3, 2, 2, 3, 3, 2, 3, 0xe3b4a4e26b4a38ed},
                             // Reductions.
                             LinearPin{false, 9, 7, 1, 7, 1, 9, 3, 4, 0x3755e9d77ebad07e},
                             LinearPin{true, 9, 7, 1, 7, 2, 9, 2, 5, 0xb391fa862a44c156},
                             // Shorts.
                             LinearPin{true, 4, 4, 1, 4, 1, 4, 8, 8, 0x9dee36109f6abbe3},
                             LinearPin{true, 7, 5, 1, 5, 1, 7, 9, 13, 0x42005eeea08ac2a9},
                             LinearPin{true, 100, 60, 1, 60, 1, 100, 150, 256, 0x9ef8b8fa2a9c2772},
                             LinearPin{true, 9, 8, 3, 8, 2, 9, 11, 16, 0x5eac9f763ce9e1aa},
                             LinearPin{true, 6, 4, 1, 4, 1, 6, 9, 5, 0xb659c535faf2b15a},
                             LinearPin{true, 5, 3, 3, 3, 1, 5, 3, 12, 0x4d36c54b59a4e6e2}),
                         [](const testing::TestParamInfo<LinearPin>& info) { return Describe(info.param); });

// Wider or taller than a 16-bit index reaches, and more cells than 4096 per row.
class MxLargeDimensionTest : public testing::TestWithParam<bool>
{
protected:
    static constexpr int kLong = 40000;
    // value = along + 0.5 * across, a plane, so interpolation reproduces it.
    static CMx<double> MakePlane(bool wide)
    {
        CMx<double> matrix(wide ? kLong : 2, wide ? 2 : kLong);
        for (int a = 0; a < kLong; ++a)
            for (int b = 0; b < 2; ++b)
                (wide ? matrix[b][a] : matrix[a][b]) = a + 0.5 * b;
        return matrix;
    }
    static double At(const CMx<double>& matrix, bool wide, int along, int across)
    {
        return wide ? matrix[across][along] : matrix[along][across];
    }
};

TEST_P(MxLargeDimensionTest, LinearReductionAndEnlargement)
{
    const bool wide = GetParam();
    const CMx<double> plane = MakePlane(wide);

    // Pairs along the long side and both rows across average to 2k + 0.75.
    const Result reduced(wide ? plane.ResampleLinear(1, 2, 1, kLong, 1, kLong / 2)
                              : plane.ResampleLinear(1, kLong, 1, 2, kLong / 2, 1));
    ASSERT_NE(reduced, nullptr);
    for (int k : {0, 1, 16383, 16384, 16385, 19999})
        EXPECT_EQ(At(*reduced, wide, k, 0), 2 * k + 0.75) << k;
    // Only across: target cells past 32767 along.
    const Result across(wide ? plane.ResampleLinear(1, 2, 1, kLong, 1, kLong)
                             : plane.ResampleLinear(1, kLong, 1, 2, kLong, 1));
    ASSERT_NE(across, nullptr);
    for (int k : {0, 32767, 32768, 39999})
        EXPECT_EQ(At(*across, wide, k, 0), k + 0.25) << k;

    // Along: 2 * kLong samples at steps of (kLong - 1) / (2 * kLong); across: 0, 1/3, 2/3.
    const int samples = 2 * kLong;
    const Result enlarged(wide ? plane.ResampleLinear(1, 2, 1, kLong, 3, samples)
                               : plane.ResampleLinear(1, kLong, 1, 2, samples, 3));
    ASSERT_NE(enlarged, nullptr);
    const double step = (kLong - 1.0) / samples;
    for (int w : {0, 1, 8191, 8193, 65534, 65535, 65536, 79999})
        for (int t = 0; t < 3; ++t)
            EXPECT_NEAR(At(*enlarged, wide, w, t), w * step + 0.5 * t / 3.0, 1e-6) << w << ", " << t;
}

INSTANTIATE_TEST_SUITE_P(WideAndTall, MxLargeDimensionTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info)
                         { return info.param ? "Wide" : "Tall"; });

TEST(MxTest, SplineResamplingToTheSameSizeKeepsTheValues)
{
    const CMx<double> matrix = MakeMatrix<double>({{1, -2, 5}, {0, 7, 3}, {4, 4, -1}});
    const Result same(matrix.ResampleSplines(1, 3, 1, 3, 3, 3));
    ExpectMatrix(same.get(), {{1, -2, 5}, {0, 7, 3}, {4, 4, -1}});
}

TEST(MxTest, SplineResamplingFollowsNaturalCubics)
{
    // Along the columns 0, 1, 0 with natural ends has the second derivative -3 at the middle knot:
    // 1.5t - 0.5t^3 on [0, 1] and its mirror on [1, 2], sampled at 0, 0.75, 1.5 and 2.25 (past the
    // last knot, on the last cubic). Along the rows two knots v0, v1 give the line v0 + (v1 - v0)s,
    // sampled at 0, 0.5, 1 and 1.5.
    const std::vector<double> columnPass = {0, 0.9140625, 0.6875, -0.3671875};
    std::vector<std::vector<double>> expected;
    for (double v : columnPass)
        expected.push_back({v, v + 2, v + 4, v + 6});
    const Result doubles(MakeMatrix<double>({{0, 4}, {1, 5}, {0, 4}}).ResampleSplines(1, 3, 1, 2, 4, 4));
    ExpectMatrix(doubles.get(), expected, 1e-12);
    const Result shorts(MakeMatrix<short>({{0, 4}, {1, 5}, {0, 4}}).ResampleSplines(1, 3, 1, 2, 4, 4));
    ExpectMatrix(shorts.get(), expected, 1e-12);
}

TEST(MxTest, SplineResamplingKeepsARampStraight)
{
    // value = 2 column + 3 row, straight up to the edges and on past the last knot.
    const int rows = 48;
    const int columns = 56;
    CMx<double> ramp(columns, rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            ramp[r][c] = 2 * c + 3 * r;
    const Result enlarged(ramp.ResampleSplines(1, rows, 1, columns, 4 * rows, 4 * columns));
    ASSERT_NE(enlarged, nullptr);
    for (int r = 0; r < 4 * rows; ++r)
        for (int c = 0; c < 4 * columns; ++c)
            ASSERT_NEAR((*enlarged)[r][c], 2 * (c / 4.0) + 3 * (r / 4.0), 1e-9) << r << ", " << c;
}

TEST(MxTest, SplineResamplingRepeatsASingleRowOrColumn)
{
    const Result row(MakeMatrix<double>({{0, 1, 0}}).ResampleSplines(1, 1, 1, 3, 2, 4));
    ExpectMatrix(row.get(), {{0, 0.9140625, 0.6875, -0.3671875}, {0, 0.9140625, 0.6875, -0.3671875}}, 1e-12);
    const Result column(MakeMatrix<short>({{5}, {5}}).ResampleSplines(1, 2, 1, 1, 3, 2));
    ExpectMatrix(column.get(), {{5, 5}, {5, 5}, {5, 5}}, 1e-12);
}

TEST(MxTest, SplineResamplingRejectsEmptySizesAndWindowsOutside)
{
    const CMx<double> matrix = MakeIndexMatrix(3, 3);
    EXPECT_EQ(matrix.ResampleSplines(1, 3, 1, 3, 0, 3), nullptr);
    EXPECT_EQ(matrix.ResampleSplines(1, 3, 1, 3, 3, 0), nullptr);
    EXPECT_EQ(matrix.ResampleSplines(1, 3, 1, 0, 3, 3), nullptr);
    EXPECT_EQ(matrix.ResampleSplines(1, 4, 1, 3, 3, 3), nullptr);
    EXPECT_EQ(matrix.ResampleSplines(1, 0, 1, 3, 3, 3), nullptr);
}
