#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "acquisition/3dModes.h"
#include "acquisition/AcquisitionSettings.h"
#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelInputPrimary.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/ChannelsViewerSettings.h"
#include "acquisition/DADoc.h"
#include "acquisition/DriftCorrectionSettings.h"
#include "acquisition/ElectrochemistryData.h"
#include "acquisition/Feedback.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Pio.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/ThermoVoltageSettings.h"
#include "acquisition/Topo.h"
#include "acquisition/ViewerSettings.h"
#include "app/ZoltApp.h"
#include "console/ConsoleAccessors.h"
#include "console/Dialog3dModes.h"
#include "console/DialogDriftCorrectionSettings.h"
#include "console/DialogElectrochemistry.h"
#include "console/DialogFastAcqMode.h"
#include "console/DialogFeedback.h"
#include "console/DialogScanOptions.h"
#include "console/DialogThermoVoltage.h"
#include "console/DialogViewerSettings.h"
#include "console/MainDAFrame.h"
#include "console/TopoDlgBar.h"
#include "controls/NumericColorEdit.h"
#include "devices/CommonLockIn.h"
#include "devices/DeviceAccessors.h"
#include "platform/ui/PropertySheet.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

namespace
{
// The digital output lines of the Molecular Imaging interface: the working mode and the cell switch.
constexpr int MODE_LINE = 1 << 22;
constexpr int CELL_LINE = 1 << 21;

// The electrochemistry cell of a head wired through the Molecular Imaging interface, on the
// simulated board.
class SpecialModesThreeTour : public TourTest
{
protected:
    // The shipped "AFM head" approaches through the interface, with the cell or without it, and
    // the last session left the cell in galvanostat mode, switched off, at 0.25 V on the tip.
    void ChooseInterfaceHead(const char* pszApproach) const
    {
        std::ofstream user(ProgramFolder() / "Ini" / "Zolt.ini");
        user << "[Heads]\n\n    Active head: 1\n    Head 1 Approach: " << pszApproach
             << "\n    Head 1 Electrochemistry mode: Yes\n\n"
             << "[Electrochemistry]\n\n    Working mode: Galvanostat\n    Tip voltage: 0.25\n"
             << "    Sample voltage: 0\n    Apply voltage to cell: No\n";
    }
    std::string UserSettings() const
    {
        std::ifstream user(ProgramFolder() / "Ini" / "Zolt.ini");
        std::stringstream text;
        text << user.rdbuf();
        return text.str();
    }
    static int DigitalLines()
    {
        const CPio* pPio = GetPio();
        return pPio ? pPio->GetDigitalSignals() : -1;
    }
    ::testing::AssertionResult FinishAcquisition()
    {
        OnBox(FINISH_QUESTION, IDYES);
        return Menu("Acquisition/Finish");
    }
    // File/Exit of the acquisition face finishes the acquisition first; the program's exit code.
    ::testing::AssertionResult ExitProgram()
    {
        OnBox(FINISH_QUESTION, IDYES);
        int iExitCode = -1;
        ::testing::AssertionResult ended = ExitDiscardingChanges(&iExitCode);
        if (ended && iExitCode != 0)
            return ::testing::AssertionFailure() << "the program ended with " << iExitCode;
        return ended;
    }
    static constexpr const char* FINISH_QUESTION = "Are you sure you want to finish acquisition?";
};
} // namespace

