#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/Curve.h"
#include "data/GraphicLayerProfiles.h"
#include "data/ImageSTM.h"
#include "foundation/Measure.h"
#include "foundation/NumberTexts.h"
#include "foundation/SystemHelpers.h"
#include "foundation/UnitAlgebra.h"
#include "foundation/Units.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/Menu.h"
#include "platform/ui/View.h"
#include "process/DialogPSD.h"
#include "process/DialogWaveletAnalysis.h"
#include "resources/Resource.h"
#include "tour/TourFiles.h"
#include "tour/TourTest.h"
#include "view/CurveView.h"
#include "view/STMView.h"

namespace
{
// The analysis tools of the image and curve windows, reached from their menus.
class AnalysisToolsTour : public TourTest
{
protected:
    // A square image of 64 x 64 points over 64 nm, as the wavelets want it.
    ::testing::AssertionResult OpenWaves()
    {
        CImageSTM image;
        image.SetSize(64, 64);
        for (int r = 0; r < 64; ++r)
            for (int c = 0; c < 64; ++c)
                image.m_mxData[r][c] = std::sin(c * 0.4) + std::cos(r * 0.3);
        image.UpdateLimits();
        image.SetXAmplitude(CMeasure(64.0, "nm"));
        image.SetYAmplitude(CMeasure(64.0, "nm"));
        image.SetZAmplitude(CMeasure(2.0, "nm"));
        if (!image.SaveToFile((DataFolder() / "waves.stp").string().c_str()))
            return ::testing::AssertionFailure() << "the image could not be written";
        return Start({(DataFolder() / "waves.stp").string()});
    }
    // The waves' profile across the middle of the image, in a curve window of its own, in front.
    void OpenProfileWindow(CMDIChildWnd** ppCurveFrame)
    {
        ASSERT_TRUE(OpenWaves());
        auto* pImageView = dynamic_cast<CSTMView*>(ActiveView());
        ASSERT_NE(pImageView, nullptr);
        const std::vector<CMDIChildWnd*> before = Windows();
        ASSERT_TRUE(Menu("Process/Profile"));
        DrawLine(pImageView, false);
        CRect client;
        pImageView->GetClientRect(&client);
        const CPoint end(client.left + 3 * client.Width() / 4 + 3, client.top + client.Height() / 2 + 3);
        pImageView->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(end.x, end.y));
        pImageView->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(end.x, end.y));
        for (CMDIChildWnd* pWindow : Windows())
            if (std::find(before.begin(), before.end(), pWindow) == before.end())
                *ppCurveFrame = pWindow;
        ASSERT_NE(*ppCurveFrame, nullptr) << WindowTitles();
        ASSERT_TRUE(Activate(*ppCurveFrame));
    }
    // A line across the middle of the image window, clicked as the line tools take it.
    static void DrawLine(CWnd* pView, bool bEndWithRightButton)
    {
        CRect client;
        pView->GetClientRect(&client);
        const CPoint from(client.left + client.Width() / 4, client.top + client.Height() / 2);
        const CPoint to(client.left + 3 * client.Width() / 4, client.top + client.Height() / 2);
        pView->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
        pView->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(from.x, from.y));
        pView->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(to.x, to.y));
        pView->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(to.x, to.y));
        pView->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
        if (bEndWithRightButton)
            pView->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(to.x, to.y));
    }
};
} // namespace

TEST_F(AnalysisToolsTour, TheCurvesPowerSpectralDensityOpensItsDialogAndItsWindow)
{
    ASSERT_TRUE(tour_files::WriteCurve(DataFolder() / "curve.iv.cur"));
    ASSERT_TRUE(Start({(DataFolder() / "curve.iv.cur").string()}));
    ASSERT_TRUE(Activate("curve.iv.cur"));
    const size_t windows = Windows().size();
    // Currents are not heights: the user is asked and goes on.
    OnBox("This filter should be only applied to Topography data", IDYES);
    CString points;
    OnDialog("Power Spectral Density",
             [&](CTourControls& dialog)
             {
                 points = dialog.GetText(IDC_PSD_POINTS);
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_LOG_SCALES));
                 EXPECT_FALSE(dialog.IsEnabled(IDC_BUTTON_LOG_LINEAR_fit));
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_LOG_SCALES));
                 EXPECT_TRUE(dialog.Press(ID_OK));
             });
    ASSERT_TRUE(Menu("Process/Power Spectrum Density..."));
    // 21 points give 10 of density, of which the 9 past k = 0 have a logarithm.
    EXPECT_EQ(points, "9");
    EXPECT_EQ(Windows().size(), windows + 1) << WindowTitles();
    EXPECT_NE(WindowTitled("PSD from"), nullptr) << WindowTitles();
}

