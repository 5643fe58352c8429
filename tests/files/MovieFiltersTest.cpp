#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/LogLines.h"
#include "common/MovieFiles.h"
#include "common/NativeFileTest.h"
#include "data/ImageMovie.h"
#include "data/ImageSTM.h"
#include "data/LatticeCorrectionList.h"
#include "data/MovFilter.h"
#include "foundation/ImageHeader.h"
#include "platform/win/File.h"
#include "process/ImageProcessRegistry.h"

namespace
{
std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The frame the movie holds, row by row in the matrix's order (columns mirrored from the file).
std::vector<double> MatrixValues(const CImageMovie& movie)
{
    std::vector<double> values;
    for (int y = 0; y < movie.GetFrameRows(); ++y)
        for (int x = 0; x < movie.GetFrameColumns(); ++x)
            values.push_back(movie.GetFrameValue(x, y));
    return values;
}

std::string FiltersFile(const std::string& sections, int nFilters, int nFrames)
{
    return NativeFileBytes("Filters of the Movie Image file",
                           "[Movie Filters]\r\n\r\n    Number of Filters: " + std::to_string(nFilters) +
                               "\r\n    Number of Frames: " + std::to_string(nFrames) +
                               "\r\n    Title of the Movie with Filters: t\r\n" + sections,
                           "");
}

std::string Section(int i, const std::string& lines)
{
    char name[32];
    std::snprintf(name, sizeof(name), "\r\n[Movie Filters %03d]\r\n\r\n", i);
    return name + lines;
}

class MovieFiltersTest : public NativeFileTest
{
protected:
    // Frames of rows x columns; frame f holds value(f, file row, file column).
    template <class F>
    std::unique_ptr<CImageMovie> Movie(const char* name, int iRows, int iColumns, int iFrames, F value)
    {
        MovieFile_t file;
        file.iRows = iRows;
        file.iColumns = iColumns;
        for (int f = 0; f < iFrames; ++f)
        {
            std::vector<double> frame;
            for (int r = 0; r < iRows; ++r)
                for (int c = 0; c < iColumns; ++c)
                    frame.push_back(value(f, r, c));
            file.frames.push_back(frame);
        }
        file.strOtherSections = "\r\n[Control]\r\n\r\n    X Amplitude: 30 nm\r\n    Y Amplitude: 25 nm\r\n";
        auto pMovie = ReadMovieFile(m_folder.WriteFile(name, MovieBytes(file)));
        if (pMovie)
            pMovie->RecalculateMaximumAndMinimum(FALSE, FALSE);
        return pMovie;
    }
    std::string WriteFilters(CImageMovie& movie, const char* name)
    {
        const std::string path = PathOf(name);
        CFile file;
        EXPECT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
        EXPECT_TRUE(movie.WriteFilters(&file));
        file.Close();
        return path;
    }
};

TEST_F(MovieFiltersTest, OffsetAndPlaneFitsLeaveFlatFrames)
{
    // z = 2 c + 3 r + k(f) along the matrix: the file's columns run the other way.
    auto pMovie =
        Movie("planes.mpp", 4, 5, 3, [](int f, int r, int c) { return 2.0 * (4 - c) + 3.0 * r + 7.0 * f; });
    ASSERT_TRUE(pMovie);
    CImageMovie offsets(pMovie.get());
    ASSERT_TRUE(offsets.AddOffsetFilter(nullptr));
    CImageMovie plane(pMovie.get());
    ASSERT_TRUE(plane.AddPlaneFilter(nullptr, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(plane.GetFilters()[0]->GetPlaneX(), 2.0f);
    EXPECT_FLOAT_EQ(plane.GetFilters()[0]->GetPlaneY(), 3.0f);
    CImageMovie planes(pMovie.get());
    ASSERT_TRUE(planes.AddPlanePerFrameFilter(nullptr, nullptr, nullptr));
    for (int f = 0; f < 3; ++f)
    {
        ASSERT_TRUE(offsets.LoadFrame(f));
        // The mean of frame f is 2 x 2 + 3 x 1.5 + 7 f.
        EXPECT_DOUBLE_EQ(offsets.GetFrameValue(0, 0), -8.5) << f;
        for (CImageMovie* pFlat : {&plane, &planes})
        {
            ASSERT_TRUE(pFlat->LoadFrame(f));
            for (double v : MatrixValues(*pFlat))
                EXPECT_NEAR(v, -(2.0 * 2.0 + 3.0 * 1.5), 1e-5) << f;
        }
    }
    EXPECT_NEAR(planes.GetMaximum(), -8.5, 1e-5);
    EXPECT_NEAR(planes.GetMinimum(), -8.5, 1e-5);
}

TEST_F(MovieFiltersTest, PixelFiltersOnKnownFrames)
{
    // One frame: file rows (1 4 9 16), (0 0 0 0), (0 0 0 0): matrix rows mirrored.
    auto pMovie =
        Movie("pixels.mpp", 3, 4, 1, [](int, int r, int c) { return r == 0 ? (c + 1.0) * (c + 1.0) : 0.0; });
    ASSERT_TRUE(pMovie);
    CImageMovie derived(pMovie.get());
    derived.AddDerivativeFilter();
    ASSERT_TRUE(derived.LoadFrame(0));
    EXPECT_EQ(MatrixValues(derived), (std::vector<double>{-12, -12, -8, -8, 0, 0, 0, 0, 0, 0, 0, 0}));

    CImageMovie reversed(pMovie.get());
    reversed.AddReverseFilter();
    ASSERT_TRUE(reversed.LoadFrame(0));
    EXPECT_EQ(MatrixValues(reversed)[0], -16.0);

    // A single 9 in the middle of 3 x 3: every neighbourhood, edges repeated, holds it once.
    auto pPeak = Movie("peak.mpp", 3, 3, 1, [](int, int r, int c) { return r == 1 && c == 1 ? 9.0 : 0.0; });
    ASSERT_TRUE(pPeak);
    pPeak->AddSmoothFilter();
    ASSERT_TRUE(pPeak->LoadFrame(0));
    for (double v : MatrixValues(*pPeak))
        EXPECT_DOUBLE_EQ(v, 1.0);

    // Two columns have no difference over two neighbours: the frame stays.
    auto pNarrow = Movie("narrow.mpp", 2, 2, 1, [](int, int r, int c) { return r * 2.0 + c; });
    ASSERT_TRUE(pNarrow);
    const std::vector<double> before = (pNarrow->LoadFrame(0), MatrixValues(*pNarrow));
    pNarrow->AddDerivativeFilter();
    ASSERT_TRUE(pNarrow->LoadFrame(0));
    EXPECT_EQ(MatrixValues(*pNarrow), before);
}

TEST_F(MovieFiltersTest, EqualizeLimitsAreTheBandOfOneDeviation)
{
    // Values 0 and 10 in equal numbers: mean 5, deviation 5, the whole range.
    auto pMovie =
        Movie("halves.mpp", 2, 2, 2, [](int f, int r, int) { return (f + r) % 2 == 0 ? 0.0 : 10.0; });
    ASSERT_TRUE(pMovie);
    double lfMaximum = 0.0;
    double lfMinimum = 0.0;
    pMovie->ComputeEqualizeLimits(&lfMaximum, &lfMinimum);
    EXPECT_DOUBLE_EQ(lfMaximum, 10.0);
    EXPECT_DOUBLE_EQ(lfMinimum, 0.0);
    // Three quarters at 0: mean 2.5, deviation 4.33, so the band is clipped below at 0.
    auto pSkewed =
        Movie("skewed.mpp", 2, 2, 1, [](int, int r, int c) { return r == 1 && c == 1 ? 10.0 : 0.0; });
    ASSERT_TRUE(pSkewed);
    pSkewed->ComputeEqualizeLimits(&lfMaximum, &lfMinimum);
    EXPECT_NEAR(lfMaximum, 2.5 + std::sqrt(18.75), 1e-12);
    EXPECT_DOUBLE_EQ(lfMinimum, 0.0);
    // A flat movie keeps its limits.
    auto pFlat = Movie("flat.mpp", 2, 2, 2, [](int, int, int) { return 4.0; });
    ASSERT_TRUE(pFlat);
    pFlat->ComputeEqualizeLimits(&lfMaximum, &lfMinimum);
    EXPECT_EQ(lfMaximum, 4.0);
    EXPECT_EQ(lfMinimum, 4.0);
    pFlat->AddEqualizeFilter(TRUE, 3.0f, 1.0f);
    ASSERT_TRUE(pFlat->LoadFrame(0));
    EXPECT_EQ(MatrixValues(*pFlat)[0], 3.0);
}

TEST_F(MovieFiltersTest, CutKeepsTheRectangleBetweenTheCornersAndScalesTheAmplitudes)
{
    auto pMovie = Movie("wide.mpp", 25, 30, 2, [](int f, int r, int c) { return 1000.0 * f + 30.0 * r + c; });
    ASSERT_TRUE(pMovie);
    ASSERT_TRUE(pMovie->AddCutFilter(10, 20, 5, 8));
    ASSERT_TRUE(pMovie->LoadFrame(1));
    ASSERT_EQ(pMovie->GetFrameColumns(), 6);
    ASSERT_EQ(pMovie->GetFrameRows(), 13);
    // Matrix column 5 is file column 24.
    EXPECT_EQ(pMovie->GetFrameValue(0, 0), 1000.0 + 30.0 * 8 + 24);
    EXPECT_EQ(pMovie->GetFrameValue(5, 12), 1000.0 + 30.0 * 20 + 19);
    EXPECT_DOUBLE_EQ(pMovie->GetXAmplitude().GetValue("nm"), 6.0);
    EXPECT_DOUBLE_EQ(pMovie->GetYAmplitude().GetValue("nm"), 13.0);
    // Corners beyond the frame are clipped; a rectangle wholly outside adds nothing.
    CImageMovie clipped(pMovie.get());
    EXPECT_FALSE(clipped.AddCutFilter(100, 100, 200, 200));
    EXPECT_EQ(clipped.GetNumberOfFilters(), 1);
    ASSERT_TRUE(clipped.AddCutFilter(-5, 10, 3, 400));
    ASSERT_TRUE(clipped.LoadFrame(0));
    EXPECT_EQ(clipped.GetFrameColumns(), 4);
    EXPECT_EQ(clipped.GetFrameRows(), 3);
}

TEST_F(MovieFiltersTest, RedimensionResamplesEveryFrameAndRefusesSizesBeyondTheLimit)
{
    auto pMovie = Movie("small.mpp", 2, 2, 2, [](int f, int, int) { return 5.0 * f; });
    ASSERT_TRUE(pMovie);
    for (const auto& [iHeight, iWidth] : {std::pair{0, 4}, std::pair{4, -1}, std::pair{16385, 4}})
        EXPECT_FALSE(pMovie->AddRedimensionFilter(iHeight, iWidth)) << iHeight << " x " << iWidth;
    EXPECT_EQ(pMovie->GetNumberOfFilters(), 0);
    ASSERT_TRUE(pMovie->AddRedimensionFilter(3, 5));
    EXPECT_EQ(pMovie->GetFrameColumns(), 5) << "the current frame reloads at once";
    ASSERT_TRUE(pMovie->LoadFrame(1));
    EXPECT_EQ(pMovie->GetFrameRows(), 3);
    for (double v : MatrixValues(*pMovie))
        EXPECT_DOUBLE_EQ(v, 5.0);
}

TEST_F(MovieFiltersTest, TheDriftFilterShiftsFramesOnAPaddedCanvas)
{
    auto pMovie = Movie("drift.mpp", 2, 2, 2, [](int f, int r, int c) { return 10.0 * f + 2.0 * r + c; });
    ASSERT_TRUE(pMovie);
    ASSERT_TRUE(pMovie->RestoreDriftFilter("(0,0);(3,-1);", 2, 5, 3, CMovFilter::PADDING_MIDDLE));
    ASSERT_TRUE(pMovie->LoadFrame(1));
    ASSERT_TRUE(pMovie->LoadFrame(1));
    ASSERT_EQ(pMovie->GetFrameColumns(), 5);
    ASSERT_EQ(pMovie->GetFrameRows(), 3);
    // Matrix row 1 of frame 1 (13, 12) lands at canvas row 0, columns 3 and 4; the rest is the
    // middle of the frame's own range, 10 to 13, however often the frame is loaded.
    EXPECT_EQ(MatrixValues(*pMovie), (std::vector<double>{11.5, 11.5, 11.5, 13, 12, 11.5, 11.5, 11.5, 11.5,
                                                          11.5, 11.5, 11.5, 11.5, 11.5, 11.5}));
    const std::string text = ReadBytes(WriteFilters(*pMovie, "drift.flt"));
    EXPECT_NE(text.find("    Displacements Array of the Frames: (0,0);(3,-1);\r\n"), std::string::npos)
        << text;
    // Fewer pairs than frames, or a canvas beyond the limit, add nothing.
    EXPECT_FALSE(pMovie->RestoreDriftFilter("(0,0);", 2, 5, 3, 0));
    EXPECT_FALSE(pMovie->RestoreDriftFilter("(0,0);(1,1);", 2, 16385, 3, 0));
    EXPECT_EQ(pMovie->GetNumberOfFilters(), 1);
}

TEST_F(MovieFiltersTest, TheFiltersFileRebuildsEveryKindOnAnotherMovieOfTheSameFile)
{
    auto pMovie =
        Movie("all.mpp", 6, 6, 3, [](int f, int r, int c) { return 1.5 * f + 0.25 * r * r - 0.5 * c; });
    ASSERT_TRUE(pMovie);
    CImageMovie filtered(pMovie.get());
    ASSERT_TRUE(filtered.AddOffsetFilter(nullptr));
    ASSERT_TRUE(filtered.AddPlaneFilter(nullptr, 0.0f, 0.0f));
    ASSERT_TRUE(filtered.AddPlanePerFrameFilter(nullptr, nullptr, nullptr));
    filtered.AddSmoothFilter();
    filtered.AddDerivativeFilter();
    filtered.AddReverseFilter();
    filtered.AddEqualizeFilter(TRUE, 0.5f, -0.5f);
    ASSERT_TRUE(filtered.AddCutFilter(1, 1, 4, 5));
    ASSERT_TRUE(filtered.RestoreDriftFilter("(1,0);(0,1);(-1,-1);", 3, 5, 6, CMovFilter::PADDING_MAXIMUM));
    ASSERT_TRUE(filtered.AddRedimensionFilter(4, 3));
    const std::string path = WriteFilters(filtered, "all.flt");
    const std::string text = ReadBytes(path);
    EXPECT_NE(text.find("    Number of Filters: 10\r\n"), std::string::npos);
    EXPECT_NE(text.find("[Movie Filters 003]\r\n\r\n    Movie filter type: 6\r\n\r\n[Movie Filters 004]"),
              std::string::npos)
        << "a smooth filter keeps no settings";

    CImageMovie rebuilt(pMovie.get());
    rebuilt.ReadFilters(path.c_str());
    ASSERT_EQ(rebuilt.GetNumberOfFilters(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(rebuilt.GetFilters()[i]->GetType(), filtered.GetFilters()[i]->GetType()) << i;
    for (int f = 0; f < 3; ++f)
    {
        ASSERT_TRUE(filtered.LoadFrame(f));
        ASSERT_TRUE(rebuilt.LoadFrame(f));
        const std::vector<double> expected = MatrixValues(filtered);
        const std::vector<double> actual = MatrixValues(rebuilt);
        ASSERT_EQ(actual.size(), expected.size());
        ASSERT_EQ(actual.size(), 12u);
        for (size_t i = 0; i < actual.size(); ++i)
            EXPECT_NEAR(actual[i], expected[i], 1e-4) << f << " " << i;
    }
}

TEST_F(MovieFiltersTest, OffsetsAreWrittenWithSixDecimalsEach)
{
    const double offsets[] = {1.0, 2.5, -0.25};
    auto pMovie = Movie("three.mpp", 1, 2, 3, [&](int f, int, int) { return offsets[f]; });
    ASSERT_TRUE(pMovie);
    ASSERT_TRUE(pMovie->AddOffsetFilter(nullptr));
    const std::string text = ReadBytes(WriteFilters(*pMovie, "three.flt"));
    // Every number is followed by a blank; the header form trims the blank at the end of a value.
    EXPECT_NE(text.find("[Movie Filters 000]\r\n\r\n    Movie filter type: 1\r\n"
                        "    Offset for each frame: 1.000000 2.500000 -0.250000\r\n"),
              std::string::npos)
        << text;
}

TEST_F(MovieFiltersTest, DamagedFiltersFilesStopWhereTheyGoWrong)
{
    auto pMovie = Movie("ten.mpp", 2, 3, 10, [](int f, int, int c) { return f + 0.5 * c; });
    ASSERT_TRUE(pMovie);
    struct Case_t
    {
        const char* pszWhat;
        std::string file;
        std::vector<int> kept;
    };
    const std::vector<Case_t> cases = {
        {"3 frames listed for 10",
         FiltersFile(Section(0, "    Movie filter type: 5\r\n") +
                         Section(1, "    Movie filter type: 1\r\n    Offset for each frame: 1 2 3 \r\n") +
                         Section(2, "    Movie filter type: 6\r\n"),
                     3, 3),
         {CMovFilter::KIND_REVERSE}},
        {"a list shorter than the frames",
         FiltersFile(Section(0, "    Movie filter type: 1\r\n    Offset for each frame: 1 2 3 \r\n") +
                         Section(1, "    Movie filter type: 6\r\n"),
                     2, 10),
         {}},
        {"a count of 10^9 over two sections",
         FiltersFile(Section(0, "    Movie filter type: 3\r\n") + Section(1, "    Movie filter type: 5\r\n"),
                     1000000000, 10),
         {CMovFilter::KIND_DERIVATIVE, CMovFilter::KIND_REVERSE}},
        {"a scale taken back that the movie does not have",
         FiltersFile(Section(0, "    Movie filter type: 12\r\n") + Section(1, "    Movie filter type: 6\r\n"),
                     2, 10),
         {CMovFilter::KIND_SMOOTH}},
        {"a cut beyond the frame",
         FiltersFile(Section(0,
                             "    Movie filter type: 7\r\n    Matrix Height: 2000000000\r\n    Matrix Width: "
                             "2000000000\r\n    First Column: 2000000000\r\n    First Row: 1\r\n") +
                         Section(1, "    Movie filter type: 6\r\n"),
                     2, 10),
         {}},
        {"a canvas beyond the limit",
         FiltersFile(
             Section(0, "    Movie filter type: 8\r\n    Matrix Height: 100000\r\n    Matrix Width: 3\r\n"),
             1, 10),
         {}},
        {"kinds without their process and an unknown one",
         FiltersFile(Section(0, "    Movie filter type: 10\r\n") +
                         Section(1, "    Movie filter type: 99\r\n") +
                         Section(2, "    Movie filter type: 16\r\n"),
                     3, 10),
         {CMovFilter::KIND_FFT}},
    };
    ASSERT_TRUE(pMovie->LoadFrame(4));
    const std::vector<double> raw = MatrixValues(*pMovie);
    for (const Case_t& c : cases)
    {
        CImageMovie movie(pMovie.get());
        movie.ReadFilters(m_folder.WriteFile("case.flt", c.file).c_str());
        std::vector<int> kinds;
        for (int i = 0; i < movie.GetNumberOfFilters(); ++i)
            kinds.push_back(movie.GetFilters()[i]->GetType());
        EXPECT_EQ(kinds, c.kept) << c.pszWhat;
        EXPECT_EQ(movie.GetFilters().GetSize(), movie.GetNumberOfFilters()) << c.pszWhat;
        ASSERT_TRUE(movie.LoadFrame(4)) << c.pszWhat;
        if (c.kept.empty() || c.kept == std::vector<int>{CMovFilter::KIND_FFT})
        {
            EXPECT_EQ(MatrixValues(movie), raw) << c.pszWhat;
        }
    }
}

TEST_F(MovieFiltersTest, AFrameWithoutAnEntryInAPerFrameListIsRefused)
{
    CMovFilter drift(CMovFilter::KIND_DRIFT, nullptr);
    drift.SetDriftCorrection({CPoint(0, 0)}, 2, 1, CMovFilter::PADDING_MIDDLE);
    CMovFilter offsets(CMovFilter::KIND_OFFSET, nullptr);
    offsets.SetOffsets({1.0});
    for (CMovFilter* pFilter : {&drift, &offsets})
    {
        CMx<double> frame(2, 1);
        frame.Fill(3.0);
        EXPECT_FALSE(pFilter->Apply(1, frame));
        EXPECT_FALSE(pFilter->Apply(-1, frame));
        EXPECT_EQ(frame[0][1], 3.0) << "the frame stays as it was";
        EXPECT_TRUE(pFilter->Apply(0, frame));
    }
    EXPECT_TRUE(LogContains("[CMovFilter::Apply] Frame 1 has no entry"));
}

TEST_F(MovieFiltersTest, FloodingLabelsTheRegionsOnEachSideOfTheHeight)
{
    // Frame 0: two wells of 0 on a plateau of 10, one of them on the border; frame 1 a single
    // well; frame 2 wholly at 1.
    auto pMovie = Movie("wells.mpp", 6, 6, 3,
                        [](int f, int r, int c)
                        {
                            if (f == 2)
                                return 1.0;
                            const bool bInner = r >= 2 && r <= 3 && c >= 2 && c <= 3;
                            const bool bBorder = f == 0 && r == 0 && c <= 1;
                            return bInner || bBorder ? 0.0 : 10.0;
                        });
    ASSERT_TRUE(pMovie);
    struct Case_t
    {
        const char* pszWhat;
        BOOL bHills;
        BOOL bIgnoreBorders;
        int iMinimum;
        int iFrame;
        int iRegions;
        int iMarked;
    };
    const Case_t cases[] = {
        {"two holes", FALSE, FALSE, 0, 0, 2, 6},
        {"the border hole left out", FALSE, TRUE, 0, 0, 1, 4},
        {"holes under the minimum size left out", FALSE, FALSE, 3, 0, 1, 4},
        {"one hill around them", TRUE, FALSE, 0, 1, 1, 32},
        {"a frame wholly below the height is one hole", FALSE, FALSE, 0, 2, 1, 36},
    };
    for (const Case_t& c : cases)
    {
        CImageMovie flooded(pMovie.get());
        flooded.AddFloodingFilter(5.0, c.bHills, c.bIgnoreBorders, c.iMinimum);
        ASSERT_TRUE(flooded.LoadFrame(c.iFrame)) << c.pszWhat;
        const CMovFilter& filter = *flooded.GetFilters()[0];
        EXPECT_EQ(filter.GetNumberOfHoles(), c.iRegions) << c.pszWhat;
        int iMarked = 0;
        for (double v : MatrixValues(flooded))
        {
            EXPECT_TRUE(v == CImageSTM::LABEL_BACKGROUND || v <= CImageSTM::LABEL_FIRST_REGION) << c.pszWhat;
            iMarked += v != CImageSTM::LABEL_BACKGROUND ? 1 : 0;
        }
        EXPECT_EQ(iMarked, c.iMarked) << c.pszWhat;
    }
    // A height not set takes the middle of the first frame flooded and keeps it.
    CImageMovie middle(pMovie.get());
    middle.AddFloodingFilter(CMovFilter::FLOODING_HEIGHT_NOT_SET, FALSE, FALSE, 0);
    ASSERT_TRUE(middle.LoadFrame(1));
    EXPECT_DOUBLE_EQ(middle.GetFilters()[0]->GetFloodingHeight(), 5.0);
    ASSERT_TRUE(middle.LoadFrame(2));
    EXPECT_DOUBLE_EQ(middle.GetFilters()[0]->GetFloodingHeight(), 5.0);
}

TEST_F(MovieFiltersTest, FloodingAndRotationTravelThroughTheFiltersFile)
{
    auto pMovie = Movie("hills.mpp", 4, 4, 2, [](int f, int r, int c) { return f + r * 4.0 + c; });
    ASSERT_TRUE(pMovie);
    CImageMovie filtered(pMovie.get());
    filtered.AddFloodingFilter(7.5, TRUE, TRUE, 2);
    const std::string text = ReadBytes(WriteFilters(filtered, "hills.flt"));
    // The header form lists a section's keys in their order.
    EXPECT_NE(
        text.find("[Movie Filters 000]\r\n\r\n    Flooding Find Hills: Yes\r\n    Flooding Height: 7.5\r\n"
                  "    Flooding Ignore Borders: Yes\r\n    Flooding MinUnits: 2\r\n"
                  "    Flooding Number of Holes: 0\r\n    Movie filter type: 11\r\n"),
        std::string::npos)
        << text;
    CImageMovie rebuilt(pMovie.get());
    rebuilt.ReadFilters(PathOf("hills.flt").c_str());
    ASSERT_EQ(rebuilt.GetNumberOfFilters(), 1);
    const CMovFilter& filter = *rebuilt.GetFilters()[0];
    EXPECT_EQ(filter.GetType(), CMovFilter::KIND_FLOODING);
    EXPECT_DOUBLE_EQ(filter.GetFloodingHeight(), 7.5);
    EXPECT_TRUE(filter.IsFindHills());
    EXPECT_TRUE(filter.IsIgnoreBorders());
    EXPECT_EQ(filter.GetMinUnits(), 2);

    // A quarter turn with its corners cut keeps the frame's size and turns its values.
    RegisterImageProcesses();
    CImageMovie turned(pMovie.get());
    turned.AddRotateFilter(90.0, TRUE);
    ASSERT_TRUE(turned.LoadFrame(0));
    EXPECT_EQ(turned.GetFrameColumns(), 4);
    EXPECT_EQ(turned.GetFrameRows(), 4);
    ASSERT_TRUE(pMovie->LoadFrame(0));
    EXPECT_NE(MatrixValues(turned), MatrixValues(*pMovie));
    const std::string turnedText = ReadBytes(WriteFilters(turned, "turned.flt"));
    EXPECT_NE(
        turnedText.find("    Movie filter type: 10\r\n    Reduce corners: Yes\r\n    Rotate angle: 90\r\n"),
        std::string::npos)
        << turnedText;
    CImageMovie turnedAgain(pMovie.get());
    turnedAgain.ReadFilters(PathOf("turned.flt").c_str());
    ASSERT_TRUE(turnedAgain.LoadFrame(0));
    EXPECT_EQ(MatrixValues(turnedAgain), MatrixValues(turned));
    UnregisterImageProcesses();
}

TEST_F(MovieFiltersTest, TheFourierFilterPassesMasksAndTransformsEveryFrame)
{
    auto pMovie = Movie("waves.mpp", 8, 8, 2,
                        [](int f, int r, int c) { return std::sin(0.7 * c + f) + 0.5 * std::cos(1.3 * r); });
    ASSERT_TRUE(pMovie);
    CMx<double> ones(8, 8);
    ones.Fill(1.0);
    CMx<double> zeros(8, 8);
    zeros.Fill(0.0);
    MovieFFTSettings_t settings;
    settings.iOutput = CMovFilter::FFT_OUTPUT_FILTERED;

    CImageMovie passed(pMovie.get());
    passed.AddFFTFilter(settings, 8, 8, ones);
    CImageMovie cut(pMovie.get());
    cut.AddFFTFilter(settings, 8, 8, zeros);
    CImageMovie wrongMask(pMovie.get());
    wrongMask.AddFFTFilter(settings, 8, 8, CMx<double>(4, 4));
    for (int f = 0; f < 2; ++f)
    {
        ASSERT_TRUE(pMovie->LoadFrame(f));
        const std::vector<double> raw = MatrixValues(*pMovie);
        ASSERT_TRUE(passed.LoadFrame(f));
        const std::vector<double> same = MatrixValues(passed);
        ASSERT_EQ(same.size(), raw.size());
        for (size_t i = 0; i < raw.size(); ++i)
            EXPECT_NEAR(same[i], raw[i], 1e-9) << f << " " << i;
        ASSERT_TRUE(cut.LoadFrame(f));
        for (double v : MatrixValues(cut))
            EXPECT_NEAR(v, 0.0, 1e-12);
        ASSERT_TRUE(wrongMask.LoadFrame(f));
        EXPECT_EQ(MatrixValues(wrongMask), raw) << "no mask of the transform's size: the frame passes";
    }

    // The spectrum of a frame padded to 16 x 16 gives frames of that size.
    settings.iOutput = CMovFilter::FFT_OUTPUT_SPECTRUM;
    CMx<double> large(16, 16);
    large.Fill(1.0);
    CImageMovie spectrum(pMovie.get());
    spectrum.AddFFTFilter(settings, 16, 16, large);
    ASSERT_TRUE(spectrum.LoadFrame(0));
    EXPECT_EQ(spectrum.GetFrameColumns(), 16);
    EXPECT_EQ(spectrum.GetFrameRows(), 16);
    for (double v : MatrixValues(spectrum))
        EXPECT_GE(v, 0.0) << "a modulus";
    // "Modulus (Power)" is the modulus in the frame's unit: 2 x X x Y / (rows x columns) times it.
    MovieFFTSettings_t power = settings;
    power.iDisplay = CImageSTM::FFT_VALUE_MODULUS_SOURCE_UNIT;
    CImageMovie powerSpectrum(pMovie.get());
    powerSpectrum.AddFFTFilter(power, 16, 16, large);
    ASSERT_TRUE(powerSpectrum.LoadFrame(0));
    const std::vector<double> modulus = MatrixValues(spectrum);
    const std::vector<double> scaled = MatrixValues(powerSpectrum);
    ASSERT_EQ(scaled.size(), modulus.size());
    for (size_t i = 0; i < modulus.size(); ++i)
        EXPECT_NEAR(scaled[i], modulus[i] * 2.0 * 30.0 * 25.0 / 256.0, 1e-9 * (1.0 + modulus[i])) << i;

    // A copy of the movie carries its own mask.
    CImageMovie copy(&passed);
    ASSERT_EQ(copy.GetNumberOfFilters(), 1);
    EXPECT_EQ(copy.GetFilters()[0]->GetMask().GetWidth(), 8);
    EXPECT_NE(&copy.GetFilters()[0]->GetMask(), &passed.GetFilters()[0]->GetMask());
}

TEST(MovieFFTQuadrantsTest, TheSwapCentresAndTurnsTheTransform)
{
    CMx<double> real(4, 4);
    CMx<double> imaginary(4, 4);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            real[r][c] = 10.0 * r + c;
            imaginary[r][c] = -(10.0 * r + c);
        }
    CMx<double> outReal;
    CMx<double> outImaginary;
    ASSERT_TRUE(CImageMovie::SwapFFTQuadrants(outReal, outImaginary, 4, 4, real, imaginary));
    EXPECT_EQ(outReal[0][0], 11.0);
    EXPECT_EQ(outReal[2][2], 33.0);
    EXPECT_EQ(outImaginary[0][0], -11.0);
    EXPECT_EQ(outImaginary[2][2], -33.0);
    EXPECT_FALSE(CImageMovie::SwapFFTQuadrants(outReal, outImaginary, 4, 3, real, imaginary));
}

TEST_F(MovieFiltersTest, LatticeCorrectionsResampleEveryFrameAndTravelThroughTheFiltersFile)
{
    auto pMovie = Movie("lattice.mpp", 4, 5, 2, [](int f, int r, int c) { return 10.0 * f + r * 5.0 + c; });
    ASSERT_TRUE(pMovie);
    ASSERT_TRUE(pMovie->LoadFrame(1));
    const std::vector<double> raw = MatrixValues(*pMovie);
    CLatticeCorrection identity;
    const double identityCoefficients[6] = {0, 0, 0, 1, 1, 0};
    std::copy_n(identityCoefficients, 6, identity.m_lfCoefficients);
    CLatticeCorrection shifted;
    const double shiftCoefficients[6] = {1, 0, 0, 1, 1, 0};
    std::copy_n(shiftCoefficients, 6, shifted.m_lfCoefficients);
    std::vector<CLatticeCorrectionList> lists(2);
    // Every frame's list holds as many corrections.
    lists[0].Add(identity);
    lists[0].Add(identity);
    lists[1].Add(identity);
    lists[1].Add(shifted);
    CImageMovie corrected(pMovie.get());
    ASSERT_TRUE(corrected.AddLatticeFilter(lists));
    ASSERT_TRUE(corrected.LoadFrame(1));
    // x' = x + 1 in the frame's own columns: each cell takes the one before it, the first repeats.
    std::unique_ptr<CImageSTM> pFrame = corrected.GetFrameImage(1, FALSE, "", "");
    ASSERT_TRUE(pFrame);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c)
            EXPECT_NEAR(pFrame->m_mxData[r][c], 10.0 + r * 5.0 + std::max(c - 1, 0), 1e-12) << r << " " << c;
    ASSERT_TRUE(corrected.LoadFrame(0));
    CImageMovie identical(pMovie.get());
    ASSERT_TRUE(identical.AddLatticeFilter({lists[0], lists[0]}));
    ASSERT_TRUE(identical.LoadFrame(1));
    EXPECT_EQ(MatrixValues(identical), raw) << "the identity changes nothing";

    const std::string text = ReadBytes(WriteFilters(corrected, "lattice.flt"));
    EXPECT_NE(
        text.find(
            "    Lattice Corrections Lists: 0 0 0 1 1 0 ,0 0 0 1 1 0 ,;0 0 0 1 1 0 ,1 0 0 1 1 0 ,;\r\n"),
        std::string::npos)
        << text;
    EXPECT_NE(text.find("    Lattice Corrections Number: 2\r\n"), std::string::npos);
    CImageMovie rebuilt(pMovie.get());
    rebuilt.ReadFilters(PathOf("lattice.flt").c_str());
    ASSERT_EQ(rebuilt.GetNumberOfFilters(), 1);
    ASSERT_EQ(rebuilt.GetFilters()[0]->GetLatticeCorrections().size(), 2u);
    EXPECT_EQ(rebuilt.GetFilters()[0]->GetLatticeCorrections()[1].GetCount(), 2);

    // Fewer lists than frames are refused; a frame without its list does not load.
    EXPECT_FALSE(CImageMovie(pMovie.get()).AddLatticeFilter({lists[0]}));
    CMovFilter lonely(CMovFilter::KIND_LATTICE, nullptr);
    lonely.SetLatticeCorrections({lists[0]});
    CMx<double> frame(2, 2);
    frame.Fill(1.0);
    EXPECT_FALSE(lonely.Apply(1, frame));
    EXPECT_TRUE(lonely.Apply(0, frame));
    CLatticeCorrection flat;
    EXPECT_FALSE(CMovFilter::ApplyLatticeCorrection(flat, frame)) << "no inverse";
}

TEST_F(MovieFiltersTest, TheAutomaticLatticeTakesOutTheShearOfTheDrift)
{
    // Ten columns over 10 nm drifting one cell per frame to the right, frames scanned down.
    auto pMovie = Movie("drifting.mpp", 5, 10, 3, [](int, int r, int c) { return r + 0.1 * c; });
    ASSERT_TRUE(pMovie);
    pMovie->SetXAmplitude(CMeasure(10.0, "nm"));
    pMovie->SetYAmplitude(CMeasure(5.0, "nm"));
    pMovie->SetDirection("Down");
    for (int f = 0; f < 3; ++f)
    {
        char key[32];
        std::snprintf(key, sizeof(key), "Frame %03d offset", f);
        pMovie->GetHeader()->SetString("Offsets List", key,
                                       "(" + CString(std::to_string(f).c_str()) + " nm, 0 nm)");
    }
    std::vector<CLatticeCorrectionList> lists;
    ASSERT_TRUE(pMovie->ComputeAutoLatticeCorrections(&lists));
    ASSERT_EQ(lists.size(), 3u);
    for (const CLatticeCorrectionList& list : lists)
    {
        ASSERT_EQ(list.GetCount(), 1);
        const double* c = list.GetAt(0).m_lfCoefficients;
        // Scanned down: the bottom corners move one cell, the top ones stay.
        EXPECT_NEAR(c[0], 0.0, 1e-9);
        EXPECT_NEAR(c[2], 1.0 / 4.0, 1e-9);
        EXPECT_NEAR(c[4], 1.0, 1e-9);
        EXPECT_NEAR(c[3], 1.0, 1e-9);
    }
    auto pSingle = Movie("single.mpp", 5, 10, 1, [](int, int, int) { return 0.0; });
    ASSERT_TRUE(pSingle);
    EXPECT_FALSE(pSingle->ComputeAutoLatticeCorrections(&lists)) << "one frame has no drift per frame";
    pMovie->SetXAmplitude(CMeasure(0.0, "nm"));
    EXPECT_FALSE(pMovie->ComputeAutoLatticeCorrections(&lists)) << "no lateral size";
}
} // namespace
