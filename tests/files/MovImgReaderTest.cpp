#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/ImageMovie.h"
#include "files/ForeignBytes.h"
#include "files/ForeignReadFixture.h"

using namespace foreign_bytes;

namespace
{
// A MOV_IMG header of frames of rows x columns, then the samples.
std::string MovImg(int rows, int columns, int frames, const std::vector<int>& samples, int direction = 1)
{
    std::string bytes(512, '\0');
    bytes.replace(0, 7, "MOV_IMG");
    bytes.replace(10, 4, Le16(static_cast<unsigned>(rows)) + Le16(static_cast<unsigned>(columns)));
    bytes.replace(20, 4, Le16(40) + Le16(static_cast<unsigned>(-40)));
    bytes.replace(36, 4, LeFloat(2.0F));
    bytes.replace(156, 20,
                  LeFloat(75.0F) + LeFloat(300.0F) + LeFloat(200.0F) + LeFloat(500.0F) + LeFloat(2.0F));
    bytes.replace(176, 6, "frames");
    bytes.replace(268, 8, LeFloat(4000.0F) + LeFloat(0.3F));
    bytes.replace(324, 12,
                  Le16(static_cast<unsigned>(frames)) + Le16(0) + Le16(static_cast<unsigned>(direction)) +
                      Le16(0) + Le32(1250));
    bytes.replace(336, 10, "05-03-2001");
    bytes.replace(348, 11, "10:20:30.45");
    for (int sample : samples)
        bytes += Le16(static_cast<unsigned>(sample));
    return bytes;
}

class MovImgReaderTest : public ForeignReadFixture
{
};
} // namespace

TEST_F(MovImgReaderTest, AMovieKeepsItsFramesInTheFileWithItsHeader)
{
    const Read_t read = Read("scan.mov", MovImg(2, 2, 2, {1, 2, 3, 4, 5, 6, 7, 8}));
    ASSERT_EQ(read.iResult, GRAPH_READ_OK);
    ASSERT_EQ(read.arrGraphs.size(), 1u);
    auto* pMovie = dynamic_cast<CImageMovie*>(read.arrGraphs[0].get());
    ASSERT_NE(pMovie, nullptr);
    EXPECT_EQ(pMovie->GetNumberOfFrames(true), 2);
    EXPECT_EQ(pMovie->GetFrameRows(), 2);
    EXPECT_EQ(pMovie->GetFrameColumns(), 2);
    EXPECT_EQ(pMovie->GetDirection(), "Up");
    EXPECT_DOUBLE_EQ(pMovie->GetTotalTimeIn("s"), 12.5);
    const CDateTime start = pMovie->GetAcquisitionStartTime();
    EXPECT_EQ(start.GetDay(), 5);
    EXPECT_EQ(start.GetMonth(), 3);
    EXPECT_EQ(start.GetYear(), 2001);
    EXPECT_EQ(start.GetHour(), 10);
    EXPECT_EQ(start.GetMinute(), 20);
    EXPECT_EQ(start.GetSecond(), 30);
    EXPECT_EQ(start.GetMilliseconds(), 450);
    EXPECT_EQ(pMovie->GetAcquisitionChannel(), "Topography");
    EXPECT_NEAR(pMovie->GetZAmplitude().GetValue("\xC5"), 75.0, 1e-4);
    EXPECT_DOUBLE_EQ(pMovie->GetXAmplitude().GetValue("\xC5"), 300.0);
    EXPECT_DOUBLE_EQ(pMovie->GetSignalGain(), 4.0);
    EXPECT_EQ(pMovie->GetHeadType(), "STM");
    EXPECT_EQ(pMovie->GetSetPoint().GetUnit(), "nA");
    EXPECT_EQ(pMovie->GetComments(), "frames");
    EXPECT_EQ(pMovie->GetNumberOfFilters(), 1);
    EXPECT_TRUE(pMovie->HasFileStream());
    // The frames follow the header: frame 1 stands 4 samples above frame 0, and the frame matrix
    // holds each row mirrored.
    ASSERT_TRUE(pMovie->LoadFrame(0));
    const double lfFirst = pMovie->GetFrameValue(0, 0);
    ASSERT_TRUE(pMovie->LoadFrame(1));
    const double lfSecond = pMovie->GetFrameValue(0, 0);
    const double lfStep = lfSecond - pMovie->GetFrameValue(1, 0);
    ASSERT_NE(lfStep, 0.0);
    EXPECT_NEAR((lfSecond - lfFirst) / lfStep, 4.0, 1e-9);
}

TEST_F(MovImgReaderTest, TheFramesAreThoseTheFileHoldsWholeAndTheDirectionItsCode)
{
    struct Case_t
    {
        const char* pszName;
        int frames;
        std::size_t samples;
        int direction;
        int iFrames;
        const char* pszDirection;
    };
    const Case_t cases[] = {
        {"a frame cut short", 3, 10, 0, 2, "Down"},
        {"more samples than frames", 1, 8, 2, 1, "Down and Up"},
    };
    for (const Case_t& c : cases)
    {
        const Read_t read =
            Read("scan.mov", MovImg(2, 2, c.frames, std::vector<int>(c.samples, 3), c.direction));
        ASSERT_EQ(read.iResult, GRAPH_READ_OK) << c.pszName;
        auto* pMovie = dynamic_cast<CImageMovie*>(read.arrGraphs[0].get());
        ASSERT_NE(pMovie, nullptr) << c.pszName;
        EXPECT_EQ(pMovie->GetNumberOfFrames(true), c.iFrames) << c.pszName;
        EXPECT_EQ(pMovie->GetDirection(), c.pszDirection) << c.pszName;
    }
}

TEST_F(MovImgReaderTest, DamagedMoviesAreRefused)
{
    ExpectRefused("scan.mov", {
                                  {"no rows", MovImg(0, 2, 1, {1, 2})},
                                  {"negative columns", MovImg(2, -2, 1, {1, 2, 3, 4})},
                                  {"no frames", MovImg(2, 2, 0, {1, 2, 3, 4})},
                                  {"no whole frame", MovImg(2, 2, 1, {1, 2, 3})},
                                  {"sizes beyond the file", MovImg(32767, 32767, 32767, {1})},
                                  {"truncated header", MovImg(1, 1, 1, {1}).substr(0, 400)},
                              });
}
