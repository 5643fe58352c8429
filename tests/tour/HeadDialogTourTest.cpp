#include <gtest/gtest.h>

#include <cmath>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/Topo.h"
#include "app/ZoltApp.h"
#include "console/ConsoleAccessors.h"
#include "console/TopoDlgBar.h"
#include "foundation/NumberTexts.h"
#include "modes/calibration/DialogHead.h"
#include "modes/calibration/DialogPiezoSettings.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

namespace
{
// The five heads as the microscopist edits them before an acquisition and while measuring, on
// the simulated board and unit.
class HeadDialogTour : public TourTest
{
};
} // namespace

TEST_F(HeadDialogTour, TheHeadEditedBeforeMeasuringBecomesTheActiveOne)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Menu("Mode/Acquisition"));
    OnDialog(CDialogHead::CAPTION,
             [&](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.IsEnabled(ID_COMBO_MICROSCOPE_TYPE));
                 EXPECT_TRUE(dialog.Choose(ID_COMBO_MICROSCOPE_TYPE, HEAD_TYPE_AFM));
                 EXPECT_TRUE(dialog.Choose(ID_COMBO_MICROSCOPE_APPROACH, "Multiple Piezomotor"));
                 EXPECT_TRUE(dialog.IsChecked(IDC_CHECK_IV_VARIABLE_GAIN));
                 EXPECT_FALSE(dialog.IsEnabled(IDC_CHECK_IV_VARIABLE_GAIN));
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_BIASGAIN_LV, "2"));
                 EXPECT_TRUE(dialog.Press(ID_ACEPTAR));
             });
    ASSERT_TRUE(Menu("Acquisition/Select Head..."));
    ASSERT_NE(GetHeadSettings(), nullptr);
    EXPECT_EQ(GetHeadSettings()->GetType(), HEAD_TYPE_AFM);
    EXPECT_EQ(GetHeadSettings()->GetApproach(), "Multiple Piezomotor");
    EXPECT_EQ(GetHeadSettings()->GetPreamplifier(), PREAMPLIFIER_IV_CONVERTER);
    EXPECT_DOUBLE_EQ(GetHeadSettings()->m_lfBiasGain, 2.0);
}

TEST_F(HeadDialogTour, WhileMeasuringADoubledBiasGainDoublesTheBiasTheBarShows)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_NE(GetTopoDlgBar(), nullptr);
    ASSERT_NE(GetHeadSettings(), nullptr);
    const double lfGain = GetHeadSettings()->m_lfBiasGain;
    ASSERT_GT(lfGain, 0.0);
    const CTourControls control(GetTopoDlgBar(), "the Control bar");
    const UINT nBias = control.FindLabelled("Bias (mV):");
    ASSERT_NE(nBias, 0u);
    ASSERT_TRUE(control.Type(nBias, "500"));
    ASSERT_TRUE(control.Press(IDSEND));
    ASSERT_NEAR(GetTopo()->m_lfBias, 500.0, 1e-9);
    OnDialog(CDialogHead::CAPTION,
             [&](CTourControls& dialog)
             {
                 // The head itself is fixed while measuring.
                 EXPECT_FALSE(dialog.IsEnabled(ID_COMBO_MICROSCOPE_TYPE));
                 EXPECT_FALSE(dialog.IsEnabled(ID_COMBO_MICROSCOPE_NAME));
                 CString strGain;
                 strGain.Format("%.4f", 2.0 * lfGain);
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_BIASGAIN_LV, strGain));
                 EXPECT_TRUE(dialog.Press(ID_ACEPTAR));
             });
    ASSERT_TRUE(Menu("Acquisition/Select Head..."));
    EXPECT_DOUBLE_EQ(GetHeadSettings()->m_lfBiasGain, 2.0 * lfGain);
    EXPECT_TRUE(WaitFor("the bias of 1000 mV", [] { return std::fabs(GetTopo()->m_lfBias - 1000.0) < 1e-6; }))
        << GetTopo()->m_lfBias;
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

TEST_F(HeadDialogTour, WhileMeasuringTheScanBarOffersTheHighVoltageSwitchOnlyToAHeadAllowedIt)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_NE(GetTopoDlgBar(), nullptr);
    CWnd* pSwitch = GetTopoDlgBar()->GetDlgItem(static_cast<int>(IDC_CHECK_HIGH_VOLTAGE_BIAS));
    ASSERT_NE(pSwitch, nullptr);
    // The shipped head may not switch its bias to high voltage.
    ASSERT_FALSE(GetHeadSettings()->m_bHighVoltageBiasAllowed);
    EXPECT_FALSE(pSwitch->IsWindowVisible());
    for (const bool bAllowed : {true, false})
    {
        OnDialog(CDialogHead::CAPTION,
                 [&](CTourControls& dialog)
                 {
                     EXPECT_TRUE(dialog.Check(IDC_CHECK_HEAD_HIGH_VOLTAGE_BIAS, bAllowed));
                     EXPECT_TRUE(dialog.Press(ID_ACEPTAR));
                 });
        ASSERT_TRUE(Menu("Acquisition/Select Head...")) << bAllowed;
        EXPECT_EQ(GetHeadSettings()->m_bHighVoltageBiasAllowed, bAllowed);
        EXPECT_EQ(pSwitch->IsWindowVisible() != FALSE, bAllowed);
    }
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

TEST_F(HeadDialogTour, TheHeadChosenAndEditedComesBackAtTheNextStart)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Menu("Mode/Acquisition"));
    OnDialog(CDialogHead::CAPTION,
             [&](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Choose(ID_COMBO_MICROSCOPE_NAME, "SNOM head"));
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_BIASGAIN_LV, "3"));
                 EXPECT_TRUE(dialog.Press(ID_ACEPTAR));
             });
    ASSERT_TRUE(Menu("Acquisition/Select Head..."));
    ASSERT_NE(GetHeadSettings(), nullptr);
    ASSERT_EQ(GetHeadSettings()->m_strName, "SNOM head");
    int iExitCode = -1;
    ASSERT_TRUE(ExitDiscardingChanges(&iExitCode));
    EXPECT_EQ(iExitCode, 0);

    // The next session measures with that head and shows it as it was left.
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Menu("Mode/Acquisition"));
    ASSERT_NE(GetHeadSettings(), nullptr);
    EXPECT_EQ(GetHeadSettings()->m_strName, "SNOM head");
    EXPECT_DOUBLE_EQ(GetHeadSettings()->m_lfBiasGain, 3.0);
    OnDialog(CDialogHead::CAPTION,
             [&](CTourControls& dialog)
             {
                 EXPECT_EQ(dialog.GetText(ID_COMBO_MICROSCOPE_NAME), "SNOM head");
                 EXPECT_DOUBLE_EQ(StringToDouble(dialog.GetText(IDC_EDIT_BIASGAIN_LV)), 3.0);
                 EXPECT_TRUE(dialog.Press(ID_CANCELAR));
             });
    ASSERT_TRUE(Menu("Acquisition/Select Head..."));
}
