#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/MovieFiles.h"
#include "data/ImageMovie.h"
#include "data/ImageSTM.h"
#include "data/ImageSpectroscopyImaging.h"
#include "data/MovFilter.h"
#include "files/GraphReader.h"
#include "foundation/ImageHeader.h"
#include "foundation/ZoltStream.h"
#include "movies/DialogMovParticleMovementAnalysis.h"
#include "movies/DialogMovieFlooding.h"
#include "movies/MovPreviewDialog.h"
#include "movies/MovView.h"
#include "movies/MovieInformationToolBar.h"
#include "platform/ui/FolderBrowser.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/Menu.h"
#include "platform/ui/SliderCtrl.h"
#include "resources/Resource.h"
#include "spectroscopy/SpectroscopyImagingView.h"
#include "tour/TourFiles.h"
#include "tour/TourTest.h"
#include "view/CurveView.h"

namespace fs = std::filesystem;

namespace
{
// Four frames of 16 x 16 cells over 50 nm: a pit of 0 in a plateau of 4 nm that widens from frame
// to frame.
bool WritePitMovie(const fs::path& path)
{
    MovieFile_t file;
    file.iRows = 16;
    file.iColumns = 16;
    for (int f = 0; f < 4; ++f)
    {
        std::vector<double> frame;
        for (int r = 0; r < 16; ++r)
            for (int c = 0; c < 16; ++c)
                frame.push_back(r >= 5 && r < 9 && c >= 5 && c < 7 + f ? 0.0 : 4.0);
        file.frames.push_back(frame);
    }
    file.strGeneralLines = "    Total Time: 4 s\r\n    Z Amplitude: 4 nm\r\n";
    file.strOtherSections = "\r\n[Control]\r\n\r\n    X Amplitude: 50 nm\r\n    Y Amplitude: 50 nm\r\n"
                            "\r\n[Miscellaneous]\r\n\r\n    Maximum: 4\r\n    Minimum: 0\r\n";
    std::ofstream out(path, std::ios::binary);
    out << MovieBytes(file);
    out.close();
    return !out.fail();
}

// A native image of the pit movie's frame size.
bool WriteFrameSizedImage(const fs::path& path)
{
    CImageSTM image;
    image.SetSize(16, 16);
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c)
            image.m_mxData[r][c] = 0.25 * (r + c);
    image.UpdateLimits();
    image.SetXAmplitude(CMeasure(50.0, "nm"));
    image.SetYAmplitude(CMeasure(50.0, "nm"));
    image.SetZAmplitude(CMeasure(7.5, "nm"));
    return image.SaveToFile(path.string().c_str()) != FALSE;
}

// Three frames of 40 x 30 cells over 40 nm x 30 nm: a bump that moves two cells right and one up
// from frame to frame (in the cells the window shows).
bool WriteBumpMovie(const fs::path& path)
{
    MovieFile_t file;
    file.iRows = 30;
    file.iColumns = 40;
    for (int f = 0; f < 3; ++f)
    {
        std::vector<double> frame;
        for (int r = 0; r < 30; ++r)
            for (int c = 0; c < 40; ++c)
            {
                const int x = 39 - c - (12 + 2 * f);
                const int y = r - (10 + f);
                frame.push_back(5.0 * std::exp(-(x * x + y * y) / 8.0));
            }
        file.frames.push_back(frame);
    }
    file.strGeneralLines = "    Total Time: 2 s\r\n    Z Amplitude: 5 nm\r\n";
    file.strOtherSections = "\r\n[Control]\r\n\r\n    X Amplitude: 40 nm\r\n    Y Amplitude: 30 nm\r\n";
    std::ofstream out(path, std::ios::binary);
    out << MovieBytes(file);
    out.close();
    return !out.fail();
}

class MovieAnalysisTour : public TourTest
{
protected:
    void TearDown() override
    {
        CDialogMovieFlooding::ForgetSettings();
        SetFolderBrowserTestHook({});
        TourTest::TearDown();
    }
    bool OpenPitMovie()
    {
        return WritePitMovie(DataFolder() / "pit.mpp") && Start({(DataFolder() / "pit.mpp").string()}) &&
               WaitFor("the movie window", [this] { return FrontMovie() != nullptr; });
    }
};
} // namespace

