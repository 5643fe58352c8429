#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "data/ImageSTM.h"
#include "foundation/ImageHeader.h"
#include "foundation/Measure.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/PropertySheet.h"
#include "process/ButtonPWTDraw.h"
#include "process/FlattenPropertySheet.h"
#include "process/PathsFlattenPage.h"
#include "process/RegionsFlattenPage.h"
#include "resources/Resource.h"
#include "tour/ExpectedHeights.h"
#include "tour/TourControls.h"
#include "tour/TourFiles.h"
#include "tour/TourTest.h"
#include "view/STMView.h"

namespace fs = std::filesystem;

namespace
{
// The numbers the image window's processes give on images made from formulas, read from the
// windows they open, and what their dialogs' Cancel leaves.
class ImageResultsTour : public TourTest
{
protected:
    // A native image of rows x columns points, a nanometre a point, of the heights in the unit.
    ::testing::AssertionResult WriteImage(const char* pszName, int rows, int columns, const char* pszUnit,
                                          const std::function<double(int, int)>& height,
                                          const char* pszChannel = nullptr)
    {
        const fs::path path = DataFolder() / (std::string(pszName) + ".stp");
        if (!tour_files::WriteHeightsImage(path, {rows, columns, CMeasure(columns, "nm"),
                                                  CMeasure(rows, "nm"), height, pszUnit, 0.0, pszChannel}))
            return ::testing::AssertionFailure() << path << " could not be written";
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult StartWith(const char* pszName)
    {
        return Start({(DataFolder() / (std::string(pszName) + ".stp")).string()});
    }
    // The image written and opened by itself: its window and image, its heights before anything is
    // done to it, and how many windows the program then shows.
    struct Opened_t
    {
        CMDIChildWnd* pWindow = nullptr;
        const CImageSTM* pSource = nullptr;
        std::vector<double> arrBefore;
        size_t nWindows = 0;
    };
    ::testing::AssertionResult Open(const char* pszName, int rows, int columns, const char* pszUnit,
                                    const std::function<double(int, int)>& height, Opened_t* pOpened)
    {
        if (::testing::AssertionResult written = WriteImage(pszName, rows, columns, pszUnit, height);
            !written)
            return written;
        if (::testing::AssertionResult started = StartWith(pszName); !started)
            return started;
        pOpened->pWindow = ActiveWindow();
        pOpened->pSource = ImageOf(pOpened->pWindow);
        if (!pOpened->pSource)
            return ::testing::AssertionFailure() << pszName << " shows no image";
        pOpened->arrBefore = Heights(*pOpened->pSource);
        pOpened->nWindows = Windows().size();
        return ::testing::AssertionSuccess();
    }
    static CImageSTM* ImageOf(CWnd* pWindow)
    {
        auto* pView = dynamic_cast<CSTMView*>(ViewOf(pWindow));
        return pView ? pView->GetImage() : nullptr;
    }
    // The heights of the image, to show later that a dialog left them as they were.
    static std::vector<double> Heights(const CImageSTM& image)
    {
        std::vector<double> arrHeights;
        for (int r = 0; r < image.GetRows(); ++r)
            for (int c = 0; c < image.GetColumns(); ++c)
                arrHeights.push_back(image.m_mxData[r][c]);
        return arrHeights;
    }
};
} // namespace

// The derivative over a window of 5 points fits a line to each window: on heights c^2 of a
// nanometre a column, the slope is that of the parabola at the window's middle, taken along the
// columns from the last one (so it is negative). Cancel opens nothing and keeps the accepted mode.
TEST_F(ImageResultsTour, TheDerivativeOverFivePointsOfAParabolaIsItsSlopeAtEachWindowsMiddle)
{
    Opened_t opened;
    ASSERT_TRUE(Open(
        "parabola", 8, 32, "nm", [](int, int c) { return static_cast<double>(c * c); }, &opened));

    OnDialog("Derivative Advanced",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Press(IDC_DERIVATE_SETTINGS_POINTS));
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_DERIVATESETTINGS_POINTS, "5"));
                 EXPECT_TRUE(dialog.Press(ID_DERIVATE_SETTINGS_OK));
             });
    ASSERT_TRUE(Menu("Process/Filter/Derivative Advanced..."));
    ASSERT_EQ(Windows().size(), opened.nWindows + 1) << WindowTitles();
    const CImageSTM* pResult = ImageOf(WindowTitled("derivate"));
    ASSERT_NE(pResult, nullptr) << WindowTitles();
    // Column c is point 31 - c of the fit; its window holds points 29 - c ... 33 - c, held to the
    // row, and the slope of (31 - m)^2 at the window's middle m is -2 (31 - m).
    std::vector<ExpectedHeight_t> arrCases;
    for (int r : {0, 7})
    {
        arrCases.push_back({r, 16, -32.0}); // window 13 ... 17
        arrCases.push_back({r, 2, -4.0});   // window 27 ... 31
        arrCases.push_back({r, 1, -3.0});   // window 28 ... 31
        arrCases.push_back({r, 0, -2.0});   // window 29 ... 31
        arrCases.push_back({r, 30, -59.0}); // window 0 ... 3
        arrCases.push_back({r, 31, -60.0}); // window 0 ... 2
    }
    ExpectHeights(*pResult, arrCases, 1e-9);
    EXPECT_EQ(Heights(*opened.pSource), opened.arrBefore);

    // Cancel after choosing Auto: no window, the image as it was, and Points shown again.
    ASSERT_TRUE(Activate(opened.pWindow));
    OnDialog("Derivative Advanced",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.IsChecked(IDC_DERIVATE_SETTINGS_POINTS));
                 EXPECT_EQ(dialog.GetText(IDC_EDIT_DERIVATESETTINGS_POINTS), "5");
                 EXPECT_TRUE(dialog.Press(IDC_DERIVATE_SETTINGS_AUTO));
                 EXPECT_TRUE(dialog.Press(IDCANCEL));
             });
    ASSERT_TRUE(Menu("Process/Filter/Derivative Advanced..."));
    EXPECT_EQ(Windows().size(), opened.nWindows + 1) << WindowTitles();
    bool bPointsKept = false;
    OnDialog("Derivative Advanced",
             [&bPointsKept](CTourControls& dialog)
             {
                 bPointsKept = dialog.IsChecked(IDC_DERIVATE_SETTINGS_POINTS);
                 EXPECT_TRUE(dialog.Press(IDCANCEL));
             });
    ASSERT_TRUE(Menu("Process/Filter/Derivative Advanced..."));
    EXPECT_TRUE(bPointsKept);
    EXPECT_EQ(Heights(*opened.pSource), opened.arrBefore);
}

