#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "data/Curve.h"
#include "foundation/ImageHeader.h"
#include "foundation/Measure.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/Menu.h"
#include "resources/Resource.h"
#include "tour/CurveTour.h"
#include "tour/TourFiles.h"

namespace fs = std::filesystem;

namespace
{
// The processes of a curve of no kind run from its window's menus, each checked against the
// numbers a microscopist works out by hand from the curve's file.
using CurveProcessesTour = CurveTour;

// One line of points i = 0 .. n - 1 at X = lfStep x i, Y as the function gives it, in nm and Hz
// unless other units are given.
bool WriteLineCurve(const fs::path& path, int nPoints, double lfStep, const std::function<double(int)>& y,
                    const char* pszXUnit = "nm", const char* pszYUnit = "Hz")
{
    CCurve curve(pszXUnit, pszYUnit, 0);
    if (!curve.SetSize(1, nPoints, true))
        return false;
    for (int i = 0; i < nPoints; ++i)
        curve.SetPoint(0, i, lfStep * i, y(i));
    curve.UpdateLimits(false);
    return curve.SaveToFile(path.string().c_str()) != FALSE;
}

// The generic curve of the tour's files: two sweeps of 21 points, the second 0.01 above the first.
double FirstSweep(int i)
{
    return (i < 10 ? 0.0 : 0.04 * (i - 10)) + 0.001 * i * i;
}
} // namespace

// Display/Average shows the mean of both sweeps, 0.005 above the first at every point, and hides
// it again; the item is checked while it shows.
TEST_F(CurveProcessesTour, TheAverageOfTwoSweepsShowsHalfwayBetweenThemAndHidesAgain)
{
    ASSERT_TRUE(tour_files::WriteGenericCurve(DataFolder() / "shift.cur"));
    ASSERT_TRUE(Start({(DataFolder() / "shift.cur").string()}));
    ASSERT_TRUE(Activate("shift.cur"));
    ASSERT_NE(FrontCurve(), nullptr);
    EXPECT_FALSE(FrontCurve()->IsAverageShown());
    EXPECT_EQ(MenuState({"Display", "Average"}) & MF_CHECKED, 0);

    ASSERT_TRUE(Menu("Display/Average"));
    ASSERT_TRUE(FrontCurve()->IsAverageShown());
    EXPECT_NE(MenuState({"Display", "Average"}) & MF_CHECKED, 0);
    for (const int i : {0, 5, 10, 15, 20})
    {
        EXPECT_NEAR(FrontCurve()->GetAverageX(i), i, 1e-12) << i;
        EXPECT_NEAR(FrontCurve()->GetAverageY(i), FirstSweep(i) + 0.005, 1e-12) << i;
    }
    // Showing the mean is no change to the data: the sweeps stay as the file holds them.
    EXPECT_NEAR(FrontCurve()->GetY(0, 15), FirstSweep(15), 1e-12);
    EXPECT_NEAR(FrontCurve()->GetY(1, 15), FirstSweep(15) + 0.01, 1e-12);

    ASSERT_TRUE(Menu("Display/Average"));
    EXPECT_FALSE(FrontCurve()->IsAverageShown());
    EXPECT_EQ(MenuState({"Display", "Average"}) & MF_CHECKED, 0);
}

namespace
{
struct Conversion_t
{
    UINT nRadio;
    const char* pszSuffix;
    bool (CGraph::*pfnIsKind)() const;
};

const Conversion_t CONVERSIONS[] = {
    {IDC_RADIO_CURVE_FZ, " :converted to curve fz", &CGraph::IsCurveFZ},
    {IDC_RADIO_CURVE_IV, " :converted to curve iv", &CGraph::IsCurveIV},
    {IDC_RADIO_CURVE_IZ, " :converted to curve iz", &CGraph::IsCurveIZ},
    {IDC_RADIO_CURVE_ZV, " :converted to curve zv", &CGraph::IsCurveZV},
    {IDC_RADIO_CURVE_HISTOGRAM, " :converted to curve histogram", &CGraph::IsCurveHistogram},
    {IDC_RADIO_CURVE_PROFILE, " :converted to curve profile", &CGraph::IsCurveProfile},
};
} // namespace

