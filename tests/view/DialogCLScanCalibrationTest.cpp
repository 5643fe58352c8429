#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "controls/NumericEdit.h"
#include "data/GraphicLayerLattice.h"
#include "data/ImageSTM.h"
#include "foundation/ImageHeader.h"
#include "platform/ui/MessageBox.h"
#include "resources/Resource.h"
#include "view/DialogCLScanCalibration.h"
#include "view/DialogCLScanCalibrationTabCtrl.h"
#include "view/ImageDialogsTest.h"

namespace
{
using Page = CDialogCLScanCalibrationTabCtrl;

// One image of a forward (or backward) calibration scan: the value of each stored pixel from its
// column and row, the channel, the Z amplitude and the XY gain.
CImageSTM* NewScanImage(int size, const std::function<double(int, int)>& value, const CString& channel,
                        const CMeasure& zAmplitude, int direction = 1, double xyGain = 5.0)
{
    auto* pImage = new CImageSTM;
    pImage->SetSize(size, size);
    for (int r = 0; r < size; ++r)
        for (int c = 0; c < size; ++c)
            pImage->m_mxData[r][c] = value(c, r);
    pImage->UpdateLimits();
    pImage->SetXAmplitude(CMeasure(24000.0, "nm"));
    pImage->SetYAmplitude(CMeasure(24000.0, "nm"));
    pImage->SetZAmplitude(zAmplitude);
    pImage->SetXScanDirection(direction);
    pImage->SetXYGain(xyGain);
    pImage->SetXCalibration(CMeasure(100.0, "nm/V"));
    if (channel == "Topography")
        pImage->SetAcquisitionPrimaryChannel(channel);
    else
        pImage->SetAcquisitionChannel(channel);
    pImage->SetTitle(channel);
    return pImage;
}

double Bumps(int c, int r)
{
    const double dx = (c % 20) - 10;
    const double dy = (r % 20) - 10;
    return std::exp(-(dx * dx + dy * dy) / 8.0);
}

class DialogCLScanCalibrationTest : public ImageDialogsTest
{
protected:
    CSTMView* Open(CImageSTM* pImage)
    {
        CDocument* pDoc = m_pApp->OpenGraphInNewDocument(pImage, false);
        return pDoc ? dynamic_cast<CSTMView*>(pDoc->GetFirstView()) : nullptr;
    }
    // A forward set: the grating's topography (in front), the two drive signals with slopes along
    // their own axis and a little of the other, and two flat sensor signals.
    CSTMView* OpenForwardSet(int size = 200)
    {
        Open(NewScanImage(
            size, [](int c, int r) { return 2.0 * c + 0.02 * r; }, "CH 5", CMeasure(2.0, "V")));
        Open(NewScanImage(
            size, [](int c, int r) { return 0.03 * c + 3.0 * r; }, "CH 6", CMeasure(4.0, "V")));
        Open(NewScanImage(
            size, [](int, int) { return 0.25; }, "CH 9", CMeasure(500.0, "mV")));
        Open(NewScanImage(
            size, [](int, int) { return 0.5; }, "CH 10", CMeasure(250.0, "mV")));
        return Open(NewScanImage(size, Bumps, "Topography", CMeasure(10.0, "nm")));
    }
    static CDialogCLScanCalibration* Calibration(CDialog* pDialog)
    {
        return dynamic_cast<CDialogCLScanCalibration*>(pDialog);
    }
    static double Value(CDialog* pDialog, int nID)
    {
        auto* pEdit = dynamic_cast<CNumericEdit*>(pDialog->GetDlgItem(nID));
        return pEdit ? pEdit->GetValue() : NAN;
    }
    static void Type(CDialog* pDialog, int nID, double lfValue)
    {
        auto* pEdit = dynamic_cast<CNumericEdit*>(pDialog->GetDlgItem(nID));
        ASSERT_NE(pEdit, nullptr);
        pEdit->SetValue(lfValue);
        pDialog->SendMessage(WM_NUMERIC_CHANGED, 0, reinterpret_cast<LPARAM>(pEdit));
    }
    // The four terms of the X scan's cubic as its text gives them; false when it gives fewer.
    static bool Cubic(const CDialogCLScanCalibration* pCal, double (&c)[4])
    {
        // The text's numbers have decimal points whatever the locale.
        const std::string strLocale = std::setlocale(LC_NUMERIC, nullptr);
        std::setlocale(LC_NUMERIC, "C");
        const int iRead = std::sscanf(pCal->GetNonLinearityText().GetString(), "x'= %lf%lfx%lfx^2%lfx^3",
                                      &c[0], &c[1], &c[2], &c[3]);
        std::setlocale(LC_NUMERIC, strLocale.c_str());
        return iRead == 4;
    }
    // The lattice point k (0 the origin) of the set in grid pixels.
    static CRealPoint Point(CDialogCLScanCalibration* pDialog, int iSet, int k)
    {
        const CGraphicLayerLattice* pLayer = pDialog->GetLatticeLayer(iSet);
        const CImageSTM* pImage = pDialog->GetLatticeImage(iSet);
        if (!pLayer || !pImage)
            return CRealPoint(NAN, NAN);
        const double w = pImage->GetColumns();
        const double h = pImage->GetRows();
        const double x[3] = {pLayer->m_lfRelativeX0, pLayer->m_lfRelativeX1, pLayer->m_lfRelativeX2};
        const double y[3] = {pLayer->m_lfRelativeY0, pLayer->m_lfRelativeY1, pLayer->m_lfRelativeY2};
        return CRealPoint(x[k] * w, y[k] * h);
    }
};

// An image of single-pixel peaks at display positions around the centre of a 301 x 301 picture.
CImageSTM* NewPeaks(const std::vector<CPoint>& offsets)
{
    constexpr int SIZE = 301;
    auto* pImage = new CImageSTM;
    pImage->SetSize(SIZE, SIZE);
    // A new matrix's values are not initialised.
    pImage->m_mxData.Fill(0.0);
    for (const CPoint& d : offsets)
        pImage->m_mxData[SIZE - 1 - (150 + d.y)][SIZE - 1 - (150 + d.x)] = 1.0;
    pImage->UpdateLimits();
    return pImage;
}
} // namespace

