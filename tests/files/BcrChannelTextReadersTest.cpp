#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "files/ForeignBytes.h"
#include "files/ForeignReadFixture.h"

using namespace foreign_bytes;

namespace
{
std::string BcrFile(const std::string& header, const std::string& values)
{
    std::string bytes = header;
    bytes.resize(2048, '\0');
    return bytes + values;
}

std::string Floats(const std::vector<float>& values, bool bBigEndian = false)
{
    std::string bytes;
    for (float value : values)
        bytes += bBigEndian ? BeFloat(value) : LeFloat(value);
    return bytes;
}

// "# Канал:" in UTF-8.
const std::string CHANNEL_SIGNATURE = "# \xD0\x9A\xD0\xB0\xD0\xBD\xD0\xB0\xD0\xBB:";

class BcrChannelTextReadersTest : public ForeignReadFixture
{
};
} // namespace

TEST_F(BcrChannelTextReadersTest, BcrRowsStandRightToLeftScaledWithTheirUnitsAndByteOrder)
{
    struct Case_t
    {
        const char* pszName;
        std::string bytes;
    };
    const std::string keys =
        "xpixels = 3\nypixels = 2\nxlength = 10\nylength = 5\nxunit = \xB5m\nbit2nm = 0.5\n"
        "bias = 0.25\nzunit = nm\n";
    const Case_t cases[] = {
        {"floats", BcrFile("fileformat = bcrf\n" + keys, Floats({1, 2, 3, 4, 5, 6}))},
        {"big-endian floats",
         BcrFile("fileformat = bcrf\nintelmode = 0\n" + keys, Floats({1, 2, 3, 4, 5, 6}, true))},
        {"16-bit integers", BcrFile("fileformat = bcrfstm  \n" + keys,
                                    Le16(1) + Le16(2) + Le16(3) + Le16(4) + Le16(5) + Le16(6))},
    };
    for (const Case_t& c : cases)
    {
        const Read_t read = Read("scan.bcr", c.bytes);
        ASSERT_EQ(read.iResult, GRAPH_READ_OK) << c.pszName;
        CImageSTM* pImage = read.Image(0);
        ASSERT_EQ(pImage->GetRows(), 2) << c.pszName;
        ASSERT_EQ(pImage->GetColumns(), 3) << c.pszName;
        // 1, 2, 3 scaled by 0.5 read 1.5, 1, 0.5 from left to right.
        EXPECT_NEAR(pImage->m_mxData[0][0], 1.5, 1e-6) << c.pszName;
        EXPECT_NEAR(pImage->m_mxData[0][2], 0.5, 1e-6) << c.pszName;
        EXPECT_NEAR(pImage->m_mxData[1][0], 3.0, 1e-6) << c.pszName;
        EXPECT_EQ(pImage->GetXAmplitude().GetUnit(), "\xB5m") << c.pszName;
        EXPECT_EQ(pImage->GetYAmplitude().GetUnit(), "nm") << c.pszName;
        EXPECT_DOUBLE_EQ(pImage->GetTopographyBias().GetValue("V"), 0.25) << c.pszName;
        EXPECT_NEAR(pImage->GetZAmplitude().GetValue("nm"), 2.5, 1e-9) << c.pszName;
        EXPECT_EQ(pImage->GetComments(), "Converted from BCR files") << c.pszName;
    }
}

// Rows wider than the reader's blocks of values, with NaNs among them: the limits and the Z
// amplitude are those of the other values, as the image finds its own; a file of NaNs only has
// NaN limits.
TEST_F(BcrChannelTextReadersTest, BcrLimitsLeaveNaNsOutInRowsOfAnyWidth)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::string keys = "xpixels = 11\nypixels = 2\nbit2nm = -2\nzunit = nm\n";
    std::vector<float> values(22, 1.0F);
    values[0] = nan;
    values[5] = 4.0F;
    values[10] = -3.0F;
    values[21] = nan;
    const Read_t read = Read("scan.bcr", BcrFile("fileformat = bcrf\n" + keys, Floats(values)));
    ASSERT_EQ(read.iResult, GRAPH_READ_OK);
    CImageSTM* pImage = read.Image(0);
    ASSERT_EQ(pImage->GetColumns(), 11);
    // Scaled by -2: 4 becomes the minimum -8, -3 the maximum 6; each row right to left.
    EXPECT_DOUBLE_EQ(pImage->GetMaximum(), 6.0);
    EXPECT_DOUBLE_EQ(pImage->GetMinimum(), -8.0);
    EXPECT_NEAR(pImage->GetZAmplitude().GetValue("nm"), 14.0, 1e-9);
    EXPECT_TRUE(std::isnan(pImage->m_mxData[0][10]));
    EXPECT_DOUBLE_EQ(pImage->m_mxData[0][5], -8.0);
    EXPECT_DOUBLE_EQ(pImage->m_mxData[0][0], 6.0);
    EXPECT_TRUE(std::isnan(pImage->m_mxData[1][0]));
    EXPECT_DOUBLE_EQ(pImage->m_mxData[1][10], -2.0);

    const Read_t nans = Read("nan.bcr", BcrFile("fileformat = bcrf\nxpixels = 9\nypixels = 1\n",
                                                Floats(std::vector<float>(9, nan))));
    ASSERT_EQ(nans.iResult, GRAPH_READ_OK);
    EXPECT_TRUE(std::isnan(nans.Image(0)->GetMaximum()));
    EXPECT_TRUE(std::isnan(nans.Image(0)->GetMinimum()));
}

