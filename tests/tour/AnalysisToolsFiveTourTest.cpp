#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/Curve.h"
#include "data/ImageSTM.h"
#include "foundation/ImageHeader.h"
#include "foundation/Measure.h"
#include "foundation/NumberTexts.h"
#include "foundation/Units.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/MessagePump.h"
#include "process/DialogBearingPlot.h"
#include "process/DialogPSD.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourFiles.h"
#include "tour/TourTest.h"
#include "view/CurveView.h"

namespace
{
// The analysis tools on the smallest images a microscopist may have in a window: a single point,
// two by two, flat, and a lone column or row.
class AnalysisToolsFiveTour : public TourTest
{
protected:
    struct Tiny_t
    {
        const char* pszName;
        int rows;
        int columns;
        bool bFlat;
    };

    ::testing::AssertionResult WriteTiny(const Tiny_t& tiny)
    {
        CImageSTM image;
        image.SetSize(tiny.rows, tiny.columns);
        for (int r = 0; r < tiny.rows; ++r)
            for (int c = 0; c < tiny.columns; ++c)
                image.m_mxData[r][c] = tiny.bFlat ? 1.0 : r + 2.0 * c;
        image.UpdateLimits();
        image.SetXAmplitude(CMeasure(10.0, "nm"));
        image.SetYAmplitude(CMeasure(10.0, "nm"));
        image.SetZAmplitude(CMeasure(tiny.bFlat ? 0.0 : image.GetMaximum() - image.GetMinimum(), "nm"));
        // A forward topography, which the scanner calibration takes for its grating.
        image.SetAcquisitionPrimaryChannel("Topography");
        image.SetXScanDirection(1);
        if (!image.SaveToFile((DataFolder() / tiny.pszName).string().c_str()))
            return ::testing::AssertionFailure() << tiny.pszName << " could not be written";
        return ::testing::AssertionSuccess();
    }
};
} // namespace

