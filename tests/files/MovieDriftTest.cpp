#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/MovieFiles.h"
#include "common/NativeFileTest.h"
#include "data/Curve.h"
#include "data/ImageMovie.h"
#include "data/MovFilter.h"
#include "foundation/ImageHeader.h"

namespace
{
// A bright spot on a gentle background at (column, row) of the file's order.
std::vector<double> Spot(int iSide, int iColumn, int iRow)
{
    std::vector<double> frame;
    for (int r = 0; r < iSide; ++r)
        for (int c = 0; c < iSide; ++c)
        {
            const double d2 = (c - iColumn) * (c - iColumn) + (r - iRow) * (r - iRow);
            frame.push_back(100.0 * std::exp(-d2 / 2.0) + 0.01 * (r + c));
        }
    return frame;
}

class MovieDriftTest : public NativeFileTest
{
protected:
    std::unique_ptr<CImageMovie> Movie(const std::vector<std::pair<int, int>>& spots,
                                       const std::string& extra = "")
    {
        MovieFile_t file;
        file.iRows = 16;
        file.iColumns = 16;
        for (const auto& [c, r] : spots)
            file.frames.push_back(Spot(16, c, r));
        file.strGeneralLines = "    Total Time: " + std::to_string(spots.size() - 1) + " s\r\n";
        file.strOtherSections =
            "\r\n[Control]\r\n\r\n    X Amplitude: 16 nm\r\n    Y Amplitude: 16 nm\r\n" + extra;
        return ReadMovieFile(m_folder.WriteFile("drift.mpp", MovieBytes(file)));
    }
    // Where the frame's highest value lies on the canvas, in the file's order.
    static std::pair<int, int> Peak(CImageMovie& movie, int iFrame)
    {
        EXPECT_TRUE(movie.LoadFrame(iFrame));
        std::pair<int, int> best{-1, -1};
        double lfBest = -1e300;
        for (int y = 0; y < movie.GetFrameRows(); ++y)
            for (int x = 0; x < movie.GetFrameColumns(); ++x)
                if (movie.GetFrameValue(x, y) > lfBest)
                {
                    lfBest = movie.GetFrameValue(x, y);
                    best = {movie.GetFrameColumns() - 1 - x, y};
                }
        return best;
    }
};

TEST_F(MovieDriftTest, EveryMethodBringsTheWanderingSpotToOnePlace)
{
    const std::vector<std::pair<int, int>> spots = {{6, 6}, {8, 7}, {7, 5}, {9, 8}};
    for (const int iMethod :
         {CImageMovie::DRIFT_FIRST_FRAME, CImageMovie::DRIFT_PREVIOUS_FRAME, CImageMovie::DRIFT_HEURISTIC})
    {
        SCOPED_TRACE(iMethod);
        auto pMovie = Movie(spots);
        ASSERT_TRUE(pMovie);
        ASSERT_TRUE(pMovie->CorrectDrift(iMethod, -1.0, FALSE, CMovFilter::PADDING_MIDDLE));
        ASSERT_EQ(pMovie->GetNumberOfFilters(), 1);
        // The spot moved 3 columns and 3 rows at most: the canvas holds every frame.
        EXPECT_EQ(pMovie->GetFilters()[0]->GetTargetColumns(), 16 + 3);
        EXPECT_EQ(pMovie->GetFilters()[0]->GetTargetRows(), 16 + 3);
        EXPECT_DOUBLE_EQ(pMovie->GetXAmplitude().GetValue("nm"), 19.0) << "the pixel size stays";
        const std::pair<int, int> first = Peak(*pMovie, 0);
        for (int f = 1; f < 4; ++f)
            EXPECT_EQ(Peak(*pMovie, f), first) << f;
    }
}

TEST_F(MovieDriftTest, OffsetsAddToThoseOfTheHeaderAndTheHeightDriftIsListed)
{
    // Frame 1 carries an older offset under the short key, frame 0 one under the padded key.
    auto pMovie =
        Movie({{6, 6}, {8, 6}, {8, 6}}, "\r\n[Offsets List]\r\n\r\n    Frame 000 offset: (1 nm, 2 nm)\r\n");
    ASSERT_TRUE(pMovie);
    pMovie->GetHeader()->SetString("Offsets List", "Frame 1 offset", "(10 nm, 0 nm)");
    ASSERT_TRUE(
        pMovie->CorrectDrift(CImageMovie::DRIFT_FIRST_FRAME, -1.0, FALSE, CMovFilter::PADDING_MIDDLE));
    CImageHeader* pHeader = pMovie->GetHeader();
    EXPECT_FALSE(pHeader->HasKey("Offsets List", "Frame 1 offset"));
    const CRealPointWithUnits first = pHeader->GetRealPointWithUnits("Offsets List", "Frame 000 offset");
    const CRealPointWithUnits second = pHeader->GetRealPointWithUnits("Offsets List", "Frame 001 offset");
    // The shift of 2 columns between the frames is 2 nm; the frames are one on the other.
    EXPECT_NEAR(std::abs(second.x.GetValue("nm") - 10.0 - (first.x.GetValue("nm") - 1.0)), 2.0, 1e-9);
    EXPECT_NEAR(first.y.GetValue("nm"), 2.0, 1e-9);
    EXPECT_TRUE(pHeader->HasKey("Z Rate List", "Frame 001 rate (nm/s)"));
    EXPECT_TRUE(pHeader->HasKey("Z Offsets List", "Frame 002 Z offset (nm)"));
    EXPECT_FALSE(pHeader->HasKey("Z Rate List", "Frame 000 rate (nm/s)"));
}

TEST_F(MovieDriftTest, TheHeightDriftIsListedInNanometresWhateverTheFramesLength)
{
    // Each frame 2 units above the one before.
    for (const auto& [pszUnit, lfStep] :
         {std::pair{"nm", 2.0}, std::pair{"\xB5m", 2000.0}, std::pair{"\xC5", 0.2}, std::pair{"nA", 2.0}})
    {
        SCOPED_TRACE(pszUnit);
        MovieFile_t file;
        file.iRows = 16;
        file.iColumns = 16;
        for (int f = 0; f < 3; ++f)
        {
            std::vector<double> frame = Spot(16, 6, 6);
            for (double& lfValue : frame)
                lfValue += 2.0 * f;
            file.frames.push_back(frame);
        }
        file.strGeneralLines = "    Total Time: 2 s\r\n    Z Amplitude: 104 " + std::string(pszUnit) + "\r\n";
        file.strOtherSections = "\r\n[Control]\r\n\r\n    X Amplitude: 16 nm\r\n    Y Amplitude: 16 nm\r\n";
        auto pMovie = ReadMovieFile(m_folder.WriteFile("heights.mpp", MovieBytes(file)));
        ASSERT_TRUE(pMovie);
        ASSERT_TRUE(
            pMovie->CorrectDrift(CImageMovie::DRIFT_FIRST_FRAME, -1.0, FALSE, CMovFilter::PADDING_MIDDLE));
        CImageHeader* pHeader = pMovie->GetHeader();
        EXPECT_NEAR(pHeader->GetNumber("Z Offsets List", "Frame 001 Z offset (nm)"), lfStep, 1e-6 * lfStep);
        EXPECT_NEAR(pHeader->GetNumber("Z Offsets List", "Frame 002 Z offset (nm)"), 2.0 * lfStep,
                    1e-6 * lfStep);
    }
}

TEST_F(MovieDriftTest, AMovieWithoutEnabledFramesIsLeftAlone)
{
    auto pMovie = Movie({{6, 6}, {8, 7}});
    ASSERT_TRUE(pMovie);
    pMovie->EnableFrame(0, false);
    pMovie->EnableFrame(1, false);
    EXPECT_FALSE(pMovie->CorrectDrift(CImageMovie::DRIFT_FIRST_FRAME, -1.0, FALSE, 0));
    EXPECT_EQ(pMovie->GetNumberOfFilters(), 0);
    EXPECT_FALSE(pMovie->GetHeader()->HasKey("Offsets List", "Frame 000 offset"));
}
} // namespace

