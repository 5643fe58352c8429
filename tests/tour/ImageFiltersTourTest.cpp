#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "data/Curve.h"
#include "data/ImageSTM.h"
#include "foundation/Measure.h"
#include "foundation/UnitTexts.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessagePump.h"
#include "process/FlattenPropertySheet.h"
#include "process/SimpleFlattenPage.h"
#include "resources/Resource.h"
#include "tour/ExpectedHeights.h"
#include "tour/TourControls.h"
#include "tour/TourFiles.h"
#include "tour/TourTest.h"
#include "view/CurveView.h"
#include "view/STMView.h"

namespace fs = std::filesystem;

namespace
{
// An image made from a formula: its size, its lateral amplitudes, the heights and their unit.
struct Formula_t
{
    const char* pszName;
    int rows;
    int columns;
    CMeasure xAmplitude;
    CMeasure yAmplitude;
    std::function<double(int, int)> height;
    const char* pszZUnit = "nm";
};

// The image window's filters run from the Process menu on images made from formulas, and their
// results read from the windows they open.
class ImageFiltersTour : public TourTest
{
protected:
    fs::path PathOf(const Formula_t& formula) const
    {
        return DataFolder() / (std::string(formula.pszName) + ".stp");
    }
    ::testing::AssertionResult Write(const Formula_t& formula) const
    {
        if (!tour_files::WriteHeightsImage(PathOf(formula),
                                           {formula.rows, formula.columns, formula.xAmplitude,
                                            formula.yAmplitude, formula.height, formula.pszZUnit}))
            return ::testing::AssertionFailure() << PathOf(formula) << " could not be written";
        return ::testing::AssertionSuccess();
    }
    // The images written and opened together, the last one in front.
    ::testing::AssertionResult Open(const std::vector<Formula_t>& arrFormulas)
    {
        std::vector<std::string> arrPaths;
        for (const Formula_t& formula : arrFormulas)
        {
            if (::testing::AssertionResult written = Write(formula); !written)
                return written;
            arrPaths.push_back(PathOf(formula).string());
        }
        return Start(arrPaths);
    }
    // On the Simple Flatten page of the sheet: subtract by columns with offsets, after the clicks
    // the page takes first, and wait while the sheet works out its preview.
    static void FlattenColumnOffsets(CTourControls& sheet, std::initializer_list<UINT> firstClicks,
                                     CFlattenPropertySheet** ppSheet)
    {
        auto* pSheet = dynamic_cast<CFlattenPropertySheet*>(sheet.GetWindow());
        ASSERT_TRUE(pSheet && pSheet->GetSimplePage());
        ASSERT_TRUE(ClickTab(pSheet, "Simple Flatten"));
        const CTourControls page(pSheet->GetSimplePage(), "the simple page");
        for (const UINT nClick : firstClicks)
            EXPECT_TRUE(page.Press(nClick));
        EXPECT_TRUE(page.Press(IDC_RADIO_DIRECTION_COLUMNS));
        EXPECT_TRUE(page.Press(IDC_SUBTRACT_OFFSET));
        EXPECT_TRUE(PumpMessagesUntil([pSheet] { return !pSheet->IsProcessing(); }, WAIT_BOUND_MS));
        *ppSheet = pSheet;
    }
    static CImageSTM* ImageOf(CWnd* pWindow)
    {
        auto* pView = dynamic_cast<CSTMView*>(ViewOf(pWindow));
        return pView ? pView->GetImage() : nullptr;
    }
    static std::vector<double> Heights(const CImageSTM& image)
    {
        std::vector<double> arrHeights;
        for (int r = 0; r < image.GetRows(); ++r)
            for (int c = 0; c < image.GetColumns(); ++c)
                arrHeights.push_back(image.m_mxData[r][c]);
        return arrHeights;
    }
    // The command run on the image of that name, its dialog (when it has one) answered by the
    // handler; it must open one new window in front and leave the image as it was. The new
    // window's image.
    ::testing::AssertionResult RunOn(const char* pszName, const std::string& strMenu, CImageSTM** ppResult,
                                     const char* pszDialog = nullptr,
                                     std::function<void(CTourControls&)> handler = {})
    {
        CMDIChildWnd* pWindow = WindowTitled(pszName);
        CImageSTM* pSource = ImageOf(pWindow);
        if (!pSource)
            return ::testing::AssertionFailure() << "no image window " << pszName << ": " << WindowTitles();
        if (::testing::AssertionResult active = Activate(pWindow); !active)
            return active;
        const std::vector<double> arrBefore = Heights(*pSource);
        if (pszDialog)
            OnDialog(pszDialog, std::move(handler));
        if (::testing::AssertionResult opened = MenuOpensAWindow(strMenu, strMenu); !opened)
            return opened;
        if (Heights(*pSource) != arrBefore)
            return ::testing::AssertionFailure() << strMenu << " changed the image " << pszName;
        *ppResult = ImageOf(ActiveWindow());
        if (!*ppResult)
            return ::testing::AssertionFailure() << strMenu << " opened no image: " << WindowTitles();
        return ::testing::AssertionSuccess();
    }
    // Two images of 8 rows x 6 columns for the commands that process the images the user chooses.
    static const std::vector<Formula_t>& ChosenImages()
    {
        static const std::vector<Formula_t> s_formulas = {
            {"steep", 8, 6, CMeasure(6.0, "nm"), CMeasure(8.0, "nm"),
             [](int r, int c) { return 10.0 * r + c; }},
            {"gentle", 8, 6, CMeasure(6.0, "nm"), CMeasure(8.0, "nm"),
             [](int r, int c) { return r * r + 2.0 * c; }},
        };
        return s_formulas;
    }
    // The command run on both of those images, chosen in the selection, its dialog answered by the
    // handler: one result must open for each, holding the heights expected of its formula, and
    // the images shown stay as they were.
    void ExpectEachChosenImageProcessed(const std::string& strMenu, const char* pszDialog,
                                        std::function<void(CTourControls&)> handler,
                                        const std::function<double(const Formula_t&, int, int)>& expected)
    {
        const std::vector<Formula_t>& arrFormulas = ChosenImages();
        ASSERT_TRUE(Open(arrFormulas));
        std::vector<std::vector<double>> arrBefore;
        for (const Formula_t& formula : arrFormulas)
        {
            const CImageSTM* pImage = ImageOf(WindowTitled(formula.pszName));
            ASSERT_NE(pImage, nullptr) << WindowTitles();
            arrBefore.push_back(Heights(*pImage));
        }
        const std::vector<CMDIChildWnd*> arrShown = Windows();
        // The front image is chosen already; the other is added.
        OnDialog("SPM IMAGE Selection",
                 [](CTourControls& dialog)
                 {
                     EXPECT_TRUE(dialog.Press(IDC_T2));
                     EXPECT_TRUE(dialog.Press(IDOK));
                 });
        OnDialog(pszDialog, std::move(handler));
        ASSERT_TRUE(Menu(strMenu));
        ASSERT_EQ(Windows().size(), arrShown.size() + arrFormulas.size()) << WindowTitles();
        for (size_t i = 0; i < arrFormulas.size(); ++i)
        {
            const Formula_t& formula = arrFormulas[i];
            SCOPED_TRACE(formula.pszName);
            EXPECT_EQ(Heights(*ImageOf(WindowTitled(formula.pszName))), arrBefore[i]);
            const CImageSTM* pResult = nullptr;
            for (CMDIChildWnd* pWindow : Windows())
                if (std::find(arrShown.begin(), arrShown.end(), pWindow) == arrShown.end() &&
                    Title(pWindow).Find(formula.pszName) != -1)
                    pResult = ImageOf(pWindow);
            ASSERT_NE(pResult, nullptr) << WindowTitles();
            std::vector<ExpectedHeight_t> arrExpected;
            for (int r = 0; r < formula.rows; ++r)
                for (int c = 0; c < formula.columns; ++c)
                    arrExpected.push_back({r, c, expected(formula, r, c)});
            ExpectHeights(*pResult, arrExpected, 1e-12);
        }
    }
};
} // namespace

