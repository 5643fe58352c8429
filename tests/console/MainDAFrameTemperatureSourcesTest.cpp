#include <gtest/gtest.h>

#include <fstream>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "common/ProgramFolderTest.h"
#include "console/DialogEnvironment.h"
#include "console/MainDAFrame.h"
#include "controls/NumericColorEdit.h"
#include "devices/CAL9500.h"
#include "devices/ModbusControllerSimulator.h"
#include "devices/SerialDeviceManager.h"
#include "devices/SerialPortManager.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessagePump.h"
#include "resources/Resource.h"

namespace
{
constexpr DWORD POLL_BOUND_MS = 10000;
} // namespace

// The program on the simulated board and unit, its head approaching by one DC motor, with a CAL
// 9500 controller on COM1 (a pseudo-terminal) unless a test silences its probe; no other serial
// port is looked at.
class MainDAFrameTemperatureSourcesTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        ASSERT_FALSE(m_controller.GetSlavePath().empty());
        m_controller.SetRegister(28, 215);
        std::ofstream ini(m_folder.Path() / "Ini" / "Zolt.ini");
        ini << "[Acquisition Settings]\n"
               "    Selected Control Unit: Simulation\n"
               "    Selected DSP: Simulation\n"
               "[Acquisition Saving Options]\n"
            << "    Default Folder: " << (m_folder.Path() / "Data").string() << "\n"
            << "[Environment]\n"
            // Every second, so that a change the test makes is read whenever the first reading came.
            << "    Update period: 1\n"
            << "[Serial Ports]\n"
            << "    COM1: " << m_controller.GetSlavePath() << "\n";
        // The machine's own serial ports stay out of the search.
        for (int i = 2; i <= SERIAL_HIGHEST_PORT_NUMBER; ++i)
            ini << "    COM" << i << ": \n";
        SetMessageBoxTestHook([](const MessageBoxParams_t&) { return IDYES; });
    }
    void TearDown() override
    {
        if (m_pApp && m_pApp->GetMainDAFrame())
            m_pApp->GetMainDAFrame()->FinishAcquisition();
        ProgramFolderTest::TearDown();
        SetHeadSettings(nullptr);
    }
    CMainDAFrame* Start()
    {
        EXPECT_TRUE(StartProgram("MainDAFrameTemperatureSources"));
        CMainDAFrame* pFrame = m_pApp ? m_pApp->GetMainDAFrame() : nullptr;
        EXPECT_NE(pFrame, nullptr);
        if (!pFrame)
            return nullptr;
        m_head.m_strApproach = "DC Motor";
        m_head.m_strType = "AFM";
        SetHeadSettings(&m_head);
        EXPECT_TRUE(pFrame->StartAcquisition(TRUE, ""));
        return pFrame;
    }
    void Command(UINT nID) { m_pApp->GetMainDAFrame()->SendMessage(WM_COMMAND, nID, 0); }

    CModbusControllerSimulator m_controller;
    CHeadSettings m_head;
};

TEST_F(MainDAFrameTemperatureSourcesTest, AStartWithTheControllerMakesTheEnvironmentBarThatItsPollingTells)
{
    CMainDAFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    CCAL9500* pController = GetCAL9500();
    ASSERT_NE(pController, nullptr);
    CDialogEnvironment* pBar = pFrame->m_pDialogEnvironment;
    ASSERT_NE(pBar, nullptr);
    ASSERT_NE(pBar->GetSafeHwnd(), nullptr);
    EXPECT_FALSE(pBar->IsWindowVisible());
    EXPECT_TRUE(pBar->IsInDockBar());
    CString strTitle;
    pBar->GetWindowText(strTitle);
    EXPECT_EQ(strTitle, "Environment");
    bool bListed = false;
    for (int i = 0; i < pFrame->m_arrayDialogBar.GetSize(); ++i)
        bListed = bListed || pFrame->m_arrayDialogBar[i] == pBar;
    EXPECT_TRUE(bListed);
    EXPECT_DOUBLE_EQ(pBar->GetTemperatureEdit()->GetValue(), 21.5);

    // The controller's own bar is its panel; the environment bar hears of each reading too.
    EXPECT_EQ(pController->GetWatcherWindow(), pBar->GetSafeHwnd());
    m_controller.SetRegister(28, 231);
    EXPECT_TRUE(
        PumpMessagesUntil([&] { return pBar->GetTemperatureEdit()->GetValue() == 23.1; }, POLL_BOUND_MS));

    // The finish takes the bar down with the controller; the next start makes both again.
    ASSERT_TRUE(pFrame->FinishAcquisition());
    EXPECT_EQ(pFrame->m_pDialogEnvironment, nullptr);
    ASSERT_TRUE(pFrame->StartAcquisition(TRUE, ""));
    pBar = pFrame->m_pDialogEnvironment;
    ASSERT_NE(pBar, nullptr);
    ASSERT_NE(GetCAL9500(), nullptr);
    EXPECT_EQ(GetCAL9500()->GetWatcherWindow(), pBar->GetSafeHwnd());
}

TEST_F(MainDAFrameTemperatureSourcesTest, WithoutATemperatureSourceNoEnvironmentBarIsMade)
{
    m_controller.SetRegister(981, 0);
    CMainDAFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    EXPECT_EQ(GetCAL9500(), nullptr);
    EXPECT_EQ(pFrame->m_pDialogEnvironment, nullptr);
    EXPECT_NE(pFrame->m_pTopoDlgBar, nullptr) << "the acquisition's own bars are made";
}

TEST_F(MainDAFrameTemperatureSourcesTest, TheControllerPausesWhileTheApproachPanelShows)
{
    CMainDAFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    CCAL9500* pController = GetCAL9500();
    ASSERT_NE(pController, nullptr);
    CDialog* pPanel = pFrame->GetApproachPanel();
    ASSERT_NE(pPanel, nullptr);
    EXPECT_TRUE(pController->IsEnabled());

    Command(ID_APPROACH);
    EXPECT_TRUE(pPanel->IsWindowVisible());
    EXPECT_FALSE(pController->IsEnabled());
    Command(ID_APPROACH);
    EXPECT_FALSE(pPanel->IsWindowVisible());
    EXPECT_TRUE(pController->IsEnabled());

    // The panel's own close box ends the pause as the command does.
    Command(ID_APPROACH);
    EXPECT_FALSE(pController->IsEnabled());
    pPanel->SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(pPanel->IsWindowVisible());
    EXPECT_TRUE(pController->IsEnabled());
}
