#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "acquisition/2ndFeedback.h"
#include "acquisition/AcquisitionSettings.h"
#include "acquisition/ChannelOutput.h"
#include "acquisition/ChannelsVirtualData.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/LongTimeZStabilizationData.h"
#include "acquisition/ThermoVoltageSettings.h"
#include "acquisition/TipSafeSettings.h"
#include "app/ZoltApp.h"
#include "console/Dialog2ndFeedback.h"
#include "console/DialogCommentsAcquisition.h"
#include "console/DialogFeedbackAuxiliar.h"
#include "console/DialogInputChannels.h"
#include "console/DialogLongTimeZStabilization.h"
#include "console/DialogPageInputChannel.h"
#include "console/DialogThermoVoltage.h"
#include "console/DialogTipSafeSettings.h"
#include "console/MainDAFrame.h"
#include "console/TopoDlgBar.h"
#include "controls/CustomTabCtrl.h"
#include "devices/DeviceAccessors.h"
#include "devices/Tessarel.h"
#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "dsp/DspAccessors.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/PropertySheet.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

namespace
{
constexpr double DAC_UNITS_PER_VOLT = 3276.8;

// The acquisition's settings panels on the simulated board and unit: what the microscopist types
// reaches the board's parameter words, and the next acquisition starts with it again (only the
// switches start off).
class PanelSettingsTour : public TourTest
{
protected:
    CMainDAFrame* DAFrame() const { return App() ? App()->GetMainDAFrame() : nullptr; }
    CZoltDialogBar* Bar(UINT nID) const { return DAFrame() ? DAFrame()->GetViewBar(nID) : nullptr; }
    // Acquisition > Finish, then Start again on the same settings.
    ::testing::AssertionResult AcquireAgain()
    {
        OnBox("Are you sure you want to finish acquisition?", IDYES);
        if (::testing::AssertionResult finished = Menu("Acquisition/Finish"); !finished)
            return finished;
        OnBox("Control Unit not present. Acquisition will work on SIMULATION mode", IDOK);
        return Menu("Acquisition/Start");
    }
    void Finish()
    {
        OnBox("Are you sure you want to finish acquisition?", IDYES);
        ASSERT_TRUE(Menu("Acquisition/Finish"));
    }
    // The auxiliary loops' bar with the tab of the loop chosen; null without it.
    CDialog2ndFeedback* LoopPage(const CString& strTab, int iLoop)
    {
        if (!Menu("View/2nd Feedback"))
            return nullptr;
        auto* pBar = dynamic_cast<CDialogFeedbackAuxiliar*>(Bar(ID_2nd_CONTROLLER));
        if (!pBar || !ClickTabOf(pBar->GetTabs(), strTab))
            return nullptr;
        return pBar->GetPage(iLoop);
    }
    // The input channels' bar with the tab of the input chosen; null without it.
    CDialogPageInputChannel* InputPage(const CString& strTab, int iInput)
    {
        CDialogInputChannels* pBar = DAFrame()->m_pDialogInputChannels;
        if (!pBar || (!pBar->IsWindowVisible() && !Menu("View/Inputs")) ||
            !ClickTabOf(pBar->GetTabs(), strTab))
            return nullptr;
        return pBar->GetPage(iInput);
    }
    // The text after "Comments: " in the header of a saved image, to its line's end.
    static std::string SavedComment(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string key = "Comments: ";
        const std::size_t at = bytes.find(key);
        if (at == std::string::npos)
            return "(no comment)";
        const std::size_t from = at + key.size();
        return bytes.substr(from, bytes.find_first_of("\r\n", from) - from);
    }
};
} // namespace

