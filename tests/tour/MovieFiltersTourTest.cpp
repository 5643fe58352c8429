#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/MovieFiles.h"
#include "data/Curve.h"
#include "data/ImageMovie.h"
#include "data/ImageSTM.h"
#include "data/MovFilter.h"
#include "foundation/ImageHeader.h"
#include "movies/MovView.h"
#include "platform/kits/AviFile.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/WindowMessages.h"
#include "resources/Resource.h"
#include "tour/TourFiles.h"
#include "tour/TourTest.h"
#include "view/CurveView.h"
#include "view/STMView.h"

namespace fs = std::filesystem;

namespace
{
// A movie of four frames of 8 x 8 cells: a tilted plane that rises from frame to frame.
bool WriteTiltedMovie(const fs::path& path)
{
    MovieFile_t file = TiltedMovie();
    file.strGeneralLines = "    Total Time: 4 s\r\n";
    file.strOtherSections = "\r\n[Miscellaneous]\r\n\r\n    Maximum: 7\r\n    Minimum: 0\r\n";
    std::ofstream out(path, std::ios::binary);
    out << MovieBytes(file);
    out.close();
    return !out.fail();
}

// Four frames of 16 x 16 cells of 1 nm: a bright spot that creeps two columns and one row a frame
// over a gentle slope.
bool WriteCreepingMovie(const fs::path& path)
{
    MovieFile_t file = SampledMovie(4, 16, 16,
                                    [](int f, int r, int c)
                                    {
                                        const double x = c - 5.0 - 2.0 * f;
                                        const double y = r - 6.0 - f;
                                        return 100.0 * std::exp(-(x * x + y * y) / 2.0) + 0.01 * (r + c);
                                    });
    file.strGeneralLines = "    Total Time: 3 s\r\n";
    file.strOtherSections = "\r\n[Control]\r\n\r\n    X Amplitude: 16 nm\r\n    Y Amplitude: 16 nm\r\n";
    std::ofstream out(path, std::ios::binary);
    out << MovieBytes(file);
    out.close();
    return !out.fail();
}

class MovieFiltersTour : public TourTest
{
protected:
    struct Removal_t
    {
        const char* pszFrame;
        UINT nRadio;
    };
    // Process/Remove Frames... on the front movie: each removal typed and applied in turn, then
    // OK; the shortened movie opens in a window of its own, which comes to the front.
    ::testing::AssertionResult RemoveFrames(const std::vector<Removal_t>& arrRemovals)
    {
        CMDIChildWnd* pSource = ActiveWindow();
        OnDialog("Remove Movie Frames",
                 [arrRemovals](CTourControls& dialog)
                 {
                     for (const Removal_t& removal : arrRemovals)
                     {
                         EXPECT_TRUE(dialog.Type(IDC_EDIT_REMOVE_FRAMES_CURRENT, removal.pszFrame));
                         EXPECT_TRUE(dialog.Check(removal.nRadio, true));
                         EXPECT_TRUE(dialog.Press(ID_APPLY));
                     }
                     EXPECT_TRUE(dialog.Press(IDC_BUTTON_REMOVE_MOVIE_FRAMES_OK));
                 });
        if (::testing::AssertionResult removed = Menu("Process/Remove Frames..."); !removed)
            return removed;
        return WaitFor("the shortened movie",
                       [pSource] { return FrontMovie() && ActiveWindow() != pSource; });
    }
};
} // namespace

