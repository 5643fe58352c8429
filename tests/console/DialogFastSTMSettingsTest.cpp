#include <gtest/gtest.h>

#include <memory>

#include "acquisition/FastSTMSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/Pio.h"
#include "common/ZoltAppTest.h"
#include "console/DialogFastSTMSettings.h"
#include "console/DockedBarHost.h"
#include "dsp/DPRam.h"
#include "dsp/DspFirmware.h"
#include "dsp/ScriptedDsp.h"
#include "platform/ui/ControlBarStyles.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/GuiApplication.h"

namespace
{
constexpr int FAST_SCAN_LINE = 1 << CFastSTMSettings::DIGITAL_OUTPUT_FAST_SCAN;
// The laser line, which the fast scan must leave as the board has it.
constexpr int LASER_LINE = 1 << 26;

// The bar in a frame window of its own over fast STM settings on a scripted board, whose digital
// output word the test reads.
class DialogFastSTMSettingsTest : public ZoltAppTest, protected CDockedBarHost<CDialogFastSTMSettings>
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        ASSERT_TRUE(CGuiApplication::StartForTests());
        ASSERT_EQ(m_board.Open(), 0);
        SetDsp(&m_board);
        SetMicro(&m_micro);
        SetDPRam(&m_dpram);
        SetPio(&m_pio);
        SetFastSTMSettings(&m_settings);
        ASSERT_TRUE(OpenFrame());
    }
    void TearDown() override
    {
        CloseBarAndFrame();
        SetFastSTMSettings(nullptr);
        SetPio(nullptr);
        SetDPRam(nullptr);
        SetMicro(nullptr);
        SetDsp(nullptr);
        ZoltAppTest::TearDown();
    }
    void Open()
    {
        m_pBar = std::make_unique<CDialogFastSTMSettings>();
        ASSERT_TRUE(CreateBar(IDD_DIALOG_FAST_STM_SETTINGS));
    }
    bool IsBoxChecked() const
    {
        return m_pBar->IsDlgButtonChecked(static_cast<int>(IDC_CHECK_FAST_STM_SETTINGS_FAST_SCAN)) ==
               BST_CHECKED;
    }
    // The box clicked as the user does: its state flips, then the bar hears of it.
    void Click()
    {
        m_pBar->CheckDlgButton(static_cast<int>(IDC_CHECK_FAST_STM_SETTINGS_FAST_SCAN),
                               IsBoxChecked() ? BST_UNCHECKED : BST_CHECKED);
        m_pBar->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CHECK_FAST_STM_SETTINGS_FAST_SCAN, BN_CLICKED), 0);
    }

    CScriptedDsp m_board;
    CMicro m_micro;
    CDPRam m_dpram;
    CPio m_pio;
    CFastSTMSettings m_settings;
};
} // namespace

TEST_F(DialogFastSTMSettingsTest, TheBoxSwitchesTheBoardsFastScanLineAndLeavesItsOtherLinesAsTheBoardHasThem)
{
    m_board.SetDigitalOutputs(LASER_LINE);
    Open();
    EXPECT_FALSE(IsBoxChecked());
    Click();
    EXPECT_TRUE(m_settings.IsFastScan());
    EXPECT_EQ(m_board.GetDigitalOutputs(), LASER_LINE | FAST_SCAN_LINE);
    // A line the board changed meanwhile is read back before the fast scan goes off.
    m_board.SetDigitalOutputs(LASER_LINE | FAST_SCAN_LINE | 1);
    Click();
    EXPECT_FALSE(m_settings.IsFastScan());
    EXPECT_EQ(m_board.GetDigitalOutputs(), LASER_LINE | 1);
    EXPECT_EQ(m_board.CountTransfers(DPRAM_WORD_ACTION, DO_SET_DIGITAL_SIGNAL), 2);
}

TEST_F(DialogFastSTMSettingsTest, TheBoxOpensWithTheStateKeptAndWithoutTheLowLevelOutputsOnlyTheStateChanges)
{
    SetPio(nullptr);
    m_settings.SetFastScan(true);
    Open();
    EXPECT_TRUE(IsBoxChecked());
    Click();
    EXPECT_FALSE(m_settings.IsFastScan());
    EXPECT_TRUE(m_board.GetTransfers().empty());
}