TEST_F(SpecialModesThreeTour,
       TheElectrochemistryBarDrivesTheCellsLinesAndTipAndTheNextSessionStartsWhereItEnded)
{
    ChooseInterfaceHead("Molecular Imaging Interface");
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    // The stored mode and switch reach the interface as the acquisition starts.
    EXPECT_EQ(DigitalLines() & (MODE_LINE | CELL_LINE), 0);
    ASSERT_TRUE(Menu("View/Electrochemistry"));
    CDialogElectrochemistry* pBar = GetDialogElectrochemistry();
    ASSERT_NE(pBar, nullptr);
    ASSERT_TRUE(pBar->IsWindowVisible());
    const CTourControls bar(pBar, "the Electrochemistry bar");
    EXPECT_TRUE(bar.IsChecked(IDC_RADIO_GALVANOSTAT));
    EXPECT_FALSE(bar.IsChecked(IDC_RADIO_POTENTIOSTAT));
    EXPECT_FALSE(bar.IsChecked(IDC_CHECK_APPLY_VOLTAGE_TO_CELL));
    EXPECT_DOUBLE_EQ(pBar->GetTipVoltageEdit()->GetValue(), 0.25);

    ASSERT_TRUE(bar.Press(IDC_RADIO_POTENTIOSTAT));
    ASSERT_TRUE(bar.Check(IDC_CHECK_APPLY_VOLTAGE_TO_CELL, true));
    EXPECT_EQ(DigitalLines() & (MODE_LINE | CELL_LINE), MODE_LINE | CELL_LINE);
    ASSERT_TRUE(bar.Type(IDC_EDIT_TIP_VOLTAGE, "-1.5\n"));
    const CElectrochemistryData* pData = GetElectrochemistryData();
    ASSERT_NE(pData, nullptr);
    EXPECT_EQ(pData->m_iWorkingMode, ELECTROCHEMISTRY_POTENTIOSTAT);
    EXPECT_TRUE(pData->m_bApplyVoltageToCell);
    EXPECT_DOUBLE_EQ(pData->m_lfTipVoltage, -1.5);
    EXPECT_FALSE(pBar->GetTipVoltageEdit()->IsModified());

    // The next acquisition sends what this one ended with, and its bar shows it.
    ASSERT_TRUE(FinishAcquisition());
    ASSERT_TRUE(StartSimulatedAcquisition());
    EXPECT_EQ(DigitalLines() & (MODE_LINE | CELL_LINE), MODE_LINE | CELL_LINE);
    ASSERT_TRUE(Menu("View/Electrochemistry"));
    pBar = GetDialogElectrochemistry();
    ASSERT_NE(pBar, nullptr);
    EXPECT_TRUE(CTourControls(pBar, "the Electrochemistry bar").IsChecked(IDC_RADIO_POTENTIOSTAT));
    EXPECT_DOUBLE_EQ(pBar->GetTipVoltageEdit()->GetValue(), -1.5);

    // And so does the program's next start.
    ASSERT_TRUE(ExitProgram());
    const std::string strSettings = UserSettings();
    for (const char* pszKey :
         {"Working mode: Potentiostat", "Apply voltage to cell: Yes", "Tip voltage: -1.5"})
        EXPECT_NE(strSettings.find(pszKey), std::string::npos) << pszKey << "\n" << strSettings;
}

TEST_F(SpecialModesThreeTour, WithoutTheInterfaceTheElectrochemistryBarIsHiddenAndItsSettingsStayAsTheyWere)
{
    ChooseInterfaceHead("DC Motor");
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    EXPECT_FALSE(Menu("View/Electrochemistry"));
    // Nothing reached the interface's lines.
    EXPECT_EQ(DigitalLines() & (MODE_LINE | CELL_LINE), 0);
    ASSERT_TRUE(ExitProgram());
    const std::string strAfter = UserSettings();
    EXPECT_NE(strAfter.find("Working mode: Galvanostat"), std::string::npos) << strAfter;
    EXPECT_NE(strAfter.find("Tip voltage: 0.25"), std::string::npos) << strAfter;
}

