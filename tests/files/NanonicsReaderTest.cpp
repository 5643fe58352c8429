#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/ForeignBytes.h"
#include "files/ForeignReadFixture.h"
#include "foundation/ImageHeader.h"

using namespace foreign_bytes;

namespace
{
constexpr int HEADER_LENGTH = 256;
constexpr int TEXT_BYTES = 100;

std::string Padded(std::string text, std::size_t size)
{
    text.resize(size, ' ');
    return text;
}

// Pairs of lines, forward then backward, of ReF samples each.
std::string NanonicsBlock(const std::string& text, const std::vector<std::vector<int>>& lines)
{
    std::string bytes = Padded(text, TEXT_BYTES);
    for (const std::vector<int>& line : lines)
        for (int sample : line)
            bytes += Be16(sample);
    return bytes;
}

std::string NanonicsFile(const std::string& scan, int iDataLength, const std::vector<std::string>& blocks,
                         const std::string& lengths = "")
{
    const std::string start =
        "NAN File\r\n-Start Header- \r\n" +
        (lengths.empty() ? "DataLength = " + std::to_string(iDataLength) +
                               ",\r\nHeaderLength = " + std::to_string(HEADER_LENGTH) + ",\r\n"
                         : lengths);
    std::string bytes = Padded(start + scan, HEADER_LENGTH);
    for (const std::string& block : blocks)
        bytes += block;
    return bytes;
}

const std::string SCAN =
    "WSF=10,WSS=20,OSF=1,OSS=2,ReF=3,ReS=2,Speed=4,FAD=0,SAD=1,comment=[line one\r\nline two]";
const std::string BLOCK = NanonicsBlock("CHN= Height \nCHU=Volts\nCMX=15\nCMN=-5\n",
                                        {{-1000, 0, 1000}, {1, 2, 3}, {2000, 3000, -500}, {4, 5, 6}});
constexpr int DATA_LENGTH = TEXT_BYTES + 4 * 3 * 2;

class NanonicsReaderTest : public ForeignReadFixture
{
};
} // namespace

TEST_F(NanonicsReaderTest, EachBlockGivesAMirroredForwardImageAndARetraceRescaledToItsRange)
{
    const Read_t read = Read("scan.nan", NanonicsFile(SCAN, DATA_LENGTH, {BLOCK}));
    ASSERT_EQ(read.iResult, GRAPH_READ_OK);
    ASSERT_EQ(read.arrGraphs.size(), 2U);
    CImageSTM* pForward = read.Image(0);
    CImageSTM* pRetrace = read.Image(1);
    // The first line is the last row; forward lines run from the last column.
    EXPECT_DOUBLE_EQ(pForward->m_mxData[1][2], -5.0);
    EXPECT_DOUBLE_EQ(pForward->m_mxData[1][1], 0.0);
    EXPECT_DOUBLE_EQ(pForward->m_mxData[1][0], 5.0);
    EXPECT_DOUBLE_EQ(pForward->m_mxData[0][1], 15.0);
    EXPECT_DOUBLE_EQ(pRetrace->m_mxData[1][0], -5.0);
    EXPECT_DOUBLE_EQ(pRetrace->m_mxData[0][2], 15.0);
    EXPECT_EQ(pForward->GetZUnit(), "V");
    EXPECT_DOUBLE_EQ(pForward->GetZAmplitude().GetValue("V"), 20.0);
    EXPECT_FALSE(pForward->GetRelativeZValue());
    EXPECT_DOUBLE_EQ(pForward->GetXAmplitude().GetValue("\xB5m"), 10.0);
    EXPECT_DOUBLE_EQ(pForward->GetYAmplitude().GetValue("\xB5m"), 20.0);
    EXPECT_DOUBLE_EQ(pForward->GetYOffset().GetValue("\xB5m"), 2.0);
    CImageHeader* pHeader = pForward->GetHeader();
    EXPECT_EQ(pHeader->GetString("General Info", "X scanning direction"), "Backward");
    EXPECT_EQ(pHeader->GetString("General Info", "Y scanning direction"), "Up");
    EXPECT_DOUBLE_EQ(pHeader->GetNumber("Control", "X-Frequency"), 4.0);
    EXPECT_EQ(pForward->GetComments(), "Converted from Nanonics files\r\n\r\nline one\\nline two");
    // The reader titles its images after the channel and the direction.
    EXPECT_NE(pForward->GetTitle().Find("Height (V)"), -1) << pForward->GetTitle().GetString();
    EXPECT_EQ(pForward->GetTitle().Find("Retrace"), -1);
    EXPECT_NE(pRetrace->GetTitle().Find("Height (V) - Retrace"), -1) << pRetrace->GetTitle().GetString();
}

TEST_F(NanonicsReaderTest, BlocksFollowInFileOrderAndTheUnitsAreRenamed)
{
    std::vector<std::string> blocks;
    for (const char* unit : {"Pi", "Newtons", "nm"})
        blocks.push_back(NanonicsBlock(std::string("CHN=c\nCHU=") + unit + "\n",
                                       {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}}));
    const Read_t read = Read("scan.nan", NanonicsFile(SCAN, DATA_LENGTH, blocks));
    ASSERT_EQ(read.iResult, GRAPH_READ_OK);
    ASSERT_EQ(read.arrGraphs.size(), 6U);
    EXPECT_EQ(read.Image(0)->GetZUnit(), "Rad");
    EXPECT_EQ(read.Image(1)->GetZUnit(), "Rad");
    EXPECT_EQ(read.Image(3)->GetZUnit(), "N");
    EXPECT_EQ(read.Image(5)->GetZUnit(), "nm");
    EXPECT_TRUE(read.Image(5)->GetRelativeZValue());
    // A flat block stands at its smallest value everywhere.
    EXPECT_DOUBLE_EQ(read.Image(4)->m_mxData[0][0], -32768.0);
    EXPECT_DOUBLE_EQ(read.Image(4)->GetMaximum(), -32768.0);
}

TEST_F(NanonicsReaderTest, DamagedFilesAreRefused)
{
    ExpectRefused(
        "scan.nan",
        {
            {"no data length", NanonicsFile(SCAN, 0, {BLOCK}, "DataLength = 0,\r\nHeaderLength = 256,\r\n")},
            {"a header beyond the file",
             NanonicsFile(SCAN, 0, {BLOCK}, "DataLength = 124,\r\nHeaderLength = 99999999,\r\n")},
            {"samples that fill the block", NanonicsFile(SCAN, 24, {BLOCK})},
            {"2^31 - 1 samples a line",
             NanonicsFile("ReF=2147483647,ReS=2147483647,comment=[]", DATA_LENGTH, {BLOCK})},
            {"no lines", NanonicsFile("ReF=3,ReS=0,comment=[]", DATA_LENGTH, {BLOCK})},
            {"no whole block", NanonicsFile(SCAN, DATA_LENGTH, {BLOCK.substr(0, 50)})},
        });
}
