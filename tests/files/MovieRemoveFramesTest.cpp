#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/MovieFiles.h"
#include "common/NativeFileTest.h"
#include "data/ImageMovie.h"
#include "foundation/ImageHeader.h"

namespace
{
class MovieRemoveFramesTest : public NativeFileTest
{
protected:
    // Ten frames 1 s apart with the bias ramped from 1 V to 2 V, unless bRamp is false.
    std::unique_ptr<CImageMovie> Movie(bool bRamp = true)
    {
        MovieFile_t file;
        file.iRows = 1;
        file.iColumns = 2;
        for (int f = 0; f < 10; ++f)
            file.frames.push_back({1.0 * f, 2.0 * f});
        file.strGeneralLines = "    Total Time: 9 s\r\n";
        file.strOtherSections =
            std::string("\r\n[Parameters Evolution]\r\n\r\n    Initial Bias: 1 V\r\n    Final Bias: ") +
            (bRamp ? "2" : "1") + " V\r\n";
        return ReadMovieFile(m_folder.WriteFile(bRamp ? "ramp.mpp" : "flat.mpp", MovieBytes(file)));
    }
    static double Bias(const CImageMovie& movie, const char* pszKey)
    {
        return movie.GetHeader()->GetMeasure("Parameters Evolution", pszKey).GetValue("V");
    }
};

TEST_F(MovieRemoveFramesTest, TheTailGoesAndTheFinalBiasIsThatOfTheLastFrameKept)
{
    auto pMovie = Movie();
    ASSERT_TRUE(pMovie);
    ASSERT_TRUE(pMovie->RemoveFrames(3, CImageMovie::REMOVE_TO_LAST));
    EXPECT_EQ(pMovie->GetNumberOfFrames(true), 3);
    EXPECT_EQ(pMovie->GetNumberOfFrames(false), 3);
    // The header keeps measures to six digits.
    EXPECT_NEAR(Bias(*pMovie, "Final Bias"), 1.0 + 2.0 / 9.0, 1e-5);
    EXPECT_DOUBLE_EQ(Bias(*pMovie, "Initial Bias"), 1.0);
}

TEST_F(MovieRemoveFramesTest, TheHeadGoesAndTheInitialBiasIsThatOfTheFirstFrameKept)
{
    auto pMovie = Movie();
    ASSERT_TRUE(pMovie);
    ASSERT_TRUE(pMovie->RemoveFrames(3, CImageMovie::REMOVE_FROM_FIRST));
    EXPECT_EQ(pMovie->GetFirstFrame(true), 4);
    EXPECT_EQ(pMovie->GetNumberOfFrames(false), 6);
    EXPECT_NEAR(Bias(*pMovie, "Initial Bias"), 1.0 + 4.0 / 9.0, 1e-5);
    EXPECT_DOUBLE_EQ(Bias(*pMovie, "Final Bias"), 2.0);
    ASSERT_TRUE(pMovie->LoadFrame(pMovie->GetFirstFrame(false)));
    EXPECT_EQ(LoadedFrame(*pMovie), (std::vector<double>{4.0, 8.0}));
}

TEST_F(MovieRemoveFramesTest, OneFrameGoesAndTheCurrentFrameStaysInTheMovie)
{
    auto pMovie = Movie();
    ASSERT_TRUE(pMovie);
    pMovie->SetCurrentFrame(9, TRUE);
    ASSERT_TRUE(pMovie->RemoveFrames(9, CImageMovie::REMOVE_CURRENT));
    EXPECT_FALSE(pMovie->IsFrameEnabled(9));
    EXPECT_EQ(pMovie->GetNumberOfFrames(false), 9);
    EXPECT_EQ(pMovie->GetCurrentFrame(TRUE), 8) << "the new last frame";
    EXPECT_NEAR(Bias(*pMovie, "Final Bias"), 1.0 + 8.0 / 9.0, 1e-5)
        << "the ramp ends with the new last frame";
}

TEST_F(MovieRemoveFramesTest, NoRemovalLeavesAnEmptyMovieAndAFlatRampStays)
{
    auto pMovie = Movie();
    ASSERT_TRUE(pMovie);
    for (const auto& [iPosition, iMode] :
         {std::pair{0, CImageMovie::REMOVE_TO_LAST}, std::pair{9, CImageMovie::REMOVE_FROM_FIRST},
          std::pair{10, 0}, std::pair{-1, 0}, std::pair{2, 3}})
        EXPECT_FALSE(pMovie->RemoveFrames(iPosition, iMode)) << iPosition << " " << iMode;
    EXPECT_EQ(pMovie->GetNumberOfFrames(false), 10);

    auto pFlat = Movie(false);
    ASSERT_TRUE(pFlat);
    ASSERT_TRUE(pFlat->RemoveFrames(3, CImageMovie::REMOVE_FROM_FIRST));
    ASSERT_TRUE(pFlat->RemoveFrames(2, CImageMovie::REMOVE_TO_LAST));
    EXPECT_DOUBLE_EQ(Bias(*pFlat, "Initial Bias"), 1.0);
    EXPECT_DOUBLE_EQ(Bias(*pFlat, "Final Bias"), 1.0);
    EXPECT_EQ(pFlat->GetNumberOfFrames(false), 2);
    ASSERT_TRUE(pFlat->RemoveFrames(0, CImageMovie::REMOVE_CURRENT));
    EXPECT_FALSE(pFlat->RemoveFrames(0, CImageMovie::REMOVE_CURRENT)) << "the last frame stays";
}
} // namespace