TEST_F(DialogCLScanCalibrationTest, TheSecondVectorTakesThePeakThirtyToOneHundredFiftyDegreesFromTheFirst)
{
    // The centre and four near peaks come first; V1 is the sixth nearest, at 0 degrees.
    const std::vector<CPoint> base = {{0, 0}, {20, 0}, {0, 20}, {-20, 0}, {0, -20}, {90, 0}};
    const CPoint at29(88, 49);   // 29.1 degrees
    const CPoint at151(-88, 48); // 151.4 degrees
    const CPoint at150(-87, 50); // 150.1 degrees
    const CPoint at30(86, 50);   // 30.2 degrees
    struct Case_t
    {
        std::vector<CPoint> extra;
        bool bFound;
        CPoint v2;
    };
    const Case_t cases[] = {{{at29, at151}, false, {-1, -1}},
                            {{at29, at151, at150}, true, at150},
                            {{at29, at151, at30}, true, at30}};
    for (const Case_t& c : cases)
    {
        std::vector<CPoint> offsets = base;
        offsets.insert(offsets.end(), c.extra.begin(), c.extra.end());
        std::unique_ptr<CImageSTM> pImage(NewPeaks(offsets));
        CPoint o;
        CPoint v1;
        CPoint v2;
        EXPECT_EQ(CDialogCLScanCalibration::FindLatticeVectors(*pImage, &o, &v1, &v2), c.bFound);
        EXPECT_EQ(o, CPoint(150, 150));
        EXPECT_EQ(v1, CPoint(240, 150));
        const CPoint expected = c.bFound ? CPoint(150 + c.v2.x, 150 + c.v2.y) : CPoint(-1, -1);
        EXPECT_EQ(v2, expected) << c.extra.size();
    }
    // Six peaks are too few.
    std::unique_ptr<CImageSTM> pFew(NewPeaks(base));
    CPoint o;
    CPoint v1;
    CPoint v2;
    EXPECT_FALSE(CDialogCLScanCalibration::FindLatticeVectors(*pFew, &o, &v1, &v2));
}

