#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "common/MovieFiles.h"
#include "common/TemporaryFolder.h"
#include "data/ImageMovie.h"
#include "data/MovFilter.h"
#include "data/STMPalette.h"
#include "foundation/ImageHeader.h"

namespace
{
// A movie of n frames of rows x columns whose frame f holds the given values (file order).
class MovieOnDisk
{
public:
    MovieOnDisk(int iRows, int iColumns, const std::vector<std::vector<double>>& frames,
                const std::string& strOther = "")
    {
        MovieFile_t file;
        file.iRows = iRows;
        file.iColumns = iColumns;
        file.frames = frames;
        file.strOtherSections = strOther;
        m_pMovie = ReadMovieFile(m_folder.WriteFile("movie.mpp", MovieBytes(file)));
    }
    CImageMovie* operator->() const { return m_pMovie.get(); }
    CImageMovie& operator*() const { return *m_pMovie; }

private:
    CTemporaryFolder m_folder;
    std::unique_ptr<CImageMovie> m_pMovie;
};

// The colour of the bitmap pixel for frame row r and matrix column c (rows bottom-up).
COLORREF BitmapPixel(const CImageMovie& movie, int r, int c)
{
    const BITMAPINFOHEADER* pInfo = movie.GetBitmapInfo();
    const BYTE* pPixel = movie.GetBitmapBits() + r * DibRowBytes(pInfo->biWidth, 24) + 3 * c;
    return RGB(pPixel[2], pPixel[1], pPixel[0]);
}

CSTMPalette RampPalette()
{
    CSTMPalette palette;
    for (int i = 0; i < 256; ++i)
        palette.SetPaletteEntry(i, PALETTEENTRY{static_cast<BYTE>(i), static_cast<BYTE>(255 - i), 7, 0});
    return palette;
}
} // namespace

TEST(ImageMovieTest, ANewMovieHasEveryFrameEnabledAndPlaysInALoop)
{
    CImageMovie movie;
    EXPECT_TRUE(movie.IsMovie());
    EXPECT_TRUE(movie.IsImage());
    EXPECT_EQ(movie.m_iDelay, 100);
    EXPECT_TRUE(movie.m_bContinuousPlay);
    EXPECT_TRUE(movie.m_bLoop);
    EXPECT_EQ(movie.GetProgressText(), "Saving movie");
    EXPECT_TRUE(movie.IsFrameEnabled(0));
    EXPECT_TRUE(movie.IsFrameEnabled(4999));
    EXPECT_EQ(movie.GetNumberOfFilters(), 0);
    EXPECT_FALSE(movie.HasFileStream());
}

TEST(ImageMovieTest, FramesAreCountedFromTheFirstFrameOverTheEnabledOnes)
{
    struct Case_t
    {
        const char* label;
        std::vector<int> disabled;
        int iFirst;
        int iEnabled;
        int iFirstEnabled;
        std::vector<std::pair<int, int>> positionToFrame;
        std::vector<std::pair<int, int>> frameToPosition;
    };
    const Case_t cases[] = {
        {"all enabled", {}, 0, 10, 0, {{3, 3}}, {{3, 3}}},
        {"0 and 2 disabled", {0, 2}, 0, 8, 1, {{1, 3}, {8, 8}}, {{3, 1}}},
        {"first frame 4", {0, 1, 2}, 4, 6, 4, {{0, 4}}, {{4, 0}, {2, 6}}},
        {"all disabled from the first frame", {5, 6, 7, 8, 9}, 5, 0, 5, {{0, 0}}, {{7, 0}}},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.label);
        CImageMovie movie;
        movie.SetNumberOfFrames(10);
        movie.SetFirstFrame(c.iFirst);
        for (const int i : c.disabled)
            movie.EnableFrame(i, false);
        EXPECT_EQ(movie.GetNumberOfFrames(true), 10);
        EXPECT_EQ(movie.GetNumberOfFrames(false), c.iEnabled);
        EXPECT_EQ(movie.GetFirstFrame(true), c.iFirst);
        EXPECT_EQ(movie.GetFirstFrame(false), c.iFirstEnabled);
        for (const auto& [position, frame] : c.positionToFrame)
            EXPECT_EQ(movie.GetFrameOfPosition(position), frame) << "position " << position;
        for (const auto& [frame, position] : c.frameToPosition)
            EXPECT_EQ(movie.GetFramePosition(frame), position) << "frame " << frame;
    }
    CImageMovie movie;
    EXPECT_FALSE(movie.IsFrameEnabled(5000));
    EXPECT_FALSE(movie.IsFrameEnabled(-1));
    movie.EnableFrame(5000, true);
    EXPECT_FALSE(movie.IsFrameEnabled(5000));

    movie.SetNumberOfFrames(10);
    movie.EnableFrame(0, false);
    movie.EnableFrame(1, false);
    movie.SetCurrentFrame(4, TRUE);
    EXPECT_EQ(movie.GetCurrentFrame(FALSE), 2);
    movie.SetCurrentFrame(0, FALSE);
    EXPECT_EQ(movie.GetCurrentFrame(TRUE), 2);
}

