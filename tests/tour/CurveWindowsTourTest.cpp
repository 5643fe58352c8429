#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/Curve.h"
#include "data/Graph.h"
#include "platform/ui/Document.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/ToolBarTypes.h"
#include "platform/ui/View.h"
#include "resources/Resource.h"
#include "tour/CurveTour.h"
#include "tour/TourFiles.h"

namespace fs = std::filesystem;

namespace
{
// The commands every kind of curve window shares, run from the windows of the kinds that have
// no tour of their own for them.
class CurveWindowsTour : public CurveTour
{
protected:
    // Whether a toolbar of the main window shows the command's button pressed.
    static bool IsButtonChecked(UINT nID)
    {
        for (CToolBar* pBar : ToolBarsWith(nID))
            if (pBar->IsWindowVisible() && pBar->SendMessage(TB_ISBUTTONCHECKED, nID, 0))
                return true;
        return false;
    }
};

struct CurveKind_t
{
    const char* pszExtension;
    bool (*pfnWrite)(const fs::path&);
    bool (CGraph::*pfnIsKind)() const;
};

constexpr CurveKind_t CURVE_KINDS[] = {
    {"prf.cur", tour_files::WriteProfileCurve, &CGraph::IsCurveProfile},
    {"dst.cur", tour_files::WriteHistogramCurve, &CGraph::IsCurveHistogram},
    {"iz.cur", tour_files::WriteCurrentDistanceCurve, &CGraph::IsCurveIZ},
    {"zv.cur", tour_files::WriteHeightVoltageCurve, &CGraph::IsCurveZV},
    {"gen.cur", tour_files::WriteGenericCurve, &CGraph::IsGenericCurve},
};
} // namespace

// Two curves of a kind open, Multiple Recalibrate from the window of either asks for the factors
// once and opens both curves scaled by them, each in a window of the kind.
TEST_F(CurveWindowsTour, MultipleRecalibrateFromEachKindsWindowScalesEveryChosenCurveWithOneSheet)
{
    ASSERT_TRUE(Start());
    for (const CurveKind_t& kind : CURVE_KINDS)
    {
        SCOPED_TRACE(kind.pszExtension);
        std::vector<CMDIChildWnd*> arrOpened;
        ASSERT_TRUE(OpenTwoCurves(kind.pfnWrite, kind.pszExtension, &arrOpened));
        ASSERT_TRUE(Activate(arrOpened.front()));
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
        const std::vector<CMDIChildWnd*> arrNew = NewWindows(arrOpened);
        ASSERT_EQ(arrNew.size(), arrOpened.size()) << WindowTitles();
        for (CMDIChildWnd* pWindow : arrNew)
        {
            const CCurve* pCurve = CurveOf(pWindow);
            ASSERT_NE(pCurve, nullptr) << Title(pWindow).GetString();
            EXPECT_TRUE((pCurve->*kind.pfnIsKind)()) << pCurve->GetTitle().GetString();
            constexpr int LINEAR = CCurve::SCALE_LINEAR;
            // The files' curves run over 20 units of X.
            EXPECT_NEAR(pCurve->GetMaxX(LINEAR, LINEAR) - pCurve->GetMinX(LINEAR, LINEAR), 40.0, 1e-9)
                << pCurve->GetTitle().GetString();
            EXPECT_NE(pCurve->GetTitle().Find("Recalibrate"), -1) << pCurve->GetTitle().GetString();
            EXPECT_TRUE(WaitForPicture(ViewOf(pWindow), "the recalibrated curve", ShowsSomething));
        }
        // The recalibrated curves were never saved.
        for (CMDIChildWnd* pWindow : arrNew)
        {
            OnBox("Save changes to", IDNO);
            ASSERT_TRUE(CloseWindow(pWindow));
        }
        for (CMDIChildWnd* pWindow : arrOpened)
            ASSERT_TRUE(CloseWindow(pWindow));
    }
}

