#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/ForeignBytes.h"
#include "files/ForeignReadFixture.h"

using namespace foreign_bytes;

namespace
{
std::string ShimadzuFile(const std::string& keys, const std::vector<unsigned>& codes, bool bEscape = true)
{
    std::string bytes = "Shimadzu SPM File\r\n" + keys;
    if (bEscape)
        bytes += "\x1B end of header\r\n";
    for (unsigned code : codes)
        bytes += Le16(code);
    return bytes;
}

const std::string KEYS_2X3 = "SizeX: 2.5 nm\r\nSizeY: 4\r\nSizeZ: 100 nm\r\nOffsetX: 1 nm\r\nOffsetY: 2\r\n"
                             "PixelsX: 3\r\nPixelsY: 2\r\nPixelsZ: 65536\r\n";

class ShimadzuReaderTest : public ForeignReadFixture
{
};
} // namespace

TEST_F(ShimadzuReaderTest, RowsStandRightToLeftWithTheHeaderUnitsAndTheZSpan)
{
    const Read_t read = Read("scan.spm", ShimadzuFile(KEYS_2X3, {0, 1, 2, 3, 4, 65535}));
    ASSERT_EQ(read.iResult, GRAPH_READ_OK);
    CImageSTM* pImage = read.Image(0);
    ASSERT_NE(pImage, nullptr);
    ASSERT_EQ(pImage->GetRows(), 2);
    ASSERT_EQ(pImage->GetColumns(), 3);
    // The first code of a row is its last column; the values are the codes scaled to the span.
    const double lfScale = pImage->GetZAmplitude().GetValue("nm") / 65535.0;
    EXPECT_NEAR(pImage->m_mxData[0][2], 0.0, 1e-9);
    EXPECT_NEAR(pImage->m_mxData[0][0], 2 * lfScale, 1e-9);
    EXPECT_NEAR(pImage->m_mxData[1][0], 65535 * lfScale, 1e-9);
    // 65535 codes of 65536 levels over 100 nm: just under 100 nm.
    EXPECT_NEAR(pImage->GetZAmplitude().GetValue("nm"), 100.0 * 65535.0 / 65536.0, 1e-3);
    EXPECT_DOUBLE_EQ(pImage->GetXAmplitude().GetValue("nm"), 2.5);
    EXPECT_DOUBLE_EQ(pImage->GetYAmplitude().GetValue("nm"), 4000.0);
    EXPECT_DOUBLE_EQ(pImage->GetXOffset().GetValue("nm"), 1.0);
    EXPECT_DOUBLE_EQ(pImage->GetYOffset().GetValue("nm"), 2000.0);
    EXPECT_EQ(pImage->GetZCalibration().GetUnit(), "\xC5/V");
    EXPECT_EQ(pImage->GetComments(), "Converted from Shimadzu files");
    EXPECT_EQ(pImage->GetHeadType(), "STM");
}

TEST_F(ShimadzuReaderTest, TheUnitOfEachLineAndTheLevelsSetTheAmplitudes)
{
    struct Case_t
    {
        const char* pszSizeZ;
        const char* pszLevels;
        const char* pszUnit;
        double lfAmplitude;
        const char* pszCalibrationUnit;
    };
    // Codes 0 to 10.
    const Case_t cases[] = {
        {"SizeZ: 5 nA", "PixelsZ: 10", "nA", 5.0, "nm/V"},
        {"SizeZ: 2 V", "PixelsZ: 10", "V", 2.0, "nm/V"},
        {"SizeZ: 3 nN", "PixelsZ: 10", "nN", 3.0, "nm/V"},
        {"SizeZ: 1", "PixelsZ: 10", "\xB5m", 1.0, "\xC5/V"},
        // No levels count as one.
        {"SizeZ: 1 nm", "PixelsZ: 0", "nm", 10.0, "\xC5/V"},
        {"SizeZ: 1 nm", "", "nm", 10.0, "\xC5/V"},
    };
    for (const Case_t& c : cases)
    {
        const std::string keys =
            std::string(c.pszSizeZ) + "\r\nPixelsX: 2\r\nPixelsY: 1\r\n" + c.pszLevels + "\r\n";
        const Read_t read = Read("scan.spm", ShimadzuFile(keys, {0, 10}));
        ASSERT_EQ(read.iResult, GRAPH_READ_OK) << c.pszSizeZ;
        EXPECT_EQ(read.Image(0)->GetZAmplitude().GetUnit(), c.pszUnit) << c.pszSizeZ;
        EXPECT_NEAR(read.Image(0)->GetZAmplitude().GetValue(c.pszUnit), c.lfAmplitude, 1e-9) << c.pszSizeZ;
        EXPECT_EQ(read.Image(0)->GetZCalibration().GetUnit(), c.pszCalibrationUnit) << c.pszSizeZ;
    }
}

TEST_F(ShimadzuReaderTest, AHeaderWithoutEscapeTakesItsDataFromTheEndOfTheFile)
{
    const Read_t read = Read("scan.spm", ShimadzuFile("PixelsX: 1\r\nPixelsY: 1\r\n", {7}, false));
    ASSERT_EQ(read.iResult, GRAPH_READ_OK);
    EXPECT_EQ(read.Image(0)->GetRows(), 1);
}

TEST_F(ShimadzuReaderTest, DamagedFilesAreRefused)
{
    ExpectRefused(
        "scan.spm",
        {
            {"no size", ShimadzuFile("SizeX: 1\r\n", {1, 2})},
            {"zero columns", ShimadzuFile("PixelsX: 0\r\nPixelsY: 2\r\n", {1, 2})},
            {"negative rows", ShimadzuFile("PixelsX: 2\r\nPixelsY: -2\r\n", {1, 2})},
            {"more codes than bytes", ShimadzuFile("PixelsX: 4\r\nPixelsY: 4\r\n", {1, 2})},
            {"2^31 - 1 codes", ShimadzuFile("PixelsX: 2147483647\r\nPixelsY: 2147483647\r\n", {1, 2})},
            {"garbage", "Shimadzu SPM File\xff\xfe\x00\x01"},
        });
}