TEST(ImageMovieTest, StepsSkipDisabledFramesAndWrap)
{
    CImageMovie movie;
    movie.SetNumberOfFrames(6);
    movie.EnableFrame(0, false);
    movie.EnableFrame(3, false);
    movie.EnableFrame(5, false);
    movie.SetCurrentFrame(2, TRUE);
    movie.NextFrame();
    EXPECT_EQ(movie.GetCurrentFrame(TRUE), 4);
    movie.NextFrame();
    EXPECT_EQ(movie.GetCurrentFrame(TRUE), 1) << "past the last enabled frame to the first";
    movie.PreviousFrame();
    EXPECT_EQ(movie.GetCurrentFrame(TRUE), 4);
    movie.PreviousFrame();
    EXPECT_EQ(movie.GetCurrentFrame(TRUE), 2);

    CImageMovie single;
    single.SetNumberOfFrames(3);
    single.EnableFrame(0, false);
    single.EnableFrame(2, false);
    single.SetCurrentFrame(1, TRUE);
    single.NextFrame();
    EXPECT_EQ(single.GetCurrentFrame(TRUE), 1);
    single.PreviousFrame();
    EXPECT_EQ(single.GetCurrentFrame(TRUE), 1);
}

TEST(ImageMovieTest, FrameLimitsFallBackToTheMoviesOwn)
{
    CImageMovie movie;
    movie.SetMaximum(9);
    movie.SetMinimum(-9);
    movie.SetFrameMaximum(7, 3.5);
    EXPECT_DOUBLE_EQ(movie.GetFrameMaximum(0), 3.5) << "appended whatever the index";
    movie.SetFrameMaximum(1, 4.5);
    EXPECT_DOUBLE_EQ(movie.GetFrameMaximum(3), 9);
    movie.SetFrameMaximum(-1, 1);
    EXPECT_DOUBLE_EQ(movie.GetFrameMinimum(0), -9);
}

TEST(ImageMovieTest, ValuesAndPositionsOfTheCurrentFrame)
{
    MovieOnDisk movie(128, 256, {std::vector<double>(128 * 256, 2.0)});
    ASSERT_TRUE(movie->LoadFrame(0));
    movie->SetXAmplitude(CMeasure(256, "nm"));
    movie->SetZAmplitude(CMeasure(1, "nm"));
    EXPECT_EQ(movie->GetValueMeasure(0, 0).GetUnit(), "nm");
    EXPECT_EQ(movie->GetValueMeasure(256, 0).GetUnit(), "Error");
    EXPECT_DOUBLE_EQ(movie->GetValueMeasure(256, 0).GetValue(""), -1);
    EXPECT_DOUBLE_EQ(movie->GetXPosition(256).GetValue("nm"), 256);
    EXPECT_EQ(movie->GetXPosition(257).GetUnit(), "a.u.");
    int x = -4;
    int y = 500;
    movie->ClampIndices(&x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 127);
    EXPECT_EQ(movie->LengthToPixels(CMeasure(10, "nm")), 10);
    EXPECT_EQ(movie->LengthToPixels(CMeasure(1, "\xB5m")), 256);
    EXPECT_EQ(movie->LengthToPixels(CMeasure(-1, "nm")), 0);
    movie->FitScaleToRect(RECT{0, 0, 300, 200});
    EXPECT_FLOAT_EQ(movie->GetScale(), 200.0f / 256.0f);
}