TEST_F(SpecialModesThreeTour, AWindowInOscilloscopeModeHoldsTheYScanUntilItLeavesItAsTheSettingsAsk)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    CTopo* pTopo = GetTopo();
    ASSERT_NE(pTopo, nullptr);
    ASSERT_TRUE(pTopo->m_bYScan);
    CTopoDlgBar* pScanBar = GetTopoDlgBar();
    ASSERT_NE(pScanBar, nullptr);
    const CTourControls scanBar(pScanBar, "the scan bar");
    ASSERT_TRUE(Menu("View/Viewer Settings"));
    CDialogViewerSettings* pViewerBar = GetDialogViewerSettings();
    ASSERT_NE(pViewerBar, nullptr);
    if (!pViewerBar->IsWindowVisible())
    {
        ASSERT_TRUE(Menu("View/Viewer Settings"));
    }
    const CTourControls viewerBar(pViewerBar, CDialogViewerSettings::CAPTION);
    ASSERT_TRUE(viewerBar.Choose(IDC_COMBO_VS_GENERAL_WINDOW, "1st"));
    ASSERT_TRUE(viewerBar.Choose(IDC_COMBO_VS_VIEW_INDEX, "1"));
    ASSERT_FALSE(viewerBar.IsChecked(IDC_CHECK_VS_OSCI));

    // The same line repeats while the window shows it as an oscilloscope, and the scan goes on
    // after.
    ASSERT_TRUE(viewerBar.Check(IDC_CHECK_VS_OSCI, true));
    EXPECT_FALSE(pTopo->m_bYScan);
    EXPECT_FALSE(scanBar.IsChecked(IDC_CHECK_YON));
    ASSERT_TRUE(viewerBar.Check(IDC_CHECK_VS_OSCI, false));
    EXPECT_TRUE(pTopo->m_bYScan);
    EXPECT_TRUE(scanBar.IsChecked(IDC_CHECK_YON));

    // A Y scan the user switches meanwhile stays as the user left it.
    ASSERT_TRUE(viewerBar.Check(IDC_CHECK_VS_OSCI, true));
    ASSERT_TRUE(scanBar.Check(IDC_CHECK_YON, true));
    EXPECT_TRUE(pTopo->m_bYScan);
    ASSERT_TRUE(scanBar.Check(IDC_CHECK_YON, false));
    ASSERT_TRUE(viewerBar.Check(IDC_CHECK_VS_OSCI, false));
    EXPECT_FALSE(pTopo->m_bYScan);
    ASSERT_TRUE(scanBar.Check(IDC_CHECK_YON, true));

    // Without "Disable Y scan in oscilloscope mode" the scan goes on under the oscilloscope.
    OnDialog("Settings",
             [](CTourControls& sheet)
             {
                 ASSERT_TRUE(
                     ClickTab(dynamic_cast<CPropertySheet*>(sheet.GetWindow()), "Acquisition Settings"));
                 ASSERT_TRUE(sheet.Check(IDC_CHECK_ACQUISITION_SETTINGS_DISABLE_Y_SCAN_IN_OSCI_MODE, false));
                 EXPECT_TRUE(sheet.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Acquisition/Settings..."));
    ASSERT_FALSE(GetAcquisitionSettings()->m_bDisableYScanInOsci);
    ASSERT_TRUE(viewerBar.Check(IDC_CHECK_VS_OSCI, true));
    EXPECT_TRUE(pTopo->m_bYScan);
    EXPECT_TRUE(scanBar.IsChecked(IDC_CHECK_YON));
    ASSERT_TRUE(FinishAcquisition());
}

TEST_F(SpecialModesThreeTour,
       WhileThermovoltageOrAContinuousCorrectionRunsTheScanBarLeavesThemTheValuesTheyDrive)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    CTopoDlgBar* pScanBar = GetTopoDlgBar();
    ASSERT_NE(pScanBar, nullptr);
    const CTourControls scanBar(pScanBar, "the scan bar");
    for (const UINT nID : {IDC_FREQ, IDC_XOFF, IDC_YOFF, IDC_ZOFF})
        EXPECT_TRUE(scanBar.IsEnabled(nID)) << nID;

    // Thermovoltage sets the line frequency from the time each point takes.
    ASSERT_TRUE(Menu("View/Thermovoltage"));
    CDialogThermoVoltage* pThermo = GetDialogThermoVoltage();
    ASSERT_NE(pThermo, nullptr);
    const CTourControls thermo(pThermo, CDialogThermoVoltage::CAPTION);
    ASSERT_TRUE(thermo.Type(IDC_EDIT_TV_CONTROL_TIME, "3\n"));
    ASSERT_TRUE(thermo.Press(IDC_BUTTON_TV_ACTIVE));
    ASSERT_TRUE(GetDADoc()->m_pThermoVoltageSettings->IsActive());
    EXPECT_TRUE(WaitFor("the frequency held", [&] { return !scanBar.IsEnabled(IDC_FREQ); }));
    EXPECT_TRUE(scanBar.IsEnabled(IDC_XOFF));
    // Nor can the 3D modes take the scan meanwhile.
    ASSERT_TRUE(Menu("View/3d Modes"));
    CDialog3dModes* p3dModes = GetDialog3dModes();
    ASSERT_NE(p3dModes, nullptr);
    const CTourControls modes(p3dModes, "the 3d Modes bar");
    EXPECT_TRUE(WaitFor("the 3D start held", [&] { return !modes.IsEnabled(IDC_BUTTON_3D_MODES_ACTIVE); }));
    ASSERT_TRUE(thermo.Press(IDC_BUTTON_TV_ACTIVE));
    EXPECT_TRUE(
        WaitFor("the frequency and the 3D start free again",
                [&] { return scanBar.IsEnabled(IDC_FREQ) && modes.IsEnabled(IDC_BUTTON_3D_MODES_ACTIVE); }));

    // The continuous corrections move the offsets they correct.
    ASSERT_TRUE(Menu("Scanning/Offsets"));
    CDialogDriftCorrectionSettings* pOffsets = GetDialogDriftCorrectionSettings();
    ASSERT_NE(pOffsets, nullptr);
    const CTourControls offsets(pOffsets, CDialogDriftCorrectionSettings::CAPTION);
    const CDriftCorrectionSettings* pDrift = GetDriftCorrectionSettings();
    ASSERT_NE(pDrift, nullptr);
    ASSERT_TRUE(offsets.Press(IDC_CHECK_CONTINUOUS_DRIFT_CORRECTION_ACTIVE_Z));
    ASSERT_TRUE(pDrift->m_bContinuousZ);
    EXPECT_TRUE(WaitFor("the Z offset held", [&] { return !scanBar.IsEnabled(IDC_ZOFF); }));
    EXPECT_TRUE(scanBar.IsEnabled(IDC_XOFF));
    ASSERT_TRUE(offsets.Press(IDC_CHECK_CONTINUOUS_DRIFT_CORRECTION_ACTIVE));
    ASSERT_TRUE(pDrift->m_bContinuousXY);
    EXPECT_TRUE(WaitFor("the X and Y offsets held",
                        [&] { return !scanBar.IsEnabled(IDC_XOFF) && !scanBar.IsEnabled(IDC_YOFF); }));
    ASSERT_TRUE(offsets.Press(IDC_CHECK_CONTINUOUS_DRIFT_CORRECTION_ACTIVE));
    ASSERT_TRUE(offsets.Press(IDC_CHECK_CONTINUOUS_DRIFT_CORRECTION_ACTIVE_Z));
    EXPECT_TRUE(WaitFor("the offsets free again",
                        [&] { return scanBar.IsEnabled(IDC_XOFF) && scanBar.IsEnabled(IDC_ZOFF); }));
    ASSERT_TRUE(FinishAcquisition());
}

TEST_F(SpecialModesThreeTour, FalxScanOffersOnlyTheStandardChannelsAcquiredAndWaitsWhileRetraceRuns)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(Menu("Scanning/Scan options"));
    const CMainDAFrame* pFrame = App()->GetMainDAFrame();
    ASSERT_NE(pFrame, nullptr);
    CZoltDialogBar* pOptionsBar = pFrame->GetViewBar(ID_SCANNING_GENERAL_SETTINGS);
    ASSERT_NE(pOptionsBar, nullptr);
    ASSERT_TRUE(
        CTourControls(pOptionsBar, CDialogScanOptions::CAPTION).Press(IDC_CHECK_SCAN_OPTIONS_RETRACE));
    ASSERT_TRUE(GetScanOptions()->m_bRetraceMode);
    ASSERT_TRUE(Menu("View/Falx Scan"));
    CZoltDialogBar* pFalx = pFrame->GetViewBar(ID_FAST_ACQ_MODE_DLG);
    ASSERT_NE(pFalx, nullptr);
    const CTourControls falx(pFalx, CDialogFastAcqMode::CAPTION);
    EXPECT_TRUE(
        WaitFor("Falx Scan held", [&] { return !falx.IsEnabled(IDC_BUTTON_ACTIVATE_FAST_ACQ_MODE); }));
    const std::vector<CString> arrOffered = falx.GetItems(IDC_COMBO_FAST_ACQ_MODE_CHN_0);
    EXPECT_FALSE(arrOffered.empty());
    const CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    ASSERT_NE(pInputs, nullptr);
    int nRetrace = 0;
    for (int i = 0; i < pInputs->GetChannelCount(); ++i)
        if (const auto* pChannel = dynamic_cast<const CChannelInput*>(pInputs->GetChannel(i));
            pChannel && pChannel->IsAcquired())
        {
            const bool bStandard = pChannel->GetPrimaryGroup() == PRIMARY_GROUP_STANDARD;
            nRetrace += bStandard ? 0 : 1;
            EXPECT_EQ(std::count(arrOffered.begin(), arrOffered.end(), pChannel->GetName()),
                      bStandard ? 1 : 0)
                << pChannel->GetName().GetString();
        }
    EXPECT_GT(nRetrace, 0) << "the retrace channels are acquired, and not offered";
    ASSERT_TRUE(FinishAcquisition());
}

