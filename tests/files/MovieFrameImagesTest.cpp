#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/MovieFiles.h"
#include "common/NativeFileTest.h"
#include "data/ImageMovie.h"
#include "data/ImageSTM.h"
#include "data/ImageSpectroscopyImaging.h"
#include "files/GraphReader.h"
#include "files/NativeGraphExtraction.h"
#include "foundation/DateTime.h"
#include "foundation/ImageHeader.h"
#include "foundation/MultipleDataExtraction.h"
#include "foundation/ZoltStream.h"

namespace
{
class MovieFrameImagesTest : public NativeFileTest
{
protected:
    // Frames of 2 x 3 cells, file value 100 f + 10 r + c, with more header lines.
    std::unique_ptr<CImageMovie> Movie(const char* name, int iFrames, const std::string& generalLines = "",
                                       const std::string& otherSections = "")
    {
        MovieFile_t file;
        file.iRows = 2;
        file.iColumns = 3;
        for (int f = 0; f < iFrames; ++f)
        {
            std::vector<double> frame;
            for (int r = 0; r < 2; ++r)
                for (int c = 0; c < 3; ++c)
                    frame.push_back(100.0 * f + 10.0 * r + c);
            file.frames.push_back(frame);
        }
        file.strGeneralLines = generalLines;
        file.strOtherSections = otherSections;
        return ReadMovieFile(m_folder.WriteFile(name, MovieBytes(file)));
    }
};

TEST_F(MovieFrameImagesTest, AFrameImageHoldsTheFrameInItsOwnOrderWithoutTheMovieItems)
{
    auto pMovie =
        Movie("items.mpp", 3, "    Total Time: 2 s\r\n    Delay between frames: 1 s\r\n",
              "\r\n[Miscellaneous]\r\n\r\n    Continuous Scan: Yes\r\n    Fast Direction: Forward\r\n"
              "\r\n[Parameters Evolution]\r\n\r\n    Initial Bias: 1 V\r\n    Final Bias: 3 V\r\n");
    ASSERT_TRUE(pMovie);
    std::unique_ptr<CImageSTM> pImage = pMovie->GetFrameImage(1, FALSE, "one", "");
    ASSERT_TRUE(pImage);
    ASSERT_EQ(pImage->GetRows(), 2);
    ASSERT_EQ(pImage->GetColumns(), 3);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(pImage->m_mxData[r][c], 100.0 + 10.0 * r + c) << r << " " << c;
    EXPECT_EQ(pImage->GetMaximum(), 112.0);
    EXPECT_EQ(pImage->GetMinimum(), 100.0);
    EXPECT_EQ(pImage->GetTitle(), CString("one"));
    CImageHeader* pHeader = pImage->GetHeader();
    for (const auto& [section, key] :
         {std::pair{"General Info", "Number of Frames"}, std::pair{"General Info", "Total Time"},
          std::pair{"General Info", "Delay between frames"}, std::pair{"Miscellaneous", "Continuous Scan"},
          std::pair{"Miscellaneous", "Fast Direction"}, std::pair{"Parameters Evolution", "Initial Bias"}})
        EXPECT_FALSE(pHeader->HasKey(section, key)) << section << ": " << key;
    EXPECT_EQ(pImage->GetXScanDirection(), 1);
    // The bias ramps over the time: 2 V in the middle frame.
    EXPECT_DOUBLE_EQ(pHeader->GetMeasure("Control", "Topography Bias").GetValue("V"), 2.0);
}

TEST_F(MovieFrameImagesTest, EachFrameIsStampedWithItsTimeAndDirection)
{
    auto pMovie = Movie("times.mpp", 5, "    Total Time: 8 s\r\n");
    ASSERT_TRUE(pMovie);
    const CDateTime start = pMovie->GetAcquisitionStartTime();
    struct Case_t
    {
        int iFrame;
        LONGLONG llMilliseconds;
        int iYDirection;
    };
    // Without "Direction" odd frames go up, even ones down.
    for (const Case_t& c : {Case_t{4, 8000, -1}, Case_t{3, 6000, 1}, Case_t{0, 0, -1}})
    {
        std::unique_ptr<CImageSTM> pImage = pMovie->GetFrameImage(c.iFrame, FALSE, "", "");
        ASSERT_TRUE(pImage);
        EXPECT_EQ((pImage->GetAcquisitionTime() - start).GetTotalMilliseconds(), c.llMilliseconds)
            << c.iFrame;
        EXPECT_EQ(pImage->GetYScanDirection(), c.iYDirection) << c.iFrame;
    }
    auto pSingle = Movie("single.mpp", 1, "    Total Time: 3 s\r\n");
    ASSERT_TRUE(pSingle);
    std::unique_ptr<CImageSTM> pImage = pSingle->GetFrameImage(0, FALSE, "", "");
    ASSERT_TRUE(pImage);
    EXPECT_EQ((pImage->GetAcquisitionTime() - pSingle->GetAcquisitionStartTime()).GetTotalMilliseconds(),
              3000)
        << "a single frame lies at the total time";
}

TEST_F(MovieFrameImagesTest, TheDefaultProcessNamesTheFramesPositionAndTheMovie)
{
    auto pMovie = Movie("growth.mpp", 4);
    ASSERT_TRUE(pMovie);
    pMovie->SetTitle("Growth (1.0 x 1.0)");
    pMovie->EnableFrame(0, false);
    std::unique_ptr<CImageSTM> pImage = pMovie->GetFrameImage(2, TRUE, "", "");
    ASSERT_TRUE(pImage);
    EXPECT_NE(pImage->GetTitle().Find("Frame 1 from Growth "), -1) << pImage->GetTitle().GetString();
    std::unique_ptr<CImageSTM> pNamed = pMovie->GetFrameImage(2, TRUE, "", "mine");
    ASSERT_TRUE(pNamed);
    EXPECT_NE(pNamed->GetTitle().Find("mine"), -1);
    EXPECT_EQ(pNamed->GetTitle().Find("Frame 1"), -1);
    EXPECT_FALSE(pMovie->GetFrameImage(0, TRUE, "", "")) << "a frame that left the movie gives no image";
}

TEST_F(MovieFrameImagesTest, TheAverageFrameIsTheMeanOfTheEnabledFrames)
{
    auto pMovie = Movie("average.mpp", 4);
    ASSERT_TRUE(pMovie);
    pMovie->EnableFrame(1, false);
    pMovie->SetCurrentFrame(3, TRUE);
    // Frames 0, 2 and 3: 100 f averages to 500 / 3 over each cell's own value.
    std::unique_ptr<CImageSTM> pAverage = pMovie->CreateAverageFrame();
    ASSERT_TRUE(pAverage);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(pAverage->m_mxData[r][c], 500.0 / 3 + 10.0 * r + c, 1e-9);
    EXPECT_NEAR(pAverage->GetMaximum(), 500.0 / 3 + 12.0, 1e-9);
    EXPECT_EQ(pAverage->GetTitle().Find("Average frame from "), 0);
    EXPECT_EQ(pMovie->GetFrameValue(0, 0), 302.0) << "the current frame is loaded again";
}

TEST_F(MovieFrameImagesTest, AProfileAcrossFramesHasARowPerFrameTheFirstAtTheBottom)
{
    MovieFile_t file;
    file.iRows = 6;
    file.iColumns = 10;
    for (int f = 0; f < 4; ++f)
    {
        std::vector<double> frame;
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 10; ++c)
                frame.push_back(100.0 * f + 10.0 * r + c);
        file.frames.push_back(frame);
    }
    file.strGeneralLines = "    Total Time: 20 s\r\n";
    file.strOtherSections = "\r\n[Control]\r\n\r\n    X Amplitude: 30 nm\r\n    Y Amplitude: 18 nm\r\n";
    auto pMovie = ReadMovieFile(m_folder.WriteFile("lines.mpp", MovieBytes(file)));
    ASSERT_TRUE(pMovie);

