#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/OmicronGains.h"
#include "common/TestChannels.h"
#include "console/DialogOmicronGains.h"
#include "console/DockedBarHost.h"
#include "controls/NumericColorEdit.h"
#include "controls/NumericEdit.h"
#include "devices/Electronics.h"
#include "devices/ElectronicsTestFixture.h"
#include "devices/LockIn.h"
#include "dsp/DspFirmware.h"
#include "foundation/IniFile.h"
#include "foundation/ZoltMessages.h"
#include "platform/ui/ControlBarStyles.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/GuiApplication.h"
#include "platform/win/Rect.h"
#include "resources/Resource.h"

namespace
{
// A control unit that records every digital line it is told to set.
class CRecordingUnit : public CElectronics
{
public:
    void SetDigitalSignalBit(int iBit, bool bOn) override
    {
        m_arrLines.emplace_back(iBit, bOn);
        CElectronics::SetDigitalSignalBit(iBit, bOn);
    }
    std::vector<std::pair<int, bool>> m_arrLines;
};

using DacAction_t = std::array<int, 5>;

// The bar in a frame of its own on a 50 kHz board, over an Omicron NC-AFM head with laser power
// control, a first lock-in board and the laser output "CH 10" on the board's "Channel 10" in
// percent (10 % a volt).
class DialogOmicronGainsTest : public ElectronicsTest, protected CDockedBarHost<CDialogOmicronGains>
{
protected:
    void SetUp() override
    {
        ElectronicsTest::SetUp();
        ASSERT_TRUE(CGuiApplication::StartForTests());
        CScriptedDsp::Options_t options;
        options.lfSamplingFrequency = 50000.0;
        auto pBoard = std::make_unique<CScriptedDsp>(options);
        ASSERT_EQ(pBoard->Open(), 0);
        SetDsp(pBoard.get());
        m_pScriptedBoard = std::move(pBoard);
        m_head.m_strApproach = "Omicron NC-AFM";
        m_head.m_bLaserPowerControl = true;
        ASSERT_TRUE(m_unit.AddLockIn(0, std::make_unique<CLockIn>(0)));
        SetElectronics(&m_unit);
        m_pIni->SetString(COmicronGains::SECTION, COmicronGains::KEY_LASER_SET_POINT, "0.25");
        InstallDocument();
        CChannelOutput* pLaser =
            AddTestOutputChannel(*m_pDocument->GetChannelsManagerOutput(), "CH 10", 9, "Channel 10");
        pLaser->SetUnit("%", 10.0, 0.0, 0);
        ASSERT_TRUE(OpenFrame());
    }
    void TearDown() override
    {
        CloseBarAndFrame();
        m_pDocument.reset();
        SetDADoc(nullptr);
        SetElectronics(nullptr);
        ElectronicsTest::TearDown();
    }
    void Open()
    {
        m_pBar = std::make_unique<CDialogOmicronGains>();
        ASSERT_TRUE(CreateBar(IDD_DIALOG_OMICRON_GAINS));
    }
    void Click(UINT nID) { m_pBar->SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), 0); }
    void Scroll(UINT nCode)
    {
        m_pBar->SendMessage(
            WM_HSCROLL, MAKEWPARAM(nCode, 0),
            reinterpret_cast<LPARAM>(
                m_pBar->GetDlgItem(static_cast<int>(IDC_SCROLLBAR_OMICRON_LASER_SETPOINT))->GetSafeHwnd()));
    }
    void Enter(double lfPercent)
    {
        m_pBar->GetEdit()->SetValue(lfPercent);
        m_pBar->SendMessage(WM_NUMERIC_ENTER, 0, reinterpret_cast<LPARAM>(m_pBar->GetEdit()));
    }
    bool Enabled(UINT nID) const
    {
        return m_pBar->GetDlgItem(static_cast<int>(nID))->IsWindowEnabled() != FALSE;
    }
    // Every DAC value action since the bench began, its parameters replayed from the words sent.
    std::vector<DacAction_t> DacActions() const
    {
        std::vector<DacAction_t> arrActions;
        DacAction_t words{};
        for (const auto& [iWord, iValue] : m_pScriptedBoard->GetTransfers())
        {
            if (iWord > DPRAM_FIRST_INT_PARAMETER && iWord <= DPRAM_FIRST_INT_PARAMETER + 5)
                words[static_cast<std::size_t>(iWord - DPRAM_FIRST_INT_PARAMETER - 1)] = iValue;
            else if (iWord == DPRAM_WORD_ACTION && iValue == DO_SET_DAC_VALUE)
                arrActions.push_back(words);
        }
        return arrActions;
    }

    CRecordingUnit m_unit;
};
} // namespace

