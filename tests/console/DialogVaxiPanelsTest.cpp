#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "acquisition/GlobalAccessors.h"
#include "console/DialogVaxiMonitors.h"
#include "console/DialogVaxiTest.h"
#include "controls/NumericEdit.h"
#include "devices/Arduino.h"
#include "devices/ArduinoBoardSimulator.h"
#include "devices/ElectronicsTestFixture.h"
#include "devices/Serial.h"
#include "devices/Vaxi.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/GuiApplication.h"

namespace
{
TEST(DialogVaxiTestTexts, ReadingCommandsAndTemperatures)
{
    const struct
    {
        const char* pszLine;
        bool bReading;
    } CASES[] = {{"  digitalRead 5", true},
                 {"DIGITALREAD 5", true},
                 {"identify", true},
                 {"analogRead 3  ", true},
                 {"getNumDigitalPins", true},
                 {"pinMode 3 OUTPUT", false},
                 {"digitalWrite 5 HIGH", false},
                 {"read", false}};
    for (const auto& test : CASES)
        EXPECT_EQ(CDialogVaxiTest::IsReadingCommand(test.pszLine), test.bReading) << test.pszLine;
    EXPECT_EQ(CDialogVaxiTest::FormatTemperature(1, 0.2534), "#1: 25.34 \xB0"
                                                             "C");
    EXPECT_EQ(CDialogVaxiTest::FormatTemperature(4, 0.0), "#4: 0.00 \xB0"
                                                          "C");
}

// The unit's panels over a unit whose board is simulated on a pseudo-terminal.
class DialogVaxiPanelsTest : public ElectronicsTest
{
protected:
    void SetUp() override
    {
        ElectronicsTest::SetUp();
        ASSERT_TRUE(CGuiApplication::StartForTests());
        ASSERT_TRUE(m_board.IsReady());
    }
    void TearDown() override
    {
        if (m_pTestPanel)
            m_pTestPanel->DestroyWindow();
        m_pTestPanel.reset();
        if (m_pMonitors)
            m_pMonitors->DestroyWindow();
        m_pMonitors.reset();
        SetElectronics(nullptr);
        m_pUnit.reset();
        ElectronicsTest::TearDown();
    }
    void ConnectUnit()
    {
        m_pUnit = std::make_unique<CVaxi>();
        auto pSerial = std::make_unique<CSerial>();
        ASSERT_TRUE(pSerial->Open(m_board.GetSlavePath().c_str(), ARDUINO_BAUD_RATE, 0));
        ASSERT_TRUE(m_pUnit->ConnectThrough(std::move(pSerial), true));
        SetElectronics(m_pUnit.get());
        ASSERT_TRUE(m_board.WaitForCommands(9));
        m_iSeen = m_board.GetCommands().size();
    }
    void OpenTestPanel()
    {
        m_pTestPanel = std::make_unique<CDialogVaxiTest>();
        ASSERT_TRUE(m_pTestPanel->Create(IDD_DIALOG_VAXI_TEST));
    }
    // The commands after those already seen.
    std::vector<std::string> NewCommands()
    {
        const std::vector<std::string> arrAll = m_board.GetCommands();
        std::vector<std::string> arrNew(arrAll.begin() + static_cast<long>(std::min(m_iSeen, arrAll.size())),
                                        arrAll.end());
        m_iSeen = arrAll.size();
        return arrNew;
    }
    CString Text(CDialog& dialog, int nID) const
    {
        CString text;
        dialog.GetDlgItemText(nID, text);
        return text;
    }
    CComboBox* Combo(int nID) { return static_cast<CComboBox*>(m_pMonitors->GetDlgItem(nID)); }
    // As the user's choice: the selection, then the combo's notification.
    void Select(int nID, int iIndex)
    {
        Combo(nID)->SetCurSel(iIndex);
        m_pMonitors->SendMessage(WM_COMMAND, MAKEWPARAM(nID, CBN_SELCHANGE),
                                 reinterpret_cast<LPARAM>(Combo(nID)->GetSafeHwnd()));
    }