TEST_F(MovieAnalysisTour, FloodingCountsThePitAndOpensTheFloodedMovie)
{
    ASSERT_TRUE(OpenPitMovie());
    CMDIChildWnd* pSource = ActiveWindow();
    OnDialog("Flooding",
             [](CTourControls& dialog)
             {
                 EXPECT_EQ(dialog.GetText(IDC_STATIC_MOVIE_FLOODING_HEIGHT), "Height (nm):");
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_MOVIE_FLOODING_HEIGHT, "1"));
                 EXPECT_TRUE(dialog.Press(ID_FLOODING_MOVIE_APPLY));
                 EXPECT_EQ(dialog.GetText(IDC_STATIC_MOVIE_FLOODING_COUNT), "1");
                 EXPECT_TRUE(dialog.Press(ID_FLOODING_LOAD));
                 EXPECT_TRUE(dialog.Press(IDCANCEL));
             });
    ASSERT_TRUE(Menu("Process/Flooding..."));
    ASSERT_TRUE(WaitFor("the flooded movie", [&] { return ActiveWindow() != pSource; })) << WindowTitles();
    CImageMovie* pFlooded = FrontMovie();
    ASSERT_NE(pFlooded, nullptr);
    EXPECT_NE(Title(ActiveWindow()).Find("flooding"), -1) << Title(ActiveWindow()).GetString();
    CImageHeader& header = *pFlooded->GetHeader();
    // The pit covers 8, 12, 16 and 20 of the 256 cells.
    EXPECT_NEAR(header.GetNumber(CDialogMovieFlooding::SECTION_AREA_PERCENT, "Frame 003"), 20.0 / 256 * 100,
                1e-6);
    EXPECT_EQ(header.GetString(CDialogMovieFlooding::SECTION_PARAMETERS, CDialogMovieFlooding::KEY_CUT_OFF),
              "1.00 nm");
}

TEST_F(MovieAnalysisTour, TheFourierFilterOpensTheSpectrumOfEveryFrame)
{
    ASSERT_TRUE(OpenPitMovie());
    CMDIChildWnd* pSource = ActiveWindow();
    OnDialog("2d FFT filter",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_CW1));
                 EXPECT_FALSE(dialog.IsEnabled(IDC_BUTTON_CW2)) << "nothing filtered yet";
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_EXIT));
             });
    ASSERT_TRUE(Menu("Process/FFT..."));
    ASSERT_TRUE(WaitFor("the spectra", [&] { return ActiveWindow() != pSource; })) << WindowTitles();
    CImageMovie* pSpectra = FrontMovie();
    ASSERT_NE(pSpectra, nullptr);
    EXPECT_NE(Title(ActiveWindow()).Find("fft"), -1) << Title(ActiveWindow()).GetString();
    ASSERT_EQ(pSpectra->GetNumberOfFilters(), 1);
    EXPECT_EQ(pSpectra->GetFilters()[0]->GetType(), CMovFilter::KIND_FFT);
    ASSERT_TRUE(pSpectra->LoadFrame(2));
    EXPECT_EQ(pSpectra->GetFrameColumns(), 16);
    EXPECT_GT(pSpectra->GetMaximum(), pSpectra->GetMinimum());
}

TEST_F(MovieAnalysisTour, RotateAngleTurnsACopyByTheDraggedLine)
{
    ASSERT_TRUE(OpenPitMovie());
    CMDIChildWnd* pSource = ActiveWindow();
    auto* pView = dynamic_cast<CMovView*>(ActiveView());
    ASSERT_NE(pView, nullptr);
    OnDialog("Filtering Rotation", [](CTourControls& dialog) { EXPECT_TRUE(dialog.Press(ID_HORIZONTAL)); });
    ASSERT_TRUE(Menu("Process/Rotate Angle"));
    EXPECT_EQ(pView->GetCurrentTool(), CMovView::TOOL_ROTATE_ANGLE);
    const POINT start = pView->MatrixToClient(2, 10);
    const POINT end = pView->MatrixToClient(10, 2);
    ASSERT_TRUE(Do("dragging a line over the frame",
                   [pView, start, end]
                   {
                       pView->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(start.x, start.y));
                       pView->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(start.x, start.y));
                       pView->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(end.x, end.y));
                       pView->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(end.x, end.y));
                       return ::testing::AssertionSuccess();
                   }));
    ASSERT_TRUE(WaitFor("the turned movie", [&] { return ActiveWindow() != pSource; })) << WindowTitles();
    CImageMovie* pTurned = FrontMovie();
    ASSERT_NE(pTurned, nullptr);
    EXPECT_NE(Title(ActiveWindow()).Find("rotate angle"), -1) << Title(ActiveWindow()).GetString();
    ASSERT_EQ(pTurned->GetNumberOfFilters(), 1);
    EXPECT_EQ(pTurned->GetFilters()[0]->GetType(), CMovFilter::KIND_ROTATE);
    EXPECT_NEAR(std::fabs(pTurned->GetFilters()[0]->GetAngle()), 45.0, 1e-9);
    EXPECT_EQ(pView->GetCurrentTool(), CMovView::TOOL_NOTHING);
    EXPECT_TRUE(pTurned->LoadFrame(1));
}

