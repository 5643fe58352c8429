#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/CurveIV.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/View.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"
#include "view/CurveView.h"

namespace fs = std::filesystem;

namespace
{
// Curves at the edge of what a curve window takes: one point, and a flat line.
class CurveEdgeCasesTour : public TourTest
{
};

// An I(V) curve of n points over -1 .. 1 V (one point lies at 0.5 V): I = V^2, or 1 nA throughout.
bool WriteCurrentVoltageCurve(const fs::path& path, int n, bool bFlat)
{
    CCurveIV curve("V", "nA", 0);
    curve.SetSize(1, n, true);
    for (int i = 0; i < n; ++i)
    {
        const double lfV = n > 1 ? -1.0 + 2.0 * i / (n - 1) : 0.5;
        curve.SetPoint(0, i, lfV, bFlat ? 1.0 : lfV * lfV);
    }
    curve.UpdateLimits(false);
    return curve.SaveToFile(path.string().c_str()) != FALSE;
}

bool ShowsSomething(const TourPicture_t& picture)
{
    return !picture.IsEmpty() && picture.CountColours() > 1;
}

constexpr const char* PROCESS_ERROR = "Error doing process in curve";

// A command of the window, what it opens and what the user does there; on the one-point curve a
// derived display has no slope to show and a resampling no line, so the window says the process
// failed.
struct EdgeCommand_t
{
    std::vector<std::string> arrPath;
    const char* pszDialog;
    std::function<void(CTourControls&, bool bOnePoint)> answer;
    bool bFailsOnOnePoint;
    // The points of the curve the command opens, 0 when it opens none or another graph.
    int nNewPoints = 0;
    // What the dialog says to what the user typed there.
    const char* pszBoxInDialog = nullptr;
};

void Cancel(CTourControls& dialog, bool)
{
    EXPECT_TRUE(dialog.Press(IDCANCEL));
}

void Accept(CTourControls& dialog, bool)
{
    EXPECT_TRUE(dialog.Press(IDOK));
}
} // namespace

