#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "curves/CurveDrawingSettings.h"
#include "curves/CurveScaleSettings.h"
#include "data/Curve.h"
#include "data/Graph.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/Menu.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/View.h"
#include "resources/Resource.h"
#include "tour/CommandCensus.h"
#include "tour/CurveTour.h"
#include "tour/TourFiles.h"

namespace fs = std::filesystem;

namespace
{
// The display, process and settings commands every curve window shares, run from the window of
// each kind of curve a microscopist opens from its own file, and checked against the numbers
// worked out by hand from that file.
class CurveKindsProcessesTour : public CurveTour
{
protected:
    // Every kind's file written and opened, each in a window of its kind.
    ::testing::AssertionResult OpenEveryKind();
    // The front curve's Drawing settings with the values of its axis shown or not, from its menu.
    ::testing::AssertionResult ShowAxisValues(bool bShown)
    {
        OnDialog("Drawing Settings",
                 [bShown](CTourControls& sheet)
                 {
                     EXPECT_TRUE(ClickTab(dynamic_cast<CPropertySheet*>(sheet.GetWindow()),
                                          "Scale && axis settings"));
                     EXPECT_TRUE(sheet.Check(IDC_CHECK_SHOW_VALUES, bShown));
                     EXPECT_TRUE(sheet.Press(IDOK));
                 });
        return Menu("Settings/Drawing settings...");
    }
    static bool AxisValuesShown()
    {
        const CCurve* pCurve = FrontCurve();
        const CCurveDrawingSettings* pSettings = pCurve ? pCurve->GetDrawingSettings() : nullptr;
        const CCurveScaleSettings* pScale = pSettings ? pSettings->GetScaleSettings(0) : nullptr;
        return pScale && pScale->AreValuesShown();
    }
    // The values taken off the axis of the curve in the window, and its picture redrawn without them.
    void TakeTheAxisValuesOff(CMDIChildWnd* pWindow)
    {
        ASSERT_TRUE(Activate(pWindow));
        TourPicture_t opened;
        ASSERT_TRUE(WaitForPicture(ViewOf(pWindow), "the curve", ShowsSomething, &opened));
        EXPECT_TRUE(AxisValuesShown());
        ASSERT_TRUE(ShowAxisValues(false));
        EXPECT_FALSE(AxisValuesShown());
        EXPECT_TRUE(WaitForPicture(ViewOf(pWindow), "the curve without the values of its axis",
                                   [&opened](const TourPicture_t& now)
                                   { return ShowsSomething(now) && !(now == opened); }));
    }
};

struct Kind_t
{
    // Names the kind in failures.
    const char* pszKind;
    const char* pszFile;
    bool (*pfnWrite)(const fs::path&);
    bool (CGraph::*pfnIsKind)() const;
    const char* pszXUnit;
    const char* pszYUnit;
    // Heights are lengths: the power spectral density runs without asking.
    bool bLengthHeights;
    // The power spectral density's frequencies: per unit of the heights when they are lengths, in
    // the unit their range reads best in, else per unit of X; and the length of the sweep in it.
    const char* pszDensityXUnit;
    double lfDensityLength;
    // The display item of the kind's derivative; none for a histogram, which has only its normal
    // display.
    const char* pszDerivative;
};

const Kind_t KINDS[] = {
    {"force curve", "force.fz.cur", tour_files::WriteForceCurve, &CGraph::IsCurveFZ, "nm", "V", false,
     "{1/nm}", 20.0, "dF/dZ"},
    {"I(Z) curve", "approach.iz.cur", tour_files::WriteCurrentDistanceCurve, &CGraph::IsCurveIZ, "nm", "nA",
     false, "{1/nm}", 20.0, "dI/dZ"},
    // Heights in nm over volts: no length to share, the frequencies are per volt.
    {"Z(V) curve", "spectrum.zv.cur", tour_files::WriteHeightVoltageCurve, &CGraph::IsCurveZV, "V", "nm",
     true, "{1/V}", 20.0, "dZ/dV"},
    // Heights up to 0.82 nm read in angstroms, and the 20 nm of the profile with them.
    {"profile", "line.prf.cur", tour_files::WriteProfileCurve, &CGraph::IsCurveProfile, "nm", "nm", true,
     "{1/\xC5}", 200.0, "Derivate"},
    {"histogram", "heights.dst.cur", tour_files::WriteHistogramCurve, &CGraph::IsCurveHistogram, "nm", "a.u.",
     false, "{1/nm}", 20.0, nullptr},
};

// The tour's curve files: two sweeps of 21 points at X = 0 .. 20, flat up to X = 10 and rising
// after it, the second 0.01 above the first.
constexpr int POINTS = 21;
double Sweep(int iLine, int i)
{
    return (i < 10 ? 0.0 : 0.04 * (i - 10)) + 0.01 * iLine + 0.001 * i * i;
}

::testing::AssertionResult CurveKindsProcessesTour::OpenEveryKind()
{
    std::vector<std::string> arrFiles;
    for (const Kind_t& kind : KINDS)
    {
        const fs::path file = DataFolder() / kind.pszFile;
        if (!kind.pfnWrite(file))
            return ::testing::AssertionFailure() << "the " << kind.pszKind << " could not be written";
        arrFiles.push_back(file.string());
    }
    return Start(arrFiles);
}
} // namespace

