#include <gtest/gtest.h>

#include <string>

#include "files/ForeignReadFixture.h"
#include "foundation/ImageHeader.h"

namespace
{
std::string NtMdtText(const std::string& keys, const std::string& rows)
{
    return "File Format = ASCII\r\n" + keys + "Start of Data:\r\n" + rows;
}

class NtMdtAsciiReaderTest : public ForeignReadFixture
{
};
} // namespace

TEST_F(NtMdtAsciiReaderTest, RowsStandRightToLeftCutToWholeValuesTimesTheDataScale)
{
    const Read_t read =
        Read("scan.txt", NtMdtText("NX = 3\r\nNY = 3\r\nUnit X = Angstrom\r\nScale X = 0,5\r\n"
                                   "Unit Y = nm\r\nScale Y = 2\r\nUnit Data = nm\r\n"
                                   "Scale Data = 2\r\n",
                                   "1\t2\t3\r\n12.7\t\t-1.9\tjunk\r\n"));
    ASSERT_EQ(read.iResult, GRAPH_READ_OK);
    CImageSTM* pImage = read.Image(0);
    ASSERT_NE(pImage, nullptr);
    ASSERT_EQ(pImage->GetRows(), 3);
    ASSERT_EQ(pImage->GetColumns(), 3);
    // 1, 2, 3 show as 3, 2, 1 from left to right.
    EXPECT_NEAR(pImage->m_mxData[0][0], 6.0, 1e-5);
    EXPECT_NEAR(pImage->m_mxData[0][2], 2.0, 1e-5);
    // 12.7 is cut to 12 before the scale; a run of tabs parts two fields only.
    EXPECT_NEAR(pImage->m_mxData[1][2], 24.0, 1e-5);
    EXPECT_NEAR(pImage->m_mxData[1][1], -2.0, 1e-5);
    EXPECT_NEAR(pImage->m_mxData[1][0], 0.0, 1e-5);
    // The missing third row stays 0.
    EXPECT_NEAR(pImage->m_mxData[2][1], 0.0, 1e-5);
    EXPECT_EQ(pImage->GetXAmplitude().GetUnit(), "\xC5");
    EXPECT_DOUBLE_EQ(pImage->GetXAmplitude().GetValue("\xC5"), 1.5);
    EXPECT_DOUBLE_EQ(pImage->GetYAmplitude().GetValue("nm"), 6.0);
    EXPECT_EQ(pImage->GetZUnit(), "nm");
    EXPECT_NEAR(pImage->GetZAmplitude().GetValue("nm"), 26.0, 26e-5);
    const double lfZCalibration = 260.0 / (26.0 * 3.0 / 32768.0);
    EXPECT_NEAR(pImage->GetZCalibrationInUnit("\xC5/V"), lfZCalibration, lfZCalibration * 1e-5);
    EXPECT_DOUBLE_EQ(pImage->GetXCalibrationInUnit("nm/V"), 100.0);
    EXPECT_EQ(pImage->GetHeadType(), "AFM");
}

TEST_F(NtMdtAsciiReaderTest, AScaleLineOfNoAxisScalesTheAxisLastNamed)
{
    struct Case_t
    {
        const char* pszName;
        std::string keys;
        double lfXAmplitude;
        double lfValue;
    };
    const Case_t cases[] = {
        {"before any axis: X", "Scale = 3\r\n", 6.0, 5.0},
        {"after Unit Data", "Unit Data = V\r\nScale = 3\r\n", 2.0, 15.0},
        {"after Scale Y then Scale X", "Scale Y = 7\r\nScale X = 4\r\nScale = 5\r\n", 10.0, 5.0},
    };
    for (const Case_t& c : cases)
    {
        const Read_t read = Read("scan.txt", NtMdtText("NX 2\r\nNY 1\r\n" + c.keys, "5\t5\r\n"));
        ASSERT_EQ(read.iResult, GRAPH_READ_OK) << c.pszName;
        CImageSTM* pImage = read.Image(0);
        ASSERT_NE(pImage, nullptr) << c.pszName;
        EXPECT_DOUBLE_EQ(pImage->GetXAmplitude().GetValue(""), c.lfXAmplitude) << c.pszName;
        EXPECT_NEAR(pImage->m_mxData[0][0], c.lfValue, 1e-5 * c.lfValue) << c.pszName;
    }
    // A flat image of a data unit that is no length keeps 1 nm/V.
    const Read_t flat = Read("scan.txt", NtMdtText("NX 2\r\nNY 1\r\nUnit Data = V\r\n", "5\t5\r\n"));
    ASSERT_NE(flat.Image(0), nullptr);
    EXPECT_DOUBLE_EQ(flat.Image(0)->GetZCalibrationInUnit("nm/V"), 1.0);
}

TEST_F(NtMdtAsciiReaderTest, DamagedFilesAreRefused)
{
    ExpectRefused("scan.txt", {
                                  {"no Start of Data", "File Format = ASCII\r\nNX 2\r\nNY 2\r\n1\t2\r\n"},
                                  {"Units line", NtMdtText("Units = nm\r\nNX 1\r\nNY 1\r\n", "1\r\n")},
                                  {"unit without =", NtMdtText("NX 1\r\nNY 1\r\nUnit X nm\r\n", "1\r\n")},
                                  {"no NX", NtMdtText("NY 1\r\n", "1\r\n")},
                                  {"NY 0", NtMdtText("NX 1\r\nNY 0\r\n", "1\r\n")},
                                  {"negative NX", NtMdtText("NX -4\r\nNY 1\r\n", "1\r\n")},
                                  {"2^31 - 1 rows", NtMdtText("NX 1\r\nNY 2147483647\r\n", "1\r\n")},
                                  {"beyond the text", NtMdtText("NX 100\r\nNY 100\r\n", "1\t2\r\n")},
                                  {"garbage", "File Format = ASCII\x01\xFF\xFE"},
                              });
}