TEST_F(MovieAnalysisTour, ProfilesAcrossFramesOpenAsAnImageAndAnAverageCurve)
{
    ASSERT_TRUE(OpenPitMovie());
    CMDIChildWnd* pSource = ActiveWindow();
    auto* pView = dynamic_cast<CMovView*>(ActiveView());
    ASSERT_NE(pView, nullptr);
    const auto ClickLine = [this, pView](POINT a, POINT b)
    {
        return Do("clicking a line and ending it with the right button",
                  [pView, a, b]
                  {
                      pView->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(a.x, a.y));
                      pView->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(a.x, a.y));
                      pView->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(a.x, a.y));
                      pView->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(b.x, b.y));
                      pView->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(b.x, b.y));
                      pView->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(b.x, b.y));
                      pView->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(b.x, b.y));
                      return ::testing::AssertionSuccess();
                  });
    };
    const size_t uWindows = Windows().size();
    ASSERT_TRUE(Menu("Process/Profile"));
    EXPECT_EQ(pView->GetCurrentTool(), CMovView::TOOL_PROFILE);
    ASSERT_TRUE(ClickLine(pView->MatrixToClient(0, 6), pView->MatrixToClient(15, 6)));
    ASSERT_TRUE(WaitFor("the profile image", [&] { return Windows().size() == uWindows + 1; }))
        << WindowTitles();
    EXPECT_NE(Title(ActiveWindow()).Find(CMovView::PROFILE_TITLE_PREFIX), -1)
        << Title(ActiveWindow()).GetString();
    EXPECT_EQ(pView->GetCurrentTool(), CMovView::TOOL_NOTHING);
    EXPECT_NE(pView->FindLayer(LAYER_NAME_MOVIE_PROFILES), nullptr) << "the line stays over the movie";

    // The average profile stays as a curve titled after the movie; its profile image closes.
    ASSERT_TRUE(Activate(pSource));
    ASSERT_TRUE(Menu("Process/Average profile"));
    ASSERT_TRUE(ClickLine(pView->MatrixToClient(0, 6), pView->MatrixToClient(15, 6)));
    ASSERT_TRUE(WaitFor("the average curve",
                        [&] { return WindowTitled(CMovView::AVERAGE_PROFILE_TITLE_PREFIX) != nullptr; }))
        << WindowTitles();
    EXPECT_EQ(Windows().size(), uWindows + 2) << WindowTitles();
    EXPECT_NE(dynamic_cast<CCurveView*>(ViewOf(WindowTitled(CMovView::AVERAGE_PROFILE_TITLE_PREFIX))),
              nullptr);
}