// Info plots each kind's curve and the mouse over the plot reads its points in the kind's units;
// the curve is left as its file holds it.
TEST_F(CurveKindsProcessesTour, EachKindsInfoPlotsItsCurveAndReadsItsPointsInItsUnits)
{
    ASSERT_TRUE(OpenEveryKind());
    for (const Kind_t& kind : KINDS)
    {
        SCOPED_TRACE(kind.pszKind);
        CMDIChildWnd* pWindow = WindowTitled(kind.pszFile);
        ASSERT_NE(pWindow, nullptr) << WindowTitles();
        ASSERT_TRUE(Activate(pWindow));
        bool bPlotted = false;
        CString strReadout;
        OnDialog("Info",
                 [&](CTourControls& info)
                 {
                     CWnd* pPreview = info.GetControl(IDC_IMAGE);
                     ASSERT_NE(pPreview, nullptr) << "Info shows no plot";
                     bPlotted = ShowsSomething(Shown(pPreview));
                     CRect client;
                     pPreview->GetClientRect(&client);
                     const POINT middle{client.Width() / 2, client.Height() / 2};
                     tour_input::MoveMouse(pPreview, &middle);
                     strReadout = StatusPane(1);
                     EXPECT_TRUE(info.Press(IDCANCEL));
                 });
        ASSERT_TRUE(Menu("Display/Info..."));
        EXPECT_TRUE(bPlotted);
        EXPECT_NE(strReadout.Find("Point: ("), -1) << strReadout.GetString();
        EXPECT_NE(strReadout.Find(CString(kind.pszXUnit) + ", "), -1) << strReadout.GetString();
        EXPECT_NE(strReadout.Find(CString(kind.pszYUnit) + ")"), -1) << strReadout.GetString();
        ASSERT_NE(CurveOf(pWindow), nullptr);
        EXPECT_NEAR(CurveOf(pWindow)->GetY(1, 20), Sweep(1, 20), 1e-12);
    }
}

