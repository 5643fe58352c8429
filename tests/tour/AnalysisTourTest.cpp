#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/View.h"
#include "resources/Resource.h"
#include "tour/TourFiles.h"
#include "tour/TourTest.h"

namespace fs = std::filesystem;

namespace
{
std::string FileBytes(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A view that shows an image or a curve rather than an empty or one-colour area.
bool ShowsSomething(const TourPicture_t& picture)
{
    return picture.CountColours() >= 8;
}

// The question the program asks at its end for each modified document.
constexpr const char* NOT_SAVED_QUESTION = "not saved.\nDo you want to save it?";

// The analysis face, driven as a user of data files: the browser, the image and curve windows,
// their menus, Save As and the end of the program.
class AnalysisTour : public TourTest
{
protected:
    ::testing::AssertionResult BrowseDataFolder() { return BrowseFolder(DataFolder()); }
};
} // namespace

TEST_F(AnalysisTour, ANativeImageIsShownIn2DAnd3DProcessedSavedClosedAndReopenedAsItWasShown)
{
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "ramp.stp"));
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "second.stp"));
    ASSERT_TRUE(Start({(DataFolder() / "ramp.stp").string()}));
    CMDIChildWnd* pFirst = WindowTitled("ramp.stp (100.0nm x 50.0nm)");
    ASSERT_NE(pFirst, nullptr) << "the command line's image has no window; there are " << WindowTitles();
    TourPicture_t topView;
    ASSERT_TRUE(WaitForPicture(ViewOf(pFirst), "the image in 2D", ShowsSomething, &topView));

    ASSERT_TRUE(Menu("Display/3D"));
    ASSERT_TRUE(WaitForPicture(ViewOf(pFirst), "the image in 3D",
                               [&topView](const TourPicture_t& shown)
                               { return ShowsSomething(shown) && !(shown == topView); }));
    ASSERT_TRUE(Menu("Display/Top View"));
    ASSERT_TRUE(WaitForPicture(ViewOf(pFirst), "the image in 2D again",
                               [&topView](const TourPicture_t& shown) { return shown == topView; }));

    ASSERT_TRUE(BrowseDataFolder());
    EXPECT_EQ(ListedFiles(), (std::vector<CString>{"ramp.stp", "second.stp"}));
    ASSERT_TRUE(OpenListedFile("second.stp"));
    ASSERT_NE(WindowTitled("second.stp (100.0nm x 50.0nm)"), nullptr)
        << "the browser's double click opened no window; there are " << WindowTitles();

    // Each process shows its result in a window of its own, titled with the processes so far.
    ASSERT_TRUE(Activate("second.stp"));
    TourPicture_t shown;
    ASSERT_TRUE(WaitForPicture(ActiveView(), "the second image", ShowsSomething, &shown));
    const struct
    {
        const char* pszMenu;
        const char* pszTitleEnd;
    } processes[] = {
        {"Process/Plane/Global", "(100.0nm x 50.0nm) :plane"},
        {"Process/Filter/Smooth", "(100.0nm x 50.0nm) :plane :smooth"},
        {"Process/Filter/Rotate90", "(50.0nm x 100.0nm) :plane :smooth :rotate90"},
    };
    for (const auto& process : processes)
    {
        ASSERT_TRUE(Menu(process.pszMenu));
        EXPECT_NE(Title(ActiveWindow()).Find(process.pszTitleEnd), -1)
            << process.pszMenu << " leaves the title " << Title(ActiveWindow()).GetString();
        const TourPicture_t before = shown;
        ASSERT_TRUE(WaitForPicture(
            ActiveView(), std::string("the image after ") + process.pszMenu,
            [&before](const TourPicture_t& now) { return ShowsSomething(now) && !(now == before); }, &shown));
    }

    OnFileDialog(PathText(DataFolder() / "processed.stp"));
    ASSERT_TRUE(Menu("File/Save As..."));
    ASSERT_TRUE(fs::exists(DataFolder() / "processed.stp")) << "Save As wrote no file";
    CMDIChildWnd* pProcessed = WindowTitled("processed.stp");
    ASSERT_NE(pProcessed, nullptr) << "the saved window is not named after its file; there are "
                                   << WindowTitles();
    // Saved, it closes without a question.
    ASSERT_TRUE(CloseWindow(pProcessed));
    EXPECT_EQ(WindowTitled("processed.stp"), nullptr);

    ASSERT_TRUE(BrowseDataFolder());
    EXPECT_EQ(ListedFiles(), (std::vector<CString>{"processed.stp", "ramp.stp", "second.stp"}));
    ASSERT_TRUE(OpenListedFile("processed.stp"));
    CMDIChildWnd* pReopened = WindowTitled("processed.stp (50.0nm x 100.0nm)");
    ASSERT_NE(pReopened, nullptr) << "the saved file opened no window; there are " << WindowTitles();
    ASSERT_TRUE(Activate("processed.stp"));
    EXPECT_TRUE(WaitForPicture(ViewOf(pReopened), "the reopened image as it was shown before the save",
                               [&shown](const TourPicture_t& now) { return now == shown; }));
}