TEST_F(AnalysisToolsFiveTour, TinyFlatAndOneColumnImagesGoThroughEveryAnalysisDialog)
{
    const std::vector<Tiny_t> tinies = {{"point.stp", 1, 1, false},
                                        {"square.stp", 2, 2, false},
                                        {"flat.stp", 2, 2, true},
                                        {"column.stp", 16, 1, false},
                                        {"row.stp", 1, 16, false}};
    std::vector<std::string> arrPaths;
    for (const Tiny_t& tiny : tinies)
    {
        ASSERT_TRUE(WriteTiny(tiny));
        arrPaths.push_back((DataFolder() / tiny.pszName).string());
    }
    ASSERT_TRUE(Start(arrPaths));
    for (const Tiny_t& tiny : tinies)
    {
        SCOPED_TRACE(tiny.pszName);
        CMDIChildWnd* pWindow = WindowTitled(tiny.pszName);
        ASSERT_TRUE(Activate(pWindow)) << WindowTitles();
        OnDialog("Flooding",
                 [&](CTourControls& dialog)
                 {
                     EXPECT_TRUE(dialog.Press(ID_FLOODING_APPLY));
                     for (UINT nID : {IDC_BUTTON_AREA_HISTOGRAM, IDC_BUTTON_VOLUME_HISTOGRAM,
                                      IDC_BUTTON_PERIMETER_HISTOGRAM, IDC_BUTTON_AVERAGE_HEIGHT_HISTOGRAM,
                                      IDC_BUTTON_MAXIMUM_HEIGHT_HISTOGRAM})
                         if (dialog.IsEnabled(nID))
                         {
                             OnDialog("Histogram",
                                      [](CTourControls& histogram) { EXPECT_TRUE(histogram.Press(IDOK)); });
                             EXPECT_TRUE(dialog.Press(nID));
                         }
                     if (dialog.IsEnabled(IDC_BUTTON_FRACTAL_ANALYSIS))
                     {
                         OnDialog("Fractal Analysis",
                                  [](CTourControls& fractal) { EXPECT_TRUE(fractal.Press(IDOK)); });
                         EXPECT_TRUE(dialog.Press(IDC_BUTTON_FRACTAL_ANALYSIS));
                     }
                     if (dialog.IsEnabled(IDC_BUTTON_CREATE_CENTER_MAP))
                     {
                         EXPECT_TRUE(dialog.Press(IDC_BUTTON_CREATE_CENTER_MAP));
                     }
                     if (dialog.IsEnabled(ID_FLOODING_LOAD))
                     {
                         EXPECT_TRUE(dialog.Press(ID_FLOODING_LOAD));
                     }
                     EXPECT_TRUE(dialog.Press(IDC_FLOODING_BUTTON_EXIT));
                 });
        EXPECT_TRUE(Menu("Process/Flooding..."));
        ASSERT_TRUE(Activate(pWindow)) << WindowTitles();
        OnDialog("Roughness Analysis",
                 [](CTourControls& dialog)
                 {
                     EXPECT_TRUE(dialog.Press(IDC_APPLY));
                     EXPECT_TRUE(dialog.Press(IDOK));
                 });
        EXPECT_TRUE(Menu("Process/Roughness Analysis..."));
        ASSERT_TRUE(Activate(pWindow)) << WindowTitles();
        const bool bSmall = tiny.rows < 2 || tiny.columns < 2;
        if (bSmall)
            OnBox("Minimun size of the image is 2x2", IDOK);
        else
            OnDialog("Bearing Plot",
                     [](CTourControls& dialog)
                     {
                         // The choices wait for the background run; a flat image starts none.
                         EXPECT_TRUE(PumpMessagesUntil([&dialog]
                                                       { return dialog.IsEnabled(ID_CANCEL_BEARING_PLOT); },
                                                       static_cast<DWORD>(10000)));
                         EXPECT_TRUE(dialog.Press(ID_CANCEL_BEARING_PLOT));
                     });
        EXPECT_TRUE(Menu("Process/Bearing Plot..."));
        ASSERT_TRUE(Activate(pWindow)) << WindowTitles();
        if (bSmall)
            OnBox("Minimun size of the image is 2x2", IDOK);
        else
            OnDialog("Find local minima and maxima",
                     [](CTourControls& dialog)
                     {
                         EXPECT_TRUE(dialog.Type(IDC_EDIT_FIND_MIN_MAX_APERTURE_X, "1000000"));
                         EXPECT_TRUE(dialog.Type(IDC_EDIT_FIND_MIN_MAX_APERTURE_Y, "1000000"));
                         tour_input::Click(dialog.GetControl(IDC_BUTTON_IMG_SOURCE));
                         EXPECT_TRUE(dialog.Press(IDCANCEL));
                     });
        EXPECT_TRUE(Menu("Process/Find minima and maxima"));
        ASSERT_TRUE(Activate(pWindow)) << WindowTitles();
        OnDialog("Closed loop scanner calibration",
                 [this](CTourControls& dialog)
                 {
                     EXPECT_TRUE(dialog.Press(IDC_BUTTON_SUGGEST));
                     EXPECT_TRUE(dialog.Press(IDC_BUTTON_CLSCAN_CAL_OPTIMIZE_VECTORS));
                     OnBox("There are not enough images to do the process", IDOK);
                     EXPECT_TRUE(dialog.Press(IDC_BUTTON_CLSCAN_CALCULATE_RESULTS));
                     EXPECT_TRUE(dialog.Press(IDOK));
                 });
        EXPECT_TRUE(Menu("Process/Closed Loop Scan Calibration..."));
        ASSERT_TRUE(Activate(pWindow)) << WindowTitles();
        OnDialog("2d FFT filter",
                 [](CTourControls& dialog)
                 {
                     EXPECT_TRUE(dialog.Press(IDC_BUTTON_PSD));
                     EXPECT_TRUE(dialog.Press(IDC_BUTTON_EXIT));
                 });
        // A single point has a spectrum of one wave number, nothing to plot.
        if (tiny.rows * tiny.columns == 1)
            OnBox(CDialogPSD::MESSAGE_NO_SPECTRUM, IDOK);
        else
            OnDialog("Power Spectral Density",
                     [](CTourControls& dialog) { EXPECT_TRUE(dialog.Press(IDCANCEL)); });
        EXPECT_TRUE(Menu("Process/Filter/2D-FFT"));
        // Closed, so that the calibration of the next image finds that one first.
        ASSERT_TRUE(CloseWindow(pWindow));
    }
}