TEST(ImageMovieTest, TheScaleFromCountsOfAFlatMovieIsOne)
{
    CImageMovie movie;
    movie.SetMaximum(1000);
    movie.SetMinimum(1000);
    movie.SetZAmplitude(CMeasure(5, "nm"));
    movie.AddDACScaleFilter(false, 0);
    ASSERT_EQ(movie.GetNumberOfFilters(), 1);
    EXPECT_DOUBLE_EQ(movie.GetFilters()[0]->GetScaleFactor(), 1);

    // Without a Z amplitude the span comes from the Z calibration, 3/32768 of it per count.
    CImageMovie uncalibrated;
    uncalibrated.SetMaximum(32768);
    uncalibrated.SetMinimum(0);
    uncalibrated.SetZCalibration(CMeasure(2, "nm/V"));
    uncalibrated.AddDACScaleFilter(false, 0);
    EXPECT_DOUBLE_EQ(uncalibrated.GetZAmplitude().GetValue(""), 6);
    EXPECT_DOUBLE_EQ(uncalibrated.GetMaximum(), 6);
}

TEST(ImageMovieTest, TheTopViewMapsValuesThroughThePaletteOverTheRange)
{
    // A frame of 2 rows x 3 columns: 24-bit rows of 12 bytes (9 of pixels, 3 of padding).
    MovieOnDisk movie(2, 3, {{0, 5, 10, std::numeric_limits<double>::quiet_NaN(), 2.5, 7.5}});
    const CSTMPalette palette = RampPalette();
    movie->SetPalette(&palette);
    movie->SetMaximum(10);
    movie->SetMinimum(0);
    movie->SetFitPaletteToMovie(true);
    movie->PrepareFrameBitmap(0, nullptr);
    ASSERT_TRUE(movie->GetBitmapInfo());
    EXPECT_EQ(movie->GetBitmapInfo()->biWidth, 3);
    EXPECT_EQ(movie->GetBitmapInfo()->biSizeImage, 24u);
    // Matrix column 0 is the file's last column.
    EXPECT_EQ(BitmapPixel(*movie, 0, 0), RGB(255, 0, 7));
    EXPECT_EQ(BitmapPixel(*movie, 0, 1), RGB(127, 128, 7));
    EXPECT_EQ(BitmapPixel(*movie, 0, 2), RGB(0, 255, 7));
    EXPECT_EQ(BitmapPixel(*movie, 1, 2), RGB(0, 0, 0)) << "not a number is black";

    // A Z scale factor of 2 spreads the lower half over the palette and clamps the upper one.
    movie->SetZScaleFactor(2);
    movie->SetRedraw(TRUE);
    movie->PrepareFrameBitmap(0, nullptr);
    EXPECT_EQ(BitmapPixel(*movie, 0, 1), RGB(255, 0, 7));
    EXPECT_EQ(BitmapPixel(*movie, 1, 1), RGB(127, 128, 7));

    // A flat range draws the palette's first colour.
    movie->SetZScaleFactor(1);
    movie->SetMaximum(4);
    movie->SetMinimum(4);
    movie->SetRedraw(TRUE);
    movie->PrepareFrameBitmap(0, nullptr);
    EXPECT_EQ(BitmapPixel(*movie, 0, 0), RGB(0, 255, 7));
    EXPECT_EQ(BitmapPixel(*movie, 1, 0), RGB(0, 255, 7));
}

TEST(ImageMovieTest, WithoutFitToTheMovieEachFrameSpansThePalette)
{
    MovieOnDisk movie(1, 2, {{0, 1}, {100, 200}});
    movie->SetFitPaletteToMovie(false);
    movie->RecalculateMaximumAndMinimum(TRUE, FALSE);
    EXPECT_DOUBLE_EQ(movie->GetMaximum(), 200);
    for (const int f : {0, 1})
    {
        movie->SetCurrentFrame(f, TRUE);
        movie->SetRedraw(TRUE);
        movie->PrepareFrameBitmap(f, nullptr);
        EXPECT_EQ(BitmapPixel(*movie, 0, 1), RGB(0, 0, 0)) << f;
        EXPECT_EQ(BitmapPixel(*movie, 0, 0), RGB(255, 255, 255)) << f;
    }
}