TEST_F(MovieFiltersTour, TheFilterMenuOpensFilteredCopiesOfTheMovie)
{
    ASSERT_TRUE(WriteTiltedMovie(DataFolder() / "tilted.mpp"));
    ASSERT_TRUE(Start({(DataFolder() / "tilted.mpp").string()}));
    ASSERT_TRUE(WaitFor("the movie window", [this] { return FrontMovie() != nullptr; }));
    CMDIChildWnd* pSource = ActiveWindow();

    ASSERT_TRUE(Menu("Process/Filter/Plane/From First image"));
    ASSERT_TRUE(WaitFor("the flattened copy", [&] { return ActiveWindow() != pSource; })) << WindowTitles();
    CImageMovie* pPlane = FrontMovie();
    ASSERT_NE(pPlane, nullptr);
    ASSERT_EQ(pPlane->GetNumberOfFilters(), 1);
    EXPECT_EQ(pPlane->GetFilters()[0]->GetType(), CMovFilter::KIND_PLANE);
    EXPECT_NE(Title(ActiveWindow()).Find("plane"), -1) << Title(ActiveWindow()).GetString();
    EXPECT_NEAR(pPlane->GetMaximum(), pPlane->GetMinimum(), 1e-5) << "every frame is flat";

    // Smoothing the copy stacks a second filter on a third window.
    CMDIChildWnd* pPlaneWindow = ActiveWindow();
    ASSERT_TRUE(Menu("Process/Filter/Smooth"));
    ASSERT_TRUE(WaitFor("the smoothed copy", [&] { return ActiveWindow() != pPlaneWindow; }));
    ASSERT_NE(FrontMovie(), nullptr);
    EXPECT_EQ(FrontMovie()->GetNumberOfFilters(), 2);

    ASSERT_TRUE(Activate(pSource));
    OnDialog("Redimension",
             [](CTourControls& dialog)
             {
                 // By number of points the rows follow the columns.
                 EXPECT_TRUE(dialog.Type(IDC_NEW_COLUMNS, "16"));
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_REDIM_OK));
             });
    ASSERT_TRUE(Menu("Process/Filter/Redimension..."));
    ASSERT_TRUE(WaitFor("the resized copy", [&] { return ActiveWindow() != pSource; }));
    ASSERT_NE(FrontMovie(), nullptr);
    EXPECT_EQ(FrontMovie()->GetFrameColumns(), 16);
    EXPECT_EQ(FrontMovie()->GetFrameRows(), 16);
    EXPECT_EQ(dynamic_cast<CMovView*>(ViewOf(pSource))->GetMovie()->GetNumberOfFilters(), 0);
}

TEST_F(MovieFiltersTour, FramesAndTheAverageFrameOpenAsImages)
{
    ASSERT_TRUE(WriteTiltedMovie(DataFolder() / "tilted.mpp"));
    ASSERT_TRUE(Start({(DataFolder() / "tilted.mpp").string()}));
    ASSERT_TRUE(WaitFor("the movie window", [this] { return FrontMovie() != nullptr; }));
    CMDIChildWnd* pSource = ActiveWindow();
    const size_t uWindows = Windows().size();

    ASSERT_TRUE(Menu("Process/Average frame"));
    ASSERT_TRUE(WaitFor("the average frame", [&] { return Windows().size() == uWindows + 1; }))
        << WindowTitles();
    EXPECT_NE(Title(ActiveWindow()).Find("Average frame from "), -1) << Title(ActiveWindow()).GetString();

    ASSERT_TRUE(Activate(pSource));
    ASSERT_TRUE(Menu("Display/Frame by Frame"));
    // The movie may have played on before it stopped.
    ASSERT_TRUE(Menu("Display/First Frame"));
    ASSERT_TRUE(Menu("Process/Convert frame to SPM image"));
    ASSERT_TRUE(WaitFor("the frame's image", [&] { return Windows().size() == uWindows + 2; }))
        << WindowTitles();
    EXPECT_NE(Title(ActiveWindow()).Find("Frame 0 from "), -1) << Title(ActiveWindow()).GetString();

    ASSERT_TRUE(Activate(pSource));
    ASSERT_TRUE(Menu("Process/Convert all frames to SPM images"));
    ASSERT_TRUE(WaitFor("an image of every frame", [&] { return Windows().size() == uWindows + 6; }))
        << WindowTitles();
}

TEST_F(MovieFiltersTour, TheMovieSettingsSetTheSpeedAndThePaletteRange)
{
    ASSERT_TRUE(WriteTiltedMovie(DataFolder() / "tilted.mpp"));
    ASSERT_TRUE(Start({(DataFolder() / "tilted.mpp").string()}));
    ASSERT_TRUE(WaitFor("the movie window", [this] { return FrontMovie() != nullptr; }));
    OnDialog("Movie Settings",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_MOVIE_VIEWING_SPEED, "4"));
                 EXPECT_TRUE(dialog.Check(IDC_RADIO_FIT_PALETTE_TO_MOVIE, true));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Settings/Movie Settings"));
    EXPECT_EQ(FrontMovie()->m_iDelay, 250);
    EXPECT_TRUE(FrontMovie()->IsFitPaletteToMovie());
}