// The Info shows the frames and takes the movie's file apart, a frame an image file.
TEST_F(MovieAnalysisTour, InfoAndTheToolBarSliderShowTheFrames)
{
    ASSERT_TRUE(OpenPitMovie());
    CImageMovie* pMovie = FrontMovie();
    ASSERT_TRUE(Menu("Display/Frame by Frame"));
    CMovieInformationToolBar* pToolBar = CMovView::GetInformationToolBar();
    ASSERT_NE(pToolBar, nullptr);
    ASSERT_NE(pToolBar->GetSlider(), nullptr);
    ASSERT_TRUE(WaitFor("the slider over the four frames",
                        [&] { return pToolBar->GetSlider()->GetRangeMax() == 3; }));
    ASSERT_TRUE(Do("dragging the slider to the third frame and letting it go",
                   [&]
                   {
                       pToolBar->GetSlider()->MoveTo(2);
                       pToolBar->GetSlider()->EndTrack();
                       return ::testing::AssertionSuccess();
                   }));
    EXPECT_EQ(pMovie->GetCurrentFrame(FALSE), 2);

    OnDialog(CMovPreviewDialog::TITLE_PREFIX + pMovie->GetTitle(),
             [](CTourControls& dialog)
             {
                 EXPECT_EQ(dialog.GetText(IDC_FLM_INFO_FRAMES), "4");
                 EXPECT_EQ(dialog.GetText(IDC_FLM_INFO_ROWS), "16");
                 EXPECT_EQ(dialog.GetText(IDC_FLM_T4).Left(10), "Frame #003");
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_EXTRACT));
                 EXPECT_TRUE(dialog.Press(IDCANCEL));
             });
    const fs::path out = DataFolder() / "out";
    fs::create_directories(out);
    SetFolderBrowserTestHook([out](const FolderBrowserState_t&) { return CString(out.string().c_str()); });
    OnDialog("Extract multiple images to folder",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_EXTRACT_BROWSE));
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_EXTRACT_SELECTED));
                 EXPECT_TRUE(dialog.Press(IDCANCEL));
             });
    ASSERT_TRUE(ToolBarButton(ID_DISPLAY_INFO));
    std::vector<std::string> extracted = FilesIn(out / "Extracted Files");
    std::sort(extracted.begin(), extracted.end());
    EXPECT_EQ(extracted,
              (std::vector<std::string>{"pit_000.stp", "pit_001.stp", "pit_002.stp", "pit_003.stp"}));
    // The second frame's file holds the second frame: its pit reaches a column further than the
    // first frame's.
    CZoltStream stream;
    ASSERT_TRUE(stream.Open(CString((out / "Extracted Files" / "pit_001.stp").string().c_str())));
    CGraph* pGraph = nullptr;
    ASSERT_EQ(GetGraphReader()->ReadSingleGraph(&stream, &pGraph, nullptr, GRAPH_FILE_TYPE_NONE), 0);
    const std::unique_ptr<CGraph> pOwned(pGraph);
    const auto* pFrame = dynamic_cast<const CImageSTM*>(pGraph);
    ASSERT_NE(pFrame, nullptr);
    ASSERT_EQ(pFrame->GetColumns(), 16);
    EXPECT_LT(pFrame->m_mxData[6][7], pFrame->m_mxData[6][8]) << "column 7 is in the pit, column 8 not";
}

TEST_F(MovieAnalysisTour, AMovieIsMadeOfTheOpenImagesAndOpens)
{
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "first.stp"));
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "second.stp"));
    ASSERT_TRUE(Start({(DataFolder() / "first.stp").string(), (DataFolder() / "second.stp").string()}));
    ASSERT_TRUE(WaitFor("both images", [this] { return Windows().size() == 2; })) << WindowTitles();
    OnDialog("Create movie from images",
             [](CTourControls& dialog)
             {
                 EXPECT_FALSE(dialog.IsEnabled(IDC_BUTTON_REMOVE_MOVIE_FRAMES_OK));
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_ADD_IMAGE2MOV));
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_ADD_IMAGE2MOV));
                 EXPECT_EQ(dialog.GetText(IDC_EDIT_MOVIE_FROM_STM_FRAMES), "2");
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_REMOVE_MOVIE_FRAMES_OK));
             });
    ASSERT_TRUE(Menu("Process/Movie"));
    ASSERT_TRUE(WaitFor("the movie window", [this] { return FrontMovie() != nullptr; })) << WindowTitles();
    EXPECT_EQ(FrontMovie()->GetNumberOfFrames(true), 2);
    EXPECT_EQ(FrontMovie()->GetFrameColumns(), 128);
}

TEST_F(MovieAnalysisTour, ANewMovieTakesTheMovieAndAnOpenImage)
{
    ASSERT_TRUE(WritePitMovie(DataFolder() / "pit.mpp"));
    ASSERT_TRUE(WriteFrameSizedImage(DataFolder() / "frame.stp"));
    ASSERT_TRUE(Start({(DataFolder() / "frame.stp").string(), (DataFolder() / "pit.mpp").string()}));
    ASSERT_TRUE(WaitFor("the movie window", [this] { return FrontMovie() != nullptr; })) << WindowTitles();
    CImageMovie* pSource = FrontMovie();
    OnDialog("Create movie from images",
             [](CTourControls& dialog)
             {
                 EXPECT_EQ(dialog.GetText(IDC_EDIT_MOVIE_FROM_STM_FRAMES), "4");
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_ADD_CURRENT_SELECTION));
                 EXPECT_EQ(dialog.GetText(IDC_EDIT_MOVIE_FROM_STM_FRAMES), "5");
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_MOVIE_FROM_STM_AND_MOV_OK));
             });
    ASSERT_TRUE(Menu("Process/New movie from images and movies..."));
    ASSERT_TRUE(WaitFor("the new movie", [&] { return FrontMovie() && FrontMovie() != pSource; }))
        << WindowTitles();
    EXPECT_EQ(FrontMovie()->GetNumberOfFrames(true), 5);
}

