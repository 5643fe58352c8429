#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/ImageMovie.h"
#include "files/ForeignBytes.h"
#include "files/ForeignReadFixture.h"
#include "files/MovImgBytes.h"

using namespace foreign_bytes;
using movimg_bytes::MovImg;

namespace
{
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
    // Titled after its file and the size of its frames, the file name followed by " ()".
    const CString title = pMovie->GetTitle();
    EXPECT_NE(title.Find("/scan.mov () (30.0nm x 20.0nm)"), -1) << title.GetString();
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