// A curve of no kind cannot become a curve of no kind again: the dialog starts on the force curve;
// each other kind opens a window of that kind with the same sweeps, titled with the kind, and the
// source is left as it was.
TEST_F(CurveProcessesTour, ACurveOfNoKindChangesIntoEachKindInAWindowOfItsOwn)
{
    ASSERT_TRUE(tour_files::WriteGenericCurve(DataFolder() / "shift.cur"));
    ASSERT_TRUE(Start({(DataFolder() / "shift.cur").string()}));
    CMDIChildWnd* pSource = WindowTitled("shift.cur");
    ASSERT_NE(pSource, nullptr) << WindowTitles();
    for (const Conversion_t& conversion : CONVERSIONS)
    {
        SCOPED_TRACE(conversion.pszSuffix);
        ASSERT_TRUE(Activate(pSource));
        const std::vector<CMDIChildWnd*> arrBefore = Windows();
        OnDialog("Change Curve type",
                 [&conversion](CTourControls& dialog)
                 {
                     EXPECT_FALSE(dialog.IsEnabled(IDC_RADIO_CURVE_GC));
                     EXPECT_TRUE(dialog.IsChecked(IDC_RADIO_CURVE_FZ));
                     EXPECT_TRUE(dialog.Press(conversion.nRadio));
                     EXPECT_TRUE(dialog.Press(IDOK));
                 });
        ASSERT_TRUE(Menu("Process/Change Curve type..."));
        const std::vector<CMDIChildWnd*> arrNew = NewWindows(arrBefore);
        ASSERT_EQ(arrNew.size(), 1u) << WindowTitles();
        const CCurve* pConverted = CurveOf(arrNew.front());
        ASSERT_NE(pConverted, nullptr);
        EXPECT_TRUE((pConverted->*conversion.pfnIsKind)());
        EXPECT_NE(Title(arrNew.front()).Find(conversion.pszSuffix), -1) << WindowTitles();
        ASSERT_EQ(pConverted->GetNumberOfLines(), 2);
        for (const int i : {0, 10, 20})
        {
            EXPECT_NEAR(pConverted->GetX(1, i), i, 1e-12) << i;
            EXPECT_NEAR(pConverted->GetY(1, i), FirstSweep(i) + 0.01, 1e-12) << i;
        }
        const CCurve* pKept = CurveOf(pSource);
        ASSERT_NE(pKept, nullptr);
        EXPECT_TRUE(pKept->IsGenericCurve());
        EXPECT_NEAR(pKept->GetY(1, 20), FirstSweep(20) + 0.01, 1e-12);
        CloseAll(arrNew);
    }
}

namespace
{
struct Spectrum_t
{
    const char* pszFile;
    std::function<double(int)> y;
    double lfAverage, lfMaxHeight, lfRoughness, lfSlope;
};
} // namespace

