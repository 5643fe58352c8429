#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/ForeignBytes.h"
#include "files/ForeignReadFixture.h"

using namespace foreign_bytes;

namespace
{
std::string& Put(std::string& bytes, std::size_t at, const std::string& field)
{
    bytes.replace(at, field.size(), field);
    return bytes;
}

std::string ApeHeader(int iHead, int iExponent, std::uint32_t uMask)
{
    std::string bytes(274, '\0');
    bytes[1] = static_cast<char>(iHead);
    Put(bytes, 12, LeFloat(2.0F));
    Put(bytes, 16, LeFloat(1.0F));
    Put(bytes, 28, Le16(static_cast<unsigned>(iExponent) & 0xFFFF));
    Put(bytes, 174, Le32(100));
    Put(bytes, 178, Le32(50));
    Put(bytes, 182, Le32(20));
    Put(bytes, 186, LeFloat(1.0F));
    Put(bytes, 216, Le32(uMask));
    Put(bytes, 220, LeFloat(65535.0F));
    Put(bytes, 224, LeFloat(65535.0F));
    Put(bytes, 234, "APERES");
    return bytes;
}

// A block of (n + 1) x (n + 1) floats: value(r, c) = base + 10 r + c.
std::string ApeBlock(int n, float fBase)
{
    std::string bytes;
    for (int r = 0; r <= n; ++r)
        for (int c = 0; c <= n; ++c)
            bytes += LeFloat(fBase + static_cast<float>(10 * r + c));
    return bytes;
}

class ApeResearchReaderTest : public ForeignReadFixture
{
};
} // namespace

TEST_F(ApeResearchReaderTest, EachSetBitOfTheMaskReadsABlockTurnedBy180Degrees)
{
    // e = -3 gives 2 x 2 images of 3 x 3 floats; the mask 5 two of them.
    const Read_t read = Read("scan.dat", ApeHeader(3, -3, 5) + ApeBlock(2, 0.0F) + ApeBlock(2, 100.0F));
    ASSERT_EQ(read.iResult, GRAPH_READ_OK);
    ASSERT_EQ(read.arrGraphs.size(), 2U);
    CImageSTM* pImage = read.Image(0);
    ASSERT_EQ(pImage->GetRows(), 2);
    // File row 1, column 1 lands at matrix row n - 1, column n - 1; the values are scaled to
    // their range of (maximum - minimum) x CZ nm.
    const double lfScale = pImage->GetZAmplitude().GetValue("nm") / (22.0 - 11.0);
    EXPECT_DOUBLE_EQ(lfScale, 20.0);
    EXPECT_DOUBLE_EQ(pImage->m_mxData[1][1], 11.0 * lfScale);
    EXPECT_DOUBLE_EQ(pImage->m_mxData[0][0], 22.0 * lfScale);
    EXPECT_DOUBLE_EQ(pImage->m_mxData[1][0], 12.0 * lfScale);
    EXPECT_DOUBLE_EQ(read.Image(1)->m_mxData[1][1], 111.0 * lfScale);
    // CX FX G HX / 65535 = 100 x 2.
    EXPECT_DOUBLE_EQ(pImage->GetXAmplitude().GetValue("nm"), 200.0);
    EXPECT_DOUBLE_EQ(pImage->GetYAmplitude().GetValue("nm"), 50.0);
    EXPECT_DOUBLE_EQ(pImage->GetZCalibration().GetValue("nm/V"), 20.0);
    EXPECT_EQ(pImage->GetHeadType(), "STM");
    EXPECT_EQ(pImage->GetAcquisitionChannel(), "Topography");
    EXPECT_EQ(pImage->GetComments(), "Converted from ApeResearch files");
}

TEST_F(ApeResearchReaderTest, TheHeadCodeNamesTheHead)
{
    struct Case_t
    {
        int iCode;
        const char* pszHead;
    };
    for (const Case_t& c : {Case_t{0, "SNOM"}, Case_t{3, "STM"}, Case_t{1, "AFM"}, Case_t{4, "AFM"}})
    {
        const Read_t read = Read("scan.dat", ApeHeader(c.iCode, -4, 1) + ApeBlock(1, 0.0F));
        ASSERT_EQ(read.iResult, GRAPH_READ_OK) << c.iCode;
        EXPECT_EQ(read.Image(0)->GetHeadType(), c.pszHead) << c.iCode;
    }
}

TEST_F(ApeResearchReaderTest, AMaskAnnouncingMoreBlocksThanTheFileHoldsKeepsTheWholeOnes)
{
    const Read_t read =
        Read("scan.dat", ApeHeader(3, -3, 0xFF) + ApeBlock(2, 0.0F) + ApeBlock(2, 0.0F).substr(0, 20));
    EXPECT_EQ(read.iResult, GRAPH_READ_PARTIAL);
    EXPECT_EQ(read.arrGraphs.size(), 1U);
}

TEST_F(ApeResearchReaderTest, DamagedFilesAreRefused)
{
    ExpectRefused("scan.dat", {
                                  {"a size exponent below -4", ApeHeader(3, -5, 1) + ApeBlock(1, 0.0F)},
                                  {"a huge size exponent", ApeHeader(3, 32000, 1) + ApeBlock(1, 0.0F)},
                                  {"a block beyond the file", ApeHeader(3, 4, 1) + ApeBlock(2, 0.0F)},
                                  {"no channels", ApeHeader(3, -3, 0) + ApeBlock(2, 0.0F)},
                              });
}
