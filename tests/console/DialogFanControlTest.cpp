#include "console/DialogFanControl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "AcquisitionFrameBench.h"
#include "console/DockedBarHost.h"
#include "controls/ControlHelpers.h"
#include "devices/Arduino.h"
#include "devices/ArduinoBoardSimulator.h"
#include "devices/Electronics.h"
#include "devices/ElectronicsTestFixture.h"
#include "devices/SerialPortManager.h"
#include "platform/ui/ControlBarStyles.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/SliderCtrl.h"
#include "resources/Resource.h"

namespace
{
// The fan bar in a frame window of its own, under Qt offscreen, over the acquisition frame's
// control unit: the Ampliq one on its simulated board when a test connects it.
class DialogFanControlTest : public AcquisitionFrameBench<ElectronicsTest>,
                             protected CDockedBarHost<CDialogFanControl>
{
protected:
    void SetUp() override
    {
        ElectronicsTest::SetUp();
        ASSERT_TRUE(CGuiApplication::StartForTests());
        ASSERT_TRUE(m_board.IsReady());
        ASSERT_TRUE(OpenFrame());
    }
    void TearDown() override
    {
        CloseBarAndFrame();
        m_pFrame->DeleteElectronics();
        ElectronicsTest::TearDown();
    }
    void ConnectAmpliq()
    {
        m_pFrame->SetAmpliqCommInternal(false);
        m_pIni->SetString(SERIAL_PORTS_SECTION, ARDUINO_PORTS_KEY, m_board.GetSlavePath().c_str());
        // The board must say it runs the unit's firmware.
        m_board.SetReply("identify", "{RArduino Due|Vaxi|1.0.3|12}");
        SetElectronicsUnitsDetector([] { return ELECTRONICS_MASK_AMPLIQ & 0x10; });
        m_pFrame->m_strSelectedElectronics = "Ampliq";
        const int iError = m_pFrame->CreateElectronics();
        SetElectronicsUnitsDetector(nullptr);
        ASSERT_EQ(iError, ELECTRONICS_ERROR_NONE);
        ASSERT_NE(m_pFrame->GetAmpliq(), nullptr);
        // The configuration of a connection: 57 commands, the fans at full speed among them.
        ASSERT_TRUE(m_board.WaitForCommands(57));
        m_iSeen = m_board.GetCommands().size();
    }
    void MakeBar()
    {
        m_pBar = std::make_unique<CDialogFanControl>();
        ASSERT_TRUE(CreateBar(IDD_DIALOG_FAN_CONTROL));
    }
    void Click() { m_pBar->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BUTTON_FAN_ON, BN_CLICKED), 0); }
    bool IsSliderEnabled()
    {
        m_pBar->OnUpdateCmdUI(m_pWindow, FALSE);
        return m_pBar->GetSlider()->IsWindowEnabled() != FALSE;
    }
    // The speeds the board's three fan pins took after the commands already seen, once iCount came.
    std::vector<std::string> NextCommands(std::size_t iCount)
    {
        EXPECT_TRUE(m_board.WaitForCommands(m_iSeen + iCount));
        const std::vector<std::string> arrAll = m_board.GetCommands();
        std::vector<std::string> arrNext(arrAll.begin() + static_cast<long>(std::min(m_iSeen, arrAll.size())),
                                         arrAll.end());
        m_iSeen = arrAll.size();
        return arrNext;
    }
    static std::vector<std::string> Fans(int iSpeed)
    {
        std::vector<std::string> arrCommands;
        for (const int iPin : {2, 3, 5})
            arrCommands.push_back("analogWrite " + std::to_string(iPin) + " " + std::to_string(iSpeed));
        return arrCommands;
    }

    CArduinoBoardSimulator m_board;
    std::size_t m_iSeen = 0;
};
} // namespace

TEST_F(DialogFanControlTest, TheSliderSetsTheSpeedAndTheButtonStopsAndRestartsTheFans)
{
    ASSERT_NO_FATAL_FAILURE(ConnectAmpliq());
    ASSERT_NO_FATAL_FAILURE(MakeBar());
    CString strTitle;
    m_pBar->GetWindowText(strTitle);
    EXPECT_EQ(strTitle, "Fan control");
    EXPECT_TRUE(m_pBar->IsFanOn());
    EXPECT_EQ(m_pBar->GetFanSpeed(), 4095);
    EXPECT_EQ(m_pBar->GetSlider()->GetRangeMin(), 0);
    EXPECT_EQ(m_pBar->GetSlider()->GetRangeMax(), 50);
    EXPECT_EQ(m_pBar->GetSlider()->GetPos(), 50);
    EXPECT_EQ(m_pBar->GetFanIcon(), IDI_ICON_GREEN);

    // Half way is 4095 x 25 / 50, truncated.
    m_pBar->GetSlider()->MoveTo(25);
    EXPECT_EQ(m_pBar->GetFanSpeed(), 2047);
    EXPECT_EQ(NextCommands(3), Fans(2047));
    // Position 0 stops the fans while the button still says they are on.
    m_pBar->GetSlider()->MoveTo(0);
    EXPECT_EQ(NextCommands(3), Fans(0));
    EXPECT_TRUE(m_pBar->IsFanOn());
    EXPECT_EQ(m_pBar->GetFanIcon(), IDI_ICON_GREEN);
    EXPECT_TRUE(IsSliderEnabled());

    m_pBar->GetSlider()->MoveTo(25);
    NextCommands(3);
    // Off sends 0 and disables the slider; on again sends the last speed.
    Click();
    EXPECT_FALSE(m_pBar->IsFanOn());
    EXPECT_EQ(NextCommands(3), Fans(0));
    EXPECT_EQ(m_pBar->GetFanIcon(), IDI_ICON_RED);
    EXPECT_FALSE(IsSliderEnabled());
    Click();
    EXPECT_EQ(NextCommands(3), Fans(2047));
    EXPECT_EQ(m_pBar->GetFanIcon(), IDI_ICON_GREEN);
    EXPECT_TRUE(IsSliderEnabled());
}

TEST_F(DialogFanControlTest, WithAnotherControlUnitTheBarDoesNothing)
{
    m_pFrame->m_strSelectedElectronics = "Simulation";
    ASSERT_EQ(m_pFrame->CreateElectronics(), ELECTRONICS_ERROR_NONE);
    ASSERT_EQ(m_pFrame->GetAmpliq(), nullptr);
    ASSERT_NO_FATAL_FAILURE(MakeBar());
    EXPECT_EQ(m_pBar->GetFanSpeed(), 0);
    // No lamp is drawn, and neither the slider nor the button reaches a unit.
    EXPECT_EQ(m_pBar->GetFanIcon(), 0);
    m_pBar->GetSlider()->MoveTo(25);
    EXPECT_EQ(m_pBar->GetFanSpeed(), 0);
    Click();
    EXPECT_TRUE(m_pBar->IsFanOn());
    EXPECT_EQ(m_pBar->GetFanIcon(), 0);
    EXPECT_TRUE(m_board.GetCommands().empty());
}
