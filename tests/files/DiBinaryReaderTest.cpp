#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/ForeignBytes.h"
#include "files/ForeignReadFixture.h"

using namespace foreign_bytes;

namespace
{
// An "@" entry: its name padded to 18 bytes, the skipped bytes and the double.
std::string Entry(const std::string& name, int skip, double value)
{
    std::string entry = "@" + name;
    entry.resize(19, ' ');
    return entry + std::string(static_cast<std::size_t>(skip), '.') + LeDouble(value);
}

std::string Samples(const std::vector<int>& values)
{
    std::string bytes;
    for (int value : values)
        bytes += Le16(static_cast<unsigned>(value));
    return bytes;
}

// A kind-"H" file: rows and columns, entries from 300, the header end, the scan size at 6804 and
// the images after 6808.
std::string KindH(int rows, int columns, const std::string& entries, const std::string& images)
{
    std::string bytes(6808, '\0');
    bytes.replace(0, 4, Le32(1320540));
    bytes[6] = 'H';
    bytes.replace(191, 4, Le32(static_cast<std::uint32_t>(columns)));
    bytes.replace(197, 4, Le32(static_cast<std::uint32_t>(rows)));
    bytes.replace(300, entries.size(), entries);
    bytes.replace(1393, 4, Le32(1200));
    bytes.replace(6804, 4, LeFloat(250.0F));
    return bytes + images;
}

class DiBinaryReaderTest : public ForeignReadFixture
{
};
} // namespace

TEST_F(DiBinaryReaderTest, EachImageAtTheEndTakesTheScaleEntryOfItsRank)
{
    const std::string entries = Entry("Sens. Zscan", 7, 2.0) + Entry("Z scale Height", 31, 3.0) +
                                Entry("Sens. Phase", 7, 10.0) + Entry("Z scale Phase xyz", 33, 0.5);
    // Two images of 2 x 3 after 4 bytes that belong to neither.
    const Read_t read =
        Read("scan.di",
             KindH(2, 3, entries, "junk" + Samples({1, 2, 3, 4, 5, -6}) + Samples({0, 100, 0, 0, 0, 50})));
    ASSERT_EQ(read.iResult, GRAPH_READ_OK);
    ASSERT_EQ(read.arrGraphs.size(), 2u);
    CImageSTM* pHeight = read.Image(0);
    ASSERT_NE(pHeight, nullptr);
    ASSERT_EQ(pHeight->GetRows(), 2);
    ASSERT_EQ(pHeight->GetColumns(), 3);
    // (max - min) x 3 x 2 / 65536 x 32767 / 6, in nm.
    const double lfHeight = 11.0 * 6.0 / 65536.0 * 32767.0 / 6.0;
    EXPECT_NEAR(pHeight->GetZAmplitude().GetValue("nm"), lfHeight, lfHeight * 1e-5);
    const double lfFactor = lfHeight / 11.0;
    // Each row stands from its last column to its first.
    EXPECT_NEAR(pHeight->m_mxData[0][2], 1.0 * lfFactor, 1e-5);
    EXPECT_NEAR(pHeight->m_mxData[0][0], 3.0 * lfFactor, 1e-5);
    EXPECT_NEAR(pHeight->m_mxData[1][0], -6.0 * lfFactor, 1e-5);
    EXPECT_EQ(pHeight->GetAcquisitionChannel(), "Topography");
    EXPECT_DOUBLE_EQ(pHeight->GetXAmplitude().GetValue("nm"), 250.0);
    EXPECT_EQ(pHeight->GetHeadType(), "AFM");
    CImageSTM* pPhase = read.Image(1);
    ASSERT_NE(pPhase, nullptr);
    EXPECT_EQ(pPhase->GetAcquisitionChannel(), "Phase");
    EXPECT_EQ(pPhase->GetZUnit(), "V");
    const double lfPhase = 100.0 * 5.0 / 65536.0 * 32767.0 / 100.0;
    EXPECT_NEAR(pPhase->GetZAmplitude().GetValue("V"), lfPhase, lfPhase * 1e-5);
    EXPECT_DOUBLE_EQ(pPhase->GetZCalibrationInUnit("nm/V"), 1.0);

    // The detector announces more images, counted from byte 201: the images the file holds are
    // still the whole read.
    const Read_t announced = Read("scan.di", KindH(2, 3, entries, Samples({1, 2, 3, 4, 5, -6})));
    EXPECT_EQ(announced.iResult, GRAPH_READ_OK);
    EXPECT_EQ(announced.arrGraphs.size(), 1u);
}