// The roughness figures of made-up images, read from the dialog as the microscopist reads them,
// against the moments of their heights computed here: a step, the same step in angstroms, a
// ramp of every height once, and a step lifted by 100 nm whose heights count from its minimum.
TEST_F(AnalysisToolsFiveTour, RoughnessFiguresOfMadeUpImagesMatchTheirMomentsComputedByHand)
{
    struct Case_t
    {
        const char* pszName;
        std::function<double(int, int)> height;
        const char* pszZUnit;
        bool bRelative;
    };
    constexpr int SIZE = 64;
    const std::vector<Case_t> cases = {
        {"step.stp", [](int, int c) { return c < SIZE / 4 ? 0.0 : 2.0; }, "nm", false},
        {"angstroms.stp", [](int, int c) { return c < SIZE / 4 ? 0.0 : 20.0; }, "\xC5", false},
        {"ramp.stp", [](int r, int c) { return (r * SIZE + c) / (SIZE * SIZE - 1.0); }, "nm", false},
        {"lifted.stp", [](int, int c) { return c < SIZE / 4 ? 100.0 : 102.0; }, "nm", true}};
    std::vector<std::string> arrPaths;
    for (const Case_t& test : cases)
    {
        CImageSTM image;
        image.SetSize(SIZE, SIZE);
        for (int r = 0; r < SIZE; ++r)
            for (int c = 0; c < SIZE; ++c)
                image.m_mxData[r][c] = test.height(r, c);
        image.UpdateLimits();
        image.SetXAmplitude(CMeasure(64.0, "nm"));
        image.SetYAmplitude(CMeasure(64.0, "nm"));
        image.SetZAmplitude(CMeasure(image.GetMaximum() - image.GetMinimum(), test.pszZUnit));
        image.SetRelativeZValue(test.bRelative);
        arrPaths.push_back((DataFolder() / test.pszName).string());
        ASSERT_TRUE(image.SaveToFile(arrPaths.back().c_str()));
    }
    ASSERT_TRUE(Start(arrPaths));
    for (const Case_t& test : cases)
    {
        SCOPED_TRACE(test.pszName);
        // The figures by hand, in the image's own unit; heights of a relative image from its minimum.
        std::vector<double> values;
        for (int r = 0; r < SIZE; ++r)
            for (int c = 0; c < SIZE; ++c)
                values.push_back(test.height(r, c));
        const double lowest = *std::min_element(values.begin(), values.end());
        const double highest = *std::max_element(values.begin(), values.end());
        const double reference = test.bRelative ? lowest : 0.0;
        double mean = 0.0;
        for (double v : values)
            mean += v;
        mean /= values.size();
        double s1 = 0.0, s2 = 0.0, s3 = 0.0, s4 = 0.0;
        for (double v : values)
        {
            const double d = v - mean;
            s1 += std::fabs(d);
            s2 += d * d;
            s3 += d * d * d;
            s4 += d * d * d * d;
        }
        const double n = static_cast<double>(values.size());
        const double rms = std::sqrt(s2 / n);
        ASSERT_TRUE(Activate(test.pszName)) << WindowTitles();
        std::map<UINT, double> figures;
        CString strUnit;
        OnDialog("Roughness Analysis",
                 [&](CTourControls& dialog)
                 {
                     strUnit = dialog.GetText(IDC_ED_UNIT);
                     for (UINT nID :
                          {IDC_ED_AVERAGE, IDC_ED_SIGMA, IDC_EDIT_ROUGHNESS_AVERAGE, IDC_EDIT_SKEWNESS,
                           IDC_EDIT_KURTOSIS, IDC_EDIT_PEAK_PEAK, IDC_EDIT_MAX_VALUE, IDC_EDIT_MIN_VALUE,
                           IDC_ED_MINHEIGHT, IDC_ED_MAXHEIGHT})
                         figures[nID] = StringToDouble(dialog.GetText(nID));
                     EXPECT_TRUE(dialog.Press(IDCANCEL));
                 });
        ASSERT_TRUE(Menu("Process/Roughness Analysis..."));
        // The dialog's heights are in the unit the Z amplitude reads best in.
        const double f = ConvertUnitFactor(test.pszZUnit, strUnit.GetString());
        ASSERT_GT(f, 0.0) << strUnit.GetString();
        const std::map<UINT, double> expected = {{IDC_ED_AVERAGE, f * (mean - reference)},
                                                 {IDC_ED_SIGMA, f * rms},
                                                 {IDC_EDIT_ROUGHNESS_AVERAGE, f * s1 / n},
                                                 {IDC_EDIT_SKEWNESS, s3 / (n * rms * rms * rms)},
                                                 {IDC_EDIT_KURTOSIS, s4 / (n * rms * rms * rms * rms)},
                                                 {IDC_EDIT_PEAK_PEAK, f * (highest - lowest)},
                                                 {IDC_EDIT_MAX_VALUE, f * (highest - reference)},
                                                 {IDC_EDIT_MIN_VALUE, f * (lowest - reference)},
                                                 {IDC_ED_MINHEIGHT, f * (lowest - reference)},
                                                 {IDC_ED_MAXHEIGHT, f * (highest - reference)}};
        // The dialog rounds to 4 decimals.
        for (const auto& [nID, value] : expected)
            EXPECT_NEAR(figures[nID], value, 6e-5) << nID;
    }
}

