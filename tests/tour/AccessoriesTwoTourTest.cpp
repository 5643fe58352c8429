#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/SavingOptions.h"
#include "acquisition/ThreadDSP.h"
#include "app/ZoltApp.h"
#include "common/CompanionPeer.h"
#include "common/LogLines.h"
#include "console/DialogCAL9500.h"
#include "console/DialogDSPCalibration.h"
#include "console/DialogEnvironment.h"
#include "console/DialogMinichiller.h"
#include "console/DialogZoltSolutionsTM.h"
#include "console/MainDAFrame.h"
#include "controls/NumericColorEdit.h"
#include "data/EnvironmentReadings.h"
#include "devices/CAL9500.h"
#include "devices/EnvironmentData.h"
#include "devices/Minichiller.h"
#include "devices/SerialDeviceManager.h"
#include "devices/ZoltSolutionsTM.h"
#include "dsp/Dsp.h"
#include "foundation/IniFile.h"
#include "foundation/NumberTexts.h"
#include "modes/calibration/DialogHead.h"
#include "platform/ui/ToolBar.h"
#include "resources/Resource.h"
#include "shell/ToolBarButtons.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

#include "devices/MinichillerSimulator.h"
#include "devices/ModbusControllerSimulator.h"

namespace
{
bool Near(double lfValue, double lfExpected)
{
    return std::fabs(lfValue - lfExpected) < 1e-9;
}

// The accessories beside the microscope on the simulated board and unit: the companion programs'
// temperature monitor and the head's environment sensors.
class AccessoriesTwoTour : public TourTest
{
protected:
    CMainDAFrame* DAFrame() const { return App() ? App()->GetMainDAFrame() : nullptr; }
    CZoltDialogBar* Bar(UINT nID) const { return DAFrame() ? DAFrame()->GetViewBar(nID) : nullptr; }
    void Finish()
    {
        OnBox("Are you sure you want to finish acquisition?", IDYES);
        ASSERT_TRUE(Menu("Acquisition/Finish"));
    }
    // An acquisition started with the head chosen and its environment bar shown from its View
    // item: the bar shows the simulated unit's steady room, read by the named source.
    void ShowTheSimulatedRoom(const char* pszSource)
    {
        ASSERT_TRUE(StartSimulatedAcquisition());
        CEnvironmentData* pSensors = GetEnvironmentData();
        ASSERT_NE(pSensors, nullptr);
        EXPECT_EQ(pSensors->GetThreadName(), pszSource);
        ASSERT_TRUE(Menu("View/Environment"));
        auto* pBar = dynamic_cast<CDialogEnvironment*>(Bar(ID_ENVIRONMENT));
        ASSERT_NE(pBar, nullptr);
        EXPECT_TRUE(pBar->IsWindowVisible());
        // The first reading is taken as the acquisition starts.
        EXPECT_TRUE(WaitFor("the simulated room shown",
                            [&]
                            {
                                return Near(pBar->GetTemperatureEdit()->GetValue(), 22.5) &&
                                       Near(pBar->GetHumidityEdit()->GetValue(), 41.0);
                            }));
        // An image acquired now records the same room in its header.
        std::vector<std::pair<std::string, std::string>> arrRecorded;
        const CArray<EnvironmentReading_t> readings = CollectEnvironmentReadings();
        for (int i = 0; i < readings.GetSize(); ++i)
            if (readings[i].strSection == "Environment")
            {
                const CMeasure& measure = readings[i].measure;
                arrRecorded.emplace_back(readings[i].strKey.GetString(), measure.GetUnit().GetString());
                EXPECT_TRUE(Near(measure.GetValue(""), readings[i].strKey == "Temperature" ? 22.5 : 41.0))
                    << readings[i].strKey;
            }
        EXPECT_EQ(arrRecorded, (std::vector<std::pair<std::string, std::string>>{
                                   {"Temperature", "*C"}, {"Relative humidity", "%"}}));
    }
    // An acquisition started on the simulated board and unit until the serial accessories are found.
    void StartFindingAccessories(const std::function<bool()>& fnFound)
    {
        ASSERT_TRUE(StartSimulatedAcquisition());
        // Each start looks for the accessories, which answer within a short pause: on a loaded
        // machine a reply may miss it, and a user would start again.
        for (int iStart = 1; iStart < 3 && !fnFound(); ++iStart)
        {
            Finish();
            OnBox("Control Unit not present. Acquisition will work on SIMULATION mode", IDOK);
            ASSERT_TRUE(Menu("Acquisition/Start"));
        }
    }
    // The environment bar hidden from its View item and the acquisition finished.
    void HideTheRoomAndFinish()
    {
        ASSERT_TRUE(Menu("View/Environment"));
        EXPECT_FALSE(Bar(ID_ENVIRONMENT)->IsWindowVisible());
        Finish();
        EXPECT_EQ(GetEnvironmentData(), nullptr);
    }
};
} // namespace