// Fourier Transform shows the first line's statistics worked out by hand and its spectrum: a sine
// of amplitude 2 with 8 periods in 256 points peaks at 2 at index 8; the spectrum opens as a curve
// of 128 points over the inverse unit "{1/nm}", point i at i / (Xmax - Xmin). A ramp below zero rising by 1
// a point, 0.5 nm apart, has a maximum height of 0 and a slope of 1 a point. A click near the peak
// with Find Maximum on reads its wavelength and amplitude.
TEST_F(CurveProcessesTour, TheFourierTransformOfALineGivesItsStatisticsAndOpensItsSpectrum)
{
    constexpr int POINTS = 256;
    constexpr double STEP = 0.5;
    const Spectrum_t cases[] = {
        {"sine.cur", [](int i) { return 1.0 + 2.0 * std::sin(2.0 * std::numbers::pi * 8.0 * i / POINTS); },
         1.0, 3.0, std::sqrt(2.0), std::nan("")},
        // Y = i - 300: the mean of i is 127.5, its spread sqrt((256^2 - 1) / 12).
        {"ramp.cur", [](int i) { return i - 300.0; }, -172.5, 0.0, std::sqrt((POINTS * POINTS - 1.0) / 12.0),
         1.0},
    };
    std::vector<std::string> arrFiles;
    for (const Spectrum_t& test : cases)
    {
        ASSERT_TRUE(WriteLineCurve(DataFolder() / test.pszFile, POINTS, STEP, test.y));
        arrFiles.push_back((DataFolder() / test.pszFile).string());
    }
    ASSERT_TRUE(Start(arrFiles));
    for (const Spectrum_t& test : cases)
    {
        SCOPED_TRACE(test.pszFile);
        CMDIChildWnd* pSource = WindowTitled(test.pszFile);
        ASSERT_NE(pSource, nullptr) << WindowTitles();
        ASSERT_TRUE(Activate(pSource));
        const std::vector<CMDIChildWnd*> arrBefore = Windows();
        OnDialog("Fourier Transform",
                 [&test](CTourControls& dialog)
                 {
                     EXPECT_NEAR(Number(dialog.GetText(IDC_EDIT_AVERAGE_PRF)), test.lfAverage, 1e-3);
                     EXPECT_NEAR(Number(dialog.GetText(IDC_EDIT_MAX_HEIGHT_PRF)), test.lfMaxHeight, 1e-3);
                     EXPECT_NEAR(Number(dialog.GetText(IDC_EDIT_ROUGHNESS_PRF)), test.lfRoughness, 1e-3);
                     if (!std::isnan(test.lfSlope))
                     {
                         EXPECT_NEAR(Number(dialog.GetText(IDC_EDIT_AVERAGE_SLOPE)), test.lfSlope, 1e-3);
                     }
                     // The frequency axis ends at (n / 2) / (Xmax - Xmin) = 128 / 127.5.
                     EXPECT_NEAR(Number(dialog.GetText(IDC_MAXFFT)), 128.0 / 127.5, 1e-3);
                     if (std::string(test.pszFile) == "sine.cur")
                     {
                         // A click 5 pixels right of the peak, Find Maximum on, snaps to it:
                         // wavelength (Xmax - Xmin) / 8 = 15.94 nm, amplitude 2.
                         EXPECT_TRUE(dialog.Check(IDC_CHECK_MAX, true));
                         CWnd* pSpectrum = dialog.GetControl(IDC_BUTTON_FFT_PRF);
                         ASSERT_NE(pSpectrum, nullptr);
                         CRect client;
                         pSpectrum->GetClientRect(&client);
                         const POINT nearPeak{client.Width() * 8 / (POINTS / 2) + 5, client.Height() / 2};
                         tour_input::Click(pSpectrum, &nearPeak);
                         // The marker sits on a whole pixel, a little left of the bin's own place.
                         const CString strPane = StatusPane(1);
                         const int iAt = strPane.Find("wave length=");
                         ASSERT_NE(iAt, -1) << strPane.GetString();
                         EXPECT_NEAR(Number(strPane.Mid(iAt + 12).SpanExcluding("n")), 127.5 / 8.0, 0.5)
                             << strPane.GetString();
                         EXPECT_EQ(StatusPane(2), CString("Amplitude = 2.000000 Hz"));
                     }
                     EXPECT_TRUE(dialog.Press(IDC_BUTTON_CREATE_WINDOW));
                     EXPECT_TRUE(dialog.Press(IDCANCEL));
                 });
        ASSERT_TRUE(Menu("Process/Fourier Transform..."));
        const std::vector<CMDIChildWnd*> arrNew = NewWindows(arrBefore);
        ASSERT_EQ(arrNew.size(), 1u) << WindowTitles();
        const CCurve* pSpectrum = CurveOf(arrNew.front());
        ASSERT_NE(pSpectrum, nullptr);
        ASSERT_EQ(pSpectrum->GetNumberOfPoints(0), POINTS / 2);
        EXPECT_EQ(pSpectrum->GetXUnit(), CString("{1/nm}"));
        for (const int i : {0, 8, 127})
            EXPECT_NEAR(pSpectrum->GetX(0, i), i / 127.5, 1e-9) << i;
        // The mean is taken out before the transform.
        EXPECT_NEAR(pSpectrum->GetY(0, 0), 0.0, 1e-3);
        if (std::string(test.pszFile) == "sine.cur")
        {
            for (int i = 1; i < POINTS / 2; ++i)
                EXPECT_NEAR(pSpectrum->GetY(0, i), i == 8 ? 2.0 : 0.0, 1e-3) << i;
        }
        // The line it came from is left as the file holds it.
        ASSERT_NE(CurveOf(pSource), nullptr);
        EXPECT_NEAR(CurveOf(pSource)->GetY(0, 100), test.y(100), 1e-12);
        CloseAll(arrNew);
    }
}