// Change Curve type offers every kind but the curve's own and starts on the curve of no kind; the
// converted curve opens in a window of its own with both sweeps in the same units.
TEST_F(CurveKindsProcessesTour, EachKindChangesIntoACurveOfNoKindInAWindowOfItsOwn)
{
    constexpr UINT KIND_RADIOS[] = {IDC_RADIO_CURVE_FZ, IDC_RADIO_CURVE_IV,        IDC_RADIO_CURVE_IZ,
                                    IDC_RADIO_CURVE_ZV, IDC_RADIO_CURVE_HISTOGRAM, IDC_RADIO_CURVE_PROFILE};
    const UINT OWN_RADIO[] = {IDC_RADIO_CURVE_FZ, IDC_RADIO_CURVE_IZ, IDC_RADIO_CURVE_ZV,
                              IDC_RADIO_CURVE_PROFILE, IDC_RADIO_CURVE_HISTOGRAM};
    ASSERT_TRUE(OpenEveryKind());
    for (std::size_t k = 0; k < std::size(KINDS); ++k)
    {
        const Kind_t& kind = KINDS[k];
        SCOPED_TRACE(kind.pszKind);
        CMDIChildWnd* pSource = WindowTitled(kind.pszFile);
        ASSERT_NE(pSource, nullptr) << WindowTitles();
        ASSERT_TRUE(Activate(pSource));
        OnDialog("Change Curve type",
                 [&](CTourControls& dialog)
                 {
                     for (const UINT nRadio : KIND_RADIOS)
                         EXPECT_EQ(dialog.IsEnabled(nRadio), nRadio != OWN_RADIO[k]) << TourIdName(nRadio);
                     EXPECT_TRUE(dialog.IsChecked(IDC_RADIO_CURVE_GC));
                     EXPECT_TRUE(dialog.Press(IDOK));
                 });
        const CCurve* pConverted = nullptr;
        CMDIChildWnd* pNew = nullptr;
        ASSERT_TRUE(OpensOneCurve("Process/Change Curve type...", &pConverted, &pNew));
        EXPECT_TRUE(pConverted->IsGenericCurve());
        EXPECT_NE(Title(pNew).Find(" :converted to generic curve"), -1) << WindowTitles();
        EXPECT_EQ(pConverted->GetXUnit(), CString(kind.pszXUnit));
        EXPECT_EQ(pConverted->GetYUnit(), CString(kind.pszYUnit));
        ASSERT_EQ(pConverted->GetNumberOfLines(), 2);
        for (const int i : {0, 10, 20})
        {
            EXPECT_NEAR(pConverted->GetX(1, i), i, 1e-12) << i;
            EXPECT_NEAR(pConverted->GetY(1, i), Sweep(1, i), 1e-12) << i;
        }
        EXPECT_TRUE((CurveOf(pSource)->*kind.pfnIsKind)());
        CloseAll({pNew});
    }
}

// Fourier Transform shows the first sweep's statistics: its mean (0.04 x 55 + 0.001 x 2870) / 21,
// its highest point 0.8 at X = 20, and a frequency axis up to (21 / 2) / 20 = 0.5 in the inverse
// of the kind's X unit; its spectrum opens as a curve of 10 points, point i at i / 20.
TEST_F(CurveKindsProcessesTour, EachKindsFourierTransformGivesItsFirstSweepsStatisticsAndOpensItsSpectrum)
{
    ASSERT_TRUE(OpenEveryKind());
    for (const Kind_t& kind : KINDS)
    {
        SCOPED_TRACE(kind.pszKind);
        CMDIChildWnd* pSource = WindowTitled(kind.pszFile);
        ASSERT_NE(pSource, nullptr) << WindowTitles();
        ASSERT_TRUE(Activate(pSource));
        OnDialog("Fourier Transform",
                 [](CTourControls& dialog)
                 {
                     EXPECT_NEAR(Number(dialog.GetText(IDC_EDIT_AVERAGE_PRF)), (2.2 + 2.87) / POINTS, 1e-3);
                     EXPECT_NEAR(Number(dialog.GetText(IDC_EDIT_MAX_HEIGHT_PRF)), 0.8, 1e-3);
                     EXPECT_NEAR(Number(dialog.GetText(IDC_MAXFFT)), 0.5, 1e-3);
                     EXPECT_TRUE(dialog.Press(IDC_BUTTON_CREATE_WINDOW));
                     EXPECT_TRUE(dialog.Press(IDCANCEL));
                 });
        const CCurve* pSpectrum = nullptr;
        CMDIChildWnd* pNew = nullptr;
        ASSERT_TRUE(OpensOneCurve("Process/Fourier Transform...", &pSpectrum, &pNew));
        ASSERT_EQ(pSpectrum->GetNumberOfPoints(0), POINTS / 2);
        EXPECT_EQ(pSpectrum->GetXUnit(), "{1/" + CString(kind.pszXUnit) + "}");
        for (const int i : {0, 1, 9})
            EXPECT_NEAR(pSpectrum->GetX(0, i), i / 20.0, 1e-9) << i;
        // The mean is taken out before the transform.
        EXPECT_NEAR(pSpectrum->GetY(0, 0), 0.0, 1e-6);
        EXPECT_NEAR(CurveOf(pSource)->GetY(0, 20), Sweep(0, 20), 1e-12);
        CloseAll({pNew});
    }
}