TEST_F(AccessoriesTwoTour, TheCompanionMonitorsBarAppearsWhenACompanionPostsAndShowsItsTemperatures)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(GetIniFile(), nullptr);
    // A reading every second, so that the bar follows the companions within the tour's bound.
    GetIniFile()->SetInt("Environment", "Update period", 1);
    ASSERT_TRUE(StartSimulatedAcquisition());
    EXPECT_EQ(GetZoltSolutionsTM(), nullptr);
    EXPECT_FALSE(Menu("View/Temperature Monitor"));

    // The companions start during the acquisition and announce themselves.
    CCompanionPeer peer;
    ASSERT_TRUE(CCompanionPeer::Post("TM\r 0:293.15K  2:77.40K"));
    ASSERT_TRUE(
        WaitFor("the monitor's bar shown",
                [&] { return Bar(ID_ZOLT_SOLUTIONS_TM) && Bar(ID_ZOLT_SOLUTIONS_TM)->IsWindowVisible(); }));
    auto* pBar = dynamic_cast<CDialogZoltSolutionsTM*>(Bar(ID_ZOLT_SOLUTIONS_TM));
    ASSERT_NE(pBar, nullptr);
    EXPECT_EQ(GetDialogZoltSolutionsTM(), pBar);
    EXPECT_EQ(Title(pBar), "Zolt Solutions Temperature Monitor");
    EXPECT_EQ(peer.Received(0), std::vector<std::string>{std::string("Open\r0", 7)});

    ASSERT_TRUE(CCompanionPeer::Post("PSC\rV:3.3V"));
    ASSERT_TRUE(CCompanionPeer::Post("PSC\rC:12.5mA"));
    ASSERT_TRUE(WaitFor(
        "the power source's values shown", [&]
        { return Near(pBar->GetField(4)->GetValue(), 3.3) && Near(pBar->GetField(5)->GetValue(), 12.5); }));
    // Each reading shows what came since the one before: a channel no longer reported shows -1.
    ASSERT_TRUE(CCompanionPeer::Post("TM\r 1:4.25K"));
    ASSERT_TRUE(
        WaitFor("the second temperature shown", [&] { return Near(pBar->GetField(1)->GetValue(), 4.25); }));
    EXPECT_TRUE(WaitFor("the first temperature not reported",
                        [&] { return Near(pBar->GetField(0)->GetValue(), -1.0); }));

    ASSERT_TRUE(Menu("View/Temperature Monitor"));
    EXPECT_FALSE(pBar->IsWindowVisible());
    Finish();
    EXPECT_EQ(GetZoltSolutionsTM(), nullptr);
    EXPECT_EQ(peer.Received(0), std::vector<std::string>{std::string("Close\r0", 8)});
    EXPECT_EQ(peer.Received(1),
              (std::vector<std::string>{std::string("Open\r0", 7), std::string("Close\r0", 8)}));
}

