#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "acquisition/Channel.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/TipSafeSettings.h"
#include "common/ProgramFolderTest.h"
#include "common/RecordingCmdUI.h"
#include "console/DialogTipSafeSettings.h"
#include "console/MainDAFrame.h"
#include "console/TopoDlgBar.h"
#include "controls/ControlHelpers.h"
#include "controls/NumericColorEdit.h"
#include "controls/PPToolTip.h"
#include "devices/Electronics.h"
#include "dsp/DspWindowMessages.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/MessageBox.h"
#include "resources/Resource.h"

namespace
{
// The program on the simulated board and unit (lock-in board 0 present) with an AFM head, the
// tip-safe bar made by its command, its channel in volts (factor 1, offset 0).
class DialogTipSafeSettingsTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        WriteSimulatedHardwareIni();
        SetMessageBoxTestHook([](const MessageBoxParams_t&) { return IDYES; });
        m_head.m_strType = HEAD_TYPE_AFM;
        SetHeadSettings(&m_head);
        ASSERT_TRUE(StartProgram("DialogTipSafeSettings"));
        m_pFrame = m_pApp->GetMainDAFrame();
        ASSERT_NE(m_pFrame, nullptr);
        m_pFrame->ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        FinishAcquisitionQuietly();
        ProgramFolderTest::TearDown();
        SetHeadSettings(nullptr);
    }
    void Command(UINT nID) { m_pFrame->SendMessage(WM_COMMAND, nID, 0); }
    std::pair<int, int> State(UINT nID)
    {
        CRecordingCmdUI state;
        state.m_nID = nID;
        m_pFrame->OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &state, nullptr);
        return {state.m_iEnabled, state.m_iChecked};
    }
    // The acquisition started and the bar shown, on a channel in volts.
    void OpenBar()
    {
        ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
        Command(ID_TIP_SAFE_DLG);
        m_pBar = dynamic_cast<CDialogTipSafeSettings*>(m_pFrame->m_pDialogTipSafeSettings);
        ASSERT_NE(m_pBar, nullptr);
        m_pSettings = GetTipSafeSettings();
        ASSERT_NE(m_pSettings, nullptr);
        const CString strChannel = m_pBar->GetChannelCombo().GetSelectedText();
        ASSERT_FALSE(strChannel.IsEmpty());
        m_pChannel = GetChannelsManagerInput()->FindChannel(strChannel);
        ASSERT_NE(m_pChannel, nullptr);
        m_pChannel->SetUnit("V", 1.0, 0.0, m_pChannel->GetUnitIndex());
    }
    void Click(UINT nID, bool bChecked)
    {
        m_pBar->CheckDlgButton(static_cast<int>(nID), bChecked ? BST_CHECKED : BST_UNCHECKED);
        m_pBar->SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), 0);
    }
    void Scroll(UINT nScrollID, UINT nCode)
    {
        m_pBar->SendMessage(
            WM_HSCROLL, MAKEWPARAM(nCode, 0),
            reinterpret_cast<LPARAM>(m_pBar->GetDlgItem(static_cast<int>(nScrollID))->GetSafeHwnd()));
    }
    CString Text(UINT nID) const
    {
        CString strText;
        m_pBar->GetDlgItem(static_cast<int>(nID))->GetWindowText(strText);
        return strText;
    }
    CString LightTip() const
    {
        ToolTipRecord record;
        CWnd* pLight = m_pBar->GetDlgItem(static_cast<int>(IDC_BUTTON_TIP_SAFE_LIGHT));
        return m_pBar->GetToolTip()->GetTool(record, pLight, IDC_BUTTON_TIP_SAFE_LIGHT) ? record.strText
                                                                                        : CString("(none)");
    }

    CHeadSettings m_head;
    CMainDAFrame* m_pFrame = nullptr;
    CDialogTipSafeSettings* m_pBar = nullptr;
    CTipSafeSettings* m_pSettings = nullptr;
    CChannel* m_pChannel = nullptr;
};
} // namespace

