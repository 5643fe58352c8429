#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/ForeignBytes.h"
#include "files/ForeignReadFixture.h"

using namespace foreign_bytes;

namespace
{
struct StmImg_t
{
    int rows = 2;
    int columns = 2;
    int channel = 9;
    int headFlag = 0;
    float zGain = 2.0F;
    std::string depthText = "x1";
    std::string version = "SYM_95";
    std::vector<int> samples = {1, 2, 3, 4};
};

std::string StmImgBytes(const StmImg_t& s)
{
    std::string bytes(512, '\0');
    bytes.replace(0, 7, "STM_IMG");
    bytes.replace(10, 8, Le16(s.rows) + Le16(s.columns) + Le16(s.channel) + Le16(static_cast<unsigned>(-30)));
    bytes.replace(18, 2, Le16(40));
    bytes.replace(26, 2, Le16(s.headFlag));
    bytes.replace(36, 4, LeFloat(s.zGain));
    bytes.replace(48, 4, LeFloat(0.75F));
    bytes.replace(56, s.depthText.size(), s.depthText);
    bytes.replace(146, s.version.size(), s.version);
    bytes.replace(160, 16, LeFloat(500.0F) + LeFloat(250.0F) + LeFloat(-120.0F) + LeFloat(3.0F));
    bytes.replace(176, 5, "notes");
    bytes.replace(256, 8, LeFloat(10.0F) + LeFloat(8.0F));
    bytes.replace(272, 4, LeFloat(0.5F));
    for (int sample : s.samples)
        bytes += Le16(static_cast<unsigned>(sample));
    return bytes;
}

// The samples as stored, undoing the scaling of channels other than topography into volts.
double Sample(const CImageSTM* pImage, int r, int c)
{
    return pImage->m_mxData[r][c] * 32768.0 / 3.0;
}

class StmImgReaderTest : public ForeignReadFixture
{
};
} // namespace

TEST_F(StmImgReaderTest, SamplesStandInFileOrderWithTheHeaderFields)
{
    StmImg_t afm;
    afm.headFlag = 1;
    const Read_t read = Read("scan.img", StmImgBytes(afm));
    ASSERT_EQ(read.iResult, GRAPH_READ_OK);
    CImageSTM* pImage = read.Image(0);
    ASSERT_NE(pImage, nullptr);
    ASSERT_EQ(pImage->GetRows(), 2);
    ASSERT_EQ(pImage->GetColumns(), 2);
    EXPECT_NEAR(Sample(pImage, 0, 0), 1.0, 1e-4);
    EXPECT_NEAR(Sample(pImage, 0, 1), 2.0, 1e-4);
    EXPECT_NEAR(Sample(pImage, 1, 0), 3.0, 1e-4);
    EXPECT_NEAR(Sample(pImage, 1, 1), 4.0, 1e-4);
    EXPECT_EQ(pImage->GetAcquisitionChannel(), "Adhesion");
    EXPECT_EQ(pImage->GetAcquisitionPrimaryChannel(), "Adhesion");
    EXPECT_EQ(pImage->GetZUnit(), "V");
    EXPECT_NEAR(pImage->GetZAmplitude().GetValue("V"), 3.0 * 3.0 / 32768.0, 3e-4 / 32768.0);
    EXPECT_DOUBLE_EQ(pImage->GetXOffset().GetValue("\xC5"), -30.0);
    EXPECT_DOUBLE_EQ(pImage->GetXAmplitude().GetValue("\xC5"), 500.0);
    EXPECT_DOUBLE_EQ(pImage->GetYAmplitude().GetValue("\xC5"), 250.0);
    EXPECT_DOUBLE_EQ(pImage->GetTopographyBiasInUnit("mV"), -120.0);
    EXPECT_DOUBLE_EQ(pImage->GetXFrequencyInUnit("Hz"), 3.0);
    EXPECT_EQ(pImage->GetComments(), "notes");
    EXPECT_DOUBLE_EQ(pImage->GetXCalibrationInUnit("\xC5/V"), 10.0);
    EXPECT_EQ(pImage->GetHeadType(), "AFM");
    EXPECT_DOUBLE_EQ(pImage->GetForceConstant().GetValue("N/m"), 0.75);
    EXPECT_EQ(pImage->GetSetPoint().GetUnit(), "V");

    StmImg_t stm;
    stm.channel = 20;
    const Read_t topography = Read("scan.img", StmImgBytes(stm));
    ASSERT_NE(topography.Image(0), nullptr);
    EXPECT_EQ(topography.Image(0)->GetAcquisitionChannel(), "Topography");
    EXPECT_EQ(topography.Image(0)->GetHeadType(), "STM");
    EXPECT_EQ(topography.Image(0)->GetSetPoint().GetUnit(), "nA");
    // Gain 2 x span 3 x 6 / 65536 x 8 Angstroms a volt.
    const double lfAmplitude = 2.0 * 3.0 * 6.0 / 65536.0 * 8.0;
    EXPECT_NEAR(topography.Image(0)->GetZAmplitude().GetValue("\xC5"), lfAmplitude, lfAmplitude * 1e-5);
}