TEST_F(DialogCLScanCalibrationTest, AForwardSetFillsSetOneAndGivesEveryResultFromTheMarkedLattice)
{
    CSTMView* pView = OpenForwardSet();
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(Command(pView, ID_STM_PROCESS_CLSCAN_CALIBRATION,
                        [&](CDialog* pDialog)
                        {
                            CDialogCLScanCalibration* pCal = Calibration(pDialog);
                            ASSERT_NE(pCal, nullptr);
                            CString title;
                            pDialog->GetWindowText(title);
                            EXPECT_EQ(title, "Closed loop scanner calibration");
                            Page* pFirst = pCal->GetPage(0);
                            Page* pSecond = pCal->GetPage(1);
                            ASSERT_NE(pFirst, nullptr);
                            ASSERT_NE(pSecond, nullptr);
                            EXPECT_TRUE(pFirst->IsComplete());
                            EXPECT_EQ(pFirst->GetSlotTitle(Page::SLOT_X_SCAN), "CH 5");
                            EXPECT_EQ(pFirst->GetSlotTitle(Page::SLOT_SENSOR_Y), "CH 10");
                            // Backward scans only go to Set 2, and there are none.
                            EXPECT_EQ(pSecond->GetImage(Page::SLOT_TOPOGRAPHY), nullptr);
                            ASSERT_NE(pCal->GetLatticeImage(0), nullptr);
                            ASSERT_NE(pCal->GetSelfCorrelation(0), nullptr);

                            // 50 pixels a vector on 200 pixels: four pitches of 3000 nm each way.
                            pCal->SetLatticeFromPoints(0, 0, 50, 0, 0, 50);
                            pCal->UpdateSizesFromLattice();
                            EXPECT_NEAR(pFirst->GetSizeX().GetValue("nm"), 12000.0, 1e-6);
                            EXPECT_NEAR(pFirst->GetSizeY().GetValue("nm"), 12000.0, 1e-6);
                            Click(pDialog, IDC_BUTTON_CLSCAN_CALCULATE_RESULTS);
                            EXPECT_NEAR(pCal->GetPiezoX().GetValue(nullptr), 1200.0,
                                        1e-9); // 12000 nm / (2 V x 5)
                            EXPECT_NEAR(pCal->GetPiezoY().GetValue(nullptr), 600.0, 1e-9);
                            EXPECT_NEAR(pCal->GetFastSlowRatio(), 2.0, 1e-12);
                            EXPECT_NEAR(pCal->GetSensorX().GetValue(nullptr), 500.0 / 12000.0, 1e-12);
                            EXPECT_NEAR(pCal->GetSensorY().GetValue(nullptr), 250.0 / 12000.0, 1e-12);
                            // Volts over millivolts come out as a plain ratio.
                            EXPECT_NEAR(pCal->GetXg().GetValue(nullptr), 10.0 / 0.5, 1e-9);
                            EXPECT_NEAR(pCal->GetYg().GetValue(nullptr), 20.0 / (0.25 * 2.0), 1e-9);
                            EXPECT_NEAR(pCal->GetCouplingYinX(), 1.0, 1e-9);
                            EXPECT_NEAR(pCal->GetCouplingXinY(), 1.0, 1e-9);
                            // The sensors' levels in millivolts, shown in volts.
                            EXPECT_NEAR(pCal->GetX0(), 0.25e-3, 1e-15);
                            EXPECT_NEAR(pCal->GetY0(), 0.5e-3, 1e-15);
                            EXPECT_NEAR(Value(pDialog, IDC_EDIT_CLSCAN_CAL_PIEZO_X), 1200.0, 1e-4);
                            EXPECT_NEAR(Value(pDialog, IDC_EDIT_CLSCAN_CAL_XG), 20.0, 1e-4);
                            CString label;
                            pDialog->GetDlgItemText(IDC_STATIC_CLSCANCAL_X0, label);
                            EXPECT_EQ(label, "X0 (V):");
                            pDialog->EndDialog(IDOK);
                        }));
}