    CArduinoBoardSimulator m_board;
    std::unique_ptr<CVaxi> m_pUnit;
    std::unique_ptr<CDialogVaxiTest> m_pTestPanel;
    std::unique_ptr<CDialogVaxiMonitors> m_pMonitors;
    std::size_t m_iSeen = 0;
};

TEST_F(DialogVaxiPanelsTest, RunSendsEachLineAsTypedAndShowsTheReplies)
{
    ConnectUnit();
    m_board.SetReply("  digitalRead 5", "{R1}");
    m_board.SetReply("DIGITALREAD 7", "{R0}");
    OpenTestPanel();
    EXPECT_EQ(Text(*m_pTestPanel, IDC_STATIC_VAXI_STATUS), "Status: connected");
    EXPECT_TRUE(m_pTestPanel->GetDlgItem(IDC_BUTTON_VAXI_IDENTIFY)->IsWindowEnabled());

    // An empty box sends nothing.
    m_pTestPanel->SendMessage(WM_COMMAND, IDC_BUTTON_VAXI_RUN, 0);
    EXPECT_TRUE(NewCommands().empty());

    m_pTestPanel->SetDlgItemText(IDC_EDIT_VAXI_INSTRUCTIONS,
                                 "  digitalRead 5\r\npinMode 3 OUTPUT\r\n\r\nDIGITALREAD 7\r\nanalogRead 9");
    m_pTestPanel->SendMessage(WM_COMMAND, IDC_BUTTON_VAXI_RUN, 0);
    const std::vector<std::string> arrExpected = {"  digitalRead 5", "pinMode 3 OUTPUT", "DIGITALREAD 7",
                                                  "analogRead 9"};
    EXPECT_EQ(NewCommands(), arrExpected);
    EXPECT_EQ(Text(*m_pTestPanel, IDC_EDIT_VAXI_RECEIVED), "1\r\n0\r\n");
    // The last reading command got no reply: one box, and the run ended normally.
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].strText, "Timeout exceeded!");
}

TEST_F(DialogVaxiPanelsTest, RadiosAndDACsGoToTheUnit)
{
    ConnectUnit();
    OpenTestPanel();
    EXPECT_EQ(m_pTestPanel->IsDlgButtonChecked(IDC_RADIO_VAXI_Z_MODULATION0), BST_CHECKED);
    m_pTestPanel->SendMessage(WM_COMMAND, IDC_RADIO_VAXI_Z_MODULATION0 + 2, 0);
    EXPECT_EQ(m_pUnit->GetZModulation(), 2);
    m_pTestPanel->SendMessage(WM_COMMAND, IDC_RADIO_VAXI_BIAS_MODULATION0 + 3, 0);
    EXPECT_EQ(m_pUnit->GetBiasModulation(), 3);
    NewCommands();
    auto* pEdit = dynamic_cast<CNumericEdit*>(m_pTestPanel->GetDlgItem(IDC_EDIT_VAXI_DAC1));
    ASSERT_NE(pEdit, nullptr);
    pEdit->SetValue(10.0);
    m_pTestPanel->SendMessage(WM_NUMERIC_ENTER, 0, reinterpret_cast<LPARAM>(pEdit));
    // The radios' pins may still be on their way: the DAC's command is the one looked for.
    bool bSent = false;
    for (std::size_t iCount = m_iSeen + 1; !bSent && m_board.WaitForCommands(iCount); ++iCount)
        bSent = m_board.GetCommands()[iCount - 1] == "analogWrite DAC1 4095";
    EXPECT_TRUE(bSent);
}

