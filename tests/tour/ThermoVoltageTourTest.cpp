#include <gtest/gtest.h>

#include "acquisition/2ndFeedback.h"
#include "acquisition/ChannelOutput.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/ThermoVoltageSettings.h"
#include "acquisition/Topo.h"
#include "console/ConsoleAccessors.h"
#include "console/Dialog2ndFeedback.h"
#include "console/DialogFeedbackAuxiliar.h"
#include "console/DialogThermoVoltage.h"
#include "console/MainDAFrame.h"
#include "console/TopoDlgBar.h"
#include "dsp/DPRam.h"
#include "dsp/DspAccessors.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

namespace
{
// The thermovoltage bar on the simulated board and unit, as the microscopist sets what happens at
// every point and switches the mode on and off.
class ThermoVoltageTour : public TourTest
{
protected:
    static CThermoVoltageSettings* Settings()
    {
        CDADoc* pDoc = GetDADoc();
        return pDoc ? pDoc->m_pThermoVoltageSettings : nullptr;
    }
};
} // namespace

TEST_F(ThermoVoltageTour, TheBarSetsThePointSequenceAndSwitchesTheModeAtTheFrequencyEachPointNeeds)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(Menu("View/Thermovoltage"));
    CDialogThermoVoltage* pBar = GetDialogThermoVoltage();
    ASSERT_NE(pBar, nullptr);
    ASSERT_TRUE(pBar->IsWindowVisible());
    CThermoVoltageSettings* pSettings = Settings();
    ASSERT_NE(pSettings, nullptr);
    const CTourControls bar(pBar, CDialogThermoVoltage::CAPTION);
    ASSERT_TRUE(GetTopoDlgBar()->SetPoints(256, true));

    // The outputs offered leave out the scanner's and the bias's.
    const std::vector<CString> arrOutputs = bar.GetItems(IDC_COMBO_TV_OUTPUT_CHN_0);
    ASSERT_GE(arrOutputs.size(), 2u);
    ASSERT_TRUE(bar.Choose(IDC_COMBO_TV_OUTPUT_CHN_0, arrOutputs[0]));
    ASSERT_TRUE(bar.Choose(IDC_COMBO_TV_OUTPUT_CHN_1, arrOutputs[1]));
    ASSERT_NE(pSettings->GetOutputChannel(1), nullptr);
    EXPECT_EQ(pSettings->GetOutputChannel(1)->GetName(), arrOutputs[1]);

    // 5 ms approach with a set-point change, two outputs, 3 ms control: 13 ms a point.
    ASSERT_TRUE(bar.Check(IDC_CHECK_TV_CHANGE_SP, true));
    ASSERT_TRUE(bar.Check(IDC_CHECK_TV_OUTPUT_CHN_0, true));
    ASSERT_TRUE(bar.Check(IDC_CHECK_TV_OUTPUT_CHN_1, true));
    ASSERT_TRUE(bar.Type(IDC_EDIT_TV_SP_CHANGE_TIME, "5"));
    ASSERT_TRUE(bar.Type(IDC_EDIT_TV_CONTROL_TIME, "3"));
    ASSERT_TRUE(bar.Type(IDC_EDIT_TV_OUTPUT_CHN_VALUE_0, "1.5"));
    ASSERT_TRUE(bar.Press(IDC_BUTTON_TV_UPDATE));
    EXPECT_TRUE(pSettings->IsChangeSetPoint());
    EXPECT_DOUBLE_EQ(pSettings->GetApproachTime(), 5.0);
    EXPECT_DOUBLE_EQ(pSettings->GetControlTime(), 3.0);
    EXPECT_DOUBLE_EQ(pSettings->GetOutputValue(0), 1.5);
    EXPECT_NEAR(pSettings->GetTotalTime(), 0.013, 1e-12);
    const double lfFrequencyBefore = GetTopo()->m_lfFrequency;

    // On: the board takes scanning mode 4 and the scan slows to the points' time.
    ASSERT_TRUE(bar.Press(IDC_BUTTON_TV_ACTIVE));
    EXPECT_TRUE(pSettings->IsActive());
    EXPECT_TRUE(bar.IsChecked(IDC_BUTTON_TV_ACTIVE));
    EXPECT_TRUE(bar.ShowsPicture(IDC_BUTTON_TV_ACTIVE, IDI_ICON_GREEN));
    const CDPRam* pDPRam = GetDPRam();
    ASSERT_NE(pDPRam, nullptr);
    EXPECT_EQ(pDPRam->GetDPRamParameter(0), 4);
    EXPECT_NEAR(GetTopo()->m_lfFrequency, 0.1502, 5e-4);
    EXPECT_NE(GetTopo()->m_lfFrequency, lfFrequencyBefore);

    // While on, a longer control time slows the scan again.
    ASSERT_TRUE(bar.Type(IDC_EDIT_TV_CONTROL_TIME, "9\n"));
    EXPECT_DOUBLE_EQ(pSettings->GetControlTime(), 9.0);
    EXPECT_NEAR(GetTopo()->m_lfFrequency, 1.0 / (2 * 256 * 0.019), 5e-4);

    // The mode runs its points through the 2nd feedback loop: its page may not switch it.
    ASSERT_TRUE(Menu("View/2nd Feedback"));
    auto* pLoops =
        dynamic_cast<CDialogFeedbackAuxiliar*>(App()->GetMainDAFrame()->GetViewBar(ID_2nd_CONTROLLER));
    ASSERT_NE(pLoops, nullptr);
    ASSERT_NE(pLoops->GetPage(0), nullptr);
    const bool bLoopOn = Get2ndFeedback(0)->IsOn();
    OnBox("This feedback loop is being used by Thermovoltage.", IDOK);
    ASSERT_TRUE(
        CTourControls(pLoops->GetPage(0), CDialog2ndFeedback::CAPTION).Press(IDC_BUTTON_FEEDBACK_ON_OFF));
    EXPECT_EQ(Get2ndFeedback(0)->IsOn(), bLoopOn);
    // Its outputs are the mode's: a loop cannot take one.
    EXPECT_EQ(pSettings->GetOutputChannel(1)->GetUsage(), OUTPUT_USAGE_THERMOVOLTAGE);

    // Off: back to normal scanning.
    ASSERT_TRUE(bar.Press(IDC_BUTTON_TV_ACTIVE));
    EXPECT_FALSE(pSettings->IsActive());
    EXPECT_EQ(pDPRam->GetDPRamParameter(0), 0);
    EXPECT_EQ(pSettings->GetOutputChannel(1)->GetUsage(), OUTPUT_USAGE_NONE);
    EXPECT_FALSE(bar.IsChecked(IDC_BUTTON_TV_ACTIVE));
    EXPECT_TRUE(bar.ShowsPicture(IDC_BUTTON_TV_ACTIVE, IDI_ICON_RED));

    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