TEST_F(AccessoriesTwoTour, AMultiplePiezomotorHeadsSensorsFeedTheEnvironmentBar)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Menu("Mode/Acquisition"));
    OnDialog(CDialogHead::CAPTION,
             [&](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Choose(ID_COMBO_MICROSCOPE_APPROACH, "Multiple Piezomotor"));
                 EXPECT_TRUE(dialog.Press(ID_ACEPTAR));
             });
    ASSERT_TRUE(Menu("Acquisition/Select Head..."));
    ASSERT_NE(GetHeadSettings(), nullptr);
    ASSERT_EQ(GetHeadSettings()->GetApproach(), "Multiple Piezomotor");
    // The piezo-motor box answers both values at once.
    ASSERT_NO_FATAL_FAILURE(ShowTheSimulatedRoom("Temperature Controller (Environment Data Piezomotor)"));

    // The long-time record takes a sample at its start and one every 30 s; two are saved as the
    // two curves named after the next image.
    auto* pBar = dynamic_cast<CDialogEnvironment*>(Bar(ID_ENVIRONMENT));
    CTourControls bar(pBar, "the environment bar");
    ASSERT_TRUE(bar.Press(IDC_BUTTON_ENVIRONMENT_START));
    EXPECT_EQ(bar.GetText(IDC_BUTTON_ENVIRONMENT_START), "Pause");
    ASSERT_TRUE(WaitFor("the second sample", [&] { return pBar->GetTimes().size() >= 2; }));
    ASSERT_TRUE(bar.Press(IDC_BUTTON_ENVIRONMENT_START));
    EXPECT_EQ(bar.GetText(IDC_BUTTON_ENVIRONMENT_START), "Start");
    EXPECT_EQ(pBar->GetTemperatures(), (std::vector<double>{22.5, 22.5}));
    EXPECT_EQ(pBar->GetHumidities(), (std::vector<double>{41.0, 41.0}));
    ASSERT_NE(GetSavingOptions(), nullptr);
    const std::string strBase = GetSavingOptions()->GetCurrentFilePath().GetString();
    OnBox("Saved successfully", IDOK);
    ASSERT_TRUE(bar.Press(IDC_BUTTON_ENVIRONMENT_SAVE));
    for (const auto& [pszEnding, pszFirstPoint] :
         {std::pair{".Temperature.curve", "\r\n0 22.5 \r\n"}, std::pair{".Humidity.curve", "\r\n0 41 \r\n"}})
    {
        std::ifstream file(strBase + pszEnding, std::ios::binary);
        const std::string strText((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_NE(strText.find(pszFirstPoint), std::string::npos) << pszEnding << ":\n" << strText;
    }
    HideTheRoomAndFinish();
}

TEST_F(AccessoriesTwoTour, AMultipleMotorHeadsSensorsFeedTheEnvironmentBar)
{
    // The head dialog offers no step-motor head: it is one of the user's settings.
    {
        std::ofstream user(ProgramFolder() / "Ini" / "Zolt.ini");
        user << "[Heads]\n\n    Active head: 0\n    Head 0 Approach: Multiple Motor\n\n";
    }
    ASSERT_TRUE(Start());
    // The maker's unit answers one question for each value.
    ASSERT_NO_FATAL_FAILURE(ShowTheSimulatedRoom("Temperature Controller (Environment Data Qvrn)"));
    HideTheRoomAndFinish();
    ASSERT_NE(GetHeadSettings(), nullptr);
    EXPECT_EQ(GetHeadSettings()->GetApproach(), "Multiple Motor");
}

TEST_F(AccessoriesTwoTour,
       AChillerAndATemperatureControllerOnTheSerialPortsBringTheirBarsAndTheChillerReadsEither)
{
    CMinichillerSimulator chiller;
    CModbusControllerSimulator controller;
    ASSERT_FALSE(chiller.GetSlavePath().empty());
    ASSERT_FALSE(controller.GetSlavePath().empty());
    // The controller measures 21.2 degrees (in tenths).
    controller.SetRegister(28, 212);
    {
        std::ofstream user(ProgramFolder() / "Ini" / "Zolt.ini");
        // The temperature sources are read every second.
        user << "[Serial Ports]\n\n    COM1: " << chiller.GetSlavePath()
             << "\n    COM2: " << controller.GetSlavePath()
             << "\n\n[Environment]\n\n    Update period: 1\n\n";
    }
    ASSERT_TRUE(Start());
    ASSERT_NO_FATAL_FAILURE(StartFindingAccessories([] { return GetCAL9500() && GetMinichiller(); }));
    ASSERT_NE(GetCAL9500(), nullptr) << "no CAL 9500 found on COM2";
    ASSERT_NE(GetMinichiller(), nullptr) << "no chiller found on COM1";

    // Each bar from its View item: shown or hidden, then back as it was, and at last shown.
    for (const UINT nID : {ID_CAL9500, ID_MINICHILLER})
    {
        const char* pszItem = nID == ID_CAL9500 ? "View/CAL9500 Temperature Controller" : "View/Minichiller";
        CZoltDialogBar* pBar = Bar(nID);
        ASSERT_NE(pBar, nullptr) << pszItem;
        const bool bShown = pBar->IsWindowVisible() != FALSE;
        ASSERT_TRUE(Menu(pszItem));
        EXPECT_NE(pBar->IsWindowVisible() != FALSE, bShown) << pszItem;
        ASSERT_TRUE(Menu(pszItem));
        EXPECT_EQ(pBar->IsWindowVisible() != FALSE, bShown) << pszItem;
        if (!bShown)
        {
            ASSERT_TRUE(Menu(pszItem));
        }
        EXPECT_TRUE(pBar->IsWindowVisible()) << pszItem;
    }
    auto* pControllerBar = dynamic_cast<CDialogCAL9500*>(Bar(ID_CAL9500));
    ASSERT_NE(pControllerBar, nullptr);
    EXPECT_TRUE(WaitFor("the controller's temperature shown", [&]
                        { return Near(pControllerBar->GetMeasuredTemperatureEdit()->GetValue(), 21.2); }));

    // The chiller regulates on its own bath or on the controller's sample temperature.
    auto* pChillerBar = dynamic_cast<CDialogMinichiller*>(Bar(ID_MINICHILLER));
    ASSERT_NE(pChillerBar, nullptr);
    CTourControls bar(pChillerBar, "the chiller's bar");
    EXPECT_EQ(bar.GetItems(IDC_COMBO_MINICHILLER_SOURCE), (std::vector<CString>{"Minichiller", "CAL 9500"}));
    ASSERT_TRUE(bar.Choose(IDC_COMBO_MINICHILLER_SOURCE, "CAL 9500"));
    EXPECT_EQ(GetMinichiller()->GetSampleSourceName(), "CAL 9500");
    EXPECT_EQ(GetMinichiller()->GetSampleSource(), GetCAL9500());
    Finish();
    EXPECT_EQ(GetCAL9500(), nullptr);
    EXPECT_EQ(GetMinichiller(), nullptr);
}

TEST_F(AccessoriesTwoTour, TheChillerRegulatesOnTheHeadChassisOfAMultiplePiezomotorHead)
{
    CMinichillerSimulator chiller;
    ASSERT_FALSE(chiller.GetSlavePath().empty());
    chiller.SetBath(1500);
    {
        std::ofstream user(ProgramFolder() / "Ini" / "Zolt.ini");
        // The sources are read every second; the head is to be held at 20 degrees.
        user << "[Serial Ports]\n\n    COM1: " << chiller.GetSlavePath()
             << "\n\n[Environment]\n\n    Update period: 1\n\n[Heads]\n\n    Active head: 0\n"
                "    Head 0 Approach: Multiple Piezomotor\n\n[Minichiller]\n\n"
                "    Desired sample temperature: 20\n    Set point: 25\n\n";
    }
    ASSERT_TRUE(Start());
    ASSERT_NO_FATAL_FAILURE(StartFindingAccessories([] { return GetMinichiller() != nullptr; }));
    ASSERT_NE(GetMinichiller(), nullptr) << "no chiller found on COM1";
    auto* pChillerBar = dynamic_cast<CDialogMinichiller*>(Bar(ID_MINICHILLER));
    ASSERT_NE(pChillerBar, nullptr);
    if (!pChillerBar->IsWindowVisible())
    {
        ASSERT_TRUE(Menu("View/Minichiller"));
    }
    CTourControls bar(pChillerBar, "the chiller's bar");
    EXPECT_EQ(bar.GetItems(IDC_COMBO_MINICHILLER_SOURCE),
              (std::vector<CString>{"Minichiller", "Head Chassis"}));
    ASSERT_TRUE(bar.Choose(IDC_COMBO_MINICHILLER_SOURCE, "Head Chassis"));
    EXPECT_EQ(GetMinichiller()->GetSampleSource(), GetEnvironmentData());
    EXPECT_TRUE(WaitFor("the head chassis's temperature shown",
                        [&] { return Near(pChillerBar->GetMeasuredTemperatureEdit()->GetValue(), 22.5); }));
    // The chiller regulates from its start. Its bath is colder than wanted, the head warmer: on
    // the head the loop lowers the chiller's set point, where on the bath it would raise it.
    EXPECT_TRUE(GetMinichiller()->IsFeedbackOn());
    const int iBefore = chiller.GetSetPoint();
    EXPECT_TRUE(WaitFor("a lower set point sent", [&] { return chiller.GetSetPoint() < iBefore; }))
        << iBefore << " hundredths of a degree stayed";
    // The button stops the loop and gives the set point back to the user.
    ASSERT_TRUE(bar.Press(IDC_BUTTON_MINICHILLER_FEEDBACK));
    EXPECT_FALSE(GetMinichiller()->IsFeedbackOn());
    Finish();
    EXPECT_EQ(GetMinichiller(), nullptr);
}

TEST_F(AccessoriesTwoTour, ThePanelToolbarsButtonsShowAndHideTheirPanels)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    // Every button of the two panel toolbars but the commands that are no panel's.
    const std::set<UINT> NOT_PANELS = {ID_ACQUISITION_START,
                                       ID_ACQUISITION_FINISH,
                                       ID_SELECTFILE,
                                       ID_APPROACH,
                                       ID_ACQUISITION_GOBACK,
                                       ID_DATA_ADQUISITION,
                                       ID_LITHOGRAPHY,
                                       ID_DYNAMIC_SETTINGS,
                                       ID_DIALOG_INPUT_GAINS_AND_OFFSETS,
                                       ID_BUTTON_MANIPULATION,
                                       ID_TOOLBAR_SEPARATOR,
                                       ID_BUTTON_WEBCAM,
                                       ID_MOVIE_ACQUISITION,
                                       ID_ADQUISITION_FORCE_CALI,
                                       ID_ACQUISITION_SELECTHEAD,
                                       ID_DIALOG_PIEZO_SETTINGS,
                                       ID_ACQUISITION_LEVER_SETTINGS,
                                       ID_BUTTON_SECOND_HEAD_SETTINGS,
                                       ID_ACQUISITION_INTERFEROMETER_CALIBRATION,
                                       ID_ZOOM_PREVIEW,
                                       ID_DYNAMIC_SETTINGS_2,
                                       ID_DYNAMIC_SETTINGS_IM,
                                       ID_VIEW_FZ,
                                       ID_VIEW_IZ,
                                       ID_VIEW_IV,
                                       ID_VIEW_ZV,
                                       ID_VIEW_GC,
                                       ID_VIEW_FORCE_CLAMP};
    std::vector<UINT> arrPanelButtons;
    for (const auto& buttons : {std::span<const unsigned>(toolbar_buttons::DAFRAME_GENERAL),
                                std::span<const unsigned>(toolbar_buttons::DAFRAME_PROCESSES)})
        for (const unsigned nID : buttons)
            if (!NOT_PANELS.count(nID))
                arrPanelButtons.push_back(nID);
    int iToggled = 0;
    for (const UINT nID : arrPanelButtons)
    {
        const std::vector<CToolBar*> arrBars = ToolBarsWith(nID);
        ASSERT_FALSE(arrBars.empty()) << nID;
        // A panel the simulation has no hardware for, that its conditions keep or that the head
        // does not use stays out.
        if (!arrBars.front()->SendMessage(TB_ISBUTTONENABLED, nID, 0) ||
            arrBars.front()->SendMessage(TB_ISBUTTONHIDDEN, nID, 0))
            continue;
        const auto shown = [&] { return Bar(nID) && Bar(nID)->IsWindowVisible(); };
        const bool bShown = shown();
        ASSERT_TRUE(ToolBarButton(nID)) << nID;
        EXPECT_TRUE(WaitFor("the panel switched", [&] { return shown() != bShown; })) << nID;
        ASSERT_TRUE(ToolBarButton(nID)) << nID;
        EXPECT_TRUE(WaitFor("the panel back", [&] { return shown() == bShown; })) << nID;
        ++iToggled;
    }
    // The simulated unit has most of the panels.
    EXPECT_GT(iToggled, 20);
    Finish();
}