TEST_F(PanelSettingsTour,
       AnAuxiliaryLoopsGainsSetPointAndChannelsReachTheBoardAndComeBackInTheNextAcquisition)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    CDialog2ndFeedback* pPage = LoopPage("3rd", 1);
    ASSERT_NE(pPage, nullptr);
    ASSERT_TRUE(pPage->IsWindowVisible());
    C2ndFeedback* pLoop = Get2ndFeedback(1);
    CTourControls page(pPage, CDialog2ndFeedback::CAPTION);
    const std::vector<CString> arrInputs = page.GetItems(IDC_COMBO_FEEDBACK_CHANNEL_IN);
    const std::vector<CString> arrOutputs = page.GetItems(IDC_COMBO_FEEDBACK_CHANNEL_OUT);
    ASSERT_GE(arrInputs.size(), 2u);
    ASSERT_GE(arrOutputs.size(), 2u);
    ASSERT_TRUE(page.Choose(IDC_COMBO_FEEDBACK_CHANNEL_IN, arrInputs[1]));
    ASSERT_TRUE(page.Choose(IDC_COMBO_FEEDBACK_CHANNEL_OUT, arrOutputs[1]));
    // P and I are typed over the page's exponent: 2 and 7 of 1e-3.
    ASSERT_TRUE(page.Type(IDC_EDIT_FEEDBACK_GAIN, "-3"));
    ASSERT_TRUE(page.Type(IDC_EDIT_I, "7"));
    ASSERT_TRUE(page.Type(IDC_EDIT_SET_POINT, "1.5"));
    ASSERT_TRUE(page.Type(IDC_EDIT_P, "2\n"));
    EXPECT_TRUE(WaitFor("the loop's gains stored", [&] { return std::fabs(pLoop->GetP() - 2e-3) < 1e-15; }));
    const CString strInput = pLoop->GetInputChannelName();
    const int iInput = pLoop->GetInputChannelNumber();
    const int iOutput = pLoop->GetOutputChannelNumber();
    EXPECT_EQ(strInput, arrInputs[1]);

    // The scan writes the loops with its parameters; the 3rd loop's words are its own.
    ASSERT_TRUE(ScanAtLineRate("50"));
    const CDPRam* pDPRam = GetDPRam();
    ASSERT_NE(pDPRam, nullptr);
    EXPECT_TRUE(
        WaitFor("the loop's set point on the board", [&]
                { return pDPRam->GetDPRamParameter(102) == static_cast<int>(1.5 * DAC_UNITS_PER_VOLT); }));
    EXPECT_FLOAT_EQ(pDPRam->GetDPRamFloat(15), static_cast<float>(2e-3 * 0.0001));
    EXPECT_FLOAT_EQ(pDPRam->GetDPRamFloat(16), static_cast<float>(7e-3 * 0.0001));
    EXPECT_EQ(pDPRam->GetDPRamParameter(103), iInput);
    EXPECT_EQ(pDPRam->GetDPRamParameter(104), iOutput);
    EXPECT_EQ(pDPRam->GetDPRamParameter(105), 0);

    ASSERT_TRUE(AcquireAgain());
    pPage = LoopPage("3rd", 1);
    ASSERT_NE(pPage, nullptr);
    pLoop = Get2ndFeedback(1);
    EXPECT_FALSE(pLoop->IsOn());
    EXPECT_NEAR(pLoop->GetP(), 2e-3, 1e-15);
    EXPECT_NEAR(pLoop->GetI(), 7e-3, 1e-15);
    EXPECT_DOUBLE_EQ(pLoop->GetSetPoint(), 1.5);
    EXPECT_EQ(pLoop->GetOutputChannelNumber(), iOutput);
    const CTourControls again(pPage, CDialog2ndFeedback::CAPTION);
    EXPECT_EQ(again.GetText(IDC_EDIT_SET_POINT), "1.5");
    EXPECT_EQ(again.GetText(IDC_COMBO_FEEDBACK_CHANNEL_IN), strInput);
    EXPECT_EQ(again.GetText(IDC_COMBO_FEEDBACK_CHANNEL_OUT), arrOutputs[1]);
    Finish();
}