TEST_F(SpecialModesThreeTour, FalxScanWaitsWhileTheFeedbackBarsAutoPSearchesAndComesBackWhenItEnds)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    // Five seconds a line: the search, which steps once a line and takes two steps at least,
    // outlasts the first check by seconds.
    const CTourControls scanBar(GetTopoDlgBar(), CTopoDlgBar::CAPTION);
    ASSERT_TRUE(scanBar.Type(IDC_FREQ, "0.2"));
    ASSERT_TRUE(scanBar.Press(IDSEND));
    ASSERT_TRUE(Menu("View/Falx Scan"));
    const CMainDAFrame* pFrame = App()->GetMainDAFrame();
    ASSERT_NE(pFrame, nullptr);
    CZoltDialogBar* pFalx = pFrame->GetViewBar(ID_FAST_ACQ_MODE_DLG);
    ASSERT_NE(pFalx, nullptr);
    const CTourControls falx(pFalx, CDialogFastAcqMode::CAPTION);
    ASSERT_TRUE(
        WaitFor("Falx Scan offered", [&] { return falx.IsEnabled(IDC_BUTTON_ACTIVATE_FAST_ACQ_MODE); }));
    ASSERT_TRUE(Menu("View/Feedback"));
    CZoltDialogBar* pFeedbackBar = pFrame->GetViewBar(ID_CONTROLLER);
    ASSERT_NE(pFeedbackBar, nullptr);
    const CTourControls feedback(pFeedbackBar, CDialogFeedback::CAPTION);
    const CFeedback* pFeedback = GetFeedback();
    ASSERT_NE(pFeedback, nullptr);
    ASSERT_TRUE(WaitFor("Auto P offered", [&] { return feedback.IsEnabled(IDC_BUTTON_FEEDBACK_AUTO); }));
    ASSERT_TRUE(feedback.Press(IDC_BUTTON_FEEDBACK_AUTO));
    ASSERT_TRUE(pFeedback->m_bPISearching);
    EXPECT_TRUE(
        WaitFor("Falx Scan held", [&] { return !falx.IsEnabled(IDC_BUTTON_ACTIVATE_FAST_ACQ_MODE); }));
    // The search ends by itself once P stops improving the error.
    EXPECT_TRUE(WaitFor(
        "the search's end", [&] { return !pFeedback->m_bPISearching; }, 120000));
    EXPECT_TRUE(WaitFor("Falx Scan offered again",
                        [&] { return falx.IsEnabled(IDC_BUTTON_ACTIVATE_FAST_ACQ_MODE); }));
    ASSERT_TRUE(FinishAcquisition());
}

