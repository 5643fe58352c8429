#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/ForeignBytes.h"
#include "files/ForeignReadFixture.h"

using namespace foreign_bytes;

namespace
{
std::string Int32s(const std::vector<int>& values)
{
    std::string bytes;
    for (int value : values)
        bytes += Le32(static_cast<std::uint32_t>(value));
    return bytes;
}

// A 2 x 3 scan; each channel a name, a caption, a scale and a unit line.
std::string AnfatecParameters(const std::string& channels, const std::string& units = "")
{
    return "\r\n;ANFATEC Parameterfile\r\n"
           "XScanRange : 12.5\r\nXPhysUnit  : \xC5\r\nYScanRange : 3\r\nYPhysUnit  : mm\r\n"
           "xPixel     : 3\r\nyPixel     : 2\r\nBias             : 0.75\r\n" +
           units + "FeedBackModus    : AFM contact\r\n" + channels;
}

std::string Channel(const std::string& file, const std::string& caption, const std::string& scale,
                    const std::string& unit)
{
    return "FileName : " + file + "\r\nCaption  : " + caption + "\r\nScale    : " + scale +
           "\r\nPhysUnit : " + unit + "\r\n";
}

const std::string DATA = Int32s({1, 2, 3, 4, 5, 6});

class AnfatecReaderTest : public ForeignReadFixture
{
};
} // namespace

TEST_F(AnfatecReaderTest, EachNamedDataFileBesideItGivesAnImageTurnedAndScaled)
{
    Write("topo.int", DATA);
    Write("amp.int", Int32s({0, 0, 0, 0, 0, 10}));
    Write("phase.int", DATA);
    const Read_t read = Read("scan.txt", AnfatecParameters(Channel("topo.int", "Topography", "0.5", "nm") +
                                                               Channel("amp.int", "Amplitude", "2", "1") +
                                                               Channel("phase.int", "Phase", "1", "deg"),
                                                           "BiasPhysUnit     : V\r\n"));
    ASSERT_EQ(read.iResult, GRAPH_READ_OK);
    ASSERT_EQ(read.arrGraphs.size(), 3U);
    CImageSTM* pTopography = read.Image(0);
    // The first integer is the last row's last column.
    EXPECT_DOUBLE_EQ(pTopography->m_mxData[1][2], 0.5);
    EXPECT_DOUBLE_EQ(pTopography->m_mxData[1][0], 1.5);
    EXPECT_DOUBLE_EQ(pTopography->m_mxData[0][0], 3.0);
    EXPECT_EQ(pTopography->GetZUnit(), "nm");
    EXPECT_DOUBLE_EQ(pTopography->GetZAmplitude().GetValue("nm"), 2.5);
    EXPECT_EQ(pTopography->GetAcquisitionChannel(), "Topography");
    EXPECT_EQ(pTopography->GetHeadType(), "AFM contact");
    EXPECT_EQ(pTopography->GetXAmplitude().GetUnit(), "\xC5");
    EXPECT_EQ(pTopography->GetYAmplitude().GetUnit(), "\xB5m");
    EXPECT_DOUBLE_EQ(pTopography->GetTopographyBias().GetValue("V"), 0.75);
    EXPECT_EQ(pTopography->GetZCalibration().GetUnit(), "\xC5/V");
    EXPECT_EQ(read.Image(1)->GetZUnit(), "nA");
    EXPECT_EQ(read.Image(1)->GetZCalibration().GetUnit(), "nm/V");
    EXPECT_DOUBLE_EQ(read.Image(1)->GetZAmplitude().GetValue("nA"), 20.0);
    EXPECT_EQ(read.Image(2)->GetAcquisitionChannel(), "Phase");
    EXPECT_EQ(read.Image(2)->GetZUnit(), "\xB5m");
    EXPECT_EQ(pTopography->GetComments(), "Converted from Anfatec files");
}

TEST_F(AnfatecReaderTest, MissingShortAndOutsideDataFilesAreSkippedAndTheOthersRead)
{
    Write("short.int", DATA.substr(0, 20));
    Write("good.int", DATA);
    std::filesystem::create_directories(m_folder.Path() / "sub");
    Write("sub/deep.int", DATA);
    const Read_t read = Read(
        "scan.txt",
        AnfatecParameters(Channel("missing.int", "A", "1", "nm") + Channel("short.int", "B", "1", "nm") +
                          Channel("../good.int", "C", "1", "nm") + Channel("sub/deep.int", "D", "1", "nm") +
                          Channel("good.int", "E", "1", "nm")));
    // Five files announced, one read.
    EXPECT_EQ(read.iResult, GRAPH_READ_PARTIAL);
    ASSERT_EQ(read.arrGraphs.size(), 1U);
    EXPECT_EQ(read.Image(0)->GetAcquisitionChannel(), "E");
    EXPECT_TRUE(LogContains("\"../good.int\" is skipped"));
}

TEST_F(AnfatecReaderTest, AUnitBeforeAnyScaleOrNoSizeRefusesTheFile)
{
    Write("topo.int", DATA);
    ExpectRefused(
        "scan.txt",
        {
            {"a unit before the scale",
             AnfatecParameters("FileName : topo.int\r\nPhysUnit : nm\r\nCaption  : T\r\nScale    : 1\r\n")},
            {"no caption", AnfatecParameters("FileName : topo.int\r\nScale    : 1\r\n")},
            {"no pixels", "\r\n;ANFATEC Parameterfile\r\n" + Channel("topo.int", "T", "1", "nm")},
            {"negative pixels", "\r\n;ANFATEC Parameterfile\r\nxPixel     : -3\r\nyPixel     : 2\r\n" +
                                    Channel("topo.int", "T", "1", "nm")},
            {"2^31 - 1 pixels",
             "\r\n;ANFATEC Parameterfile\r\nxPixel     : 2147483647\r\nyPixel     : 2147483647\r\n" +
                 Channel("topo.int", "T", "1", "nm")},
        });
}