// The picture of the minima and maxima shows the image turned half a turn, as the image window does:
// a click where a pit shows finds the pit, its mark lands on it, and the saved position counts X
// from the picture's left edge and Y from its bottom, as the image's amplitudes do.
TEST_F(AnalysisToolsFiveTour, AClickWhereAPitShowsFindsItMarksItAndSavesWhereItLies)
{
    constexpr int SIZE = 64;
    CImageSTM image;
    image.SetSize(SIZE, SIZE);
    // A pit of columns 8 to 13 and rows 48 to 53 in a plane that rises along both.
    const auto bPit = [](int r, int c) { return c >= 8 && c < 14 && r >= 48 && r < 54; };
    for (int r = 0; r < SIZE; ++r)
        for (int c = 0; c < SIZE; ++c)
            image.m_mxData[r][c] = bPit(r, c) ? -50.0 : 0.5 * (c + r);
    image.UpdateLimits();
    image.SetXAmplitude(CMeasure(63.0, "nm"));
    image.SetYAmplitude(CMeasure(63.0, "nm"));
    image.SetZAmplitude(CMeasure(image.GetMaximum() - image.GetMinimum(), "nm"));
    const auto path = DataFolder() / "pit.stp";
    ASSERT_TRUE(image.SaveToFile(path.string().c_str()));
    ASSERT_TRUE(Start({path.string()}));
    // The centre of the pixels of the colour, or of the darkest ones.
    struct Spot_t
    {
        POINT centre{-1, -1};
        long count = 0;
    };
    const auto Find = [](const TourPicture_t& picture, const std::function<bool(COLORREF)>& is)
    {
        Spot_t spot;
        long sx = 0, sy = 0;
        for (int y = 0; y < picture.cy; ++y)
            for (int x = 0; x < picture.cx; ++x)
                if (is(picture.At(x, y)))
                {
                    sx += x;
                    sy += y;
                    ++spot.count;
                }
        if (spot.count > 0)
            spot.centre = POINT{static_cast<int>(sx / spot.count), static_cast<int>(sy / spot.count)};
        return spot;
    };
    const auto Brightness = [](COLORREF colour)
    { return GetRValue(colour) + GetGValue(colour) + GetBValue(colour); };
    const auto saved = DataFolder() / "extrema.txt";
    OnFileDialog(PathText(saved));
    CString text;
    Spot_t pit;
    Spot_t mark;
    int side = 0;
    OnDialog("Find local minima and maxima",
             [&](CTourControls& dialog)
             {
                 CWnd* pPreview = dialog.GetControl(IDC_BUTTON_IMG_SOURCE);
                 const TourPicture_t before = Shown(pPreview);
                 side = std::min(before.cx, before.cy);
                 int darkest = 3 * 255;
                 for (COLORREF colour : before.arrPixels)
                     darkest = std::min(darkest, Brightness(colour));
                 pit = Find(before, [&](COLORREF colour) { return Brightness(colour) == darkest; });
                 ASSERT_GT(pit.count, 0);
                 tour_input::MoveMouse(pPreview, &pit.centre);
                 PumpPendingMessages();
                 tour_input::Click(pPreview, &pit.centre);
                 text = dialog.GetText(IDC_EDIT_FIND_MIN_MAX_TEXT);
                 PumpPendingMessages();
                 const TourPicture_t after = Shown(pPreview);
                 mark = Find(after, [](COLORREF colour) { return colour == RGB(252, 40, 40); });
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_FIND_MIN_MAX_EXPORT));
                 EXPECT_TRUE(dialog.Press(IDCANCEL));
             });
    ASSERT_TRUE(Menu("Process/Find minima and maxima"));
    // The pit shows near the picture's right edge and top: its columns and rows run from there.
    EXPECT_GT(pit.centre.x, side / 2);
    EXPECT_LT(pit.centre.y, side / 2);
    // Heights count from the image's minimum, the pit's floor.
    EXPECT_EQ(text.Left(8), "Min = 0p") << text.GetString();
    EXPECT_LT(std::abs(mark.centre.x - pit.centre.x), side / 16) << mark.centre.x << " " << pit.centre.x;
    EXPECT_LT(std::abs(mark.centre.y - pit.centre.y), side / 16) << mark.centre.y << " " << pit.centre.y;
    // 1 nm a pixel: the pit lies from 63 - 13 to 63 - 8 nm from the left, 48 to 53 nm from the bottom.
    std::ifstream file(saved, std::ios::binary);
    std::string header;
    std::getline(file, header);
    double xMin = 0.0, yMin = 0.0, zMin = 0.0;
    file >> xMin >> yMin >> zMin;
    EXPECT_GE(xMin, 50.0);
    EXPECT_LE(xMin, 55.0);
    EXPECT_GE(yMin, 48.0);
    EXPECT_LE(yMin, 53.0);
    EXPECT_EQ(zMin, 0.0);
}

