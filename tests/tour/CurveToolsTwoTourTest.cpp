#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <QMenu>

#include "common/MovieFiles.h"
#include "data/CurveIV.h"
#include "data/ImageSTM.h"
#include "foundation/Measure.h"
#include "platform/ui/FolderBrowser.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/View.h"
#include "resources/Resource.h"
#include "tour/TourFiles.h"
#include "tour/TourTest.h"
#include "view/CurveView.h"

namespace fs = std::filesystem;

namespace
{
// A curve window's sweeps, its recalibration of several curves and its Info's extraction.
class CurveToolsTwoTour : public TourTest
{
protected:
    static bool IsChecked(const char* pszDisplayItem)
    {
        const int iState = MenuState({"Display", pszDisplayItem});
        return iState >= 0 && (iState & MF_CHECKED) != 0;
    }
    static bool IsEnabled(const char* pszDisplayItem)
    {
        const int iState = MenuState({"Display", pszDisplayItem});
        return iState >= 0 && (iState & (MF_GRAYED | MF_DISABLED)) == 0;
    }
};

bool ShowsSomething(const TourPicture_t& picture)
{
    return !picture.IsEmpty() && picture.CountColours() > 1;
}

// An I(V) curve swept forward from -1 V to 1 V and back: I = V on the way up, I = V - 0.5 nA on
// the way down, so that each sweep draws a line of its own.
bool WriteTwoSweepCurve(const fs::path& path)
{
    CCurveIV curve("V", "nA", 0);
    constexpr int POINTS = 21;
    curve.SetSize(2, POINTS, true);
    for (int i = 0; i < POINTS; ++i)
    {
        const double lfV = -1.0 + 2.0 * i / (POINTS - 1);
        curve.SetPoint(0, i, lfV, lfV);
        curve.SetPoint(1, i, lfV, lfV - 0.5);
    }
    curve.UpdateLimits(false);
    return curve.SaveToFile(path.string().c_str()) != FALSE;
}

// A bias spectroscopy as the Nanonis controller writes it: current and height, each swept forward
// and backward over 5 points.
bool WriteNanonisSpectrum(const fs::path& path)
{
    std::ofstream file(path, std::ios::binary);
    file << "Experiment\tbias spectroscopy\r\n"
            "Date\t20.12.2026 03:00:00\r\n"
            "\r\n[DATA]\r\n"
            "Bias calc (V)\tCurrent (A)\tZ (m)\tCurrent [bwd] (A)\tZ [bwd] (m)\r\n";
    for (int i = 0; i < 5; ++i)
        file << (i - 2) * 0.5 << "\t" << i * 1e-9 << "\t" << i * 1e-10 << "\t" << (i + 1) * 1e-9 << "\t"
             << (i + 1) * 1e-10 << "\r\n";
    return static_cast<bool>(file);
}
} // namespace

