#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "acquisition/Feedback.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/Topo.h"
#include "common/LogLines.h"
#include "common/VrpnTestClient.h"
#include "console/DialogFeedback.h"
#include "console/DialogScanOptions.h"
#include "console/MainDAFrame.h"
#include "console/TopoDlgBar.h"
#include "controls/DialogLayout.h"
#include "foundation/NumberTexts.h"
#include "platform/kits/VrpnConnection.h"
#include "platform/kits/VrpnReader.h"
#include "platform/kits/VrpnWriter.h"
#include "platform/win/Time.h"
#include "remote/DialogNanoManipulator.h"
#include "remote/NanoManipulator.h"
#include "resources/Resource.h"
#include "tour/TourTest.h"

namespace
{
// The nanomanipulation server of the acquisition face on the simulated board, switched from its
// bar and served to a manipulation client on a port of the test's.
class NanoManipulatorTour : public TourTest
{
protected:
    void SetUp() override
    {
        TourTest::SetUp();
        SetNanoManipulatorPortForTests(0);
    }
    void TearDown() override
    {
        m_client.Close();
        TourTest::TearDown();
        SetNanoManipulatorPortForTests(-1);
    }
    ::testing::AssertionResult StartAcquisitionWithTheBar()
    {
        if (::testing::AssertionResult started = StartSimulatedAcquisition(); !started)
            return started;
        if (::testing::AssertionResult shown = Menu("View/NanoManipulator"); !shown)
            return shown;
        CMainDAFrame* pFrame = App()->GetMainDAFrame();
        m_pBar = pFrame ? pFrame->m_pDialogNanoManipulator : nullptr;
        if (!m_pBar || !m_pBar->IsWindowVisible())
            return ::testing::AssertionFailure() << "View/NanoManipulator shows no bar";
        if (Title(m_pBar) != "NanoManipulator")
            return ::testing::AssertionFailure()
                   << "the bar is titled \"" << Title(m_pBar).GetString() << "\"";
        return ::testing::AssertionSuccess();
    }
    // The acquisition's Control bar (the scan's size, frequency and offsets), null without it.
    CWnd* ControlBar()
    {
        CWnd* pControl = nullptr;
        for (CWnd* pChild = MainWindow()->GetWindow(GW_CHILD); pChild;
             pChild = pChild->GetWindow(GW_HWNDNEXT))
            if (Title(pChild) == "Control")
                pControl = pChild;
        return pControl;
    }
    // The scan size typed into the Control bar and sent.
    ::testing::AssertionResult SendScanSize(const CString& strSize)
    {
        CWnd* pControl = ControlBar();
        if (!pControl)
            return ::testing::AssertionFailure() << "the acquisition shows no Control bar";
        const CTourControls control(pControl, "the Control bar");
        if (::testing::AssertionResult typed = control.Type(IDC_EDIT_TOPO_SIZE, strSize); !typed)
            return typed;
        return control.Press(IDSEND);
    }
    ::testing::AssertionResult ClickListen()
    {
        const CTourControls bar(m_pBar, "the NanoManipulator bar");
        return bar.Press(IDC_BUTTON_NANOMANIPULATOR_LISTEN_CONNECTIONS);
    }
    // The program on head 1 with the bar listening and the client connected, the scan's rate
    // already heard.
    ::testing::AssertionResult ConnectTheClient()
    {
        ChooseShippedHead(1);
        if (::testing::AssertionResult started = Start(); !started)
            return started;
        if (::testing::AssertionResult shown = StartAcquisitionWithTheBar(); !shown)
            return shown;
        if (::testing::AssertionResult listening = ClickListen(); !listening)
            return listening;
        if (!m_pBar->GetServer())
            return ::testing::AssertionFailure() << "Listen started no server";
        if (!m_client.Connect(m_pBar->GetServer()->GetPort()))
            return ::testing::AssertionFailure() << "the client did not connect";
        if (!m_client.WaitForType("nmm Microscope ScanrateParameter"))
            return ::testing::AssertionFailure() << "the client heard no scan rate";
        return ::testing::AssertionSuccess();
    }

    // The acquisition frame's bar of the View or Scanning command, shown by its menu item when hidden.
    CZoltDialogBar* ShowBar(UINT nCommand, const char* pszMenuItem)
    {
        const CMainDAFrame* pFrame = App()->GetMainDAFrame();
        CZoltDialogBar* pBar = pFrame ? pFrame->GetViewBar(nCommand) : nullptr;
        if (pBar && !pBar->IsWindowVisible())
        {
            EXPECT_TRUE(Menu(pszMenuItem));
        }
        return pBar && pBar->IsWindowVisible() ? pBar : nullptr;
    }
    // A mode report with the P that the client got after its first nFrom reports of the type; its
    // first four floats (P, I, D, set point) in *pValues.
    bool WaitForModeReport(const std::string& strType, std::size_t nFrom, float fP, float* pValues = nullptr)
    {
        return m_client.WaitUntil(
            [&]
            {
                const std::vector<VrpnReceived_t> reports = m_client.Of(strType);
                for (std::size_t i = nFrom; i < reports.size(); ++i)
                {
                    const VrpnReceived_t& message = reports[i];
                    CVrpnReader reader(message.payload.data(), static_cast<int>(message.payload.size()));
                    float tfValues[4] = {};
                    for (float& fValue : tfValues)
                        fValue = reader.Float32();
                    if (tfValues[0] != fP)
                        continue;
                    if (pValues)
                        std::copy(tfValues, tfValues + 4, pValues);
                    return true;
                }
                return false;
            });
    }

    CDialogNanoManipulator* m_pBar = nullptr;
    CVrpnTestClient m_client;
};
} // namespace