// Power Spectrum Density of a kind whose heights are no lengths asks first, and No opens
// nothing; run, on linear scales it shows 10 points of the first sweep over its length L and opens
// the density as a curve of its own, point i at i / L.
TEST_F(CurveKindsProcessesTour, EachKindsPowerSpectrumDensityAsksWhenHeightsAreNoLengthsAndOpensIt)
{
    ASSERT_TRUE(OpenEveryKind());
    for (const Kind_t& kind : KINDS)
    {
        SCOPED_TRACE(kind.pszKind);
        ASSERT_TRUE(Activate(kind.pszFile));
        const std::vector<CMDIChildWnd*> arrBefore = Windows();
        if (!kind.bLengthHeights)
        {
            OnBox("This filter should be only applied to Topography data", IDNO);
            ASSERT_TRUE(Menu("Process/Power Spectrum Density..."));
            EXPECT_TRUE(NewWindows(arrBefore).empty()) << WindowTitles();
            OnBox("This filter should be only applied to Topography data", IDYES);
        }
        CString strPoints;
        OnDialog("Power Spectral Density",
                 [&strPoints](CTourControls& dialog)
                 {
                     EXPECT_TRUE(dialog.Press(IDC_BUTTON_LOG_SCALES));
                     strPoints = dialog.GetText(IDC_PSD_POINTS);
                     EXPECT_TRUE(dialog.Press(ID_OK));
                 });
        const CCurve* pDensity = nullptr;
        CMDIChildWnd* pNew = nullptr;
        ASSERT_TRUE(OpensOneCurve("Process/Power Spectrum Density...", &pDensity, &pNew));
        EXPECT_EQ(strPoints, CString("10"));
        EXPECT_NE(pDensity->GetTitle().Find("PSD from "), -1) << pDensity->GetTitle().GetString();
        ASSERT_EQ(pDensity->GetNumberOfPoints(0), POINTS / 2);
        EXPECT_EQ(pDensity->GetXUnit(), CString(kind.pszDensityXUnit));
        for (const int i : {0, 1, 9})
            EXPECT_NEAR(pDensity->GetX(0, i), i / kind.lfDensityLength, 1e-9) << i;
        CloseAll({pNew});
    }
}