// The cosine of z = c^2 + 2 r takes the differences to the next row and column in pixels per Z
// unit: over 16 nm of 8 columns and 6 nm of 6 rows a = 1 x 2 and b = 0.5 (2c + 1), so a pixel is
// 1 / (5 + (c + 0.5)^2). Lateral sizes in volts cannot be set against nanometres: both scales are
// then 1, b = 2c + 1, and the unit is "a.u.". The last column repeats the one before it and the
// last row the row below it.
TEST_F(ImageFiltersTour, TheCosineOfATiltedSurfaceIsTheSquaredCosineOfItsSlopeInTheImagesScales)
{
    const auto height = [](int r, int c) { return static_cast<double>(c * c + 2 * r); };
    ASSERT_TRUE(Open({{"tiltnm", 6, 8, CMeasure(16.0, "nm"), CMeasure(6.0, "nm"), height},
                      {"tiltvolts", 6, 8, CMeasure(16.0, "V"), CMeasure(6.0, "nm"), height}}));
    struct Case_t
    {
        const char* pszName;
        std::function<double(int)> value;
        const char* pszUnit;
    };
    const std::vector<Case_t> arrCases = {
        {"tiltnm", [](int c) { return 1.0 / (5.0 + (c + 0.5) * (c + 0.5)); }, "Adimensional"},
        {"tiltvolts", [](int c) { return 1.0 / (5.0 + (2.0 * c + 1) * (2.0 * c + 1)); }, "a.u."},
    };
    for (const Case_t& test : arrCases)
    {
        SCOPED_TRACE(test.pszName);
        CImageSTM* pResult = nullptr;
        ASSERT_TRUE(RunOn(test.pszName, "Process/Filter/Cosine", &pResult));
        std::vector<ExpectedHeight_t> arrExpected;
        for (int r : {0, 2, 4, 5})
            for (int c : {0, 3, 6, 7})
                arrExpected.push_back({r, c, test.value(c == 7 ? 6 : c)});
        ExpectHeights(*pResult, arrExpected, 1e-12);
        EXPECT_STREQ(pResult->GetZUnit().GetString(), test.pszUnit);
        EXPECT_NEAR(pResult->GetMaximum(), test.value(0), 1e-12);
        EXPECT_NEAR(pResult->GetMinimum(), test.value(6), 1e-12);
    }
}