TEST_F(NanoManipulatorTour, ListeningTwiceWithoutAClientLeavesNoServerAndTheRedLight)
{
    ChooseShippedHead(1);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartAcquisitionWithTheBar());
    EXPECT_EQ(m_pBar->GetSemaphoreIcon(), IDI_ICON_SEMAPHORE_RED);
    ASSERT_TRUE(ClickListen());
    EXPECT_EQ(m_pBar->GetButtonText(), "Ignore connections");
    EXPECT_EQ(m_pBar->GetSemaphoreIcon(), IDI_ICON_SEMAPHORE_YELLOW);
    ASSERT_NE(m_pBar->GetServer(), nullptr);
    ASSERT_TRUE(ClickListen());
    EXPECT_EQ(m_pBar->GetServer(), nullptr);
    EXPECT_FALSE(IsNanoManipulatorServerRunning());
    EXPECT_EQ(m_pBar->GetSemaphoreIcon(), IDI_ICON_SEMAPHORE_RED);
    EXPECT_EQ(m_pBar->GetStatusText(), "Not Connected");
    EXPECT_EQ(m_pBar->GetButtonText(), "Listen connections");
    // The View command hides the bar again.
    ASSERT_TRUE(Menu("View/NanoManipulator"));
    EXPECT_FALSE(m_pBar->IsWindowVisible());
}

TEST_F(NanoManipulatorTour, APortAnotherProgramHoldsLeavesTheLightYellowUntilConnectionsAreIgnored)
{
    ChooseShippedHead(1);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartAcquisitionWithTheBar());
    const CVrpnConnection other(0);
    ASSERT_TRUE(other.IsWorking());
    SetNanoManipulatorPortForTests(other.GetPort());
    ASSERT_TRUE(ClickListen());
    EXPECT_EQ(m_pBar->GetButtonText(), "Ignore connections");
    EXPECT_EQ(m_pBar->GetSemaphoreIcon(), IDI_ICON_SEMAPHORE_YELLOW);
    EXPECT_EQ(m_pBar->GetStatusText(), "Not Connected");
    EXPECT_FALSE(IsNanoManipulatorServerRunning()) << "a device without its port";
    EXPECT_TRUE(LogContains("No server on port"));
    ASSERT_TRUE(ClickListen());
    EXPECT_EQ(m_pBar->GetServer(), nullptr);
    EXPECT_EQ(m_pBar->GetSemaphoreIcon(), IDI_ICON_SEMAPHORE_RED);
    EXPECT_EQ(m_pBar->GetButtonText(), "Listen connections");
}

TEST_F(NanoManipulatorTour, AClientIsGreetedSeesTheScanLinesAndItsLeavingTurnsTheLightYellow)
{
    ChooseShippedHead(1);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartAcquisitionWithTheBar());
    ASSERT_TRUE(ClickListen());
    ASSERT_NE(m_pBar->GetServer(), nullptr);
    const int iPort = m_pBar->GetServer()->GetPort();
    ASSERT_NE(iPort, 0);

    ASSERT_TRUE(m_client.Connect(iPort));
    ASSERT_TRUE(m_client.WaitForType("nmm Microscope ScanrateParameter"));
    ASSERT_TRUE(
        WaitFor("the green light", [&] { return m_pBar->GetSemaphoreIcon() == IDI_ICON_SEMAPHORE_GREEN; }));
    EXPECT_EQ(m_pBar->GetStatusText(), "Connected");
    const std::string hello = m_client.Of("nmm Microscope HelloMessage").front().payload;
    ASSERT_EQ(hello.size(), 76u);
    EXPECT_EQ(hello.compare(4, 9, "Korvane: "), 0) << hello.substr(4, 40);

    // A scan of some size: its lines go to the client as they come.
    ASSERT_TRUE(SendScanSize("500"));
    ASSERT_TRUE(m_client.WaitForType("nmm Microscope WindowLineData"));
    const std::string line = m_client.Of("nmm Microscope WindowLineData").front().payload;
    CVrpnReader reader(line.data(), static_cast<int>(line.size()));
    reader.Int32();
    reader.Int32();
    reader.Int32();
    reader.Int32();
    const std::int32_t iPoints = reader.Int32();
    const std::int32_t iFields = reader.Int32();
    EXPECT_EQ(iFields, 6);
    EXPECT_EQ(line.size(), 32u + 4u * static_cast<std::size_t>(iPoints) * 6u);
    // The applied size reached the client as its region.
    ASSERT_TRUE(m_client.WaitUntil(
        [&]
        {
            for (const VrpnReceived_t& message : m_client.Of("nmm Microscope SetRegionClipped"))
            {
                CVrpnReader region(message.payload.data(), static_cast<int>(message.payload.size()));
                const float fXMin = region.Float32();
                region.Float32();
                const float fXMax = region.Float32();
                if (fXMax - fXMin == 500)
                    return true;
            }
            return false;
        }));

    // Fewer points per line: the client hears the new grid before the first line of its length,
    // each line numbered within it.
    CWnd* pControl = ControlBar();
    ASSERT_NE(pControl, nullptr);
    const CTourControls control(pControl, "the Control bar");
    const std::size_t nBefore = m_client.Received().size();
    ASSERT_TRUE(Do("a step down of the points",
                   [&control]
                   {
                       tour_input::ClickScrollArrow(control.GetControl(IDC_SCROLL_POINTS), false);
                       return ::testing::AssertionSuccess();
                   }));
    const auto iFewer = static_cast<std::int32_t>(std::atoi(control.GetText(IDC_POINTS).GetString()));
    ASSERT_LT(iFewer, iPoints);
    ASSERT_TRUE(control.Press(IDSEND));
    const auto linePoints = [](const VrpnReceived_t& message)
    { return CVrpnReader(message.payload.data() + 16, 4).Int32(); };
    ASSERT_TRUE(m_client.WaitUntil(
        [&]
        {
            const std::vector<VrpnReceived_t>& received = m_client.Received();
            return std::any_of(received.begin() + static_cast<std::ptrdiff_t>(nBefore), received.end(),
                               [&](const VrpnReceived_t& message) {
                                   return message.strType == "nmm Microscope WindowLineData" &&
                                          linePoints(message) == iFewer;
                               });
        }));
    bool bGrid = false;
    for (std::size_t i = nBefore; i < m_client.Received().size(); ++i)
    {
        const VrpnReceived_t& message = m_client.Received()[i];
        if (message.strType == "nmm Microscope ReportGridSize")
            bGrid = CVrpnReader(message.payload.data(), 4).Int32() == iFewer &&
                    CVrpnReader(message.payload.data() + 4, 4).Int32() == iFewer;
        if (message.strType != "nmm Microscope WindowLineData" || linePoints(message) != iFewer)
            continue;
        EXPECT_TRUE(bGrid) << "a line of " << iFewer << " points came before its grid";
        const std::int32_t iY = CVrpnReader(message.payload.data() + 4, 4).Int32();
        EXPECT_TRUE(iY >= 0 && iY < iFewer) << iY;
    }

    m_client.Close();
    ASSERT_TRUE(
        WaitFor("the yellow light", [&] { return m_pBar->GetSemaphoreIcon() == IDI_ICON_SEMAPHORE_YELLOW; }));
    EXPECT_EQ(m_pBar->GetStatusText(), "Not Connected");
    EXPECT_EQ(m_pBar->GetButtonText(), "Ignore connections");
    // Listening goes on: the next client is greeted.
    ASSERT_TRUE(m_client.Connect(iPort));
    EXPECT_TRUE(m_client.WaitForType("nmm Microscope HelloMessage"));
    ASSERT_TRUE(ClickListen());
    EXPECT_TRUE(m_client.WaitForClose());
    EXPECT_EQ(m_pBar->GetSemaphoreIcon(), IDI_ICON_SEMAPHORE_RED);
}

