#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "files/ForeignBytes.h"
#include "files/ForeignReadFixture.h"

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

std::string SpizFile(std::uint32_t uDataAt, double lfColumnPixel, double lfRowPixel, double lfHeight,
                     const std::vector<int>& samples)
{
    std::string bytes(176, '\0');
    Put(bytes, 0, "SPIZ");
    Put(bytes, 24, Le32(uDataAt));
    Put(bytes, 152, LeDouble(lfColumnPixel) + LeDouble(lfRowPixel) + LeDouble(lfHeight));
    bytes.resize(uDataAt, '\0');
    for (int sample : samples)
        bytes += Le16(static_cast<unsigned>(sample) & 0xFFFF);
    return bytes;
}

struct SpecsImage_t
{
    int iRows = 1;
    int iColumns = 3;
    int iXSlope = 0;
    int iYSlope = 0;
    int iRevision = 12;
    int iBias = 100;
    int iCurrent = 500;
    int iGain = 2;
    std::vector<int> arrSamples = {100, 200, 300};
};

std::string SpecsBlock(const SpecsImage_t& image)
{
    std::string bytes(128, '\0');
    const auto Word = [](int value) { return Le16(static_cast<unsigned>(value) & 0xFFFF); };
    Put(bytes, 4, Word(image.iRows) + Word(image.iColumns));
    Put(bytes, 22, Word(400) + Word(200) + Word(10) + Word(20) + Word(image.iGain));
    Put(bytes, 36, Word(image.iBias) + Word(image.iCurrent));
    Put(bytes, 40, "\x04gold");
    Put(bytes, 61, "\x03tip");
    Put(bytes, 94, Word(image.iRevision));
    Put(bytes, 110, Word(image.iXSlope) + Word(image.iYSlope));
    for (int sample : image.arrSamples)
        bytes += Word(sample);
    return bytes;
}

// A directory of (number, block) records, then the images at their blocks.
std::string SpecsFile(const std::vector<std::pair<int, int>>& records,
                      const std::vector<SpecsImage_t>& images)
{
    std::string bytes;
    for (const auto& [number, block] : records)
        bytes += Le16(static_cast<unsigned>(number)) + Le32(static_cast<std::uint32_t>(block));
    std::size_t k = 0;
    for (const auto& [number, block] : records)
        if (number > 0 && k < images.size())
            Put(bytes, static_cast<std::size_t>(block) * 128, SpecsBlock(images[k++]));
    return bytes;
}

class SpizSpecsReaderTest : public ForeignReadFixture
{
};
} // namespace

TEST_F(SpizSpecsReaderTest, SpizSamplesStandReversedOnASquareArea)
{
    const Read_t read = Read("scan.spz", SpizFile(200, 1.0, 1.0, 0.5, {1, 2, 3, 4}));
    ASSERT_EQ(read.iResult, GRAPH_READ_OK);
    CImageSTM* pImage = read.Image(0);
    ASSERT_EQ(pImage->GetRows(), 2);
    ASSERT_EQ(pImage->GetColumns(), 2);
    // Rows (4, 3) and (2, 1), each sample half a nanometre.
    EXPECT_DOUBLE_EQ(pImage->m_mxData[0][0], 2.0);
    EXPECT_DOUBLE_EQ(pImage->m_mxData[0][1], 1.5);
    EXPECT_DOUBLE_EQ(pImage->m_mxData[1][0], 1.0);
    EXPECT_DOUBLE_EQ(pImage->m_mxData[1][1], 0.5);
    EXPECT_DOUBLE_EQ(pImage->GetZAmplitude().GetValue("nm"), 1.5);
    EXPECT_EQ(pImage->GetComments(), "Converted from Nanoscope IIIa files");
    EXPECT_EQ(pImage->GetHeadType(), "AFM");
}

TEST_F(SpizSpecsReaderTest, SpizPixelSizesShapeTheImage)
{
    // 65536 samples with D1 = 2 D2: 362 rows of 181 columns, the samples beyond them unread.
    const Read_t read = Read("scan.spz", SpizFile(200, 2.0, 1.0, 1.0, std::vector<int>(65536, 7)));
    ASSERT_EQ(read.iResult, GRAPH_READ_OK);
    EXPECT_EQ(read.Image(0)->GetRows(), 362);
    EXPECT_EQ(read.Image(0)->GetColumns(), 181);
    EXPECT_DOUBLE_EQ(read.Image(0)->GetXAmplitude().GetValue("nm"), 362.0);
    EXPECT_DOUBLE_EQ(read.Image(0)->GetYAmplitude().GetValue("nm"), 362.0);
    ExpectRefused(
        "scan.spz",
        {
            {"data beyond the file", SpizFile(200, 1.0, 1.0, 1.0, {1, 2}).replace(24, 4, Le32(4000))},
            {"a negative offset", SpizFile(200, 1.0, 1.0, 1.0, {1, 2}).replace(24, 4, Le32(0xFFFFFFF0))},
            {"rows that round to 0", SpizFile(200, 1.0, 1e12, 1.0, {1, 2, 3, 4})},
            {"more rows than samples", SpizFile(200, 1e12, 1.0, 1.0, {1, 2, 3, 4})},
            {"a NaN pixel size", SpizFile(200, std::nan(""), 1.0, 1.0, {1, 2, 3, 4})},
        });
}