    // Matrix cells run mirrored: cells 0 to 9 of row 5 are the file's row 5 from its last column.
    std::unique_ptr<CImageSTM> pProfile = pMovie->CreateProfileAcrossFrames({CPoint(0, 5), CPoint(9, 5)});
    ASSERT_TRUE(pProfile);
    ASSERT_EQ(pProfile->GetColumns(), 10);
    ASSERT_EQ(pProfile->GetRows(), 4);
    for (int p = 0; p < 4; ++p)
        for (int j = 0; j < 10; ++j)
            EXPECT_EQ(pProfile->m_mxData[3 - p][j], 100.0 * p + 50.0 + j) << p << " " << j;
    EXPECT_NEAR(pProfile->GetXAmplitude().GetValue("nm"), 27.0, 1e-9) << "nine cells of the ten";
    EXPECT_NEAR(pProfile->GetYAmplitude().GetValue("s"), -20.0, 1e-9);
    EXPECT_NEAR(pProfile->GetHeader()->GetMeasure("General Info", "Y starting offset").GetValue("s"), 20.0,
                1e-9);
    EXPECT_FALSE(pProfile->GetHeader()->HasKey("General Info", "Total Time"));
    EXPECT_EQ(pProfile->GetHeadType(), CString("STM"));

    // Two segments, the second steeper than diagonal, and one repeated vertex dropped.
    std::unique_ptr<CImageSTM> pBent =
        pMovie->CreateProfileAcrossFrames({CPoint(0, 0), CPoint(3, 0), CPoint(3, 0), CPoint(5, 5)});
    ASSERT_TRUE(pBent);
    EXPECT_EQ(pBent->GetColumns(), 4 + 6);
    // A disabled frame has no row.
    pMovie->EnableFrame(2, false);
    std::unique_ptr<CImageSTM> pShort = pMovie->CreateProfileAcrossFrames({CPoint(0, 5), CPoint(9, 5)});
    ASSERT_TRUE(pShort);
    EXPECT_EQ(pShort->GetRows(), 3);
    EXPECT_EQ(pShort->m_mxData[0][0], 350.0) << "the last frame on top";
    // Its header counts the rows it holds, so that the saved profile reads back.
    EXPECT_EQ(pShort->GetHeader()->GetNumber("General Info", "Number of rows"), 3.0);
    const std::string path = PathOf("short-profile.stm");
    ASSERT_TRUE(CGraph::SaveNativeFileThroughTemporaryFile(pShort.get(), path.c_str()));
    {
        CZoltStream stream;
        ASSERT_TRUE(stream.Open(path.c_str()));
        CGraph* pGraph = nullptr;
        ASSERT_EQ(GetGraphReader()->ReadSingleGraph(&stream, &pGraph, nullptr, GRAPH_FILE_TYPE_NONE), 0);
        std::unique_ptr<CGraph> pOwned(pGraph);
        auto* pRead = dynamic_cast<CImageSTM*>(pGraph);
        ASSERT_TRUE(pRead);
        ASSERT_EQ(pRead->GetRows(), 3);
        EXPECT_EQ(pRead->m_mxData[0][0], 350.0);
    }