TEST_F(NanoManipulatorTour, AClientMovesTheTipOnTheSimulatedBoardAndReadsThePointButNotBeyondTheScannersReach)
{
    ASSERT_TRUE(ConnectTheClient());
    // A scan of 500 nm to move in.
    ASSERT_TRUE(SendScanSize("500"));
    ASSERT_TRUE(m_client.WaitForType("nmm Microscope SetRegionClipped", 2));

    // Points beyond the scanner's reach (a metre away, and farther than an integer counts) are
    // refused: no reading comes back, and the next message is answered as ever.
    for (const auto& far : {std::pair{1e9f, 0.0f}, std::pair{0.0f, -3e38f}})
    {
        CVrpnWriter beyond;
        beyond.Float32(far.first);
        beyond.Float32(far.second);
        const std::size_t nAnswers = m_client.Of("nmm Microscope AFM InImgMode").size();
        ASSERT_TRUE(m_client.Send("nmm Microscope ScanTo", beyond.GetBytes()));
        ASSERT_TRUE(m_client.Send("nmm Microscope MarkImage", ""));
        ASSERT_TRUE(m_client.WaitForType("nmm Microscope AFM InImgMode", nAnswers + 1));
        EXPECT_TRUE(m_client.Of("nmm Microscope PointResultData").empty()) << far.first << ", " << far.second;
    }
    // Regions beyond the scanner's reach (a millimetre away, and 10 mm wide) are refused as the
    // Control bar refuses them typed: the scan keeps its size and centre, and the client hears the
    // region it has.
    ASSERT_NE(GetTopo(), nullptr);
    const double lfXOffset = GetXOffset();
    const double lfYOffset = GetYOffset();
    // The client asks for a region and waits for the one the server reports back.
    const auto askRegion = [this](const std::vector<float>& corners)
    {
        CVrpnWriter region;
        for (const float fCorner : corners)
            region.Float32(fCorner);
        const std::size_t nRegions = m_client.Of("nmm Microscope SetRegionClipped").size();
        return m_client.Send("nmm Microscope SetRegionNM", region.GetBytes()) &&
               m_client.WaitForType("nmm Microscope SetRegionClipped", nRegions + 1);
    };
    for (const std::vector<float>& far : {std::vector<float>{1e6f - 50, 1e6f - 50, 1e6f + 50, 1e6f + 50},
                                          std::vector<float>{-5e6f, -5e6f, 5e6f, 5e6f}})
    {
        ASSERT_TRUE(askRegion(far));
        EXPECT_EQ(GetTopo()->GetSize(), 500.0) << far[2];
        EXPECT_EQ(GetXOffset(), lfXOffset) << far[2];
        EXPECT_EQ(GetYOffset(), lfYOffset) << far[2];
        const std::string reported = m_client.Of("nmm Microscope SetRegionClipped").back().payload;
        CVrpnReader corners(reported.data(), static_cast<int>(reported.size()));
        EXPECT_EQ(corners.Float32(), static_cast<float>(lfXOffset - 250)) << far[2];
        EXPECT_EQ(corners.Float32(), static_cast<float>(lfYOffset - 250)) << far[2];
    }

    // A small region at the scanner's edge, then a large one that fits only around its own centre:
    // each is judged where it goes.
    const float fEdge = static_cast<float>(GetTopo()->GetMaximumScanSize() / 2 - 60);
    for (const std::vector<float>& reachable :
         {std::vector<float>{fEdge - 50, -50, fEdge + 50, 50}, std::vector<float>{-500, -500, 500, 500}})
    {
        ASSERT_TRUE(askRegion(reachable));
        EXPECT_EQ(GetTopo()->GetSize(), reachable[2] - reachable[0]);
        EXPECT_EQ(GetXOffset(), (reachable[0] + reachable[2]) / 2);
    }
    // A region taller than wide: the square of its width from its lower left corner, and the client
    // hears back the region it asked for.
    const std::size_t nRegions = m_client.Of("nmm Microscope SetRegionClipped").size();
    ASSERT_TRUE(askRegion({100, 200, 300, 350}));
    EXPECT_EQ(GetTopo()->GetSize(), 200.0);
    EXPECT_EQ(GetXOffset(), 200.0);
    EXPECT_EQ(GetYOffset(), 300.0);
    const std::string asked = m_client.Of("nmm Microscope SetRegionClipped")[nRegions].payload;
    CVrpnReader corners(asked.data(), static_cast<int>(asked.size()));
    for (const float fCorner : {100.0f, 200.0f, 300.0f, 350.0f})
        EXPECT_EQ(corners.Float32(), fCorner);

    // The tip sent to a point of the scan: the board moves it and the client gets its readings
    // there, at the point it asked for.
    CVrpnWriter target;
    target.Float32(10.0f);
    target.Float32(-20.0f);
    ASSERT_TRUE(m_client.Send("nmm Microscope ScanTo", target.GetBytes()));
    ASSERT_TRUE(m_client.WaitForType("nmm Microscope PointResultData"));
    const std::string point = m_client.Of("nmm Microscope PointResultData").front().payload;
    CVrpnReader reader(point.data(), static_cast<int>(point.size()));
    EXPECT_EQ(reader.Float32(), 10.0f);
    EXPECT_EQ(reader.Float32(), -20.0f);

    // A sharp line of 10 nm in steps of 3 nm: read at x = 0, 3 and 6, then at its end.
    CVrpnWriter line;
    for (const float fValue : {0.0f, 0.0f, 10.0f, 0.0f, 3.0f})
        line.Float32(fValue);
    ASSERT_TRUE(m_client.Send("nmm Microscope DrawSharpLine", line.GetBytes()));
    ASSERT_TRUE(m_client.WaitForType("nmm Microscope PointResultData", 5));
    std::vector<float> visited;
    for (const VrpnReceived_t& message : m_client.Of("nmm Microscope PointResultData"))
        visited.push_back(
            CVrpnReader(message.payload.data(), static_cast<int>(message.payload.size())).Float32());
    EXPECT_EQ(visited, (std::vector<float>{10.0f, 0.0f, 3.0f, 6.0f, 10.0f}));
}