TEST_F(PanelSettingsTour, TipSafeReachesTheBoardWithTheScanAndTheNextAcquisitionStartsItOffWithItsSettings)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(Menu("View/Tip Safe"));
    ASSERT_NE(Bar(ID_TIP_SAFE_DLG), nullptr);
    CTipSafeSettings* pSettings = GetTipSafeSettings();
    ASSERT_NE(pSettings, nullptr);
    CTourControls bar(Bar(ID_TIP_SAFE_DLG), "Tip Safe");
    const std::vector<CString> arrChannels = bar.GetItems(IDC_COMBO_TIP_SAFE_CHANNEL);
    ASSERT_GE(arrChannels.size(), 2u);
    ASSERT_TRUE(bar.Choose(IDC_COMBO_TIP_SAFE_CHANNEL, arrChannels[1]));
    ASSERT_TRUE(bar.Type(IDC_EDIT_TIP_SAFE_Z_LIFT, "3.5\n"));
    ASSERT_TRUE(bar.Type(IDC_EDIT_TIP_SAFE_VALUE, "0.5\n"));
    ASSERT_TRUE(bar.Check(IDC_CHECK_TIP_SAFE_ABSOLUTE, true));
    ASSERT_TRUE(bar.Press(IDC_RADIO_TIP_SAFE_SAFE_WHEN_HIGHER));
    EXPECT_TRUE(WaitFor("the Z lift stored", [&] { return pSettings->GetZLift() == 3.5; }));
    EXPECT_DOUBLE_EQ(pSettings->GetValue(), 0.5);
    const CString strChannel = pSettings->GetChannelName();
    EXPECT_EQ(strChannel, arrChannels[1]);
    ASSERT_TRUE(bar.Press(IDC_BUTTON_TIP_SAFE_ACTIVATE));
    ASSERT_TRUE(pSettings->IsActive());

    // Armed, the board watches the channel against the limit and lifts the tip when it is crossed.
    ASSERT_TRUE(ScanAtLineRate("50"));
    const CDPRam* pDPRam = GetDPRam();
    ASSERT_NE(pDPRam, nullptr);
    EXPECT_TRUE(WaitFor("tip safe armed on the board", [&] { return pDPRam->GetDPRamParameter(33) == 1; }));
    EXPECT_GT(pDPRam->GetDPRamParameter(34), 0);
    EXPECT_GT(pDPRam->GetDPRamParameter(35), 0);
    EXPECT_NE(pDPRam->GetDPRamParameter(36), 0);
    EXPECT_EQ(pDPRam->GetDPRamParameter(154), 1);
    EXPECT_EQ(pDPRam->GetDPRamParameter(155), -1);

    ASSERT_TRUE(AcquireAgain());
    ASSERT_TRUE(Menu("View/Tip Safe"));
    pSettings = GetTipSafeSettings();
    ASSERT_NE(pSettings, nullptr);
    EXPECT_FALSE(pSettings->IsActive());
    EXPECT_DOUBLE_EQ(pSettings->GetZLift(), 3.5);
    EXPECT_DOUBLE_EQ(pSettings->GetValue(), 0.5);
    const CTourControls again(Bar(ID_TIP_SAFE_DLG), "Tip Safe");
    EXPECT_EQ(again.GetText(IDC_COMBO_TIP_SAFE_CHANNEL), strChannel);
    EXPECT_TRUE(again.IsChecked(IDC_CHECK_TIP_SAFE_ABSOLUTE));
    EXPECT_TRUE(again.IsChecked(IDC_RADIO_TIP_SAFE_SAFE_WHEN_HIGHER));
    // Off from the start, the board no longer watches.
    ASSERT_TRUE(ScanAtLineRate("50"));
    EXPECT_TRUE(WaitFor("tip safe off on the board", [&] { return GetDPRam()->GetDPRamParameter(33) == 0; }));
    Finish();
}