TEST_F(AnalysisTour, ThePaletteOfAnImageChangesFromTheScreenMenu)
{
    GTEST_SKIP() << "waits for Screen/Palette Settings..., which stays disabled, and for shipped palettes";
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "ramp.stp"));
    ASSERT_TRUE(Start({(DataFolder() / "ramp.stp").string()}));
    TourPicture_t before;
    ASSERT_TRUE(WaitForPicture(ActiveView(), "the image", ShowsSomething, &before));
    OnDialog("Palette Settings", [](CTourControls& dialog) { EXPECT_TRUE(dialog.Press(IDOK)); });
    ASSERT_TRUE(Menu("Screen/Palette Settings..."));
}

TEST_F(AnalysisTour, AForeignScanAndACurveOpenFromTheCommandLineAndACurveCommandRedrawsTheCurve)
{
    ASSERT_TRUE(tour_files::WriteNanonisScan(DataFolder() / "scan.sxm"));
    ASSERT_TRUE(tour_files::WriteCurve(DataFolder() / "curve.iv.cur"));
    // The scan holds a forward and a backward image: the user loads them without extracting.
    OnBox("This file contains multiple data. What do you want?", IDNO);
    ASSERT_TRUE(Start({(DataFolder() / "scan.sxm").string(), (DataFolder() / "curve.iv.cur").string()}));
    // Each of its images in a window named after the file and the channel, with its size.
    int iScanWindows = 0;
    for (CMDIChildWnd* pWindow : Windows())
        if (Title(pWindow).Find("scan Image Z (m).sxm (10.0nm x 20.0nm)") >= 0)
        {
            ++iScanWindows;
            EXPECT_TRUE(WaitForPicture(ViewOf(pWindow), "the foreign scan's image", ShowsSomething));
        }
    EXPECT_EQ(iScanWindows, 2) << WindowTitles();

    CMDIChildWnd* pCurve = WindowTitled("curve.iv.cur");
    ASSERT_NE(pCurve, nullptr) << "the curve has no window; there are " << WindowTitles();
    ASSERT_TRUE(Activate("curve.iv.cur"));
    TourPicture_t normal;
    ASSERT_TRUE(WaitForPicture(ViewOf(pCurve), "the curve", ShowsSomething, &normal));
    // The drawing settings draw the points as circles instead of a line.
    OnDialog("Drawing Settings",
             [](CTourControls& sheet)
             {
                 EXPECT_TRUE(sheet.Press(IDC_RADIO_SHOWCIRCLES));
                 EXPECT_TRUE(sheet.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Display/Drawing Settings..."));
    EXPECT_TRUE(WaitForPicture(ViewOf(pCurve), "the curve drawn in circles",
                               [&normal](const TourPicture_t& now)
                               { return ShowsSomething(now) && !(now == normal); }));
}

TEST_F(AnalysisTour, ACurvesDisplayAndProcessCommandsRedrawItAndResetBringsItBack)
{
    ASSERT_TRUE(tour_files::WriteCurve(DataFolder() / "curve.iv.cur"));
    ASSERT_TRUE(Start({(DataFolder() / "curve.iv.cur").string()}));
    CMDIChildWnd* pCurve = WindowTitled("curve.iv.cur");
    ASSERT_NE(pCurve, nullptr) << "the curve has no window; there are " << WindowTitles();
    ASSERT_TRUE(Activate("curve.iv.cur"));
    TourPicture_t normal;
    ASSERT_TRUE(WaitForPicture(ViewOf(pCurve), "the curve", ShowsSomething, &normal));
    auto differs = [&normal](const TourPicture_t& now) { return ShowsSomething(now) && !(now == normal); };
    auto same = [&normal](const TourPicture_t& now) { return now == normal; };
    ASSERT_TRUE(Menu("Display/Derivative"));
    EXPECT_TRUE(WaitForPicture(ViewOf(pCurve), "the derivative", differs));
    ASSERT_TRUE(Menu("Display/Normal"));
    EXPECT_TRUE(WaitForPicture(ViewOf(pCurve), "the curve again", same));
    ASSERT_TRUE(Menu("Display/Logarithm"));
    EXPECT_TRUE(WaitForPicture(ViewOf(pCurve), "the logarithm", differs));
    ASSERT_TRUE(Menu("Process/Reverse"));
    ASSERT_TRUE(Menu("Display/Reset"));
    EXPECT_TRUE(WaitForPicture(ViewOf(pCurve), "the curve as it opened", same));

    // Drawing settings chosen in the normal display stay through another display state.
    OnDialog("Drawing Settings",
             [](CTourControls& sheet)
             {
                 EXPECT_TRUE(sheet.Press(IDC_RADIO_SHOWCIRCLES));
                 EXPECT_TRUE(sheet.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Display/Drawing Settings..."));
    TourPicture_t circles;
    ASSERT_TRUE(WaitForPicture(ViewOf(pCurve), "the curve in circles", differs, &circles));
    ASSERT_TRUE(Menu("Display/Derivative"));
    ASSERT_TRUE(Menu("Display/Normal"));
    EXPECT_TRUE(WaitForPicture(ViewOf(pCurve), "the curve in circles again",
                               [&circles](const TourPicture_t& now) { return now == circles; }));

    OnDialog("Info", [](CTourControls& info) { EXPECT_TRUE(info.Press(IDCANCEL)); });
    ASSERT_TRUE(Menu("Display/Info..."));

    // The normalisation settings show the normalised derivative with them.
    OnDialog("(dI/dV)/(I/V) normalization settings",
             [](CTourControls& settings) { EXPECT_TRUE(settings.Press(IDOK)); });
    ASSERT_TRUE(Menu("Display/Normalization Settings..."));
    EXPECT_TRUE(WaitForPicture(ViewOf(pCurve), "the normalised derivative",
                               [&circles](const TourPicture_t& now)
                               { return ShowsSomething(now) && !(now == circles); }));
    ASSERT_TRUE(Menu("Display/Normal"));
    // A redimensioned copy opens in a window of its own.
    const size_t nWindows = Windows().size();
    OnDialog("Redimension", [](CTourControls& redimension) { EXPECT_TRUE(redimension.Press(IDOK)); });
    ASSERT_TRUE(Menu("Process/Redimension"));
    EXPECT_EQ(Windows().size(), nWindows + 1) << WindowTitles();
    ASSERT_TRUE(Activate("curve.iv.cur"));

    // The tools say in the status bar what to do, and go when their command comes again.
    ASSERT_TRUE(Menu("Tools/Measure Distance"));
    EXPECT_EQ(StatusPane(0), "Select a cross and click it");
    EXPECT_GE(StatusPane(1).Find("Distances: ("), 0) << StatusPane(1).GetString();
    EXPECT_TRUE(WaitForPicture(ViewOf(pCurve), "the two crosses", differs));
    ASSERT_TRUE(Menu("Tools/Measure Distance"));
    EXPECT_EQ(StatusPane(1), "");
    ASSERT_TRUE(Menu("Tools/Measure Point"));
    EXPECT_EQ(StatusPane(0), "Move the mouse for measuring points");
    ASSERT_TRUE(Menu("Tools/Zoom"));
    EXPECT_EQ(StatusPane(0), "Click mouse left button and drag cursor");
}

TEST_F(AnalysisTour, ACurveSavedAsANewFileOpensAgainUnderItsName)
{
    ASSERT_TRUE(tour_files::WriteCurve(DataFolder() / "curve.iv.cur"));
    ASSERT_TRUE(Start({(DataFolder() / "curve.iv.cur").string()}));
    ASSERT_TRUE(Activate("curve.iv.cur"));
    ASSERT_TRUE(Menu("Display/Derivative"));
    // The derivative has files of its own kind.
    OnFileDialog(PathText(DataFolder() / "slope.div.cur"));
    ASSERT_TRUE(Menu("File/Save As..."));
    ASSERT_TRUE(fs::exists(DataFolder() / "slope.div.cur")) << "Save As wrote nothing";
    EXPECT_NE(WindowTitled("slope.div.cur"), nullptr) << WindowTitles();
    // Saved: the end asks nothing.
    ASSERT_TRUE(Menu("File/Exit"));
    int iExitCode = -1;
    ASSERT_TRUE(WaitForExit(&iExitCode));
    ASSERT_TRUE(Start({(DataFolder() / "slope.div.cur").string()}));
    EXPECT_NE(WindowTitled("slope.div.cur"), nullptr) << WindowTitles();
}

TEST_F(AnalysisTour, TheEndAsksForEachModifiedImageAndDoesWhatTheAnswerSays)
{
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "ramp.stp"));
    const std::string strOriginal = FileBytes(DataFolder() / "ramp.stp");
    ASSERT_TRUE(Start({(DataFolder() / "ramp.stp").string()}));
    ASSERT_TRUE(Menu("Process/Plane/Global"));

    // Cancel keeps the program and the windows as they are.
    OnBox(":plane not saved.\nDo you want to save it?", IDCANCEL);
    ASSERT_TRUE(Menu("File/Exit"));
    ASSERT_NE(WindowTitled(":plane"), nullptr) << "Cancel closed the window; there are " << WindowTitles();
    ASSERT_TRUE(Menu("Process/Filter/Smooth"));

    // Each processed window is asked for in turn, the unchanged file's not; No ends the program
    // and leaves the file as it was.
    OnBox(":plane not saved.\nDo you want to save it?", IDNO);
    OnBox(":plane :smooth not saved.\nDo you want to save it?", IDNO);
    ASSERT_TRUE(Menu("File/Exit"));
    int iExitCode = -1;
    ASSERT_TRUE(WaitForExit(&iExitCode));
    EXPECT_EQ(iExitCode, 0);
    EXPECT_EQ(FileBytes(DataFolder() / "ramp.stp"), strOriginal);
}

TEST_F(AnalysisTour, YesAtTheEndSavesTheModifiedImageUnderTheChosenName)
{
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "ramp.stp"));
    ASSERT_TRUE(Start({(DataFolder() / "ramp.stp").string()}));
    ASSERT_TRUE(Menu("Process/Filter/Rotate90"));
    OnBox(NOT_SAVED_QUESTION, IDYES);
    OnFileDialog(PathText(DataFolder() / "rotated.stp"));
    ASSERT_TRUE(Menu("File/Exit"));
    int iExitCode = -1;
    ASSERT_TRUE(WaitForExit(&iExitCode));
    EXPECT_EQ(iExitCode, 0);
    ASSERT_TRUE(fs::exists(DataFolder() / "rotated.stp")) << "the answer Yes saved nothing";

    // The next start shows the saved image turned.
    ASSERT_TRUE(Start({(DataFolder() / "rotated.stp").string()}));
    EXPECT_NE(WindowTitled("rotated.stp (50.0nm x 100.0nm)"), nullptr) << WindowTitles();
}

TEST_F(AnalysisTour, TheImageWindowsToolbarSwitchesTo3DAndBack)
{
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "ramp.stp"));
    ASSERT_TRUE(Start({(DataFolder() / "ramp.stp").string()}));
    TourPicture_t topView;
    ASSERT_TRUE(WaitForPicture(ActiveView(), "the image in 2D", ShowsSomething, &topView));
    ASSERT_TRUE(ToolBarButton(ID_DISPLAY_3D));
    ASSERT_TRUE(WaitForPicture(ActiveView(), "the image in 3D",
                               [&topView](const TourPicture_t& shown)
                               { return ShowsSomething(shown) && !(shown == topView); }));
    ASSERT_TRUE(ToolBarButton(ID_DISPLAY_TOPVIEW));
    EXPECT_TRUE(WaitForPicture(ActiveView(), "the image in 2D again",
                               [&topView](const TourPicture_t& shown) { return shown == topView; }));
}