TEST_F(NanoManipulatorTour,
       TheClientHearsOfTheFeedbackAndTheDynamicButtonAndItsContactModeSwitchesTheButtonBack)
{
    ASSERT_TRUE(ConnectTheClient());
    const CScanOptions* pOptions = GetScanOptions();
    const CFeedback* pFeedback = GetFeedback();
    ASSERT_NE(pOptions, nullptr);
    ASSERT_NE(pFeedback, nullptr);
    ASSERT_FALSE(pOptions->m_bDynamicMode);

    // A gain applied by the feedback bar's Update reaches the client as its contact mode.
    CZoltDialogBar* pFeedbackBar = ShowBar(ID_CONTROLLER, "View/Feedback");
    ASSERT_NE(pFeedbackBar, nullptr);
    const CTourControls feedback(pFeedbackBar, CDialogFeedback::CAPTION);
    const char CONTACT[] = "nmm Microscope AFM InContactMode";
    ASSERT_TRUE(feedback.Type(IDC_EDIT_P, "0.75"));
    ASSERT_TRUE(feedback.Press(IDC_BUTTON_UPDATE));
    EXPECT_TRUE(WaitForModeReport(CONTACT, 0, 0.75f)) << "the feedback bar's P did not reach the client";

    // The scan options' Dynamic button: the client hears the oscillating mode.
    CZoltDialogBar* pOptionsBar = ShowBar(ID_SCANNING_GENERAL_SETTINGS, "Scanning/Scan options");
    ASSERT_NE(pOptionsBar, nullptr);
    const CTourControls options(pOptionsBar, CDialogScanOptions::CAPTION);
    ASSERT_TRUE(options.Press(IDC_CHECK_SCAN_OPTIONS_DYNAMIC));
    ASSERT_TRUE(pOptions->m_bDynamicMode);
    EXPECT_TRUE(m_client.WaitForType("nmm Microscope AFM InOscillatingMode"));

    // The client's contact mode switches dynamic mode off as the button does, button and all, and
    // its gains and set point are the ones applied.
    CVrpnWriter contact;
    for (const float fValue : {0.5f, 0.25f, 0.0f, 0.125f})
        contact.Float32(fValue);
    const std::size_t nContact = m_client.Of(CONTACT).size();
    ASSERT_TRUE(m_client.Send("nmm Microscope AFM EnterContactMode", contact.GetBytes()));
    float tfReported[4] = {};
    ASSERT_TRUE(WaitForModeReport(CONTACT, nContact, 0.5f, tfReported));
    EXPECT_FLOAT_EQ(tfReported[1], 0.25f);
    EXPECT_FLOAT_EQ(tfReported[2], 0.0f);
    EXPECT_FALSE(pOptions->m_bDynamicMode);
    EXPECT_EQ(options.GetText(IDC_CHECK_SCAN_OPTIONS_DYNAMIC), "Dynamic: No");
    EXPECT_DOUBLE_EQ(pFeedback->m_lfP, 0.5);
    EXPECT_DOUBLE_EQ(pFeedback->m_lfI, 0.25);

    // Its oscillating mode switches it on again through the same button.
    CVrpnWriter oscillating;
    for (const float fValue : {0.5f, 0.25f, 0.0f, 0.125f, 0.0f, 100000.0f})
        oscillating.Float32(fValue);
    oscillating.Int32(1);
    oscillating.Int32(0);
    oscillating.Float32(0.0f);
    oscillating.Int16(0);
    const std::size_t nOscillating = m_client.Of("nmm Microscope AFM InOscillatingMode").size();
    ASSERT_TRUE(m_client.Send("nmm Microscope AFM EnterOscillatingMode", oscillating.GetBytes()));
    ASSERT_TRUE(m_client.WaitForType("nmm Microscope AFM InOscillatingMode", nOscillating + 1));
    EXPECT_TRUE(pOptions->m_bDynamicMode);
    EXPECT_EQ(options.GetText(IDC_CHECK_SCAN_OPTIONS_DYNAMIC), "Dynamic: Yes");
}

