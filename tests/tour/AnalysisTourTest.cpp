#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "browser/BrowserDrawingView.h"
#include "browser/BrowserFrame.h"
#include "curves/CurveDrawingSettings.h"
#include "data/Curve.h"
#include "data/CurveHistogram.h"
#include "files/FileItem.h"
#include "foundation/ImageHeader.h"
#include "foundation/NumberTexts.h"
#include "foundation/SystemHelpers.h"
#include "platform/kits/ListViewEx.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/View.h"
#include "process/DialogFractalAnalysis.h"
#include "process/DialogHistogram.h"
#include "resources/Resource.h"
#include "shell/ZoltDoc.h"
#include "tour/TourFiles.h"
#include "tour/TourTest.h"
#include "view/CurveView.h"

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
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "ramp.stp"));
    ASSERT_TRUE(Start({(DataFolder() / "ramp.stp").string()}));
    TourPicture_t before;
    ASSERT_TRUE(WaitForPicture(ActiveView(), "the image", ShowsSomething, &before));
    // Cancel leaves the image as it was, whatever was tried in the editor.
    OnDialog("Palette settings",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_INVERT_PALETTE));
                 EXPECT_TRUE(dialog.Press(IDC_RADIO_DISC));
                 EXPECT_TRUE(dialog.Press(IDCANCEL));
             });
    ASSERT_TRUE(Menu("Screen/Palette Settings..."));
    ASSERT_TRUE(WaitForPicture(ActiveView(), "the image after Cancel",
                               [&before](const TourPicture_t& now) { return now == before; }));
    // Inverted and taken with OK, the image shows the other way round.
    OnDialog("Palette settings",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_INVERT_PALETTE));
                 EXPECT_TRUE(dialog.Press(IDC_LUT_OK));
             });
    ASSERT_TRUE(Menu("Screen/Palette Settings..."));
    ASSERT_TRUE(WaitForPicture(ActiveView(), "the image in its inverted palette",
                               [&before](const TourPicture_t& now)
                               { return ShowsSomething(now) && !(now == before); }));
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
    ASSERT_TRUE(Menu("Settings/Drawing settings..."));
    EXPECT_TRUE(WaitForPicture(ViewOf(pCurve), "the curve drawn in circles",
                               [&normal](const TourPicture_t& now)
                               { return ShowsSomething(now) && !(now == normal); }));
}

