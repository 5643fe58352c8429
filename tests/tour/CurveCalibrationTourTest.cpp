#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/CalibrationPreviewPixel.h"
#include "data/CurveFZ.h"
#include "data/ImageSTM.h"
#include "foundation/ImageHeader.h"
#include "foundation/Measure.h"
#include "foundation/SystemHelpers.h"
#include "platform/ui/MDIChildWnd.h"
#include "resources/Resource.h"
#include "tour/TourFiles.h"
#include "tour/TourTest.h"
#include "view/ButtonCalibrateCurve.h"
#include "view/CurveView.h"

namespace
{
// A force curve as the acquisition saves it: approach and retraction over 20 nm, the deflection
// in volts, with the lever's constant; calibrated, also with the lever and constant a calibration
// of 25 nm/V with that lever stores (its 50 nN/V as -2 N/m times -25).
bool WriteForceCurve(const std::filesystem::path& path, double lfSoftness = 1.0, bool bCalibrated = true,
                     bool bMillivolts = false)
{
    CCurveFZ curve("nm", bMillivolts ? "mV" : "V", 0);
    const double lfVolt = bMillivolts ? 1000.0 : 1.0;
    constexpr int POINTS = 41;
    curve.SetSize(2, POINTS, true);
    for (int line = 0; line < 2; ++line)
        for (int i = 0; i < POINTS; ++i)
        {
            const double z = 20.0 * i / (POINTS - 1);
            curve.SetPoint(line, i, z,
                           z < 10.0 ? 0.0 : lfVolt * (0.04 * lfSoftness * (z - 10.0) - 0.01 * line));
        }
    curve.GetHeader()->SetNumber(CCurve::SECTION_MISCELLANEOUS, "Force constant", 2.0);
    if (bCalibrated)
    {
        curve.GetHeader()->SetNumber(CCurve::SECTION_MISCELLANEOUS, CCurveFZ::KEY_LEVER_K, -2.0);
        curve.GetHeader()->SetNumber(CCurve::SECTION_MISCELLANEOUS, CCurveFZ::KEY_CALIBRATION_CONSTANT,
                                     -25.0);
    }
    curve.UpdateLimits(false);
    return curve.SaveToFile(path.string().c_str()) != FALSE;
}

// A lever's deflection recorded at 2 Hz for the thermal calibration: its thermal motion over the
// detector's noise with the laser on, the detector's noise alone with it off.
bool WriteNoiseImage(const std::filesystem::path& path, bool bLaserOn)
{
    CImageSTM image;
    image.SetSize(16, 64);
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 64; ++c)
            image.m_mxData[r][c] = (bLaserOn ? 0.02 * (((r * 31 + c * 17) % 23) / 11.0 - 1.0) : 0.0) +
                                   0.001 * (((r * 13 + c * 7) % 19) / 9.0 - 1.0);
    image.UpdateLimits();
    image.SetXAmplitude(CMeasure(100.0, "nm"));
    image.SetYAmplitude(CMeasure(25.0, "nm"));
    image.SetZAmplitude(CMeasure(1.0, "V"));
    image.UpdateZAmplitude();
    image.SetXFrequency(CMeasure(2.0, "Hz"));
    image.SetAcquisitionPrimaryChannel("Amplitude");
    image.SetForceConstant(CMeasure(0.8, "N/m"));
    image.GetHeader()->SetBool(CImageSTM::SECTION_MISCELLANEOUS, "Laser On", bLaserOn);
    image.GetHeader()->SetNumber(CImageSTM::SECTION_DYNAMIC_SETTINGS, CImageSTM::KEY_GAIN_IN, 2.0);
    image.GetHeader()->SetNumber(CImageSTM::SECTION_DYNAMIC_SETTINGS, CImageSTM::KEY_GAIN_OUT_X, 5.0);
    return image.SaveToFile(path.string().c_str()) != FALSE;
}

class CurveCalibrationTour : public TourTest
{
};