TEST_F(NanoManipulatorTour, TheClientsSetPointIsTakenAndReportedInTheUnitTheControlBarShows)
{
    // The normal force, the feedback's channel, calibrated in nN as well as in volts.
    std::filesystem::create_directories(ProgramFolder() / "Ini");
    std::ofstream channels(ProgramFolder() / "Ini" / "afm.cma", std::ios::binary);
    for (const char* pszUnit :
         {"V\r\n    Factor: 1.000000\r\n    Offset: 0.000000\r\n    Is default unit: true",
          "nN\r\n    Factor: 20.000000\r\n    Offset: 0.000000\r\n    Is default unit: false"})
        channels << "[Normal force]\r\n\r\n    Associated Primary Channel: Channel 1\r\n    Unit Name: "
                 << pszUnit << "\r\n    Enable: true\r\n    Reverse: false\r\n\r\n";
    channels.close();
    ASSERT_TRUE(ConnectTheClient());
    CWnd* pControl = ControlBar();
    ASSERT_NE(pControl, nullptr);
    const CTourControls control(pControl, "the Control bar");
    // The set point shown in nN: the client's set point is in nN too.
    ASSERT_EQ(control.GetText(IDC_LABEL_SETPOINT), "Set Point (V):");
    ASSERT_TRUE(control.Press(IDC_BUTTON_TOPO_SET_POINT_UNIT));
    ASSERT_EQ(control.GetText(IDC_LABEL_SETPOINT), "Set Point (nN):");

    const char CONTACT[] = "nmm Microscope AFM InContactMode";
    CVrpnWriter contact;
    for (const float fValue : {0.375f, 0.25f, 0.0f, 2.5f})
        contact.Float32(fValue);
    const std::size_t nContact = m_client.Of(CONTACT).size();
    ASSERT_TRUE(m_client.Send("nmm Microscope AFM EnterContactMode", contact.GetBytes()));
    float tfReported[4] = {};
    ASSERT_TRUE(WaitForModeReport(CONTACT, nContact, 0.375f, tfReported));
    EXPECT_DOUBLE_EQ(StringToDouble(control.GetText(IDC_SETPOINT)), 2.5)
        << "the Control bar does not show the client's set point";
    EXPECT_NEAR(tfReported[3], 2.5f, 1e-5f) << "the client is told another set point than the one it set";
}

TEST_F(NanoManipulatorTour, AClientAskingByUdpIsCalledBackAndItsContactModeWaitsTheBarsStabilizationTime)
{
    ChooseShippedHead(1);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartAcquisitionWithTheBar());
    const CTourControls bar(m_pBar, "the NanoManipulator bar");
    EXPECT_EQ(bar.GetText(IDC_EDIT_NANOMANIPULATOR_STABILIZATION_TIME), "0");
    ASSERT_TRUE(bar.Type(IDC_EDIT_NANOMANIPULATOR_STABILIZATION_TIME, "500"));
    EXPECT_EQ(m_pBar->GetStabilizationTime(), 500);
    ASSERT_TRUE(ClickListen());
    CNanoManipulator* pServer = m_pBar->GetServer();
    ASSERT_NE(pServer, nullptr);
    ASSERT_TRUE(WaitFor("the stabilization time handed to the server",
                        [pServer] { return pServer->GetStabilizationTime() == 500; }));

    // The client asks by a datagram naming this computer by its loopback address (a name would
    // depend on the machine's resolver) and is called back and greeted.
    ASSERT_TRUE(m_client.ConnectByRequest(pServer->GetPort(), "127.0.0.1"));
    ASSERT_TRUE(m_client.WaitForType("nmm Microscope ScanrateParameter"));
    ASSERT_TRUE(
        WaitFor("the green light", [&] { return m_pBar->GetSemaphoreIcon() == IDI_ICON_SEMAPHORE_GREEN; }));

    // Its contact mode is answered once the feedback had the bar's time to settle.
    const char CONTACT[] = "nmm Microscope AFM InContactMode";
    CVrpnWriter contact;
    for (const float fValue : {0.625f, 0.25f, 0.0f, 0.125f})
        contact.Float32(fValue);
    const std::size_t nContact = m_client.Of(CONTACT).size();
    const ULONGLONG ulSent = GetTickCount64();
    ASSERT_TRUE(m_client.Send("nmm Microscope AFM EnterContactMode", contact.GetBytes()));
    float tfReported[4] = {};
    ASSERT_TRUE(WaitForModeReport(CONTACT, nContact, 0.625f, tfReported));
    EXPECT_GE(GetTickCount64() - ulSent, 490U) << "the contact mode was reported before the feedback settled";
    EXPECT_FLOAT_EQ(tfReported[2], 0.0f);
}

