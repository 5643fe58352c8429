#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/SpectroscopyDataSets.h"
#include "controls/CustomTabCtrl.h"
#include "data/ButtonLayered.h"
#include "data/ImageSTM.h"
#include "data/ImageSpectroscopyImaging.h"
#include "foundation/Measure.h"
#include "foundation/NumberTexts.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/View.h"
#include "resources/Resource.h"
#include "spectroscopy/SpectroscopyImagingView.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"
#include "view/ButtonLattice.h"
#include "view/STMView.h"

namespace
{
// The lattice marking of the image window's Process menu: the closed-loop scanner calibration, over
// a grating scanned forward with its sensor and drive channels and a backward topography, and the
// lattice dialog's pair marking.
class ScannerCalibrationTour : public TourTest
{
protected:
    ::testing::AssertionResult WriteScan(const char* pszName, const std::function<double(int, int)>& value,
                                         const CString& channel, const CMeasure& zAmplitude, int direction)
    {
        constexpr int SIZE = 96;
        CImageSTM image;
        image.SetSize(SIZE, SIZE);
        for (int r = 0; r < SIZE; ++r)
            for (int c = 0; c < SIZE; ++c)
                image.m_mxData[r][c] = value(c, r);
        image.UpdateLimits();
        // The values span the Z amplitude, as those of an acquired channel do.
        if (image.GetMaximum() > image.GetMinimum())
            image.ScaleData(zAmplitude.GetValue(nullptr) / (image.GetMaximum() - image.GetMinimum()));
        image.SetXAmplitude(CMeasure(18000.0, "nm"));
        image.SetYAmplitude(CMeasure(18000.0, "nm"));
        image.SetZAmplitude(zAmplitude);
        image.SetXScanDirection(direction);
        image.SetXYGain(5.0);
        image.SetXCalibration(CMeasure(100.0, "nm/V"));
        if (channel == "Topography")
            image.SetAcquisitionPrimaryChannel(channel);
        else
            image.SetAcquisitionChannel(channel);
        const std::filesystem::path path = DataFolder() / pszName;
        if (!image.SaveToFile(path.string().c_str()))
            return ::testing::AssertionFailure() << pszName << " could not be written";
        m_arrPaths.push_back(path.string());
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult OpenScans()
    {
        auto bumps = [](int c, int r)
        {
            const double dx = (c % 16) - 8;
            const double dy = (r % 16) - 8;
            return std::exp(-(dx * dx + dy * dy) / 6.0);
        };
        for (const auto& result :
             {WriteScan(
                  "xscan.stp", [](int c, int r) { return 2.0 * c + 0.02 * r; }, "CH 5", CMeasure(2.0, "V"),
                  1),
              WriteScan(
                  "yscan.stp", [](int c, int r) { return 0.03 * c + 3.0 * r; }, "CH 6", CMeasure(4.0, "V"),
                  1),
              // Each position sensor's signal rises along its own axis.
              WriteScan(
                  "xsensor.stp", [](int c, int) { return c; }, "CH 9", CMeasure(500.0, "mV"), 1),
              WriteScan(
                  "ysensor.stp", [](int, int r) { return r; }, "CH 10", CMeasure(250.0, "mV"), 1),
              WriteScan("backward.stp", bumps, "Topography", CMeasure(10.0, "nm"), -1),
              WriteScan("grating.stp", bumps, "Topography", CMeasure(10.0, "nm"), 1)})
            if (!result)
                return result;
        return Start(m_arrPaths);
    }
    // A click on the tab of the page.
    static void ShowPage(CTourControls& dialog, const CString& strPage)
    {
        auto* pTabs = dynamic_cast<CCustomTabCtrl*>(dialog.GetControl(IDC_TAB_CLSCAN_SET));
        ASSERT_NE(pTabs, nullptr);
        for (int i = 0; i < pTabs->GetItemCount(); ++i)
            if (pTabs->GetItemText(i) == strPage)
            {
                RECT item{};
                pTabs->GetItemRect(i, &item);
                const POINT centre{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
                tour_input::Click(pTabs, &centre);
                PumpPendingMessages();
                return;
            }
        ADD_FAILURE() << "no page " << strPage.GetString();
    }

    // The client point of the preview over the grid pixel of an image of the size.
    static POINT GridPoint(CWnd* pPreview, int size, CPoint grid)
    {
        CRect client;
        pPreview->GetClientRect(&client);
        const SIZE fitted = CButtonLayered::FittedSize(size, size, client.Width(), client.Height());
        return {static_cast<int>((grid.x + 0.5) * fitted.cx / size),
                static_cast<int>((grid.y + 0.5) * fitted.cy / size)};
    }

    // Origin and vectors, then pairs of image points one pixel right of their vertices, clicked
    // on the lattice preview of an image of the size; a right click applies them.
    static void MarkShiftedPairs(CTourControls& dialog, int size)
    {
        EXPECT_TRUE(dialog.Type(IDC_LATTICE_WIN_SIZE, "5"));
        EXPECT_TRUE(dialog.Check(IDC_LATTICE_VECTOR, true));
        CWnd* pPreview = dialog.GetControl(IDC_LATTICE_IMAGE);
        ASSERT_NE(pPreview, nullptr);
        for (const CPoint& grid : {CPoint(4, 4), CPoint(12, 4), CPoint(4, 12)})
        {
            const POINT point = GridPoint(pPreview, size, grid);
            tour_input::Click(pPreview, &point);
        }
        PumpPendingMessages();
        auto greens = [pPreview]
        {
            const TourPicture_t picture = Shown(pPreview);
            return std::count(picture.arrPixels.begin(), picture.arrPixels.end(),
                              CButtonLattice::IMAGE_POINT_COLOR);
        };
        const auto before = greens();
        EXPECT_TRUE(dialog.Check(IDC_LATTICE_CORRECT, true));
        EXPECT_EQ(StatusPane(0), "Mark an Image Point");
        for (const CPoint& grid : {CPoint(5, 4), CPoint(4, 4), CPoint(13, 4), CPoint(12, 4), CPoint(5, 12),
                                   CPoint(4, 12), CPoint(13, 12)})
        {
            const POINT point = GridPoint(pPreview, size, grid);
            tour_input::Click(pPreview, &point);
        }
        EXPECT_EQ(StatusPane(0), "Mark a Vertex on Lattice");
        // The marked points show as green crosses.
        EXPECT_GT(greens(), before);
        const POINT last = GridPoint(pPreview, size, CPoint(12, 12));
        pPreview->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(last.x, last.y));
        EXPECT_FALSE(dialog.IsChecked(IDC_LATTICE_CORRECT));
    }

    std::vector<std::string> m_arrPaths;
};
} // namespace

TEST_F(ScannerCalibrationTour, TheForwardSetGivesResultsVectorsMarkedByHandAndSetTwoTakesAChosenTopography)
{
    ASSERT_TRUE(OpenScans());
    CString strV1Angle;
    CString strV2Angle;
    CString strSet2Title;
    CString strSet2Chosen;
    CString strSizeX;
    bool bSelfCorrelation = false;
    std::map<int, double> figures;
    std::map<int, CString> labels;
    OnDialog("Closed loop scanner calibration",
             [&](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.GetText(IDC_EDIT_CLSCAN_CAL_TITLE4).Find("xscan") >= 0);
                 EXPECT_TRUE(dialog.GetText(IDC_EDIT_CLSCAN_CAL_TITLE3).Find("ysensor") >= 0);
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_CLSCAN_CALCULATE_RESULTS));
                 for (int nID :
                      {IDC_EDIT_CLSCAN_CAL_AMPL_X, IDC_EDIT_CLSCAN_CAL_AMPL_Y, IDC_EDIT_CLSCAN_CAL_PIEZO_X,
                       IDC_EDIT_CLSCAN_CAL_PIEZO_Y, IDC_EDIT_CLSCAN_CAL_GALGA_X, IDC_EDIT_CLSCAN_CAL_GALGA_Y,
                       IDC_EDIT_CLSCAN_CAL_ACOPLAMIENTO_X, IDC_EDIT_CLSCAN_CAL_ACOPLAMIENTO_Y,
                       IDC_EDIT_CLSCAN_CAL_XG, IDC_EDIT_CLSCAN_CAL_YG, IDC_EDIT_CLSCAN_CAL_X0,
                       IDC_EDIT_CLSCAN_CAL_Y0, IDC_EDIT_CLSCAN_CAL_FAST_SLOW_CAL_RATIO,
                       IDC_EDIT_CLSCAN_CAL_V1_MODULE_TOTAL, IDC_EDIT_CLSCAN_CAL_V2_MODULE_TOTAL})
                     figures[nID] = StringToDouble(dialog.GetText(nID));
                 for (int nID : {IDC_STATIC_CLSCAN_CAL_PIEZOX, IDC_STATIC_CLSCAN_CAL_GALGAX,
                                 IDC_STATIC_CLSCANCAL_X0, IDC_STATIC_CUBICA})
                     labels[nID] = dialog.GetText(nID);
                 // The origin in the middle, V1 to its right and V2 above it.
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_CLSCAN_CAL_DRAW_VECTORS));
                 CWnd* pLattice = dialog.GetControl(IDC_CLSCAN_CALIBRATION_BUTTON_IM);
                 ASSERT_NE(pLattice, nullptr);
                 CRect client;
                 pLattice->GetClientRect(&client);
                 const POINT centre{client.Width() / 2, client.Height() / 2};
                 const POINT right{centre.x + client.Width() / 5, centre.y};
                 const POINT up{centre.x, centre.y - client.Height() / 5};
                 for (const POINT& point : {centre, right, up})
                     tour_input::Click(pLattice, &point);
                 PumpPendingMessages();
                 strV1Angle = dialog.GetText(IDC_EDIT_CLSCAN_CAL_V1_ANGLE);
                 strV2Angle = dialog.GetText(IDC_EDIT_CLSCAN_CAL_V2_ANGLE);
                 EXPECT_TRUE(dialog.Press(IDC_RADIO_CLSCAN_CAL_AUTOCORRELATION));
                 bSelfCorrelation = dialog.IsChecked(IDC_RADIO_CLSCAN_CAL_AUTOCORRELATION);

                 ShowPage(dialog, "Set 2");
                 strSet2Title = dialog.GetText(IDC_EDIT_CLSCAN_CAL_TITLE1);
                 // The window's own image heads the candidates.
                 OnDialog("SPM IMAGE Selection",
                          [](CTourControls& select) { EXPECT_TRUE(select.Press(IDC_T1)); });
                 EXPECT_TRUE(dialog.Press(IDC_CLSCAN_CAL_BUTTON1));
                 PumpPendingMessages();
                 strSet2Chosen = dialog.GetText(IDC_EDIT_CLSCAN_CAL_TITLE1);
                 const CString before = dialog.GetText(IDC_EDIT_CLSCAN_CAL_AMPL_X);
                 // A size takes no minus sign, and 0 is refused.
                 dialog.Type(IDC_EDIT_CLSCAN_CAL_AMPL_X, "0");
                 strSizeX = dialog.GetText(IDC_EDIT_CLSCAN_CAL_AMPL_X);
                 EXPECT_EQ(strSizeX, before);
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Process/Closed Loop Scan Calibration..."));
    EXPECT_NEAR(std::stod(strV1Angle.GetString()), 0.0, 1e-9);
    EXPECT_NEAR(std::stod(strV2Angle.GetString()), 90.0, 1e-9);
    EXPECT_TRUE(bSelfCorrelation);
    EXPECT_TRUE(strSet2Title.Find("backward") >= 0) << strSet2Title.GetString();
    EXPECT_TRUE(strSet2Chosen.Find("grating") >= 0) << strSet2Chosen.GetString();
    EXPECT_EQ(StatusPane(0), "Ready");
    // The suggested lattice finds the 3000 nm pitch: six pitches each way. The drives span 2 V and
    // 4 V at an XY gain of 5, the sensors 500 mV and 250 mV about levels of 250 mV and 125 mV.
    const struct
    {
        int nID;
        double lfValue;
    } expected[] = {{IDC_EDIT_CLSCAN_CAL_AMPL_X, 18000.0},
                    {IDC_EDIT_CLSCAN_CAL_AMPL_Y, 18000.0},
                    {IDC_EDIT_CLSCAN_CAL_PIEZO_X, 18000.0 / 10.0},
                    {IDC_EDIT_CLSCAN_CAL_PIEZO_Y, 18000.0 / 20.0},
                    {IDC_EDIT_CLSCAN_CAL_GALGA_X, 500.0 / 18000.0},
                    {IDC_EDIT_CLSCAN_CAL_GALGA_Y, 250.0 / 18000.0},
                    {IDC_EDIT_CLSCAN_CAL_ACOPLAMIENTO_X, 1.0},
                    {IDC_EDIT_CLSCAN_CAL_ACOPLAMIENTO_Y, 1.0},
                    {IDC_EDIT_CLSCAN_CAL_FAST_SLOW_CAL_RATIO, 2.0},
                    {IDC_EDIT_CLSCAN_CAL_XG, 10.0 / 0.5},
                    {IDC_EDIT_CLSCAN_CAL_YG, 20.0 / (0.25 * 2.0)},
                    {IDC_EDIT_CLSCAN_CAL_X0, 0.25},
                    {IDC_EDIT_CLSCAN_CAL_Y0, 0.125}};
    for (const auto& figure : expected)
        EXPECT_NEAR(figures[figure.nID], figure.lfValue, 0.5e-4 + 1e-9) << figure.nID;
    // Each vector spans one pitch of 16 of the 96 columns, measured in nanometres as the grating's
    // pitch is (over the width plus one).
    for (int nID : {IDC_EDIT_CLSCAN_CAL_V1_MODULE_TOTAL, IDC_EDIT_CLSCAN_CAL_V2_MODULE_TOTAL})
        EXPECT_NEAR(figures[nID], 16.0 * 18000.0 / 97.0, 0.005 + 1e-9) << nID;
    EXPECT_EQ(labels[IDC_STATIC_CLSCAN_CAL_PIEZOX], "Cal. Piezo X (nm/V): ");
    EXPECT_EQ(labels[IDC_STATIC_CLSCAN_CAL_GALGAX], "Cal. Sensor X (mV/nm): ");
    EXPECT_EQ(labels[IDC_STATIC_CLSCANCAL_X0], "X0 (V):");
    // The hidden cubic of the X drive against the position along the scan, x from -s/2 to s/2 with s
    // the 18000 nm size over the scan's 100 nm/V: the drive 2 c + 0.02 r, scaled onto 2 V, averages
    // k (2 c + 0.95) down column c, so at the XY gain of 5 it rises as 5 k 190 / s per volt of x.
    double c[4] = {};
    const std::string strLocale = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "C");
    const int iRead = std::sscanf(labels[IDC_STATIC_CUBICA].GetString(), "x'= %lf%lfx%lfx^2%lfx^3", &c[0],
                                  &c[1], &c[2], &c[3]);
    std::setlocale(LC_NUMERIC, strLocale.c_str());
    ASSERT_EQ(iRead, 4) << labels[IDC_STATIC_CUBICA].GetString();
    const double s = 18000.0 / 100.0;
    const double k = 2.0 / (2.0 * 95.0 + 0.02 * 95.0);
    const double slope = 5.0 * k * 190.0 / s;
    // The least-squares fit works in single precision over powers of x up to 90 cubed.
    EXPECT_NEAR(c[1], slope, 1e-3 * slope);
    // The other terms add next to nothing at the scan's ends.
    for (int term : {0, 2, 3})
        EXPECT_LT(std::abs(c[term]) * std::pow(s / 2.0, term), 1e-3 * slope * s / 2.0) << "term " << term;
}

