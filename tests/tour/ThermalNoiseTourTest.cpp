#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <numbers>

#include "common/DeterministicNoise.h"
#include "data/ImageSTM.h"
#include "foundation/ImageHeader.h"
#include "foundation/Measure.h"
#include "foundation/NumberTexts.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"
#include "view/DialogThermalNoise.h"

namespace fs = std::filesystem;

namespace
{
// The deflection of a scan at 2 Hz, with the laser on or off; gains 2 and 5, the lever's 0.8 N/m
// in the header.
bool WriteDeflectionImage(const fs::path& path, bool bLaserOn, int rows, int columns,
                          const std::function<double(int, int)>& value)
{
    CImageSTM image;
    image.SetSize(rows, columns);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            image.m_mxData[r][c] = value(r, c);
    image.UpdateLimits();
    image.SetXAmplitude(CMeasure(100.0, "nm"));
    image.SetYAmplitude(CMeasure(25.0, "nm"));
    image.SetZAmplitude(CMeasure(1.0, "V"));
    image.SetXFrequency(CMeasure(2.0, "Hz"));
    image.SetAcquisitionPrimaryChannel("Amplitude");
    image.SetForceConstant(CMeasure(0.8, "N/m"));
    CImageHeader* pHeader = image.GetHeader();
    pHeader->SetBool(CImageSTM::SECTION_MISCELLANEOUS, "Laser On", bLaserOn);
    pHeader->SetNumber(CImageSTM::SECTION_DYNAMIC_SETTINGS, CImageSTM::KEY_GAIN_IN, 2.0);
    pHeader->SetNumber(CImageSTM::SECTION_DYNAMIC_SETTINGS, CImageSTM::KEY_GAIN_OUT_X, 5.0);
    return image.SaveToFile(path.string().c_str()) != FALSE;
}

// 16 x 64: the lever's thermal motion over the detector's noise, or the detector's alone.
bool WriteNoiseImage(const fs::path& path, bool bLaserOn)
{
    return WriteDeflectionImage(path, bLaserOn, 16, 64,
                                [bLaserOn](int r, int c) {
                                    return (bLaserOn ? 0.02 * DeterministicNoise(r, c, 7) : 0.0) +
                                           0.001 * DeterministicNoise(r, c, 11);
                                });
}

// The lever's force constant from laser-on and laser-off images, from an image window's menu.
class ThermalNoiseTour : public TourTest
{
};
} // namespace

TEST_F(ThermalNoiseTour, TheTwoOpenImagesArePairedAndTheCalibrationFactorGivesTheForceConstantBack)
{
    ASSERT_TRUE(WriteNoiseImage(DataFolder() / "laser-on.stp", true));
    ASSERT_TRUE(WriteNoiseImage(DataFolder() / "laser-off.stp", false));
    ASSERT_TRUE(Start({(DataFolder() / "laser-on.stp").string(), (DataFolder() / "laser-off.stp").string()}));
    CString strFactor;
    CString strK;
    OnDialog(CDialogThermalNoise::CAPTION,
             [&](CTourControls& dialog)
             {
                 // The lever's own constant from the laser-on image.
                 EXPECT_NEAR(StringToDouble(dialog.GetText(IDC_EDIT_TN_LEVER_K)), 0.8, 1e-9);
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_TN_CALCULATE_CONTACT_CAL_FACTOR));
                 strFactor = dialog.GetText(IDC_EDIT_TN_CALIBRATION_FACTOR_CONTACT);
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_TN_LEVER_K, "0"));
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_TN_CALCULATE_K));
                 strK = dialog.GetText(IDC_EDIT_TN_LEVER_K);
                 EXPECT_TRUE(dialog.Press(IDCANCEL));
             });
    ASSERT_TRUE(Menu("Process/Thermal Noise..."));
    EXPECT_GT(StringToDouble(strFactor), 0.0) << strFactor.GetString();
    // The factor shown to its decimals gives the constant back closely.
    EXPECT_NEAR(StringToDouble(strK), 0.8, 0.01) << strK.GetString();
}

// Lines of 100 points, fewer than the image's 64 lines and no power of two: a lever swinging as a
// sine of 0.02 V over a flat laser-off signal has a mean square of 2e-4 V^2, and from the lever's
// 0.8 N/m at 300 K the contact factor is sqrt(300 x 1.38e-23 / 0.8) 1e9 nm over
// 4 pi sqrt(1e-4) / (2 x 5) = 5.725 nm/V, the dynamic factor 4 q / 10 = 2.290 nm/V.
TEST_F(ThermalNoiseTour, LinesOfAnyLengthGiveTheCalibrationFactorOfTheirMeanSquare)
{
    ASSERT_TRUE(WriteDeflectionImage(DataFolder() / "sine-on.stp", true, 64, 100,
                                     [](int, int c)
                                     { return 0.02 * std::sin(2.0 * std::numbers::pi * 7 * c / 100); }));
    ASSERT_TRUE(
        WriteDeflectionImage(DataFolder() / "sine-off.stp", false, 64, 100, [](int, int) { return 0.003; }));
    ASSERT_TRUE(Start({(DataFolder() / "sine-on.stp").string(), (DataFolder() / "sine-off.stp").string()}));
    const double lfX = std::sqrt(300.0 * 1.38e-23 / 0.8) * 1e9;
    const double lfQ = lfX / (4.0 * 3.1415927410125732 * std::sqrt(1e-4) / 10.0);
    CString strFactor;
    CString strDynamic;
    OnDialog(CDialogThermalNoise::CAPTION,
             [&](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_TN_LEVER_TEMPERATURE, "300"));
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_TN_LEVER_K, "0.8"));
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_TN_CALCULATE_CONTACT_CAL_FACTOR));
                 strFactor = dialog.GetText(IDC_EDIT_TN_CALIBRATION_FACTOR_CONTACT);
                 strDynamic = dialog.GetText(IDC_EDIT_TN_CALIBRATION_FACTOR_DYNAMIC);
                 EXPECT_TRUE(dialog.Press(IDCANCEL));
             });
    ASSERT_TRUE(Menu("Process/Thermal Noise..."));
    EXPECT_NEAR(StringToDouble(strFactor), lfQ, 0.0006) << strFactor.GetString();
    EXPECT_NEAR(StringToDouble(strDynamic), 4.0 * lfQ / 10.0, 0.0006) << strDynamic.GetString();
}