TEST_F(NanoManipulatorTour, TheClientPausesAndResumesTheScanAndItsRateReachesTheControlBar)
{
    ASSERT_TRUE(ConnectTheClient());
    ASSERT_TRUE(SendScanSize("500"));
    ASSERT_TRUE(m_client.WaitForType("nmm Microscope SetRegionClipped", 2));
    const CMicro* pMicro = GetMicro();
    const CTopo* pTopo = GetTopo();
    ASSERT_NE(pMicro, nullptr);
    ASSERT_NE(pTopo, nullptr);
    ASSERT_FALSE(pMicro->IsPaused());

    ASSERT_TRUE(m_client.Send("nmm Microscope PauseScanning", ""));
    ASSERT_TRUE(WaitFor("the scan paused", [pMicro] { return pMicro->IsPaused(); }));

    // 2000 nm/s over 500 nm lines, there and back: about 2 lines a second, as near as the board
    // scans, shown and applied by the Control bar alike; the client hears the rate applied.
    CVrpnWriter rate;
    rate.Float32(2000.0f);
    ASSERT_TRUE(m_client.Send("nmm Microscope SetRateNM", rate.GetBytes()));
    double lfFrequency = 0;
    EXPECT_TRUE(m_client.WaitUntil(
        [&]
        {
            lfFrequency = pTopo->m_lfFrequency;
            if (std::abs(lfFrequency - 2.0) > 0.1)
                return false;
            for (const VrpnReceived_t& message : m_client.Of("nmm Microscope ScanrateParameter"))
                if (CVrpnReader(message.payload.data(), static_cast<int>(message.payload.size())).Float32() ==
                    static_cast<float>(500 * lfFrequency * 2))
                    return true;
            return false;
        }))
        << "the scan's frequency is " << lfFrequency << " Hz, or the client did not hear its rate";
    CWnd* pControl = ControlBar();
    ASSERT_NE(pControl, nullptr);
    EXPECT_DOUBLE_EQ(StringToDouble(CTourControls(pControl, "the Control bar").GetText(IDC_FREQ)),
                     lfFrequency);

    const std::size_t nLines = m_client.Of("nmm Microscope WindowLineData").size();
    ASSERT_TRUE(m_client.Send("nmm Microscope ResumeWindowScan", ""));
    ASSERT_TRUE(WaitFor("the scan going again", [pMicro] { return !pMicro->IsPaused(); }));
    EXPECT_TRUE(m_client.WaitForType("nmm Microscope WindowLineData", nLines + 1))
        << "no line after the resume";
}