// The quick derivative of z = c^2 over 32 columns a nanometre apart pairs column k with the X of
// column 31 - k, so the slopes are negative: a line through points k ... k + 3 has the slope
// -(2k + 3); the last four points take the two-point difference -(2k + 1), and the last one
// repeats the one before it.
TEST_F(ImageFiltersTour, TheQuickDerivativeOfAParabolaFitsFourPointsAndEndsOnTwoPointDifferences)
{
    ASSERT_TRUE(Open({{"parabola", 4, 32, CMeasure(31.0, "nm"), CMeasure(4.0, "nm"),
                       [](int, int c) { return static_cast<double>(c * c); }}}));
    CImageSTM* pResult = nullptr;
    ASSERT_TRUE(RunOn("parabola", "Process/Filter/Derivative", &pResult));
    std::vector<ExpectedHeight_t> arrExpected;
    for (int r : {0, 3})
    {
        arrExpected.push_back({r, 0, -3.0});
        arrExpected.push_back({r, 10, -23.0});
        arrExpected.push_back({r, 27, -57.0}); // the last four-point line: 27 ... 30
        arrExpected.push_back({r, 28, -57.0}); // two points from here on
        arrExpected.push_back({r, 30, -61.0});
        arrExpected.push_back({r, 31, -61.0});
    }
    ExpectHeights(*pResult, arrExpected, 1e-9);
    EXPECT_NEAR(pResult->GetMinimum(), -61.0, 1e-9);
    EXPECT_NEAR(pResult->GetMaximum(), -3.0, 1e-9);
}

