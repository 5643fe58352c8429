#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "AcquisitionFrameBench.h"
#include "console/DialogAmpliqHighVoltageFilters.h"
#include "console/DialogHighVoltageFilters.h"
#include "controls/NumericColorEdit.h"
#include "devices/VaxiBench.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/MessagePump.h"
#include "platform/win/Time.h"

namespace
{
// The Ampliq unit of the acquisition frame, which makes it, holds its link's choices and shows its
// bars.
class VaxiTest : public AcquisitionFrameBench<VaxiBench>
{
protected:
    // The frame's own unit, made by its factory from the board on the probed ports; every command
    // of its connection has arrived when this returns.
    void MakeFramesUnit()
    {
        m_pFrame->SetAmpliqCommInternal(false);
        m_pFrame->SetSelectedElectronics("Ampliq");
        m_pIni->SetString(SERIAL_PORTS_SECTION, ARDUINO_PORTS_KEY, m_board.GetSlavePath().c_str());
        m_board.SetReply("identify", "{RArduino Due|Vaxi|1.0.3|12}");
        SetElectronicsUnitsDetector([] { return ELECTRONICS_MASK_AMPLIQ & 0x10; });
        ASSERT_EQ(m_pFrame->CreateElectronics(), ELECTRONICS_ERROR_NONE);
        SetElectronicsUnitsDetector(nullptr);
        CVaxi* pUnit = m_pFrame->GetAmpliq();
        ASSERT_NE(pUnit, nullptr);
        // A last command of its own marks the end of the connection's commands.
        pUnit->SetDACOutput(0, 0.0);
        for (std::vector<std::string> arrAll;;)
        {
            ASSERT_TRUE(m_board.WaitForCommands(m_iSeen + 1));
            arrAll = m_board.GetCommands();
            m_iSeen = arrAll.size();
            if (arrAll.back() == "analogWrite DAC0 2048")
                break;
        }
    }
};
} // namespace

TEST_F(VaxiTest, InternalLinkWithoutTheNetworkedBoardMakesNoAttempt)
{
    ASSERT_TRUE(m_pFrame->IsAmpliqCommInternal());
    CVaxi unit;
    EXPECT_FALSE(unit.Connect(false));
    EXPECT_FALSE(unit.IsConnected());
    EXPECT_TRUE(m_board.GetCommands().empty());
    // Commands to the unconnected board are dropped, never waited for past their bound.
    EXPECT_FALSE(unit.IsSecureButtonPressed());
    CString strReply = "untouched";
    EXPECT_FALSE(unit.QueryMotor("POS?", strReply));
    EXPECT_EQ(strReply, "untouched");
}

TEST_F(VaxiTest, TheFactoryMakesTheUnitFoundOnTheProbedPorts)
{
    m_pFrame->SetAmpliqCommInternal(false);
    m_pIni->SetString(SERIAL_PORTS_SECTION, ARDUINO_PORTS_KEY, m_board.GetSlavePath().c_str());
    // The board must say it runs the unit's firmware.
    m_board.SetReply("identify", "{RArduino Due|Vaxi|1.0.3|12}");
    SetElectronicsUnitsDetector([] { return ELECTRONICS_MASK_AMPLIQ & 0x10; });
    int iError = -1;
    std::unique_ptr<CElectronics> pUnit(
        CElectronics::Create(ELECTRONICS_MODEL_AMPLIQ, false, &iError, nullptr));
    SetElectronicsUnitsDetector(nullptr);
    ASSERT_NE(pUnit, nullptr);
    EXPECT_EQ(iError, ELECTRONICS_ERROR_NONE);
    EXPECT_EQ(pUnit->GetModelName(), "Ampliq");
    EXPECT_EQ(pUnit->GetSerialNumber(), 12);
    // The frame's title says the search while it runs, and is back after it.
    EXPECT_EQ(m_pFrame->GetFrameTitle().Find("Trying to connect"), -1);
    pUnit.reset();

    bool bOne = false;
    bool bTwo = false;
    EXPECT_TRUE(DetectVaxi(nullptr, &bOne, &bTwo));
    EXPECT_TRUE(bOne && bTwo);
    m_board.SetReply("identify", "{RArduino Due|Other|1.0.3|12}");
    EXPECT_FALSE(DetectVaxi(nullptr, nullptr, nullptr));
}

