#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/ForeignBytes.h"
#include "files/ForeignReadFixture.h"

using namespace foreign_bytes;

namespace
{
struct QuartzBlock_t
{
    int iColumns = 2;
    int iRows = 2;
    unsigned uXRange = 1000;
    unsigned uYRange = 500;
    unsigned uZRange = 5000;
    int iSignal = 1;
    int iHead = 8;
    int iGain = 2;
    float fBias = 250.0F;
    int iNsomMultiplier = 0;
    std::string strUnit = "mV";
    std::string strComment = "tip B ";
    std::vector<unsigned> arrCodes = {1, 2, 3, 4};
};

std::string& Put(std::string& bytes, std::size_t at, const std::string& field)
{
    bytes.replace(at, field.size(), field);
    return bytes;
}

std::string QuartzBlock(const QuartzBlock_t& block)
{
    std::string bytes(264, '\0');
    Put(bytes, 0, LeFloat(4.1F));
    Put(bytes, 6, Le16(static_cast<unsigned>(block.iColumns) & 0xFFFF));
    Put(bytes, 8, Le16(static_cast<unsigned>(block.iRows) & 0xFFFF));
    Put(bytes, 22, Le32(block.uXRange));
    Put(bytes, 26, Le32(block.uYRange));
    Put(bytes, 30, Le32(block.uZRange));
    Put(bytes, 34, Le16(static_cast<unsigned>(block.iSignal) & 0xFFFF));
    Put(bytes, 36, Le16(static_cast<unsigned>(block.iHead) & 0xFFFF));
    Put(bytes, 40, Le16(static_cast<unsigned>(block.iGain) & 0xFFFF));
    Put(bytes, 56, LeFloat(block.fBias));
    Put(bytes, 86, Le16(static_cast<unsigned>(block.iNsomMultiplier) & 0xFFFF));
    Put(bytes, 132, block.strUnit.substr(0, 8));
    Put(bytes, 162, block.strComment);
    for (unsigned code : block.arrCodes)
        bytes += Le16(code);
    return bytes;
}

class QuartzReaderTest : public ForeignReadFixture
{
};
} // namespace

TEST_F(QuartzReaderTest, ThreeBlocksGiveThreeImagesInFileOrderWithRowsRightToLeft)
{
    QuartzBlock_t first;
    QuartzBlock_t second;
    second.iHead = 0;
    second.arrCodes = {10, 20, 30, 40};
    QuartzBlock_t third;
    third.iColumns = 3;
    third.iRows = 1;
    third.arrCodes = {5, 6, 7};
    const Read_t read = Read("scan.qtz", QuartzBlock(first) + QuartzBlock(second) + QuartzBlock(third));
    ASSERT_EQ(read.iResult, GRAPH_READ_OK);
    ASSERT_EQ(read.arrGraphs.size(), 3U);
    CImageSTM* pFirst = read.Image(0);
    // T = 1, R = 5000, G = 2: 2500 Angstroms over the codes 1 to 4.
    EXPECT_NEAR(pFirst->GetZAmplitude().GetValue("\xC5"), 2500.0, 1e-6);
    EXPECT_EQ(pFirst->GetZCalibration().GetUnit(), "\xC5/V");
    const double lfScale = 2500.0 / 3.0;
    EXPECT_NEAR(pFirst->m_mxData[0][1], 1 * lfScale, 1e-6);
    EXPECT_NEAR(pFirst->m_mxData[0][0], 2 * lfScale, 1e-6);
    EXPECT_NEAR(pFirst->m_mxData[1][1], 3 * lfScale, 1e-6);
    EXPECT_EQ(pFirst->GetHeadType(), "STM");
    EXPECT_EQ(read.Image(1)->GetHeadType(), "AFM");
    EXPECT_EQ(read.Image(2)->GetColumns(), 3);
    EXPECT_DOUBLE_EQ(pFirst->GetXAmplitude().GetValue("\xC5"), 1000.0);
    EXPECT_DOUBLE_EQ(pFirst->GetTopographyBias().GetValue("mV"), 250.0);
    EXPECT_EQ(pFirst->GetComments(), "tip B Converted from Quartz files");
    EXPECT_DOUBLE_EQ(pFirst->GetZGain(), 2.0);
}