TEST(ImageMovieTest, RampedParametersFollowTheFramesAndTheirTimes)
{
    CImageMovie movie;
    movie.SetNumberOfFrames(11);
    movie.SetInitialBias(CMeasure(1, "V"));
    movie.SetFinalBias(CMeasure(2, "V"));
    EXPECT_NEAR(movie.GetBiasStep().GetValue("V"), 0.1, 1e-12);
    movie.SetFirstFrame(10);
    EXPECT_NEAR(movie.GetBiasStep().GetValue("V"), 1.0, 1e-12);
    movie.SetFirstFrame(0);

    // By time: frame 7 acquired at half the total time is halfway.
    movie.SetTotalTime(CMeasure(10, "s"));
    movie.GetFramesTimes().SetTime(0, CMeasure(0, "s"));
    movie.GetFramesTimes().SetTime(7, CMeasure(5, "s"));
    movie.GetFramesTimes().SetTime(10, CMeasure(10, "s"));
    EXPECT_NEAR(movie.GetBiasAtFrame(7).GetValue("V"), 1.5, 1e-12);
    EXPECT_NEAR(movie.GetBiasAtFrame(10).GetValue("V"), 2.0, 1e-12);
    // A movie of no duration stays at its initial value.
    movie.SetTotalTime(CMeasure(0, "s"));
    EXPECT_NEAR(movie.GetBiasAtFrame(7).GetValue("V"), 1.0, 1e-12);

    EXPECT_EQ(movie.GetInitialOutputValue().GetUnit(), "a.u.");
    const int iKeys = movie.GetHeader()->GetAllSectionKeys("Parameters Evolution").GetSize();
    movie.SetInitialOutputValue(CMeasure(3, "V"));
    EXPECT_EQ(movie.GetHeader()->GetAllSectionKeys("Parameters Evolution").GetSize(), iKeys)
        << "without an output channel nothing is written";
    movie.SetEvolvingOutputChannel("Z");
    movie.SetInitialOutputValue(CMeasure(3, "V"));
    movie.SetFinalOutputValue(CMeasure(4, "V"));
    EXPECT_TRUE(movie.GetHeader()->HasKey("Parameters Evolution", "Initial Z Value"));
    EXPECT_NEAR(movie.GetOutputValueAtFrame(5).GetValue("V"), 3.5, 1e-12);

    EXPECT_EQ(CImageMovie::GetDisplayUnit(CMeasure(5, "mV"), CMeasure(-20, "mV")), "mV");
    EXPECT_EQ(CImageMovie::GetDisplayUnit(CMeasure(0.5, "V"), CMeasure(1.5, "V")), "V");
}

TEST(ImageMovieTest, ViewFlagsMissingFromAFileReadAsTopViewPlaying)
{
    CImageHeader header;
    EXPECT_FALSE(CImageMovie::ReadViewType(&header));
    EXPECT_TRUE(CImageMovie::ReadMovieMoving(&header));
    EXPECT_TRUE(header.HasKey("Miscellaneous", "View type"));
    EXPECT_TRUE(header.HasKey("Miscellaneous", "Movie Moving"));

    CImageMovie movie;
    CImageMovie::WriteViewType(&header, true);
    CImageMovie::WriteMovieMoving(&header, false);
    movie.ReadViewSettings(&header);
    EXPECT_TRUE(movie.GetViewType());
    EXPECT_FALSE(CImageMovie::ReadMovieMoving(movie.GetHeader()));
    EXPECT_EQ(movie.GetDirectionSign(true), 1);
    movie.SetDirection("up");
    EXPECT_EQ(movie.GetDirectionSign(false), -1) << "only \"Up\" is up";
}

TEST(ImageMovieTest, ACopyReadsTheSameFramesThroughItsOwnStream)
{
    MovieOnDisk movie(1, 2, {{1, 2}, {3, 4}, {5, 6}}, "\r\n[Miscellaneous]\r\n\r\n    Maximum: 6\r\n");
    movie->EnableFrame(1, false);
    movie->AddDACScaleFilter(true, 10);
    CImageMovie copy(&*movie);
    EXPECT_FALSE(copy.IsFrameEnabled(1));
    ASSERT_EQ(copy.GetNumberOfFilters(), 1);
    EXPECT_EQ(copy.GetFilters()[0]->GetMovie(), &copy);
    ASSERT_TRUE(copy.LoadFrame(2));
    EXPECT_EQ(LoadedFrame(copy), (std::vector<double>{50, 60}));
    movie->CloseFileStream();
    EXPECT_TRUE(copy.LoadFrame(0));
}