// The radial average of a 16 x 16 image over 16 nm has ceil(sqrt(8^2 + 8^2)) = 12 points a
// nanometre apart: the centre pixel's 7 first, then the ring of ones around it at radius 1, and
// zeros from radius 3 on, where every rounded point of the circle lies two pixels or more away.
TEST_F(ImageFiltersTour, TheRadialAverageStartsAtTheCentrePixelAndAveragesEachCircleAroundIt)
{
    ASSERT_TRUE(Open({{"spot", 16, 16, CMeasure(16.0, "nm"), CMeasure(16.0, "nm"),
                       [](int r, int c)
                       {
                           if (r == 8 && c == 8)
                               return 7.0;
                           return std::abs(r - 8) <= 1 && std::abs(c - 8) <= 1 ? 1.0 : 0.0;
                       }}}));
    ASSERT_TRUE(MenuOpensAWindow("Process/Filter/Radial average", "the radial average"));
    auto* pView = dynamic_cast<CCurveView*>(ActiveView());
    ASSERT_NE(pView, nullptr) << WindowTitles();
    const CCurve* pCurve = pView->GetCurve();
    ASSERT_NE(pCurve, nullptr);
    const std::string strTitle = pCurve->GetTitle().GetString();
    // Titled from the image's name, as the program's other results are, not from its path.
    EXPECT_EQ(strTitle.rfind("Radial average from spot :", 0), 0U) << strTitle;
    EXPECT_EQ(Title(ActiveWindow()).Find(PathText(DataFolder())), -1) << Title(ActiveWindow()).GetString();
    ASSERT_EQ(pCurve->GetNumberOfPoints(0), 12);
    EXPECT_STREQ(pCurve->GetXUnit().GetString(), "nm");
    EXPECT_STREQ(pCurve->GetYUnit().GetString(), "nm");
    for (int i = 0; i < 12; ++i)
        EXPECT_NEAR(pCurve->GetX(0, i), i, 1e-9) << "point " << i;
    EXPECT_DOUBLE_EQ(pCurve->GetY(0, 0), 7.0);
    EXPECT_DOUBLE_EQ(pCurve->GetY(0, 1), 1.0);
    EXPECT_GT(pCurve->GetY(0, 2), 0.0);
    EXPECT_LT(pCurve->GetY(0, 2), 1.0);
    for (int i = 3; i < 12; ++i)
        EXPECT_DOUBLE_EQ(pCurve->GetY(0, i), 0.0) << "point " << i;
}

// Lines are counted from the top of the image as shown, where the last matrix row is: on 8 rows
// of z = 10 r + c, two lines from displayed line 5 are rows 1 and 2, blended from row 0 (c) to
// row 3 (30 + c) in steps of a half, so c and 15 + c; three lines from line 2 set to zero in
// columns 1 and 2 are rows 3 ... 5 there. A block set up after the last Apply is not in the
// result, and the image shown stays as it was.
TEST_F(ImageFiltersTour, RemoveLinesRepairsTheAppliedBlocksCountedFromTheTopOfTheImage)
{
    const auto height = [](int r, int c) { return 10.0 * r + c; };
    ASSERT_TRUE(Open({{"glitch", 8, 6, CMeasure(6.0, "nm"), CMeasure(8.0, "nm"), height}}));
    const auto answer = [](CTourControls& dialog)
    {
        EXPECT_TRUE(dialog.IsChecked(IDC_RADIO_REMOVE_LINES_AVERAGE));
        EXPECT_EQ(dialog.GetText(IDC_EDIT_REMOVE_LINES_NUMBER_OF_COLS), "6");
        EXPECT_TRUE(dialog.Type(IDC_EDIT_REMOVE_LINES_NUMBER_OF_LINES, "2"));
        EXPECT_TRUE(dialog.Type(IDC_EDIT_REMOVE_LINES_FIRST_LINE, "5"));
        EXPECT_TRUE(dialog.Press(IDC_BUTTON_REMOVE_LINES_APPLY));
        EXPECT_TRUE(dialog.IsEnabled(IDC_BUTTON_PREVIOUS));
        EXPECT_TRUE(dialog.Press(IDC_RADIO_REMOVE_LINES_SET_ZERO));
        EXPECT_TRUE(dialog.Type(IDC_EDIT_REMOVE_LINES_NUMBER_OF_LINES, "3"));
        EXPECT_TRUE(dialog.Type(IDC_EDIT_REMOVE_LINES_FIRST_LINE, "2"));
        EXPECT_TRUE(dialog.Type(IDC_EDIT_REMOVE_LINES_NUMBER_OF_COLS, "2"));
        EXPECT_TRUE(dialog.Type(IDC_EDIT_REMOVE_LINES_FIRST_COL, "1"));
        EXPECT_TRUE(dialog.Press(IDC_BUTTON_REMOVE_LINES_APPLY));
        // Set up but never applied.
        EXPECT_TRUE(dialog.Type(IDC_EDIT_REMOVE_LINES_FIRST_LINE, "0"));
        EXPECT_TRUE(dialog.Press(ID_OK));
    };
    CImageSTM* pResult = nullptr;
    ASSERT_TRUE(RunOn("glitch", "Process/Filter/Remove Lines...", &pResult, "Remove Lines", answer));
    std::vector<ExpectedHeight_t> arrExpected;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 6; ++c)
        {
            double value = height(r, c);
            if (r == 1)
                value = c;
            else if (r == 2)
                value = 15.0 + c;
            else if (r >= 3 && r <= 5 && (c == 1 || c == 2))
                value = 0.0;
            arrExpected.push_back({r, c, value});
        }
    ExpectHeights(*pResult, arrExpected, 1e-12);
}