// Merge Curves offers the curves whose units convert into this one's, not one in volts; the merge
// holds every line of the chosen curves in this curve's units, a shorter line kept at its last
// point. A curve alone in its units has nothing to merge with and says so.
TEST_F(CurveProcessesTour, CurvesOfUnitsThatConvertMergeIntoOneCurveInTheUnitsOfTheFirst)
{
    ASSERT_TRUE(tour_files::WriteGenericCurve(DataFolder() / "shift.cur"));
    // 11 points 1 pm apart rising by 0.002 kHz a point: X = 0.001 i nm, Y = 2 i Hz.
    ASSERT_TRUE(WriteLineCurve(
        DataFolder() / "fine.cur", 11, 1.0, [](int i) { return 0.002 * i; }, "pm", "kHz"));
    ASSERT_TRUE(WriteLineCurve(
        DataFolder() / "bias.cur", 11, 1.0, [](int i) { return i; }, "V", "Hz"));
    ASSERT_TRUE(Start({(DataFolder() / "shift.cur").string(), (DataFolder() / "fine.cur").string(),
                       (DataFolder() / "bias.cur").string()}));

    ASSERT_TRUE(Activate("bias.cur"));
    std::vector<CMDIChildWnd*> arrBefore = Windows();
    OnBox("There are not enough images to complete this process.", IDOK);
    ASSERT_TRUE(Menu("Process/Merge Curves"));
    EXPECT_TRUE(NewWindows(arrBefore).empty()) << WindowTitles();

    ASSERT_TRUE(Activate("shift.cur"));
    OnDialog("SPM IMAGE Selection",
             [](CTourControls& select)
             {
                 std::vector<CString> arrOffered;
                 for (const UINT nToggle : {IDC_T1, IDC_T2, IDC_T3})
                     arrOffered.push_back(select.GetText(nToggle));
                 EXPECT_NE(arrOffered[0].Find("shift.cur"), -1) << arrOffered[0].GetString();
                 EXPECT_NE(arrOffered[1].Find("fine.cur"), -1) << arrOffered[1].GetString();
                 EXPECT_EQ(arrOffered[2].Find("bias.cur"), -1) << arrOffered[2].GetString();
                 EXPECT_TRUE(select.Press(IDC_BUTTON_STM_SELECT_ALL));
                 EXPECT_TRUE(select.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Process/Merge Curves"));
    const std::vector<CMDIChildWnd*> arrNew = NewWindows(arrBefore);
    ASSERT_EQ(arrNew.size(), 1u) << WindowTitles();
    const CCurve* pMerged = CurveOf(arrNew.front());
    ASSERT_NE(pMerged, nullptr);
    EXPECT_TRUE(pMerged->IsGenericCurve());
    EXPECT_EQ(pMerged->GetTitle(), CString("Merged Curves"));
    EXPECT_EQ(pMerged->GetXUnit(), CString("nm"));
    EXPECT_EQ(pMerged->GetYUnit(), CString("Hz"));
    ASSERT_EQ(pMerged->GetNumberOfLines(), 3);
    ASSERT_EQ(pMerged->GetNumberOfPoints(-1), 21);
    struct Point_t
    {
        int iLine, iPoint;
        double lfX, lfY;
    };
    const Point_t points[] = {
        {0, 0, 0.0, FirstSweep(0)}, {0, 20, 20.0, FirstSweep(20)}, {1, 15, 15.0, FirstSweep(15) + 0.01},
        {2, 0, 0.0, 0.0},           {2, 10, 0.01, 20.0},           {2, 20, 0.01, 20.0},
    };
    for (const Point_t& point : points)
    {
        EXPECT_NEAR(pMerged->GetX(point.iLine, point.iPoint), point.lfX, 1e-9)
            << point.iLine << " " << point.iPoint;
        EXPECT_NEAR(pMerged->GetY(point.iLine, point.iPoint), point.lfY, 1e-9)
            << point.iLine << " " << point.iPoint;
    }
    EXPECT_NE(pMerged->GetLineName(2).Find("Line 0 from "), -1) << pMerged->GetLineName(2).GetString();
    CloseAll(arrNew);
}

// Power Spectrum Density of a height profile: a sine of amplitude 2 nm with 16 periods in 512
// points 0.5 nm apart (L = 255.5 nm) peaks at point 16, k = 16 / L, with A^2 L / 4 = 255.5 nm^3;
// its total RMS is the sine's, A / sqrt(2). Linear scales show the density itself, without the
// fit's controls, and it opens as a curve of its own. A profile of frequencies asks first, and No
// opens nothing.
TEST_F(CurveProcessesTour, ThePowerSpectrumDensityOfASineProfilePeaksAtItsFrequencyWithTheSinesRms)
{
    constexpr int POINTS = 512;
    constexpr double LENGTH = 255.5;
    ASSERT_TRUE(WriteLineCurve(
        DataFolder() / "waves.cur", POINTS, 0.5,
        [](int i) { return 2.0 * std::sin(2.0 * std::numbers::pi * 16.0 * i / POINTS); }, "nm", "nm"));
    ASSERT_TRUE(tour_files::WriteGenericCurve(DataFolder() / "shift.cur"));
    ASSERT_TRUE(Start({(DataFolder() / "waves.cur").string(), (DataFolder() / "shift.cur").string()}));

    ASSERT_TRUE(Activate("shift.cur"));
    std::vector<CMDIChildWnd*> arrBefore = Windows();
    OnBox("This filter should be only applied to Topography data", IDNO);
    ASSERT_TRUE(Menu("Process/Power Spectrum Density..."));
    EXPECT_TRUE(NewWindows(arrBefore).empty()) << WindowTitles();

    ASSERT_TRUE(Activate("waves.cur"));
    OnDialog("Power Spectral Density",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.IsEnabled(IDC_BUTTON_LOG_LINEAR_fit));
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_LOG_SCALES));
                 EXPECT_EQ(dialog.GetText(IDC_BUTTON_LOG_SCALES), CString("Log. scales"));
                 EXPECT_FALSE(dialog.IsEnabled(IDC_BUTTON_LOG_LINEAR_fit));
                 EXPECT_FALSE(dialog.IsEnabled(IDC_EDIT_PSD_FIT_MIN));
                 EXPECT_EQ(dialog.GetText(IDC_PSD_POINTS), CString("256"));
                 EXPECT_TRUE(dialog.Press(ID_OK));
             });
    const CCurve* pDensity = nullptr;
    CMDIChildWnd* pNew = nullptr;
    ASSERT_TRUE(OpensOneCurve("Process/Power Spectrum Density...", &pDensity, &pNew));
    EXPECT_NE(pDensity->GetTitle().Find("PSD from "), -1) << pDensity->GetTitle().GetString();
    ASSERT_EQ(pDensity->GetNumberOfPoints(0), POINTS / 2);
    EXPECT_NEAR(pDensity->GetX(0, 16), 16.0 / LENGTH, 1e-9);
    EXPECT_NEAR(pDensity->GetY(0, 16), LENGTH, 1e-6 * LENGTH);
    for (const int i : {0, 1, 15, 17, 255})
        EXPECT_NEAR(pDensity->GetY(0, i), 0.0, 1e-6) << i;
    EXPECT_EQ(pDensity->GetXUnit(), CString("{1/nm}"));
    // Nanometres cubed, the cube written as the program writes every unit power.
    EXPECT_EQ(pDensity->GetYUnit(), CString("nm\xB3"));
    const CMeasure rms = pDensity->GetHeader()->GetMeasure("Miscellaneous", "Total RMS");
    EXPECT_NEAR(rms.GetValue("nm"), std::sqrt(2.0), 1e-5);
    EXPECT_EQ(rms.GetUnit(), CString("nm"));
    CloseAll({pNew});
}