// A microscopist calibrates a force curve from its window: the sensitivity typed into the dialog
// turns the deflection into force, 50 nN per volt with the 2 N/m lever: 0.4 V, or 400 mV in a
// file that keeps millivolts, at the deepest point give 20 nN.
TEST_F(CurveCalibrationTour, AForceCurveIsCalibratedFromItsProcessMenu)
{
    ASSERT_TRUE(WriteForceCurve(DataFolder() / "approach.fz.cur"));
    ASSERT_TRUE(WriteForceCurve(DataFolder() / "millivolts.fz.cur", 1.0, false, true));
    ASSERT_TRUE(
        Start({(DataFolder() / "approach.fz.cur").string(), (DataFolder() / "millivolts.fz.cur").string()}));
    for (const char* pszFile : {"approach.fz.cur", "millivolts.fz.cur"})
    {
        CMDIChildWnd* pWindow = WindowTitled(pszFile);
        ASSERT_NE(pWindow, nullptr) << "the curve has no window; there are " << WindowTitles();
        ASSERT_TRUE(Activate(pszFile));
        OnDialog("Calibrate FZ curve",
                 [](CTourControls& calibrate)
                 {
                     EXPECT_EQ(calibrate.GetText(IDC_SELECTFZ_LEVER), "2");
                     EXPECT_TRUE(calibrate.Press(IDC_ACOTAFZ_BACKING));
                     EXPECT_TRUE(calibrate.Press(IDC_SIGNIFICANT_POINTS));
                     EXPECT_TRUE(calibrate.IsEnabled(IDC_CHECK_CONTACT_POINT));
                     EXPECT_TRUE(calibrate.Type(IDC_EDIT_FACTOR, "25"));
                     EXPECT_EQ(calibrate.GetText(IDC_EDIT_INV_FACTOR), "0.04000");
                     EXPECT_TRUE(calibrate.Press(IDC_BUTTON_ACOTAFZ_OK));
                 });
        ASSERT_TRUE(Menu("Process/Calibrate..."));
        auto* pView = dynamic_cast<CCurveView*>(ViewOf(pWindow));
        ASSERT_NE(pView, nullptr);
        const CCurve* pCurve = pView->GetCurve();
        EXPECT_EQ(pCurve->GetYUnit(), "nN") << pszFile;
        EXPECT_NEAR(pCurve->GetMaxY(CCurve::SCALE_LINEAR, CCurve::SCALE_LINEAR), 20.0, 1e-4) << pszFile;
    }
}

// A force curve calibrated and saved earlier opens in force with the lever's constant its
// calibration stored (-2: a positive sensitivity's); against the tip-sample distance the tip
// stays where it touched the hard sample while Z goes on: out of contact the distance is 10 - Z.
TEST_F(CurveCalibrationTour, AForceCurveSavedInForceIsShownAgainstTheTipSampleDistance)
{
    CCurveFZ curve("nm", "nN", 0);
    constexpr int POINTS = 41;
    curve.SetSize(2, POINTS, true);
    for (int line = 0; line < 2; ++line)
        for (int i = 0; i < POINTS; ++i)
        {
            const double z = 20.0 * i / (POINTS - 1);
            curve.SetPoint(line, i, z, z < 10.0 ? 0.0 : 2.0 * (z - 10.0));
        }
    curve.GetHeader()->SetNumber(CCurve::SECTION_MISCELLANEOUS, CCurveFZ::KEY_LEVER_K, -2.0);
    curve.GetHeader()->SetNumber(CCurve::SECTION_MISCELLANEOUS, CCurveFZ::KEY_CALIBRATION_CONSTANT, -12.5);
    curve.UpdateLimits(false);
    ASSERT_TRUE(curve.SaveToFile((DataFolder() / "force.fz.cur").string().c_str()));
    ASSERT_TRUE(Start({(DataFolder() / "force.fz.cur").string()}));
    CMDIChildWnd* pWindow = WindowTitled("force.fz.cur");
    ASSERT_NE(pWindow, nullptr) << WindowTitles();
    ASSERT_TRUE(Activate("force.fz.cur"));
    ASSERT_TRUE(Menu("Process/Force vs tip-sample distance"));
    auto* pView = dynamic_cast<CCurveView*>(ViewOf(pWindow));
    ASSERT_NE(pView, nullptr);
    const auto* pForce = dynamic_cast<const CCurveFZ*>(pView->GetCurve());
    ASSERT_NE(pForce, nullptr);
    EXPECT_TRUE(pForce->m_bForceDistance);
    EXPECT_NEAR(pForce->GetX(0, 0), 10.0, 1e-9);
    EXPECT_NEAR(pForce->GetX(0, 10), 5.0, 1e-9);
    EXPECT_NEAR(pForce->GetX(0, POINTS / 2), 0.0, 1e-9);
    EXPECT_NEAR(pForce->GetX(1, POINTS - 1), 0.0, 1e-9);
    EXPECT_FALSE(Menu("Process/Force vs tip-sample distance"))
        << "a curve shown so once is not shown so again";
}