TEST_F(NanoManipulatorTour, HostileClientsAreRefusedWithALogLineAndTheServerGoesOnServingTheNext)
{
    ChooseShippedHead(1);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartAcquisitionWithTheBar());
    ASSERT_TRUE(SendScanSize("500"));
    ASSERT_TRUE(ClickListen());
    ASSERT_NE(m_pBar->GetServer(), nullptr);
    const int iPort = m_pBar->GetServer()->GetPort();
    const auto isYellow = [this] { return m_pBar->GetSemaphoreIcon() == IDI_ICON_SEMAPHORE_YELLOW; };
    const auto isGreen = [this] { return m_pBar->GetSemaphoreIcon() == IDI_ICON_SEMAPHORE_GREEN; };

    // Peers the server closes: each is logged, the light is yellow again, and listening goes on.
    struct Dropped_t
    {
        const char* pName;
        bool bCookie;
        std::string bytes;
        const char* pLogLine;
    };
    const std::vector<Dropped_t> dropped = {
        {"a cookie that is not VRPN's", false, std::string(24, 'G'), "its cookie is not VRPN's"},
        {"a message of 1 GB", true, CVrpnTestClient::Frame(0, 0, "", 1 << 30),
         "a message length out of bounds"},
        {"a described name of 101 bytes", true,
         CVrpnTestClient::Frame(-2, 0, CVrpnTestClient::Description(std::string(101, 'n'))),
         "a described name out of bounds"},
    };
    for (const Dropped_t& peer : dropped)
    {
        SCOPED_TRACE(peer.pName);
        const int nLines = CountLogLines(peer.pLogLine);
        CVrpnTestClient hostile;
        ASSERT_TRUE(hostile.Connect(iPort, peer.bCookie));
        ASSERT_TRUE(hostile.SendRaw(peer.bytes));
        EXPECT_TRUE(hostile.WaitForClose());
        EXPECT_TRUE(WaitFor("the log line", [&] { return CountLogLines(peer.pLogLine) > nLines; }));
        EXPECT_TRUE(WaitFor("the yellow light", isYellow));
        EXPECT_TRUE(IsNanoManipulatorServerRunning());
    }

    // A client that leaves in the middle of a message leaves nothing applied behind it.
    {
        // Closed or reset, as the client's unread bytes have it.
        const char DROPPED[] = "[CVrpnConnection::DropClient] The client is dropped";
        const int nClosed = CountLogLines(DROPPED);
        CVrpnTestClient leaving;
        ASSERT_TRUE(leaving.Connect(iPort));
        ASSERT_TRUE(leaving.WaitForType("nmm Microscope ScanrateParameter"));
        ASSERT_TRUE(WaitFor("the green light", isGreen));
        CVrpnWriter target;
        target.Float32(10.0f);
        target.Float32(-20.0f);
        std::string frame = CVrpnTestClient::Frame(leaving.TypeId("nmm Microscope ScanTo"),
                                                   leaving.SenderId("nmm_Microscope"), target.GetBytes());
        frame.resize(frame.size() - 6);
        ASSERT_TRUE(leaving.SendRaw(frame));
        leaving.Close();
        EXPECT_TRUE(WaitFor("the client's leaving logged", [&] { return CountLogLines(DROPPED) > nClosed; }));
        EXPECT_TRUE(WaitFor("the yellow light", isYellow));
        EXPECT_EQ(m_pBar->GetStatusText(), "Not Connected");
    }

    // A client served: its broken messages are dropped with a log line each, nothing applied, and
    // it is served on.
    ASSERT_TRUE(m_client.Connect(iPort));
    ASSERT_TRUE(m_client.WaitForType("nmm Microscope ScanrateParameter"));
    ASSERT_TRUE(WaitFor("the green light", isGreen));
    struct Refused_t
    {
        const char* pName;
        std::string strType;
        std::string payload;
        const char* pLogLine;
    };
    CVrpnWriter notFinite;
    notFinite.Float32(std::numeric_limits<float>::quiet_NaN());
    notFinite.Float32(0.0f);
    CVrpnWriter hugeCount;
    hugeCount.Int32(0x7FFFFFFF);
    const std::vector<Refused_t> refused = {
        {"a point one byte short", "nmm Microscope ScanTo", std::string(7, '\0'),
         "\"nmm Microscope ScanTo\" of 7 bytes dropped"},
        {"a region one byte short", "nmm Microscope SetRegionNM", std::string(15, '\0'),
         "\"nmm Microscope SetRegionNM\" of 15 bytes dropped"},
        {"a point that is not a number", "nmm Microscope ScanTo", notFinite.GetBytes(),
         "with a value that is not finite dropped"},
        {"2^31 - 1 point data sets", "nmm Microscope GetNewPointDatasets", hugeCount.GetBytes(),
         "[CNmbMicroscopeKorvane::OnGetNewPointDatasets] A request of 4 bytes that does not hold dropped"},
    };
    const double lfSize = GetTopo()->GetSize();
    for (const Refused_t& message : refused)
    {
        SCOPED_TRACE(message.pName);
        const int nLines = CountLogLines(message.pLogLine);
        const std::size_t nAnswers = m_client.Of("nmm Microscope AFM InImgMode").size();
        ASSERT_TRUE(m_client.Send(message.strType, message.payload));
        ASSERT_TRUE(m_client.Send("nmm Microscope MarkImage", ""));
        ASSERT_TRUE(m_client.WaitForType("nmm Microscope AFM InImgMode", nAnswers + 1));
        EXPECT_GT(CountLogLines(message.pLogLine), nLines);
    }
    // A message of a type the client never described is dropped too.
    const int nUndescribed = CountLogLines("A message of undescribed type 99");
    ASSERT_TRUE(m_client.SendRaw(CVrpnTestClient::Frame(99, m_client.SenderId("nmm_Microscope"), "x")));
    // A second client is closed at once; the first keeps its place.
    CVrpnTestClient second;
    ASSERT_TRUE(second.Connect(iPort));
    EXPECT_TRUE(second.WaitForClose());
    EXPECT_TRUE(second.ServerCookie().empty());
    EXPECT_TRUE(
        WaitFor("the second client's refusal logged", [] { return LogContains("A second client refused"); }));

    EXPECT_TRUE(m_client.Of("nmm Microscope PointResultData").empty());
    EXPECT_EQ(GetTopo()->GetSize(), lfSize);
    EXPECT_TRUE(isGreen());
    // The tip still moves where the client asks, once.
    CVrpnWriter target;
    target.Float32(10.0f);
    target.Float32(-20.0f);
    ASSERT_TRUE(m_client.Send("nmm Microscope ScanTo", target.GetBytes()));
    ASSERT_TRUE(m_client.WaitForType("nmm Microscope PointResultData"));
    EXPECT_GT(CountLogLines("A message of undescribed type 99"), nUndescribed);
    const std::vector<VrpnReceived_t> points = m_client.Of("nmm Microscope PointResultData");
    ASSERT_EQ(points.size(), 1u);
    CVrpnReader reader(points.front().payload.data(), static_cast<int>(points.front().payload.size()));
    EXPECT_EQ(reader.Float32(), 10.0f);
    EXPECT_EQ(reader.Float32(), -20.0f);
}

TEST_F(NanoManipulatorTour, ALongLineEndsSoonWhenItsClientLeavesAndIgnoringConnectionsStopsItWithinItsBound)
{
    ASSERT_TRUE(ConnectTheClient());
    ASSERT_TRUE(SendScanSize("500"));
    ASSERT_TRUE(m_client.WaitForType("nmm Microscope SetRegionClipped", 2));
    const int iPort = m_pBar->GetServer()->GetPort();
    // A sharp line of 10000 points, each a round trip to the board.
    CVrpnWriter line;
    for (const float fValue : {0.0f, 0.0f, 100.0f, 0.0f, 0.01f})
        line.Float32(fValue);

    // The client leaves after the first readings: the line ends with the readings nobody takes, and
    // the next client is served at once, not after the rest of the line.
    ASSERT_TRUE(m_client.Send("nmm Microscope DrawSharpLine", line.GetBytes()));
    ASSERT_TRUE(m_client.WaitForType("nmm Microscope PointResultData", 3));
    m_client.Close();
    ASSERT_TRUE(WaitFor("the yellow light",
                        [this] { return m_pBar->GetSemaphoreIcon() == IDI_ICON_SEMAPHORE_YELLOW; }));
    ASSERT_TRUE(m_client.Connect(iPort));
    ASSERT_TRUE(m_client.WaitForType("nmm Microscope ScanrateParameter", 1, 3000))
        << "the next client waited for the line of the one that left";

    // Ignore connections while the line runs: the server stops within its bound and the client is
    // closed before its line is done.
    ASSERT_TRUE(m_client.Send("nmm Microscope DrawSharpLine", line.GetBytes()));
    ASSERT_TRUE(m_client.WaitForType("nmm Microscope PointResultData", 3));
    const ULONGLONG ulClicked = GetTickCount64();
    ASSERT_TRUE(ClickListen());
    EXPECT_LT(GetTickCount64() - ulClicked, 5500U);
    EXPECT_EQ(m_pBar->GetServer(), nullptr);
    EXPECT_FALSE(IsNanoManipulatorServerRunning());
    EXPECT_EQ(m_pBar->GetSemaphoreIcon(), IDI_ICON_SEMAPHORE_RED);
    EXPECT_TRUE(m_client.WaitForClose());
    EXPECT_LT(m_client.Of("nmm Microscope PointResultData").size(), 10000U);

    // Listening again, the acquisition finished while a line runs: the server goes with it.
    ASSERT_TRUE(ClickListen());
    ASSERT_NE(m_pBar->GetServer(), nullptr);
    CVrpnTestClient last;
    ASSERT_TRUE(last.Connect(m_pBar->GetServer()->GetPort()));
    ASSERT_TRUE(last.WaitForType("nmm Microscope ScanrateParameter"));
    ASSERT_TRUE(last.Send("nmm Microscope DrawSharpLine", line.GetBytes()));
    ASSERT_TRUE(last.WaitForType("nmm Microscope PointResultData", 3));
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
    EXPECT_TRUE(last.WaitForClose());
    EXPECT_FALSE(IsNanoManipulatorServerRunning());
}