// The bearing choices of the pits image against the water and material worked out by hand: 152 pit
// pixels at 0 and 3944 plateau pixels at 1 nm, each 1 nm square, 100 levels 0.01 nm apart. The area
// counts the pits from the second level on; the flooded volume of point j is the water over the pits
// up to (j + 1) x 0.01 nm, the occupied volume the plateau's material under that water line (at the
// first level, where no pit is binned yet, the whole slab); the percentages take the totals up to
// 1 nm. An ironed surface at the lowest level is the flat image's 4096 nm square less the 3944
// plateau pixels pressed down to it.
TEST_F(AnalysisToolsFiveTour, TheBearingChoicesOfThePitsMatchTheirAreaWaterAndMaterialByHand)
{
    // The same pits lifted by 100 nm and shown from their minimum give the same curves.
    ASSERT_TRUE(tour_files::WritePitsImage(DataFolder() / "pits.stp"));
    ASSERT_TRUE(tour_files::WritePitsImage(DataFolder() / "lifted.stp", 100.0));
    ASSERT_TRUE(Start({(DataFolder() / "pits.stp").string(), (DataFolder() / "lifted.stp").string()}));
    struct Case_t
    {
        const char* pszName;
        std::vector<UINT> arrPresses;
        const char* pszUnit;
        std::function<double(int)> value;
    };
    const double pits = 152.0;
    const double plateau = 3944.0;
    const double step = 0.01;
    const std::vector<Case_t> cases = {
        {"area in percent",
         {IDC_RADIO_BEARING_PLOT_PERCENTAGE},
         "%",
         [&](int j) { return j == 0 ? 0.0 : pits / 4096.0 * 100.0; }},
        {"flooded volume in percent",
         {IDC_RADIO_BEARING_PLOT_VOLUME},
         "%",
         [&](int j) { return j == 0 ? 0.0 : (j + 1.0); }},
        {"flooded volume",
         {IDC_RADIO_BEARING_PLOT_UNIT},
         "nm\xB3",
         [&](int j) { return j == 0 ? 0.0 : pits * (j + 1) * step; }},
        {"occupied volume",
         {IDC_RADIO_BEARING_PLOT_OCCUPIED_VOLUME},
         "nm\xB3",
         [&](int j) { return (j == 0 ? 4096.0 : plateau) * (j + 1) * step; }},
        {"occupied volume in percent",
         {IDC_RADIO_BEARING_PLOT_PERCENTAGE},
         "%",
         [&](int j) { return (j == 0 ? 4096.0 : plateau) * (j + 1) * step / plateau * 100.0; }},
        {"area",
         {IDC_RADIO_BEARING_PLOT_SURFACE, IDC_RADIO_BEARING_PLOT_UNIT},
         "nm\xB2",
         [&](int j) { return j == 0 ? 0.0 : pits; }},
        {"ironed surface", {IDC_CHECK_BEARING_PLOT_IRONED_SURFACE}, "nm\xB2", [&](int j) {
             return j == 0 ? 4096.0 - plateau : -1.0;
         }}};
    for (const char* pszImage : {"pits.stp", "lifted.stp"})
    {
        SCOPED_TRACE(pszImage);
        ASSERT_TRUE(Activate(pszImage)) << WindowTitles();
        OnDialog("Bearing Plot",
                 [&](CTourControls& dialog)
                 {
                     const auto* pBearing = dynamic_cast<const CDialogBearingPlot*>(dialog.GetWindow());
                     ASSERT_NE(pBearing, nullptr);
                     // A choice starts a background run; its curve replaces the one before.
                     const auto nextCurve = [&](const CGraph* pBefore)
                     {
                         return PumpMessagesUntil(
                             [&] {
                                 return pBearing->GetResult() != pBefore &&
                                        dialog.IsEnabled(IDC_RADIO_BEARING_PLOT_SURFACE);
                             },
                             static_cast<DWORD>(10000));
                     };
                     ASSERT_TRUE(nextCurve(nullptr));
                     for (const Case_t& test : cases)
                     {
                         SCOPED_TRACE(test.pszName);
                         for (UINT nID : test.arrPresses)
                         {
                             const CGraph* pBefore = pBearing->GetResult();
                             ASSERT_TRUE(dialog.Press(nID));
                             ASSERT_TRUE(nextCurve(pBefore));
                         }
                         const auto* pCurve = dynamic_cast<const CCurve*>(pBearing->GetResult());
                         ASSERT_NE(pCurve, nullptr);
                         ASSERT_EQ(pCurve->GetNumberOfPoints(0), 100);
                         EXPECT_EQ(pCurve->GetYUnit(), test.pszUnit);
                         for (int j = 0; j < 100; ++j)
                         {
                             const double expected = test.value(j);
                             if (expected >= 0.0)
                             {
                                 EXPECT_NEAR(pCurve->GetY(0, j), expected, 1e-9 * std::max(1.0, expected))
                                     << j;
                             }
                             EXPECT_NEAR(pCurve->GetX(0, j), j * step, 1e-12) << j;
                         }
                     }
                     EXPECT_TRUE(dialog.Press(ID_CANCEL_BEARING_PLOT));
                 });
        ASSERT_TRUE(Menu("Process/Bearing Plot..."));
    }
}