TEST_F(DiBinaryReaderTest, OtherKindsHoldTwoSquareImagesAndUnscaledOnesAreNotRecognized)
{
    struct Case_t
    {
        const char* pszName;
        char kind;
        int scanSizeAt;
    };
    const Case_t cases[] = {{"tab", '\t', 2552}, {"other", 'x', 4620}};
    for (const Case_t& c : cases)
    {
        std::string bytes(5000, '\0');
        bytes.replace(0, 4, Le32(1320540));
        bytes[6] = c.kind;
        bytes.replace(110, 4, Le32(5000));
        bytes.replace(static_cast<std::size_t>(c.scanSizeAt), 4, LeFloat(80.0F));
        // 37 bytes beyond the header: 9 values, so two images of 2 x 2 and one byte left over.
        bytes += "x" + Samples({1, 2, 3, 4, 0, 0, 0, 0, 7, 8, 9, 10}).substr(2);
        const Read_t read = Read("scan.di", bytes);
        ASSERT_EQ(read.iResult, GRAPH_READ_OK) << c.pszName;
        ASSERT_EQ(read.arrGraphs.size(), 2u) << c.pszName;
        for (std::size_t i = 0; i < 2; ++i)
        {
            CImageSTM* pImage = read.Image(i);
            ASSERT_NE(pImage, nullptr) << c.pszName;
            EXPECT_EQ(pImage->GetRows(), 2) << c.pszName;
            EXPECT_EQ(pImage->GetColumns(), 2) << c.pszName;
            EXPECT_EQ(pImage->GetAcquisitionChannel(), "Not recognized") << c.pszName;
            EXPECT_EQ(pImage->GetZUnit(), "a.u.") << c.pszName;
            EXPECT_DOUBLE_EQ(pImage->GetXAmplitude().GetValue("nm"), 80.0) << c.pszName;
        }
    }
}

TEST_F(DiBinaryReaderTest, AnImageOfZerosHasNoHeightAndDamagedFilesAreRefused)
{
    const Read_t zeros = Read("scan.di", KindH(1, 2, Entry("Z scale Height", 31, 3.0), Samples({0, 0})));
    ASSERT_EQ(zeros.iResult, GRAPH_READ_OK);
    ASSERT_NE(zeros.Image(0), nullptr);
    EXPECT_DOUBLE_EQ(zeros.Image(0)->GetZAmplitude().GetValue("nm"), 0.0);

    std::string headerBeyond(200, '\0');
    headerBeyond.replace(0, 4, Le32(1320540));
    headerBeyond[6] = 'x';
    headerBeyond.replace(110, 4, Le32(0x7FFFFFFF));
    std::string negativeEnd = headerBeyond;
    negativeEnd.replace(110, 4, Le32(0xFFFFFF00));
    ExpectRefused("scan.di", {
                                 {"no rows", KindH(0, 3, "", Samples({1, 2, 3}))},
                                 {"negative rows", KindH(-2, -3, "", Samples({1, 2, 3, 4, 5, 6}))},
                                 {"2^31 - 1 columns", KindH(1, 0x7FFFFFFF, "", Samples({1, 2}))},
                                 {"no whole image", KindH(2, 3, "", Samples({1, 2, 3}))},
                                 {"header end beyond the file", headerBeyond},
                                 {"negative header end", negativeEnd},
                                 {"truncated", KindH(1, 1, "", "").substr(0, 150)},
                             });
}