// Popcorn on a flat image of ones with one spike of 100 among its 64 points. Global: the mean is
// 163 / 64, and the spike, far beyond three deviations, becomes that mean cut to the integer 2; a
// second Go takes that 2 (now beyond the deviations of the cleaner image) to 1, and Undo brings the
// 2 back with its count. Local, over tiles of 4 columns x 1 row with a cutoff of 1: the spike's
// tile holds three ones within a deviation of its mean and the spike beyond it, so the spike
// becomes their mean 1; the flat tiles have no spread and keep every value.
TEST_F(ImageFiltersTour, PopcornReplacesASpikeByTheMeanOfTheImageOrOfItsTile)
{
    const auto height = [](int r, int c) { return r == 3 && c == 4 ? 100.0 : 1.0; };
    ASSERT_TRUE(Open({{"spikes", 8, 8, CMeasure(8.0, "nm"), CMeasure(8.0, "nm"), height}}));
    struct Case_t
    {
        const char* pszWhat;
        std::function<void(CTourControls&)> steps;
        double lfSpike;
    };
    const std::vector<Case_t> arrCases = {
        {"global, two steps and one undone",
         [](CTourControls& dialog)
         {
             EXPECT_TRUE(dialog.Press(IDC_RADIO_CORRGLOBAL));
             EXPECT_FALSE(dialog.IsEnabled(IDC_EDIT_WINDOW));
             EXPECT_FALSE(dialog.IsEnabled(IDC_COMBO_APPLYTO));
             EXPECT_TRUE(dialog.Press(IDC_BUTTON_GO));
             EXPECT_EQ(dialog.GetText(IDC_STATICVAR_NUMBER), "1 ");
             EXPECT_TRUE(dialog.Press(IDC_BUTTON_GO));
             EXPECT_EQ(dialog.GetText(IDC_STATICVAR_NUMBER), "1 ");
             EXPECT_TRUE(dialog.Press(IDC_BUTTON_UNDO));
             EXPECT_EQ(dialog.GetText(IDC_STATICVAR_NUMBER), "1 ");
         },
         2.0},
        {"local along X",
         [](CTourControls& dialog)
         {
             EXPECT_TRUE(dialog.IsChecked(IDC_RADIO_CORRLOCAL));
             EXPECT_TRUE(dialog.Choose(IDC_COMBO_APPLYTO, "X"));
             EXPECT_TRUE(dialog.Type(IDC_EDIT_WINDOW, "4"));
             EXPECT_TRUE(dialog.Type(IDC_EDIT_CUTTOFF, "1"));
             EXPECT_TRUE(dialog.Press(IDC_BUTTON_GO));
             EXPECT_EQ(dialog.GetText(IDC_STATICVAR_NUMBER), "1 ");
         },
         1.0},
    };
    for (const Case_t& test : arrCases)
    {
        SCOPED_TRACE(test.pszWhat);
        const auto answer = [&test](CTourControls& dialog)
        {
            test.steps(dialog);
            EXPECT_TRUE(dialog.Press(IDC_BUTTON_POPCORN_OK));
        };
        CImageSTM* pResult = nullptr;
        ASSERT_TRUE(RunOn("spikes", "Process/Filter/Popcorn...", &pResult, "Filtering: Popcorn", answer));
        std::vector<ExpectedHeight_t> arrExpected;
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c)
                arrExpected.push_back({r, c, r == 3 && c == 4 ? test.lfSpike : 1.0});
        ExpectHeights(*pResult, arrExpected, 1e-12);
    }
}

