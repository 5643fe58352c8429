#include <gtest/gtest.h>

#include <memory>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/Pio.h"
#include "acquisition/SnomSettings.h"
#include "common/UserSettingsFile.h"
#include "common/ZoltAppTest.h"
#include "console/DialogSnomSettings.h"
#include "console/DockedBarHost.h"
#include "controls/NumericEdit.h"
#include "dsp/DPRam.h"
#include "dsp/DspFirmware.h"
#include "dsp/ScriptedDsp.h"
#include "platform/ui/ControlBarStyles.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/GuiApplication.h"
#include "platform/win/Rect.h"

namespace
{
// The bar in a frame window of its own over SNOM settings on a scripted board, which records the
// gains it is sent.
class DialogSnomSettingsTest : public ZoltAppTest, protected CDockedBarHost<CDialogSnomSettings>
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        ASSERT_TRUE(CGuiApplication::StartForTests());
        ASSERT_TRUE(m_settings.IsValid());
        ASSERT_EQ(m_board.Open(), 0);
        SetDsp(&m_board);
        SetMicro(&m_micro);
        SetDPRam(&m_dpram);
        SetPio(&m_pio);
        SetActivePiezoSettings(&m_piezo);
        ASSERT_TRUE(OpenFrame());
    }
    void TearDown() override
    {
        CloseBarAndFrame();
        SetSnomSettings(nullptr);
        m_pSnom.reset();
        SetActivePiezoSettings(nullptr);
        SetPio(nullptr);
        SetDPRam(nullptr);
        SetMicro(nullptr);
        SetDsp(nullptr);
        ZoltAppTest::TearDown();
    }
    void Open(const char* pszPolarity)
    {
        m_piezo.SetScanPolarity(pszPolarity);
        m_settings.Open("[Snom Settings]\n\n    Gain: 2\n");
        m_pSnom = std::make_unique<CSnomSettings>();
        SetSnomSettings(m_pSnom.get());
        m_pBar = std::make_unique<CDialogSnomSettings>();
        ASSERT_TRUE(CreateBar(IDD_DIALOG_SNOM_SETTINGS));
    }
    void Scroll(UINT nCode)
    {
        m_pBar->SendMessage(
            WM_HSCROLL, MAKEWPARAM(nCode, 0),
            reinterpret_cast<LPARAM>(
                m_pBar->GetDlgItem(static_cast<int>(IDC_SCROLLBAR_SNOM_GAIN))->GetSafeHwnd()));
    }
    void Enter(UINT nMessage, double lfValue)
    {
        m_pBar->GetEdit()->SetValue(lfValue);
        m_pBar->SendMessage(nMessage, 0, reinterpret_cast<LPARAM>(m_pBar->GetEdit()));
    }
    int SentGains() const { return m_board.CountTransfers(DPRAM_WORD_ACTION, DO_CHANGE_SNOM_GAIN); }

    CUserSettingsFile m_settings;
    CScriptedDsp m_board;
    CMicro m_micro;
    CDPRam m_dpram;
    CPio m_pio;
    CPiezoSettings m_piezo;
    std::unique_ptr<CSnomSettings> m_pSnom;
};
} // namespace

TEST_F(DialogSnomSettingsTest, ACommittedOrConfirmedGainIsStoredAndSentOnAPositiveScanner)
{
    Open(PIEZO_POLARITY_XY_PLUS);
    EXPECT_DOUBLE_EQ(m_pBar->GetEdit()->GetValue(), 2.0);
    m_board.ClearTransfers();
    Enter(WM_NUMERIC_ENTER, 1.0);
    EXPECT_DOUBLE_EQ(m_pSnom->GetGain(), 1.0);
    // 1 V x 65536 / 20, truncated.
    EXPECT_GE(m_board.FindTransfer(DPRAM_FIRST_INT_PARAMETER + 1, 3276), 0);
    Enter(WM_NUMERIC_FOCUS_LOST, 4.0);
    EXPECT_DOUBLE_EQ(m_pSnom->GetGain(), 4.0);
    EXPECT_GE(m_board.FindTransfer(DPRAM_FIRST_INT_PARAMETER + 1, 13107), 0);
    // Typing alone stores nothing.
    m_pBar->GetEdit()->SetValue(5.0);
    EXPECT_DOUBLE_EQ(m_pSnom->GetGain(), 4.0);
}

TEST_F(DialogSnomSettingsTest, OnlyTheSpinsLineStepsChangeTheGain)
{
    Open(PIEZO_POLARITY_XY_PLUS);
    Scroll(SB_LINERIGHT);
    EXPECT_NEAR(m_pSnom->GetGain(), 2.2, 1e-9);
    Scroll(SB_LINELEFT);
    EXPECT_NEAR(m_pSnom->GetGain(), 2.0, 1e-9);
    m_board.ClearTransfers();
    for (const UINT nCode : {SB_ENDSCROLL, SB_THUMBTRACK, SB_PAGELEFT, SB_PAGERIGHT, SB_LEFT})
        Scroll(nCode);
    EXPECT_NEAR(m_pSnom->GetGain(), 2.0, 1e-9);
    EXPECT_TRUE(m_board.GetTransfers().empty());
}

TEST_F(DialogSnomSettingsTest, TheGainStopsAtTenAndIsOnlyStoredOnAScannerThatIsNotPositive)
{
    Open(PIEZO_POLARITY_XY_MINUS);
    m_board.ClearTransfers();
    Enter(WM_NUMERIC_ENTER, 9.5);
    for (int i = 0; i < 3; ++i)
        Scroll(SB_LINERIGHT);
    EXPECT_LE(m_pSnom->GetGain(), CDialogSnomSettings::MAXIMUM_GAIN);
    EXPECT_LE(m_pBar->GetEdit()->GetValue(), CDialogSnomSettings::MAXIMUM_GAIN);
    EXPECT_GT(m_pSnom->GetGain(), 9.5);
    EXPECT_EQ(SentGains(), 0);
}