TEST_F(ScannerCalibrationTour, WithOnlyAGratingTheResultsAskForTheMissingImages)
{
    ASSERT_TRUE(WriteScan(
        "alone.stp", [](int c, int) { return c % 16; }, "Topography", CMeasure(1.0, "nm"), 1));
    ASSERT_TRUE(Start(m_arrPaths));
    OnDialog("Closed loop scanner calibration",
             [&](CTourControls& dialog)
             {
                 OnBox("There are not enough images to do the process", IDOK);
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_CLSCAN_CALCULATE_RESULTS));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Process/Closed Loop Scan Calibration..."));
}

TEST_F(ScannerCalibrationTour, TheLatticeDialogsCorrectBoxPairsPointsWithVerticesAndOKOpensTheCorrectedImage)
{
    constexpr int SIZE = 64;
    auto bumps = [](int c, int r)
    {
        const double dx = (c % 8) - 4;
        const double dy = (r % 8) - 4;
        return std::exp(-(dx * dx + dy * dy) / 3.0) + 0.01 * c;
    };
    CImageSTM image;
    image.SetSize(SIZE, SIZE);
    for (int r = 0; r < SIZE; ++r)
        for (int c = 0; c < SIZE; ++c)
            image.m_mxData[r][c] = bumps(c, r);
    image.UpdateLimits();
    image.SetXAmplitude(CMeasure(64.0, "nm"));
    image.SetYAmplitude(CMeasure(64.0, "nm"));
    image.SetZAmplitude(CMeasure(1.0, "nm"));
    const std::filesystem::path path = DataFolder() / "bumps.stp";
    ASSERT_TRUE(image.SaveToFile(path.string().c_str()));
    ASSERT_TRUE(Start({path.string()}));
    const size_t windows = Windows().size();
    OnDialog("Lattice - " + PathText(path) + " (64.0nm x 64.0nm) (nm)",
             [&](CTourControls& dialog)
             {
                 MarkShiftedPairs(dialog, SIZE);
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_LATTICE_OK));
             });
    ASSERT_TRUE(Menu("Process/Lattice..."));
    ASSERT_EQ(Windows().size(), windows + 1);
    auto* pView = dynamic_cast<CSTMView*>(ViewOf(Windows().back()));
    ASSERT_NE(pView, nullptr);
    const CImageSTM* pCorrected = pView->GetImage();
    ASSERT_NE(pCorrected, nullptr);
    // The picture moved one pixel left: each stored column takes its left neighbour's values.
    for (int c = 1; c < SIZE - 1; ++c)
        EXPECT_NEAR(pCorrected->m_mxData[30][c], bumps(c - 1, 30), 1e-9) << c;
}