TEST_F(SpizSpecsReaderTest, SpecsImagesLoseTheirSlopeAndSign)
{
    SpecsImage_t second;
    second.iXSlope = 250;
    second.iRevision = 13;
    second.arrSamples = {0, 0, 100};
    const Read_t read = Read("scan.specs", SpecsFile({{1, 3}, {2, 10}, {0, 0}}, {SpecsImage_t(), second}));
    ASSERT_EQ(read.iResult, GRAPH_READ_OK);
    ASSERT_EQ(read.arrGraphs.size(), 2U);
    CImageSTM* pFirst = read.Image(0);
    // Each row from its last column: the first sample is column 2.
    const double lfScale = pFirst->GetZAmplitude().GetValue("\xC5") / 200.0;
    EXPECT_NEAR(pFirst->m_mxData[0][2], -100.0 * lfScale, 1e-9);
    EXPECT_NEAR(pFirst->m_mxData[0][0], -300.0 * lfScale, 1e-9);
    EXPECT_NEAR(pFirst->GetZAmplitude().GetValue("\xC5"), 200.0 * 2 * 12.8 / 32768.0, 1e-9);
    EXPECT_DOUBLE_EQ(pFirst->GetTopographyBias().GetValue("mV"), -100.0);
    EXPECT_DOUBLE_EQ(pFirst->GetSetPoint().GetValue("nA"), 5.0);
    EXPECT_DOUBLE_EQ(pFirst->GetXAmplitude().GetValue("\xC5"), 400.0);
    EXPECT_EQ(pFirst->GetComments(), "Converted from SPECS files\ngold\ntip");
    // Revision 13: the bias scaled by 10000 / 32768; column 2 loses round(2 x 250 / 100) = 5 first.
    CImageSTM* pSecond = read.Image(1);
    EXPECT_NEAR(pSecond->GetTopographyBias().GetValue("mV"), -100.0 * 10000.0 / 32768.0, 1e-4);
    // Raw values 5, 3 (round(2.5) goes up) and -100, each of 2 x 12.8 / 32768 Angstroms.
    const double lfSecondScale = 2 * 12.8 / 32768.0;
    EXPECT_NEAR(pSecond->m_mxData[0][2] / lfSecondScale, 5.0, 1e-4);
    EXPECT_NEAR(pSecond->m_mxData[0][1] / lfSecondScale, 3.0, 1e-4);
    EXPECT_NEAR(pSecond->m_mxData[0][0] / lfSecondScale, -100.0, 1e-4);
}

TEST_F(SpizSpecsReaderTest, SpecsSamplesWrapInSixteenBitsAndTheRevisionScalesTheCurrent)
{
    SpecsImage_t image;
    image.iColumns = 2;
    image.iXSlope = 100;
    image.iRevision = 7;
    // Column 1 loses 1: -32768 - 1 wraps to 32767, stored as -32767; column 0 keeps its 0.
    image.arrSamples = {-32768, 0};
    const Read_t read = Read("scan.specs", SpecsFile({{1, 3}, {0, 0}}, {image}));
    ASSERT_EQ(read.iResult, GRAPH_READ_OK);
    CImageSTM* pImage = read.Image(0);
    EXPECT_DOUBLE_EQ(pImage->GetSetPoint().GetValue("nA"), 5.0 * 1000.0 / 100.0 / 10.0);
    const double lfScale = pImage->GetZAmplitude().GetValue("\xC5") / 32767.0;
    EXPECT_NEAR(pImage->m_mxData[0][1], -32767.0 * lfScale, 1e-9);
    EXPECT_NEAR(pImage->m_mxData[0][0], 0.0, 1e-9);
}

TEST_F(SpizSpecsReaderTest, DamagedSpecsFilesAreRefused)
{
    SpecsImage_t huge;
    huge.iRows = 32767;
    huge.iColumns = 32767;
    SpecsImage_t negative;
    negative.iRows = -1;
    ExpectRefused("scan.specs",
                  {
                      {"a block beyond the file",
                       SpecsFile({{1, 3}, {2, 9000}, {0, 0}}, {SpecsImage_t()}).substr(0, 200)},
                      {"32767 x 32767 samples", SpecsFile({{1, 3}, {0, 0}}, {huge})},
                      {"negative rows", SpecsFile({{1, 3}, {0, 0}}, {negative})},
                      {"a negative block",
                       SpecsFile({{1, 3}, {2, -5}, {0, 0}}, {}).substr(0, 18) + std::string(200, 'x')},
                  });
    // The images before a damaged block stay.
    const Read_t read = Read("scan.specs", SpecsFile({{1, 3}, {2, 90000}, {0, 0}}, {SpecsImage_t()}));
    EXPECT_EQ(read.iResult, GRAPH_READ_PARTIAL);
    EXPECT_EQ(read.arrGraphs.size(), 1U);
}