// Merge Curves in each kind's window offers the two curves of its units, and merges them into one
// curve of four lines in those units, the lines named after the curves they came from.
TEST_F(CurveKindsProcessesTour, TwoCurvesOfEachKindMergeIntoOneCurveOfTheirFourSweeps)
{
    ASSERT_TRUE(Start());
    for (const Kind_t& kind : KINDS)
    {
        SCOPED_TRACE(kind.pszKind);
        std::vector<CMDIChildWnd*> arrOpened;
        ASSERT_TRUE(OpenTwoCurves(kind.pfnWrite, kind.pszFile, &arrOpened));
        ASSERT_TRUE(Activate(arrOpened.front()));
        std::vector<CString> arrOffered;
        OnDialog("SPM IMAGE Selection",
                 [&arrOffered](CTourControls& select)
                 {
                     for (const UINT nToggle : {IDC_T1, IDC_T2})
                         arrOffered.push_back(select.GetText(nToggle));
                     EXPECT_TRUE(select.Press(IDC_BUTTON_STM_SELECT_ALL));
                     EXPECT_TRUE(select.Press(IDOK));
                 });
        ASSERT_TRUE(Menu("Process/Merge Curves"));
        ASSERT_EQ(arrOffered.size(), 2u);
        EXPECT_NE(arrOffered[0].Find(CString("first.") + kind.pszFile), -1) << arrOffered[0].GetString();
        EXPECT_NE(arrOffered[1].Find(CString("second.") + kind.pszFile), -1) << arrOffered[1].GetString();
        const std::vector<CMDIChildWnd*> arrNew = NewWindows(arrOpened);
        ASSERT_EQ(arrNew.size(), 1u) << WindowTitles();
        const CCurve* pMerged = CurveOf(arrNew.front());
        ASSERT_NE(pMerged, nullptr);
        EXPECT_EQ(pMerged->GetTitle(), CString("Merged Curves"));
        EXPECT_EQ(pMerged->GetXUnit(), CString(kind.pszXUnit));
        EXPECT_EQ(pMerged->GetYUnit(), CString(kind.pszYUnit));
        ASSERT_EQ(pMerged->GetNumberOfLines(), 4);
        ASSERT_EQ(pMerged->GetNumberOfPoints(-1), POINTS);
        for (int iLine = 0; iLine < 4; ++iLine)
            for (const int i : {0, 15, 20})
            {
                EXPECT_NEAR(pMerged->GetX(iLine, i), i, 1e-12) << iLine << " " << i;
                EXPECT_NEAR(pMerged->GetY(iLine, i), Sweep(iLine % 2, i), 1e-12) << iLine << " " << i;
            }
        EXPECT_NE(pMerged->GetLineName(3).Find("Line 1 from "), -1) << pMerged->GetLineName(3).GetString();
        CloseAll(arrNew);
        for (CMDIChildWnd* pWindow : arrOpened)
            ASSERT_TRUE(CloseWindow(pWindow));
    }
}

// Recalibrate with a factor and an offset on each axis: X' = 2 X + 5 and Y' = 10 Y + 1 on every
// point of both sweeps, in a window of the same kind and units whose title names the process; the
// curve it came from is left as it was.
TEST_F(CurveKindsProcessesTour, EachKindRecalibratedTakesTheFactorAndOffsetOfEachAxisAndKeepsItsKind)
{
    ASSERT_TRUE(OpenEveryKind());
    for (const Kind_t& kind : KINDS)
    {
        SCOPED_TRACE(kind.pszKind);
        CMDIChildWnd* pSource = WindowTitled(kind.pszFile);
        ASSERT_NE(pSource, nullptr) << WindowTitles();
        ASSERT_TRUE(Activate(pSource));
        OnRecalibrate("2", "5", "10", "1");
        const CCurve* pRecalibrated = nullptr;
        CMDIChildWnd* pNew = nullptr;
        ASSERT_TRUE(OpensOneCurve("Process/Recalibrate...", &pRecalibrated, &pNew));
        EXPECT_TRUE((pRecalibrated->*kind.pfnIsKind)());
        EXPECT_NE(pRecalibrated->GetTitle().Find("Recalibrate"), -1) << pRecalibrated->GetTitle().GetString();
        EXPECT_EQ(pRecalibrated->GetXUnit(), CString(kind.pszXUnit));
        EXPECT_EQ(pRecalibrated->GetYUnit(), CString(kind.pszYUnit));
        ASSERT_EQ(pRecalibrated->GetNumberOfLines(), 2);
        for (int iLine = 0; iLine < 2; ++iLine)
            for (const int i : {0, 10, 20})
            {
                EXPECT_NEAR(pRecalibrated->GetX(iLine, i), 2.0 * i + 5.0, 1e-9) << iLine << " " << i;
                EXPECT_NEAR(pRecalibrated->GetY(iLine, i), 10.0 * Sweep(iLine, i) + 1.0, 1e-9)
                    << iLine << " " << i;
            }
        EXPECT_NEAR(CurveOf(pSource)->GetX(0, 20), 20.0, 1e-12);
        EXPECT_NEAR(CurveOf(pSource)->GetY(0, 20), Sweep(0, 20), 1e-12);
        CloseAll({pNew});
    }
}