TEST_F(AnalysisToolsTour, TheTwoDimensionalFFTFiltersPSDButtonOpensTheDensity)
{
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "ramp.stp"));
    ASSERT_TRUE(Start({(DataFolder() / "ramp.stp").string()}));
    bool bShown = false;
    OnDialog("2d FFT filter",
             [&](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_PSD));
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_EXIT));
             });
    OnDialog("Power Spectral Density",
             [&](CTourControls& dialog)
             {
                 bShown = true;
                 EXPECT_TRUE(dialog.IsEnabled(IDC_BUTTON_LOG_LINEAR_fit));
                 EXPECT_TRUE(dialog.Press(IDCANCEL));
             });
    ASSERT_TRUE(Menu("Process/Filter/2D-FFT"));
    EXPECT_TRUE(bShown);
}

TEST_F(AnalysisToolsTour, AWaveletLineDrawnOnTheImageOpensTheWaveletsAndTheirWindow)
{
    ASSERT_TRUE(OpenWaves());
    CWnd* pView = ActiveView();
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(Menu("Process/Filter/Wavelet analysis"));
    CString scale;
    OnDialog("Wavelet Analysis",
             [&](CTourControls& dialog)
             {
                 scale = dialog.GetText(IDC_EDIT_WAVELET_SCALE);
                 EXPECT_FALSE(dialog.IsEnabled(IDC_CHECK_WAVELET_VIEW_IMAGE));
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_WAVELET_SAVE_0));
                 EXPECT_TRUE(dialog.IsEnabled(IDC_BUTTON_WAVELET_LOAD_0));
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_WAVELET_CREATE));
                 EXPECT_TRUE(dialog.Press(IDCANCEL));
             });
    DrawLine(pView, true);
    ASSERT_TRUE(WaitFor("the wavelet window", [] { return WindowTitled("Convoluted image") != nullptr; }))
        << WindowTitles();
    // Half the window's width over 64 nm shown in it: a scale of some tens of nm.
    EXPECT_GT(StringToDouble(scale), 5.0) << scale.GetString();
}

TEST_F(AnalysisToolsTour, FindMinimaAndMaximaRecordsAPairSavesItAndOpensTheMarkedCopy)
{
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "ramp.stp"));
    ASSERT_TRUE(Start({(DataFolder() / "ramp.stp").string()}));
    const size_t windows = Windows().size();
    const auto saved = DataFolder() / "extrema.txt";
    OnFileDialog(PathText(saved));
    CString pairs;
    OnDialog("Find local minima and maxima",
             [&](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_FIND_MIN_MAX_APERTURE_X, "20"));
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_FIND_MIN_MAX_APERTURE_Y, "10"));
                 EXPECT_TRUE(dialog.IsEnabled(IDOK));
                 tour_input::Click(dialog.GetControl(IDC_BUTTON_IMG_SOURCE));
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_FIND_MIN_MAX_EXPORT));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Process/Find minima and maxima"));
    EXPECT_EQ(Windows().size(), windows + 1) << WindowTitles();
    ASSERT_TRUE(std::filesystem::exists(saved));
    std::ifstream file(saved, std::ios::binary);
    std::string header;
    std::getline(file, header);
    EXPECT_EQ(header, "X_min(nm)\tY_min(nm)\tZ_min(nm)\tX_max(nm)\tY_max(nm)\tZ_max(nm)\tZ_diff(nm)\r");
    std::string line;
    EXPECT_TRUE(static_cast<bool>(std::getline(file, line))) << "one pair was recorded";
}