// Recalibrate with a factor and an offset on each axis: X' = 2 X + 5 nm and Y' = 10 Y + 1 Hz on
// every point of both sweeps, in a window of its own whose title names the process; the curve it
// came from is left as it was.
TEST_F(CurveProcessesTour, ARecalibratedCurveTakesTheFactorAndOffsetOfEachAxisInAWindowOfItsOwn)
{
    ASSERT_TRUE(tour_files::WriteGenericCurve(DataFolder() / "shift.cur"));
    ASSERT_TRUE(Start({(DataFolder() / "shift.cur").string()}));
    CMDIChildWnd* pSource = WindowTitled("shift.cur");
    ASSERT_NE(pSource, nullptr) << WindowTitles();
    ASSERT_TRUE(Activate(pSource));
    OnRecalibrate("2", "5", "10", "1");
    const CCurve* pRecalibrated = nullptr;
    CMDIChildWnd* pNew = nullptr;
    ASSERT_TRUE(OpensOneCurve("Process/Recalibrate...", &pRecalibrated, &pNew));
    EXPECT_NE(pRecalibrated->GetTitle().Find("Recalibrate"), -1) << pRecalibrated->GetTitle().GetString();
    EXPECT_EQ(pRecalibrated->GetXUnit(), CString("nm"));
    EXPECT_EQ(pRecalibrated->GetYUnit(), CString("Hz"));
    ASSERT_EQ(pRecalibrated->GetNumberOfLines(), 2);
    for (int iLine = 0; iLine < 2; ++iLine)
        for (const int i : {0, 10, 20})
        {
            EXPECT_NEAR(pRecalibrated->GetX(iLine, i), 2.0 * i + 5.0, 1e-9) << iLine << " " << i;
            EXPECT_NEAR(pRecalibrated->GetY(iLine, i), 10.0 * (FirstSweep(i) + 0.01 * iLine) + 1.0, 1e-9)
                << iLine << " " << i;
        }
    EXPECT_NEAR(CurveOf(pSource)->GetX(0, 20), 20.0, 1e-12);
    EXPECT_NEAR(CurveOf(pSource)->GetY(0, 20), FirstSweep(20), 1e-12);
    CloseAll({pNew});
}