TEST_F(DialogTipSafeSettingsTest, TheCommandMakesTheBarDuringAnAcquisitionSwitchedOffAndTheEndRemovesIt)
{
    EXPECT_EQ(State(ID_TIP_SAFE_DLG).first, 0);
    Command(ID_TIP_SAFE_DLG);
    EXPECT_EQ(m_pFrame->m_pDialogTipSafeSettings, nullptr);

    ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
    GetTipSafeSettings()->SetActive(true);
    EXPECT_EQ(State(ID_TIP_SAFE_DLG), std::make_pair(1, 0));
    Command(ID_TIP_SAFE_DLG);
    auto* pBar = dynamic_cast<CDialogTipSafeSettings*>(m_pFrame->m_pDialogTipSafeSettings);
    ASSERT_NE(pBar, nullptr);
    EXPECT_TRUE(pBar->IsWindowVisible());
    EXPECT_EQ(State(ID_TIP_SAFE_DLG), std::make_pair(1, 1));
    CString strTitle;
    pBar->GetWindowText(strTitle);
    EXPECT_EQ(strTitle, "Tip Safe");
    // Made while tip safe ran, the bar starts it off, its light dark.
    EXPECT_FALSE(GetTipSafeSettings()->IsActive());
    EXPECT_EQ(pBar->GetActivateIcon(), IDI_ICON_RED);
    EXPECT_EQ(pBar->GetLightIcon(), IDI_ICON_BULB_VOID);
    Command(ID_TIP_SAFE_DLG);
    EXPECT_FALSE(pBar->IsWindowVisible());
    EXPECT_EQ(m_pFrame->m_pDialogTipSafeSettings, pBar);

    ASSERT_TRUE(m_pFrame->FinishAcquisition());
    EXPECT_EQ(m_pFrame->m_pDialogTipSafeSettings, nullptr);
    EXPECT_EQ(State(ID_TIP_SAFE_DLG).first, 0);
}

TEST_F(DialogTipSafeSettingsTest, TheLimitsRangeFollowsLockInBoardZeroAndTheTooltipTellsTheSafeRange)
{
    OpenBar();
    CNumericColorEdit& value = *m_pBar->GetValueEdit();
    m_pBar->UpdateValueRange();
    EXPECT_DOUBLE_EQ(value.GetMinimum(), 0.0);
    EXPECT_DOUBLE_EQ(value.GetMaximum(), 10.0);
    value.SetValue(2.0);
    m_pBar->SendMessage(WM_NUMERIC_ENTER, 0, reinterpret_cast<LPARAM>(static_cast<CWnd*>(&value)));
    EXPECT_DOUBLE_EQ(m_pSettings->GetValue(), 2.0);

    const CString strHeader = "Tip Safe<br>";
    // Off: no range.
    EXPECT_EQ(m_pBar->GetToolTipHeader(0), strHeader);
    m_pBar->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BUTTON_TIP_SAFE_ACTIVATE, BN_CLICKED), 0);
    ASSERT_TRUE(m_pSettings->IsActive());
    EXPECT_EQ(m_pBar->GetActivateIcon(), IDI_ICON_GREEN);
    const struct
    {
        bool bAbsolute;
        UINT nSide;
        const char* pszRange;
    } CASES[] = {
        {true, IDC_RADIO_TIP_SAFE_SAFE_WHEN_HIGHER,
         "Valid range for measuring: (-10 V to -2 V) and (2 V to 10 V)"},
        {true, IDC_RADIO_TIP_SAFE_SAFE_WHEN_LOWER, "Valid range for measuring: (-2 V to 2 V)"},
        {false, IDC_RADIO_TIP_SAFE_SAFE_WHEN_HIGHER, "Valid range for measuring: (2 V to 10 V)"},
        {false, IDC_RADIO_TIP_SAFE_SAFE_WHEN_LOWER, "Valid range for measuring: (-10 V to 2 V)"},
    };
    for (const auto& c : CASES)
    {
        Click(IDC_CHECK_TIP_SAFE_ABSOLUTE, c.bAbsolute);
        Click(c.nSide, true);
        EXPECT_EQ(m_pBar->GetToolTipHeader(0), strHeader + "<br>" + c.pszRange) << c.pszRange;
        // A control's tip keeps the bare heading.
        EXPECT_EQ(m_pBar->GetToolTipHeader(IDC_EDIT_TIP_SAFE_VALUE), strHeader);
    }
    EXPECT_EQ(Text(IDC_STATIC_TIP_SAFE_VALUE), "Value (V):");

    // Without lock-in board 0 the half range is 3 V: the limit is held within it.
    value.SetValue(5.0);
    m_pFrame->GetElectronicsUnit()->SetLockInPresent(0, false);
    m_pBar->UpdateValueRange();
    EXPECT_DOUBLE_EQ(value.GetMinimum(), 0.0);
    EXPECT_DOUBLE_EQ(value.GetMaximum(), 3.0);
    EXPECT_DOUBLE_EQ(value.GetValue(), 3.0);
    EXPECT_DOUBLE_EQ(m_pSettings->GetValue(), 3.0);
}