// Redimension resamples both sweeps of 21 points to 41: X runs in halves, and Y between two points
// is their mean; the result opens in a window of its own titled with the process, in the kind's
// units, and the curve it came from keeps its 21 points.
TEST_F(CurveKindsProcessesTour, EachKindRedimensionedTo41PointsRunsInHalvesBetweenItsPoints)
{
    ASSERT_TRUE(OpenEveryKind());
    for (const Kind_t& kind : KINDS)
    {
        SCOPED_TRACE(kind.pszKind);
        CMDIChildWnd* pSource = WindowTitled(kind.pszFile);
        ASSERT_NE(pSource, nullptr) << WindowTitles();
        ASSERT_TRUE(Activate(pSource));
        OnRedimension("21", "41");
        const CCurve* pResampled = nullptr;
        CMDIChildWnd* pNew = nullptr;
        ASSERT_TRUE(OpensOneCurve("Process/Redimension", &pResampled, &pNew));
        EXPECT_NE(pResampled->GetTitle().Find("Redimension"), -1) << pResampled->GetTitle().GetString();
        EXPECT_EQ(pResampled->GetXUnit(), CString(kind.pszXUnit));
        EXPECT_EQ(pResampled->GetYUnit(), CString(kind.pszYUnit));
        ASSERT_EQ(pResampled->GetNumberOfLines(), 2);
        ASSERT_EQ(pResampled->GetNumberOfPoints(0), 2 * POINTS - 1);
        for (int iLine = 0; iLine < 2; ++iLine)
            for (const int j : {0, 1, 29, 40})
            {
                const double lfY =
                    j % 2 == 0 ? Sweep(iLine, j / 2) : (Sweep(iLine, j / 2) + Sweep(iLine, j / 2 + 1)) / 2.0;
                EXPECT_NEAR(pResampled->GetX(iLine, j), j / 2.0, 1e-9) << iLine << " " << j;
                EXPECT_NEAR(pResampled->GetY(iLine, j), lfY, 1e-9) << iLine << " " << j;
            }
        EXPECT_EQ(CurveOf(pSource)->GetNumberOfPoints(0), POINTS);
        CloseAll({pNew});
    }
}

// Measure point in the histogram's window puts the cross in the middle of the plot and reads the
// point under it in the histogram's units, X halfway along its 20 nm; a move of the mouse to the
// right reads further along; the item is checked while the tool is on, and off it clears the bar.
TEST_F(CurveKindsProcessesTour, AHistogramsMeasurePointReadsThePointUnderTheMouseInItsUnits)
{
    const Kind_t& histogram = KINDS[std::size(KINDS) - 1];
    ASSERT_TRUE(histogram.pfnIsKind == &CGraph::IsCurveHistogram);
    ASSERT_TRUE(histogram.pfnWrite(DataFolder() / histogram.pszFile));
    ASSERT_TRUE(Start({(DataFolder() / histogram.pszFile).string()}));
    ASSERT_TRUE(Activate(histogram.pszFile));
    EXPECT_EQ(MenuState({"Process", "Measure point"}) & MF_CHECKED, 0);
    ASSERT_TRUE(Menu("Process/Measure point"));
    EXPECT_NE(MenuState({"Process", "Measure point"}) & MF_CHECKED, 0);
    EXPECT_EQ(StatusPane(0), "Move the mouse for measuring points");
    const CString strMiddle = StatusPane(1);
    const int iAt = strMiddle.Find("Point: (");
    ASSERT_NE(iAt, -1) << strMiddle.GetString();
    const double lfMiddle = Number(strMiddle.Mid(iAt + 8));
    EXPECT_NEAR(lfMiddle, 10.0, 1.0) << strMiddle.GetString();
    EXPECT_NE(strMiddle.Find("nm, "), -1) << strMiddle.GetString();
    EXPECT_NE(strMiddle.Find("a.u.)"), -1) << strMiddle.GetString();

    CWnd* pView = ActiveView();
    ASSERT_NE(pView, nullptr);
    CRect client;
    pView->GetClientRect(&client);
    const POINT further{client.Width() * 3 / 4, client.Height() / 2};
    tour_input::MoveMouse(pView, &further);
    const CString strFurther = StatusPane(1);
    const int iFurther = strFurther.Find("Point: (");
    ASSERT_NE(iFurther, -1) << strFurther.GetString();
    EXPECT_GT(Number(strFurther.Mid(iFurther + 8)), lfMiddle + 2.0) << strFurther.GetString();

    ASSERT_TRUE(Menu("Process/Measure point"));
    EXPECT_EQ(MenuState({"Process", "Measure point"}) & MF_CHECKED, 0);
    EXPECT_EQ(StatusPane(1), "");
}