// A spike of 1 nm smoothed with decay distances of 2 points spreads over the 3 x 3 kernel of
// weights q^(dx^2 + dy^2), q = 10^(-1/4), divided by their sum (1 + 2q)^2; nothing reaches further.
// Exit after Apply leaves the image as it was.
TEST_F(ImageResultsTour, TheGaussianSmoothSpreadsASpikeOverItsNormalisedKernel)
{
    Opened_t opened;
    ASSERT_TRUE(Open(
        "spike", 16, 16, "nm", [](int r, int c) { return r == 8 && c == 8 ? 1.0 : 0.0; }, &opened));

    OnDialog("Gaussian Smooth",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_GS_X_DECAY_DISTANCE, "2"));
                 EXPECT_EQ(dialog.GetText(IDC_EDIT_GS_Y_DECAY_DISTANCE), "2");
                 EXPECT_TRUE(dialog.Press(ID_BUTTON_GS_APPLY));
                 EXPECT_TRUE(PumpMessagesUntil(
                     [&dialog] {
                         return dialog.IsEnabled(ID_BUTTON_GS_CREATE_WND) &&
                                dialog.GetText(ID_BUTTON_GS_APPLY) == "Apply";
                     },
                     WAIT_BOUND_MS));
                 EXPECT_TRUE(dialog.Press(ID_BUTTON_GS_CREATE_WND));
                 EXPECT_TRUE(dialog.Press(IDCANCEL));
             });
    ASSERT_TRUE(Menu("Process/Filter/Gaussian smooth..."));
    ASSERT_EQ(Windows().size(), opened.nWindows + 1) << WindowTitles();
    const CImageSTM* pResult = ImageOf(WindowTitled("Gaussian Smooth"));
    ASSERT_NE(pResult, nullptr) << WindowTitles();
    const double q = std::pow(10.0, -0.25);
    const double sum = (1.0 + 2.0 * q) * (1.0 + 2.0 * q);
    ExpectHeights(*pResult,
                  {{8, 8, 1.0 / sum},
                   {8, 7, q / sum},
                   {8, 9, q / sum},
                   {7, 8, q / sum},
                   {9, 8, q / sum},
                   {7, 7, q * q / sum},
                   {9, 9, q * q / sum},
                   {7, 9, q * q / sum},
                   {8, 10, 0.0},
                   {10, 8, 0.0},
                   {0, 0, 0.0},
                   {15, 15, 0.0}},
                  1e-9);
    EXPECT_EQ(Heights(*opened.pSource), opened.arrBefore);
}