namespace
{
struct Redimension_t
{
    const char* pszTyped;
    // The box the field shows when it raises what was typed; none when it keeps it.
    const char* pszBox;
    int nPoints;
    std::vector<std::pair<double, double>> arrPoints;
};
} // namespace

// Redimension resamples a line of 11 points of Y = X^2 over X = 0 .. 10: to 21 points X runs in
// halves and Y between two points is their mean; 1 typed is raised to the least of 2 points, the
// line's ends, and the field says so. Each opens in a window of its own titled with the process.
TEST_F(CurveProcessesTour, RedimensionResamplesALineLinearlyToTheCountTypedAndNoFewerThanTwo)
{
    ASSERT_TRUE(WriteLineCurve(DataFolder() / "square.cur", 11, 1.0, [](int i) { return i * i; }));
    ASSERT_TRUE(Start({(DataFolder() / "square.cur").string()}));
    CMDIChildWnd* pSource = WindowTitled("square.cur");
    ASSERT_NE(pSource, nullptr) << WindowTitles();
    const Redimension_t cases[] = {
        {"21", nullptr, 21, {{0.0, 0.0}, {0.5, 0.5}, {1.0, 1.0}, {4.5, 20.5}, {9.5, 90.5}, {10.0, 100.0}}},
        {"1",
         "New number of points too small. We will adjust to the minimum allowed",
         2,
         {{0.0, 0.0}, {10.0, 100.0}}},
    };
    for (const Redimension_t& test : cases)
    {
        SCOPED_TRACE(test.pszTyped);
        ASSERT_TRUE(Activate(pSource));
        if (test.pszBox)
            OnBox(test.pszBox, IDOK);
        OnRedimension("11", test.pszTyped);
        const CCurve* pResampled = nullptr;
        CMDIChildWnd* pNew = nullptr;
        ASSERT_TRUE(OpensOneCurve("Process/Redimension", &pResampled, &pNew));
        EXPECT_NE(pResampled->GetTitle().Find("Redimension"), -1) << pResampled->GetTitle().GetString();
        const int nPoints = pResampled->GetNumberOfPoints(0);
        EXPECT_EQ(nPoints, test.nPoints);
        for (const auto& [lfX, lfY] : test.arrPoints)
        {
            const int i = static_cast<int>(std::lround(lfX * (nPoints - 1) / 10.0));
            EXPECT_NEAR(pResampled->GetX(0, i), lfX, 1e-9) << i;
            EXPECT_NEAR(pResampled->GetY(0, i), lfY, 1e-9) << i;
        }
        CloseAll({pNew});
    }
    EXPECT_EQ(CurveOf(pSource)->GetNumberOfPoints(0), 11);
}

