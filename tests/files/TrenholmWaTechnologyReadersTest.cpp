#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/ImageSTM.h"
#include "files/ForeignBytes.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "files/GraphsReadFixture.h"
#include "foundation/DateTime.h"
#include "foundation/ImageHeader.h"
#include "foundation/ZoltStream.h"

using namespace foreign_bytes;

// The header keeps six significant digits of its measures.
#define EXPECT_HEADER_EQ(value, expected) EXPECT_NEAR(value, expected, 1e-5 * std::fabs(expected))

namespace
{
class StmMakersReadersTest : public GraphsReadFixture
{
protected:
    int Read(const std::string& bytes) { return ReadFile("scan.dat", bytes); }
};

std::vector<std::string> TrenholmHeader(const char* pszUnits = "Display Units: Angstrom")
{
    return {"Date: 1/2/1999",     "Time: 10:00",      "File: a.img",         "Image Date: 1/2/1999",
            "Image Time: 10:00",  "SetPoint: 1 0.5",  "Bias: -0.25",         "Distance in X: 0 400",
            "Distance in Y: 200", "Number Points: 3", "Description: a step", pszUnits};
}

std::string Trenholm(const std::vector<std::string>& header, const std::string& data)
{
    std::string file;
    for (const std::string& line : header)
        file += line + "\r\n";
    return file + data;
}
} // namespace

TEST_F(StmMakersReadersTest, ATrenholmImageIsRescaledToItsLargestMagnitude)
{
    ASSERT_EQ(Read(Trenholm(TrenholmHeader(), "1 2 3 \r\n4 5 6 \r\n\r\n99 99 99 \r\n")), GRAPH_READ_OK);
    const CImageSTM* pImage = Image();
    ASSERT_NE(pImage, nullptr);
    // The rows end at the empty line.
    ASSERT_EQ(pImage->GetRows(), 2);
    ASSERT_EQ(pImage->GetColumns(), 3);
    // 6 becomes 30000 and 3 15000, before the converter range scales them all alike.
    const double lfScale = (pImage->GetMaximum() - pImage->GetMinimum()) / (30000.0 - 5000.0);
    EXPECT_DOUBLE_EQ(pImage->m_mxData[1][2] / lfScale, 30000.0);
    EXPECT_DOUBLE_EQ(pImage->m_mxData[0][2] / lfScale, 15000.0);
    EXPECT_DOUBLE_EQ(pImage->m_mxData[0][0] / lfScale, 5000.0);
    EXPECT_DOUBLE_EQ(pImage->GetZAmplitude().GetValue("\xC5"), 5.0);
    EXPECT_HEADER_EQ(pImage->GetZCalibrationInUnit("\xC5/V"), 5.0 * 65536 / 6 / 25000.0);
    // The last number of each line.
    EXPECT_DOUBLE_EQ(pImage->GetXAmplitude().GetValue("\xC5"), 400.0);
    EXPECT_DOUBLE_EQ(pImage->GetYAmplitude().GetValue("\xC5"), 200.0);
    EXPECT_DOUBLE_EQ(pImage->GetSetPoint().GetValue("nA"), 0.5);
    EXPECT_DOUBLE_EQ(pImage->GetTopographyBias().GetValue("V"), -0.25);
    EXPECT_EQ(pImage->GetComments(), "Converted from Trenholm files a step");
    EXPECT_EQ(pImage->GetHeadType(), "STM");
    EXPECT_DOUBLE_EQ(pImage->GetSignalGain(), 100.0);
    EXPECT_DOUBLE_EQ(pImage->GetPreampGain().GetValue("mV/nA"), 1.0);

    // A negative peak: -8 and 4 give -30000 and 15000; other units are nm.
    ASSERT_EQ(Read(Trenholm(TrenholmHeader("Display Units: nanometre"), "-8 4")), GRAPH_READ_OK);
    ASSERT_NE(Image(), nullptr);
    const double lfNegativeScale = (Image()->GetMaximum() - Image()->GetMinimum()) / 45000.0;
    EXPECT_DOUBLE_EQ(Image()->m_mxData[0][0] / lfNegativeScale, -30000.0);
    EXPECT_DOUBLE_EQ(Image()->m_mxData[0][1] / lfNegativeScale, 15000.0);
    EXPECT_EQ(Image()->GetXAmplitude().GetUnit(), "nm");

    // An image of zeros has no peak: it stays 0 with 1 nm/V.
    ASSERT_EQ(Read(Trenholm(TrenholmHeader(), "0 0 \r\n")), GRAPH_READ_OK);
    ASSERT_NE(Image(), nullptr);
    EXPECT_EQ(Image()->m_mxData[0][1], 0.0);
    EXPECT_DOUBLE_EQ(Image()->GetZCalibrationInUnit("nm/V"), 1.0);
}