    // A line of no length samples its one cell; a single point is no line.
    std::unique_ptr<CImageSTM> pDot = pMovie->CreateProfileAcrossFrames({CPoint(4, 4), CPoint(4, 4)});
    ASSERT_TRUE(pDot);
    EXPECT_EQ(pDot->GetColumns(), 1);
    EXPECT_EQ(pDot->m_mxData[2][0], 45.0);
    EXPECT_FALSE(pMovie->CreateProfileAcrossFrames({CPoint(4, 4)}));
    EXPECT_FALSE(pMovie->CreateProfileAcrossFrames({CPoint(4, 4), CPoint(4, 4), CPoint(4, 4)}));
}

TEST_F(MovieFrameImagesTest, AMapHasAPointPerFrameOverTheMoviesTime)
{
    auto pMovie =
        Movie("map.mpp", 3, "", "\r\n[Control]\r\n\r\n    X Amplitude: 30 nm\r\n    Y Amplitude: 20 nm\r\n");
    ASSERT_TRUE(pMovie);
    pMovie->EnableFrame(1, false);
    std::unique_ptr<CImageSpectroscopyImaging> pMap = pMovie->CreateSpectroscopyImaging();
    ASSERT_TRUE(pMap);
    ASSERT_EQ(pMap->GetNumberOfPointsPerRamp(), 3);
    ASSERT_EQ(pMap->GetNumberOfRows(), 2);
    ASSERT_EQ(pMap->GetNumberOfColumns(), 3);
    // No total time: the ramp runs over one minute.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(pMap->GetRampValue(i).GetValue("min"), i * 0.5, 1e-12) << i;
    EXPECT_EQ(pMap->GetOutputPrimaryChannel(), CString(CImageMovie::TIME_CHANNEL));
    EXPECT_NEAR(pMap->GetXAmplitude().GetValue("nm"), 30.0, 1e-12);
    // The file's order; the disabled frame 1 repeats frame 0.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
        {
            EXPECT_EQ(pMap->GetDataValue(c, r, 0, true), 10.0 * r + c) << r << " " << c;
            EXPECT_EQ(pMap->GetDataValue(c, r, 1, true), 10.0 * r + c) << r << " " << c;
            EXPECT_EQ(pMap->GetDataValue(c, r, 2, true), 200.0 + 10.0 * r + c) << r << " " << c;
        }
    EXPECT_EQ(pMap->GetImageMaximum(2), 212.0);

    auto pOne = Movie("one.mpp", 1, "    Total Time: 30 s\r\n");
    ASSERT_TRUE(pOne);
    std::unique_ptr<CImageSpectroscopyImaging> pSingle = pOne->CreateSpectroscopyImaging();
    ASSERT_TRUE(pSingle);
    EXPECT_EQ(pSingle->GetRampValue(0).GetValue("min"), 0.0) << "one frame: ramp 0";

    CImageMovie tooLong;
    tooLong.SetNumberOfFrames(CImageSpectroscopyImaging::MAX_POINTS_PER_RAMP + 1);
    EXPECT_FALSE(tooLong.CreateSpectroscopyImaging());
}
} // namespace

