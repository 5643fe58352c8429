#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/LogLines.h"
#include "files/ForeignBytes.h"
#include "files/ForeignReadFixture.h"
#include "foundation/ImageHeader.h"

using namespace foreign_bytes;

namespace
{
std::string& Put(std::string& bytes, std::size_t at, const std::string& field)
{
    if (bytes.size() < at + field.size())
        bytes.resize(at + field.size(), '\0');
    bytes.replace(at, field.size(), field);
    return bytes;
}

std::string Words(const std::vector<int>& values)
{
    std::string bytes;
    for (int value : values)
        bytes += Le16(static_cast<unsigned>(value) & 0xFFFF);
    return bytes;
}

struct FixedHeader_t
{
    int iRows = 2;
    int iColumns = 2;
    int iChannel = 0;
    int iForce = 0;
    float fZGain = 4.0F;
    std::string strVersion = "FORMAT";
    float fZCalibration = 10.0F;
    std::vector<int> arrValues = {-100, 0, 100, 300};
};

std::string FixedHeaderFile(const FixedHeader_t& file)
{
    std::string bytes(512, '\0');
    Put(bytes, 2, Words({file.iRows, file.iColumns, file.iChannel, 50, -20}));
    Put(bytes, 30, Words({file.iForce}));
    Put(bytes, 40, LeFloat(file.fZGain));
    Put(bytes, 52, LeFloat(0.2F));
    Put(bytes, 150, file.strVersion);
    Put(bytes, 164, LeFloat(1000.0F) + LeFloat(500.0F) + LeFloat(-250.0F) + LeFloat(2.0F));
    Put(bytes, 180, "fixed header scan");
    Put(bytes, 260, LeFloat(100.0F) + LeFloat(file.fZCalibration));
    Put(bytes, 276, LeFloat(1.5F));
    bytes.resize(512, '\0');
    return bytes + Words(file.arrValues);
}

// An ImageSXM stack of images of rows x columns, with a trailer of the kind when it is not -1.
std::string SxmFile(int rows, int columns, const std::vector<std::vector<int>>& images, int iKind)
{
    std::string bytes = Words({rows, columns, static_cast<int>(images.size())});
    bytes.resize(16, '\0');
    for (const auto& image : images)
        bytes += Words(image);
    if (iKind < 0)
        return bytes;
    std::string trailer(3790, '\0');
    trailer[38] = static_cast<char>(iKind);
    Put(trailer, 74, LeFloat(2.0F) + LeFloat(4.0F) + Words({800, 400}));
    Put(trailer, 90, LeFloat(3.0F));
    Put(trailer, 146 + 4, "Sample");
    Put(trailer, 746 + 4, "  gold  ");
    Put(trailer, 146 + 4 + 20, "Empty");
    Put(trailer, 746 + 4 + 57, " -- ");
    Put(trailer, 2456,
        "a\x81"
        "b");
    return bytes + trailer;
}

class Int16ImageReadersTest : public ForeignReadFixture
{
};
} // namespace

TEST_F(Int16ImageReadersTest, AFixedHeaderImageTakesItsHeaderAndItsVersionRules)
{
    const Read_t read = Read("scan.img", FixedHeaderFile(FixedHeader_t()));
    ASSERT_EQ(read.iResult, GRAPH_READ_OK);
    CImageSTM* pImage = read.Image(0);
    ASSERT_EQ(pImage->GetRows(), 2);
    EXPECT_EQ(pImage->GetHeadType(), "STM");
    EXPECT_EQ(pImage->GetAcquisitionChannel(), "Topography");
    EXPECT_DOUBLE_EQ(pImage->GetZGain(), 4.0);
    EXPECT_DOUBLE_EQ(pImage->GetXOffset().GetValue("\xC5"), 50.0);
    EXPECT_DOUBLE_EQ(pImage->GetYOffset().GetValue("\xC5"), -20.0);
    EXPECT_DOUBLE_EQ(pImage->GetXAmplitude().GetValue("\xC5"), 1000.0);
    EXPECT_DOUBLE_EQ(pImage->GetTopographyBias().GetValue("mV"), -250.0);
    EXPECT_DOUBLE_EQ(pImage->GetSetPoint().GetValue("nA"), 1.5);
    EXPECT_EQ(pImage->GetComments(), "fixed header scan");
    // Calibration x gain x span x 6 / 65536.
    EXPECT_NEAR(pImage->GetZAmplitude().GetValue("\xC5") / (10.0 * 4.0 * 400.0 * 6.0 / 65536.0), 1.0, 1e-5);
    // The first value stands in the first row's first column.
    EXPECT_LT(pImage->m_mxData[0][0], pImage->m_mxData[1][1]);

    struct Case_t
    {
        const char* pszName;
        FixedHeader_t file;
        double lfZGain;
        const char* pszChannel;
        const char* pszHead;
    };
    std::vector<Case_t> cases;
    const auto With = [](auto change)
    {
        FixedHeader_t file;
        change(file);
        return file;
    };
    cases.push_back({"an unknown version", With([](FixedHeader_t& f) { f.strVersion = "OTHER"; }), 0.25,
                     "Topography", "STM"});
    cases.push_back({"adhesion of a force head",
                     With(
                         [](FixedHeader_t& f)
                         {
                             f.iChannel = 9;
                             f.iForce = 1;
                         }),
                     4.0, "Adhesion", "AFM"});
    cases.push_back({"channel 4", With([](FixedHeader_t& f) { f.iChannel = 12; }), 4.0, "Channel 4", "STM"});
    cases.push_back({"channel 2", With([](FixedHeader_t& f) { f.iChannel = 10; }), 4.0, "Channel 2", "STM"});
    for (const Case_t& c : cases)
    {
        const Read_t each = Read("scan.img", FixedHeaderFile(c.file));
        ASSERT_EQ(each.iResult, GRAPH_READ_OK) << c.pszName;
        EXPECT_DOUBLE_EQ(each.Image(0)->GetZGain(), c.lfZGain) << c.pszName;
        EXPECT_EQ(each.Image(0)->GetAcquisitionChannel(), c.pszChannel) << c.pszName;
        EXPECT_EQ(each.Image(0)->GetHeadType(), c.pszHead) << c.pszName;
    }
    // A known version whose tenth character is "2" stores sixteenths: the span grows sixteen times.
    const Read_t sixteenths = Read("scan.img", FixedHeaderFile(With(
                                                   [](FixedHeader_t& f)
                                                   {
                                                       f.strVersion = std::string("SYM_95\0\0\0"
                                                                                  "2",
                                                                                  10);
                                                   })));
    ASSERT_EQ(sixteenths.iResult, GRAPH_READ_OK);
    EXPECT_NEAR(sixteenths.Image(0)->GetZAmplitude().GetValue("\xC5") /
                    (16 * 10.0 * 4.0 * 400.0 * 6.0 / 65536.0),
                1.0, 1e-5);
    // The adhesion image is no topography: its span is in volts.
    const Read_t volts = Read("scan.img", FixedHeaderFile(With([](FixedHeader_t& f) { f.iChannel = 9; })));
    EXPECT_NEAR(volts.Image(0)->GetZAmplitude().GetValue("V") / (400.0 * 3.0 / 32768.0), 1.0, 1e-5);
}