TEST_F(MovieAnalysisTour, TheMovieBecomesASpectroscopyImagingMap)
{
    ASSERT_TRUE(OpenPitMovie());
    CMDIChildWnd* pSource = ActiveWindow();
    ASSERT_TRUE(Menu("Process/Convert to General Spectroscopy Imaging"));
    ASSERT_TRUE(WaitFor("the map window", [&] { return ActiveWindow() != pSource; })) << WindowTitles();
    auto* pMapView = dynamic_cast<CSpectroscopyImagingView*>(ActiveView());
    ASSERT_NE(pMapView, nullptr);
    ASSERT_NE(pMapView->GetImaging(), nullptr);
    EXPECT_EQ(pMapView->GetImaging()->GetNumberOfPointsPerRamp(), 4);
    EXPECT_NE(Title(ActiveWindow()).Find("Movie from "), -1) << Title(ActiveWindow()).GetString();
}

TEST_F(MovieAnalysisTour, ParticleMovementFollowsTheBumpAndShowsItsTrack)
{
    ASSERT_TRUE(WriteBumpMovie(DataFolder() / "bump.mpp"));
    ASSERT_TRUE(Start({(DataFolder() / "bump.mpp").string()}));
    ASSERT_TRUE(WaitFor("the movie window", [this] { return FrontMovie() != nullptr; }));
    auto* pView = dynamic_cast<CMovView*>(ActiveView());
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(Menu("Display/Frame by Frame"));
    ASSERT_TRUE(Menu("Display/First Frame"));
    OnDialog("Particle Movement Automatic Calculation Parameters",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Press(IDC_PARTICLE_MOV_ANALYSIS_SETTINGS_DIFFERENCE_SQUARE));
                 EXPECT_TRUE(dialog.Check(
                     IDC_CHECK_PERFORM_MOVIE_PARTICLE_MOVEMENT_ANALYSIS_USING_INFLUENCE_RADIUS, false));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Process/Particle Movement Analysis..."));
    ASSERT_EQ(pView->GetCurrentTool(), CMovView::TOOL_PARTICLE);
    const POINT click = pView->MatrixToClient(12, 10);
    const POINT corner = pView->MatrixToClient(18, 16);
    ASSERT_TRUE(Do("framing the bump and following it two frames on",
                   [&]
                   {
                       pView->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(click.x, click.y));
                       pView->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(corner.x, corner.y));
                       pView->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(corner.x, corner.y));
                       pView->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(click.x, click.y));
                       return ::testing::AssertionSuccess();
                   }));
    EXPECT_EQ(pView->GetParticlePosition().x, 14);
    EXPECT_EQ(pView->GetParticlePosition().y, 11);
    OnDialog("Particle Movement Analysis",
             [](CTourControls& dialog)
             {
                 EXPECT_EQ(dialog.GetText(IDC_DIALOG_MOV_PARTICLE_M_ANALYSIS_FRAMES), "Measured Frames:  3");
                 EXPECT_TRUE(dialog.Press(IDC_RADIO_PARTICLE_MOV_ANALYSIS_DISTANCE_RESPECT_T));
                 // The mouse over the plot reads the time and the distance under it.
                 CWnd* pPlot = dialog.GetControl(IDC_BUTTON_PARTICLE_MOVEMENT_ANALYSIS_SHOW_CURVE);
                 ASSERT_NE(pPlot, nullptr);
                 tour_input::MoveMouse(pPlot);
                 EXPECT_EQ(StatusPane(1).Find("Point: ("), 0) << StatusPane(1).GetString();
                 EXPECT_EQ(StatusPane(1).Right(3), "nm)") << StatusPane(1).GetString();
                 EXPECT_TRUE(dialog.Press(ID_MOV_PARTICLE_MOVEMENT_ANALYSIS_EXIT));
             });
    // One step more reaches the last frame; a right click there ends the run.
    ASSERT_TRUE(Do("two right clicks, the second at the last frame",
                   [&]
                   {
                       pView->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(click.x, click.y));
                       pView->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(click.x, click.y));
                       return ::testing::AssertionSuccess();
                   }));
    EXPECT_EQ(pView->GetCurrentTool(), CMovView::TOOL_NOTHING);
}