TEST_F(PanelSettingsTour, TheThermovoltageSequenceReachesTheBoardInSamplesAndComesBackInTheNextAcquisition)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(Menu("View/Thermovoltage"));
    ASSERT_NE(GetDialogThermoVoltage(), nullptr);
    CThermoVoltageSettings* pSettings = GetDADoc()->m_pThermoVoltageSettings;
    CTourControls bar(GetDialogThermoVoltage(), CDialogThermoVoltage::CAPTION);
    const std::vector<CString> arrOutputs = bar.GetItems(IDC_COMBO_TV_OUTPUT_CHN_1);
    ASSERT_GE(arrOutputs.size(), 2u);
    ASSERT_TRUE(bar.Choose(IDC_COMBO_TV_OUTPUT_CHN_1, arrOutputs[1]));
    ASSERT_TRUE(bar.Check(IDC_CHECK_TV_CHANGE_SP, true));
    ASSERT_TRUE(bar.Check(IDC_CHECK_TV_OUTPUT_CHN_1, true));
    ASSERT_TRUE(bar.Check(IDC_CHECK_TV_2ND_FB, true));
    ASSERT_TRUE(bar.Type(IDC_EDIT_TV_SP_CHANGE_TIME, "6"));
    ASSERT_TRUE(bar.Type(IDC_EDIT_TV_2ND_FB_TIME, "2.5"));
    ASSERT_TRUE(bar.Type(IDC_EDIT_TV_CONTROL_TIME, "4"));
    ASSERT_TRUE(bar.Type(IDC_EDIT_TV_OUTPUT_CHN_VALUE_1, "-2.5"));
    ASSERT_TRUE(bar.Press(IDC_BUTTON_TV_UPDATE));
    EXPECT_DOUBLE_EQ(pSettings->GetApproachTime(), 6.0);

    // The times go to the board in samples of its sampling rate, the output value in DAC units.
    const double lfPerMs = GetDsp()->GetSamplingFrequency() / 1000.0;
    ASSERT_GT(lfPerMs, 0.0);
    const auto Samples = [lfPerMs](double lfMs) { return static_cast<int>(std::trunc(lfMs * lfPerMs)); };
    ASSERT_TRUE(ScanAtLineRate("50"));
    const CDPRam* pDPRam = GetDPRam();
    EXPECT_TRUE(WaitFor("the sequence on the board", [&] { return pDPRam->GetDPRamParameter(219) == 1; }));
    EXPECT_EQ(pDPRam->GetDPRamParameter(221), Samples(6));
    EXPECT_EQ(pDPRam->GetDPRamParameter(222), 0);
    EXPECT_EQ(pDPRam->GetDPRamParameter(225), 1);
    EXPECT_EQ(pDPRam->GetDPRamParameter(227), static_cast<int>(std::trunc(-2.5 * DAC_UNITS_PER_VOLT)));
    EXPECT_EQ(pDPRam->GetDPRamParameter(228), 1);
    EXPECT_EQ(pDPRam->GetDPRamParameter(229), Samples(2.5));
    EXPECT_EQ(pDPRam->GetDPRamParameter(230), Samples(4));
    EXPECT_EQ(pDPRam->GetDPRamParameter(231), Samples(1));

    ASSERT_TRUE(AcquireAgain());
    ASSERT_TRUE(Menu("View/Thermovoltage"));
    pSettings = GetDADoc()->m_pThermoVoltageSettings;
    EXPECT_FALSE(pSettings->IsActive());
    EXPECT_DOUBLE_EQ(pSettings->GetApproachTime(), 6.0);
    EXPECT_DOUBLE_EQ(pSettings->GetControlTime(), 4.0);
    EXPECT_DOUBLE_EQ(pSettings->GetOutputValue(1), -2.5);
    ASSERT_NE(pSettings->GetOutputChannel(1), nullptr);
    EXPECT_EQ(pSettings->GetOutputChannel(1)->GetName(), arrOutputs[1]);
    const CTourControls again(GetDialogThermoVoltage(), CDialogThermoVoltage::CAPTION);
    EXPECT_TRUE(again.IsChecked(IDC_CHECK_TV_CHANGE_SP));
    EXPECT_TRUE(again.IsChecked(IDC_CHECK_TV_OUTPUT_CHN_1));
    EXPECT_TRUE(again.IsChecked(IDC_CHECK_TV_2ND_FB));
    EXPECT_EQ(again.GetText(IDC_COMBO_TV_OUTPUT_CHN_1), arrOutputs[1]);
    EXPECT_EQ(again.GetText(IDC_EDIT_TV_2ND_FB_TIME), "2.5");
    Finish();
}