TEST_F(NanoManipulatorTour, FeedbackValuesBeyondWhatTheBarsAcceptAreRefusedAndTheModeInForceReported)
{
    ASSERT_TRUE(ConnectTheClient());
    const CFeedback* pFeedback = GetFeedback();
    const CTopo* pTopo = GetTopo();
    ASSERT_NE(pFeedback, nullptr);
    ASSERT_NE(pTopo, nullptr);
    const double lfP = pFeedback->m_lfP;
    const double lfI = pFeedback->m_lfI;
    const double lfSetPoint = pTopo->m_lfSetPoint;
    const char CONTACT[] = "nmm Microscope AFM InContactMode";
    struct Case_t
    {
        const char* pName;
        float tfValues[4];
    };
    // P, I, D and set point; the feedback bar takes gains of six integer digits, and negative ones
    // only on the networked board; the scan bar takes set points within the board's converter.
    const Case_t cases[] = {
        {"a set point far beyond the converter", {0.5f, 0.25f, 0.0f, 1e9f}},
        {"a P of seven digits", {2e6f, 0.25f, 0.0f, 0.125f}},
        {"a negative I on the simulated board", {0.5f, -0.25f, 0.0f, 0.125f}},
    };
    for (const Case_t& entry : cases)
    {
        SCOPED_TRACE(entry.pName);
        const int nRefused = CountLogLines("lie beyond what the bars accept");
        CVrpnWriter contact;
        for (const float fValue : entry.tfValues)
            contact.Float32(fValue);
        const std::size_t nContact = m_client.Of(CONTACT).size();
        ASSERT_TRUE(m_client.Send("nmm Microscope AFM EnterContactMode", contact.GetBytes()));
        ASSERT_TRUE(m_client.WaitForType(CONTACT, nContact + 1));
        EXPECT_GT(CountLogLines("lie beyond what the bars accept"), nRefused);
        EXPECT_EQ(pFeedback->m_lfP, lfP);
        EXPECT_EQ(pFeedback->m_lfI, lfI);
        EXPECT_EQ(pTopo->m_lfSetPoint, lfSetPoint);
        // The client hears the mode in force, not the one it asked for.
        const std::string report = m_client.Of(CONTACT).back().payload;
        CVrpnReader reader(report.data(), static_cast<int>(report.size()));
        EXPECT_EQ(reader.Float32(), static_cast<float>(lfP));
        EXPECT_EQ(reader.Float32(), static_cast<float>(lfI));
        reader.Float32();
        EXPECT_EQ(reader.Float32(), static_cast<float>(lfSetPoint));
    }
    // The oscillating mode's values are judged alike, in the unit the dynamic mode gives the bar:
    // the mode switches as the Dynamic button would, the feedback keeps its values.
    CVrpnWriter oscillating;
    for (const float fValue : {0.75f, 0.25f, 0.0f, -1e9f, 0.0f, 100000.0f})
        oscillating.Float32(fValue);
    oscillating.Int32(1);
    oscillating.Int32(0);
    oscillating.Float32(0.0f);
    oscillating.Int16(0);
    const int nRefused = CountLogLines("lie beyond what the bars accept");
    const std::size_t nOscillating = m_client.Of("nmm Microscope AFM InOscillatingMode").size();
    ASSERT_TRUE(m_client.Send("nmm Microscope AFM EnterOscillatingMode", oscillating.GetBytes()));
    ASSERT_TRUE(m_client.WaitForType("nmm Microscope AFM InOscillatingMode", nOscillating + 1));
    EXPECT_GT(CountLogLines("lie beyond what the bars accept"), nRefused);
    EXPECT_TRUE(GetScanOptions()->m_bDynamicMode);
    EXPECT_NE(pFeedback->m_lfP, 0.75);
    EXPECT_LT(std::abs(pTopo->m_lfSetPoint), 1e8);
    const std::string report = m_client.Of("nmm Microscope AFM InOscillatingMode").back().payload;
    CVrpnReader reader(report.data(), static_cast<int>(report.size()));
    EXPECT_EQ(reader.Float32(), static_cast<float>(pFeedback->m_lfP));
    reader.Float32();
    reader.Float32();
    EXPECT_EQ(reader.Float32(), static_cast<float>(pTopo->m_lfSetPoint));
}