// A histogram has only its normal display: its toolbar's normal button stays pressed and shows the
// histogram with the drawing settings chosen for it, and its Reset button brings back the
// histogram as it opened.
TEST_F(CurveWindowsTour, AHistogramsNormalButtonKeepsItsDrawingSettingsAndResetBringsBackItsFirstLook)
{
    ASSERT_TRUE(tour_files::WriteHistogramCurve(DataFolder() / "heights.dst.cur"));
    ASSERT_TRUE(Start({(DataFolder() / "heights.dst.cur").string()}));
    CMDIChildWnd* pWindow = WindowTitled("heights.dst.cur");
    ASSERT_NE(pWindow, nullptr) << WindowTitles();
    ASSERT_TRUE(Activate(pWindow));
    TourPicture_t opened;
    ASSERT_TRUE(WaitForPicture(ViewOf(pWindow), "the histogram", ShowsSomething, &opened));
    EXPECT_TRUE(IsButtonChecked(ID_CURVE_SHOW_NORMAL));

    OnDialog("Drawing Settings",
             [](CTourControls& sheet)
             {
                 EXPECT_TRUE(
                     ClickTab(dynamic_cast<CPropertySheet*>(sheet.GetWindow()), "Scale && axis settings"));
                 EXPECT_TRUE(sheet.Check(IDC_CHECK_SHOW_VALUES, false));
                 EXPECT_TRUE(sheet.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Settings/Drawing settings..."));
    TourPicture_t changed;
    ASSERT_TRUE(WaitForPicture(
        ViewOf(pWindow), "the histogram without the values of its scale",
        [&opened](const TourPicture_t& now) { return ShowsSomething(now) && !(now == opened); }, &changed));

    ASSERT_TRUE(ToolBarButton(ID_CURVE_SHOW_NORMAL));
    EXPECT_TRUE(WaitForPicture(ViewOf(pWindow), "the histogram as its settings draw it",
                               [&changed](const TourPicture_t& now) { return now == changed; }));
    EXPECT_TRUE(IsButtonChecked(ID_CURVE_SHOW_NORMAL));

    ASSERT_TRUE(ToolBarButton(ID_CURVE_RESET));
    EXPECT_TRUE(WaitForPicture(ViewOf(pWindow), "the histogram as it opened",
                               [&opened](const TourPicture_t& now) { return now == opened; }));
    EXPECT_TRUE(IsButtonChecked(ID_CURVE_SHOW_NORMAL));
}

namespace
{
struct SavedKind_t
{
    const char* pszFile;
    bool (*pfnWrite)(const fs::path&);
    // The display the curve is saved in, none for its normal one.
    std::vector<std::string> arrDisplay;
    const char* pszExtension;
    bool (CGraph::*pfnIsKind)() const;
    bool (CCurve::*pfnIsState)() const;
};
} // namespace

// Save As in each kind's window proposes the files of the kind and the display shown, the window
// takes the name of the file saved, and the file opens again in a window of its kind showing the
// display it was saved in.
TEST_F(CurveWindowsTour, EachKindOfCurveIsSavedAsItsKindsFileAndOpensAgainInItsKindsWindow)
{
    const SavedKind_t KINDS[] = {
        {"force.fz.cur",
         tour_files::WriteForceCurve,
         {},
         "fz.cur",
         &CGraph::IsCurveFZ,
         &CCurve::IsNormalState},
        {"heights.dst.cur",
         tour_files::WriteHistogramCurve,
         {},
         "dst.cur",
         &CGraph::IsCurveHistogram,
         &CCurve::IsNormalState},
        {"line.prf.cur",
         tour_files::WriteProfileCurve,
         {},
         "prf.cur",
         &CGraph::IsCurveProfile,
         &CCurve::IsNormalState},
        {"approach.iz.cur",
         tour_files::WriteCurrentDistanceCurve,
         {"Display", "Logarithm"},
         "liz.cur",
         &CGraph::IsCurveIZ,
         &CCurve::IsLogarizeState},
        {"spectrum.zv.cur",
         tour_files::WriteHeightVoltageCurve,
         {"Display", "dZ/dV"},
         "dzv.cur",
         &CGraph::IsCurveZV,
         &CCurve::IsDerivateState},
        {"signal.gen.cur",
         tour_files::WriteGenericCurve,
         {},
         "cur",
         &CGraph::IsGenericCurve,
         &CCurve::IsNormalState},
    };
    std::vector<std::string> arrFiles;
    for (const SavedKind_t& kind : KINDS)
    {
        ASSERT_TRUE(kind.pfnWrite(DataFolder() / kind.pszFile)) << kind.pszFile;
        arrFiles.push_back((DataFolder() / kind.pszFile).string());
    }
    ASSERT_TRUE(Start(arrFiles));
    for (const SavedKind_t& kind : KINDS)
    {
        SCOPED_TRACE(kind.pszFile);
        CMDIChildWnd* pWindow = WindowTitled(kind.pszFile);
        ASSERT_NE(pWindow, nullptr) << WindowTitles();
        ASSERT_TRUE(Activate(pWindow));
        if (!kind.arrDisplay.empty())
        {
            ASSERT_TRUE(Menu(kind.arrDisplay));
        }
        const std::string strSaved = std::string("saved.") + kind.pszExtension;
        CString strProposed;
        OnFileDialog(
            [&](CTourFileDialog& dialog)
            {
                strProposed = dialog.GetName();
                dialog.TypeName(PathText(DataFolder() / strSaved));
                dialog.Accept();
            });
        ASSERT_TRUE(Menu("File/Save As..."));
        const std::string strDotted = std::string(".") + kind.pszExtension;
        EXPECT_TRUE(strProposed.GetLength() > static_cast<int>(strDotted.size()) &&
                    strProposed.Right(static_cast<int>(strDotted.size())) == strDotted.c_str())
            << strProposed.GetString();
        ASSERT_TRUE(fs::exists(DataFolder() / strSaved)) << "Save As wrote nothing";
        ASSERT_EQ(WindowTitled(strSaved.c_str()), pWindow) << WindowTitles();
        // Saved: closing asks nothing.
        ASSERT_TRUE(CloseWindow(pWindow));

        ASSERT_TRUE(Do("opening " + strSaved,
                       [this, &strSaved]
                       {
                           return App()->OpenDocumentFile(PathText(DataFolder() / strSaved))
                                      ? ::testing::AssertionSuccess()
                                      : ::testing::AssertionFailure() << "the file did not open";
                       }));
        CMDIChildWnd* pReopened = WindowTitled(strSaved.c_str());
        ASSERT_NE(pReopened, nullptr) << WindowTitles();
        const CCurve* pCurve = CurveOf(pReopened);
        ASSERT_NE(pCurve, nullptr);
        EXPECT_TRUE((pCurve->*kind.pfnIsKind)());
        EXPECT_TRUE((pCurve->*kind.pfnIsState)()) << pCurve->GetStateName().GetString();
        EXPECT_TRUE(WaitForPicture(ViewOf(pReopened), "the curve opened again", ShowsSomething));
        ASSERT_TRUE(CloseWindow(pReopened));
    }
}

namespace
{
struct InPlaceKind_t
{
    const char* pszFile;
    bool (*pfnWrite)(const fs::path&);
    // The kinds whose menus convert the curve into an image and extract its lines.
    bool bConversions;
};

constexpr InPlaceKind_t IN_PLACE_KINDS[] = {
    {"force.fz.cur", tour_files::WriteForceCurve, true},
    {"line.prf.cur", tour_files::WriteProfileCurve, false},
    {"approach.iz.cur", tour_files::WriteCurrentDistanceCurve, true},
    {"spectrum.zv.cur", tour_files::WriteHeightVoltageCurve, true},
    {"signal.gen.cur", tour_files::WriteGenericCurve, true},
};
} // namespace

// In the window of each kind the curve's own processes change it in place and Reset brings it back
// as it opened; the tools say in the status bar what to do; the curve becomes an image and gives
// its lines in windows of their own.
TEST_F(CurveWindowsTour, EachKindsWindowReversesSmoothsAndResetsItsCurveAndOpensItsConversions)
{
    std::vector<std::string> arrFiles;
    for (const InPlaceKind_t& kind : IN_PLACE_KINDS)
    {
        ASSERT_TRUE(kind.pfnWrite(DataFolder() / kind.pszFile)) << kind.pszFile;
        arrFiles.push_back((DataFolder() / kind.pszFile).string());
    }
    ASSERT_TRUE(Start(arrFiles));
    for (const InPlaceKind_t& kind : IN_PLACE_KINDS)
    {
        SCOPED_TRACE(kind.pszFile);
        CMDIChildWnd* pWindow = WindowTitled(kind.pszFile);
        ASSERT_NE(pWindow, nullptr) << WindowTitles();
        ASSERT_TRUE(Activate(pWindow));
        ASSERT_NE(FrontCurve(), nullptr);
        // The files' curves: X = 0 .. 20, flat up to X = 10 and rising after it.
        const double lfY15 = FrontCurve()->GetY(0, 15);
        const double lfY10 = FrontCurve()->GetY(0, 10);
        ASSERT_GT(lfY15, 0.0);

        ASSERT_TRUE(Menu("Process/Reverse"));
        EXPECT_DOUBLE_EQ(FrontCurve()->GetY(0, 15), -lfY15);
        EXPECT_TRUE(ActiveView()->GetDocument()->IsModified());
        ASSERT_TRUE(Menu("Process/Reverse X Axis"));
        EXPECT_DOUBLE_EQ(FrontCurve()->GetX(0, 0), 20.0);
        EXPECT_DOUBLE_EQ(FrontCurve()->GetX(0, 20), 0.0);
        ASSERT_TRUE(Menu("Process/Smooth"));
        EXPECT_NE(FrontCurve()->GetY(0, 10), -lfY10) << "the bend at X = 10 is smoothed";
        ASSERT_TRUE(Menu("Process/Reset"));
        EXPECT_DOUBLE_EQ(FrontCurve()->GetY(0, 15), lfY15);
        EXPECT_DOUBLE_EQ(FrontCurve()->GetY(0, 10), lfY10);
        EXPECT_DOUBLE_EQ(FrontCurve()->GetX(0, 0), 0.0);

        ASSERT_TRUE(Menu("Process/Measure point"));
        EXPECT_EQ(StatusPane(0), "Move the mouse for measuring points");
        ASSERT_TRUE(Menu("Process/Measure point"));
        ASSERT_TRUE(Menu("Process/Measure distance"));
        EXPECT_EQ(StatusPane(0), "Select a cross and click it");
        EXPECT_GE(StatusPane(1).Find("Distances: ("), 0) << StatusPane(1).GetString();
        ASSERT_TRUE(Menu("Process/Measure distance"));
        EXPECT_EQ(StatusPane(1), "");
        ASSERT_TRUE(Menu("Process/Zoom"));
        EXPECT_EQ(StatusPane(0), "Click mouse left button and drag cursor");
        tour_input::PressKey(ActiveView(), VK_ESCAPE);

        if (!kind.bConversions)
            continue;
        const std::vector<CMDIChildWnd*> arrBefore = Windows();
        ASSERT_TRUE(Menu("Process/Curve to Image"));
        ASSERT_EQ(NewWindows(arrBefore).size(), 1u) << WindowTitles();
        EXPECT_NE(Title(NewWindows(arrBefore).front()).Find("curve to image"), -1) << WindowTitles();
        ASSERT_TRUE(Activate(pWindow));
        OnDialog("Extract Line From Curve",
                 [](CTourControls& extract)
                 {
                     EXPECT_TRUE(extract.Press(IDOK));
                     EXPECT_TRUE(extract.Press(IDCANCEL));
                 });
        ASSERT_TRUE(Menu("Process/Extract Line..."));
        ASSERT_EQ(NewWindows(arrBefore).size(), 2u) << WindowTitles();
        for (CMDIChildWnd* pNew : NewWindows(arrBefore))
        {
            OnBox("Save changes to", IDNO);
            ASSERT_TRUE(CloseWindow(pNew));
        }
    }
}

namespace
{
struct SweepKind_t
{
    const char* pszFile;
    bool (*pfnWrite)(const fs::path&);
    const char* pszDerivative;
};

constexpr SweepKind_t SWEEP_KINDS[] = {
    {"force.fz.cur", tour_files::WriteForceCurve, "dF/dZ"},
    {"approach.iz.cur", tour_files::WriteCurrentDistanceCurve, "dI/dZ"},
    {"spectrum.zv.cur", tour_files::WriteHeightVoltageCurve, "dZ/dV"},
};
} // namespace

// A curve of two sweeps in the force, I(Z) and Z(V) windows: Backward hides the second sweep,
// Average adds the mean of both, and both undone show the curve as it opened; the derivative
// shows another picture and the normal button of the kind's toolbar the curve again.
TEST_F(CurveWindowsTour, TheSweepsAndTheDerivativeOfEachTypedCurveShowAndGoFromItsWindow)
{
    std::vector<std::string> arrFiles;
    for (const SweepKind_t& kind : SWEEP_KINDS)
    {
        ASSERT_TRUE(kind.pfnWrite(DataFolder() / kind.pszFile)) << kind.pszFile;
        arrFiles.push_back((DataFolder() / kind.pszFile).string());
    }
    ASSERT_TRUE(Start(arrFiles));
    for (const SweepKind_t& kind : SWEEP_KINDS)
    {
        SCOPED_TRACE(kind.pszFile);
        CMDIChildWnd* pWindow = WindowTitled(kind.pszFile);
        ASSERT_NE(pWindow, nullptr) << WindowTitles();
        ASSERT_TRUE(Activate(pWindow));
        CView* pView = ViewOf(pWindow);
        TourPicture_t opened;
        ASSERT_TRUE(WaitForPicture(pView, "both sweeps", ShowsSomething, &opened));
        const auto differsFrom = [](const TourPicture_t& before)
        { return [before](const TourPicture_t& now) { return ShowsSomething(now) && !(now == before); }; };

        ASSERT_TRUE(Menu("Display/Backward"));
        EXPECT_TRUE(FrontCurve()->IsLineVisible(0));
        EXPECT_FALSE(FrontCurve()->IsLineVisible(1));
        TourPicture_t forward;
        EXPECT_TRUE(WaitForPicture(pView, "the forward sweep alone", differsFrom(opened), &forward));
        ASSERT_TRUE(Menu("Display/Average"));
        EXPECT_TRUE(FrontCurve()->IsAverageShown());
        EXPECT_TRUE(WaitForPicture(pView, "the forward sweep and the average", differsFrom(forward)));
        ASSERT_TRUE(Menu("Display/Average"));
        ASSERT_TRUE(Menu("Display/Backward"));
        EXPECT_TRUE(FrontCurve()->IsLineVisible(1));
        EXPECT_TRUE(WaitForPicture(pView, "both sweeps again",
                                   [&opened](const TourPicture_t& now) { return now == opened; }));
        ASSERT_TRUE(Menu("Display/Forward"));
        EXPECT_FALSE(FrontCurve()->IsLineVisible(0));
        ASSERT_TRUE(Menu("Display/Forward"));

        ASSERT_TRUE(Menu(std::vector<std::string>{"Display", kind.pszDerivative}));
        EXPECT_TRUE(FrontCurve()->IsDerivateState());
        EXPECT_TRUE(WaitForPicture(pView, "the derivative", differsFrom(opened)));
        ASSERT_TRUE(ToolBarButton(ID_CURVE_SHOW_NORMAL));
        EXPECT_TRUE(FrontCurve()->IsNormalState());
        EXPECT_TRUE(WaitForPicture(pView, "the curve again",
                                   [&opened](const TourPicture_t& now) { return now == opened; }));
    }
}