// Rows of a megabyte and more come in several pieces: each row still lands in its place.
TEST_F(BcrChannelTextReadersTest, ATallBcrImageIsReadInPiecesEachRowInItsPlace)
{
    constexpr int COLUMNS = 131072;
    constexpr int ROWS = 9;
    std::string values;
    values.reserve(static_cast<std::size_t>(COLUMNS) * ROWS * 2);
    for (int r = 0; r < ROWS; ++r)
        for (int c = 0; c < COLUMNS; ++c)
            values += Le16(static_cast<unsigned>(100 * r + c % 7));
    const Read_t read =
        Read("tall.bcr", BcrFile("fileformat = bcrfstm\nxpixels = 131072\nypixels = 9\n", values));
    ASSERT_EQ(read.iResult, GRAPH_READ_OK);
    CImageSTM* pImage = read.Image(0);
    ASSERT_EQ(pImage->GetRows(), ROWS);
    ASSERT_EQ(pImage->GetColumns(), COLUMNS);
    for (int r : {0, 3, 4, 7, 8})
    {
        // The first value of a row, c = 0, stands in its last column.
        EXPECT_DOUBLE_EQ(pImage->m_mxData[r][COLUMNS - 1], 100.0 * r) << r;
        EXPECT_DOUBLE_EQ(pImage->m_mxData[r][COLUMNS - 2], 100.0 * r + 1) << r;
    }
    EXPECT_DOUBLE_EQ(pImage->GetMinimum(), 0.0);
    EXPECT_DOUBLE_EQ(pImage->GetMaximum(), 806.0);
}

TEST_F(BcrChannelTextReadersTest, DamagedBcrFilesAreRefused)
{
    ExpectRefused(
        "scan.bcr",
        {
            {"2047 bytes", BcrFile("fileformat = bcrf\nxpixels = 1\nypixels = 1\n", "").substr(0, 2047)},
            {"no xpixels", BcrFile("fileformat = bcrf\nypixels = 1\n", Floats({1}))},
            {"neither exact format line",
             BcrFile("FileFormat = BCRF\nxpixels = 1\nypixels = 1\n", Floats({1}))},
            {"more values than bytes",
             BcrFile("fileformat = bcrf\nxpixels = 1000\nypixels = 1000\n", Floats({1}))},
            {"2^31 - 1 pixels",
             BcrFile("fileformat = bcrf\nxpixels = 2147483647\nypixels = 2147483647\n", Floats({1}))},
            {"negative rows", BcrFile("fileformat = bcrf\nxpixels = 1\nypixels = -1\n", Floats({1}))},
        });
}

TEST_F(BcrChannelTextReadersTest, AChannelTextTakesItsSizesFromItsDescriptionLines)
{
    const Read_t read = Read("scan.txt", CHANNEL_SIGNATURE + " Height\n" +
                                             "X: 12.5 \xC2\xB5m\nY:3 nm\nZ: nm\n" + "1 2 3\n4 5 6\n\n");
    ASSERT_EQ(read.iResult, GRAPH_READ_OK);
    CImageSTM* pImage = read.Image(0);
    ASSERT_EQ(pImage->GetRows(), 2);
    ASSERT_EQ(pImage->GetColumns(), 3);
    EXPECT_EQ(pImage->GetXAmplitude().GetUnit(), "\xB5m");
    EXPECT_DOUBLE_EQ(pImage->GetXAmplitude().GetValue("\xB5m"), 12.5);
    EXPECT_DOUBLE_EQ(pImage->GetYAmplitude().GetValue("nm"), 3.0);
    EXPECT_EQ(pImage->GetZUnit(), "nm");
    EXPECT_DOUBLE_EQ(pImage->m_mxData[1][2], 6.0);
    ExpectRefused("scan.txt",
                  {
                      {"a single number", CHANNEL_SIGNATURE + "\nX: 1 nm\nY: 1 nm\nZ: nm\n7\n"},
                      {"a size without a unit", CHANNEL_SIGNATURE + "\nX: 1\nY: 1 nm\nZ: nm\n1 2\n"},
                      {"a size line without a colon", CHANNEL_SIGNATURE + "\nX 1 nm\nY: 1 nm\nZ: nm\n1 2\n"},
                      {"no unit word", CHANNEL_SIGNATURE + "\nX: 1 nm\nY: 1 nm\nZ:\n1 2\n"},
                      {"cut in its description", CHANNEL_SIGNATURE + "\nX: 1 nm\n"},
                  });
}