namespace
{
TEST_F(MovieDriftTest, TheOffsetsCurveIsTheDriftPathInTheAmplitudesUnits)
{
    auto pMovie = Movie({{6, 6}, {8, 7}, {7, 5}},
                        "\r\n[Offsets List]\r\n\r\n    Frame 001 offset: (0.002 \xB5m, 3 nm)\r\n"
                        "    Frame 002 offset: (0.004 \xB5m, 1 nm)\r\n");
    ASSERT_TRUE(pMovie);
    pMovie->SetFirstFrame(1);
    EXPECT_TRUE(pMovie->HasOffsetsInHeader());
    std::unique_ptr<CCurve> pCurve(pMovie->CreateOffsetsCurve());
    ASSERT_TRUE(pCurve);
    ASSERT_EQ(pCurve->GetNumberOfPoints(0), 3);
    EXPECT_EQ(pCurve->GetX(0, 0), 0.0) << "before the first frame";
    EXPECT_NEAR(pCurve->GetX(0, 1), 2.0, 1e-9) << "in nm, the X amplitude's unit";
    EXPECT_NEAR(pCurve->GetY(0, 1), 3.0, 1e-9);
    EXPECT_NEAR(pCurve->GetX(0, 2), 4.0, 1e-9);
    EXPECT_EQ(pCurve->GetTitle().Find("Offsets Curve from "), 0);

    auto pPlain = Movie({{6, 6}, {8, 7}});
    ASSERT_TRUE(pPlain);
    EXPECT_FALSE(pPlain->HasOffsetsInHeader());
    std::unique_ptr<CCurve> pFlat(pPlain->CreateOffsetsCurve());
    ASSERT_TRUE(pFlat);
    ASSERT_EQ(pFlat->GetNumberOfPoints(0), 2);
    EXPECT_EQ(pFlat->GetY(0, 1), 0.0);
}
} // namespace