TEST_F(SpecialModesThreeTour, AFrequencyAxisOfThe3dModesTakesTheLockInsNewOutputAttenuation)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(Menu("View/3d Modes"));
    CDialog3dModes* pBar = GetDialog3dModes();
    ASSERT_NE(pBar, nullptr);
    const CTourControls bar(pBar, "the 3d Modes bar");
    ASSERT_TRUE(bar.Choose(IDC_COMBO_FAST_SCAN_CHANNEL, C3dModes::AXIS_FREQUENCY));
    CCommonLockIn* pLockIn = GetLockIn(0);
    ASSERT_NE(pLockIn, nullptr);
    const C3dModes* p3dModes = Get3dModes();
    ASSERT_NE(p3dModes, nullptr);
    // The lock-in's sensitivity changed on its panel.
    const float fAttenuation = pLockIn->GetOutputAttenuation() == 1.0f ? 0.5f : 1.0f;
    pLockIn->SetOutputAttenuation(fAttenuation);
    const double lfTaken = pLockIn->GetOutputAttenuation();
    EXPECT_TRUE(WaitFor("the 3D modes to take the attenuation",
                        [&] { return p3dModes->m_lfOutputAttenuation == lfTaken; }));
    ASSERT_TRUE(FinishAcquisition());
}