TEST_F(MovieFiltersTour, SaveAsWritesAnAviVideoAndAMovieFile)
{
    ASSERT_TRUE(WriteTiltedMovie(DataFolder() / "tilted.mpp"));
    ASSERT_TRUE(Start({(DataFolder() / "tilted.mpp").string()}));
    ASSERT_TRUE(WaitFor("the movie window", [this] { return FrontMovie() != nullptr; }));
    const fs::path video = DataFolder() / "clip.AVI";
    OnFileDialog(
        [&](CTourFileDialog& dialog)
        {
            dialog.ChooseType(3);
            dialog.TypeName(PathText(DataFolder() / "clip"));
            dialog.Accept();
        });
    ASSERT_TRUE(Menu("File/Save As..."));
    ASSERT_TRUE(WaitFor("the video", [&] { return fs::exists(video); }));
    std::ifstream in(video, std::ios::binary);
    std::string head(12, '\0');
    in.read(head.data(), 12);
    EXPECT_EQ(head.substr(0, 4), "RIFF");
    EXPECT_EQ(head.substr(8, 4), "AVI ");

    OnFileDialog(
        [&](CTourFileDialog& dialog)
        {
            dialog.ChooseType(1);
            dialog.TypeName(PathText(DataFolder() / "copy.mpp"));
            dialog.Accept();
        });
    ASSERT_TRUE(Menu("File/Save As..."));
    ASSERT_TRUE(WaitFor("the movie file", [&] { return fs::exists(DataFolder() / "copy.mpp"); }));
    ASSERT_NE(FrontMovie(), nullptr);
    EXPECT_EQ(FrontMovie()->GetFileName(), PathText(DataFolder() / "copy.mpp"));
}

TEST_F(MovieFiltersTour, RemoveFramesOpensTheShortenedMovie)
{
    ASSERT_TRUE(WriteTiltedMovie(DataFolder() / "tilted.mpp"));
    ASSERT_TRUE(Start({(DataFolder() / "tilted.mpp").string()}));
    ASSERT_TRUE(WaitFor("the movie window", [this] { return FrontMovie() != nullptr; }));
    ASSERT_TRUE(RemoveFrames({{"2", IDC_RADIO_REMOVE_TO_LAST_FRAME}})) << WindowTitles();
    ASSERT_NE(FrontMovie(), nullptr);
    EXPECT_EQ(FrontMovie()->GetNumberOfFrames(false), 2);
    EXPECT_NE(Title(ActiveWindow()).Find("remove frames"), -1) << Title(ActiveWindow()).GetString();
}

TEST_F(MovieFiltersTour, FileOpenInTheMovieWindowShowsTheBrowserWhereAnotherMovieOpens)
{
    ASSERT_TRUE(WriteTiltedMovie(DataFolder() / "tilted.mpp"));
    MovieFile_t other = SampledMovie(2, 4, 4, [](int f, int r, int c) { return r + c + 10.0 * f; });
    ASSERT_TRUE(tour_files::WriteBytes(DataFolder() / "other.mpp", MovieBytes(other)));
    ASSERT_TRUE(Start({(DataFolder() / "tilted.mpp").string()}));
    ASSERT_TRUE(WaitFor("the movie window", [this] { return FrontMovie() != nullptr; }));
    ASSERT_TRUE(Menu("File/Open..."));
    ASSERT_TRUE(WaitFor("the browser", [this] { return App()->GetBrowserFrame() != nullptr; }));
    ASSERT_TRUE(BrowseFolder(DataFolder()));
    ASSERT_TRUE(OpenListedFile("other.mpp"));
    const CString otherPath = PathText(DataFolder() / "other.mpp");
    const auto OtherMovie = [&otherPath]() -> CImageMovie*
    {
        for (CMDIChildWnd* pWindow : Windows())
            if (auto* pView = dynamic_cast<CMovView*>(ViewOf(pWindow));
                pView && pView->GetMovie() && pView->GetMovie()->GetFileName() == otherPath)
                return pView->GetMovie();
        return nullptr;
    };
    ASSERT_TRUE(WaitFor("the other movie's window", [&] { return OtherMovie() != nullptr; }))
        << WindowTitles();
    EXPECT_EQ(OtherMovie()->GetNumberOfFrames(false), 2);
    EXPECT_EQ(OtherMovie()->GetFrameColumns(), 4);
}