// Recalibrate with a height factor of 2 and an offset of 5 turns every height z into 2 z + 5 and
// the 16 nm width into 200 nm; Cancel opens nothing and changes nothing.
TEST_F(ImageResultsTour, RecalibrateTurnsEachHeightIntoTheTypedFactorTimesItPlusTheOffset)
{
    Opened_t opened;
    ASSERT_TRUE(Open(
        "volts", 16, 16, "V", [](int r, int c) { return 1.0 + c / 15.0 + r / 30.0; }, &opened));
    const auto recalibrate = [](bool bOK)
    {
        return [bOK](CTourControls& sheet)
        {
            EXPECT_TRUE(sheet.Type(IDC_RECALIBRATE_AMP_DEST, "200"));
            auto* pSheet = dynamic_cast<CPropertySheet*>(sheet.GetWindow());
            ASSERT_NE(pSheet, nullptr);
            ASSERT_TRUE(ClickTab(pSheet, "Z Axis"));
            EXPECT_TRUE(sheet.Type(IDC_RECALIBRATE_FACTOR, "2"));
            EXPECT_TRUE(sheet.Type(IDC_RECALIBRATE_OFFSET, "5"));
            EXPECT_TRUE(sheet.Press(bOK ? IDOK : IDCANCEL));
        };
    };
    OnDialog("Recalibrate", recalibrate(false));
    ASSERT_TRUE(Menu("Process/Filter/Recalibrate..."));
    EXPECT_EQ(Windows().size(), opened.nWindows) << WindowTitles();
    EXPECT_EQ(Heights(*opened.pSource), opened.arrBefore);

    OnDialog("Recalibrate", recalibrate(true));
    ASSERT_TRUE(Menu("Process/Filter/Recalibrate..."));
    ASSERT_EQ(Windows().size(), opened.nWindows + 1) << WindowTitles();
    const CImageSTM* pResult = ImageOf(Windows().back());
    ASSERT_NE(pResult, nullptr);
    EXPECT_NEAR(pResult->GetXAmplitude().GetValue("nm"), 200.0, 1e-9);
    EXPECT_NEAR(pResult->GetZAmplitude().GetValue("V"), 2.0 * opened.pSource->GetZAmplitude().GetValue("V"),
                1e-9);
    std::vector<ExpectedHeight_t> arrCases;
    for (const auto& [r, c] : {std::pair{0, 0}, std::pair{0, 15}, std::pair{15, 0}, std::pair{7, 9}})
        arrCases.push_back({r, c, 2.0 * (1.0 + c / 15.0 + r / 30.0) + 5.0});
    ExpectHeights(*pResult, arrCases, 1e-9);
    EXPECT_EQ(Heights(*opened.pSource), opened.arrBefore);
}

// The self-correlation of 4 rows of 8 columns, ones on the even columns and zeros on the odd ones,
// on a square of 8 without normalising, each lag the sum of the products that meet: padded with the
// image repeated, every row of lags is 32 at even column lags (8 rows of 4 ones) and 0 at odd
// ones; padded with zeros, the rows of lags fall with the rows that overlap, 4 x 4 = 16 at zero
// lag, 12 a row off and 8 two rows off.
TEST_F(ImageResultsTour, SelfCorrelationPadsANonSquareImageAsTheCorrelationSettingsSay)
{
    ASSERT_TRUE(WriteImage("stripes", 4, 8, "nm", [](int, int c) { return c % 2 == 0 ? 1.0 : 0.0; }));
    ASSERT_TRUE(StartWith("stripes"));
    CMDIChildWnd* pSourceWindow = ActiveWindow();
    const auto settings = [](UINT nPadding)
    {
        return [nPadding](CTourControls& dialog)
        {
            EXPECT_TRUE(dialog.Press(IDC_RADIO_CORR_SETTINGS_DUPLICATE_YES));
            EXPECT_TRUE(dialog.Check(IDC_CHECK_CORR_SETTINGS_NORMALIZE, false));
            EXPECT_TRUE(dialog.Press(IDC_RADIO_CORR_SETTINGS_DUPLICATE_NO));
            EXPECT_TRUE(dialog.Press(nPadding));
            EXPECT_TRUE(dialog.Press(IDOK));
        };
    };
    const auto rowMaxima = [](const CImageSTM& image)
    {
        std::vector<double> arrMaxima;
        for (int r = 0; r < image.GetRows(); ++r)
        {
            double lfMaximum = image.m_mxData[r][0];
            for (int c = 1; c < image.GetColumns(); ++c)
                lfMaximum = std::max(lfMaximum, image.m_mxData[r][c]);
            arrMaxima.push_back(lfMaximum);
        }
        std::sort(arrMaxima.begin(), arrMaxima.end());
        return arrMaxima;
    };

    OnDialog("Correlation settings", settings(IDC_RADIO_CORR_SETTINGS_PAD_IMG));
    ASSERT_TRUE(Menu("Process/Filter/2D-Correlation/Correlation settings"));
    ASSERT_TRUE(
        MenuOpensAWindow("Process/Filter/2D-Correlation/Self-correlation", "the periodic correlation"));
    const CImageSTM* pPeriodic = ImageOf(ActiveWindow());
    ASSERT_NE(pPeriodic, nullptr);
    EXPECT_NE(Title(ActiveWindow()).Find("auto corr 2d"), -1) << Title(ActiveWindow()).GetString();
    ASSERT_EQ(pPeriodic->GetRows(), 4);
    ASSERT_EQ(pPeriodic->GetColumns(), 8);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 8; ++c)
            EXPECT_NEAR(pPeriodic->m_mxData[r][c], pPeriodic->m_mxData[0][c], 1e-9)
                << "row " << r << ", column " << c;
    double lfEven = pPeriodic->m_mxData[0][0];
    double lfOdd = pPeriodic->m_mxData[0][1];
    if (lfEven < lfOdd)
        std::swap(lfEven, lfOdd);
    EXPECT_NEAR(lfEven, 32.0, 1e-9);
    EXPECT_NEAR(lfOdd, 0.0, 1e-9);

    ASSERT_TRUE(Activate(pSourceWindow));
    OnDialog("Correlation settings", settings(IDC_RADIO_CORR_SETTINGS_PAD_ZEROS));
    ASSERT_TRUE(Menu("Process/Filter/2D-Correlation/Correlation settings"));
    ASSERT_TRUE(
        MenuOpensAWindow("Process/Filter/2D-Correlation/Self-correlation", "the zero-padded correlation"));
    const CImageSTM* pZeros = ImageOf(ActiveWindow());
    ASSERT_NE(pZeros, nullptr);
    const std::vector<double> arrMaxima = rowMaxima(*pZeros);
    ASSERT_EQ(arrMaxima.size(), 4u);
    EXPECT_NEAR(arrMaxima[0], 8.0, 1e-9);
    EXPECT_NEAR(arrMaxima[1], 12.0, 1e-9);
    EXPECT_NEAR(arrMaxima[2], 12.0, 1e-9);
    EXPECT_NEAR(arrMaxima[3], 16.0, 1e-9);
}