namespace
{
std::atomic<ULONGLONG> s_ulClockOffset{0};
std::atomic<ULONGLONG> s_ulClockStart{0};

// The real clock, moved on by the offset a test sets.
ULONGLONG ShiftedClock()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return s_ulClockStart +
           static_cast<ULONGLONG>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()) +
           s_ulClockOffset;
}
} // namespace

TEST_F(VaxiTest, ASilentBoardIsSearchedForOnAWorkerAndTakenOver)
{
    ASSERT_TRUE(CGuiApplication::StartForTests());
    s_ulClockOffset = 0;
    s_ulClockStart = 0;
    s_ulClockStart = GetTickCount64() - ShiftedClock();
    SetClockHook(&ShiftedClock);
    ConnectUnit(true);
    NextCommands(9);
    m_pUnit->EnableConnectionWatch();
    m_pUnit->OnNotification("ADCs: 1, 2, 3, 4");
    // Not silent for long enough: nothing asked.
    m_pUnit->CheckConnection();
    EXPECT_TRUE(Boxes().empty());

    // Silent, and no answer to the identify: the user is asked and agrees.
    s_ulClockOffset = VAXI_SILENCE_MS + 1000;
    m_board.WithholdAcknowledgements(1);
    m_pFrame->SetAmpliqCommInternal(false);
    m_pIni->SetString(SERIAL_PORTS_SECTION, ARDUINO_PORTS_KEY, m_board.GetSlavePath().c_str());
    m_board.SetReply("identify", "{RArduino Due|Vaxi|1.1.0|99}");
    m_iBoxAnswer = IDYES;
    m_pUnit->CheckConnection();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].strText,
              "The Ampliq unit may be disconnected. Should Zolt try to re-connect to it?");
    EXPECT_FALSE(m_pUnit->IsConnected());
    // The search runs on its worker while the GUI thread goes on; one at a time.
    EXPECT_TRUE(m_pUnit->IsSearching() || m_pUnit->IsConnected());
    m_pUnit->CheckConnection();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!m_pUnit->IsConnected() && std::chrono::steady_clock::now() < end)
    {
        PumpPendingMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    SetClockHook(nullptr);
    ASSERT_TRUE(m_pUnit->IsConnected());
    EXPECT_EQ(m_pUnit->GetSerialNumber(), 99);
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[1].strText, "Ampliq unit re-connected.");
    // The board taken over is configured like one found at start.
    EXPECT_TRUE(m_board.WaitForCommands(m_iSeen + 2 + 56));
    const std::vector<std::string> arrCommands = m_board.GetCommands();
    EXPECT_EQ(arrCommands.back(), "writePort 24 1 0");
    EXPECT_NE(std::find(arrCommands.begin(), arrCommands.end(), "sharedWrite 0 1000"), arrCommands.end());
}

TEST_F(VaxiTest, TheFrameSetsTheSecureButtonPinAgainWhenItsSettingChanges)
{
    ASSERT_NO_FATAL_FAILURE(MakeFramesUnit());
    m_pFrame->SetAmpliqSecureButtonConnected(false);
    EXPECT_EQ(NextCommands(2), (std::vector<std::string>{"pinMode 47 OUTPUT", "digitalWrite 47 LOW"}));
    // Unchanged: nothing goes.
    m_pFrame->SetAmpliqSecureButtonConnected(false);
    m_pFrame->SetAmpliqSecureButtonConnected(true);
    EXPECT_EQ(NextCommands(1), std::vector<std::string>{"pinMode 47 INPUT_PULLUP"});
    m_pFrame->DeleteElectronics();
    // Without a unit the setting only changes.
    m_pFrame->SetAmpliqSecureButtonConnected(false);
    EXPECT_FALSE(m_pFrame->IsAmpliqSecureButtonConnected());
}