// The defaults (one line, the top one as shown, every column, blended) repair the last matrix row
// from the row below it, in each chosen image.
TEST_F(ImageFiltersTour, MultipleRemoveLinesRepairsTheTopLineOfEachChosenImage)
{
    ExpectEachChosenImageProcessed(
        "Process/Filter/Multiple Remove Lines...", "Remove Lines",
        [](CTourControls& dialog)
        {
            EXPECT_TRUE(dialog.Press(IDC_BUTTON_REMOVE_LINES_APPLY));
            EXPECT_TRUE(dialog.Press(ID_OK));
        },
        [](const Formula_t& formula, int r, int c) { return formula.height(r == 7 ? 6 : r, c); });
}

// The simple flatten by columns, subtracting offsets, takes from each column of each chosen image
// its mean over the 8 rows: 10 r + c loses 35 + c, r^2 + 2c loses 17.5 + 2c.
TEST_F(ImageFiltersTour, MultipleFlattenTakesEachColumnsMeanFromEachChosenImage)
{
    ExpectEachChosenImageProcessed(
        "Process/Filter/Multiple Flatten...", "Multiple flatten filter",
        [](CTourControls& sheet)
        {
            CFlattenPropertySheet* pSheet = nullptr;
            ASSERT_NO_FATAL_FAILURE(FlattenColumnOffsets(sheet, {IDC_SUBTRACT_LINE}, &pSheet));
            EXPECT_TRUE(sheet.Press(IDOK));
        },
        [](const Formula_t& formula, int r, int c)
        {
            double mean = 0.0;
            for (int k = 0; k < formula.rows; ++k)
                mean += formula.height(k, c) / formula.rows;
            return formula.height(r, c) - mean;
        });
}

// Apply in the sheet for several images opens each result at once and leaves the sheet open, beside
// a Help button; Cancel then closes it without opening a second set.
TEST_F(ImageFiltersTour, MultipleFlattensApplyOpensEachResultAndKeepsTheSheetOpen)
{
    ExpectEachChosenImageProcessed(
        "Process/Filter/Multiple Flatten...", "Multiple flatten filter",
        [](CTourControls& sheet)
        {
            CFlattenPropertySheet* pSheet = nullptr;
            ASSERT_NO_FATAL_FAILURE(FlattenColumnOffsets(sheet, {}, &pSheet));
            EXPECT_TRUE(sheet.IsEnabled(IDHELP));
            EXPECT_TRUE(sheet.Press(CFlattenPropertySheet::ID_APPLY_NOW));
            EXPECT_TRUE(pSheet->GetSafeHwnd() && pSheet->IsWindowVisible()) << "the sheet stays open";
            EXPECT_TRUE(sheet.Press(IDCANCEL));
        },
        [](const Formula_t& formula, int r, int c)
        {
            double mean = 0.0;
            for (int k = 0; k < formula.rows; ++k)
                mean += formula.height(k, c) / formula.rows;
            return formula.height(r, c) - mean;
        });
}

// Merge adds the images in the unit of the first: 10 r c in angstroms counts as r c nanometres, so
// with the factors -1 and 1 the sum over r + c in nanometres is r c - r - c.
TEST_F(ImageFiltersTour, MergeAddsTheChosenImageInTheFirstImagesUnitWithTheFactorsTyped)
{
    ASSERT_TRUE(Open({{"angstroms", 4, 5, CMeasure(5.0, "nm"), CMeasure(4.0, "nm"),
                       [](int r, int c) { return 10.0 * r * c; }, UNIT_TEXT_ANGSTROM},
                      {"nanometres", 4, 5, CMeasure(5.0, "nm"), CMeasure(4.0, "nm"),
                       [](int r, int c) { return static_cast<double>(r + c); }}}));
    CString strChosen;
    const auto answer = [this, &strChosen](CTourControls& dialog)
    {
        EXPECT_TRUE(dialog.IsChecked(IDC_RD_OR));
        EXPECT_FALSE(dialog.IsEnabled(IDC_APPLY));
        OnDialog("SPM IMAGE Selection",
                 [](CTourControls& selection) { EXPECT_TRUE(selection.Press(IDC_T2)); });
        EXPECT_TRUE(dialog.Press(IDC_CHOOSE2));
        strChosen = dialog.GetText(IDC_ED2);
        EXPECT_TRUE(dialog.IsEnabled(IDC_APPLY));
        EXPECT_TRUE(dialog.Type(IDC_ED_FACTOR1, "-1"));
        EXPECT_TRUE(dialog.Press(IDC_APPLY));
        EXPECT_TRUE(dialog.Press(IDC_BUTTON_MERGE_OK));
    };
    CImageSTM* pResult = nullptr;
    ASSERT_TRUE(RunOn("nanometres", "Process/Filter/Merge...", &pResult, "Merge", answer));
    EXPECT_NE(strChosen.Find("angstroms"), -1) << strChosen.GetString();
    std::vector<ExpectedHeight_t> arrExpected;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c)
            arrExpected.push_back({r, c, static_cast<double>(r * c - r - c)});
    ExpectHeights(*pResult, arrExpected, 1e-5);
    EXPECT_STREQ(pResult->GetZUnit().GetString(), "nm");
}