// An exactly periodic image of 8 x 8 nm cells, 2 + cos(2 pi c / 8) + sin(2 pi r / 8): the mesh
// average finds the two 8 nm vectors, its single cell holds one period (cyclically shifted to the
// cell's origin), and its customised tiling of 32 x 16 points continues the image's own heights
// from its first point on. Exit leaves the image as it was.
TEST_F(ImageResultsTour, TheMeshAverageOfAPeriodicImageIsOnePeriodAndItsTilingTheImageItself)
{
    constexpr double PI = 3.14159265358979323846;
    const auto height = [PI](int r, int c)
    { return 2.0 + std::cos(2.0 * PI * c / 8.0) + std::sin(2.0 * PI * r / 8.0); };
    Opened_t opened;
    ASSERT_TRUE(Open("eggs", 64, 64, "nm", height, &opened));
    CString strFirst;
    CString strSecond;
    OnDialog(CString("Mesh Average - ") + PathText(DataFolder() / "eggs.stp") + " (64.0nm x 64.0nm) (nm)",
             [&](CTourControls& dialog)
             {
                 strFirst = dialog.GetText(IDC_LATTICE_ELEMENT_NUM);
                 strSecond = dialog.GetText(IDC_LATTICE_DISTANCE);
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_NEW_LATTICE));
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_LATTICE_CUSTOMIZED_SIZE));
                 EXPECT_TRUE(dialog.Type(IDC_LATTICE_HORIZONTAL, "32"));
                 EXPECT_TRUE(dialog.Type(IDC_LATTICE_VERTICAL, "16"));
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_LATTICE_REPEAT));
                 EXPECT_TRUE(PumpMessagesUntil(
                     [&]
                     {
                         return dialog.GetText(IDC_BUTTON_LATTICE_REPEAT) == "Multiple Cells" &&
                                Windows().size() == opened.nWindows + 2;
                     },
                     WAIT_BOUND_MS));
                 EXPECT_TRUE(dialog.Press(IDC_LATTICE_CANCEL));
             });
    ASSERT_TRUE(Menu("Process/Mesh Average..."));
    EXPECT_EQ(strFirst, "8");
    EXPECT_EQ(strSecond, "8");
    ASSERT_EQ(Windows().size(), opened.nWindows + 2) << WindowTitles();

    const CImageSTM* pCell = ImageOf(Windows()[opened.nWindows]);
    ASSERT_NE(pCell, nullptr);
    ASSERT_EQ(pCell->GetRows(), 8);
    ASSERT_EQ(pCell->GetColumns(), 8);
    EXPECT_NEAR(pCell->GetXAmplitude().GetValue("nm"), 8.0, 1e-9);
    EXPECT_NEAR(pCell->GetYAmplitude().GetValue("nm"), 8.0, 1e-9);
    // The cell's first point is one of the period's: the other 63 follow from it.
    int shifts = 0;
    for (int r0 = 0; r0 < 8; ++r0)
        for (int c0 = 0; c0 < 8; ++c0)
        {
            bool bSame = true;
            for (int k = 0; k < 8 && bSame; ++k)
                for (int l = 0; l < 8 && bSame; ++l)
                    bSame = std::fabs(pCell->m_mxData[k][l] - height(r0 + k, c0 + l)) < 1e-9;
            shifts += bSame;
        }
    EXPECT_EQ(shifts, 1);

    const CImageSTM* pTiled = ImageOf(Windows()[opened.nWindows + 1]);
    ASSERT_NE(pTiled, nullptr);
    ASSERT_EQ(pTiled->GetRows(), 16);
    ASSERT_EQ(pTiled->GetColumns(), 32);
    EXPECT_NEAR(pTiled->GetXAmplitude().GetValue("nm"), 32.0, 1e-9);
    EXPECT_NEAR(pTiled->GetYAmplitude().GetValue("nm"), 16.0, 1e-9);
    std::vector<ExpectedHeight_t> arrCases;
    for (const auto& [r, c] :
         {std::pair{0, 0}, std::pair{2, 0}, std::pair{6, 4}, std::pair{15, 31}, std::pair{9, 17}})
        arrCases.push_back({r, c, height(r, c)});
    ExpectHeights(*pTiled, arrCases, 1e-9);
    EXPECT_EQ(Heights(*opened.pSource), opened.arrBefore);
}