TEST_F(Int16ImageReadersTest, ALengthThatIsNotTheFixedRuleIsNotThisFormat)
{
    const std::string file = FixedHeaderFile(FixedHeader_t());
    EXPECT_EQ(Read("scan.img", file + "x").iResult, GRAPH_READ_UNKNOWN_FORMAT);
    FixedHeader_t negative;
    negative.iRows = -2;
    negative.iColumns = -2;
    ExpectRefused("scan.img", {{"negative rows and columns", FixedHeaderFile(negative)}});
}

TEST_F(Int16ImageReadersTest, AnImageSxmStackFillsEachImageBackwardsWithItsTrailer)
{
    const std::vector<int> first = {1, 2, 3, 4};
    const std::vector<int> second = {0, 0, 0, 8};
    const Read_t read = Read("stack.sxm", SxmFile(2, 2, {first, second}, 5));
    // 16 + 16 + 3790 bytes: 3806 beyond the images, and above 512.
    ASSERT_EQ(read.iResult, GRAPH_READ_OK);
    ASSERT_EQ(read.arrGraphs.size(), 2U);
    CImageSTM* pFirst = read.Image(0);
    EXPECT_DOUBLE_EQ(pFirst->GetXAmplitude().GetValue("\xC5"), 800.0);
    EXPECT_DOUBLE_EQ(pFirst->GetYAmplitude().GetValue("\xC5"), 400.0);
    // span x G x 20 x P / (Q x 65536) = 3 x 3 x 20 x 2 / (4 x 65536).
    EXPECT_NEAR(pFirst->GetZAmplitude().GetValue("\xC5") / (3.0 * 3.0 * 20.0 * 2.0 / (4.0 * 65536.0)), 1.0,
                1e-5);
    EXPECT_EQ(read.Image(1)->GetZUnit(), "mV");
    // The first value is the last row's last column.
    EXPECT_LT(pFirst->m_mxData[1][1], pFirst->m_mxData[0][0]);
    EXPECT_EQ(pFirst->GetHeader()->GetString("Notebook Parameters", "Sample"), "gold");
    EXPECT_FALSE(pFirst->GetHeader()->HasKey("Notebook Parameters", "Empty"));
    EXPECT_EQ(pFirst->GetComments(), "Converted from ImageSXM files\na\r\nb");
}

TEST_F(Int16ImageReadersTest, AnImageSxmStackWithoutATrailerHasSizesOfOneNanometre)
{
    std::vector<int> image(64 * 64, 3);
    image[7] = 9;
    const std::string bytes = SxmFile(64, 64, {image, image}, -1);
    ASSERT_EQ(bytes.size(), 16400U);
    const Read_t read = Read("stack.sxm", bytes);
    ASSERT_EQ(read.iResult, GRAPH_READ_OK);
    ASSERT_EQ(read.arrGraphs.size(), 2U);
    EXPECT_DOUBLE_EQ(read.Image(1)->GetXAmplitude().GetValue("nm"), 1.0);
    EXPECT_DOUBLE_EQ(read.Image(1)->GetZAmplitude().GetValue("nm"), 1.0);
    ExpectRefused("stack.sxm", {{"shorter than 512 bytes", SxmFile(4, 4, {std::vector<int>(16, 1)}, -1)}});
}

TEST_F(Int16ImageReadersTest, AnImageSxmFileOfExactlyItsImagesLengthLacksItsHeaderAndIsRefusedBeforeAnyImage)
{
    // 16 x 16 x 1 values in 512 bytes: the length the detector takes with no header at all.
    std::string bytes = Words({16, 16, 1});
    bytes.resize(512, '\0');
    ExpectRefused("bare.sxm", {{"exactly the images' bytes", bytes}});
    EXPECT_TRUE(LogContains("bare.sxm is refused: its images do not fit in the file"));
    EXPECT_FALSE(LogContains("bare.sxm is refused: an image ends early"));
}