// A session saved from an image window keeps its images, the one made there by the cosine too:
// opened again from an image window, it closes what is open and shows the same images, each with
// the heights it had.
TEST_F(ImageFiltersTour, ASessionSavedAndOpenedFromAnImageWindowBringsBackEachImageWithItsHeights)
{
    ASSERT_TRUE(Open(ChosenImages()));
    CImageSTM* pCosine = nullptr;
    ASSERT_TRUE(RunOn("steep", "Process/Filter/Cosine", &pCosine));
    const auto shownHeights = [this]
    {
        std::vector<std::vector<double>> arrShown;
        for (CMDIChildWnd* pWindow : Windows())
            if (const CImageSTM* pImage = ImageOf(pWindow))
                arrShown.push_back(Heights(*pImage));
        std::sort(arrShown.begin(), arrShown.end());
        return arrShown;
    };
    const std::vector<std::vector<double>> arrSaved = shownHeights();
    ASSERT_EQ(arrSaved.size(), 3U) << WindowTitles();

    const fs::path session = DataFolder() / "bench.zolt";
    ASSERT_TRUE(Activate(WindowTitled("gentle")));
    OnFileDialog(PathText(session));
    ASSERT_TRUE(Menu("File/Save Session..."));
    ASSERT_TRUE(fs::exists(session)) << "Save Session wrote nothing";
    EXPECT_TRUE(fs::is_directory(DataFolder() / "bench_files"));

    ASSERT_TRUE(Activate(WindowTitled("steep")));
    OnFileDialog(PathText(session));
    ASSERT_TRUE(Menu("File/Open Session..."));
    // Three images, not six: those shown were closed first.
    EXPECT_EQ(shownHeights(), arrSaved) << WindowTitles();
}

// Merge XYZ redraws Z on the grid the measured positions span. The positions X = c and Y = r of a
// 5 x 5 scan, smoothed, lose their edges (1, 1, 2, 3, 3) and, stretched over the 4 pixels, read
// 0, 0, 2, 4, 4; sampled every half pixel, output column 0 takes Z's columns 0, 1, 1, columns 1
// and 2 take column 2, column 3 column 3, and column 4 columns 3 and 4; rows likewise. On
// Z = 10 r + c each output pixel is so 10 m(row) + m(column), m = 2/3, 2, 2, 3, 3.5.
TEST_F(ImageFiltersTour, MergeXYZRedrawsTheHeightsOnTheGridThePositionImagesSpan)
{
    ASSERT_TRUE(Open({{"xpos", 5, 5, CMeasure(5.0, "nm"), CMeasure(5.0, "nm"),
                       [](int, int c) { return static_cast<double>(c); }},
                      {"ypos", 5, 5, CMeasure(5.0, "nm"), CMeasure(5.0, "nm"),
                       [](int r, int) { return static_cast<double>(r); }},
                      {"height", 5, 5, CMeasure(5.0, "nm"), CMeasure(5.0, "nm"),
                       [](int r, int c) { return 10.0 * r + c; }}}));
    CString strX;
    CString strY;
    const auto answer = [this, &strX, &strY](CTourControls& dialog)
    {
        EXPECT_FALSE(dialog.IsEnabled(IDC_APPLY));
        OnDialog("SPM IMAGE Selection",
                 [](CTourControls& selection) { EXPECT_TRUE(selection.Press(IDC_T2)); });
        EXPECT_TRUE(dialog.Press(IDC_CHOOSE2));
        OnDialog("SPM IMAGE Selection",
                 [](CTourControls& selection) { EXPECT_TRUE(selection.Press(IDC_T3)); });
        EXPECT_TRUE(dialog.Press(IDC_CHOOSE3));
        strX = dialog.GetText(IDC_ED2);
        strY = dialog.GetText(IDC_ED3);
        EXPECT_TRUE(dialog.Press(IDC_APPLY));
        EXPECT_TRUE(dialog.Press(IDC_BUTTON_MERGE_OK));
    };
    CImageSTM* pResult = nullptr;
    ASSERT_TRUE(RunOn("height", "Process/Filter/Merge XYZ...", &pResult, "Merge XYZ", answer));
    EXPECT_NE(strX.Find("xpos"), -1) << strX.GetString();
    EXPECT_NE(strY.Find("ypos"), -1) << strY.GetString();
    const double m[5] = {2.0 / 3.0, 2.0, 2.0, 3.0, 3.5};
    std::vector<ExpectedHeight_t> arrExpected;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            arrExpected.push_back({r, c, 10.0 * m[r] + m[c]});
    ExpectHeights(*pResult, arrExpected, 1e-9);
}

