#include "console/DialogCAL9500.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "acquisition/GlobalAccessors.h"
#include "console/ConsoleAccessors.h"
#include "console/DockedBarHost.h"
#include "console/MainDAFrame.h"
#include "controls/NumericColorEdit.h"
#include "devices/CAL9500.h"
#include "devices/ModbusControllerSimulator.h"
#include "devices/PumpUntil.h"
#include "devices/SerialDeviceManager.h"
#include "devices/SerialTestBench.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/GuiApplication.h"

namespace
{
using Requests = std::vector<CCAL9500::Request_t>;

// An approach panel of no head in particular: an empty window, made hidden.
CDialog* MakeTestApproachPanel()
{
    constexpr UINT TEST_APPROACH_PANEL = 1;
    auto* pPanel = new CDialog(TEST_APPROACH_PANEL);
    pPanel->SetTemplateSize(100, 60);
    if (!pPanel->Create(TEST_APPROACH_PANEL, nullptr))
    {
        delete pPanel;
        return nullptr;
    }
    pPanel->ShowWindow(SW_HIDE);
    return pPanel;
}
constexpr AcquisitionPanelMakers_t TEST_PANEL_MAKERS = {&MakeTestApproachPanel, nullptr, nullptr};

// The controller's bar in a frame window of its own, under Qt offscreen; the controller, when a
// test makes it, found on COM4 by the registered manager.
class DialogCAL9500Test : public SerialTestBench, protected CDockedBarHost<CDialogCAL9500>
{
protected:
    void SetUp() override
    {
        SerialTestBench::SetUp();
        ASSERT_TRUE(CGuiApplication::StartForTests());
        ASSERT_FALSE(m_controller.GetSlavePath().empty());
        MapPort(4, m_controller.GetSlavePath());
        m_pPorts = std::make_unique<CSerialPortManager>();
        SetSerialPortManager(m_pPorts.get());
        SetSerialDeviceManager(&m_manager);
        ASSERT_TRUE(OpenFrame());
    }
    void TearDown() override
    {
        CloseBarAndFrame();
        m_manager.DeleteDevice(SERIAL_DEVICE_CAL9500);
        SetSerialDeviceManager(nullptr);
        SerialTestBench::TearDown();
    }
    CCAL9500* MakeController()
    {
        m_manager.Detect();
        m_manager.CreateDevice(SERIAL_DEVICE_CAL9500);
        return GetCAL9500();
    }
    void MakeBar()
    {
        m_pBar = std::make_unique<CDialogCAL9500>();
        ASSERT_TRUE(CreateBar(IDD_DIALOG_CAL9500));
    }
    void Command(UINT nID) { m_pBar->SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), 0); }

    CModbusControllerSimulator m_controller;
    std::unique_ptr<CSerialPortManager> m_pPorts;
    CSerialDeviceManager m_manager;
};
} // namespace

TEST_F(DialogCAL9500Test, TheBarShowsThePolledTemperatureAndSendsTheSetPoint)
{
    m_controller.SetRegister(28, 212);
    m_controller.SetRegister(127, 200);
    CCAL9500* pController = MakeController();
    ASSERT_NE(pController, nullptr);
    MakeBar();
    EXPECT_EQ(GetDialogCAL9500(), m_pBar.get());
    CString strTitle;
    m_pBar->GetWindowText(strTitle);
    EXPECT_EQ(strTitle, "CAL9500 Temperature Controller");
    EXPECT_DOUBLE_EQ(m_pBar->GetMeasuredTemperatureEdit()->GetValue(), 21.2);
    EXPECT_TRUE(m_pBar->GetMeasuredTemperatureEdit()->IsReadOnly());
    EXPECT_DOUBLE_EQ(m_pBar->GetSetPointEdit()->GetValue(), 20.0);
    EXPECT_FALSE(m_pBar->GetSetPointEdit()->IsReadOnly());

    // "Update" sends the set point in tenths, and the edit shows it as applied.
    m_pBar->GetSetPointEdit()->SetValue(18.5);
    EXPECT_TRUE(m_pBar->GetSetPointEdit()->IsModified());
    m_controller.ClearRequests();
    Command(IDC_BUTTON_UPDATE);
    EXPECT_EQ(m_controller.GetRegister(127), 185);
    EXPECT_EQ(m_controller.GetRequests().size(), 5u);
    EXPECT_FALSE(m_pBar->GetSetPointEdit()->IsModified());

    // The controller's poll reaches the bar by message, through the frame's registration.
    m_controller.SetRegister(28, 235);
    pController->SetUpdatePeriod(0.001);
    ASSERT_TRUE(pController->StartPolling());
    EXPECT_TRUE(PumpUntil([&] { return m_pBar->GetMeasuredTemperatureEdit()->GetValue() == 23.5; }));
    pController->StopPolling();
}

TEST_F(DialogCAL9500Test, WithoutAControllerTheBarStaysEmptyAndUpdateDoesNothing)
{
    m_controller.SetRegister(981, 0);
    ASSERT_EQ(MakeController(), nullptr);
    MakeBar();
    CString strTitle;
    m_pBar->GetWindowText(strTitle);
    EXPECT_NE(strTitle, "CAL9500 Temperature Controller");
    m_controller.ClearRequests();
    Command(IDC_BUTTON_UPDATE);
    EXPECT_EQ(m_pBar->SendMessage(WM_TEMPERATURE_VALUES_UPDATED, 0, 0), 0);
    EXPECT_TRUE(m_controller.GetRequests().empty());
}

TEST_F(DialogCAL9500Test, TheFramePausesAndResumesThePolling)
{
    CCAL9500* pController = MakeController();
    ASSERT_NE(pController, nullptr);
    CMainDAFrame frame;
    frame.PauseTemperatureControllers();
    EXPECT_FALSE(pController->IsEnabled());
    pController->SetUpdatePeriod(0.001);
    frame.StartTemperatureControllers();
    m_controller.SetRegister(28, 250);
    frame.ResumeTemperatureControllers();
    EXPECT_TRUE(pController->IsEnabled());
    EXPECT_TRUE(PumpUntil([&] { return pController->GetStoredTemperature() == 25.0; }));
    frame.StopTemperatureControllers();
}

TEST_F(DialogCAL9500Test, ThePollingPausesWhileTheApproachPanelShows)
{
    CCAL9500* pController = MakeController();
    ASSERT_NE(pController, nullptr);
    CMainDAFrame frame;
    SetAcquisitionPanelMakers(&TEST_PANEL_MAKERS);
    frame.CreateApproachDialog();
    SetAcquisitionPanelMakers(nullptr);
    CDialog* pPanel = frame.GetApproachPanel();
    ASSERT_NE(pPanel, nullptr);

    frame.ShowApproachDialog();
    EXPECT_TRUE(pPanel->IsWindowVisible());
    EXPECT_FALSE(pController->IsEnabled());
    frame.HideApproachDialog();
    EXPECT_FALSE(pPanel->IsWindowVisible());
    EXPECT_TRUE(pController->IsEnabled());

    // A finish while the panel shows must not leave the controller paused for the next start.
    frame.ShowApproachDialog();
    EXPECT_FALSE(pController->IsEnabled());
    frame.DestroyApproachDialog();
    EXPECT_EQ(frame.GetApproachPanel(), nullptr);
    EXPECT_TRUE(pController->IsEnabled());
}