// The drawing settings of each kind's window: its bottom axis without its values draws another
// picture, and the curve keeps the choice; its derivative shows the axis as the curve did. Chosen
// again while the derivative shows, the values come back there and stay when the curve shows
// again.
TEST_F(CurveKindsProcessesTour, EachKindsDrawingSettingsTakeTheValuesOffItsAxisInItsPicture)
{
    ASSERT_TRUE(OpenEveryKind());
    for (const Kind_t& kind : KINDS)
    {
        SCOPED_TRACE(kind.pszKind);
        CMDIChildWnd* pWindow = WindowTitled(kind.pszFile);
        ASSERT_NE(pWindow, nullptr) << WindowTitles();
        ASSERT_NO_FATAL_FAILURE(TakeTheAxisValuesOff(pWindow));
        if (!kind.pszDerivative)
            continue;
        ASSERT_TRUE(Menu(std::vector<std::string>{"Display", kind.pszDerivative}));
        ASSERT_TRUE(FrontCurve()->IsDerivateState());
        EXPECT_FALSE(AxisValuesShown()) << "the derivative";
        ASSERT_TRUE(ShowAxisValues(true));
        EXPECT_TRUE(AxisValuesShown()) << "the derivative";
        ASSERT_TRUE(ToolBarButton(ID_CURVE_SHOW_NORMAL));
        ASSERT_TRUE(FrontCurve()->IsNormalState());
        EXPECT_TRUE(AxisValuesShown()) << "the curve again";
        EXPECT_NEAR(FrontCurve()->GetY(1, 20), Sweep(1, 20), 1e-12);
    }
}

// A curve of no kind takes the values off its axis from its own Drawing settings as well.
TEST_F(CurveKindsProcessesTour, ACurveOfNoKindsDrawingSettingsTakeTheValuesOffItsAxis)
{
    ASSERT_TRUE(tour_files::WriteGenericCurve(DataFolder() / "plain.gen.cur"));
    ASSERT_TRUE(Start({(DataFolder() / "plain.gen.cur").string()}));
    CMDIChildWnd* pWindow = WindowTitled("plain.gen.cur");
    ASSERT_NE(pWindow, nullptr) << WindowTitles();
    ASSERT_EQ(CensusWindow(ViewOf(pWindow)), "Analysis/IDR_CURVE");
    TakeTheAxisValuesOff(pWindow);
}

// The derivative settings chosen in each kind's window: ten points put the window [15, 20] round
// the last point, where the first sweep, 0.04 (X - 10) + 0.001 X^2, has the slope 0.04 + 0.001 x
// (15 + 20), and [0, 4] round the first, where it has 0.001 x 4; the histogram, which has no
// derivative, shows the choice when its dialog opens again.
TEST_F(CurveKindsProcessesTour, EachKindsDerivativeSettingsChooseTheWindowOfItsDerivative)
{
    ASSERT_TRUE(OpenEveryKind());
    for (const Kind_t& kind : KINDS)
    {
        SCOPED_TRACE(kind.pszKind);
        ASSERT_TRUE(Activate(kind.pszFile));
        ASSERT_TRUE(ChooseDerivativePoints("10"));
        if (!kind.pszDerivative)
        {
            OnDialog("Derivate Settings",
                     [](CTourControls& dialog)
                     {
                         EXPECT_TRUE(dialog.IsChecked(IDC_RADIO_DERIVATE_POINTS));
                         EXPECT_EQ(Number(dialog.GetText(IDC_EDIT_DERIVATE_POINTS)), 10.0);
                         EXPECT_TRUE(dialog.Press(IDCANCEL));
                     });
            ASSERT_TRUE(Menu("Settings/Derivate settings..."));
            continue;
        }
        ASSERT_TRUE(Menu(std::vector<std::string>{"Display", kind.pszDerivative}));
        ASSERT_NE(FrontCurve(), nullptr);
        ASSERT_TRUE(FrontCurve()->IsDerivateState()) << FrontCurve()->GetStateName().GetString();
        EXPECT_NEAR(FrontCurve()->GetY(0, 0), 0.001 * 4, 1e-9);
        EXPECT_NEAR(FrontCurve()->GetY(0, 20), 0.04 + 0.001 * (15 + 20), 1e-9);
    }
}