// Align Images on two scans of one bump, the second taken 3 columns and 2 rows further on: aligned
// on the first image, both come out with the bump at the same pixel.
TEST_F(ImageFiltersTour, AlignImagesPutsTheBumpOfEachChosenImageOnTheSamePixel)
{
    const auto bump = [](int r0, int c0) {
        return [r0, c0](int r, int c) { return std::abs(r - r0) <= 1 && std::abs(c - c0) <= 1 ? 10.0 : 0.0; };
    };
    ASSERT_TRUE(Open({{"later", 16, 16, CMeasure(16.0, "nm"), CMeasure(16.0, "nm"), bump(8, 9)},
                      {"earlier", 16, 16, CMeasure(16.0, "nm"), CMeasure(16.0, "nm"), bump(6, 6)}}));
    const std::vector<CMDIChildWnd*> arrShown = Windows();
    ASSERT_TRUE(Activate(WindowTitled("earlier")));
    OnDialog("Align Images",
             [this](CTourControls& dialog)
             {
                 EXPECT_FALSE(dialog.IsEnabled(IDOK));
                 OnDialog("SPM IMAGE Selection",
                          [](CTourControls& selection)
                          {
                              EXPECT_TRUE(selection.Press(IDC_T2));
                              EXPECT_TRUE(selection.Press(IDOK));
                          });
                 EXPECT_TRUE(dialog.Press(IDC_SELECT_IMAGES));
                 EXPECT_FALSE(dialog.IsEnabled(IDC_SELECT_IMAGES));
                 EXPECT_TRUE(dialog.Press(IDC_MOVIE_DRIFT_CORRECTION_FIRST_FRAME));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Process/Filter/Align Images..."));
    std::vector<std::pair<int, int>> arrPeaks;
    for (CMDIChildWnd* pWindow : Windows())
    {
        if (std::find(arrShown.begin(), arrShown.end(), pWindow) != arrShown.end())
            continue;
        const CImageSTM* pImage = ImageOf(pWindow);
        ASSERT_NE(pImage, nullptr) << WindowTitles();
        // The middle of the bump: the pixel of the largest sum over its 3 x 3 neighbourhood.
        std::pair<int, int> peak = {-1, -1};
        double lfBest = -1.0;
        for (int r = 1; r + 1 < pImage->GetRows(); ++r)
            for (int c = 1; c + 1 < pImage->GetColumns(); ++c)
            {
                double lfSum = 0.0;
                for (int dr = -1; dr <= 1; ++dr)
                    for (int dc = -1; dc <= 1; ++dc)
                        lfSum += pImage->m_mxData[r + dr][c + dc];
                if (lfSum > lfBest + 1e-9)
                {
                    lfBest = lfSum;
                    peak = {r, c};
                }
            }
        arrPeaks.push_back(peak);
    }
    ASSERT_EQ(arrPeaks.size(), 2U) << WindowTitles();
    EXPECT_EQ(arrPeaks[0], arrPeaks[1]) << WindowTitles();
}