TEST_F(QuartzReaderTest, TheSignalTypeSetsTheChannelsAndTheZScale)
{
    struct Case_t
    {
        int iSignal;
        int iGain;
        int iMultiplier;
        const char* pszChannel;
        const char* pszPrimary;
        const char* pszUnit;
        double lfAmplitude;
    };
    // R = 5000.
    const Case_t cases[] = {
        {0, 2, 0, "Current", "Channel 1", "nA", 2.5},
        {2, 5, 0, "Force", "Channel 1", "nA", 1.0},
        {3, 1, 0, "Friction", "Channel 2", "nA", 5.0},
        {101, 1, 0, "NSOM", "NSOM", "KHz", 5000.0 * 10.0 / 65535.0},
        {101, 1, 3, "NSOM", "NSOM", "KHz", 3 * 5000.0 * 10.0 / 65535.0},
        {103, 2, 0, "Aux.", "Aux.", "mV", 1e7},
        {4098, 1, 0, "Amplitude", "Channel 15", "V", 5.0},
        {4099, 1, 0, "Phase", "Channel 16", "V", 5.0},
        {77, 4, 0, "Topography", "Topography", "\xC5", 1250.0},
        // A gain of 0 counts as 1.
        {1, 0, 0, "Topography", "Topography", "\xC5", 5000.0},
    };
    for (const Case_t& c : cases)
    {
        QuartzBlock_t block;
        block.iSignal = c.iSignal;
        block.iGain = c.iGain;
        block.iNsomMultiplier = c.iMultiplier;
        const Read_t read = Read("scan.qtz", QuartzBlock(block));
        ASSERT_EQ(read.iResult, GRAPH_READ_OK) << c.iSignal;
        CImageSTM* pImage = read.Image(0);
        EXPECT_EQ(pImage->GetAcquisitionChannel(), c.pszChannel) << c.iSignal;
        EXPECT_EQ(pImage->GetAcquisitionPrimaryChannel(), c.pszPrimary) << c.iSignal;
        EXPECT_EQ(pImage->GetZUnit(), c.pszUnit) << c.iSignal;
        EXPECT_NEAR(pImage->GetZAmplitude().GetValue(c.pszUnit) / c.lfAmplitude, 1.0, 1e-5) << c.iSignal;
    }
}

TEST_F(QuartzReaderTest, TheWalkEndsWithTheImagesBeforeABlockThatIsNotWhole)
{
    QuartzBlock_t empty;
    empty.iColumns = 0;
    QuartzBlock_t huge;
    huge.iColumns = 32767;
    huge.iRows = 32767;
    QuartzBlock_t negatives;
    negatives.iColumns = -2;
    negatives.iRows = -2;
    const std::string first = QuartzBlock(QuartzBlock_t());
    for (const std::string& tail : {QuartzBlock(empty), QuartzBlock(huge), QuartzBlock(negatives),
                                    first.substr(0, 100), first.substr(0, 266)})
    {
        const Read_t read = Read("scan.qtz", first + tail);
        EXPECT_EQ(read.iResult, GRAPH_READ_OK);
        EXPECT_EQ(read.arrGraphs.size(), 1U);
    }
    ExpectRefused("scan.qtz", {
                                  {"no columns", QuartzBlock(empty)},
                                  {"32767 x 32767 codes", QuartzBlock(huge)},
                                  {"negative sizes", QuartzBlock(negatives)},
                                  {"cut in its codes", first.substr(0, 266)},
                                  {"cut in its header", first.substr(0, 100)},
                              });
}