TEST_F(ScannerCalibrationTour, TheMapsLatticeCorrectionMovesItsTopographyAndEveryRampImage)
{
    constexpr int SIZE = 32;
    auto pMap = MakeDataSet(
        SIZE, SIZE, 3, [](int c, int, int k) { return c + 100.0 * k; }, [](int k) { return 0.5 * k; });
    ASSERT_TRUE(pMap->SaveToFile(PathText(DataFolder() / "grid.gsi"), pMap->GetTopography()));
    ASSERT_TRUE(Start({(DataFolder() / "grid.gsi").string()}));
    ASSERT_TRUE(WaitFor("the map", [] { return WindowTitled("grid") != nullptr; }));
    auto* pView = dynamic_cast<CSpectroscopyImagingView*>(ViewOf(WindowTitled("grid")));
    ASSERT_NE(pView, nullptr);
    const size_t windows = Windows().size();
    const CString grid = PathText(DataFolder() / "grid");
    OnDialog("Lattice - " + grid + " (320.0nm x 320.0nm) :Topography image from " + grid + ".gsi (nm)",
             [&](CTourControls& dialog)
             {
                 MarkShiftedPairs(dialog, SIZE);
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_LATTICE_OK));
             });
    ASSERT_TRUE(Menu("Process/Lattice correction"));
    // The topography and result windows it opened on the way are closed again.
    EXPECT_EQ(Windows().size(), windows);
    const CImageSpectroscopyImaging* pDataSet = pView->GetImaging();
    ASSERT_NE(pDataSet, nullptr);
    // Each ramp image moved by one column, as the topography did.
    const CImageSTM* pTopography = pDataSet->GetTopography();
    const double step = pTopography->m_mxData[15][11] - pTopography->m_mxData[15][10];
    EXPECT_NEAR(std::abs(step), 1.0, 1e-9);
    for (int k = 0; k < 3; ++k)
        for (int c = 2; c < SIZE - 2; ++c)
            EXPECT_NEAR(pDataSet->GetDataValue(c, 15, k, true),
                        c + 100.0 * k + (pTopography->m_mxData[15][c] - (c + 150.0)), 1e-9)
                << k << " " << c;
}