// A movie's file taken apart gives a native image file of every frame the movie shows, each
// holding its own frame, numbered as shown; a frame beyond them writes nothing.
TEST_F(MovieFrameImagesTest, ExtractingAMovieWritesEveryFrameAsAnImageFile)
{
    auto pMovie = Movie("parts.mpp", 3);
    ASSERT_TRUE(pMovie);
    pMovie->EnableFrame(1, false);
    CNativeGraphExtraction extraction;
    EXPECT_EQ(extraction.GetNumberOfFrames(pMovie.get()), 2);
    CArray<CGraph*> graphs;
    graphs.Add(pMovie.get());
    ASSERT_TRUE(ExtractGraphsToFolder(graphs, CString(PathOf("parts.mpp").c_str()),
                                      CString(m_folder.Path().string().c_str()), extraction));
    EXPECT_FALSE(std::filesystem::exists(PathOf("Extracted Files/parts_002.stp")));
    for (const auto& [iShown, iFrame] : {std::pair{0, 0}, std::pair{1, 2}})
    {
        const std::string name = "Extracted Files/parts_00" + std::to_string(iShown) + ".stp";
        CZoltStream stream;
        ASSERT_TRUE(stream.Open(CString(PathOf(name).c_str()))) << name;
        CGraph* pGraph = nullptr;
        ASSERT_EQ(GetGraphReader()->ReadSingleGraph(&stream, &pGraph, nullptr, GRAPH_FILE_TYPE_NONE), 0)
            << name;
        const std::unique_ptr<CGraph> pOwned(pGraph);
        const auto* pFrame = dynamic_cast<const CImageSTM*>(pGraph);
        ASSERT_NE(pFrame, nullptr) << name;
        EXPECT_FALSE(pFrame->IsMovie()) << name;
        EXPECT_EQ(pFrame->m_mxData[1][2], 100.0 * iFrame + 12.0) << name;
    }
    const std::string beyond = PathOf("beyond.stp");
    EXPECT_FALSE(extraction.WriteMovieFrame(pMovie.get(), 2, CString(beyond.c_str())));
    EXPECT_FALSE(std::filesystem::exists(beyond));
}
