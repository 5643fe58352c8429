#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/ForeignBytes.h"
#include "files/ForeignReadFixture.h"
#include "foundation/ImageHeader.h"

using namespace foreign_bytes;

namespace
{
std::string DataDump(const std::string& keys, const std::vector<double>& values)
{
    std::string bytes = keys + "/0/data=\n\x01";
    for (double value : values)
        bytes += LeDouble(value);
    return bytes;
}

std::string HSizeText(const std::string& keys, const std::string& rows)
{
    std::string header = "!!hSize 0000\r\n" + keys;
    const std::string size = std::to_string(header.size() - 2);
    header.replace(8, 4, std::string(4 - size.size(), '0') + size);
    return header + rows;
}

class TextDumpReadersTest : public ForeignReadFixture
{
};
} // namespace

TEST_F(TextDumpReadersTest, ADataDumpStandsReversedWithItsNormalisedSizes)
{
    const Read_t read =
        Read("dump.txt", DataDump("/0/data/unit-xy=m\n/0/data/unit-z= V \n/0/data/xreal=1e-06\n"
                                  "/0/data/yreal=2e-9\n/0/data/xres=3\n/0/data/yres=2\n",
                                  {1, 2, 3, 4, 5, 6}));
    ASSERT_EQ(read.iResult, GRAPH_READ_OK);
    CImageSTM* pImage = read.Image(0);
    ASSERT_EQ(pImage->GetRows(), 2);
    ASSERT_EQ(pImage->GetColumns(), 3);
    // Rows (6, 5, 4) and (3, 2, 1).
    EXPECT_EQ(pImage->m_mxData[0][0], 6.0);
    EXPECT_EQ(pImage->m_mxData[0][2], 4.0);
    EXPECT_EQ(pImage->m_mxData[1][0], 3.0);
    EXPECT_EQ(pImage->m_mxData[1][2], 1.0);
    EXPECT_EQ(pImage->GetXAmplitude().GetUnit(), "\xB5m");
    EXPECT_DOUBLE_EQ(pImage->GetXAmplitude().GetValue("\xB5m"), 1.0);
    EXPECT_EQ(pImage->GetYAmplitude().GetUnit(), "nm");
    EXPECT_EQ(pImage->GetZUnit(), "V");
}

TEST_F(TextDumpReadersTest, AnHSizeTextTakesItsRowsRightToLeftScaledByTheGains)
{
    const Read_t read = Read("scan.txt", HSizeText("Rows 2\r\nCols 3\r\nScanRange 5000 A\r\n"
                                                   "ActualZMonGain 2\r\nZPiezoAPerV 10\r\n",
                                                   "1 2 3\r\n4 5 1.5\r\n"));
    ASSERT_EQ(read.iResult, GRAPH_READ_OK);
    CImageSTM* pImage = read.Image(0);
    ASSERT_EQ(pImage->GetRows(), 2);
    EXPECT_DOUBLE_EQ(pImage->m_mxData[0][2], 5.0);
    EXPECT_DOUBLE_EQ(pImage->m_mxData[0][0], 15.0);
    EXPECT_DOUBLE_EQ(pImage->m_mxData[1][0], 7.5);
    EXPECT_DOUBLE_EQ(pImage->GetXAmplitude().GetValue("\xC5"), 5000.0);
    EXPECT_EQ(pImage->GetXAmplitude().GetUnit(), "\xC5");
    EXPECT_EQ(pImage->GetZUnit(), "\xC5");
    EXPECT_FALSE(pImage->GetHeader()->GetBool("Miscellaneous", "Relative Z value"));
    // A unit other than "A" stands as it is; a gain of 0 counts as 1.
    const Read_t other =
        Read("scan.txt", HSizeText("Rows 1\r\nCols 1\r\nScanRange 2um\r\nActualZMonGain 0\r\n", "3\r\n"));
    ASSERT_EQ(other.iResult, GRAPH_READ_OK);
    EXPECT_EQ(other.Image(0)->GetXAmplitude().GetUnit(), "um");
    EXPECT_DOUBLE_EQ(other.Image(0)->m_mxData[0][0], 3.0);
}

TEST_F(TextDumpReadersTest, DamagedDumpsAreRefused)
{
    ExpectRefused("dump.txt",
                  {
                      {"no xres", DataDump("/0/data/yres=2\n", {1, 2})},
                      {"no data line", "/0/data/xres=1\n/0/data/yres=1\n"},
                      {"more doubles than bytes", DataDump("/0/data/xres=3\n/0/data/yres=2\n", {1, 2})},
                      {"2^31 - 1 rows", DataDump("/0/data/xres=2147483647\n/0/data/yres=2147483647\n", {1})},
                      {"negative columns", DataDump("/0/data/xres=-2\n/0/data/yres=1\n", {1, 2})},
                  });
    ExpectRefused("scan.txt",
                  {
                      {"no rows", HSizeText("Cols 3\r\n", "1 2 3\r\n")},
                      {"a rows line without a number", HSizeText("Rows\r\nCols 3\r\n", "1 2 3\r\n")},
                      {"a short row", HSizeText("Rows 2\r\nCols 3\r\n", "1 2 3\r\n4 5\r\n")},
                      {"more values than bytes", HSizeText("Rows 200\r\nCols 300\r\n", "1 2 3\r\n")},
                      {"a header beyond the file", "!!hSize 99999\r\nRows 1\r\nCols 1\r\n1\r\n"},
                      {"a negative header", "!!hSize -9\r\nRows 1\r\nCols 1\r\n1\r\n"},
                  });
}