TEST_F(CurveToolsTwoTour, TheSweepChoicesShowEachSweepAndMarkTheSweepsShown)
{
    ASSERT_TRUE(WriteTwoSweepCurve(DataFolder() / "sweeps.iv.cur"));
    ASSERT_TRUE(tour_files::WriteCurve(DataFolder() / "single.iv.cur"));
    ASSERT_TRUE(
        Start({(DataFolder() / "sweeps.iv.cur").string(), (DataFolder() / "single.iv.cur").string()}));

    // A curve of one sweep: that sweep shows, marked, and stays shown.
    ASSERT_TRUE(Activate("single.iv.cur"));
    EXPECT_TRUE(IsChecked("Forward"));
    EXPECT_FALSE(IsEnabled("Forward"));
    EXPECT_FALSE(IsChecked("Backward"));
    EXPECT_FALSE(IsEnabled("Backward"));
    EXPECT_FALSE(IsEnabled("Average"));

    ASSERT_TRUE(Activate("sweeps.iv.cur"));
    CView* pView = ViewOf(WindowTitled("sweeps.iv.cur"));
    TourPicture_t both;
    ASSERT_TRUE(WaitForPicture(pView, "both sweeps", ShowsSomething, &both));
    EXPECT_TRUE(IsChecked("Forward"));
    EXPECT_TRUE(IsChecked("Backward"));
    EXPECT_FALSE(IsChecked("Average"));
    // Both at once are what Forward and Backward together show.
    EXPECT_FALSE(IsEnabled("Forw + Back"));
    auto differsFrom = [](const TourPicture_t& before)
    { return [before](const TourPicture_t& now) { return ShowsSomething(now) && !(now == before); }; };

    ASSERT_TRUE(Menu("Display/Backward"));
    TourPicture_t forward;
    EXPECT_TRUE(WaitForPicture(pView, "the forward sweep alone", differsFrom(both), &forward));
    EXPECT_TRUE(IsChecked("Forward"));
    EXPECT_FALSE(IsChecked("Backward"));
    EXPECT_FALSE(IsEnabled("Forward")) << "the last sweep shown cannot be hidden";

    ASSERT_TRUE(Menu("Display/Average"));
    TourPicture_t withAverage;
    EXPECT_TRUE(
        WaitForPicture(pView, "the forward sweep and the average", differsFrom(forward), &withAverage));
    EXPECT_TRUE(IsChecked("Average"));
    ASSERT_TRUE(Menu("Display/Forward"));
    TourPicture_t average;
    EXPECT_TRUE(WaitForPicture(pView, "the average alone", differsFrom(withAverage), &average));
    EXPECT_FALSE(IsChecked("Forward"));
    EXPECT_FALSE(IsEnabled("Average")) << "the average alone stays shown";

    ASSERT_TRUE(Menu("Display/Backward"));
    ASSERT_TRUE(Menu("Display/Forward"));
    ASSERT_TRUE(Menu("Display/Average"));
    EXPECT_TRUE(WaitForPicture(pView, "both sweeps again",
                               [&both](const TourPicture_t& now) { return now == both; }));
    EXPECT_TRUE(IsChecked("Forward"));
    EXPECT_TRUE(IsChecked("Backward"));
    EXPECT_FALSE(IsChecked("Average"));
}