TEST_F(ScannerCalibrationTour, FloodingsOtherHistogramsFractalAnalysisAndCentreMapOpenFromItsButtons)
{
    constexpr int SIZE = 48;
    CImageSTM image;
    image.SetSize(SIZE, SIZE);
    // Four square pits of 3, 4, 5 and 6 pixels a side on a flat surface.
    for (int r = 0; r < SIZE; ++r)
        for (int c = 0; c < SIZE; ++c)
        {
            bool bPit = false;
            for (int k = 0; k < 4; ++k)
                bPit = bPit || (r >= 5 + 10 * k && r < 8 + 11 * k && c >= 5 + 9 * k && c < 8 + 10 * k);
            image.m_mxData[r][c] = bPit ? 0.0 : 2.0;
        }
    image.UpdateLimits();
    image.SetXAmplitude(CMeasure(48.0, "nm"));
    image.SetYAmplitude(CMeasure(48.0, "nm"));
    image.SetZAmplitude(CMeasure(2.0, "nm"));
    const std::filesystem::path path = DataFolder() / "pits.stp";
    ASSERT_TRUE(image.SaveToFile(path.string().c_str()));
    ASSERT_TRUE(Start({path.string()}));
    const size_t windows = Windows().size();
    CString strCount;
    CString strFractalPoints;
    int nHistograms = 0;
    OnDialog("Flooding",
             [&](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Press(ID_FLOODING_APPLY));
                 strCount = dialog.GetText(IDC_FLOODING_TEXT_HOLES_NUMBER);
                 for (UINT nID : {IDC_BUTTON_VOLUME_HISTOGRAM, IDC_BUTTON_PERIMETER_HISTOGRAM,
                                  IDC_BUTTON_AVERAGE_HEIGHT_HISTOGRAM, IDC_BUTTON_MAXIMUM_HEIGHT_HISTOGRAM})
                 {
                     OnDialog("Histogram",
                              [&](CTourControls& histogram)
                              {
                                  ++nHistograms;
                                  EXPECT_TRUE(histogram.Press(IDOK));
                              });
                     EXPECT_TRUE(dialog.Press(nID));
                 }
                 OnDialog("Fractal Analysis",
                          [&](CTourControls& fractal)
                          {
                              strFractalPoints = fractal.GetText(IDC_FRACTAL_POINTS);
                              EXPECT_TRUE(fractal.Press(IDOK));
                          });
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_FRACTAL_ANALYSIS));
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_CREATE_CENTER_MAP));
                 EXPECT_TRUE(dialog.Press(IDC_FLOODING_BUTTON_EXIT));
             });
    ASSERT_TRUE(Menu("Process/Flooding..."));
    EXPECT_EQ(strCount, "4");
    EXPECT_EQ(nHistograms, 4);
    EXPECT_EQ(strFractalPoints, "4");
    // The centre map opens as an image with its centres and as a curve of them.
    EXPECT_GT(Windows().size(), windows) << WindowTitles();
}