namespace
{
// A textured surface with one tall bump, sampled by frames that creep 7 columns and -3 rows a
// frame: far enough that the heuristic method takes a new reference frame on the way.
TEST_F(MovieDriftTest, ALongDriftOverATexturedSurfaceIsTakenBackWithinAPixel)
{
    constexpr int SIDE = 64;
    constexpr int FRAMES = 7;
    const MovieFile_t file =
        SampledMovie(FRAMES, SIDE, SIDE,
                     [](int f, int r, int c)
                     {
                         const double x = c + 7.0 * f;
                         const double y = r - 3.0 * f;
                         const double d2 = (x - 50.0) * (x - 50.0) + (y - 12.0) * (y - 12.0);
                         return 100.0 * std::exp(-d2 / 4.0) + 3.0 * std::sin(0.37 * x + 0.21 * y) +
                                2.0 * std::cos(0.23 * x - 0.41 * y);
                     });
    for (const auto& [iMethod, lfRadius] :
         {std::pair{CImageMovie::DRIFT_FIRST_FRAME, -1.0}, std::pair{CImageMovie::DRIFT_PREVIOUS_FRAME, -1.0},
          std::pair{CImageMovie::DRIFT_HEURISTIC, -1.0}, std::pair{CImageMovie::DRIFT_PREVIOUS_FRAME, 10.0}})
    {
        SCOPED_TRACE(testing::Message() << "method " << iMethod << " radius " << lfRadius);
        MovieFile_t withTime = file;
        withTime.strGeneralLines = "    Total Time: 6 s\r\n";
        withTime.strOtherSections =
            "\r\n[Control]\r\n\r\n    X Amplitude: 64 nm\r\n    Y Amplitude: 64 nm\r\n";
        auto pMovie = ReadMovieFile(m_folder.WriteFile("creep.mpp", MovieBytes(withTime)));
        ASSERT_TRUE(pMovie);
        // Against the first frame the cyclic correlation sees no shift beyond half the frame: the
        // last two frames, 35 and 42 columns away, are left out there.
        const int iLast = iMethod == CImageMovie::DRIFT_FIRST_FRAME ? 4 : FRAMES - 1;
        for (int f = iLast + 1; f < FRAMES; ++f)
            pMovie->EnableFrame(f, false);
        ASSERT_TRUE(pMovie->CorrectDrift(iMethod, lfRadius, FALSE, CMovFilter::PADDING_MINIMUM));
        EXPECT_EQ(pMovie->GetFilters()[0]->GetTargetColumns(), SIDE + iLast * 7);
        EXPECT_EQ(pMovie->GetFilters()[0]->GetTargetRows(), SIDE + iLast * 3);
        const std::pair<int, int> first = Peak(*pMovie, 0);
        for (int f = 1; f <= iLast; ++f)
        {
            const std::pair<int, int> peak = Peak(*pMovie, f);
            EXPECT_LE(std::abs(peak.first - first.first), 1) << f;
            EXPECT_LE(std::abs(peak.second - first.second), 1) << f;
        }
    }
}
} // namespace
