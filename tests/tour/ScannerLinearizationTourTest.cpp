#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/NonLinearData.h"
#include "acquisition/PiezoFile.h"
#include "app/ZoltApp.h"
#include "console/MainDAFrame.h"
#include "data/ImageSTM.h"
#include "foundation/ImageHeader.h"
#include "foundation/IniFile.h"
#include "foundation/Measure.h"
#include "foundation/NumberTexts.h"
#include "modes/calibration/DialogLinearize.h"
#include "modes/calibration/DialogLoadPiezoValues.h"
#include "modes/calibration/DialogNonLinearSettings.h"
#include "modes/calibration/DialogSavePiezoValues.h"
#include "platform/ui/MDIChildWnd.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"
#include "view/STMView.h"

namespace fs = std::filesystem;

namespace
{
// A grating's line scanned with creep: its column profile bows. 1000 nm at 100 nm/V, lines at
// 10 Hz sampled at 1.5 kHz, scanned forward and up.
bool WriteCreepImage(const fs::path& path)
{
    CImageSTM image;
    image.SetSize(8, 32);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 32; ++c)
            image.m_mxData[r][c] = 0.001 * c * c;
    image.UpdateLimits();
    image.SetXAmplitude(CMeasure(1000.0, "nm"));
    image.SetYAmplitude(CMeasure(1000.0, "nm"));
    image.SetXCalibration(CMeasure(100.0, "nm/V"));
    image.SetZAmplitude(CMeasure(1.0, "V"));
    image.SetXFrequency(CMeasure(10.0, "Hz"));
    image.SetSamplingFrequency(1500.0);
    image.SetXScanDirection(1);
    image.SetYScanDirection(1);
    return image.SaveToFile(path.string().c_str()) != FALSE;
}

// The scanner's calibrations from an image window's Process menu: the creep constants carried on
// to the acquisition's non-linear correction, the correction polynomials kept as named sets.
class ScannerLinearizationTour : public TourTest
{
};
} // namespace

TEST_F(ScannerLinearizationTour, TheCreepConstantsFittedFromAnImageReachTheNonLinearBarOfTheNextAcquisition)
{
    ASSERT_TRUE(WriteCreepImage(DataFolder() / "creep.stp"));
    ASSERT_TRUE(Start({(DataFolder() / "creep.stp").string()}));
    CString strC;
    CString strI;
    OnDialog(CDialogLinearize::CAPTION_EXPONENTIAL,
             [&](CTourControls& dialog)
             {
                 auto* pDialog = dynamic_cast<CDialogLinearize*>(dialog.GetWindow());
                 ASSERT_NE(pDialog, nullptr);
                 // Only the creep constants: nothing to open as an image.
                 EXPECT_EQ(dialog.GetControl(IDOK), nullptr);
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_FIT));
                 EXPECT_TRUE(WaitFor(
                     "the creep fit and its button's caption",
                     [&] {
                         return !pDialog->IsFitRunning() &&
                                dialog.GetText(IDC_BUTTON_FIT) == "Non Linear Fit";
                     },
                     60000));
                 strC = dialog.GetText(IDC_EDIT1_COEA0);
                 strI = dialog.GetText(IDC_EDIT1_COEB0);
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_COPY_C_I_TO_ACQUISITION));
                 EXPECT_TRUE(dialog.Press(IDCANCEL));
             });
    const size_t windows = Windows().size();
    ASSERT_TRUE(Menu("Process/Non linear calibration..."));
    EXPECT_EQ(Windows().size(), windows);
    const double lfC = StringToDouble(strC);
    EXPECT_GT(lfC, 0.0) << strC.GetString();
    ASSERT_NE(GetIniFile(), nullptr);
    EXPECT_NEAR(GetIniFile()->GetNumber(CNonLinearData::SECTION, CNonLinearData::KEY_C),
                lfC / CDialogLinearize::C_DISPLAY_FACTOR, 1e-5 * lfC / CDialogLinearize::C_DISPLAY_FACTOR);

    // The next acquisition's bar starts with them.
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(Menu("Scanning/Non linear settings"));
    CZoltDialogBar* pBar = App()->GetMainDAFrame()->GetViewBar(ID_NON_LINEAR_SETTINGS);
    ASSERT_NE(pBar, nullptr);
    const CTourControls bar(pBar, "Non linear settings");
    EXPECT_NEAR(StringToDouble(bar.GetText(IDC_EDIT_NON_LINEAR_C)), lfC, 1e-5 * lfC);
    EXPECT_NEAR(StringToDouble(bar.GetText(IDC_EDIT_NON_LINEAR_I)), StringToDouble(strI),
                1e-5 * std::fabs(StringToDouble(strI)) + 1e-6);
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