TEST_F(DialogVaxiPanelsTest, MonitorsShowTheUnitsChoicesAndTheLockInsFound)
{
    ConnectUnit();
    m_pUnit->SetLockInPresent(0, true);
    m_pUnit->SetMonitor(1, 5);
    m_pUnit->SetInternalSignalSource(0, 3);
    m_pUnit->SetInternalSignalLockIn(0, 0);
    m_pMonitors = std::make_unique<CDialogVaxiMonitors>(true);
    ASSERT_TRUE(m_pMonitors->Create(IDD_DIALOG_VAXI_MONITORS));
    EXPECT_EQ(m_pMonitors->GetUnit(), m_pUnit.get());
    ASSERT_NE(Combo(IDC_COMBO_VAXI_MON_B), nullptr);
    EXPECT_EQ(Combo(IDC_COMBO_VAXI_MON_A)->GetCount(), 16);
    EXPECT_EQ(Combo(IDC_COMBO_VAXI_MON_B)->GetCurSel(), 5);
    // One lock-in board found: only index 1 is offered.
    EXPECT_EQ(Combo(IDC_COMBO_VAXI_INTERNAL1_INDEX)->GetCount(), 1);
    CString text;
    Combo(IDC_COMBO_VAXI_INTERNAL1_INDEX)->GetLBText(0, text);
    EXPECT_EQ(text, "1");
    EXPECT_EQ(Combo(IDC_COMBO_VAXI_INTERNAL1_SIGNAL)->GetCount(), 8);
    EXPECT_EQ(Combo(IDC_COMBO_VAXI_INTERNAL1_SIGNAL)->GetCurSel(), 3);

    Select(IDC_COMBO_VAXI_MON_C, 9);
    EXPECT_EQ(m_pUnit->GetMonitor(2), 9);
    Select(IDC_COMBO_VAXI_INTERNAL2_SIGNAL, 2);
    EXPECT_EQ(m_pUnit->GetInternalSignalCode(1), m_pUnit->GetInternalSignalCodeOf(2, 0));
}

TEST_F(DialogVaxiPanelsTest, OfflineMonitorsWorkOnAUnitOfTheirOwn)
{
    m_pMonitors = std::make_unique<CDialogVaxiMonitors>(false);
    ASSERT_TRUE(m_pMonitors->Create(IDD_DIALOG_VAXI_MONITORS));
    ASSERT_NE(m_pMonitors->GetUnit(), nullptr);
    EXPECT_FALSE(m_pMonitors->GetUnit()->IsConnected());
    EXPECT_EQ(Combo(IDC_COMBO_VAXI_INTERNAL2_INDEX)->GetCount(), 2);
    Select(IDC_COMBO_VAXI_MON_D, 4);
    EXPECT_EQ(m_pMonitors->GetUnit()->GetMonitor(3), 4);
    // The choice is stored when the panel's own unit goes.
    m_pMonitors->DestroyWindow();
    m_pMonitors.reset();
    EXPECT_EQ(CVaxi().GetMonitor(3), 4);
}
} // namespace

namespace
{
TEST_F(DialogVaxiPanelsTest, CheckShowsTheIdentityAndTheConfigurationBits)
{
    ConnectUnit();
    // Configuration bits 0 to 7 are pins 6 to 13: bits 1 and 6 are set.
    for (int iPin = 6; iPin <= 13; ++iPin)
        m_board.SetReply("digitalRead " + std::to_string(iPin), iPin == 7 || iPin == 12 ? "{R1}" : "{R0}");
    OpenTestPanel();
    m_pTestPanel->SendMessage(WM_COMMAND, IDC_BUTTON_VAXI_IDENTIFY, 0);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].strText,
              "Model: Arduino Due\nBehavior: Ampliq\nVersion: 1.4.2\nSerial number: 4711\n"
              "Configuration bits:\n0: False\n1: True\n2: False\n3: False\n4: False\n5: False\n"
              "6: True\n7: False");

    // A board that keeps quiet.
    m_board.SetReply("identify", "");
    m_pTestPanel->SendMessage(WM_COMMAND, IDC_BUTTON_VAXI_IDENTIFY, 0);
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[1].strText, "Could not get a response!");
}
} // namespace

namespace
{
TEST_F(DialogVaxiPanelsTest, ADisconnectedUnitDisablesCheckAndRun)
{
    m_pUnit = std::make_unique<CVaxi>();
    SetElectronics(m_pUnit.get());
    OpenTestPanel();
    EXPECT_EQ(Text(*m_pTestPanel, IDC_STATIC_VAXI_STATUS), "Status: disconnected");
    EXPECT_FALSE(m_pTestPanel->GetDlgItem(IDC_BUTTON_VAXI_IDENTIFY)->IsWindowEnabled());
    m_pTestPanel->SetDlgItemText(IDC_EDIT_VAXI_INSTRUCTIONS, "identify");
    m_pTestPanel->SendMessage(WM_COMMAND, IDC_BUTTON_VAXI_RUN, 0);
    EXPECT_TRUE(m_board.GetCommands().empty());
    EXPECT_TRUE(Boxes().empty());
}
} // namespace