// The contact part is marked with the mouse in the dialog's preview, left button for its left end
// and right button for its right end: its slope of 0.04 V/nm gives 25 nm/V and, with the lever's
// 2 N/m, 50 nN per volt. A significant point dragged with the mouse is copied with its row.
TEST_F(CurveCalibrationTour, TheContactPartMarkedWithTheMouseCalibratesAndItsPointsAreCopied)
{
    ASSERT_TRUE(WriteForceCurve(DataFolder() / "approach.fz.cur"));
    ASSERT_TRUE(Start({(DataFolder() / "approach.fz.cur").string()}));
    CMDIChildWnd* pWindow = WindowTitled("approach.fz.cur");
    ASSERT_NE(pWindow, nullptr) << WindowTitles();
    ASSERT_TRUE(Activate("approach.fz.cur"));
    std::string strCopied;
    OnDialog("Calibrate FZ curve",
             [&strCopied](CTourControls& calibrate)
             {
                 auto* pPreview =
                     dynamic_cast<CButtonCalibrateCurve*>(calibrate.GetControl(IDC_ACOTAFZ_FZCURVE));
                 ASSERT_NE(pPreview, nullptr);
                 // z = 12 nm and z = 18 nm, both in contact.
                 POINT left = CalibrationPreviewPixel(*pPreview, 0, 24);
                 POINT right = CalibrationPreviewPixel(*pPreview, 0, 36);
                 tour_input::Click(pPreview, &left);
                 EXPECT_EQ(calibrate.GetText(IDC_EDIT_FACTOR), "") << "one end marks no part";
                 tour_input::RightClick(pPreview, &right);
                 EXPECT_EQ(pPreview->GetLeftIndex(), 24);
                 EXPECT_EQ(pPreview->GetRightIndex(), 36);
                 EXPECT_EQ(calibrate.GetText(IDC_EDIT_FACTOR), "25.00");
                 EXPECT_EQ(calibrate.GetText(IDC_EDIT_INV_FACTOR), "0.04000");
                 // The status bar names the part's ends.
                 EXPECT_EQ(StatusPane(1), "(12, 18)");

                 // The contact point moved to z = 15 nm with the mouse, then copied.
                 EXPECT_TRUE(calibrate.Press(IDC_SIGNIFICANT_POINTS));
                 EXPECT_TRUE(calibrate.Press(IDC_CHECK_CONTACT_POINT));
                 EXPECT_TRUE(pPreview->IsMoving());
                 POINT contact = CalibrationPreviewPixel(*pPreview, 0, 30);
                 tour_input::MoveMouse(pPreview, &contact);
                 tour_input::Click(pPreview, &contact);
                 EXPECT_FALSE(pPreview->IsMoving());
                 EXPECT_FALSE(calibrate.IsChecked(IDC_CHECK_CONTACT_POINT));
                 CString strZ = calibrate.GetText(IDC_EDIT_Z_CONTACT);
                 strZ.Replace(',', '.');
                 EXPECT_NEAR(std::atof(strZ.GetString()), 15.0, 0.5 + 1e-9);
                 EXPECT_TRUE(calibrate.Press(IDC_BUTTON_FZ_CLIPBOARD));
                 CString strText;
                 EXPECT_EQ(PasteTextFromClipboard(strText), 0);
                 strCopied = strText.GetString();
                 EXPECT_TRUE(calibrate.Press(IDC_BUTTON_ACOTAFZ_OK));
             });
    ASSERT_TRUE(Menu("Process/Calibrate..."));
    EXPECT_EQ(StatusPane(1), "") << "the dialog's end clears the part's ends";
    EXPECT_EQ(strCopied.rfind("FORWARD CURVE\r\nJump point (V/nm)       \t", 0), 0u) << strCopied;
    EXPECT_NE(strCopied.find("Contact point (V/nm)    \t"), std::string::npos) << strCopied;
    auto* pView = dynamic_cast<CCurveView*>(ViewOf(pWindow));
    ASSERT_NE(pView, nullptr);
    const CCurve* pCurve = pView->GetCurve();
    EXPECT_EQ(pCurve->GetYUnit(), "nN");
    // 0.04 V/nm x 10 nm in contact, times 50 nN/V.
    EXPECT_NEAR(pCurve->GetMaxY(CCurve::SCALE_LINEAR, CCurve::SCALE_LINEAR), 20.0, 1e-6);
}

