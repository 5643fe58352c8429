#include <gtest/gtest.h>

#include <string>

#include "common/VrpnTestClient.h"
#include "console/ConsoleAccessors.h"
#include "console/DialogFeedback.h"
#include "console/MainDAFrame.h"
#include "console/TopoDlgBar.h"
#include "platform/kits/VrpnReader.h"
#include "platform/kits/VrpnWriter.h"
#include "remote/DialogNanoManipulator.h"
#include "remote/NanoManipulator.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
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
        for (const char* pszItem : {"Mode/Acquisition", "Advanced/DSP Selection/Simulation",
                                    "Advanced/Control Unit Selection/Simulation"})
            if (::testing::AssertionResult chosen = Menu(pszItem); !chosen)
                return chosen;
        OnBox("Control Unit not present. Acquisition will work on SIMULATION mode", IDOK);
        if (::testing::AssertionResult started = Menu("Acquisition/Start"); !started)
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
    // The scan size typed into the Control bar and sent.
    ::testing::AssertionResult SendScanSize(const CString& strSize)
    {
        CWnd* pControl = nullptr;
        for (CWnd* pChild = MainWindow()->GetWindow(GW_CHILD); pChild;
             pChild = pChild->GetWindow(GW_HWNDNEXT))
            if (Title(pChild) == "Control")
                pControl = pChild;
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

TEST_F(NanoManipulatorTour, AClientMovesTheTipOnTheSimulatedBoardAndReadsThePoint)
{
    ChooseShippedHead(1);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartAcquisitionWithTheBar());
    ASSERT_TRUE(ClickListen());
    ASSERT_NE(m_pBar->GetServer(), nullptr);
    ASSERT_TRUE(m_client.Connect(m_pBar->GetServer()->GetPort()));
    ASSERT_TRUE(m_client.WaitForType("nmm Microscope ScanrateParameter"));
    // A scan of 500 nm to move in.
    ASSERT_TRUE(SendScanSize("500"));
    ASSERT_TRUE(m_client.WaitForType("nmm Microscope SetRegionClipped", 2));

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
}

TEST_F(NanoManipulatorTour, TheFeedbackBarsNewGainsReachTheClient)
{
    ChooseShippedHead(1);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartAcquisitionWithTheBar());
    ASSERT_TRUE(ClickListen());
    ASSERT_NE(m_pBar->GetServer(), nullptr);
    ASSERT_TRUE(m_client.Connect(m_pBar->GetServer()->GetPort()));
    ASSERT_TRUE(m_client.WaitForType("nmm Microscope ScanrateParameter"));

    ASSERT_TRUE(Menu("View/Feedback"));
    ASSERT_NE(GetDialogFeedback(), nullptr);
    const CTourControls feedback(GetDialogFeedback(), CDialogFeedback::CAPTION);
    ASSERT_TRUE(feedback.Type(IDC_EDIT_P, "0.625\n"));
    // The contact mode's report carries P first.
    EXPECT_TRUE(m_client.WaitUntil(
        [&]
        {
            for (const VrpnReceived_t& message : m_client.Of("nmm Microscope AFM InContactMode"))
            {
                CVrpnReader mode(message.payload.data(), static_cast<int>(message.payload.size()));
                if (mode.Float32() == 0.625f)
                    return true;
            }
            return false;
        }));
}