// Every step off and no control time: a point takes no time, so no frequency follows from it; the
// mode goes on and the scan keeps the line rate it has.
TEST_F(ThermoVoltageTour, PointsThatTakeNoTimeSwitchTheModeOnAndLeaveTheScanAtItsLineRate)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(Menu("View/Thermovoltage"));
    ASSERT_NE(GetDialogThermoVoltage(), nullptr);
    CThermoVoltageSettings* pSettings = Settings();
    ASSERT_NE(pSettings, nullptr);
    const CTourControls bar(GetDialogThermoVoltage(), CDialogThermoVoltage::CAPTION);
    for (const UINT nID :
         {IDC_CHECK_TV_CHANGE_SP, IDC_CHECK_TV_OUTPUT_CHN_0, IDC_CHECK_TV_OUTPUT_CHN_1, IDC_CHECK_TV_2ND_FB})
        ASSERT_TRUE(bar.Check(nID, false)) << nID;
    ASSERT_TRUE(bar.Type(IDC_EDIT_TV_CONTROL_TIME, "0"));
    ASSERT_TRUE(bar.Press(IDC_BUTTON_TV_UPDATE));
    ASSERT_EQ(pSettings->GetTotalTime(), 0.0);
    ASSERT_TRUE(ScanAtLineRate("20"));
    const double lfFrequency = GetTopo()->m_lfFrequency;

    ASSERT_TRUE(bar.Press(IDC_BUTTON_TV_ACTIVE));
    EXPECT_TRUE(pSettings->IsActive());
    EXPECT_TRUE(bar.ShowsPicture(IDC_BUTTON_TV_ACTIVE, IDI_ICON_GREEN));
    EXPECT_EQ(GetDPRam()->GetDPRamParameter(0), 4);
    EXPECT_DOUBLE_EQ(GetTopo()->m_lfFrequency, lfFrequency);
    // A step that takes time brings the frequency its points need.
    ASSERT_TRUE(bar.Type(IDC_EDIT_TV_CONTROL_TIME, "5\n"));
    EXPECT_NEAR(GetTopo()->m_lfFrequency, 1.0 / (2 * GetTopo()->m_iPoints * 0.005), 0.005);

    ASSERT_TRUE(bar.Press(IDC_BUTTON_TV_ACTIVE));
    EXPECT_FALSE(pSettings->IsActive());
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}