TEST_F(AnalysisTour, AForeignTiffPictureOpensFromTheBrowserAsAnImage)
{
    ASSERT_TRUE(tour_files::WriteGreyTiff(DataFolder() / "export.tif"));
    ASSERT_TRUE(Start());
    ASSERT_TRUE(BrowseDataFolder());
    ASSERT_TRUE(OpenListedFile("export.tif"));
    CMDIChildWnd* pImage = nullptr;
    for (CMDIChildWnd* pWindow : Windows())
        if (Title(pWindow).Find("export") >= 0)
            pImage = pWindow;
    ASSERT_NE(pImage, nullptr) << "the TIFF picture opened no window; there are " << WindowTitles();
    EXPECT_TRUE(WaitForPicture(ViewOf(pImage), "the TIFF picture", ShowsSomething));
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
    ASSERT_TRUE(Menu(std::vector<std::string>{"Display", "dI/dV"}));
    EXPECT_TRUE(WaitForPicture(ViewOf(pCurve), "the derivative", differs));
    ASSERT_TRUE(Menu("Display/IV"));
    EXPECT_TRUE(WaitForPicture(ViewOf(pCurve), "the curve again", same));
    ASSERT_TRUE(Menu("Display/Logarithm"));
    EXPECT_TRUE(WaitForPicture(ViewOf(pCurve), "the logarithm", differs));
    ASSERT_TRUE(Menu("Process/Reverse"));
    ASSERT_TRUE(Menu("Process/Reset"));
    EXPECT_TRUE(WaitForPicture(ViewOf(pCurve), "the curve as it opened", same));

    // Drawing settings chosen in the normal display stay through another display state.
    OnDialog("Drawing Settings",
             [](CTourControls& sheet)
             {
                 EXPECT_TRUE(sheet.Press(IDC_RADIO_SHOWCIRCLES));
                 EXPECT_TRUE(sheet.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Settings/Drawing settings..."));
    TourPicture_t circles;
    ASSERT_TRUE(WaitForPicture(ViewOf(pCurve), "the curve in circles", differs, &circles));
    ASSERT_TRUE(Menu(std::vector<std::string>{"Display", "dI/dV"}));
    ASSERT_TRUE(Menu("Display/IV"));
    EXPECT_TRUE(WaitForPicture(ViewOf(pCurve), "the curve in circles again",
                               [&circles](const TourPicture_t& now) { return now == circles; }));

    OnDialog("Info", [](CTourControls& info) { EXPECT_TRUE(info.Press(IDCANCEL)); });
    ASSERT_TRUE(Menu("Display/Info..."));

    // The normalisation settings show the normalised derivative with them.
    OnDialog("(dI/dV)/(I/V) normalization settings",
             [](CTourControls& settings) { EXPECT_TRUE(settings.Press(IDOK)); });
    ASSERT_TRUE(Menu("Settings/Normalization Settings..."));
    EXPECT_TRUE(WaitForPicture(ViewOf(pCurve), "the normalised derivative",
                               [&circles](const TourPicture_t& now)
                               { return ShowsSomething(now) && !(now == circles); }));
    ASSERT_TRUE(Menu("Display/IV"));
    // Ctrl+Alt+F10 in the window asks for them as well.
    OnDialog("(dI/dV)/(I/V) normalization settings",
             [](CTourControls& settings) { EXPECT_TRUE(settings.Press(IDOK)); });
    ASSERT_TRUE(Do("Ctrl+Alt+F10 on the curve",
                   [&pCurve]
                   {
                       CView* pView = ViewOf(pCurve);
                       pView->SetFocus();
                       for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
                       {
                           QKeyEvent key(type, Qt::Key_F10, Qt::ControlModifier | Qt::AltModifier);
                           QApplication::sendEvent(pView->GetWidget(), &key);
                       }
                       PumpPendingMessages();
                       return ::testing::AssertionSuccess();
                   }));
    ASSERT_TRUE(Menu("Display/IV"));
    // A redimensioned copy opens in a window of its own.
    const size_t nWindows = Windows().size();
    OnDialog("Redimension", [](CTourControls& redimension) { EXPECT_TRUE(redimension.Press(IDOK)); });
    ASSERT_TRUE(Menu("Process/Redimension"));
    EXPECT_EQ(Windows().size(), nWindows + 1) << WindowTitles();
    ASSERT_TRUE(Activate(pCurve));
    // The Fourier transform of the curve opens its spectrum as a curve of its own, under the
    // curve's title.
    OnDialog("Fourier Transform",
             [](CTourControls& transform)
             {
                 EXPECT_TRUE(transform.Press(IDC_BUTTON_CREATE_WINDOW));
                 EXPECT_TRUE(transform.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Process/Fourier Transform..."));
    EXPECT_EQ(Windows().size(), nWindows + 2) << WindowTitles();
    ASSERT_TRUE(Activate(pCurve));
    // The curve converted into a generic curve opens beside it.
    OnDialog("Change Curve type",
             [](CTourControls& convert)
             {
                 EXPECT_TRUE(convert.Press(IDC_RADIO_CURVE_GC));
                 EXPECT_TRUE(convert.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Process/Change Curve type..."));
    EXPECT_EQ(Windows().size(), nWindows + 3) << WindowTitles();
    ASSERT_TRUE(Activate(pCurve));
    // Its one line extracted opens once more; "Exit" closes the dialog.
    OnDialog("Extract Line From Curve",
             [](CTourControls& extract)
             {
                 EXPECT_TRUE(extract.Press(IDOK));
                 EXPECT_TRUE(extract.Press(IDCANCEL));
             });
    ASSERT_TRUE(Menu("Process/Extract Line..."));
    EXPECT_EQ(Windows().size(), nWindows + 4) << WindowTitles();
    ASSERT_TRUE(Activate(pCurve));

    // The tools say in the status bar what to do, and go when their command comes again.
    ASSERT_TRUE(Menu("Process/Measure distance"));
    EXPECT_EQ(StatusPane(0), "Select a cross and click it");
    EXPECT_GE(StatusPane(1).Find("Distances: ("), 0) << StatusPane(1).GetString();
    EXPECT_TRUE(WaitForPicture(ViewOf(pCurve), "the two crosses", differs));
    ASSERT_TRUE(Menu("Process/Measure distance"));
    EXPECT_EQ(StatusPane(1), "");
    ASSERT_TRUE(Menu("Process/Measure point"));
    EXPECT_EQ(StatusPane(0), "Move the mouse for measuring points");
    ASSERT_TRUE(Menu("Process/Zoom"));
    EXPECT_EQ(StatusPane(0), "Click mouse left button and drag cursor");
}

TEST_F(AnalysisTour, ACurveSavedAsANewFileOpensAgainUnderItsName)
{
    ASSERT_TRUE(tour_files::WriteCurve(DataFolder() / "curve.iv.cur"));
    ASSERT_TRUE(Start({(DataFolder() / "curve.iv.cur").string()}));
    ASSERT_TRUE(Activate("curve.iv.cur"));
    ASSERT_TRUE(Menu(std::vector<std::string>{"Display", "dI/dV"}));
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

TEST_F(AnalysisTour, ACurveClickedInTheBrowserShowsItsInfoAndLoadOpensIt)
{
    ASSERT_TRUE(tour_files::WriteCurve(DataFolder() / "curve.iv.cur"));
    ASSERT_TRUE(Start());
    ASSERT_TRUE(BrowseDataFolder());
    ASSERT_TRUE(CTourControls(ActiveWindow(), "the browser")
                    .Choose(CListViewEx::LIST_VIEW_CONTROL_ID, "curve.iv.cur"));
    ASSERT_TRUE(CTourControls(ActiveWindow(), "the browser").Press(IDC_EXECUTE));
    auto* pBrowser = dynamic_cast<CBrowserFrame*>(ActiveWindow());
    ASSERT_NE(pBrowser, nullptr) << "the browser left the front";
    CBrowserDrawingView* pThumbnails = pBrowser->GetDrawingView();
    ASSERT_TRUE(WaitForPicture(pThumbnails, "the thumbnails", ShowsSomething));
    OnDialog("Info",
             [](CTourControls& info)
             {
                 EXPECT_FALSE(info.GetText(IDC_CURVE_PREVIEW_POINTS).IsEmpty());
                 EXPECT_TRUE(info.Press(IDOK));
             });
    const CRect rcCurve = pThumbnails->GetBrowserDocument()->m_arrFileItems.front()->m_rect;
    const POINT ptCurve = {rcCurve.left + rcCurve.Width() / 2, rcCurve.top + rcCurve.Height() / 2};
    ASSERT_TRUE(Do("a click on the curve's thumbnail",
                   [&]
                   {
                       tour_input::Click(pThumbnails, &ptCurve);
                       return ::testing::AssertionSuccess();
                   }));
    EXPECT_NE(WindowTitled("curve.iv.cur"), nullptr) << "Load opened no window; there are " << WindowTitles();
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
    // A preview filter ticked in the browser processes every image opened from then on.
    ASSERT_TRUE(CTourControls(ActiveWindow(), "the browser").Check(IDC_PLANE, true));
    ASSERT_TRUE(OpenListedFile("ramp.stp"));
    CMDIChildWnd* pFiltered = WindowTitled(":Plane");
    ASSERT_NE(pFiltered, nullptr) << "the Plane filter left no mark; there are " << WindowTitles();
    ASSERT_TRUE(CloseWindow(pFiltered));
    ASSERT_TRUE(BrowseDataFolder());
    ASSERT_TRUE(CTourControls(ActiveWindow(), "the browser").Check(IDC_PLANE, false));
    // Show draws the chosen file and those after it as thumbnails, read in the background.
    ASSERT_TRUE(
        CTourControls(ActiveWindow(), "the browser").Choose(CListViewEx::LIST_VIEW_CONTROL_ID, "ramp.stp"));
    ASSERT_TRUE(CTourControls(ActiveWindow(), "the browser").Press(IDC_EXECUTE));
    auto* pBrowser = dynamic_cast<CBrowserFrame*>(ActiveWindow());
    ASSERT_NE(pBrowser, nullptr) << "the browser left the front";
    CBrowserDrawingView* pThumbnails = pBrowser->GetDrawingView();
    ASSERT_TRUE(WaitForPicture(pThumbnails, "the thumbnails", ShowsSomething));
    // A click on the loaded picture previews it; Open opens its file.
    OnDialog("Info: " + PathText(DataFolder() / "ramp.stp") + " (100.0nm x 50.0nm)",
             [](CTourControls& dialog)
             {
                 // A file of one image has nothing to extract.
                 EXPECT_FALSE(dialog.GetControl(IDC_BUTTON_EXTRACT)->IsWindowVisible());
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    const std::vector<CMDIChildWnd*> arrBefore = Windows();
    const CRect rcPicture = pThumbnails->GetBrowserDocument()->m_arrFileItems.front()->m_rect;
    const POINT ptPicture = {rcPicture.left + rcPicture.Width() / 2, rcPicture.top + rcPicture.Height() / 2};
    tour_input::Click(pThumbnails, &ptPicture);
    CMDIChildWnd* pOpened = nullptr;
    for (CMDIChildWnd* pWindow : Windows())
        if (std::find(arrBefore.begin(), arrBefore.end(), pWindow) == arrBefore.end())
            pOpened = pWindow;
    ASSERT_NE(pOpened, nullptr) << "the click opened no window; there are " << WindowTitles();
    ASSERT_TRUE(CloseWindow(pOpened));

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

TEST_F(AnalysisTour, TheImageWindowEqualizesAnImageAndSetsItsZScaleFromItsMenus)
{
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "ramp.stp"));
    ASSERT_TRUE(Start({(DataFolder() / "ramp.stp").string()}));
    TourPicture_t shown;
    ASSERT_TRUE(WaitForPicture(ActiveView(), "the image", ShowsSomething, &shown));

    // The palette spans a third of the heights, then the image's own range again.
    OnDialog("Z scale control",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_RESTORE_Z_SCALE));
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_ZSCALE_OK));
             });
    ASSERT_TRUE(Menu("Screen/Z Scale Control"));
    EXPECT_TRUE(WaitForPicture(ActiveView(), "the image with its own Z scale",
                               [&shown](const TourPicture_t& now) { return now == shown; }));

    // The default window clips the ramp's ends: a new window with the equalised image.
    OnDialog("Equalize", [](CTourControls& dialog) { EXPECT_TRUE(dialog.Press(IDOK)); });
    ASSERT_TRUE(Menu("Process/Filter/Equalize..."));
    EXPECT_NE(Title(ActiveWindow()).Find(":equalize"), -1) << Title(ActiveWindow()).GetString();
    EXPECT_TRUE(WaitForPicture(ActiveView(), "the equalised image", ShowsSomething));
}

TEST_F(AnalysisTour, TheRoughnessButtonShowsTheFiguresAndOKOpensTheHeightHistogram)
{
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "ramp.stp"));
    ASSERT_TRUE(Start({(DataFolder() / "ramp.stp").string()}));
    CString strRms;
    CString strIntervals;
    OnDialog("Roughness Analysis",
             [&](CTourControls& dialog)
             {
                 strRms = dialog.GetText(IDC_ED_SIGMA);
                 EXPECT_TRUE(dialog.Type(IDC_ED_INTERVAL, "20"));
                 EXPECT_TRUE(dialog.Press(IDC_APPLY));
                 strIntervals = dialog.GetText(IDC_ED_INTERVAL);
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    ASSERT_TRUE(ToolBarButton(ID_PROCESS_ROUGHNESS));
    EXPECT_GT(StringToDouble(strRms), 0.0) << strRms.GetString();
    EXPECT_EQ(strIntervals, "20");
    CMDIChildWnd* pHistogram = WindowTitled("Histogram from ");
    ASSERT_NE(pHistogram, nullptr) << "OK opened no histogram; there are " << WindowTitles();
    EXPECT_TRUE(WaitForPicture(ViewOf(pHistogram), "the height histogram", ShowsSomething));
}

TEST_F(AnalysisTour, FloodingCountsThePitsShowsTheirAreaHistogramAndOpensTheFloodedImage)
{
    ASSERT_TRUE(tour_files::WritePitsImage(DataFolder() / "pits.stp"));
    ASSERT_TRUE(Start({(DataFolder() / "pits.stp").string()}));
    const size_t windows = Windows().size();
    CString strCount;
    OnDialog("Flooding",
             [&](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Press(ID_FLOODING_APPLY));
                 strCount = dialog.GetText(IDC_FLOODING_TEXT_HOLES_NUMBER);
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_AREA_HISTOGRAM));
                 EXPECT_TRUE(dialog.Press(ID_FLOODING_LOAD));
                 EXPECT_TRUE(dialog.Press(IDC_FLOODING_BUTTON_EXIT));
             });
    OnDialog("Histogram", [](CTourControls& dialog) { EXPECT_TRUE(dialog.Press(IDOK)); });
    ASSERT_TRUE(ToolBarButton(ID_PROCESS_FLOODING));
    EXPECT_EQ(strCount, "3");
    ASSERT_EQ(Windows().size(), windows + 1) << WindowTitles();
    CMDIChildWnd* pFlooded = WindowTitled(":flood");
    ASSERT_NE(pFlooded, nullptr) << "Create Window opened no flooded image; there are " << WindowTitles();
    EXPECT_TRUE(WaitForPicture(ViewOf(pFlooded), "the flooded image", ShowsSomething));
}

// The pits image's roughness figures, bearing area, extrema, flooding table, area histogram and fractal fit
// against hand-computed values. It floods at half its 1 nm height: pits of 6 x 6, 4 x 4 and 10 x 10 pixels of
// 1 nm square, each pixel 0.5 nm under the water, found column by column (from columns 8, 10 and 40). A click
// on the largest pit in the flooded picture leaves its row alone in the copied table; "Show All" brings every
// row back.
TEST_F(AnalysisTour, ThePitsRoughnessBearingExtremaFloodingHistogramAndFractalMatchHandComputedValues)
{
    ASSERT_TRUE(tour_files::WritePitsImage(DataFolder() / "pits.stp"));
    ASSERT_TRUE(Start({(DataFolder() / "pits.stp").string()}));
    CString strSelected;
    CString strAll;
    CString strCount;
    CString strSelectedArea;
    CString strSelectedVolume;
    CString strAllArea;
    CString strAllVolume;
    CString strNeighbours;
    OnDialog("Flooding",
             [&](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Check(IDC_FLOODING_CHECK_VIEW_CENTERS, true));
                 EXPECT_TRUE(dialog.Check(IDC_FLOODING_CHECK_VIEW_PERIMETERS, true));
                 EXPECT_TRUE(dialog.Press(ID_FLOODING_APPLY));
                 // The picture shows the image turned half a turn: row 34, column 44 is the
                 // large pit's middle.
                 CWnd* pFlooded = dialog.GetControl(IDC_BUTTON_FLOODING_CUT_STM);
                 ASSERT_NE(pFlooded, nullptr);
                 CRect client;
                 pFlooded->GetClientRect(&client);
                 const int side = std::min(client.Width(), client.Height());
                 const POINT middle{(63 - 44) * side / 64, (63 - 34) * side / 64};
                 // The button reads where the mouse is when it is clicked: the mouse goes there.
                 POINT screen = middle;
                 pFlooded->ClientToScreen(&screen);
                 SetCursorPos(screen.x, screen.y);
                 tour_input::Click(pFlooded, &middle);
                 strCount = dialog.GetText(IDC_FLOODING_TEXT_HOLES_NUMBER);
                 strSelectedArea = dialog.GetText(IDC_FLOODING_TEXT_AREA);
                 strSelectedVolume = dialog.GetText(IDC_FLOODING_TEXT_VOLUME);
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_COPY_FLOODING_INFO));
                 EXPECT_EQ(PasteTextFromClipboard(strSelected), 0);
                 EXPECT_TRUE(dialog.Press(IDC_FLOODING_SHOW_ALL));
                 strAllArea = dialog.GetText(IDC_FLOODING_TEXT_AREA);
                 strAllVolume = dialog.GetText(IDC_FLOODING_TEXT_VOLUME);
                 strNeighbours = dialog.GetText(IDC_FLOODING_TEXT_NEIGHBOURS);
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_COPY_FLOODING_INFO));
                 EXPECT_EQ(PasteTextFromClipboard(strAll), 0);
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_AREA_HISTOGRAM));
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_FRACTAL_ANALYSIS));
                 EXPECT_TRUE(dialog.Press(IDC_FLOODING_BUTTON_EXIT));
             });
    std::vector<double> bars;
    std::vector<double> edges;
    OnDialog("Histogram",
             [&](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Type(IDC_NUMBER_OF_INTERVALS, "4"));
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_APPLY));
                 const auto* pHistogram = dynamic_cast<const CDialogHistogram*>(dialog.GetWindow());
                 ASSERT_NE(pHistogram, nullptr);
                 for (int i = 0; i < pHistogram->GetCurve()->GetNumberOfPoints(0); ++i)
                 {
                     edges.push_back(pHistogram->GetCurve()->GetX(0, i));
                     bars.push_back(pHistogram->GetCurve()->GetY(0, i));
                 }
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    std::map<CString, double> fractal;
    OnDialog("Fractal Analysis",
             [&](CTourControls& dialog)
             {
                 const auto* pFractal = dynamic_cast<const CDialogFractalAnalysis*>(dialog.GetWindow());
                 ASSERT_NE(pFractal, nullptr);
                 for (const char* pszKey : {"Alpha", "D = alpha * 2", "\xB5"})
                     fractal[pszKey] = pFractal->GetCurve()->GetHeader()->GetNumber(
                         CDialogFractalAnalysis::SECTION_FRACTAL_ANALYSIS_INFO, pszKey);
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Process/Flooding..."));
    std::map<UINT, double> figures;
    OnDialog("Roughness Analysis",
             [&](CTourControls& dialog)
             {
                 for (UINT nID :
                      {IDC_ED_AVERAGE, IDC_ED_SIGMA, IDC_EDIT_ROUGHNESS_AVERAGE, IDC_EDIT_SKEWNESS,
                       IDC_EDIT_KURTOSIS, IDC_EDIT_PEAK_PEAK, IDC_EDIT_MAX_VALUE, IDC_EDIT_MIN_VALUE})
                     figures[nID] = StringToDouble(dialog.GetText(nID));
                 EXPECT_TRUE(dialog.Press(IDCANCEL));
             });
    ASSERT_TRUE(Menu("Process/Roughness Analysis..."));
    // Heights 0 on the 152 pit pixels and 1 nm on the other 3944 of 4096: a two-valued
    // distribution, whose moments follow from the pit fraction p alone.
    const double p = 152.0 / 4096.0;
    const double q = 1.0 - p;
    const double sigma = std::sqrt(p * q);
    const std::map<UINT, double> expected = {
        {IDC_ED_AVERAGE, q},
        {IDC_ED_SIGMA, sigma},
        {IDC_EDIT_ROUGHNESS_AVERAGE, 2.0 * p * q},
        {IDC_EDIT_SKEWNESS, (p - q) / sigma},
        {IDC_EDIT_KURTOSIS, (p * p * p + q * q * q) / (p * q)},
        {IDC_EDIT_PEAK_PEAK, 1.0},
        {IDC_EDIT_MAX_VALUE, 1.0},
        {IDC_EDIT_MIN_VALUE, 0.0},
    };
    for (const auto& [nID, value] : expected)
        EXPECT_NEAR(figures[nID], value, 5e-5) << nID;
    // The bearing area over 100 heights from 0 to 0.99 nm, in pixels of 1 nm square: nothing lies
    // below 0, the 152 pit pixels below every height above it, and the plateau at 1 nm below none.
    OnDialog("Bearing Plot",
             [&](CTourControls& dialog)
             {
                 EXPECT_TRUE(PumpMessagesUntil([&dialog] { return dialog.IsEnabled(IDC_OK_BEARING_PLOT); },
                                               static_cast<DWORD>(10000)));
                 EXPECT_TRUE(dialog.Press(IDC_OK_BEARING_PLOT));
             });
    ASSERT_TRUE(Menu("Process/Bearing Plot..."));
    ASSERT_TRUE(Activate("pits.stp")) << WindowTitles();
    const auto extrema = DataFolder() / "extrema.txt";
    CString strExtrema;
    OnFileDialog(PathText(extrema));
    OnDialog("Find local minima and maxima",
             [&](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_FIND_MIN_MAX_APERTURE_X, "20"));
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_FIND_MIN_MAX_APERTURE_Y, "10"));
                 // The mouse comes over the picture's middle before it clicks there.
                 tour_input::MoveMouse(dialog.GetControl(IDC_BUTTON_IMG_SOURCE));
                 PumpPendingMessages();
                 tour_input::Click(dialog.GetControl(IDC_BUTTON_IMG_SOURCE));
                 strExtrema = dialog.GetText(IDC_EDIT_FIND_MIN_MAX_TEXT);
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_FIND_MIN_MAX_EXPORT));
                 EXPECT_TRUE(dialog.Press(IDCANCEL));
             });
    ASSERT_TRUE(Menu("Process/Find minima and maxima"));
    {
        std::ifstream file(extrema, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // A 20 x 10 pixel aperture around the middle reaches the large pit's corner (column 40,
        // row 30, 64 / 63 nm a pixel, X counted from the last column) and finds the plateau first
        // at its own first row, 27.
        const std::string header =
            "X_min(nm)\tY_min(nm)\tZ_min(nm)\tX_max(nm)\tY_max(nm)\tZ_max(nm)\tZ_diff(nm)\r\n";
        ASSERT_EQ(text.substr(0, header.size()), header);
        const std::string line = text.substr(header.size());
        EXPECT_EQ(line.substr(0, 33), "   23.3651\t   30.4762\t         0\t") << line;
        EXPECT_EQ(line.substr(43), "\t   27.4286\t         1\t         1\r\n") << line;
    }
    EXPECT_EQ(strExtrema.Right(11), ", Max = 1nm") << strExtrema.GetString();
    CMDIChildWnd* pBearing = WindowTitled("Bearing Plot from ");
    ASSERT_NE(pBearing, nullptr) << WindowTitles();
    auto* pBearingView = dynamic_cast<CCurveView*>(ViewOf(pBearing));
    ASSERT_NE(pBearingView, nullptr);
    const CCurve* pArea = pBearingView->GetCurve();
    ASSERT_EQ(pArea->GetNumberOfPoints(0), 100);
    EXPECT_EQ(pArea->GetYUnit(), "nm\xB2");
    EXPECT_DOUBLE_EQ(pArea->GetY(0, 0), 0.0);
    for (int j = 1; j < 100; ++j)
        EXPECT_DOUBLE_EQ(pArea->GetY(0, j), 152.0) << j;
    EXPECT_NEAR(pArea->GetX(0, 99), 0.99, 1e-12);
    // A square of n pixels of 10 Å: each edge pixel adds its side, each corner half of both sides
    // and half the diagonal, (4n - 4) x 10 Å + 2 x 10 Å x sqrt 2.
    // Areas 36, 16 and 100 nm square in (0, 25], (25, 50], (50, 75], (75, 100].
    EXPECT_EQ(edges, (std::vector<double>{0.0, 25.0, 50.0, 75.0}));
    EXPECT_EQ(bars, (std::vector<double>{1.0, 1.0, 0.0, 1.0}));
    // The fractal fit of ln P on ln S through the three pits, by the normal equations.
    {
        double sx = 0.0, sy = 0.0, sxx = 0.0, sxy = 0.0;
        for (int n : {6, 4, 10})
        {
            const double x = std::log(n * n);
            const double y = std::log((4.0 * n - 4.0) * 10.0 + 20.0 * std::sqrt(2.0));
            sx += x;
            sy += y;
            sxx += x * x;
            sxy += x * y;
        }
        const double alpha = (3.0 * sxy - sx * sy) / (3.0 * sxx - sx * sx);
        const double c = (sy - alpha * sx) / 3.0;
        // The header keeps six significant digits.
        EXPECT_NEAR(fractal["Alpha"], alpha, 1e-5 * alpha);
        EXPECT_NEAR(fractal["D = alpha * 2"], 2.0 * alpha, 2e-5 * alpha);
        EXPECT_NEAR(fractal["\xB5"], std::exp(c), 1e-5 * std::exp(c));
    }
    // Centres from the far corner: X = 64 nm x (1 - column / 63), Y = 64 nm x row / 63 of each pit's
    // middle (columns 10.5, 11.5 and 44.5; rows 10.5, 51.5 and 34.5).
    const CString header = "Flodding Information: Holes\r\n"
                           "Index\tArea[nm\xB2]\tVolume[nm\xB3]\tPerimeter[\xC5]\tAverage Height[nm]\t"
                           "Maximum Height[nm]\tNum Points\tX[nm]\tY[nm]\r\n";
    const CString large =
        "3\t100.000000\t50.000000\t388.284271\t0.500000\t0.500000\t100\t18.793651\t35.047619\r\n";
    EXPECT_EQ(strCount, "1");
    // The large pit covers 100 of the 4096 pixels (2.44 %) under 0.5 nm of water; all three 152.
    EXPECT_EQ(strSelectedArea, "100.00 nm\xB2 (2.44%)");
    EXPECT_EQ(strSelectedVolume, "50.00 nm\xB3");
    EXPECT_EQ(strAllArea, "152 nm\xB2 (3.71%)");
    EXPECT_EQ(strAllVolume, "76 nm\xB3");
    // Each pit's nearest neighbour, at the pixels its centre fraction times 64 truncates to
    // (columns 10, 11, 45; rows 10, 52, 35; 64 / 63 nm apart), for every pit but the last.
    const auto distance = [](int c0, int r0, int c1, int r1)
    { return std::hypot(c1 - c0, r1 - r0) * 64.0 / 63.0; };
    const double nearestOfFirst = std::min(distance(10, 10, 11, 52), distance(10, 10, 45, 35));
    const double nearestOfSecond = std::min(distance(11, 52, 10, 10), distance(11, 52, 45, 35));
    EXPECT_NEAR(StringToDouble(strNeighbours), (nearestOfFirst + nearestOfSecond) / 2.0, 1e-4)
        << strNeighbours.GetString();
    EXPECT_EQ(strNeighbours.Right(3), " nm");
    EXPECT_EQ(strSelected, header + large);
    EXPECT_EQ(
        strAll,
        header + "1\t36.000000\t18.000000\t228.284271\t0.500000\t0.500000\t36\t53.333333\t10.666667\r\n" +
            "2\t16.000000\t8.000000\t148.284271\t0.500000\t0.500000\t16\t52.317460\t52.317460\r\n" + large);
}

