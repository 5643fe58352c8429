#include <gtest/gtest.h>

#include <filesystem>

#include "resources/Resource.h"
#include "tour/TourFiles.h"
#include "tour/TourTest.h"

namespace
{
// The analysis tools of the image and curve windows, reached from their menus.
class AnalysisToolsTour : public TourTest
{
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