TEST_F(ScannerLinearizationTour,
       TheCorrectionPolynomialsAreSavedAndLoadedAsNamedSetsAndOnlyACorrectedImageOpensAsNLLC)
{
    ASSERT_TRUE(WriteCreepImage(DataFolder() / "grating.stp"));
    ASSERT_TRUE(Start({(DataFolder() / "grating.stp").string()}));
    OnDialog(CDialogLinearize::CAPTION_PARABOLIC,
             [&](CTourControls& dialog)
             {
                 // The fit of the pairs waits for pairs.
                 CWnd* pFit = dialog.GetControl(IDC_BUTTON_FIT);
                 ASSERT_NE(pFit, nullptr);
                 EXPECT_FALSE(pFit->IsWindowEnabled());
                 OnDialog(CDialogSavePiezoValues::CAPTION,
                          [](CTourControls& save)
                          {
                              EXPECT_TRUE(save.Type(IDC_EDIT_PIEZO_NAME, "Grating 10 um"));
                              EXPECT_TRUE(save.Press(IDC_BUTTON_SAVE_PIEZO_VALUES_OK));
                          });
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_SAVES));
                 OnDialog("Load Piezo Values",
                          [](CTourControls& load)
                          {
                              EXPECT_EQ(load.GetItems(IDC_LIST_LOAD_PIEZO),
                                        std::vector<CString>{"Grating 10 um"});
                              EXPECT_EQ(load.GetItems(IDC_LIST_COEFFICIENTS).size(), 12u);
                              EXPECT_TRUE(load.Press(IDCANCEL));
                          });
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_LOADS));
                 // Nothing was applied: OK has no corrected image to open.
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    const size_t windows = Windows().size();
    ASSERT_TRUE(Menu("Process/Scan linearization..."));
    OnDialog(CDialogLinearize::CAPTION_PARABOLIC,
             [&](CTourControls& dialog)
             {
                 // The saved set holds no coefficient yet: Apply waits for one.
                 EXPECT_FALSE(dialog.IsEnabled(IDC_BUTTON_LINEARIZE_APPLY));
                 EXPECT_TRUE(dialog.Type(IDC_EDIT1_COEA1, "1"));
                 EXPECT_TRUE(dialog.Type(IDC_EDIT1_COEB1, "1"));
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_LINEARIZE_APPLY));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Process/Scan linearization..."));
    EXPECT_TRUE(
        WaitFor("the NLLC window", [] { return WindowTitled(CDialogLinearize::RESULT_PROCESS) != nullptr; }))
        << WindowTitles();
    // Only the applied run opened a window: its image carries the process in title and header.
    EXPECT_EQ(Windows().size(), windows + 1) << WindowTitles();
    auto* pView = dynamic_cast<CSTMView*>(ViewOf(WindowTitled(CDialogLinearize::RESULT_PROCESS)));
    ASSERT_NE(pView, nullptr);
    ASSERT_NE(pView->GetImage(), nullptr);
    EXPECT_EQ(pView->GetImage()->GetTitle().Right(6), CString(" :NLLC"));
    EXPECT_EQ(pView->GetImage()->GetHeader()->GetString(CZoltImage::SECTION_GENERAL_INFO,
                                                        CZoltImage::KEY_IMAGE_PROCESSES),
              CString(CDialogLinearize::RESULT_PROCESS));
    // The set is in the user's calibration file, which reads back with it.
    CPiezoFile file;
    EXPECT_EQ(file.GetNumber("Grating 10 um", CPiezoFile::KEY_SET_COUNT), 1.0);
    EXPECT_EQ(file.GetNumber("Grating 10 um", "NumCols0"), 32.0);
}