TEST_F(DialogCLScanCalibrationTest, TheParametersKeepLengthTimesPitchesAndIgnoreChangesInsideTheDeadBand)
{
    CSTMView* pView = OpenForwardSet(100);
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(Command(pView, ID_STM_PROCESS_CLSCAN_CALIBRATION,
                        [&](CDialog* pDialog)
                        {
                            CDialogCLScanCalibration* pCal = Calibration(pDialog);
                            ASSERT_NE(pCal, nullptr);
                            ASSERT_NE(pCal->GetLatticeLayer(0), nullptr);
                            pCal->SetLatticeFromPoints(50, 50, 70, 50, 50, 30);
                            pCal->OnLatticeVectorsMarked();
                            // Right is 0 degrees, up on the screen 90.
                            EXPECT_NEAR(pCal->GetAngle(0), 0.0, 1e-9);
                            EXPECT_NEAR(pCal->GetAngle(1), 90.0, 1e-4);
                            pCal->SetLatticeFromPoints(50, 50, 50, 70, 30, 50);
                            pCal->OnLatticeVectorsMarked();
                            EXPECT_NEAR(pCal->GetAngle(0), -90.0, 1e-4);
                            EXPECT_NEAR(pCal->GetAngle(1), 180.0, 1e-4);
                            // With the vectors set, a click moves the lattice, vectors and all.
                            pCal->GetLatticeButton().ClickAt(CPoint(60, 40));
                            EXPECT_NEAR(Point(pCal, 0, 0).x, 60.0, 1e-9);
                            EXPECT_NEAR(Point(pCal, 0, 0).y, 40.0, 1e-9);
                            EXPECT_NEAR(Point(pCal, 0, 1).x, 60.0, 1e-9);
                            EXPECT_NEAR(Point(pCal, 0, 1).y, 60.0, 1e-9);
                            pCal->SetLatticeFromPoints(50, 50, 50, 70, 30, 50);

                            Type(pDialog, IDC_EDIT_CLSCAN_CAL_V1_MODULE_B, 4);
                            const CRealPoint before = Point(pCal, 0, 1);
                            Type(pDialog, IDC_EDIT_CLSCAN_CAL_V1_MODULE_A, 2.5);
                            EXPECT_NEAR(pCal->GetTotal(0), 10.0, 1e-9);
                            EXPECT_NEAR(Value(pDialog, IDC_EDIT_CLSCAN_CAL_V1_MODULE_TOTAL), 10.0, 1e-9);
                            EXPECT_NEAR(Point(pCal, 0, 1).x, before.x, 1e-9);
                            EXPECT_NEAR(Point(pCal, 0, 1).y, before.y, 1e-9);
                            // Lengths are in nanometres, as the grating's pitch and the label are,
                            // whatever unit the scan's size reads best in (here um).
                            Type(pDialog, IDC_EDIT_CLSCAN_CAL_V1_MODULE_TOTAL, 12000.0);
                            EXPECT_NEAR(pCal->GetModuleA(0), 3000.0, 1e-9);
                            // 12000 nm over 24000 nm of 100 pixels (101 in the scale): 50.5 pixels, down.
                            EXPECT_NEAR(Point(pCal, 0, 1).x, 50.0, 1e-4);
                            EXPECT_NEAR(Point(pCal, 0, 1).y, 50.0 + 50.5, 1e-4);

                            Type(pDialog, IDC_EDIT_CLSCAN_CAL_V1_ANGLE, -90.004);
                            EXPECT_NEAR(pCal->GetAngle(0), -90.0, 1e-4);
                            Type(pDialog, IDC_EDIT_CLSCAN_CAL_GRID_STEP, 2500);
                            EXPECT_EQ(pCal->GetGridStep(), 2500);
                            pDialog->EndDialog(IDOK);
                        }));
}