TEST_F(AnalysisTour, SaveAsSuggestsTheImagesNameAndTheSavedFileJoinsTheRecentFiles)
{
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "ramp.stp"));
    ASSERT_TRUE(Start({(DataFolder() / "ramp.stp").string()}));
    CString strSuggested;
    OnFileDialog(
        [&strSuggested, this](CTourFileDialog& dialog)
        {
            strSuggested = dialog.GetName();
            dialog.TypeName(PathText(DataFolder() / "copy.stp"));
            dialog.Accept();
        });
    ASSERT_TRUE(Menu("File/Save As..."));
    EXPECT_TRUE(strSuggested == "ramp" || strSuggested == "ramp.stp") << strSuggested.GetString();
    ASSERT_TRUE(fs::exists(DataFolder() / "copy.stp"));
    // The recent file opens from the File menu.
    ASSERT_TRUE(CloseWindow(WindowTitled("copy.stp")));
    ASSERT_TRUE(Menu(std::vector<std::string>{"File", "1 " + (DataFolder() / "copy.stp").string()}));
    EXPECT_NE(WindowTitled("copy.stp"), nullptr) << WindowTitles();
}

TEST_F(AnalysisTour, TheBrowserListsEveryFileTheProgramOpensAndAFileSavedMeanwhile)
{
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "ramp.stp"));
    ASSERT_TRUE(tour_files::WriteNanonisScan(DataFolder() / "scan.sxm"));
    ASSERT_TRUE(tour_files::WriteCurve(DataFolder() / "curve.iv.cur"));
    ASSERT_TRUE(Start({(DataFolder() / "ramp.stp").string()}));
    ASSERT_TRUE(BrowseDataFolder());
    EXPECT_EQ(ListedFiles(), (std::vector<CString>{"curve.iv.cur", "ramp.stp", "scan.sxm"}));
    EXPECT_FALSE(CTourControls(ActiveWindow(), "the browser").GetItems(IDC_FILETYPE).empty())
        << "the browser's File Type box is empty";

    ASSERT_TRUE(Activate("ramp.stp"));
    ASSERT_TRUE(Menu("Process/Plane/Global"));
    OnFileDialog(PathText(DataFolder() / "flat.stp"));
    ASSERT_TRUE(Menu("File/Save As..."));
    // The browser, brought back to the front, lists the new file without another click.
    ASSERT_TRUE(Activate(PathText(DataFolder())));
    EXPECT_TRUE(WaitFor("flat.stp in the browser's list",
                        []
                        {
                            const std::vector<CString> arrFiles = ListedFiles();
                            return std::find(arrFiles.begin(), arrFiles.end(), CString("flat.stp")) !=
                                   arrFiles.end();
                        }));
}