namespace
{
// A bar of the frame's unit in a frame window of its own.
template <class Bar> struct UnitBar_t
{
    UnitBar_t(UINT nIDTemplate)
    {
        EXPECT_TRUE(pWindow->Create(nullptr, "Acquisition", WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 400)));
        pWindow->EnableDocking(CBRS_ALIGN_ANY);
        EXPECT_TRUE(bar.Create(pWindow, nIDTemplate, WS_VISIBLE | CBRS_LEFT, nIDTemplate));
        bar.InitToolTips();
    }
    ~UnitBar_t()
    {
        bar.DestroyWindow();
        // A frame window deletes itself as it is destroyed.
        pWindow->DestroyWindow();
    }
    void Click(UINT nID) { bar.SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), 0); }

    CFrameWnd* pWindow = new CFrameWnd;
    Bar bar;
};
} // namespace

TEST_F(VaxiTest, TheFilterBarSendsTheStoredChoicesAsItOpensAndAClickSendsAllFour)
{
    ASSERT_TRUE(CGuiApplication::StartForTests());
    ASSERT_NO_FATAL_FAILURE(MakeFramesUnit());
    CVaxi* pUnit = m_pFrame->GetAmpliq();
    pUnit->SetXYFilter(1, false);
    pUnit->SetZFilter(0, false);
    pUnit->SetBiasFilter(1, false);
    pUnit->SetExtraFilter(0, false);
    UnitBar_t<CDialogAmpliqHighVoltageFilters> filters(IDD_DIALOG_AMPLIQ_HIGH_VOLTAGE_FILTERS);
    CString strTitle;
    filters.bar.GetWindowText(strTitle);
    EXPECT_EQ(strTitle, "High voltage filters");
    // High bandwidth, low noise, high bandwidth, low noise; each row sent with the four bits.
    for (const UINT nID : {5824u, 5827u, 5828u, 5831u})
        EXPECT_EQ(filters.bar.IsDlgButtonChecked(static_cast<int>(nID)), BST_CHECKED) << nID;
    for (const UINT nID : {5825u, 5826u, 5829u, 5830u})
        EXPECT_EQ(filters.bar.IsDlgButtonChecked(static_cast<int>(nID)), BST_UNCHECKED) << nID;
    EXPECT_EQ(NextCommands(4), std::vector<std::string>(4, "writePort 45 1 5"));
    EXPECT_EQ(pUnit->GetXYFilter(), 1);
    EXPECT_EQ(pUnit->GetBiasFilter(), 1);

    // "Low noise" for the bias clears bit 2 only.
    filters.Click(5829);
    EXPECT_EQ(NextCommands(1), std::vector<std::string>{"writePort 45 1 1"});
    EXPECT_EQ(filters.bar.IsDlgButtonChecked(5829), BST_CHECKED);
    EXPECT_EQ(filters.bar.IsDlgButtonChecked(5828), BST_UNCHECKED);
}

TEST_F(VaxiTest, TheLevelBarLimitsALevelToTwoAndSendsIt)
{
    ASSERT_TRUE(CGuiApplication::StartForTests());
    ASSERT_NO_FATAL_FAILURE(MakeFramesUnit());
    CVaxi* pUnit = m_pFrame->GetAmpliq();
    pUnit->SetZFilter(1, false);
    UnitBar_t<CDialogHighVoltageFilters> filters(IDD_DIALOG_HIGH_VOLTAGE_FILTERS);
    EXPECT_DOUBLE_EQ(filters.bar.GetZEdit()->GetValue(), 1.0);
    EXPECT_DOUBLE_EQ(filters.bar.GetXYEdit()->GetValue(), 0.0);
    filters.bar.GetXYEdit()->SetWindowText("5");
    EXPECT_EQ(pUnit->GetXYFilter(), 2);
    EXPECT_DOUBLE_EQ(filters.bar.GetXYEdit()->GetValue(), 2.0);
    // This unit's port takes bit 0 of each level: XY 2 and Z 1.
    EXPECT_EQ(NextCommands(1), std::vector<std::string>{"writePort 45 1 2"});
}