TEST_F(DialogCLScanCalibrationTest, AFlatTopographyGetsTheFixedFallbackVectors)
{
    CSTMView* pView = Open(NewScanImage(
        255, [](int, int) { return 1.0; }, "Topography", CMeasure(1.0, "nm")));
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(Command(pView, ID_STM_PROCESS_CLSCAN_CALIBRATION,
                        [&](CDialog* pDialog)
                        {
                            CDialogCLScanCalibration* pCal = Calibration(pDialog);
                            ASSERT_NE(pCal, nullptr);
                            pCal->SuggestVectors(0);
                            const CRealPoint expected[3] = {{127, 127}, {63, 127}, {127, 63}};
                            for (int k = 0; k < 3; ++k)
                            {
                                EXPECT_NEAR(Point(pCal, 0, k).x, expected[k].x, 1e-9) << k;
                                EXPECT_NEAR(Point(pCal, 0, k).y, expected[k].y, 1e-9) << k;
                            }
                            pDialog->EndDialog(IDOK);
                        }));
}

TEST_F(DialogCLScanCalibrationTest, WithoutImagesTheButtonsSaySoAndNothingIsCalculated)
{
    CSTMView* pView = OpenRamp();
    ASSERT_NE(pView, nullptr);
    std::vector<CString> messages;
    SetMessageBoxTestHook(
        [&](const MessageBoxParams_t& params)
        {
            messages.push_back(params.strText);
            return IDOK;
        });
    ASSERT_TRUE(Command(pView, ID_STM_PROCESS_CLSCAN_CALIBRATION,
                        [&](CDialog* pDialog)
                        {
                            Click(pDialog, IDC_BUTTON_CLSCAN_CALCULATE_RESULTS);
                            Click(pDialog, IDC_BUTTON_SUGGEST);
                            Click(pDialog, IDC_BUTTON_CLSCAN_CAL_DRAW_VECTORS);
                            Click(pDialog, IDC_BUTTON_CLSCAN_CAL_OPTIMIZE_VECTORS);
                            EXPECT_EQ(Calibration(pDialog)->GetPiezoX().GetValue(nullptr), 0.0);
                            pDialog->EndDialog(IDOK);
                        }));
    SetMessageBoxTestHook({});
    const std::vector<CString> expected = {
        "There are not enough images to do the process", "There is not a topography image loaded",
        "There is not a topography image loaded", "There is not a topography image loaded"};
    EXPECT_EQ(messages, expected);
}