TEST_F(MovieFiltersTour, AMovieSavedWithoutItsFirstFrameKeepsTheOffsetsOfTheFramesItHolds)
{
    // A drift-corrected movie: each frame's offset in the header, frame f at (f nm, 2f nm).
    MovieFile_t file = TiltedMovie();
    file.strGeneralLines = "    Total Time: 3 s\r\n";
    file.strOtherSections = "\r\n[Control]\r\n\r\n    X Amplitude: 8 nm\r\n    Y Amplitude: 8 nm\r\n"
                            "\r\n[Offsets List]\r\n\r\n";
    for (int f = 0; f < 4; ++f)
        file.strOtherSections += "    Frame 00" + std::to_string(f) + " offset: (" + std::to_string(f) +
                                 " nm, " + std::to_string(2 * f) + " nm)\r\n";
    ASSERT_TRUE(tour_files::WriteBytes(DataFolder() / "drifted.mpp", MovieBytes(file)));
    ASSERT_TRUE(Start({(DataFolder() / "drifted.mpp").string()}));
    ASSERT_TRUE(WaitFor("the movie window", [this] { return FrontMovie() != nullptr; }));
    ASSERT_TRUE(RemoveFrames({{"0", IDC_RADIO_REMOVE_FROM_FIRST_FRAME}})) << WindowTitles();
    ASSERT_NE(FrontMovie(), nullptr);
    ASSERT_EQ(FrontMovie()->GetNumberOfFrames(false), 3);

    // Saved, the movie numbers its frames from 0 again, and their offsets with them.
    const fs::path saved = DataFolder() / "kept.mpp";
    OnFileDialog(
        [&](CTourFileDialog& dialog)
        {
            dialog.ChooseType(1);
            dialog.TypeName(PathText(saved));
            dialog.Accept();
        });
    ASSERT_TRUE(Menu("File/Save As..."));
    ASSERT_TRUE(WaitFor("the saved movie shown",
                        [&] { return FrontMovie() && FrontMovie()->GetFileName() == PathText(saved); }));
    EXPECT_EQ(FrontMovie()->GetNumberOfFrames(true), 3);
    ASSERT_TRUE(MenuOpensAWindow("Process/Extract offsets curve from header", "the offsets curve"));
    const auto* pCurveView = dynamic_cast<CCurveView*>(ActiveView());
    ASSERT_TRUE(pCurveView && pCurveView->GetCurve()) << Title(ActiveWindow()).GetString();
    const CCurve* pCurve = pCurveView->GetCurve();
    ASSERT_EQ(pCurve->GetNumberOfPoints(0), 3);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_DOUBLE_EQ(pCurve->GetX(0, i), i + 1.0) << "frame " << i << " is the file's frame " << i + 1;
        EXPECT_DOUBLE_EQ(pCurve->GetY(0, i), 2.0 * (i + 1)) << i;
    }
}

TEST_F(MovieFiltersTour, DriftCorrectionOpensTheCorrectedMovie)
{
    ASSERT_TRUE(WriteTiltedMovie(DataFolder() / "tilted.mpp"));
    ASSERT_TRUE(Start({(DataFolder() / "tilted.mpp").string()}));
    ASSERT_TRUE(WaitFor("the movie window", [this] { return FrontMovie() != nullptr; }));
    CMDIChildWnd* pSource = ActiveWindow();
    ASSERT_TRUE(Menu("Process/Drift/Correlate First Frame"));
    ASSERT_TRUE(WaitFor("the corrected movie", [&] { return ActiveWindow() != pSource; })) << WindowTitles();
    ASSERT_NE(FrontMovie(), nullptr);
    ASSERT_EQ(FrontMovie()->GetNumberOfFilters(), 1);
    EXPECT_EQ(FrontMovie()->GetFilters()[0]->GetType(), CMovFilter::KIND_DRIFT);
    EXPECT_TRUE(FrontMovie()->GetHeader()->HasKey("Offsets List", "Frame 003 offset"));
    // The drift found opens beside it: the path of the frames and their height against time.
    const std::string titles = WindowTitles();
    EXPECT_NE(titles.find("Displacement from "), std::string::npos) << titles;
    EXPECT_NE(titles.find("Z Displacement vs Time"), std::string::npos) << titles;

    // The corrected movie's offsets become a curve.
    ASSERT_TRUE(MenuOpensAWindow("Process/Extract offsets curve from header", "the offsets curve"));
    EXPECT_NE(Title(ActiveWindow()).Find("Offsets Curve from "), -1) << Title(ActiveWindow()).GetString();
}

TEST_F(MovieFiltersTour, ZoomToolOpensTheMovieCutToTheDraggedRectangle)
{
    ASSERT_TRUE(WriteTiltedMovie(DataFolder() / "tilted.mpp"));
    ASSERT_TRUE(Start({(DataFolder() / "tilted.mpp").string()}));
    ASSERT_TRUE(WaitFor("the movie window", [this] { return FrontMovie() != nullptr; }));
    CMDIChildWnd* pSource = ActiveWindow();
    auto* pView = dynamic_cast<CMovView*>(ActiveView());
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(Menu("Process/Zoom"));
    const POINT start = pView->MatrixToClient(1, 2);
    const POINT end = pView->MatrixToClient(6, 5);
    ASSERT_TRUE(Do("dragging a rectangle over the frame",
                   [pView, start, end]
                   {
                       pView->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(start.x, start.y));
                       pView->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(start.x, start.y));
                       pView->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(end.x, end.y));
                       pView->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(end.x, end.y));
                       return ::testing::AssertionSuccess();
                   }));
    ASSERT_TRUE(WaitFor("the zoomed movie", [&] { return ActiveWindow() != pSource; })) << WindowTitles();
    ASSERT_NE(FrontMovie(), nullptr);
    EXPECT_EQ(FrontMovie()->GetFrameColumns(), 6);
    EXPECT_EQ(FrontMovie()->GetFrameRows(), 4);
    EXPECT_NE(Title(ActiveWindow()).Find("zoom"), -1) << Title(ActiveWindow()).GetString();
}