TEST_F(AnalysisTour, EachNewWindowOpensInsideTheWorkAreaAndNotOverTheLastOne)
{
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "ramp.stp"));
    ASSERT_TRUE(Start({(DataFolder() / "ramp.stp").string()}));
    ASSERT_TRUE(Menu("Process/Plane/Global"));
    ASSERT_TRUE(Menu("Process/Filter/Smooth"));
    const std::vector<CMDIChildWnd*> arrWindows = Windows();
    ASSERT_EQ(arrWindows.size(), 3u) << WindowTitles();
    CWnd* pArea = arrWindows.front()->GetParent();
    CRect area;
    pArea->GetClientRect(&area);
    std::vector<CRect> arrPlaces;
    for (CMDIChildWnd* pWindow : arrWindows)
    {
        CRect place;
        pWindow->GetWindowRect(&place);
        pArea->ScreenToClient(&place);
        for (const CRect& other : arrPlaces)
            EXPECT_FALSE(place.left == other.left && place.top == other.top)
                << Title(pWindow).GetString() << " opens over another window";
        EXPECT_TRUE(place.left >= area.left && place.top >= area.top && place.right <= area.right &&
                    place.bottom <= area.bottom)
            << Title(pWindow).GetString() << " opens at (" << place.left << ", " << place.top << ") - ("
            << place.right << ", " << place.bottom << "), partly outside the work area of " << area.Width()
            << " x " << area.Height();
        arrPlaces.push_back(place);
    }
}