// A matrix typed under a new name moves the image by a point: with 1 at row 2, column 3 of the
// 5 x 5 matrix each point takes the height of its right neighbour, 10 r + c + 1 on heights
// 10 r + c; the last column takes the ramp continued beyond it, 10 r + 8, held to the image's
// highest height, 77. Cancel opens nothing; the matrix is kept in the user's matrix file when
// the program ends.
TEST_F(ImageResultsTour, AMatrixTypedUnderANewNameFiltersTheImageAndIsKeptInTheMatrixFile)
{
    Opened_t opened;
    ASSERT_TRUE(Open(
        "steps", 8, 8, "nm", [](int r, int c) { return 10.0 * r + c; }, &opened));
    CString strShown;
    OnDialog("Matrix Convolution",
             [&strShown](CTourControls& dialog)
             {
                 strShown = dialog.GetText(IDC_COMBO_SELECTION);
                 EXPECT_FALSE(dialog.IsEnabled(IDC_EDIT_MAT00));
                 EXPECT_TRUE(dialog.Type(IDC_COMBO_SELECTION, "Shift"));
                 EXPECT_TRUE(dialog.IsEnabled(IDC_BUTTON_MATRIX_SAVE));
                 for (int i = 0; i < 25; ++i)
                     EXPECT_TRUE(dialog.Type(IDC_EDIT_MAT00 + i, i == 2 * 5 + 3 ? "1" : "0")) << i;
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_MATRIX_SAVE));
                 EXPECT_FALSE(dialog.IsEnabled(IDC_EDIT_MAT00));
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_MATRIX_FILTER));
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_MATRIX_OK));
             });
    ASSERT_TRUE(Menu("Process/Filter/Matrix convolution..."));
    EXPECT_EQ(strShown, "Laplacian");
    ASSERT_EQ(Windows().size(), opened.nWindows + 1) << WindowTitles();
    const CImageSTM* pResult = ImageOf(WindowTitled("matrix"));
    ASSERT_NE(pResult, nullptr) << WindowTitles();
    ExpectHeights(
        *pResult,
        {{0, 0, 1.0}, {3, 4, 35.0}, {6, 6, 67.0}, {0, 7, 8.0}, {6, 7, 68.0}, {7, 7, 77.0}, {7, 0, 71.0}},
        1e-9);
    EXPECT_EQ(Heights(*opened.pSource), opened.arrBefore);

    ASSERT_TRUE(Activate(opened.pWindow));
    OnDialog("Matrix Convolution",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Choose(IDC_COMBO_SELECTION, "Shift"));
                 EXPECT_EQ(dialog.GetText(IDC_EDIT_MAT00 + 13), "1");
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_MATRIX_FILTER));
                 EXPECT_TRUE(dialog.Press(IDCANCEL));
             });
    ASSERT_TRUE(Menu("Process/Filter/Matrix convolution..."));
    EXPECT_EQ(Windows().size(), opened.nWindows + 1) << WindowTitles();
    EXPECT_EQ(Heights(*opened.pSource), opened.arrBefore);

    int iExitCode = -1;
    ASSERT_TRUE(ExitDiscardingChanges(&iExitCode));
    EXPECT_EQ(iExitCode, 0);
    // Two decimals each, a blank between them.
    std::string strValues = "0.00";
    for (int i = 1; i < 25; ++i)
        strValues += i == 13 ? " 1.00" : " 0.00";
    const std::string strFile = tour_files::ReadBytes(ProgramFolder() / "Ini" / "Matrix.ini");
    const size_t section = strFile.find("[Shift]");
    ASSERT_NE(section, std::string::npos) << strFile;
    EXPECT_NE(strFile.find("Values: " + strValues + "\r\n", section), std::string::npos) << strFile;
}