// A soft sample's force curve against a hard reference's: the indentation curve opens beside them.
TEST_F(CurveCalibrationTour, ASoftSampleAgainstAHardReferenceGivesItsIndentationCurve)
{
    ASSERT_TRUE(WriteForceCurve(DataFolder() / "soft.fz.cur", 0.5));
    ASSERT_TRUE(WriteForceCurve(DataFolder() / "hard.fz.cur"));
    ASSERT_TRUE(Start({(DataFolder() / "soft.fz.cur").string(), (DataFolder() / "hard.fz.cur").string()}));
    ASSERT_TRUE(Activate("soft.fz.cur"));
    const size_t nWindows = Windows().size();
    OnDialog("Nanoindentation",
             [](CTourControls& nano)
             {
                 EXPECT_FALSE(nano.IsEnabled(IDC_BUTTON_APPLY_NANOINDENT));
                 EXPECT_TRUE(nano.Press(IDC_BUTTON_CHOOSE_NANOINDENT));
                 EXPECT_GE(nano.GetText(IDC_NANOINDENT_REFERENCE_FILE_NAME).Find("hard.fz.cur"), 0);
                 EXPECT_TRUE(nano.Press(IDC_BUTTON_APPLY_NANOINDENT));
                 EXPECT_TRUE(nano.Press(ID_BUTTON_NANOINDENT_OK));
             });
    // The candidates: the sample's own curve, then the reference.
    OnDialog("SPM IMAGE Selection", [](CTourControls& select) { EXPECT_TRUE(select.Press(IDC_T2)); });
    ASSERT_TRUE(Menu("Process/Nanoindentation..."));
    EXPECT_EQ(Windows().size(), nWindows + 1) << WindowTitles();
    EXPECT_NE(WindowTitled("Indentation curve"), nullptr) << WindowTitles();
}