namespace
{
TEST_F(MovieRemoveFramesTest, EveryFrameKeptShowsTheBiasAndSetPointItWasTakenAt)
{
    struct Case_t
    {
        int iPosition;
        int iMode;
        double lfTotalTime;
    };
    // The last frame alone, one in the middle, the tail and the head.
    for (const Case_t& c :
         {Case_t{9, CImageMovie::REMOVE_CURRENT, 8.0}, Case_t{4, CImageMovie::REMOVE_CURRENT, 9.0},
          Case_t{3, CImageMovie::REMOVE_TO_LAST, 2.0}, Case_t{3, CImageMovie::REMOVE_FROM_FIRST, 5.0}})
    {
        SCOPED_TRACE(testing::Message() << "position " << c.iPosition << " mode " << c.iMode);
        auto pMovie = Movie();
        ASSERT_TRUE(pMovie);
        pMovie->GetHeader()->SetString("Parameters Evolution", "Initial Set Point", "0.1 nA");
        pMovie->GetHeader()->SetString("Parameters Evolution", "Final Set Point", "1 nA");
        ASSERT_TRUE(pMovie->RemoveFrames(c.iPosition, c.iMode));
        EXPECT_NEAR(pMovie->GetTotalTimeIn("s"), c.lfTotalTime, 1e-9) << "the time of the last frame kept";
        for (int f = pMovie->GetFirstFrame(true); f < pMovie->GetNumberOfFrames(true); ++f)
            if (pMovie->IsFrameEnabled(f))
            {
                EXPECT_NEAR(pMovie->GetBiasAtFrame(f).GetValue("V"), 1.0 + f / 9.0, 1e-5) << f;
                EXPECT_NEAR(pMovie->GetSetPointAtFrame(f).GetValue("nA"), 0.1 + 0.1 * f, 1e-5) << f;
            }
    }
}
} // namespace

namespace
{
TEST_F(MovieRemoveFramesTest, AMovieOfImagesWithoutFrameTimesKeepsItsTotalTime)
{
    // As a movie made of open images holds its times: frame 0 at 0 s and the total time.
    MovieFile_t file;
    file.iRows = 1;
    file.iColumns = 2;
    for (int f = 0; f < 5; ++f)
        file.frames.push_back({1.0 * f, 2.0 * f});
    file.strGeneralLines = "    Total Time: 10 s\r\n";
    file.strOtherSections = "\r\n[Frames Synchronization]\r\n\r\n    Frame 0000: 0 s\r\n";
    for (const int iMode :
         {CImageMovie::REMOVE_CURRENT, CImageMovie::REMOVE_TO_LAST, CImageMovie::REMOVE_FROM_FIRST})
    {
        auto pMovie = ReadMovieFile(m_folder.WriteFile("images.mpp", MovieBytes(file)));
        ASSERT_TRUE(pMovie);
        ASSERT_TRUE(pMovie->RemoveFrames(iMode == CImageMovie::REMOVE_FROM_FIRST ? 1 : 4, iMode));
        EXPECT_DOUBLE_EQ(pMovie->GetTotalTimeIn("s"), 10.0) << iMode;
    }
}
} // namespace