TEST_F(AnalysisTour, TheBearingPlotButtonPreviewsTheCurveAndOKOpensIt)
{
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "ramp.stp"));
    ASSERT_TRUE(Start({(DataFolder() / "ramp.stp").string()}));
    CString strPoints;
    OnDialog("Bearing Plot",
             [&](CTourControls& dialog)
             {
                 strPoints = dialog.GetText(IDC_EDIT_BEARING_PLOT_NUMBER_OF_POINTS);
                 // OK waits for the first curve of the background calculation.
                 EXPECT_TRUE(PumpMessagesUntil([&dialog] { return dialog.IsEnabled(IDC_OK_BEARING_PLOT); },
                                               static_cast<DWORD>(10000)));
                 EXPECT_TRUE(dialog.Press(IDC_OK_BEARING_PLOT));
             });
    ASSERT_TRUE(ToolBarButton(ID_STM_PROCESS_BEARING_PLOT));
    EXPECT_EQ(strPoints, "100");
    CMDIChildWnd* pCurve = WindowTitled("Bearing Plot from ");
    ASSERT_NE(pCurve, nullptr) << "OK opened no bearing curve; there are " << WindowTitles();
    auto* pView = dynamic_cast<CCurveView*>(ViewOf(pCurve));
    ASSERT_NE(pView, nullptr);
    // The window draws the curve as curve windows do, not as the dialog's preview did.
    ASSERT_NE(pView->GetCurve(), nullptr);
    EXPECT_EQ(pView->GetCurve()->GetDrawingSettings()->GetKind(), CDrawingSettings::KIND_CURVE_STAND_ALONE);
    EXPECT_TRUE(WaitForPicture(pView, "the bearing curve", ShowsSomething))
        << "; the curve has " << (pView->GetCurve() ? pView->GetCurve()->GetNumberOfLines() : -1)
        << " lines of " << (pView->GetCurve() ? pView->GetCurve()->GetNumberOfPoints(-1) : -1) << " points";
}