// A height histogram as a microscopist gets it, from an image's roughness analysis: the flat
// 64 x 64 image of 1 nm with its pits of 152 pixels in four intervals counts {152, 0, 0, 3944}
// events at X = 0, 0.25, 0.5 and 0.75 nm. Recalibrated with X' = 2 X - 0.5 and Y' = Y / 2, typed
// key by key, it stays a histogram of {76, 0, 0, 1972} events at X = -0.5 .. 1 nm; resampled to 7
// points it takes the halves between the intervals, the mean of their counts.
TEST_F(CurveKindsProcessesTour, AnImagesHeightHistogramIsRecalibratedAndResampledFromItsWindow)
{
    ASSERT_TRUE(tour_files::WritePitsImage(DataFolder() / "pits.stp"));
    ASSERT_TRUE(Start({(DataFolder() / "pits.stp").string()}));
    OnDialog("Roughness Analysis",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Type(IDC_ED_INTERVAL, "4"));
                 EXPECT_TRUE(dialog.Press(IDC_APPLY));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    const CCurve* pCounts = nullptr;
    CMDIChildWnd* pHistogram = nullptr;
    ASSERT_TRUE(OpensOneCurve("Process/Roughness Analysis...", &pCounts, &pHistogram));
    ASSERT_TRUE(pCounts->IsCurveHistogram());
    ASSERT_EQ(pCounts->GetNumberOfPoints(0), 4);

    ASSERT_TRUE(Activate(pHistogram));
    OnRecalibrate("2", "-0.5", "0.5", "0");
    const CCurve* pRecalibrated = nullptr;
    CMDIChildWnd* pNew = nullptr;
    ASSERT_TRUE(OpensOneCurve("Process/Recalibrate...", &pRecalibrated, &pNew));
    EXPECT_TRUE(pRecalibrated->IsCurveHistogram());
    EXPECT_EQ(pRecalibrated->GetXUnit(), CString("nm"));
    EXPECT_EQ(pRecalibrated->GetYUnit(), CString("events"));
    const double recalibrated[4] = {76.0, 0.0, 0.0, 1972.0};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(pRecalibrated->GetX(0, i), 0.5 * i - 0.5, 1e-9) << i;
        EXPECT_NEAR(pRecalibrated->GetY(0, i), recalibrated[i], 1e-9) << i;
    }
    CloseAll({pNew});

    ASSERT_TRUE(Activate(pHistogram));
    OnRedimension("4", "7");
    const CCurve* pResampled = nullptr;
    ASSERT_TRUE(OpensOneCurve("Process/Redimension", &pResampled, &pNew));
    ASSERT_EQ(pResampled->GetNumberOfPoints(0), 7);
    const double resampled[7] = {152.0, 76.0, 0.0, 0.0, 0.0, 1972.0, 3944.0};
    for (int j = 0; j < 7; ++j)
    {
        EXPECT_NEAR(pResampled->GetX(0, j), 0.125 * j, 1e-9) << j;
        EXPECT_NEAR(pResampled->GetY(0, j), resampled[j], 1e-9) << j;
    }
    EXPECT_EQ(pResampled->GetYUnit(), CString("events"));
    CloseAll({pNew});
}