TEST_F(DialogOmicronGainsTest, OpeningSetsBothRangesToOneAndShowsTheStoredPowerWithoutSendingIt)
{
    m_unit.SetDigitalSignalBit(1, true);
    m_unit.SetDigitalSignalBit(2, true);
    m_unit.m_arrLines.clear();
    Open();
    CString strCaption;
    m_pBar->GetWindowText(strCaption);
    EXPECT_EQ(strCaption, "Omicron Interface Settings");
    EXPECT_EQ(m_unit.m_arrLines, (std::vector<std::pair<int, bool>>{{2, false}, {1, false}}));
    EXPECT_EQ(m_pBar->IsDlgButtonChecked(static_cast<int>(IDC_RADIO_OMICRON_IGAIN_1)), BST_CHECKED);
    EXPECT_EQ(m_pBar->IsDlgButtonChecked(static_cast<int>(IDC_RADIO_OMICRON_UGAIN_1)), BST_CHECKED);
    EXPECT_DOUBLE_EQ(m_pBar->GetEdit()->GetValue(), 25.0);
    EXPECT_TRUE(DacActions().empty());
    // Under a head that is not an STM the current range cannot be switched.
    EXPECT_FALSE(Enabled(IDC_RADIO_OMICRON_IGAIN_1));
    EXPECT_FALSE(Enabled(IDC_RADIO_OMICRON_IGAIN_2));
    // The bar's idle updates keep them so.
    m_pBar->OnUpdateCmdUI(m_pWindow, FALSE);
    EXPECT_FALSE(Enabled(IDC_RADIO_OMICRON_IGAIN_2));
}

TEST_F(DialogOmicronGainsTest, AnSTMHeadSwitchesTheCurrentRangeOnLineTwo)
{
    m_head.m_strType = HEAD_TYPE_STM;
    Open();
    m_pBar->OnUpdateCmdUI(m_pWindow, FALSE);
    ASSERT_TRUE(Enabled(IDC_RADIO_OMICRON_IGAIN_2));
    m_unit.m_arrLines.clear();
    Click(IDC_RADIO_OMICRON_IGAIN_2);
    EXPECT_DOUBLE_EQ(GetOmicronGains()->GetIGain(), 10.0);
    Click(IDC_RADIO_OMICRON_IGAIN_1);
    EXPECT_DOUBLE_EQ(GetOmicronGains()->GetIGain(), 1.0);
    EXPECT_EQ(m_unit.m_arrLines, (std::vector<std::pair<int, bool>>{{2, true}, {2, false}}));
    EXPECT_EQ(BroadcastsOf(WM_INPUT_GAIN_CHANGED).size(), 0u);
}

TEST_F(DialogOmicronGainsTest, TheBiasDividerSwitchesWithTheTipWithdrawnEvenOnTheSameButton)
{
    Open();
    const int iWithdrawals = m_pScriptedBoard->CountTransfers(DPRAM_WORD_ACTION, DO_ZWITHDRAW);
    m_unit.m_arrLines.clear();
    Click(IDC_RADIO_OMICRON_UGAIN_2);
    EXPECT_DOUBLE_EQ(GetOmicronGains()->GetUGain(), 0.1);
    Click(IDC_RADIO_OMICRON_UGAIN_1);
    Click(IDC_RADIO_OMICRON_UGAIN_1);
    EXPECT_DOUBLE_EQ(GetOmicronGains()->GetUGain(), 1.0);
    EXPECT_EQ(m_unit.m_arrLines, (std::vector<std::pair<int, bool>>{{1, true}, {1, false}, {1, false}}));
    EXPECT_EQ(m_pScriptedBoard->CountTransfers(DPRAM_WORD_ACTION, DO_ZWITHDRAW) - iWithdrawals, 3);
}