TEST_F(AnalysisToolsTour, AProfilesWaveletAnalysisRunsBetweenTheDistanceCrosses)
{
    CMDIChildWnd* pCurveFrame = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenProfileWindow(&pCurveFrame));
    // Without the distance tool the command is greyed.
    EXPECT_FALSE(Menu("Process/Wavelet Analysis"));
    ASSERT_TRUE(Menu("Process/Measure distance"));
    bool bCurve = false;
    OnDialog("Wavelet Analysis",
             [&](CTourControls& dialog)
             {
                 bCurve = dialog.IsChecked(IDC_CHECK_WAVELET_VIEW_IMAGE);
                 EXPECT_EQ(dialog.GetText(IDC_CHECK_WAVELET_VIEW_IMAGE), "Curve");
                 EXPECT_TRUE(dialog.Press(IDCANCEL));
             });
    ASSERT_TRUE(Menu("Process/Wavelet Analysis"));
    EXPECT_TRUE(bCurve);
}

TEST_F(AnalysisToolsTour, TheProfileMenuCopiesTheInfluencePointsAndMeasuresOnTheCurve)
{
    ASSERT_TRUE(OpenWaves());
    auto* pImageView = dynamic_cast<CSTMView*>(ActiveView());
    ASSERT_NE(pImageView, nullptr);
    ASSERT_TRUE(Menu("Process/Profile"));
    DrawLine(pImageView, true);
    ASSERT_NE(pImageView->GetSelectedProfile(), nullptr);
    ASSERT_TRUE(Activate(dynamic_cast<CMDIChildWnd*>(pImageView->GetParentFrame())));
    ASSERT_TRUE(ChooseFromContextMenu(pImageView, "Enable influence radius"));
    ASSERT_TRUE(ChooseFromContextMenu(pImageView, "Copy XYZ to clipboard"));
    CString text;
    ASSERT_EQ(PasteTextFromClipboard(text), 0);
    // One tab-separated line a sample of the line across the image.
    EXPECT_GT(text.GetLength(), 0);
    EXPECT_EQ(text.Right(1), "\r");
    EXPECT_NE(text.Find('\t'), -1) << text.GetString();
    ASSERT_TRUE(ChooseFromContextMenu(pImageView, "Measure distance"));
    const CGraphicLayerProfiles* pProfile = pImageView->GetSelectedProfile();
    ASSERT_NE(pProfile, nullptr);
    EXPECT_DOUBLE_EQ(pProfile->GetMarker(0), 0.2) << "the distance crosses stand on the profile";
    EXPECT_DOUBLE_EQ(pProfile->GetMarker(1), 0.8);
}

// A height profile's density is asked for without the topography question. By Parseval its total
// RMS is the profile's own standard deviation less the one frequency the density leaves out (half
// the sampling rate): sqrt(var - (sum of (-1)^i (y_i - mean))^2 / n^2) for n points.
TEST_F(AnalysisToolsTour, AProfilesPowerSpectralDensityGivesItsRoughnessAndOpensItsWindow)
{
    CMDIChildWnd* pCurveFrame = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenProfileWindow(&pCurveFrame));
    auto* pProfileView = dynamic_cast<CCurveView*>(ViewOf(pCurveFrame));
    ASSERT_NE(pProfileView, nullptr);
    const CCurve* pProfile = pProfileView->GetCurve();
    ASSERT_NE(pProfile, nullptr);
    ASSERT_EQ(pProfile->GetYRange().GetNormalized().GetUnit(), "nm");
    const double factor = ConvertUnitFactor(pProfile->GetYUnit().GetString(), "nm");
    ASSERT_GT(factor, 0.0) << pProfile->GetYUnit().GetString();
    const int n = pProfile->GetNumberOfPoints(0);
    ASSERT_GE(n, 8);
    double mean = 0.0;
    for (int i = 0; i < n; ++i)
        mean += factor * pProfile->GetY(0, i) / n;
    double squares = 0.0;
    double alternating = 0.0;
    for (int i = 0; i < n; ++i)
    {
        const double d = factor * pProfile->GetY(0, i) - mean;
        squares += d * d;
        alternating += i % 2 == 0 ? d : -d;
    }
    const double expected = std::sqrt(squares / n - (n % 2 == 0 ? alternating * alternating / n / n : 0.0));
    const size_t windows = Windows().size();
    double totalRms = -1.0;
    CString rmsUnit;
    CString densityUnit;
    CString waveNumberUnit;
    OnDialog("Power Spectral Density",
             [&](CTourControls& dialog)
             {
                 const auto* pDensity = dynamic_cast<const CDialogPSD*>(dialog.GetWindow());
                 ASSERT_NE(pDensity, nullptr);
                 totalRms = pDensity->GetTotalRms().GetValue("");
                 rmsUnit = pDensity->GetTotalRms().GetUnit();
                 densityUnit = pDensity->GetPsdCurve()->GetYUnit();
                 waveNumberUnit = pDensity->GetPsdCurve()->GetXUnit();
                 // n / 2 wave numbers, of which the log axes leave out k = 0.
                 EXPECT_EQ(dialog.GetText(IDC_PSD_POINTS), CString(std::to_string(n / 2 - 1).c_str()));
                 EXPECT_TRUE(dialog.Press(ID_OK));
             });
    ASSERT_TRUE(Menu("Process/Power Spectrum Density..."));
    EXPECT_NEAR(totalRms, expected, 1e-9 * expected);
    EXPECT_GT(expected, 0.1) << "the waves' profile is not flat";
    EXPECT_EQ(rmsUnit, "nm");
    EXPECT_EQ(densityUnit, MultiplyUnits("nm", "nm", "nm"));
    EXPECT_EQ(waveNumberUnit, InvertUnit("nm"));
    EXPECT_EQ(Windows().size(), windows + 1) << WindowTitles();
    EXPECT_NE(WindowTitled("PSD from"), nullptr) << WindowTitles();
}

