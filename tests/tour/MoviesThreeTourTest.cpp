#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "common/MovieFiles.h"
#include "data/ButtonPreview.h"
#include "data/ImageMovie.h"
#include "data/MovFilter.h"
#include "movies/DialogMovieFlooding.h"
#include "movies/MovView.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/MessagePump.h"
#include "resources/Resource.h"
#include "tour/TourFiles.h"
#include "tour/TourTest.h"

namespace fs = std::filesystem;

namespace
{
// Four frames of 8 x 8 cells over 50 nm of value(frame, row, column) nm, from 0 to the maximum.
bool WriteMovie(const fs::path& path, double (*value)(int, int, int), double lfMaximum)
{
    MovieFile_t file = SampledMovie(4, 8, 8, value);
    file.strGeneralLines = "    Total Time: 4 s\r\n    Z Amplitude: 8 nm\r\n";
    file.strOtherSections = "\r\n[Control]\r\n\r\n    X Amplitude: 50 nm\r\n    Y Amplitude: 50 nm\r\n"
                            "\r\n[Miscellaneous]\r\n\r\n    Maximum: " +
                            std::to_string(static_cast<int>(lfMaximum)) + "\r\n    Minimum: 0\r\n";
    return tour_files::WriteBytes(path, MovieBytes(file));
}

// Frame f holds f + 1 pits of one cell, apart from each other, in a plateau of 4 nm.
double Pits(int f, int r, int c)
{
    return r == 2 && c % 2 == 1 && c / 2 <= f ? 0.0 : 4.0;
}

// A plane tilted along both axes that rises by 1 nm from frame to frame.
double Tilted(int f, int r, int c)
{
    return 0.5 * c + 0.25 * r + f;
}

// The frame of the movie, loaded, in the file's order.
std::vector<double> FrameValues(CImageMovie* pMovie, int iFrame)
{
    return pMovie->LoadFrame(iFrame) ? LoadedFrame(*pMovie) : std::vector<double>();
}

class MoviesThreeTour : public TourTest
{
protected:
    void TearDown() override
    {
        CDialogMovieFlooding::ForgetSettings();
        TourTest::TearDown();
    }
    bool OpenMovie(const char* name, double (*value)(int, int, int), double lfMaximum)
    {
        const fs::path path = DataFolder() / name;
        return WriteMovie(path, value, lfMaximum) && Start({path.string()}) &&
               WaitFor("the movie window", [this] { return FrontMovie() != nullptr; });
    }
    // Inside a dialog: lets the program run, bounded, until done() holds.
    static bool RunUntil(const std::function<bool()>& done)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(WAIT_BOUND_MS);
        while (!done() && std::chrono::steady_clock::now() < end)
            PumpPendingMessages();
        return done();
    }
};
} // namespace

TEST_F(MoviesThreeTour, TheFloodingPlaysBothMoviesAndItsCountFollowsTheFloodedFrameShown)
{
    ASSERT_TRUE(OpenMovie("pits.mpp", Pits, 4.0));
    std::set<CString> counts;
    bool bBothPlay = false;
    OnDialog("Flooding",
             [&](CTourControls& dialog)
             {
                 CWnd* pActual = dialog.GetControl(IDC_BUTTON_MOVIE_FLOODING_ACTUAL);
                 CWnd* pFlooded = dialog.GetControl(IDC_BUTTON_MOVIE_FLOODING_FLOODED);
                 ASSERT_NE(pActual, nullptr);
                 ASSERT_NE(pFlooded, nullptr);
                 const TourPicture_t actual = Shown(pActual);
                 const TourPicture_t flooded = Shown(pFlooded);
                 // Frames of one to four pits: every count shows while the flooded movie plays.
                 EXPECT_TRUE(RunUntil(
                     [&]
                     {
                         counts.insert(dialog.GetText(IDC_STATIC_MOVIE_FLOODING_COUNT));
                         return counts.size() >= 4;
                     }));
                 bBothPlay =
                     RunUntil([&] { return !(Shown(pActual) == actual) && !(Shown(pFlooded) == flooded); });
                 EXPECT_TRUE(dialog.Press(IDCANCEL));
             });
    ASSERT_TRUE(Menu("Process/Flooding..."));
    EXPECT_EQ(counts, (std::set<CString>{"1", "2", "3", "4"}));
    EXPECT_TRUE(bBothPlay) << "both previews move on from the frame they showed first";
}

