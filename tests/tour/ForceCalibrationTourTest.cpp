#include <gtest/gtest.h>

#include <fstream>

#include "acquisition/CurveAcqSettings.h"
#include "acquisition/ForceCaliData.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Topo.h"
#include "app/ZoltApp.h"
#include "console/DialogForceCalibration.h"
#include "console/MainDAFrame.h"
#include "data/CurveFZ.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

namespace
{
// The force calibration of the deflection on the simulated board and unit, on a force-microscope
// head: a force curve, its slope, the zero force level and the set points that follow them.
class ForceCalibrationTour : public TourTest
{
protected:
    void UseHead(int iHead) const
    {
        std::ofstream user(ProgramFolder() / "Ini" / "Zolt.ini");
        user << "[Heads]\n\n    Active head: " << iHead << "\n";
    }
    CDialogForceCalibration* Window() const
    {
        const CMainDAFrame* pFrame = App() ? App()->GetMainDAFrame() : nullptr;
        return pFrame ? pFrame->m_pDialogForceCalibration : nullptr;
    }
};
} // namespace

TEST_F(ForceCalibrationTour, ACurveItsSlopeAndTheWithdrawnLevelBecomeTheCalibrationInUseAndMoveTheSetPoint)
{
    UseHead(1);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Menu("Mode/Acquisition"));
    EXPECT_FALSE(Menu("View/Force Calibration"));
    ASSERT_TRUE(StartSimulatedAcquisition());
    CForceCaliData* pData = GetForceCaliData();
    ASSERT_NE(pData, nullptr);
    CTopo* pTopo = GetTopo();
    ASSERT_NE(pTopo, nullptr);

    ASSERT_TRUE(Menu("View/Force Calibration"));
    CDialogForceCalibration* pWindow = Window();
    ASSERT_NE(pWindow, nullptr);
    EXPECT_TRUE(pWindow->IsWindowVisible());
    CTourControls window(pWindow, "Force Calibration");
    EXPECT_EQ(window.GetText(IDC_EDIT_Z_MOTION), "10");
    // Nothing to calibrate, apply or switch yet.
    EXPECT_FALSE(window.IsEnabled(IDC_BUTTON_CALIBRATE_CALIBRATE));
    EXPECT_FALSE(window.IsEnabled(IDC_BUTTON_CALI_APPLY));
    EXPECT_FALSE(window.IsEnabled(IDC_RADIO_FORCE_CALI_ON));
    EXPECT_FALSE(window.IsEnabled(IDC_RADIO_FORCE_CALI_OFF));
    EXPECT_TRUE(window.IsChecked(IDC_RADIO_FORCE_CALI_OFF));

    // "Do FZ" takes a curve of 20 nm each way with the calibration's own settings.
    ASSERT_TRUE(window.Type(IDC_EDIT_Z_MOTION, "20"));
    ASSERT_TRUE(window.Press(IDC_BUTTON_CALI_DO_IT));
    ASSERT_TRUE(WaitFor("the calibration curve of the simulated board",
                        [&window] { return window.IsEnabled(IDC_BUTTON_CALIBRATE_CALIBRATE); }));
    EXPECT_DOUBLE_EQ(pData->GetFZSettings()->m_lfInitialValue, 20.0);
    EXPECT_DOUBLE_EQ(pData->GetFZSettings()->m_lfFinalValue, 20.0);
    const CCurveFZ* pCurve = pData->GetCalibrationCurve();
    ASSERT_NE(pCurve, nullptr);
    EXPECT_EQ(pCurve->GetXUnit(), CString("nm"));
    EXPECT_EQ(pCurve->GetNumberOfPoints(-1), pData->GetFZSettings()->m_iNumberOfPoints);
    EXPECT_EQ(pWindow->GetPreview().GetGraph(), pCurve);

    // A cancelled curve calibration changes nothing.
    OnDialog("Calibrate FZ curve", [](CTourControls& calibrate) { EXPECT_TRUE(calibrate.Press(IDCANCEL)); });
    ASSERT_TRUE(window.Press(IDC_BUTTON_CALIBRATE_CALIBRATE));
    EXPECT_FALSE(window.IsEnabled(IDC_BUTTON_CALI_APPLY));

    // The slope typed in the curve calibration gives the factor; the simulated board reads 0 V
    // with the tip withdrawn.
    OnDialog("Calibrate FZ curve",
             [](CTourControls& calibrate)
             {
                 EXPECT_TRUE(calibrate.Type(IDC_EDIT_FACTOR, "25"));
                 EXPECT_TRUE(calibrate.Press(IDC_BUTTON_ACOTAFZ_OK));
             });
    ASSERT_TRUE(window.Press(IDC_BUTTON_CALIBRATE_CALIBRATE));
    ASSERT_TRUE(window.IsEnabled(IDC_BUTTON_CALI_APPLY));
    const double lfFactor = pData->m_lfNewConversionFactor;
    EXPECT_NE(lfFactor, 0.0);
    EXPECT_DOUBLE_EQ(pData->m_lfNewZeroForceLevel, 0.0);
    EXPECT_EQ(window.GetText(IDC_EDIT_NEW_OFFSET), "0");
    // Calculated values reach the calibration in use only through Apply.
    EXPECT_DOUBLE_EQ(pData->m_lfConversionFactor, 0.0);

    // Apply twice: in use once, the set point shifted by the level once.
    pTopo->SetSetPoint(0.5, "DSP V");
    OnBox(CForceCaliData::SUBTRACT_TEXT, IDOK);
    ASSERT_TRUE(window.Press(IDC_BUTTON_CALI_APPLY));
    ASSERT_TRUE(window.Press(IDC_BUTTON_CALI_APPLY));
    EXPECT_TRUE(pData->IsCalibrationOn());
    EXPECT_NEAR(pData->m_lfConversionFactor, lfFactor, 1e-3);
    EXPECT_EQ(window.GetText(IDC_EDIT_CONVERSION_FACTOR), window.GetText(IDC_EDIT_NEW_CONVERSION_FACTOR));
    EXPECT_DOUBLE_EQ(pTopo->GetSetPoint("DSP V"), 0.5);
    EXPECT_TRUE(window.IsEnabled(IDC_RADIO_FORCE_CALI_ON));
    EXPECT_TRUE(window.IsChecked(IDC_RADIO_FORCE_CALI_ON));

    // Off takes the calibration out of use.
    OnBox(CForceCaliData::ADD_TEXT, IDOK);
    ASSERT_TRUE(window.Press(IDC_RADIO_FORCE_CALI_OFF));
    EXPECT_FALSE(pData->IsCalibrationOn());
    EXPECT_TRUE(window.IsChecked(IDC_RADIO_FORCE_CALI_OFF));

    // The command again closes the window and keeps the Z motion; a new window starts at 10 nm.
    ASSERT_TRUE(Menu("View/Force Calibration"));
    EXPECT_EQ(Window(), nullptr);
    EXPECT_DOUBLE_EQ(pData->m_lfZMotion, 20.0);
    ASSERT_TRUE(Menu("View/Force Calibration"));
    ASSERT_NE(Window(), nullptr);
    const CTourControls again(Window(), "Force Calibration");
    EXPECT_EQ(again.GetText(IDC_EDIT_Z_MOTION), "10");
    // The curve and the calibration outlive the window.
    EXPECT_TRUE(again.IsEnabled(IDC_BUTTON_CALIBRATE_CALIBRATE));
    EXPECT_TRUE(again.IsEnabled(IDC_RADIO_FORCE_CALI_ON));
    ASSERT_TRUE(Menu("View/Force Calibration"));
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

TEST_F(ForceCalibrationTour, AnStmHeadHasNoForceCalibration)
{
    {
        std::ofstream user(ProgramFolder() / "Ini" / "Zolt.ini");
        user << "[Heads]\n\n    Active head: 0\n    Head 0 Type: STM\n";
    }
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    EXPECT_FALSE(Menu("View/Force Calibration"));
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}