TEST_F(AccessoriesTwoTour, TuneDspOffsetsAndGainsShowWhatTheBoardHoldsAndUpdateWritesItThere)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_NE(GetThreadDSP(), nullptr);
    const int iActionBefore = GetThreadDSP()->GetAction();
    const auto value = [](const CTourControls& dialog, UINT nID)
    { return StringToDouble(dialog.GetText(nID)); };
    const struct
    {
        const char* pszItem;
        const char* pszCaption;
        UINT nInput;
        UINT nOutput;
        // Typed into the input and the output, and what the board gives back of them.
        const char* tpszTyped[2];
        double tlfHeld[2];
        double lfUntouched;
    } arrCases[] = {
        // 12.5 mV are 41 DAC units, 12.51 mV; -3 mV are -10, -3.05 mV.
        {"Tune DSP offsets...",
         "DSP Offsets",
         IDC_EDIT_DSP_INPUT1 + 2,
         IDC_EDIT_DSP_OUTPUT1 + 3,
         {"12.5", "-3"},
         {12.5, -3.1},
         0.0},
        {"Tune DSP gains...",
         "DSP Gains",
         IDC_EDIT_DSP_INPUT1,
         IDC_EDIT_DSP_OUTPUT1 + 15,
         {"1.25", "0.5"},
         {1.25, 0.5},
         1.0},
    };
    for (const auto& tuned : arrCases)
    {
        // The board's flash holds no corrections yet; Update sends the values typed to it.
        OnDialog(tuned.pszCaption,
                 [&](CTourControls& dialog)
                 {
                     EXPECT_DOUBLE_EQ(value(dialog, tuned.nInput), tuned.lfUntouched) << tuned.pszCaption;
                     EXPECT_DOUBLE_EQ(value(dialog, tuned.nOutput), tuned.lfUntouched) << tuned.pszCaption;
                     EXPECT_TRUE(dialog.Type(tuned.nInput, tuned.tpszTyped[0]));
                     EXPECT_TRUE(dialog.Type(tuned.nOutput, tuned.tpszTyped[1]));
                     EXPECT_TRUE(dialog.Press(IDC_BUTTON_DSP_UPDATE));
                     dialog.GetWindow()->SendMessage(WM_CLOSE);
                 });
        ASSERT_TRUE(Menu({"Advanced", "DSP calibration", tuned.pszItem}));
        // Opened again, the dialog reads what the board took.
        OnDialog(tuned.pszCaption,
                 [&](CTourControls& dialog)
                 {
                     EXPECT_NEAR(value(dialog, tuned.nInput), tuned.tlfHeld[0], 1e-9) << tuned.pszCaption;
                     EXPECT_NEAR(value(dialog, tuned.nOutput), tuned.tlfHeld[1], 1e-9) << tuned.pszCaption;
                     EXPECT_DOUBLE_EQ(value(dialog, tuned.nInput + 1), tuned.lfUntouched) << tuned.pszCaption;
                     dialog.GetWindow()->SendMessage(WM_CLOSE);
                 });
        ASSERT_TRUE(Menu({"Advanced", "DSP calibration", tuned.pszItem}));
    }
    EXPECT_EQ(GetThreadDSP()->GetAction(), iActionBefore);
    EXPECT_EQ(CountLogLines("[CDialogDSPCalibration::OnUpdate]"), 0);
}