// A lock-in's X (CH13) and Y (CH14) images, one pair of components a column: the amplitude is
// sqrt(X^2 + Y^2) and the phase atan2(Y, X) less the centre of 180 degrees, brought into 0 ... 360.
TEST_F(ImageResultsTour, TheDynamicXYMergeGivesTheAmplitudeAndThePhaseAboutItsCentreOfEachPair)
{
    struct Pair_t
    {
        double x;
        double y;
        double lfAmplitude;
        double lfPhase;
    };
    const double lfSlant = std::atan2(4.0, 3.0) * 180.0 / 3.14159265358979323846;
    const Pair_t pairs[] = {
        {1.0, 1.0, std::sqrt(2.0), 45.0 - 180.0 + 360.0},
        {0.0, 2.0, 2.0, 90.0 - 180.0 + 360.0},
        {-3.0, 4.0, 5.0, 180.0 - lfSlant - 180.0 + 360.0},
        {3.0, -4.0, 5.0, -lfSlant - 180.0 + 360.0},
    };
    ASSERT_TRUE(WriteImage(
        "x", 4, 4, "V", [&pairs](int, int c) { return pairs[c].x; }, "CH13"));
    ASSERT_TRUE(WriteImage(
        "y", 4, 4, "V", [&pairs](int, int c) { return pairs[c].y; }, "CH14"));
    ASSERT_TRUE(Start({(DataFolder() / "x.stp").string(), (DataFolder() / "y.stp").string()}));
    ASSERT_TRUE(Activate("x.stp"));
    const size_t windows = Windows().size();
    OnDialog("Dynamic XY Merge",
             [](CTourControls& dialog)
             {
                 EXPECT_EQ(dialog.GetText(IDC_EDIT_SCAN_PHASE), "180");
                 EXPECT_TRUE(dialog.IsChecked(IDC_RADIO_RANGE1));
                 EXPECT_TRUE(dialog.Press(IDC_MP_BUTTON_OK));
             });
    ASSERT_TRUE(Menu("Process/Dynamic XY Merge..."));
    ASSERT_EQ(Windows().size(), windows + 2) << WindowTitles();
    const CImageSTM* pAmplitude = ImageOf(WindowTitled("amplitude"));
    const CImageSTM* pPhase = ImageOf(WindowTitled("phase"));
    ASSERT_NE(pAmplitude, nullptr) << WindowTitles();
    ASSERT_NE(pPhase, nullptr) << WindowTitles();
    EXPECT_EQ(pPhase->GetZUnit(), "Deg");
    for (int c = 0; c < 4; ++c)
        for (int r : {0, 3})
        {
            SCOPED_TRACE(testing::Message() << "X " << pairs[c].x << ", Y " << pairs[c].y << ", row " << r);
            EXPECT_NEAR(pAmplitude->m_mxData[r][c], pairs[c].lfAmplitude, 1e-9);
            // The conversions use the single-precision pi.
            EXPECT_NEAR(pPhase->m_mxData[r][c], pairs[c].lfPhase, 1e-4);
        }
}