TEST_F(DialogOmicronGainsTest, TheLaserPowerGoesOnOutputNineRampedOverTwoHundredMilliseconds)
{
    m_unit.SetLaser(true, false, false);
    Open();
    Enter(40.0);
    EXPECT_DOUBLE_EQ(GetOmicronGains()->GetLaserSetPoint(), 0.4);
    std::vector<DacAction_t> arrActions = DacActions();
    ASSERT_EQ(arrActions.size(), 1u);
    EXPECT_EQ(arrActions[0][0], 9);
    // 40 % is 4 V.
    EXPECT_EQ(arrActions[0][1], 13107);
    // The single-precision float nearest 32767 / 10000.
    EXPECT_EQ(static_cast<unsigned>(arrActions[0][2]), 0x4051B574u);
    EXPECT_EQ(arrActions[0][3], -1);
    EXPECT_EQ(arrActions[0][4], 0);
    // With the laser off any set point sends 0; switching it on sends the stored one again.
    m_unit.SetLaser(false, false, false);
    Enter(60.0);
    arrActions = DacActions();
    ASSERT_EQ(arrActions.size(), 2u);
    EXPECT_EQ(arrActions[1][1], 0);
    m_unit.SetLaser(true, false, false);
    m_pBar->SendMessage(WM_LASER_SWITCH_CHANGED, 1, 0);
    arrActions = DacActions();
    ASSERT_EQ(arrActions.size(), 3u);
    EXPECT_EQ(arrActions[2][1], 19660);
}

TEST_F(DialogOmicronGainsTest, OnlyTheArrowsStepThePowerAndTheSetPointIsStored)
{
    m_unit.SetLaser(true, false, false);
    Open();
    for (const UINT nCode :
         {SB_THUMBTRACK, SB_THUMBPOSITION, SB_PAGELEFT, SB_PAGERIGHT, SB_LEFT, SB_ENDSCROLL})
        Scroll(nCode);
    EXPECT_DOUBLE_EQ(m_pBar->GetEdit()->GetValue(), 25.0);
    EXPECT_TRUE(DacActions().empty());
    Scroll(SB_LINEDOWN);
    EXPECT_DOUBLE_EQ(m_pBar->GetEdit()->GetValue(), 26.0);
    Scroll(SB_LINEUP);
    Scroll(SB_LINEUP);
    EXPECT_DOUBLE_EQ(m_pBar->GetEdit()->GetValue(), 24.0);
    EXPECT_EQ(DacActions().size(), 3u);
    EXPECT_NEAR(GetOmicronGains()->GetLaserSetPoint(), 0.24, 1e-12);
    // The document's end writes the set point back.
    m_pBar->DestroyWindow();
    m_pDocument.reset();
    SetDADoc(nullptr);
    EXPECT_EQ(m_pIni->GetString(COmicronGains::SECTION, COmicronGains::KEY_LASER_SET_POINT), "0.24");
}

TEST_F(DialogOmicronGainsTest, WithoutASamplingFrequencyOrALaserOutputNothingIsSent)
{
    CScriptedDsp::Options_t options;
    options.lfSamplingFrequency = 0.0;
    auto pBoard = std::make_unique<CScriptedDsp>(options);
    ASSERT_EQ(pBoard->Open(), 0);
    SetDsp(pBoard.get());
    m_pScriptedBoard = std::move(pBoard);
    m_unit.SetLaser(true, false, false);
    Open();
    Enter(50.0);
    EXPECT_TRUE(DacActions().empty());
    EXPECT_DOUBLE_EQ(GetOmicronGains()->GetLaserSetPoint(), 0.5);
    EXPECT_EQ(CountLogLines("No sampling frequency"), 1);
}