TEST_F(StmImgReaderTest, TheVersionAndTheDepthTextSetTheGainAndTheSamples)
{
    struct Case_t
    {
        const char* pszName;
        float zGain;
        std::string version;
        std::string depthText;
        double lfZGain;
        std::vector<double> stored;
    };
    const Case_t cases[] = {
        {"known version", 4.0F, "1998_SYM", "x1", 4.0, {100, 4096, 0, 1}},
        {"unknown version inverts", 4.0F, "OTHER", "x1", 0.25, {100, 4096, 0, 1}},
        {"unknown version keeps a gain of 0", 0.0F, "", "x1", 0.0, {100, 4096, 0, 1}},
        // 100 becomes 1600 and 4096 wraps to 0; the limits stay those of the file.
        {"12 bits", 4.0F, "FORMAT", "x2", 4.0, {1600, 0, 0, 16}},
    };
    for (const Case_t& c : cases)
    {
        StmImg_t file;
        file.samples = {100, 4096, 0, 1};
        file.zGain = c.zGain;
        file.version = c.version;
        file.depthText = c.depthText;
        const Read_t read = Read("scan.img", StmImgBytes(file));
        ASSERT_EQ(read.iResult, GRAPH_READ_OK) << c.pszName;
        CImageSTM* pImage = read.Image(0);
        ASSERT_NE(pImage, nullptr) << c.pszName;
        EXPECT_DOUBLE_EQ(pImage->GetZGain(), c.lfZGain) << c.pszName;
        EXPECT_NEAR(pImage->GetZAmplitude().GetValue("V"), 0.375, 0.375e-5) << c.pszName;
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(Sample(pImage, i / 2, i % 2), c.stored[static_cast<std::size_t>(i)], 0.05)
                << c.pszName << " sample " << i;
    }
}

TEST_F(StmImgReaderTest, DamagedFilesAreRefused)
{
    StmImg_t negative;
    negative.rows = -2;
    negative.columns = -2;
    StmImg_t empty;
    empty.rows = 0;
    empty.samples.clear();
    StmImg_t huge;
    huge.rows = 32767;
    huge.columns = 32767;
    const std::string whole = StmImgBytes(StmImg_t());
    ExpectRefused("scan.img", {
                                  {"shorter than its header", whole.substr(0, 300)},
                                  {"a sample short", whole.substr(0, whole.size() - 2)},
                                  {"a sample more", whole + "ab"},
                                  {"negative rows and columns", StmImgBytes(negative)},
                                  {"no rows", StmImgBytes(empty)},
                                  {"sizes beyond the file", StmImgBytes(huge)},
                                  {"garbage", "STM_IMG" + std::string(600, '\xFF')},
                              });
}