TEST_F(DialogCLScanCalibrationTest, OnlyExactChannelsArePlacedAndTwoCompleteSetsGiveTheirMeans)
{
    // Channels that only resemble the drive channel stay out.
    Open(NewScanImage(
        100, [](int c, int) { return 9.0 * c; }, "CH 50", CMeasure(9.0, "V")));
    Open(NewScanImage(
        100, [](int c, int) { return 9.0 * c; }, "ch 5", CMeasure(9.0, "V")));
    // The backward set: drives of twice the amplitude.
    Open(NewScanImage(
        100, [](int c, int r) { return 2.0 * c + 0.02 * r; }, "CH 5", CMeasure(4.0, "V"), -1));
    Open(NewScanImage(
        100, [](int c, int r) { return 0.03 * c + 3.0 * r; }, "CH 6", CMeasure(8.0, "V"), -1));
    // Its X sensor in volts.
    Open(NewScanImage(
        100, [](int, int) { return 0.75; }, "CH 9", CMeasure(0.5, "V"), -1));
    Open(NewScanImage(
        100, [](int, int) { return 1.5; }, "CH 10", CMeasure(250.0, "mV"), -1));
    Open(NewScanImage(100, Bumps, "Topography", CMeasure(10.0, "nm"), -1));
    CSTMView* pView = OpenForwardSet(100);
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(
        Command(pView, ID_STM_PROCESS_CLSCAN_CALIBRATION,
                [&](CDialog* pDialog)
                {
                    CDialogCLScanCalibration* pCal = Calibration(pDialog);
                    ASSERT_NE(pCal, nullptr);
                    Page* pFirst = pCal->GetPage(0);
                    Page* pSecond = pCal->GetPage(1);
                    ASSERT_TRUE(pFirst->IsComplete());
                    ASSERT_TRUE(pSecond->IsComplete());
                    EXPECT_EQ(pFirst->GetImage(Page::SLOT_X_SCAN)->GetZAmplitude().GetValue("V"), 2.0);
                    EXPECT_EQ(pSecond->GetImage(Page::SLOT_X_SCAN)->GetZAmplitude().GetValue("V"), 4.0);
                    // Set 1 spans 4 pitches, Set 2 (shown from its tab) 2 pitches each way.
                    pCal->SetLatticeFromPoints(0, 0, 25, 0, 0, 25);
                    pCal->UpdateSizesFromLattice();
                    pDialog->SendMessage(WM_TAB_PAGE_CHANGED, 1, 0);
                    EXPECT_EQ(pCal->GetCurrentSet(), 1);
                    pCal->SetLatticeFromPoints(0, 0, 50, 0, 0, 50);
                    pCal->UpdateSizesFromLattice();
                    EXPECT_NEAR(pSecond->GetSizeX().GetValue("nm"), 6000.0, 1e-6);
                    EXPECT_NEAR(pFirst->GetSizeX().GetValue("nm"), 12000.0, 1e-6);
                    ASSERT_TRUE(pCal->CalculateResults());
                    // (12000 + 6000) / 2 nm over (10 + 20) / 2 V.
                    EXPECT_NEAR(pCal->GetPiezoX().GetValue(nullptr), 9000.0 / 15.0, 1e-9);
                    // 0.25 mV and 0.75 V.
                    EXPECT_NEAR(pCal->GetX0(), (0.25e-3 + 0.75) / 2.0, 1e-12);
                    EXPECT_NEAR(pCal->GetCouplingYinX(), 1.0, 1e-9);
                    // Scans of opposite directions: the cubic fits half of Set 1's drive less half of
                    // Set 2's mirrored, over the mean size, 9000 nm at 100 nm/V. Set 2 drives the
                    // cubic backwards and negated, so the fitted image is the cubic itself.
                    const double s = 9000.0 / 100.0;
                    const double p[4] = {0.3, 1.5, -0.004, 2e-4};
                    const auto drive = [&](int c)
                    {
                        const double x = (c / 99.0 - 0.5) * s;
                        return (p[0] + p[1] * x + p[2] * x * x + p[3] * x * x * x) / 5.0;
                    };
                    pFirst->SetImage(Page::SLOT_X_SCAN, NewScanImage(
                                                            100, [&](int c, int) { return drive(c); }, "CH 5",
                                                            CMeasure(2.0, "V")));
                    pSecond->SetImage(Page::SLOT_X_SCAN, NewScanImage(
                                                             100, [&](int c, int) { return -drive(99 - c); },
                                                             "CH 5", CMeasure(4.0, "V"), -1));
                    ASSERT_TRUE(pCal->CalculateResults());
                    double c[4] = {};
                    ASSERT_TRUE(Cubic(pCal, c)) << pCal->GetNonLinearityText().GetString();
                    // Set 1 is scanned forward: the square term turns.
                    const double expected[4] = {0.25 * p[2] * s * s, p[1], -p[2], p[3]};
                    // The fit works in single precision.
                    for (int k = 0; k < 4; ++k)
                        EXPECT_NEAR(c[k], expected[k], 1e-3 * std::abs(expected[k])) << "term " << k;
                    pDialog->EndDialog(IDOK);
                }));
}