// A one-point curve and a flat one go through every display, process, setting and copy of their
// window: each answers with its dialog or its message, the processes that make curves open them,
// and the window goes on drawing the curve.
TEST_F(CurveEdgeCasesTour, OnePointAndFlatCurvesGoThroughEveryCommandOfTheirWindow)
{
    const EdgeCommand_t COMMANDS[] = {
        {{"Display", "dI/dV"}, nullptr, nullptr, true},
        {{"Display", "IV"}, nullptr, nullptr, false},
        {{"Display", "Normalized Derivate"}, nullptr, nullptr, true},
        {{"Display", "IV"}, nullptr, nullptr, false},
        {{"Display", "Logarithm"}, nullptr, nullptr, false},
        {{"Display", "IV"}, nullptr, nullptr, false},
        {{"Display", "Info..."}, "Info", Cancel, false},
        {{"Process", "Offset"}, nullptr, nullptr, false},
        {{"Process", "Change Curve type..."},
         "Change Curve type",
         [](CTourControls& convert, bool)
         {
             EXPECT_TRUE(convert.Press(IDC_RADIO_CURVE_GC));
             EXPECT_TRUE(convert.Press(IDOK));
         },
         false},
        {{"Process", "Curve to Image"}, nullptr, nullptr, false},
        {{"Process", "Extract Line..."},
         "Extract Line From Curve",
         [](CTourControls& extract, bool)
         {
             EXPECT_TRUE(extract.Press(IDOK));
             EXPECT_TRUE(extract.Press(IDCANCEL));
         },
         false},
        // Under two points there is no spectrum to open.
        {{"Process", "Fourier Transform..."},
         "Fourier Transform",
         [](CTourControls& transform, bool bOnePoint)
         {
             EXPECT_EQ(transform.IsEnabled(IDC_BUTTON_CREATE_WINDOW), !bOnePoint);
             EXPECT_TRUE(transform.Press(IDOK));
         },
         false},
        {{"Process", "Measure distance"}, nullptr, nullptr, false},
        {{"Process", "Measure distance"}, nullptr, nullptr, false},
        {{"Process", "Measure point"}, nullptr, nullptr, false},
        {{"Process", "Measure point"}, nullptr, nullptr, false},
        {{"Process", "Merge Curves"}, "SPM IMAGE Selection", Cancel, false},
        {{"Process", "Recalibrate..."}, "Recalibrate", Accept, false},
        // Fewer than two points are raised to two; a single point has no line to resample.
        {{"Process", "Redimension"},
         "Redimension",
         [](CTourControls& redimension, bool)
         {
             EXPECT_TRUE(redimension.Type(IDC_NEW_NUM_POINTS, "1"));
             EXPECT_TRUE(redimension.Press(IDOK));
         },
         true,
         2,
         "New number of points too small. We will adjust to the minimum allowed"},
        {{"Process", "Reverse"}, nullptr, nullptr, false},
        {{"Process", "Reverse X Axis"}, nullptr, nullptr, false},
        {{"Process", "Smooth"}, nullptr, nullptr, false},
        {{"Process", "Reset"}, nullptr, nullptr, false},
        {{"Settings", "Drawing settings..."}, "Drawing Settings", Accept, false},
        {{"Settings", "Derivate settings..."}, "Derivate Settings", Accept, false},
        {{"Settings", "Normalization Settings..."}, "(dI/dV)/(I/V) normalization settings", Accept, true},
        {{"Edit", "Copy to clipboard"}, nullptr, nullptr, false},
        {{"Edit", "Copy as image"}, nullptr, nullptr, false},
    };
    ASSERT_TRUE(WriteCurrentVoltageCurve(DataFolder() / "point.iv.cur", 1, false));
    ASSERT_TRUE(WriteCurrentVoltageCurve(DataFolder() / "flat.iv.cur", 21, true));
    ASSERT_TRUE(Start({(DataFolder() / "point.iv.cur").string(), (DataFolder() / "flat.iv.cur").string()}));
    for (const char* pszFile : {"point.iv.cur", "flat.iv.cur"})
    {
        SCOPED_TRACE(pszFile);
        const bool bOnePoint = std::string(pszFile) == "point.iv.cur";
        CMDIChildWnd* pWindow = WindowTitled(pszFile);
        ASSERT_NE(pWindow, nullptr) << WindowTitles();
        for (const EdgeCommand_t& command : COMMANDS)
        {
            SCOPED_TRACE(command.arrPath[0] + "/" + command.arrPath[1]);
            ASSERT_TRUE(Activate(pWindow));
            if (command.pszDialog)
                OnDialog(command.pszDialog,
                         [&command, bOnePoint](CTourControls& dialog) { command.answer(dialog, bOnePoint); });
            if (command.pszBoxInDialog)
                OnBox(command.pszBoxInDialog, IDOK);
            if (bOnePoint && command.bFailsOnOnePoint)
                OnBox(PROCESS_ERROR, IDOK);
            const size_t nWindows = Windows().size();
            ASSERT_TRUE(Menu(command.arrPath));
            // An image of one row may well show a single colour.
            if (Windows().size() > nWindows)
            {
                EXPECT_TRUE(WaitForPicture(ActiveView(), "the curve's result",
                                           [](const TourPicture_t& shown) { return !shown.IsEmpty(); }));
            }
            if (bOnePoint && command.bFailsOnOnePoint)
            {
                EXPECT_EQ(Windows().size(), nWindows) << WindowTitles();
            }
            else if (command.nNewPoints > 0)
            {
                ASSERT_GT(Windows().size(), nWindows) << WindowTitles();
                const auto* pNew = dynamic_cast<CCurveView*>(ActiveView());
                ASSERT_TRUE(pNew && pNew->GetCurve()) << WindowTitles();
                EXPECT_EQ(pNew->GetCurve()->GetNumberOfPoints(-1), command.nNewPoints);
            }
        }
        auto* pView = dynamic_cast<CCurveView*>(ViewOf(pWindow));
        ASSERT_NE(pView, nullptr);
        ASSERT_NE(pView->GetCurve(), nullptr);
        EXPECT_EQ(pView->GetCurve()->GetNumberOfPoints(-1), bOnePoint ? 1 : 21);
        EXPECT_TRUE(WaitForPicture(pView, "the curve after every command", ShowsSomething));
    }
}