TEST_F(StmMakersReadersTest, TrenholmHeadersOutOfOrderOrWithoutDataAreRefused)
{
    std::vector<std::string> swapped = TrenholmHeader();
    std::swap(swapped[6], swapped[7]);
    std::vector<std::string> lower = TrenholmHeader();
    lower[5] = "setpoint: 1";
    std::vector<std::string> shorter = TrenholmHeader();
    shorter.pop_back();
    const struct
    {
        const char* pszName;
        std::string file;
    } cases[] = {
        {"two lines swapped", Trenholm(swapped, "1 2 \r\n")},
        {"a key in other letters", Trenholm(lower, "1 2 \r\n")},
        {"a header cut short", Trenholm(shorter, "")},
        {"no data line", Trenholm(TrenholmHeader(), "")},
        {"an empty first data line", Trenholm(TrenholmHeader(), "\r\n1 2 \r\n")},
        {"a first data line of no number", Trenholm(TrenholmHeader(), "none \r\n")},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Read(c.file), GRAPH_READ_UNREADABLE) << c.pszName;
        EXPECT_EQ(m_graphs.GetSize(), 0) << c.pszName;
    }
}

namespace
{
// A W.A. Technology file: the signature, the sixteen fields at 211, the image at the end.
std::string WaTechnology(std::vector<std::string> fields, const std::string& pixels)
{
    std::string file = "0TOPSystem W.A.Technology";
    file.resize(211, '\0');
    for (const std::string& field : fields)
        file += field;
    return file + std::string(8, '\x11') + pixels;
}

std::vector<std::string> WaFields(int rows, int columns)
{
    return {Le32(0),
            Le32(5),
            Le32(17),
            Le32(14),
            Le32(30),
            Le32(45),
            Le32(0),
            Le32(50000),
            Le32(25000),
            Le32(1234),
            Le32(static_cast<std::uint32_t>(columns)),
            Le32(static_cast<std::uint32_t>(rows)),
            Le32(400000),
            Le32(static_cast<std::uint32_t>(-250000)),
            Le32(1000),
            Le32(static_cast<std::uint32_t>(-2000))};
}
} // namespace

TEST_F(StmMakersReadersTest, AWaTechnologyImageTakesItsHeaderInItsUnits)
{
    std::vector<std::string> fields = WaFields(2, 3);
    // A blank byte of a field counts as a zero byte: 20 03 00 00 is 3 columns.
    fields[10] = std::string("\x03\x20\x20\x20", 4);
    const std::string pixels = Le16(1) + Le16(2) + Le16(3) + Le16(4) + Le16(5) + Le16(0xFFFE);
    ASSERT_EQ(Read(WaTechnology(fields, pixels)), GRAPH_READ_OK);
    const CImageSTM* pImage = Image();
    ASSERT_NE(pImage, nullptr);
    ASSERT_EQ(pImage->GetColumns(), 3);
    ASSERT_EQ(pImage->GetRows(), 2);
    const double lfScale = (pImage->GetMaximum() - pImage->GetMinimum()) / 7.0;
    const double expected[2][3] = {{3, 2, 1}, {-2, 5, 4}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_DOUBLE_EQ(pImage->m_mxData[r][c] / lfScale, expected[r][c]) << r << "," << c;
    EXPECT_DOUBLE_EQ(pImage->GetXAmplitude().GetValue("\xC5"), 500.0);
    EXPECT_DOUBLE_EQ(pImage->GetYAmplitude().GetValue("\xC5"), 250.0);
    EXPECT_DOUBLE_EQ(pImage->GetZAmplitude().GetValue("\xC5"), 12.34);
    EXPECT_HEADER_EQ(pImage->GetZCalibrationInUnit("\xC5/V"), 12.34 / (7 * 3.0 / 32768));
    EXPECT_DOUBLE_EQ(pImage->GetSetPoint().GetValue("nA"), 0.4);
    EXPECT_DOUBLE_EQ(pImage->GetTopographyBias().GetValue("mV"), -250.0);
    EXPECT_DOUBLE_EQ(pImage->GetXOffset().GetValue("\xC5"), 10.0);
    EXPECT_DOUBLE_EQ(pImage->GetYOffset().GetValue("\xC5"), -20.0);
    EXPECT_EQ(pImage->GetHeadType(), "STM");
    EXPECT_EQ(pImage->GetComments(), "Converted from W.A. Technology files");
    // A year of 0 is 1971.
    const CDateTime time = pImage->GetAcquisitionTime();
    EXPECT_EQ(time.GetYear(), 1971);
    EXPECT_EQ(time.GetMonth(), 5);
    EXPECT_EQ(time.GetDay(), 17);
    EXPECT_EQ(time.GetMinute(), 30);
}

TEST_F(StmMakersReadersTest, DamagedWaTechnologyFilesAreRefused)
{
    const struct
    {
        const char* pszName;
        std::string file;
    } cases[] = {
        {"no rows", WaTechnology(WaFields(0, 3), Le16(1))},
        {"negative columns", WaTechnology(WaFields(2, -3), Le16(1))},
        {"counts of 2^31 - 1", WaTechnology(WaFields(0x7FFFFFFF, 0x7FFFFFFF), Le16(1))},
        {"an image longer than the file", WaTechnology(WaFields(100, 100), Le16(1))},
        {"a header cut short", std::string("0TOPSystem W.A.Technology") + std::string(200, '\0')},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Read(c.file), GRAPH_READ_UNREADABLE) << c.pszName;
        EXPECT_EQ(m_graphs.GetSize(), 0) << c.pszName;
    }
}