TEST_F(MovieFiltersTour, ZScaleControlAsksToSpanTheMovieThenOpens)
{
    ASSERT_TRUE(WriteTiltedMovie(DataFolder() / "tilted.mpp"));
    ASSERT_TRUE(Start({(DataFolder() / "tilted.mpp").string()}));
    ASSERT_TRUE(WaitFor("the movie window", [this] { return FrontMovie() != nullptr; }));
    OnBox("The palette range is fit to the frame max/min values.", IDYES);
    bool bShown = false;
    OnDialog("Z scale control",
             [&](CTourControls& dialog)
             {
                 bShown = true;
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_ZSCALE_OK));
             });
    ASSERT_TRUE(Menu("Screen/Z Scale Control"));
    EXPECT_TRUE(bShown);
    EXPECT_TRUE(FrontMovie()->IsFitPaletteToMovie());
}

TEST_F(MovieFiltersTour, ACorrectedAndSmoothedMovieCopiedAndPastedOpensWithTheSameFilteredFrames)
{
    ASSERT_TRUE(WriteCreepingMovie(DataFolder() / "creeping.mpp"));
    ASSERT_TRUE(Start({(DataFolder() / "creeping.mpp").string()}));
    ASSERT_TRUE(WaitFor("the movie window", [this] { return FrontMovie() != nullptr; }));
    CMDIChildWnd* pSource = ActiveWindow();
    ASSERT_TRUE(Menu("Process/Drift/Correlate Succesive Frames"));
    ASSERT_TRUE(WaitFor("the corrected movie", [&] { return FrontMovie() && ActiveWindow() != pSource; }))
        << WindowTitles();
    CMDIChildWnd* pCorrectedWindow = ActiveWindow();
    ASSERT_TRUE(Menu("Process/Filter/Smooth"));
    ASSERT_TRUE(WaitFor("the smoothed copy", [&] { return ActiveWindow() != pCorrectedWindow; }));
    CMDIChildWnd* pFiltered = ActiveWindow();
    CImageMovie* pMovie = FrontMovie();
    ASSERT_NE(pMovie, nullptr);
    ASSERT_EQ(pMovie->GetNumberOfFilters(), 2);
    ASSERT_EQ(pMovie->GetFilters()[0]->GetType(), CMovFilter::KIND_DRIFT);
    // The canvas holds the six columns and three rows the spot crept.
    EXPECT_EQ(pMovie->GetFrameColumns(), 22);
    EXPECT_EQ(pMovie->GetFrameRows(), 19);

    ASSERT_TRUE(Menu("Edit/Copy"));
    ASSERT_TRUE(Menu("Edit/Paste"));
    ASSERT_TRUE(WaitFor("the pasted movie", [&] { return FrontMovie() && ActiveWindow() != pFiltered; }))
        << WindowTitles();
    CImageMovie* pPasted = FrontMovie();
    ASSERT_NE(pPasted, pMovie);
    ASSERT_EQ(pPasted->GetNumberOfFilters(), 2);
    EXPECT_EQ(pPasted->GetFilters()[0]->GetDisplacements(), pMovie->GetFilters()[0]->GetDisplacements());
    ASSERT_EQ(pPasted->GetFrameColumns(), pMovie->GetFrameColumns());
    ASSERT_EQ(pPasted->GetFrameRows(), pMovie->GetFrameRows());
    for (int f = 0; f < 4; ++f)
    {
        ASSERT_TRUE(pMovie->LoadFrame(f));
        const std::vector<double> expected = LoadedFrame(*pMovie);
        ASSERT_TRUE(pPasted->LoadFrame(f));
        const std::vector<double> pasted = LoadedFrame(*pPasted);
        ASSERT_EQ(pasted.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
            ASSERT_NEAR(pasted[i], expected[i], 1e-9) << "frame " << f << " value " << i;
    }
}

// The frames taken out live only in the shortened movie, not in the file the paste opens again.
TEST_F(MovieFiltersTour, AShortenedMovieCopiedAndPastedOpensWithOnlyTheFramesItShows)
{
    MovieFile_t file = SampledMovie(6, 4, 4, [](int f, int r, int c) { return r + c + 10.0 * f; });
    ASSERT_TRUE(tour_files::WriteBytes(DataFolder() / "six.mpp", MovieBytes(file)));
    ASSERT_TRUE(Start({(DataFolder() / "six.mpp").string()}));
    ASSERT_TRUE(WaitFor("the movie window", [this] { return FrontMovie() != nullptr; }));
    // The last frame, the first, then the second of those left: frames 1, 3 and 4 stay.
    ASSERT_TRUE(RemoveFrames({{"5", IDC_RADIO_REMOVE_TO_LAST_FRAME},
                              {"0", IDC_RADIO_REMOVE_FROM_FIRST_FRAME},
                              {"1", IDC_RADIO_REMOVE_CURRENT_FRAME}}))
        << WindowTitles();
    CMDIChildWnd* pShortened = ActiveWindow();
    CImageMovie* pMovie = FrontMovie();
    ASSERT_EQ(pMovie->GetNumberOfFrames(false), 3);
    ASSERT_TRUE(Menu("Edit/Copy"));
    ASSERT_TRUE(Menu("Edit/Paste"));
    ASSERT_TRUE(WaitFor("the pasted movie", [&] { return FrontMovie() && ActiveWindow() != pShortened; }))
        << WindowTitles();
    CImageMovie* pPasted = FrontMovie();
    ASSERT_NE(pPasted, pMovie);
    ASSERT_EQ(pPasted->GetNumberOfFrames(false), 3);
    for (int p = 0; p < 3; ++p)
    {
        const int f = pPasted->GetFrameOfPosition(p);
        EXPECT_EQ(f, pMovie->GetFrameOfPosition(p)) << "position " << p;
        ASSERT_TRUE(pPasted->LoadFrame(f));
        EXPECT_DOUBLE_EQ(LoadedFrame(*pPasted)[0], 10.0 * (p == 0 ? 1 : p + 2)) << "position " << p;
    }
    EXPECT_NEAR(pPasted->GetMinimum(), pMovie->GetMinimum(), 1e-9);
    EXPECT_NEAR(pPasted->GetMaximum(), pMovie->GetMaximum(), 1e-9);
}

TEST_F(MovieFiltersTour, FramesRemovedFromBothEndsLeaveEveryOtherFrameWithTheBiasItWasScannedAt)
{
    // Ten frames a second apart while the bias went from 1 V to 2 V.
    MovieFile_t file = SampledMovie(10, 8, 8, [](int f, int r, int c) { return 0.5 * c + 0.25 * r + f; });
    file.strGeneralLines = "    Total Time: 9 s\r\n";
    file.strOtherSections =
        "\r\n[Parameters Evolution]\r\n\r\n    Initial Bias: 1 V\r\n    Final Bias: 2 V\r\n";
    {
        std::ofstream out(DataFolder() / "ramp.mpp", std::ios::binary);
        out << MovieBytes(file);
    }
    ASSERT_TRUE(Start({(DataFolder() / "ramp.mpp").string()}));
    ASSERT_TRUE(WaitFor("the movie window", [this] { return FrontMovie() != nullptr; }));
    // The last frame alone, then the first.
    ASSERT_TRUE(
        RemoveFrames({{"9", IDC_RADIO_REMOVE_CURRENT_FRAME}, {"0", IDC_RADIO_REMOVE_FROM_FIRST_FRAME}}))
        << WindowTitles();
    CImageMovie* pMovie = FrontMovie();
    ASSERT_EQ(pMovie->GetNumberOfFrames(false), 8);
    EXPECT_NEAR(pMovie->GetTotalTimeIn("s"), 7.0, 1e-9) << "frame 8 came 7 s after frame 1";
    for (int f = 1; f <= 8; ++f)
        EXPECT_NEAR(pMovie->GetBiasAtFrame(f).GetValue("V"), 1.0 + f / 9.0, 1e-5) << f;

    // The last frame taken out as an image carries its own bias.
    CMDIChildWnd* pShortened = ActiveWindow();
    ASSERT_TRUE(Menu("Display/Frame by Frame"));
    ASSERT_TRUE(Menu("Display/First Frame"));
    for (int i = 0; i < 7; ++i)
        ASSERT_TRUE(Menu("Display/Frame Up"));
    ASSERT_EQ(pMovie->GetCurrentFrame(TRUE), 8);
    ASSERT_TRUE(Menu("Process/Convert frame to SPM image"));
    ASSERT_TRUE(WaitFor("the frame's image", [&] { return ActiveWindow() != pShortened; })) << WindowTitles();
    auto* pImageView = dynamic_cast<CSTMView*>(ActiveView());
    ASSERT_NE(pImageView, nullptr) << WindowTitles();
    ASSERT_NE(pImageView->GetImage(), nullptr);
    EXPECT_NEAR(pImageView->GetImage()->GetHeader()->GetMeasure("Control", "Topography Bias").GetValue("V"),
                1.0 + 8.0 / 9.0, 1e-5);
}

TEST_F(MovieFiltersTour, TheDisplacementsOfACorrectionSavedAsACurveShiftTheMovieAgainFromTheAdvancedDialog)
{
    ASSERT_TRUE(WriteCreepingMovie(DataFolder() / "creeping.mpp"));
    ASSERT_TRUE(Start({(DataFolder() / "creeping.mpp").string()}));
    ASSERT_TRUE(WaitFor("the movie window", [this] { return FrontMovie() != nullptr; }));
    CMDIChildWnd* pSource = ActiveWindow();
    ASSERT_TRUE(Menu("Process/Drift/Correlate First Frame"));
    ASSERT_TRUE(WaitFor("the corrected movie", [&] { return Activate("first frame auto drift correction"); }))
        << WindowTitles();
    CImageMovie* pCorrected = FrontMovie();
    ASSERT_NE(pCorrected, nullptr);
    ASSERT_EQ(pCorrected->GetNumberOfFilters(), 1);
    const std::vector<CPoint> found = pCorrected->GetFilters()[0]->GetDisplacements();
    ASSERT_EQ(found.size(), 4u);

    // The drift found, kept as a curve file.
    ASSERT_TRUE(Activate("Displacement from "));
    OnFileDialog(PathText(DataFolder() / "drift.cur"));
    ASSERT_TRUE(Menu("File/Save As..."));
    ASSERT_TRUE(fs::exists(DataFolder() / "drift.cur"));

    ASSERT_TRUE(Activate(pSource));
    const size_t uWindows = Windows().size();
    OnDialog("Advanced drift correction of a movie", [](CTourControls& dialog)
             { EXPECT_TRUE(dialog.Press(IDC_BUTTON_MOVIE_DRIFT_CORRECTION_LOAD_DISPLACEMENTS)); });
    OnFileDialog(PathText(DataFolder() / "drift.cur"));
    ASSERT_TRUE(Menu("Process/Drift/Advanced Correlation..."));
    ASSERT_TRUE(
        WaitFor("the shifted movie", [&] { return Windows().size() == uWindows + 1 && FrontMovie(); }))
        << WindowTitles();
    CImageMovie* pShifted = FrontMovie();
    ASSERT_NE(pShifted, pCorrected);
    ASSERT_EQ(pShifted->GetNumberOfFilters(), 1);
    EXPECT_EQ(pShifted->GetFilters()[0]->GetDisplacements(), found);
    EXPECT_EQ(pShifted->GetFrameColumns(), pCorrected->GetFrameColumns());
    EXPECT_EQ(pShifted->GetFrameRows(), pCorrected->GetFrameRows());
}

namespace
{
uint32_t Dword(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    return value;
}
} // namespace

TEST_F(MovieFiltersTour, TheVideoOfAMovieWithoutOneFrameHoldsTheOtherFramesAtTheSpeedChosen)
{
    ASSERT_TRUE(WriteTiltedMovie(DataFolder() / "tilted.mpp"));
    ASSERT_TRUE(Start({(DataFolder() / "tilted.mpp").string()}));
    ASSERT_TRUE(WaitFor("the movie window", [this] { return FrontMovie() != nullptr; }));
    ASSERT_TRUE(RemoveFrames({{"1", IDC_RADIO_REMOVE_CURRENT_FRAME}})) << WindowTitles();
    ASSERT_EQ(FrontMovie()->GetNumberOfFrames(false), 3);
    OnDialog("Movie Settings",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_MOVIE_VIEWING_SPEED, "4"));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Settings/Movie Settings"));

    const fs::path video = DataFolder() / "three.AVI";
    OnFileDialog(
        [&](CTourFileDialog& dialog)
        {
            dialog.ChooseType(3);
            dialog.TypeName(PathText(DataFolder() / "three"));
            dialog.Accept();
        });
    ASSERT_TRUE(Menu("File/Save As..."));
    ASSERT_TRUE(WaitFor("the video", [&] { return fs::exists(video); }));
    std::ifstream in(video, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 224u);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(Dword(bytes, 4), bytes.size() - 8);
    const size_t avih = bytes.find("avih");
    ASSERT_NE(avih, std::string::npos);
    EXPECT_EQ(Dword(bytes, avih + 8), 250000u) << "microseconds a frame";
    EXPECT_EQ(Dword(bytes, avih + 8 + 16), 3u) << "the frames that take part";
    const uint32_t uWidth = Dword(bytes, avih + 8 + 32);
    const uint32_t uHeight = Dword(bytes, avih + 8 + 36);
    ASSERT_GT(uWidth, 0u);
    ASSERT_GT(uHeight, 0u);
    EXPECT_EQ(uWidth, uHeight) << "a square frame keeps its shape";
    EXPECT_EQ(bytes.size(), CAviFile::GetFileSize(3, static_cast<int>(uWidth), static_cast<int>(uHeight)));
    const size_t strh = bytes.find("strh");
    ASSERT_NE(strh, std::string::npos);
    EXPECT_EQ(bytes.substr(strh + 8, 4), "vids");
    EXPECT_EQ(Dword(bytes, strh + 8 + 20), 1000u) << "scale";
    EXPECT_EQ(Dword(bytes, strh + 8 + 24), 4000u) << "four frames a second";
    EXPECT_EQ(Dword(bytes, strh + 8 + 32), 3u) << "length";
    const size_t strf = bytes.find("strf");
    ASSERT_NE(strf, std::string::npos);
    EXPECT_EQ(static_cast<int>(Dword(bytes, strf + 16)), static_cast<int>(uHeight)) << "bottom-up rows";
    const uint32_t uFrame = CAviFile::GetRowBytes(static_cast<int>(uWidth)) * uHeight;
    const size_t movi = bytes.find("movi");
    const size_t idx1 = bytes.find("idx1");
    ASSERT_NE(movi, std::string::npos);
    ASSERT_NE(idx1, std::string::npos);
    EXPECT_EQ(Dword(bytes, idx1 + 4), 3u * 16) << "an index entry a frame";
    std::vector<std::string> frames;
    for (size_t f = 0; f < 3; ++f)
    {
        const size_t chunk = movi + 4 + f * (8 + uFrame);
        ASSERT_EQ(bytes.substr(chunk, 4), "00db") << f;
        EXPECT_EQ(Dword(bytes, chunk + 4), uFrame);
        const size_t entry = idx1 + 8 + f * 16;
        EXPECT_EQ(bytes.substr(entry, 4), "00db");
        EXPECT_EQ(Dword(bytes, entry + 4), 0x10u) << "a key frame";
        EXPECT_EQ(Dword(bytes, entry + 8), chunk - movi) << "offset from the movi list";
        frames.push_back(bytes.substr(chunk + 8, uFrame));
    }
    // The plane rises a level a frame: each frame has colours of its own.
    EXPECT_NE(frames[0], frames[1]);
    EXPECT_NE(frames[1], frames[2]);
}