// Flatten discarding a region dragged out with the mouse around a 10 nm block: each row's line is
// fitted to the points outside the region only, so the tilted plane 3 r + 2 c goes to 0 around
// the block and the block stands at 10.
TEST_F(ImageResultsTour, FlattenDiscardingARegionDrawnWithTheMouseLeavesTheBlockOnAFlatFloor)
{
    const auto height = [](int r, int c)
    { return 3.0 * r + 2.0 * c + (r >= 8 && r < 24 && c >= 8 && c < 24 ? 10.0 : 0.0); };
    Opened_t opened;
    ASSERT_TRUE(Open("block", 32, 32, "nm", height, &opened));
    int iRegions = 0;
    OnDialog("Flatten filter",
             [&iRegions](CTourControls& sheet)
             {
                 auto* pSheet = dynamic_cast<CFlattenPropertySheet*>(sheet.GetWindow());
                 ASSERT_TRUE(pSheet && pSheet->GetRegionsPage());
                 ASSERT_TRUE(ClickTab(pSheet, "Flatten discarding regions"));
                 CRegionsFlattenPage* pPage = pSheet->GetRegionsPage();
                 const CTourControls page(pPage, "the regions page");
                 EXPECT_TRUE(page.Press(IDC_SUBTRACT_LINE));
                 EXPECT_TRUE(page.Press(IDC_RADIO_DIRECTION_ROWS));
                 EXPECT_TRUE(page.Press(IDC_BUTTON_NEW_REGION));
                 CButtonPWTDraw& pane = pPage->GetRegionsPane();
                 POINT from = {0, 0};
                 POINT to = {0, 0};
                 pane.MatrixToClient(&from, 5, 5);
                 pane.MatrixToClient(&to, 26, 26);
                 tour_input::Drag(&pane, from, to);
                 tour_input::RightClick(&pane, &to);
                 iRegions = pane.GetRegionCount();
                 EXPECT_TRUE(page.Press(IDC_BUTTON_APPLY_FLATTEN));
                 EXPECT_TRUE(PumpMessagesUntil([pSheet] { return !pSheet->IsProcessing(); }, WAIT_BOUND_MS));
                 EXPECT_TRUE(sheet.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Process/Filter/Flatten..."));
    EXPECT_EQ(iRegions, 1);
    ASSERT_EQ(Windows().size(), opened.nWindows + 1) << WindowTitles();
    const CImageSTM* pResult = ImageOf(Windows().back());
    ASSERT_NE(pResult, nullptr);
    EXPECT_NE(Title(Windows().back()).Find("Flatten discarding regions"), -1) << WindowTitles();
    for (int r = 0; r < 32; ++r)
        for (int c = 0; c < 32; ++c)
            ASSERT_NEAR(pResult->m_mxData[r][c], height(r, c) - 3.0 * r - 2.0 * c, 1e-9)
                << "row " << r << ", column " << c;
    EXPECT_EQ(Heights(*opened.pSource), opened.arrBefore);
}

// Flatten using paths, one path clicked straight down a tilted image: a click on the pane's last
// line ends the path by itself, and each row loses the height it has under the path, so every row
// comes out the same whatever its tilt.
TEST_F(ImageResultsTour, FlattenUsingAPathClickedDownTheImageEndsAtTheBottomRowAndLevelsEveryRow)
{
    const auto height = [](int r, int c) { return 3.0 * r + 2.0 * c + (c >= 20 && r % 7 == 0 ? 5.0 : 0.0); };
    Opened_t opened;
    ASSERT_TRUE(Open("tilted", 32, 32, "nm", height, &opened));
    int nPaths = -1;
    OnDialog("Flatten filter",
             [&nPaths](CTourControls& sheet)
             {
                 auto* pSheet = dynamic_cast<CFlattenPropertySheet*>(sheet.GetWindow());
                 ASSERT_TRUE(pSheet && pSheet->GetPathsPage());
                 ASSERT_TRUE(ClickTab(pSheet, "Flatten using paths"));
                 CPathsFlattenPage* pPage = pSheet->GetPathsPage();
                 const CTourControls page(pPage, "the paths page");
                 EXPECT_TRUE(page.Press(IDC_SUBTRACT_OFFSET));
                 EXPECT_TRUE(page.Press(IDC_RADIO_DIRECTION_ROWS));
                 EXPECT_TRUE(page.Press(IDC_NEW_PATH));
                 CButtonPWTDraw& pane = pPage->GetPathsPane();
                 // The clicks land inside column 4's pixels, on the pane's first and last lines.
                 POINT top = {0, 0};
                 pane.MatrixToClient(&top, 4, 31);
                 top.x += 3;
                 CRect client;
                 pane.GetClientRect(&client);
                 const POINT bottom = {top.x, client.bottom - 1};
                 tour_input::Click(&pane, &top);
                 tour_input::Click(&pane, &bottom);
                 nPaths = pane.GetCompletedPathCount();
                 EXPECT_TRUE(page.Press(IDC_BUTTON_APPLY_FLATTEN));
                 EXPECT_TRUE(PumpMessagesUntil([pSheet] { return !pSheet->IsProcessing(); }, WAIT_BOUND_MS));
                 EXPECT_TRUE(sheet.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Process/Filter/Flatten..."));
    EXPECT_EQ(nPaths, 1);
    ASSERT_EQ(Windows().size(), opened.nWindows + 1) << WindowTitles();
    const CImageSTM* pResult = ImageOf(Windows().back());
    ASSERT_NE(pResult, nullptr);
    for (int r = 0; r < 32; ++r)
        for (int c = 0; c < 32; ++c)
            ASSERT_NEAR(pResult->m_mxData[r][c] - pResult->m_mxData[0][c],
                        height(r, c) - height(0, c) - 3.0 * r, 1e-9)
                << "row " << r << ", column " << c;
    // The level is the height under the path, a few columns from the edge.
    EXPECT_LE(std::fabs(pResult->m_mxData[0][4]), 4.0);
    EXPECT_EQ(Heights(*opened.pSource), opened.arrBefore);
}

// Recalibrate Multiple takes its factor and offset from the image in front and applies the same
// ones to every image chosen: heights of 0 ... 3 V beside the front image's 1 ... 2.5 V also become
// 2 z + 5, not the front image's new range.
TEST_F(ImageResultsTour, RecalibrateMultipleAppliesTheFrontImagesFactorAndOffsetToEveryChosenImage)
{
    const auto front = [](int r, int c) { return 1.0 + c / 15.0 + r / 30.0; };
    const auto other = [](int, int c) { return c / 5.0; };
    ASSERT_TRUE(WriteImage("front", 16, 16, "V", front));
    ASSERT_TRUE(WriteImage("other", 16, 16, "V", other));
    ASSERT_TRUE(Start({(DataFolder() / "front.stp").string(), (DataFolder() / "other.stp").string()}));
    ASSERT_TRUE(Activate("front.stp"));
    const size_t windows = Windows().size();
    OnDialog("SPM IMAGE Selection",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Press(IDC_T2));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    OnDialog("Recalibrate",
             [](CTourControls& sheet)
             {
                 EXPECT_TRUE(sheet.Type(IDC_RECALIBRATE_AMP_DEST, "200"));
                 auto* pSheet = dynamic_cast<CPropertySheet*>(sheet.GetWindow());
                 ASSERT_NE(pSheet, nullptr);
                 ASSERT_TRUE(ClickTab(pSheet, "Z Axis"));
                 EXPECT_TRUE(sheet.Type(IDC_RECALIBRATE_FACTOR, "2"));
                 EXPECT_TRUE(sheet.Type(IDC_RECALIBRATE_OFFSET, "5"));
                 EXPECT_TRUE(sheet.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Process/Filter/Recalibrate Multiple ..."));
    ASSERT_EQ(Windows().size(), windows + 2) << WindowTitles();
    int nFront = 0;
    for (int i = 0; i < 2; ++i)
    {
        CMDIChildWnd* pWindow = Windows()[windows + i];
        SCOPED_TRACE(Title(pWindow).GetString());
        const bool bFront = Title(pWindow).Find("front.stp") != -1;
        nFront += bFront;
        const CImageSTM* pResult = ImageOf(pWindow);
        ASSERT_NE(pResult, nullptr);
        EXPECT_NEAR(pResult->GetXAmplitude().GetValue("nm"), 200.0, 1e-9);
        std::vector<ExpectedHeight_t> arrCases;
        for (const auto& [r, c] : {std::pair{0, 0}, std::pair{0, 15}, std::pair{15, 0}, std::pair{7, 9}})
            arrCases.push_back({r, c, 2.0 * (bFront ? front(r, c) : other(r, c)) + 5.0});
        ExpectHeights(*pResult, arrCases, 1e-9);
    }
    EXPECT_EQ(nFront, 1) << WindowTitles();
}

// The dilation by a tip of 2 nm radii of a 4 nm spike on a flat floor of a nanometre a point:
// the tip's paraboloid reaches f = sqrt(2 R h) = 4 points, and each point within its reach of the
// spike gets 4 - d^2 / (2 R), d its distance in points; the floor stays at 0. The result records
// the radii it used.
TEST_F(ImageResultsTour, TheTipDilationOfASpikeIsTheTipsParaboloidCap)
{
    Opened_t opened;
    ASSERT_TRUE(Open(
        "spike", 16, 16, "nm", [](int r, int c) { return r == 8 && c == 8 ? 4.0 : 0.0; }, &opened));
    CString strY;
    // An image of no channel is asked about first.
    OnBox("This filter should be only applied to Topography images", IDYES);
    OnDialog("Dilation",
             [&strY](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_DILATION_RADIUS_X, "2"));
                 strY = dialog.GetText(IDC_EDIT_DILATION_RADIUS_Y);
                 EXPECT_TRUE(dialog.Press(ID_BUTTON_DILATE));
                 EXPECT_TRUE(PumpMessagesUntil(
                     [&dialog] { return dialog.GetText(ID_BUTTON_DILATE) == "Dilate"; }, WAIT_BOUND_MS));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Process/Filter/Tip-surface  dilation"));
    EXPECT_EQ(strY, "2");
    ASSERT_EQ(Windows().size(), opened.nWindows + 1) << WindowTitles();
    CImageSTM* pResult = ImageOf(WindowTitled("Dilation"));
    ASSERT_NE(pResult, nullptr) << WindowTitles();
    ExpectHeights(*pResult,
                  {{8, 8, 4.0},
                   {8, 9, 3.75},
                   {7, 8, 3.75},
                   {10, 10, 2.0},
                   {8, 5, 1.75},
                   {8, 11, 1.75},
                   {11, 11, 0.0},
                   {8, 12, 0.0},
                   {0, 0, 0.0},
                   {15, 15, 0.0}},
                  1e-9);
    EXPECT_DOUBLE_EQ(pResult->GetHeader()->GetNumber("Tip dilation", "X Radius (nm)"), 2.0);
    EXPECT_DOUBLE_EQ(pResult->GetHeader()->GetNumber("Tip dilation", "Y Radius (nm)"), 2.0);
    EXPECT_EQ(Heights(*opened.pSource), opened.arrBefore);
}