// A reference never calibrated is calibrated on the way: the nanoindentation asks, the force-curve
// calibration takes the typed sensitivity, and the reference's own window shows it in force. The
// soft sample deflects the lever half as much as the hard reference once in contact: 10 nm of Z
// past the contact indent it 5 nm, under the 10 nN its own calibration gives.
TEST_F(CurveCalibrationTour, AnUncalibratedReferenceIsCalibratedWhenChosen)
{
    ASSERT_TRUE(WriteForceCurve(DataFolder() / "soft.fz.cur", 0.5));
    ASSERT_TRUE(WriteForceCurve(DataFolder() / "hard.fz.cur", 1.0, false));
    ASSERT_TRUE(Start({(DataFolder() / "soft.fz.cur").string(), (DataFolder() / "hard.fz.cur").string()}));
    CMDIChildWnd* pHard = WindowTitled("hard.fz.cur");
    ASSERT_NE(pHard, nullptr) << WindowTitles();
    ASSERT_TRUE(Activate("soft.fz.cur"));
    const size_t nWindows = Windows().size();
    OnDialog("Nanoindentation",
             [](CTourControls& nano)
             {
                 EXPECT_TRUE(nano.Press(IDC_BUTTON_CHOOSE_NANOINDENT));
                 EXPECT_GE(nano.GetText(IDC_NANOINDENT_REFERENCE_FILE_NAME).Find("hard.fz.cur"), 0);
                 EXPECT_TRUE(nano.IsEnabled(IDC_BUTTON_APPLY_NANOINDENT));
                 EXPECT_TRUE(nano.Press(ID_BUTTON_NANOINDENT_OK));
             });
    OnDialog("SPM IMAGE Selection", [](CTourControls& select) { EXPECT_TRUE(select.Press(IDC_T2)); });
    OnBox("The reference curve is not calibrated", IDYES);
    OnDialog("Calibrate FZ curve",
             [](CTourControls& calibrate)
             {
                 EXPECT_EQ(calibrate.GetText(IDC_SELECTFZ_LEVER), "2");
                 EXPECT_TRUE(calibrate.Type(IDC_EDIT_FACTOR, "25"));
                 EXPECT_TRUE(calibrate.Press(IDC_BUTTON_ACOTAFZ_OK));
             });
    ASSERT_TRUE(Menu("Process/Nanoindentation..."));
    EXPECT_EQ(Windows().size(), nWindows + 1) << WindowTitles();
    CMDIChildWnd* pIndentationWindow = WindowTitled("Indentation curve");
    ASSERT_NE(pIndentationWindow, nullptr) << WindowTitles();
    auto* pIndentationView = dynamic_cast<CCurveView*>(ViewOf(pIndentationWindow));
    ASSERT_NE(pIndentationView, nullptr);
    const CCurve* pIndentation = pIndentationView->GetCurve();
    EXPECT_NEAR(pIndentation->GetMinX(CCurve::SCALE_LINEAR, CCurve::SCALE_LINEAR), 0.0, 1e-9);
    EXPECT_NEAR(pIndentation->GetMaxX(CCurve::SCALE_LINEAR, CCurve::SCALE_LINEAR), 5.0, 1e-6);
    EXPECT_NEAR(pIndentation->GetMaxY(CCurve::SCALE_LINEAR, CCurve::SCALE_LINEAR), 10.0, 1e-6);
    auto* pView = dynamic_cast<CCurveView*>(ViewOf(pHard));
    ASSERT_NE(pView, nullptr);
    const CCurve* pReference = pView->GetCurve();
    EXPECT_EQ(pReference->GetYUnit(), "nN");
    // A calibration of positive factor stores its lever negative.
    EXPECT_EQ(pReference->GetHeader()->GetNumber(CCurve::SECTION_MISCELLANEOUS, CCurveFZ::KEY_LEVER_K), -2.0);
}

// The force-curve windows carry the nanoindentation button on a bar of its own.
TEST_F(CurveCalibrationTour, TheNanoindentationButtonOfAForceCurveWindowOpensTheDialog)
{
    ASSERT_TRUE(WriteForceCurve(DataFolder() / "soft.fz.cur", 0.5));
    ASSERT_TRUE(Start({(DataFolder() / "soft.fz.cur").string()}));
    bool bCame = false;
    OnDialog("Nanoindentation",
             [&bCame](CTourControls& nano)
             {
                 bCame = true;
                 EXPECT_FALSE(nano.IsEnabled(IDC_BUTTON_APPLY_NANOINDENT));
                 EXPECT_TRUE(nano.Press(IDCANCEL));
             });
    ASSERT_TRUE(ToolBarButton(ID_CURVE_FZ_NANOINDENTATION));
    EXPECT_TRUE(bCame);
    // A curve of another kind opened next shows its own bars, without the button.
    ASSERT_TRUE(tour_files::WriteCurve(DataFolder() / "curve.iv.cur"));
    ASSERT_TRUE(BrowseFolder(DataFolder()));
    ASSERT_TRUE(OpenListedFile("curve.iv.cur"));
    ASSERT_NE(WindowTitled("curve.iv.cur"), nullptr) << WindowTitles();
    EXPECT_TRUE(ToolBarsWith(ID_CURVE_FZ_NANOINDENTATION).empty());
    EXPECT_FALSE(ToolBarsWith(ID_CURVE_ZOOM).empty());
}