TEST_F(MoviesThreeTour, RemoveFramesPlaysTheMovieAndShowsTheFrameChosenBeforeTheTailGoes)
{
    ASSERT_TRUE(OpenMovie("pits.mpp", Pits, 4.0));
    CMDIChildWnd* pSource = ActiveWindow();
    OnDialog("Remove Movie Frames",
             [&](CTourControls& dialog)
             {
                 CWnd* pPlaying = dialog.GetControl(IDC_BUTTON_MOVIE_FROM_STM_PREVIEW);
                 CWnd* pChosen = dialog.GetControl(IDC_BUTTON_MOVIE_FROM_STM_CURRENT);
                 ASSERT_NE(pPlaying, nullptr);
                 ASSERT_NE(pChosen, nullptr);
                 const TourPicture_t playing = Shown(pPlaying);
                 EXPECT_TRUE(RunUntil([&] { return !(Shown(pPlaying) == playing); })) << "the movie plays";
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_REMOVE_FRAMES_CURRENT, "0"));
                 const TourPicture_t first = Shown(pChosen);
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_REMOVE_FRAMES_CURRENT, "3"));
                 const TourPicture_t last = Shown(pChosen);
                 EXPECT_FALSE(first == last) << "four pits show instead of one";
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_REMOVE_FRAMES_CURRENT, "2"));
                 EXPECT_TRUE(dialog.Check(IDC_RADIO_REMOVE_TO_LAST_FRAME, true));
                 EXPECT_TRUE(dialog.Press(ID_APPLY));
                 EXPECT_EQ(dialog.GetText(IDC_EDIT_REMOVE_FRAMES_CURRENT), "1") << "the last frame left";
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_REMOVE_MOVIE_FRAMES_OK));
             });
    ASSERT_TRUE(Menu("Process/Remove Frames..."));
    ASSERT_TRUE(WaitFor("the shortened movie", [&] { return ActiveWindow() != pSource; })) << WindowTitles();
    ASSERT_NE(FrontMovie(), nullptr);
    EXPECT_EQ(FrontMovie()->GetNumberOfFrames(false), 2);
}

TEST_F(MoviesThreeTour, TheOtherFiltersOfTheProcessMenuEachOpenACopyWithTheirFilter)
{
    ASSERT_TRUE(OpenMovie("tilted.mpp", Tilted, 9.0));
    CMDIChildWnd* pSource = ActiveWindow();
    const std::vector<double> source = FrameValues(FrontMovie(), 3);
    ASSERT_EQ(source.size(), 64u);
    const auto AllNear = [](const std::vector<double>& values, double lfValue) {
        return std::all_of(values.begin(), values.end(),
                           [&](double v) { return std::abs(v - lfValue) < 1e-6; });
    };
    struct Case_t
    {
        const char* pszMenu;
        int iKind; // 0: no filter
        const char* pszProcess;
        std::function<bool(CImageMovie*)> ok;
    };
    const Case_t cases[] = {
        // Every frame loses its mean: the frames no longer rise.
        {"Process/Filter/Fit Offset", CMovFilter::KIND_OFFSET, "offset",
         [&](CImageMovie* p)
         { return FrameValues(p, 0) == FrameValues(p, 3) && !(FrameValues(p, 3) == source); }},
        {"Process/Filter/Plane/From Each image", CMovFilter::KIND_PLANE_PER_FRAME, "global plane",
         [&](CImageMovie* p) { return AllNear(FrameValues(p, 3), FrameValues(p, 3)[0]); }},
        // Along the rows the plane rises 0.5 nm a column: one step inside the frame everywhere.
        {"Process/Filter/Derivative", CMovFilter::KIND_DERIVATIVE, "derivative",
         [&](CImageMovie* p)
         {
             const std::vector<double> d = FrameValues(p, 3);
             std::vector<double> inner;
             for (int r = 1; r < 7 && d.size() == 64; ++r)
                 for (int c = 1; c < 7; ++c)
                     inner.push_back(d[static_cast<size_t>(r * 8 + c)]);
             return !inner.empty() && std::abs(inner[0]) > 1e-6 && AllNear(inner, inner[0]);
         }},
        {"Process/Filter/Reverse", CMovFilter::KIND_REVERSE, "reverse",
         [&](CImageMovie* p)
         {
             std::vector<double> negated = source;
             for (double& v : negated)
                 v = -v;
             return FrameValues(p, 3) == negated;
         }},
        {"Process/Filter/Identity", 0, "identity",
         [&](CImageMovie* p) { return FrameValues(p, 3) == source; }},
        {"Process/Drift/Correlate Succesive Frames", CMovFilter::KIND_DRIFT,
         "succesive frames auto drift correction",
         [&](CImageMovie* p) { return FrameValues(p, 3).size() >= 64; }},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.pszMenu);
        ASSERT_TRUE(Activate(pSource));
        ASSERT_TRUE(Menu(c.pszMenu));
        ASSERT_TRUE(WaitFor("the filtered copy", [&] { return ActiveWindow() != pSource; }))
            << WindowTitles();
        CImageMovie* pCopy = FrontMovie();
        ASSERT_NE(pCopy, nullptr);
        EXPECT_NE(Title(ActiveWindow()).Find(c.pszProcess), -1) << Title(ActiveWindow()).GetString();
        ASSERT_EQ(pCopy->GetNumberOfFilters(), c.iKind ? 1 : 0);
        if (c.iKind)
        {
            EXPECT_EQ(pCopy->GetFilters()[0]->GetType(), c.iKind);
        }
        EXPECT_TRUE(c.ok(pCopy));
    }
    EXPECT_EQ(dynamic_cast<CMovView*>(ViewOf(pSource))->GetMovie()->GetNumberOfFilters(), 0)
        << "the movie shown stays as it was";
}