// A force head: the lateral force's decoupling is offered.
TEST_F(PanelSettingsTour, TheDecouplingTheInputsGainAndOffsetAndTheZStabilisationComeBackInTheNextAcquisition)
{
    ChooseShippedHead(1);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(Menu("Advanced/Virtual Channels..."));
    ASSERT_NE(Bar(ID_ADVANCED_VIRTUALCHANNELS), nullptr);
    CTourControls panel(Bar(ID_ADVANCED_VIRTUALCHANNELS), "Virtual Channels");
    ASSERT_TRUE(panel.Type(IDC_EDIT_FACTOR, "12.5"));
    ASSERT_TRUE(panel.Press(IDC_UPDATE));
    EXPECT_DOUBLE_EQ(GetChannelsVirtualData()->m_lfDecouplingFactor, 0.125);
    ASSERT_TRUE(panel.Press(IDC_RADIO_PHASE_SHIFT_NORMALIZATION_ARCCOSINE));

    // The second input's gain 2 is the unit's code 52; -1.235 V its nearest offset code.
    CDialogPageInputChannel* pInput = InputPage("Channel 2", 1);
    ASSERT_NE(pInput, nullptr);
    CTourControls input(pInput, "Channel 2");
    ASSERT_TRUE(input.Type(IDC_EDIT_GAIN_IN, "2"));
    ASSERT_TRUE(input.Type(IDC_EDIT_OFFSET_IN, "-1.235\n"));
    EXPECT_TRUE(WaitFor("the offset sent", [] { return GetTessarel()->GetInputOffsetCode(1) == 1795; }));
    EXPECT_EQ(GetTessarel()->GetInputGainCode(1), 52);

    OnDialog(CDialogLongTimeZStabilization::CAPTION,
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_PERCENTAGE, "55"));
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_TIME, "7"));
                 EXPECT_TRUE(dialog.Press(IDC_LONG_TIME_Z_STABILIZATION_EXIT));
             });
    ASSERT_TRUE(Menu("View/Long Time Z Stabilization"));
    EXPECT_EQ(GetLongTimeZStabilizationData()->GetPercentage(), 55);

    ASSERT_TRUE(AcquireAgain());
    EXPECT_DOUBLE_EQ(GetChannelsVirtualData()->m_lfDecouplingFactor, 0.125);
    EXPECT_TRUE(GetChannelsVirtualData()->m_bPhaseByArccosine);
    ASSERT_TRUE(Menu("Advanced/Virtual Channels..."));
    const CTourControls panelAgain(Bar(ID_ADVANCED_VIRTUALCHANNELS), "Virtual Channels");
    EXPECT_EQ(panelAgain.GetText(IDC_EDIT_FACTOR), "12.5");
    EXPECT_TRUE(panelAgain.IsChecked(IDC_RADIO_PHASE_SHIFT_NORMALIZATION_ARCCOSINE));
    EXPECT_EQ(GetTessarel()->GetInputGainCode(1), 52);
    EXPECT_EQ(GetTessarel()->GetInputOffsetCode(1), 1795);
    pInput = InputPage("Channel 2", 1);
    ASSERT_NE(pInput, nullptr);
    const CTourControls inputAgain(pInput, "Channel 2");
    EXPECT_EQ(inputAgain.GetText(IDC_EDIT_GAIN_IN), "2");
    EXPECT_EQ(inputAgain.GetText(IDC_EDIT_OFFSET_IN), "-1.235");
    OnDialog(CDialogLongTimeZStabilization::CAPTION,
             [](CTourControls& dialog)
             {
                 EXPECT_EQ(dialog.GetText(IDC_EDIT_PERCENTAGE), "55");
                 EXPECT_EQ(dialog.GetText(IDC_EDIT_TIME), "7");
                 EXPECT_TRUE(dialog.Press(IDC_LONG_TIME_Z_STABILIZATION_EXIT));
             });
    ASSERT_TRUE(Menu("View/Long Time Z Stabilization"));
    Finish();
}

// The keep choice off: the comment goes with the next save alone, and the bar empties for the next.
TEST_F(PanelSettingsTour, TheCommentTypedInTheBarIsInTheNextSavedImagesHeaderAndNotInTheOneAfter)
{
    const std::filesystem::path saved = DataFolder() / "scans";
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(SaveAcquisitionsInto(saved));
    ASSERT_TRUE(ScanAtLineRate("100"));
    ASSERT_TRUE(Menu("View/Comments"));
    const CTourControls bar(Bar(ID_ACQUISITION_COMMENTS), "Comments");
    ASSERT_FALSE(bar.IsChecked(IDC_CHECK_KEEP_COMMENTS));
    CWnd* pEditor = bar.GetControl(IDC_RICHEDIT_COMMENTS);
    ASSERT_NE(pEditor, nullptr);
    tour_input::Click(pEditor);
    tour_input::TypeKeys(pEditor, "Cleaved HOPG");
    ASSERT_TRUE(Menu("Acquisition/Stop Scan"));
    const CTourControls control(GetTopoDlgBar(), CTopoDlgBar::CAPTION);
    ASSERT_TRUE(control.Press(IDSAVE));
    ASSERT_TRUE(WaitFor("the first save", [&saved] { return !FilesIn(saved).empty(); }));
    const std::vector<std::string> arrFirst = FilesIn(saved);
    for (const std::string& strName : arrFirst)
        EXPECT_EQ(SavedComment(saved / strName), "Cleaved HOPG") << strName;
    EXPECT_TRUE(PumpMessagesUntil([&] { return bar.GetText(IDC_RICHEDIT_COMMENTS).IsEmpty(); }, 10000));

    ASSERT_TRUE(control.Press(IDSAVE));
    ASSERT_TRUE(WaitFor("the second save", [&] { return FilesIn(saved).size() > arrFirst.size(); }));
    for (const std::string& strName : FilesIn(saved))
        if (std::find(arrFirst.begin(), arrFirst.end(), strName) == arrFirst.end())
        {
            EXPECT_EQ(CString(SavedComment(saved / strName).c_str()).Trim(), "") << strName;
        }
    Finish();
}