TEST_F(DialogTipSafeSettingsTest, TheBoardsEventLightsTheWarningOnlyWhileTipSafeIsOn)
{
    OpenBar();
    EXPECT_EQ(LightTip(), "Tip Safe is not active");
    // An event while tip safe is off is remembered; the light stays dark.
    m_pFrame->SendMessage(WM_DSP_EVENT_0, 0, 0);
    EXPECT_TRUE(m_pBar->IsLimitExceeded());
    EXPECT_EQ(m_pBar->GetLightIcon(), IDI_ICON_BULB_VOID);
    EXPECT_EQ(LightTip(), "Tip Safe is not active");

    // Switching on tells the remembered event in the tip; the light waits for the next event.
    m_pBar->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BUTTON_TIP_SAFE_ACTIVATE, BN_CLICKED), 0);
    EXPECT_EQ(LightTip(), "SAFETY LIMIT EXCEEDED.\nClick this button to remove the warning.");
    EXPECT_EQ(m_pBar->GetLightIcon(), IDI_ICON_BULB_VOID);
    m_pFrame->SendMessage(WM_DSP_EVENT_0, 0, 0);
    EXPECT_EQ(m_pBar->GetLightIcon(), IDI_ICON_BULB_RED);

    m_pBar->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BUTTON_TIP_SAFE_LIGHT, BN_CLICKED), 0);
    EXPECT_FALSE(m_pBar->IsLimitExceeded());
    EXPECT_EQ(m_pBar->GetLightIcon(), IDI_ICON_BULB_VOID);
    EXPECT_EQ(LightTip(), "Safety limit not exceeded");
    // Another part switching tip safe off shows on the bar.
    m_pSettings->SetActive(false);
    EXPECT_EQ(m_pBar->GetActivateIcon(), IDI_ICON_RED);
    EXPECT_EQ(LightTip(), "Tip Safe is not active");
}

TEST_F(DialogTipSafeSettingsTest, ArrowsStepTheirFieldIntoTheSettingsAndTheBoxesRelabelTheSides)
{
    OpenBar();
    CNumericColorEdit& lift = *m_pBar->GetZLiftEdit();
    lift.SetValue(1.0);
    m_pBar->SendMessage(WM_NUMERIC_ENTER, 0, reinterpret_cast<LPARAM>(static_cast<CWnd*>(&lift)));
    EXPECT_DOUBLE_EQ(m_pSettings->GetZLift(), 1.0);
    Scroll(IDC_SCROLL_TIP_SAFE_Z_LIFT, SB_LINEDOWN);
    EXPECT_DOUBLE_EQ(lift.GetValue(), 1.1);
    EXPECT_DOUBLE_EQ(m_pSettings->GetZLift(), 1.1);
    // Only a line's arrows count.
    for (const UINT nCode : {SB_PAGERIGHT, SB_THUMBTRACK, SB_ENDSCROLL})
    {
        Scroll(IDC_SCROLL_TIP_SAFE_Z_LIFT, nCode);
        EXPECT_DOUBLE_EQ(lift.GetValue(), 1.1) << nCode;
    }
    Scroll(IDC_SCROLL_TIP_SAFE_Z_LIFT, SB_LINEUP);
    EXPECT_DOUBLE_EQ(m_pSettings->GetZLift(), 1.0);

    Click(IDC_CHECK_TIP_SAFE_ABSOLUTE, true);
    EXPECT_TRUE(m_pSettings->IsAbsolute());
    EXPECT_EQ(Text(IDC_RADIO_TIP_SAFE_SAFE_WHEN_HIGHER), "Signal outside the limits.");
    EXPECT_EQ(Text(IDC_RADIO_TIP_SAFE_SAFE_WHEN_LOWER), "Signal inside the limits.");
    Click(IDC_CHECK_TIP_SAFE_ABSOLUTE, false);
    EXPECT_FALSE(m_pSettings->IsAbsolute());
    EXPECT_EQ(Text(IDC_RADIO_TIP_SAFE_SAFE_WHEN_HIGHER), "Signal higher than the limit.");
    Click(IDC_RADIO_TIP_SAFE_SAFE_WHEN_HIGHER, true);
    EXPECT_TRUE(m_pSettings->IsSafeWhenHigher());
    Click(IDC_RADIO_TIP_SAFE_SAFE_WHEN_LOWER, true);
    EXPECT_FALSE(m_pSettings->IsSafeWhenHigher());
}

TEST_F(DialogTipSafeSettingsTest, TheScanBarsSendHoldsTheLiftWithinTheZThatFullScaleGives)
{
    OpenBar();
    const CMicro* pMicro = GetMicro();
    ASSERT_NE(pMicro, nullptr);
    const double lfFullScale = std::fabs(pMicro->ZDACToNanometersWithPolarity(32767.0));
    ASSERT_GT(lfFullScale, 0.0);
    CNumericColorEdit& lift = *m_pBar->GetZLiftEdit();
    EXPECT_DOUBLE_EQ(lift.GetMinimum(), 0.0);
    // The field holds its four decimals.
    constexpr double SHOWN = 1e-4;
    EXPECT_NEAR(lift.GetMaximum(), lfFullScale, SHOWN);
    lift.SetValue(lfFullScale * 2.0);
    ASSERT_NE(m_pFrame->m_pTopoDlgBar, nullptr);
    m_pFrame->m_pTopoDlgBar->SendMessage(WM_COMMAND, MAKEWPARAM(IDSEND, BN_CLICKED), 0);
    EXPECT_NEAR(lift.GetValue(), lfFullScale, SHOWN);
    EXPECT_NEAR(m_pSettings->GetZLift(), lfFullScale, SHOWN);
}