TEST_F(DialogCLScanCalibrationTest, TheCubicOfTheXScanTurnsItsSquareTermForAForwardScanOnly)
{
    CSTMView* pView = OpenForwardSet(64);
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(Command(pView, ID_STM_PROCESS_CLSCAN_CALIBRATION,
                        [&](CDialog* pDialog)
                        {
                            CDialogCLScanCalibration* pCal = Calibration(pDialog);
                            ASSERT_NE(pCal, nullptr);
                            Page* pFirst = pCal->GetPage(0);
                            pCal->SetLatticeFromPoints(0, 0, 16, 0, 0, 16);
                            pCal->UpdateSizesFromLattice();
                            double c2[2] = {};
                            for (int direction : {1, -1})
                            {
                                CImageSTM* pScan = NewScanImage(
                                    64, [](int c, int) { return 2.0 * c + 0.01 * (c - 31.5) * (c - 31.5); },
                                    "CH 5", CMeasure(2.0, "V"), direction);
                                pFirst->SetImage(Page::SLOT_X_SCAN, pScan);
                                ASSERT_TRUE(pCal->CalculateResults());
                                double c[4] = {};
                                ASSERT_TRUE(Cubic(pCal, c)) << pCal->GetNonLinearityText().GetString();
                                c2[direction == 1 ? 0 : 1] = c[2];
                            }
                            EXPECT_NE(c2[1], 0.0);
                            EXPECT_NEAR(c2[0], -c2[1], 1e-9 * std::abs(c2[1]));
                            EXPECT_GT(c2[1], 0.0);
                            pDialog->EndDialog(IDOK);
                        }));
}

// The cubic of an X scan whose drive follows a known cubic of the position along the scan: column c
// of the matrix lies at x = (c / (n - 1) - 0.5) s, s the scan's size over the nominal 100 nm/V, and
// holds p(x) / gain. The fit gives p's linear and cubic terms back, its square term turned for a
// forward scan, and the constant from the square term, the size and the rounding of the turns.
TEST_F(DialogCLScanCalibrationTest, TheCubicOfTheXScanFitsTheDriveAlongTheMatrixColumnsByHand)
{
    CSTMView* pView = OpenForwardSet(64);
    ASSERT_NE(pView, nullptr);
    struct Case_t
    {
        int direction;
        double gain;
        double roundPercent;
    };
    const Case_t cases[] = {{1, 5.0, 0.0}, {-1, 5.0, 0.0}, {1, 2.0, 10.0}, {-1, 0.5, 150.0}};
    const double p[4] = {0.3, 1.5, -0.004, 2e-4};
    ASSERT_TRUE(
        Command(pView, ID_STM_PROCESS_CLSCAN_CALIBRATION,
                [&](CDialog* pDialog)
                {
                    CDialogCLScanCalibration* pCal = Calibration(pDialog);
                    ASSERT_NE(pCal, nullptr);
                    Page* pFirst = pCal->GetPage(0);
                    pCal->SetLatticeFromPoints(0, 0, 16, 0, 0, 16);
                    pCal->UpdateSizesFromLattice();
                    const double s = pFirst->GetSizeX().GetValue("nm") / 100.0;
                    ASSERT_GT(s, 0.0);
                    constexpr int n = 64;
                    for (const Case_t& test : cases)
                    {
                        SCOPED_TRACE(testing::Message() << "direction " << test.direction << ", gain "
                                                        << test.gain << ", round " << test.roundPercent);
                        CImageSTM* pScan = NewScanImage(
                            n,
                            [&](int c, int)
                            {
                                const double x = (c / (n - 1.0) - 0.5) * s;
                                return (p[0] + p[1] * x + p[2] * x * x + p[3] * x * x * x) / test.gain;
                            },
                            "CH 5", CMeasure(2.0, "V"), test.direction, test.gain);
                        pScan->GetHeader()->SetNumber(CZoltImage::SECTION_GENERAL_INFO, "Round percent",
                                                      test.roundPercent);
                        pFirst->SetImage(Page::SLOT_X_SCAN, pScan);
                        ASSERT_TRUE(pCal->CalculateResults());
                        double c[4] = {};
                        ASSERT_TRUE(Cubic(pCal, c)) << pCal->GetNonLinearityText().GetString();
                        const double c2 = test.direction == 1 ? -p[2] : p[2];
                        const double widen = 1.0 + test.roundPercent / 200.0;
                        const double expected[4] = {-0.25 * c2 * s * s * widen * widen, p[1], c2, p[3]};
                        // The text keeps six significant digits.
                        for (int k = 0; k < 4; ++k)
                            EXPECT_NEAR(c[k], expected[k], 1e-5 * std::abs(expected[k])) << "term " << k;
                    }
                    pDialog->EndDialog(IDOK);
                }));
}

