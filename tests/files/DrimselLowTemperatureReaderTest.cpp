#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/ImageSTM.h"
#include "files/ForeignBytes.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "files/GraphsReadFixture.h"
#include "foundation/ZoltStream.h"

using namespace foreign_bytes;

namespace
{
class DrimselLowTemperatureReaderTest : public GraphsReadFixture
{
protected:
    int Read(const std::string& bytes) { return ReadFile("scan.qrl", bytes); }
};

std::string LowTemperature(const std::vector<std::string>& lines, const std::vector<int>& samples,
                           const std::string& gap = "")
{
    // The signature the format table knows these files by.
    std::string file = "FHI_OF_4 header\r\n";
    for (const std::string& line : lines)
        file += line + "\r\n";
    file += gap;
    for (const int sample : samples)
        file += Le16(static_cast<unsigned>(sample) & 0xFFFF);
    return file;
}
} // namespace

TEST_F(DrimselLowTemperatureReaderTest, TheSamplesAtTheEndAreTurnedBy180Degrees)
{
    const std::vector<std::string> lines = {
        " LINES= 2",         " LINE_SAMPLES= 3",    "IMAGE_X_SIZE= 120.5",  "IMAGE_Y_SIZE= 60",
        "IMAGE_Z_SIZE= 8",   "TUNNEL_CURRENT= 500", "TUNNEL_VOLTAGE= -300", "SCAN_X_OFFSET= 12.7",
        "SCAN_Y_OFFSET= -4", "SCAN_MODE= 1",        "ENDING= no",           "END",
    };
    // Bytes between the header and the data are ignored.
    ASSERT_EQ(Read(LowTemperature(lines, {1, 2, 3, 4, 5, -6}, "free text between")), GRAPH_READ_OK);
    const CImageSTM* pImage = Image();
    ASSERT_NE(pImage, nullptr);
    ASSERT_EQ(pImage->GetRows(), 2);
    ASSERT_EQ(pImage->GetColumns(), 3);
    const double lfScale = (pImage->GetMaximum() - pImage->GetMinimum()) / 11.0;
    const double expected[2][3] = {{-6, 5, 4}, {3, 2, 1}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_DOUBLE_EQ(pImage->m_mxData[r][c] / lfScale, expected[r][c]) << r << "," << c;
    EXPECT_DOUBLE_EQ(pImage->GetXAmplitude().GetValue("\xC5"), 120.5);
    EXPECT_DOUBLE_EQ(pImage->GetYAmplitude().GetValue("\xC5"), 60);
    EXPECT_DOUBLE_EQ(pImage->GetZAmplitude().GetValue("\xC5"), 8);
    // 500 codes a decade below 100 nA.
    EXPECT_NEAR(pImage->GetSetPoint().GetValue("nA"), 10.0, 1e-4);
    EXPECT_DOUBLE_EQ(pImage->GetTopographyBias().GetValue("mV"), -300);
    // Offsets are integers.
    EXPECT_DOUBLE_EQ(pImage->GetXOffset().GetValue("\xC5"), 12);
    EXPECT_DOUBLE_EQ(pImage->GetYOffset().GetValue("\xC5"), -4);
    EXPECT_EQ(pImage->GetAcquisitionChannel(), "Channel 1");
    EXPECT_EQ(pImage->GetComments(), "Converted from Drimsel Low Temperature files");
    EXPECT_EQ(pImage->GetHeadType(), "STM");
}

TEST_F(DrimselLowTemperatureReaderTest, KeysAndEndLines)
{
    struct Case_t
    {
        const char* pszName;
        std::vector<std::string> lines;
        int iResult;
        int rows;
    };
    const Case_t cases[] = {
        // Without its blank LINES is no key: no rows.
        {"LINES without its blank", {"LINES= 1", " LINE_SAMPLES= 2", "END"}, GRAPH_READ_UNREADABLE, 0},
        {"an end line of four characters", {" LINES= 1", " LINE_SAMPLES= 2", "END!"}, GRAPH_READ_OK, 1},
        {"a longer line beginning END",
         {" LINES= 1", " LINE_SAMPLES= 2", "ENDS", "END_OF=1", "END"},
         GRAPH_READ_OK,
         1},
        {"no end line", {" LINES= 1", " LINE_SAMPLES= 2", "ENDING"}, GRAPH_READ_UNREADABLE, 0},
        {"negative lines", {" LINES= -1", " LINE_SAMPLES= 2", "END"}, GRAPH_READ_UNREADABLE, 0},
        {"lines of 2^31 - 1",
         {" LINES= 2147483647", " LINE_SAMPLES= 2147483647", "END"},
         GRAPH_READ_UNREADABLE,
         0},
        {"samples beyond the end", {" LINES= 100", " LINE_SAMPLES= 100", "END"}, GRAPH_READ_UNREADABLE, 0},
    };
    for (const Case_t& c : cases)
    {
        EXPECT_EQ(Read(LowTemperature(c.lines, {7, 9})), c.iResult) << c.pszName;
        ASSERT_EQ(m_graphs.GetSize(), c.rows > 0 ? 1 : 0) << c.pszName;
        if (c.rows > 0)
        {
            EXPECT_EQ(Image()->GetRows(), c.rows) << c.pszName;
        }
    }
    // A scan mode of 2 names no channel; no current code is 1 nA.
    ASSERT_EQ(Read(LowTemperature({" LINES= 1", " LINE_SAMPLES= 2", "SCAN_MODE= 2", "END"}, {7, 9})),
              GRAPH_READ_OK);
    EXPECT_EQ(Image()->GetAcquisitionChannel(), "");
    EXPECT_NEAR(Image()->GetSetPoint().GetValue("nA"), 1.0, 1e-6);
    ASSERT_EQ(Read(LowTemperature({" LINES= 1", " LINE_SAMPLES= 2", "SCAN_MODE= 0", "END"}, {7, 9})),
              GRAPH_READ_OK);
    EXPECT_EQ(Image()->GetAcquisitionChannel(), "Topography");
}