// The height histogram that the roughness dialog's OK opens, against the pits counted by hand: in 4
// intervals over 0 ... 1 nm the 152 pit pixels fall into the first, the 3944 plateau pixels at the
// upper limit into the last; the points sit at the intervals' lower edges, and the header keeps the
// RMS and the average height of the two-valued heights. Lifted by 100 nm and shown from their
// minimum, the pits give the same window.
TEST_F(AnalysisToolsFiveTour, TheRoughnessHistogramWindowHoldsThePitsCountsAtTheIntervalsLowerEdges)
{
    ASSERT_TRUE(tour_files::WritePitsImage(DataFolder() / "pits.stp"));
    ASSERT_TRUE(tour_files::WritePitsImage(DataFolder() / "lifted.stp", 100.0));
    ASSERT_TRUE(Start({(DataFolder() / "pits.stp").string(), (DataFolder() / "lifted.stp").string()}));
    const double p = 152.0 / 4096.0;
    for (const char* pszImage : {"pits.stp", "lifted.stp"})
    {
        SCOPED_TRACE(pszImage);
        ASSERT_TRUE(Activate(pszImage)) << WindowTitles();
        const std::vector<CMDIChildWnd*> before = Windows();
        OnDialog("Roughness Analysis",
                 [](CTourControls& dialog)
                 {
                     EXPECT_TRUE(dialog.Type(IDC_ED_INTERVAL, "4"));
                     EXPECT_TRUE(dialog.Press(IDC_APPLY));
                     EXPECT_TRUE(dialog.Press(IDOK));
                 });
        ASSERT_TRUE(Menu("Process/Roughness Analysis..."));
        CMDIChildWnd* pWindow = nullptr;
        for (CMDIChildWnd* pOpen : Windows())
            if (std::find(before.begin(), before.end(), pOpen) == before.end())
                pWindow = pOpen;
        ASSERT_NE(pWindow, nullptr) << WindowTitles();
        EXPECT_TRUE(Title(pWindow).Find("Histogram from ") == 0) << WindowTitles();
        auto* pView = dynamic_cast<CCurveView*>(ViewOf(pWindow));
        ASSERT_NE(pView, nullptr);
        const CCurve* pCurve = pView->GetCurve();
        ASSERT_NE(pCurve, nullptr);
        ASSERT_EQ(pCurve->GetNumberOfPoints(0), 4);
        EXPECT_EQ(pCurve->GetYUnit(), "events");
        EXPECT_EQ(pCurve->GetXUnit(), "nm");
        const double counts[4] = {152.0, 0.0, 0.0, 3944.0};
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_NEAR(pCurve->GetX(0, i), 0.25 * i, 1e-12) << i;
            EXPECT_EQ(pCurve->GetY(0, i), counts[i]) << i;
        }
        CImageHeader* pHeader = pCurve->GetHeader();
        ASSERT_NE(pHeader, nullptr);
        // The dialog rounds its figures to 4 decimals.
        EXPECT_NEAR(pHeader->GetNumber(CCurve::SECTION_MISCELLANEOUS, "RMS Roughness"),
                    std::sqrt(p * (1.0 - p)), 5e-5);
        EXPECT_NEAR(pHeader->GetNumber(CCurve::SECTION_MISCELLANEOUS, "Average height"), 1.0 - p, 5e-5);
    }
}