TEST_F(AccessoriesTwoTour, TheDspCalibrationMenuSwitchesTheBoardsCorrectionsWithTheScanGoingOnAfter)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_NE(DAFrame(), nullptr);
    CDsp* pDsp = DAFrame()->GetDspBoard();
    ASSERT_NE(pDsp, nullptr);
    ASSERT_NE(GetThreadDSP(), nullptr);
    const int iActionBefore = GetThreadDSP()->GetAction();

    const struct
    {
        const char* pszItem;
        std::function<bool()> on;
    } arrCorrections[] = {
        {"Offset correction", [&] { return pDsp->GetOffsetCorrection() != FALSE; }},
        {"Gain correction", [&] { return pDsp->IsGainCorrectionActive() != FALSE; }},
    };
    for (const auto& correction : arrCorrections)
    {
        const std::vector<std::string> arrPath = {"Advanced", "DSP calibration", correction.pszItem};
        const bool bBefore = correction.on();
        EXPECT_EQ((MenuState(arrPath) & MF_CHECKED) != 0, bBefore) << correction.pszItem;
        // Twice: on, and back as it was, each time the board told and the scan given back.
        for (const bool bExpected : {!bBefore, bBefore})
        {
            ASSERT_TRUE(Menu({"Advanced", "DSP calibration", correction.pszItem}));
            EXPECT_EQ(correction.on(), bExpected) << correction.pszItem;
            EXPECT_EQ((MenuState(arrPath) & MF_CHECKED) != 0, bExpected) << correction.pszItem;
            EXPECT_EQ(GetThreadDSP()->GetAction(), iActionBefore) << correction.pszItem;
        }
    }
    // The networked board's menu, with its transfer modes and scan shapes, is not offered here.
    EXPECT_FALSE(Menu("Advanced/Harvinex/XY Scan shape/Sine"));
    Finish();
    // Without an acquisition the corrections have no thread to hold.
    EXPECT_NE(MenuState({"Advanced", "DSP calibration", "Offset correction"}) & MF_GRAYED, 0);
}