namespace
{
struct DerivativeSetting_t
{
    const char* pszWhat;
    // What the dialog shows as it opens: the choice and the width of the row before.
    UINT nCheckedAtOpening;
    const char* pszPointsAtOpening;
    UINT nRadio;
    UINT nEdit;
    const char* pszTyped;
    // The slope of Y = X^2 fitted over the window of each point: a + b for the window [a, b].
    double lfFirst, lfMiddle, lfLast;
};

// Ten points put the window [i - 5, i + 4] round point i, seven points [i - 3, i + 3]; both are
// cut at the line's ends.
const DerivativeSetting_t DERIVATIVE_SETTINGS[] = {
    {"10 points", IDC_RADIO_DERIVATE_AUTO, "7", IDC_RADIO_DERIVATE_POINTS, IDC_EDIT_DERIVATE_POINTS, "10",
     0 + 4, 45 + 54, 94 + 99},
    {"7 % of 100 points", IDC_RADIO_DERIVATE_POINTS, "10", IDC_RADIO_DERIVATE_PERCENTAGE,
     IDC_EDIT_DERIVATE_PERCENTAGE, "7", 0 + 3, 47 + 53, 96 + 99},
    {"automatic: 100 / 14 points", IDC_RADIO_DERIVATE_PERCENTAGE, "10", IDC_RADIO_DERIVATE_AUTO, 0, nullptr,
     0 + 3, 47 + 53, 96 + 99},
};
} // namespace

// Derivate settings choose the window of points over which the derivative fits its slope: a
// number of points, a percentage of the line's points, or automatic. The dialog opens on what was
// chosen last (seven points of 100 when nothing was), refuses a window wider than half the line,
// and the derivative of Y = X^2 over 100 points then shows the window chosen. A window too wide for
// a shorter curve asks for another before its derivative: cancelled, the curve stays as it was.
TEST_F(CurveProcessesTour, TheDerivativeSettingsChooseTheWindowOverWhichTheDerivativeFitsItsSlope)
{
    constexpr int POINTS = 100;
    ASSERT_TRUE(WriteLineCurve(DataFolder() / "parabola.cur", POINTS, 1.0, [](int i) { return i * i; }));
    ASSERT_TRUE(tour_files::WriteGenericCurve(DataFolder() / "shift.cur"));
    ASSERT_TRUE(Start({(DataFolder() / "parabola.cur").string(), (DataFolder() / "shift.cur").string()}));
    ASSERT_TRUE(Activate("parabola.cur"));

    OnBox("The number of points must lie between 1 and 50", IDOK);
    OnDialog("Derivate Settings",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Press(IDC_RADIO_DERIVATE_POINTS));
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_DERIVATE_POINTS, "51"));
                 EXPECT_TRUE(dialog.Press(IDOK));
                 // The refused width keeps the dialog open for another.
                 EXPECT_TRUE(dialog.Press(IDCANCEL));
             });
    ASSERT_TRUE(Menu("Settings/Derivate settings..."));

    for (const DerivativeSetting_t& setting : DERIVATIVE_SETTINGS)
    {
        SCOPED_TRACE(setting.pszWhat);
        OnDialog("Derivate Settings",
                 [&setting](CTourControls& dialog)
                 {
                     EXPECT_TRUE(dialog.IsChecked(setting.nCheckedAtOpening));
                     EXPECT_EQ(Number(dialog.GetText(IDC_EDIT_DERIVATE_POINTS)),
                               Number(setting.pszPointsAtOpening));
                     EXPECT_TRUE(dialog.Press(setting.nRadio));
                     if (setting.pszTyped)
                     {
                         EXPECT_TRUE(dialog.Type(setting.nEdit, setting.pszTyped));
                     }
                     EXPECT_TRUE(dialog.Press(IDOK));
                 });
        ASSERT_TRUE(Menu("Settings/Derivate settings..."));
        ASSERT_TRUE(Menu("Display/Derivate"));
        ASSERT_EQ(FrontCurve()->GetStateName(), CString("Derivate state"));
        EXPECT_NEAR(FrontCurve()->GetY(0, 0), setting.lfFirst, 1e-6);
        EXPECT_NEAR(FrontCurve()->GetY(0, 50), setting.lfMiddle, 1e-6);
        EXPECT_NEAR(FrontCurve()->GetY(0, POINTS - 1), setting.lfLast, 1e-6);
        // A curve of no kind goes back to itself by the same item.
        ASSERT_TRUE(Menu("Display/Derivate"));
        ASSERT_EQ(FrontCurve()->GetStateName(), CString("Normal state"));
        EXPECT_NEAR(FrontCurve()->GetY(0, 50), 2500.0, 1e-9);
    }

    // 40 points fit the 100 but not the 21 of the two sweeps, which hold 10 on each side at most.
    ASSERT_TRUE(ChooseDerivativePoints("40"));
    ASSERT_TRUE(Activate("shift.cur"));
    OnBox("Number of points too big. Please change settings", IDOK);
    OnDialog("Derivate Settings", [](CTourControls& dialog) { EXPECT_TRUE(dialog.Press(IDCANCEL)); });
    ASSERT_TRUE(Menu("Display/Derivate"));
    EXPECT_EQ(FrontCurve()->GetStateName(), CString("Normal state"));
    EXPECT_NEAR(FrontCurve()->GetY(0, 20), FirstSweep(20), 1e-12);

    // Ten points fit: over the window [15, 20] of the last point the first sweep, 0.04 (X - 10) +
    // 0.001 X^2, has the slope 0.04 + 0.001 (15 + 20).
    OnBox("Number of points too big. Please change settings", IDOK);
    OnDialog("Derivate Settings",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_DERIVATE_POINTS, "10"));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Display/Derivate"));
    EXPECT_EQ(FrontCurve()->GetStateName(), CString("Derivate state"));
    EXPECT_NEAR(FrontCurve()->GetY(0, 20), 0.04 + 0.001 * (15 + 20), 1e-9);
}