TEST_F(MovieFiltersTour,
       TheMovieWindowsFaceButtonsReachTheLithographyAndAcquisitionFacesAndTheMovieWaitsForTheReturn)
{
    ASSERT_TRUE(WriteTiltedMovie(DataFolder() / "tilted.mpp"));
    ASSERT_TRUE(Start({(DataFolder() / "tilted.mpp").string()}));
    ASSERT_TRUE(WaitFor("the movie window", [this] { return FrontMovie() != nullptr; }));
    CMDIChildWnd* pMovieWindow = ActiveWindow();
    CImageMovie* pMovie = FrontMovie();

    ASSERT_TRUE(ToolBarButton(ID_LITHOGRAPHY));
    ASSERT_TRUE(WaitFor("the lithography face", [this] { return App()->IsLithographyMode(); }));
    ASSERT_TRUE(ToolBarButton(ID_ACQUISITION_GOBACK));
    ASSERT_TRUE(WaitFor("the analysis face", [this] { return App()->IsRepresentationMode(); }));
    ASSERT_TRUE(Activate(pMovieWindow));
    EXPECT_EQ(FrontMovie(), pMovie) << "the movie window is as it was left";

    ASSERT_TRUE(ToolBarButton(ID_DATA_ADQUISITION));
    ASSERT_TRUE(WaitFor("the acquisition face", [this] { return App()->IsAcquisitionMode(); }));
    ASSERT_TRUE(ToolBarButton(ID_ACQUISITION_GOBACK));
    ASSERT_TRUE(WaitFor("the analysis face", [this] { return App()->IsRepresentationMode(); }));
    ASSERT_TRUE(Activate(pMovieWindow));
    ASSERT_EQ(FrontMovie(), pMovie);
    EXPECT_TRUE(pMovie->LoadFrame(3)) << "its frames still read from the file";
}