// Out of their limits the sheet's numbers are brought to the nearest one, as it says; the settings
// are written when the program ends and read when it starts.
TEST_F(PanelSettingsTour, TheSettingsSheetHoldsItsLimitsAndItsValuesComeBackWhenTheProgramStartsAgain)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    OnBox("too small. We will adjust to the minimum allowed", IDOK);
    OnBox("too big. We will adjust to the maximum allowed", IDOK);
    OnDialog(
        "Settings",
        [](CTourControls& sheet)
        {
            ASSERT_TRUE(ClickTab(dynamic_cast<CPropertySheet*>(sheet.GetWindow()), "Visualization Settings"));
            ASSERT_TRUE(sheet.Type(IDC_EDIT_ACQUISITION_SETTINGS_MAX_LINES_PER_SECOND_OSCI, "0"));
            ASSERT_TRUE(sheet.Type(IDC_EDIT_ACQUISITION_SETTINGS_CHANNELS_FONT_SIZE, "45"));
            EXPECT_EQ(sheet.GetText(IDC_EDIT_ACQUISITION_SETTINGS_MAX_LINES_PER_SECOND_OSCI), "1");
            EXPECT_EQ(sheet.GetText(IDC_EDIT_ACQUISITION_SETTINGS_CHANNELS_FONT_SIZE), "40");
            ASSERT_TRUE(sheet.Check(IDC_CHECK_ACQUISITION_SETTINGS_BEEP_WHEN_UPDATE_CONTROL, true));
            ASSERT_TRUE(ClickTab(dynamic_cast<CPropertySheet*>(sheet.GetWindow()), "Acquisition Settings"));
            ASSERT_TRUE(sheet.Check(IDC_CHECK_ACQUISITION_SETTINGS_DISABLE_Y_SCAN_IN_OSCI_MODE, true));
            EXPECT_TRUE(sheet.Press(IDOK));
        });
    ASSERT_TRUE(Menu("Acquisition/Settings..."));
    EXPECT_EQ(GetAcquisitionSettings()->m_iMaxOsciLinesPerSecond, 1);
    EXPECT_EQ(GetAcquisitionSettings()->m_iChannelsViewerFontSize, 40);
    Finish();

    ASSERT_TRUE(Menu("File/Exit"));
    int iExitCode = -1;
    ASSERT_TRUE(WaitForExit(&iExitCode));
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Menu("Mode/Acquisition"));
    OnDialog("Settings",
             [](CTourControls& sheet)
             {
                 EXPECT_TRUE(sheet.IsChecked(IDC_CHECK_ACQUISITION_SETTINGS_DISABLE_Y_SCAN_IN_OSCI_MODE));
                 EXPECT_TRUE(sheet.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Acquisition/Settings..."));
    const CAcquisitionSettings* pSettings = GetAcquisitionSettings();
    ASSERT_NE(pSettings, nullptr);
    EXPECT_EQ(pSettings->m_iMaxOsciLinesPerSecond, 1);
    EXPECT_EQ(pSettings->m_iChannelsViewerFontSize, 40);
    EXPECT_TRUE(pSettings->m_bBeepWhenUpdateControlData);
    EXPECT_TRUE(pSettings->m_bDisableYScanInOsci);
}