// Two force curves of one session: recalibrated together with one sheet, each into a window of
// its own, then merged into one curve of all their lines.
TEST_F(CurveCalibrationTour, TwoForceCurvesAreRecalibratedTogetherAndMerged)
{
    ASSERT_TRUE(WriteForceCurve(DataFolder() / "first.fz.cur"));
    ASSERT_TRUE(WriteForceCurve(DataFolder() / "second.fz.cur", 0.5));
    ASSERT_TRUE(Start({(DataFolder() / "first.fz.cur").string(), (DataFolder() / "second.fz.cur").string()}));
    ASSERT_TRUE(Activate("first.fz.cur"));
    const size_t nWindows = Windows().size();
    auto chooseAll = [](CTourControls& select)
    {
        EXPECT_TRUE(select.Press(IDC_BUTTON_STM_SELECT_ALL));
        EXPECT_TRUE(select.Press(IDOK));
    };
    OnDialog("SPM IMAGE Selection", chooseAll);
    OnDialog("Recalibrate", [](CTourControls& sheet) { EXPECT_TRUE(sheet.Press(IDOK)); });
    ASSERT_TRUE(Menu("Process/Multiple Recalibrate..."));
    EXPECT_EQ(Windows().size(), nWindows + 2) << WindowTitles();

    ASSERT_TRUE(Activate("first.fz.cur"));
    OnDialog("SPM IMAGE Selection", chooseAll);
    ASSERT_TRUE(Menu("Process/Merge Curves"));
    CMDIChildWnd* pMerged = WindowTitled("Merged Curves");
    ASSERT_NE(pMerged, nullptr) << WindowTitles();
    auto* pView = dynamic_cast<CCurveView*>(ViewOf(pMerged));
    ASSERT_NE(pView, nullptr);
    // The two lines of each of the four force curves now open.
    EXPECT_EQ(pView->GetCurve()->GetNumberOfLines(), 8);
}
// A frequency-modulation ramp is inverted from its window: OK computes and opens the calibrated
// frequency shift and the force beside it.
TEST_F(CurveCalibrationTour, AFrequencyShiftRampIsInvertedIntoForce)
{
    ASSERT_TRUE(tour_files::WriteFrequencyShiftRamp(DataFolder() / "shift.cur"));
    ASSERT_TRUE(Start({(DataFolder() / "shift.cur").string()}));
    ASSERT_TRUE(Activate("shift.cur"));
    const size_t nWindows = Windows().size();
    OnDialog("FM-AFM Inversion Procedure",
             [](CTourControls& inversion)
             {
                 EXPECT_FALSE(inversion.IsEnabled(IDC_EDIT_FM_AFM_Z_PIEZO_CALIB));
                 EXPECT_FALSE(inversion.IsEnabled(IDC_CHECK_FM_AFM_OUTPUT_2));
                 EXPECT_TRUE(inversion.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Process/FM-AFM Inversion Procedure..."));
    EXPECT_EQ(Windows().size(), nWindows + 2) << WindowTitles();
}
} // namespace

// Two noise images of a lever, opened together, are paired by the thermal calibration of either
// window: the force constant follows from the contact calibration factor typed.
TEST_F(CurveCalibrationTour, TwoNoiseImagesGiveTheLeversForceConstant)
{
    ASSERT_TRUE(WriteNoiseImage(DataFolder() / "laser on.stm", true));
    ASSERT_TRUE(WriteNoiseImage(DataFolder() / "laser off.stm", false));
    ASSERT_TRUE(Start({(DataFolder() / "laser on.stm").string(), (DataFolder() / "laser off.stm").string()}));
    ASSERT_NE(WindowTitled("laser off"), nullptr) << WindowTitles();
    CString strForceConstant;
    OnDialog("Thermal Noise Calibration",
             [&](CTourControls& dialog)
             {
                 // The lever's constant of the laser-on image, in the locale's writing.
                 CString strFromHeader = dialog.GetText(IDC_EDIT_TN_LEVER_K);
                 strFromHeader.Replace(',', '.');
                 EXPECT_EQ(strFromHeader, "0.8");
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_TN_CALIBRATION_FACTOR_CONTACT, "50"));
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_TN_CALCULATE_K));
                 strForceConstant = dialog.GetText(IDC_EDIT_TN_LEVER_K);
                 EXPECT_TRUE(dialog.Press(IDCANCEL));
             });
    ASSERT_TRUE(Menu("Process/Thermal Noise..."));
    EXPECT_FALSE(strForceConstant.IsEmpty());
    strForceConstant.Replace(',', '.');
    EXPECT_NE(strForceConstant, "0.8") << "the force constant was computed";
}
