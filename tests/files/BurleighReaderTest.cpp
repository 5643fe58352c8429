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

// The header keeps six significant digits of its measures.
#define EXPECT_HEADER_EQ(value, expected) EXPECT_NEAR(value, expected, 1e-5 * std::fabs(expected))

namespace
{
class BurleighReaderTest : public GraphsReadFixture
{
protected:
    int Read(const std::string& bytes) { return ReadFile("scan.img", bytes); }
};

std::string Heights(const std::vector<int>& values)
{
    std::string bytes;
    for (const int value : values)
        bytes += Le16(static_cast<unsigned>(value) & 0xFFFF);
    return bytes;
}

// The bitmap-like form: "BM6" with a size field that is not the file's length, the sizes at 18
// and 22, the heights at 54, the doubles at their fixed offsets.
std::string BurleighBitmap(int rows, int columns, const std::string& heights, double lfZScale = 0.5)
{
    std::string file(131338, '\0');
    const auto put = [&file](std::size_t at, const std::string& bytes)
    { file.replace(at, bytes.size(), bytes); };
    put(0, "BM6");
    put(18, Le32(static_cast<std::uint32_t>(rows)) + Le32(static_cast<std::uint32_t>(columns)));
    put(54, heights);
    put(131242, LeDouble(200.0) + LeDouble(100.0));
    put(131330, LeDouble(lfZScale));
    return file;
}

// The form of the float 3.1: sizes at 6 and 8, ranges at 22, the heights at the end.
std::string BurleighFloat(int rows, int columns, const std::string& heights)
{
    std::string file = "ffF@" + std::string(2, '\0') + Le16(static_cast<unsigned>(rows) & 0xFFFF) +
                       Le16(static_cast<unsigned>(columns) & 0xFFFF) + std::string(12, '\0') + Le32(3000) +
                       Le32(1500) + Le32(40) + std::string(10, '\x7F');
    return file + heights;
}
} // namespace

TEST_F(BurleighReaderTest, BothFormsStoreEachRowFromItsLastColumn)
{
    const std::string heights = Heights({1, 2, 3, -4, 5, 6});
    struct Case_t
    {
        const char* pszName;
        std::string file;
        const char* pszXYUnit;
        double lfXRange;
        double lfYRange;
        double lfZAmplitudeInAngstroms;
    };
    const Case_t cases[] = {
        // The Z amplitude is the span of 10 counts by the scale of 0.5 nm.
        {"bitmap", BurleighBitmap(2, 3, heights), "nm", 200, 100, 10 * 0.5 * 10},
        {"float 3.1", BurleighFloat(2, 3, heights), "\xC5", 3000, 1500, 40},
    };
    for (const Case_t& c : cases)
    {
        ASSERT_EQ(Read(c.file), GRAPH_READ_OK) << c.pszName;
        const CImageSTM* pImage = Image();
        ASSERT_NE(pImage, nullptr) << c.pszName;
        ASSERT_EQ(pImage->GetRows(), 2);
        ASSERT_EQ(pImage->GetColumns(), 3);
        const double lfScale = (pImage->GetMaximum() - pImage->GetMinimum()) / 10.0;
        const double expected[2][3] = {{3, 2, 1}, {6, 5, -4}};
        for (int r = 0; r < 2; ++r)
            for (int col = 0; col < 3; ++col)
                EXPECT_DOUBLE_EQ(pImage->m_mxData[r][col] / lfScale, expected[r][col]) << c.pszName;
        EXPECT_DOUBLE_EQ(pImage->GetXAmplitude().GetValue(c.pszXYUnit), c.lfXRange) << c.pszName;
        EXPECT_DOUBLE_EQ(pImage->GetYAmplitude().GetValue(c.pszXYUnit), c.lfYRange) << c.pszName;
        EXPECT_DOUBLE_EQ(pImage->GetZAmplitude().GetValue("\xC5"), c.lfZAmplitudeInAngstroms) << c.pszName;
        EXPECT_HEADER_EQ(pImage->GetZCalibrationInUnit("\xC5/V"),
                         c.lfZAmplitudeInAngstroms / (10 * 3.0 / 32768))
            << c.pszName;
        EXPECT_DOUBLE_EQ(pImage->GetXCalibrationInUnit("nm/V"), 100.0);
        EXPECT_EQ(pImage->GetHeadType(), "AFM");
        EXPECT_EQ(pImage->GetAcquisitionPrimaryChannel(), "Topography");
        EXPECT_EQ(pImage->GetComments(), "Converted from Burleigh files");
    }
    // A flat image spans no counts: 1 nm/V.
    ASSERT_EQ(Read(BurleighFloat(1, 2, Heights({7, 7}))), GRAPH_READ_OK);
    EXPECT_DOUBLE_EQ(Image()->GetZCalibrationInUnit("nm/V"), 1.0);
}

TEST_F(BurleighReaderTest, ABitmapWhoseSizeFieldIsItsLengthIsNoBurleighFile)
{
    std::string file = BurleighBitmap(2, 3, Heights({1, 2, 3, 4, 5, 6}));
    file.replace(2, 4, Le32(static_cast<std::uint32_t>(file.size())));
    Read(file);
    // Whatever the other rows make of it, it is no Burleigh image.
    EXPECT_TRUE(Image() == nullptr || Image()->GetComments() != "Converted from Burleigh files");
}

TEST_F(BurleighReaderTest, DamagedFilesAreRefused)
{
    std::string shortBitmap = BurleighBitmap(2, 3, Heights({1, 2, 3, 4, 5, 6}));
    shortBitmap.resize(131300);
    const struct
    {
        const char* pszName;
        std::string file;
    } cases[] = {
        {"bitmap without rows", BurleighBitmap(0, 3, "")},
        {"bitmap with negative columns", BurleighBitmap(2, -3, "")},
        {"bitmap of 2^31 - 1 rows", BurleighBitmap(0x7FFFFFFF, 0x7FFFFFFF, "")},
        {"bitmap heights beyond the end", BurleighBitmap(300, 300, "")},
        {"bitmap shorter than its trailer", shortBitmap},
        {"float form without columns", BurleighFloat(2, 0, Heights({1, 2}))},
        {"float form with negative rows", BurleighFloat(-2, 3, Heights({1, 2}))},
        {"float form heights beyond the end", BurleighFloat(0x7FFF, 0x7FFF, Heights({1, 2}))},
        {"float form cut in its header", std::string("ffF@\0\0\x02\0\x03\0", 10)},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Read(c.file), GRAPH_READ_UNREADABLE) << c.pszName;
        EXPECT_EQ(m_graphs.GetSize(), 0) << c.pszName;
    }
}