// The box of a toolbar in the "Show Toolbars" list hides the bar at once and shows it again, and the
// list opens with the boxes of the bars shown ticked.
TEST_F(AnalysisTour, TheToolbarsListHidesAndShowsABarAtTheTickOfItsBox)
{
    ASSERT_TRUE(Start());
    CToolBar* pMain = nullptr;
    for (CToolBar* pBar : ToolBars())
        if (Title(pBar) == "Main Representation Toolbar")
            pMain = pBar;
    ASSERT_NE(pMain, nullptr) << "the main window shows no Main Representation Toolbar";
    ASSERT_TRUE(pMain->IsWindowVisible());
    OnDialog("Show Toolbars",
             [pMain](CTourControls& dialog)
             {
                 CWnd* pList = dialog.GetControl(IDC_FRAME_TLBARS);
                 auto* pWidget = pList ? qobject_cast<QListWidget*>(pList->GetWidget()) : nullptr;
                 ASSERT_NE(pWidget, nullptr) << "the dialog shows no list of toolbars";
                 const QList<QListWidgetItem*> items =
                     pWidget->findItems("Main Representation Toolbar", Qt::MatchExactly);
                 ASSERT_EQ(items.size(), 1);
                 EXPECT_EQ(items.front()->checkState(), Qt::Checked);
                 // Clicks on the item's box.
                 for (const bool bShown : {false, true})
                 {
                     items.front()->setCheckState(bShown ? Qt::Checked : Qt::Unchecked);
                     PumpPendingMessages();
                     EXPECT_EQ(pMain->IsWindowVisible() != FALSE, bShown);
                 }
                 items.front()->setCheckState(Qt::Unchecked);
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    ASSERT_TRUE(ToolBarButton(ID_TOOLBAR_LIST));
    EXPECT_FALSE(pMain->IsWindowVisible()) << "OK showed the bar unticked again";
}