// Two I(V) curves open together: one recalibration sheet doubles the voltage of both, each into
// a window of its own.
TEST_F(CurveToolsTwoTour, MultipleRecalibrateScalesEveryChosenCurveWithOneSheet)
{
    ASSERT_TRUE(WriteTwoSweepCurve(DataFolder() / "sweeps.iv.cur"));
    ASSERT_TRUE(tour_files::WriteCurve(DataFolder() / "single.iv.cur"));
    ASSERT_TRUE(
        Start({(DataFolder() / "sweeps.iv.cur").string(), (DataFolder() / "single.iv.cur").string()}));
    ASSERT_TRUE(Activate("sweeps.iv.cur"));
    const std::vector<CMDIChildWnd*> arrBefore = Windows();
    OnDialog("SPM IMAGE Selection",
             [](CTourControls& select)
             {
                 EXPECT_TRUE(select.Press(IDC_BUTTON_STM_SELECT_ALL));
                 EXPECT_TRUE(select.Press(IDOK));
             });
    OnDialog("Recalibrate",
             [](CTourControls& sheet)
             {
                 EXPECT_TRUE(sheet.Type(IDC_RECALIBRATE_FACTOR, "2"));
                 EXPECT_TRUE(sheet.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Process/Multiple Recalibrate..."));
    std::vector<const CCurve*> arrRecalibrated;
    for (CMDIChildWnd* pWindow : Windows())
        if (std::find(arrBefore.begin(), arrBefore.end(), pWindow) == arrBefore.end())
            if (auto* pView = dynamic_cast<CCurveView*>(ViewOf(pWindow)))
                arrRecalibrated.push_back(pView->GetCurve());
    ASSERT_EQ(arrRecalibrated.size(), 2u) << WindowTitles();
    for (const CCurve* pCurve : arrRecalibrated)
    {
        ASSERT_NE(pCurve, nullptr);
        constexpr int LINEAR = CCurve::SCALE_LINEAR;
        EXPECT_NEAR(pCurve->GetMaxX(LINEAR, LINEAR) - pCurve->GetMinX(LINEAR, LINEAR), 4.0, 1e-9)
            << pCurve->GetTitle().GetString();
        EXPECT_NE(pCurve->GetTitle().Find("Recalibrate"), -1) << pCurve->GetTitle().GetString();
    }
    // A curve made here comes from no file: its Info has nothing to extract.
    OnDialog("Info",
             [](CTourControls& info)
             {
                 const CWnd* pExtract = info.GetControl(IDC_BUTTON_EXTRACT);
                 EXPECT_TRUE(pExtract && !pExtract->IsWindowVisible());
                 EXPECT_TRUE(info.Press(IDCANCEL));
             });
    ASSERT_TRUE(Menu("Display/Info..."));
}

// A spectroscopy file of two signals opened as two curves: the Info of either window takes the
// file apart into a folder the user chooses, a native curve file for each signal.
TEST_F(CurveToolsTwoTour, TheInfoOfACurveFromAFileOfSeveralCurvesExtractsThemToAFolder)
{
    ASSERT_TRUE(WriteNanonisSpectrum(DataFolder() / "spectrum.dat"));
    OnBox("This file contains multiple data. What do you want?", IDNO);
    ASSERT_TRUE(Start({(DataFolder() / "spectrum.dat").string()}));
    CMDIChildWnd* pCurrent = WindowTitled("(Current)");
    ASSERT_NE(pCurrent, nullptr) << WindowTitles();
    ASSERT_TRUE(Activate(pCurrent));
    const fs::path out = DataFolder() / "out";
    fs::create_directories(out);
    SetFolderBrowserTestHook([out](const FolderBrowserState_t&) { return CString(out.string().c_str()); });
    bool bShown = false;
    OnDialog("Info",
             [&bShown](CTourControls& info)
             {
                 CWnd* pExtract = info.GetControl(IDC_BUTTON_EXTRACT);
                 bShown = pExtract && pExtract->IsWindowVisible();
                 EXPECT_TRUE(info.Press(IDC_BUTTON_EXTRACT));
                 EXPECT_TRUE(info.Press(IDCANCEL));
             });
    OnDialog("Extract multiple images to folder",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_EXTRACT_BROWSE));
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_EXTRACT_SELECTED));
                 EXPECT_TRUE(dialog.Press(IDCANCEL));
             });
    const ::testing::AssertionResult info = Menu("Display/Info...");
    SetFolderBrowserTestHook({});
    ASSERT_TRUE(info);
    EXPECT_TRUE(bShown);
    const std::vector<std::string> files = FilesIn(out / "Extracted Files");
    EXPECT_EQ(files.size(), 2u) << "the current and the height, each in a file of its own";

    for (const std::string& strName : files)
        EXPECT_EQ(fs::path(strName).extension(), ".curve") << strName;
}