// A line of one point and a flat line of 20 through the processes: the one point has statistics
// but no spectrum to open, too few points for a density and none to resample, and says so; the
// flat line's spectrum is flat at 0 and opens all the same.
TEST_F(CurveProcessesTour, ALineOfOnePointAndAFlatLineGoThroughTheProcessesWithoutHarm)
{
    ASSERT_TRUE(WriteLineCurve(
        DataFolder() / "dot.cur", 1, 1.0, [](int) { return 3.0; }, "nm", "nm"));
    ASSERT_TRUE(WriteLineCurve(
        DataFolder() / "flat.cur", 20, 1.0, [](int) { return 3.0; }, "nm", "nm"));
    ASSERT_TRUE(Start({(DataFolder() / "dot.cur").string(), (DataFolder() / "flat.cur").string()}));
    CMDIChildWnd* pDot = WindowTitled("dot.cur");
    ASSERT_NE(pDot, nullptr) << WindowTitles();
    ASSERT_TRUE(Activate(pDot));
    std::vector<CMDIChildWnd*> arrBefore = Windows();
    OnDialog("Fourier Transform",
             [](CTourControls& dialog)
             {
                 EXPECT_NEAR(Number(dialog.GetText(IDC_EDIT_AVERAGE_PRF)), 3.0, 1e-6);
                 EXPECT_NEAR(Number(dialog.GetText(IDC_EDIT_ROUGHNESS_PRF)), 0.0, 1e-6);
                 EXPECT_FALSE(dialog.IsEnabled(IDC_BUTTON_CREATE_WINDOW));
                 EXPECT_TRUE(dialog.Press(IDCANCEL));
             });
    ASSERT_TRUE(Menu("Process/Fourier Transform..."));
    OnBox("The power spectral density needs a profile of at least 4 points", IDOK);
    ASSERT_TRUE(Menu("Process/Power Spectrum Density..."));
    OnBox("Error doing process in curve", IDOK);
    OnDialog("Redimension", [](CTourControls& dialog) { EXPECT_TRUE(dialog.Press(IDOK)); });
    ASSERT_TRUE(Menu("Process/Redimension"));
    EXPECT_TRUE(NewWindows(arrBefore).empty()) << WindowTitles();
    EXPECT_NEAR(CurveOf(pDot)->GetY(0, 0), 3.0, 1e-12);

    ASSERT_TRUE(Activate("flat.cur"));
    OnDialog("Fourier Transform",
             [](CTourControls& dialog)
             {
                 EXPECT_NEAR(Number(dialog.GetText(IDC_EDIT_MAX_HEIGHT_PRF)), 3.0, 1e-6);
                 EXPECT_NEAR(Number(dialog.GetText(IDC_EDIT_AVERAGE_SLOPE)), 0.0, 1e-6);
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_CREATE_WINDOW));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Process/Fourier Transform..."));
    const std::vector<CMDIChildWnd*> arrNew = NewWindows(arrBefore);
    ASSERT_EQ(arrNew.size(), 1u) << WindowTitles();
    const CCurve* pSpectrum = CurveOf(arrNew.front());
    ASSERT_NE(pSpectrum, nullptr);
    ASSERT_EQ(pSpectrum->GetNumberOfPoints(0), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR(pSpectrum->GetY(0, i), 0.0, 1e-9) << i;
    CloseAll(arrNew);
}