TEST_F(DialogCLScanCalibrationTest, TinyAndOneColumnScansGoThroughTheDialogWithoutResultsFromZeroDivisors)
{
    struct Size_t
    {
        int rows;
        int columns;
    };
    for (const Size_t size : {Size_t{1, 1}, Size_t{2, 2}, Size_t{8, 1}})
    {
        auto scan = [&](const CString& channel, const CMeasure& amplitude)
        {
            CImageSTM* pImage = NewScanImage(
                1, [](int, int) { return 0.0; }, channel, amplitude);
            pImage->SetSize(size.rows, size.columns);
            pImage->UpdateLimits();
            return Open(pImage);
        };
        for (const char* pszChannel : {"CH 5", "CH 6", "CH 9", "CH 10"})
            scan(pszChannel, CMeasure(1.0, "V"));
        CSTMView* pView = scan("Topography", CMeasure(1.0, "nm"));
        ASSERT_NE(pView, nullptr);
        ASSERT_TRUE(Command(pView, ID_STM_PROCESS_CLSCAN_CALIBRATION,
                            [&](CDialog* pDialog)
                            {
                                CDialogCLScanCalibration* pCal = Calibration(pDialog);
                                ASSERT_NE(pCal, nullptr);
                                Click(pDialog, IDC_BUTTON_SUGGEST);
                                Click(pDialog, IDC_BUTTON_CLSCAN_CAL_OPTIMIZE_VECTORS);
                                Click(pDialog, IDC_BUTTON_CLSCAN_CALCULATE_RESULTS);
                                EXPECT_TRUE(std::isfinite(pCal->GetPiezoX().GetValue(nullptr)));
                                EXPECT_TRUE(std::isfinite(pCal->GetCouplingYinX()));
                                pDialog->EndDialog(IDOK);
                            }))
            << size.rows << " x " << size.columns;
        m_arrBoxes.clear();
    }
}

TEST_F(DialogCLScanCalibrationTest, VectorsMarkedOnTheSelfCorrelationGoToItsPeaks)
{
    CSTMView* pView = OpenForwardSet();
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(Command(pView, ID_STM_PROCESS_CLSCAN_CALIBRATION,
                        [&](CDialog* pDialog)
                        {
                            CDialogCLScanCalibration* pCal = Calibration(pDialog);
                            ASSERT_NE(pCal, nullptr);
                            Click(pDialog, IDC_RADIO_CLSCAN_CAL_AUTOCORRELATION);
                            ASSERT_EQ(pCal->GetLatticeButton().GetGraph(), pCal->GetSelfCorrelation(0));
                            Click(pDialog, IDC_BUTTON_CLSCAN_CAL_DRAW_VECTORS);
                            // Near the zero lag and the peaks one pitch (20 pixels) right and up.
                            for (const CPoint& point : {CPoint(102, 101), CPoint(118, 99), CPoint(101, 82)})
                                pCal->GetLatticeButton().ClickAt(point);
                            PumpPendingMessages();
                            const CRealPoint expected[3] = {{100, 100}, {120, 100}, {100, 80}};
                            for (int k = 0; k < 3; ++k)
                            {
                                EXPECT_NEAR(Point(pCal, 0, k).x, expected[k].x, 1e-9) << k;
                                EXPECT_NEAR(Point(pCal, 0, k).y, expected[k].y, 1e-9) << k;
                            }
                            EXPECT_NEAR(pCal->GetAngle(1), 90.0, 1e-4);
                            pDialog->EndDialog(IDOK);
                        }));
}