// A movie window shows its frames from above or in 3D; the Display menu marks the view shown.
TEST_F(CurveToolsTwoTour, TheMovieViewChoicesMarkTheViewShown)
{
    MovieFile_t file;
    file.iRows = 16;
    file.iColumns = 16;
    for (int f = 0; f < 3; ++f)
        file.frames.push_back(CountingFrame(16, 16, f));
    file.strGeneralLines = "    Total Time: 3 s\r\n    Z Amplitude: 1 nm\r\n";
    file.strOtherSections = "\r\n[Control]\r\n\r\n    X Amplitude: 16 nm\r\n    Y Amplitude: 16 nm\r\n"
                            "\r\n[Miscellaneous]\r\n\r\n    Maximum: 258\r\n    Minimum: 0\r\n";
    {
        std::ofstream out(DataFolder() / "ramps.mpp", std::ios::binary);
        out << MovieBytes(file);
    }
    ASSERT_TRUE(Start({(DataFolder() / "ramps.mpp").string()}));
    ASSERT_TRUE(Activate("ramps"));
    // A small window: the 3D picture is drawn in software.
    ActiveWindow()->MoveWindow(0, 0, 240, 240);
    CView* pView = ViewOf(ActiveWindow());
    // Held on its first frame, so that each picture stays as it is.
    ASSERT_TRUE(Menu("Display/Frame by Frame"));
    ASSERT_TRUE(Menu("Display/First Frame"));
    TourPicture_t top;
    ASSERT_TRUE(WaitForPicture(pView, "the movie from above", ShowsSomething, &top));
    EXPECT_TRUE(IsChecked("Top View"));
    EXPECT_FALSE(IsChecked("3D"));
    ASSERT_TRUE(Menu("Display/3D"));
    EXPECT_TRUE(WaitForPicture(pView, "the movie in 3D",
                               [&top](const TourPicture_t& now)
                               { return ShowsSomething(now) && !(now == top); }));
    EXPECT_TRUE(IsChecked("3D"));
    EXPECT_FALSE(IsChecked("Top View"));
    ASSERT_TRUE(Menu("Display/Top View"));
    EXPECT_TRUE(WaitForPicture(pView, "the movie from above again",
                               [&top](const TourPicture_t& now) { return now == top; }));
    EXPECT_TRUE(IsChecked("Top View"));
    EXPECT_FALSE(IsChecked("3D"));
    // A frame on and back again.
    ASSERT_TRUE(Menu("Display/Frame Up"));
    EXPECT_TRUE(WaitForPicture(pView, "the second frame",
                               [&top](const TourPicture_t& now)
                               { return ShowsSomething(now) && !(now == top); }));
    ASSERT_TRUE(Menu("Display/Frame Down"));
    EXPECT_TRUE(WaitForPicture(pView, "the first frame again",
                               [&top](const TourPicture_t& now) { return now == top; }));
}

// A frequency-shift image of a 3D-modes kind (columns of shifts over 10 nm of height) taken
// without its 3D-modes settings: the image window asks first, then inverts it into force.
TEST_F(CurveToolsTwoTour, AFrequencyShiftImageIsInvertedFromItsWindowAfterTheQuestion)
{
    CImageSTM image;
    constexpr int COLUMNS = 8;
    constexpr int ROWS = 41;
    image.SetSize(ROWS, COLUMNS);
    for (int r = 0; r < ROWS; ++r)
        for (int c = 0; c < COLUMNS; ++c)
            image.m_mxData[r][c] = -20.0 + 10.0 * r / (ROWS - 1) + 0.1 * c;
    image.UpdateLimits();
    image.SetXAmplitude(CMeasure(8.0, "nm"));
    image.SetYAmplitude(CMeasure(10.0, "nm"));
    image.SetZAmplitude(CMeasure(20.0, "Hz"));
    ASSERT_TRUE(image.SaveToFile(PathText(DataFolder() / "shift.stp")));
    ASSERT_TRUE(Start({(DataFolder() / "shift.stp").string()}));
    ASSERT_TRUE(Activate("shift"));
    // No, and nothing opens.
    const std::vector<CMDIChildWnd*> arrBefore = Windows();
    OnBox("should only be applied to 3dModes data", IDNO);
    ASSERT_TRUE(Menu("Process/Filter/FM-AFM Inversion Procedure..."));
    EXPECT_EQ(Windows().size(), arrBefore.size()) << WindowTitles();
    OnBox("should only be applied to 3dModes data", IDYES);
    OnDialog("FM-AFM Inversion Procedure", [](CTourControls& dialog) { EXPECT_TRUE(dialog.Press(IDOK)); });
    ASSERT_TRUE(Menu("Process/Filter/FM-AFM Inversion Procedure..."));
    EXPECT_GT(Windows().size(), arrBefore.size()) << WindowTitles();
}