// A spike of 1 nm on a 64 x 64 image of 64 nm comes out of the wavelet filter as the Mexican hat
// around it: at a scale of 4 nm (4 pixels, a) the spike's pixel reads (2 / sqrt(2 pi) / a) times
// the hat's centre 2 / sqrt(2 pi) / a, and 4 pixels away (r = 1) a quarter of that times e^-1/2.
TEST_F(AnalysisToolsTour, AWaveletFilteredSpikeIsTheMexicanHatAroundIt)
{
    CImageSTM image;
    image.SetSize(64, 64);
    for (int r = 0; r < 64; ++r)
        for (int c = 0; c < 64; ++c)
            image.m_mxData[r][c] = r == 20 && c == 40 ? 1.0 : 0.0;
    image.UpdateLimits();
    image.SetXAmplitude(CMeasure(64.0, "nm"));
    image.SetYAmplitude(CMeasure(64.0, "nm"));
    image.SetZAmplitude(CMeasure(1.0, "nm"));
    ASSERT_TRUE(image.SaveToFile((DataFolder() / "spike.stp").string().c_str()));
    ASSERT_TRUE(Start({(DataFolder() / "spike.stp").string()}));
    CWnd* pView = ActiveView();
    ASSERT_NE(pView, nullptr);
    // The command takes its first scale from a line drawn on the image; the field then takes 4.
    ASSERT_TRUE(Menu("Process/Filter/Wavelet analysis"));
    std::vector<double> values;
    OnDialog("Wavelet Analysis",
             [&](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_WAVELET_SCALE, "4\n"));
                 const auto* pWavelets = dynamic_cast<const CDialogWaveletAnalysis*>(dialog.GetWindow());
                 ASSERT_NE(pWavelets, nullptr);
                 const CImageSTM* pFiltered = pWavelets->GetFilteredImage();
                 ASSERT_NE(pFiltered, nullptr);
                 for (const auto& [r, c] : {std::pair{20, 40}, std::pair{24, 40}, std::pair{20, 36}})
                     values.push_back(pFiltered->m_mxData[r][c]);
                 EXPECT_TRUE(dialog.Press(IDCANCEL));
             });
    DrawLine(pView, true);
    ASSERT_TRUE(WaitFor("the wavelets", [&] { return !values.empty(); }));
    const double a = 4.0;
    const double k = 1.0 / std::sqrt(6.2831855) / a;
    ASSERT_EQ(values.size(), 3u);
    EXPECT_NEAR(values[0], 2.0 * k * 2.0 * k, 1e-9);
    EXPECT_NEAR(values[1], 2.0 * k * k * std::exp(-0.5), 1e-9);
    EXPECT_NEAR(values[2], values[1], 1e-12);
}