TEST_F(MovieAnalysisTour, TheAdvancedDriftCorrectionOpensTheCorrectedMovie)
{
    ASSERT_TRUE(OpenPitMovie());
    CMDIChildWnd* pSource = ActiveWindow();
    OnDialog("Advanced drift correction of a movie",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Press(IDC_MOVIE_DRIFT_CORRECTION_SUCCESIVE_FRAMES));
                 EXPECT_TRUE(dialog.Press(IDC_MOVIE_DRIFT_CORRECTION_PADDING_MIN));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Process/Drift/Advanced Correlation..."));
    ASSERT_TRUE(WaitFor("the corrected movie", [&] { return ActiveWindow() != pSource; })) << WindowTitles();
    ASSERT_NE(FrontMovie(), nullptr);
    EXPECT_NE(Title(ActiveWindow()).Find("succesive frames auto drift correction"), -1)
        << Title(ActiveWindow()).GetString();
    ASSERT_EQ(FrontMovie()->GetNumberOfFilters(), 1);
    EXPECT_EQ(FrontMovie()->GetFilters()[0]->GetPadding(), CMovFilter::PADDING_MINIMUM);
}

TEST_F(MovieAnalysisTour, TheAutomaticLatticeOpensACopyWithoutTheDriftsShear)
{
    ASSERT_TRUE(OpenPitMovie());
    CMDIChildWnd* pSource = ActiveWindow();
    ASSERT_TRUE(Menu("Process/Drift/Automatic Lattice"));
    ASSERT_TRUE(WaitFor("the corrected movie", [&] { return ActiveWindow() != pSource; })) << WindowTitles();
    ASSERT_NE(FrontMovie(), nullptr);
    EXPECT_NE(Title(ActiveWindow()).Find("auto lattice"), -1) << Title(ActiveWindow()).GetString();
    ASSERT_EQ(FrontMovie()->GetNumberOfFilters(), 1);
    EXPECT_EQ(FrontMovie()->GetFilters()[0]->GetType(), CMovFilter::KIND_LATTICE);
    EXPECT_TRUE(FrontMovie()->LoadFrame(3));
}

// A movie opens playing in a loop. Without Loop the play ends at the last frame, and Frame Up
// there stays; Loop again lets Frame Up go on from the last frame to the first, and the play run
// on past it until Frame by Frame holds it.
TEST_F(MovieAnalysisTour, LoopLetsTheMovieRunOnPastItsLastFrameWhichWithoutItEndsThePlay)
{
    ASSERT_TRUE(OpenPitMovie());
    CImageMovie* pMovie = FrontMovie();
    auto* pView = dynamic_cast<CMovView*>(ActiveView());
    ASSERT_NE(pView, nullptr);
    const std::vector<std::string> arrLoop = {"Display", "Loop"};
    EXPECT_EQ(MenuState(arrLoop) & MF_CHECKED, MF_CHECKED);
    EXPECT_TRUE(pView->IsPlaying());
    ASSERT_TRUE(Menu(arrLoop));
    EXPECT_EQ(MenuState(arrLoop) & MF_CHECKED, 0);
    EXPECT_TRUE(WaitFor("the play's end at the last frame", [&] { return !pView->IsPlaying(); }));
    EXPECT_EQ(pMovie->GetCurrentFrame(FALSE), 3);
    ASSERT_TRUE(Menu("Display/Frame Up"));
    EXPECT_EQ(pMovie->GetCurrentFrame(FALSE), 3);

    ASSERT_TRUE(Menu(arrLoop));
    EXPECT_EQ(MenuState(arrLoop) & MF_CHECKED, MF_CHECKED);
    ASSERT_TRUE(Menu("Display/Frame Up"));
    EXPECT_EQ(pMovie->GetCurrentFrame(FALSE), 0);
    ASSERT_TRUE(Menu("Display/Continuous"));
    bool bReachedLast = false;
    EXPECT_TRUE(WaitFor("the play past the last frame",
                        [&]
                        {
                            bReachedLast = bReachedLast || pMovie->GetCurrentFrame(FALSE) == 3;
                            return bReachedLast && pMovie->GetCurrentFrame(FALSE) < 3;
                        }));
    EXPECT_TRUE(pView->IsPlaying());
    ASSERT_TRUE(Menu("Display/Frame by Frame"));
    EXPECT_FALSE(pView->IsPlaying());
}
