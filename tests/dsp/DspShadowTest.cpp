#include <gtest/gtest.h>

#include <bit>

#include "DspTestFixture.h"
#include "common/TemporaryFolder.h"
#include "dsp/DummyDsp.h"
#include "foundation/IniFile.h"
#include "platform/ui/MessageBox.h"

namespace
{
using DspShadowTest = DspTest;

TEST_F(DspShadowTest, UnchangedWordIsNeverTransferredAgain)
{
    CScriptedDsp& board = InstallScriptedBoard();
    EXPECT_TRUE(board.WriteDPRam(150, 7, TRUE));
    EXPECT_TRUE(board.WriteDPRam(150, 7, TRUE));
    EXPECT_TRUE(board.WriteDPRam(150, 7, FALSE));
    EXPECT_EQ(board.CountTransfers(150, 7), 1);

    // Kept without a transfer, then the same value with send: still nothing to send.
    EXPECT_TRUE(board.WriteDPRam(151, 9, FALSE));
    EXPECT_TRUE(board.WriteDPRam(151, 9, TRUE));
    EXPECT_EQ(board.FindTransfer(151, 9), -1);
    int iValue = 0;
    board.ReadDPRam(151, &iValue);
    EXPECT_EQ(iValue, 9);

    const int tiValues[] = {7, 8, 9};
    EXPECT_TRUE(board.WriteDPRamBlock(150, 3, tiValues, TRUE));
    EXPECT_EQ(board.CountTransfers(150, 7), 1);
    EXPECT_EQ(board.CountTransfers(151, 8), 1);
    EXPECT_EQ(board.CountTransfers(152, 9), 1);
}

TEST_F(DspShadowTest, WordsOutsideTheShadowAreRefused)
{
    CScriptedDsp& board = InstallScriptedBoard();
    EXPECT_FALSE(board.WriteDPRam(-1, 1, TRUE));
    EXPECT_FALSE(board.WriteDPRam(DSP_DPRAM_WORDS, 1, TRUE));
    const int tiValues[] = {1, 2};
    EXPECT_FALSE(board.WriteDPRamBlock(DSP_DPRAM_WORDS - 1, 2, tiValues, TRUE));
    EXPECT_EQ(board.CountTransfers(DSP_DPRAM_WORDS - 1, 1), 1);
    EXPECT_EQ(CountLogLines("[CDsp::WriteDPRam] No DPRAM word"), 3);
    int iValue = 5;
    board.ReadDPRam(DSP_DPRAM_WORDS, &iValue);
    EXPECT_EQ(iValue, 0);
}

TEST_F(DspShadowTest, ShadowWordReadsAsFloatBits)
{
    CScriptedDsp& board = InstallScriptedBoard();
    board.WriteDPRam(403, std::bit_cast<int>(-2.5f), TRUE);
    float fValue = 0.0f;
    board.ReadDPRam(403, &fValue);
    EXPECT_EQ(fValue, -2.5f);
}

TEST_F(DspShadowTest, OpenZeroesTheShadowAndStartsTheBoard)
{
    CScriptedDsp board;
    EXPECT_TRUE(board.IsDSPTerminated());
    board.WriteDPRam(20, 3, FALSE);
    EXPECT_EQ(board.Open(), 0);
    int iValue = -1;
    board.ReadDPRam(20, &iValue);
    EXPECT_EQ(iValue, 0);
    EXPECT_FALSE(board.IsDSPTerminated());
    EXPECT_NE(board.GetDspDebugger(), nullptr);
}

TEST_F(DspShadowTest, MailboxWordsPassToTheBoard)
{
    CScriptedDsp& board = InstallScriptedBoard();
    EXPECT_TRUE(board.WriteMailbox(-1));
    EXPECT_TRUE(board.WriteMailbox(11));
    EXPECT_EQ(board.GetMailboxWrites(), (std::vector<int>{-1, 11}));
    board.QueueMailboxWords({0x1009, 42});
    EXPECT_EQ(board.ReadMailbox(), 0x1009);
    int iWord = 0;
    EXPECT_EQ(board.PollMailbox(&iWord), 1);
    EXPECT_EQ(iWord, 42);
    EXPECT_EQ(board.PollMailbox(&iWord), 0);
}

TEST_F(DspShadowTest, CapabilityWordSetsTheFirmwareFlags)
{
    CScriptedDsp::Options_t options;
    options.bIsC6678 = true;
    CScriptedDsp& board = InstallScriptedBoard(options);
    EXPECT_FALSE(board.IsDebugEnabledInDSP());
    EXPECT_FALSE(board.DspHasMockImageSupport());
    board.SetCapabilities(DSP_CAPABILITY_DEBUG | DSP_CAPABILITY_MOCK_IMAGE);
    EXPECT_TRUE(board.IsDebugEnabledInDSP());
    EXPECT_TRUE(board.DspHasMockImageSupport());

    // Without the capability a networked board applies no gain correction, whatever is asked.
    InstallMailbox();
    board.SetGainCorrection(TRUE);
    EXPECT_TRUE(board.GetGainCorrection());
    EXPECT_FALSE(board.IsGainCorrectionActive());
    board.SetCapabilities(DSP_CAPABILITY_GAIN_CORRECTION);
    EXPECT_TRUE(board.IsGainCorrectionActive());
}

TEST_F(DspShadowTest, ConverterConstants)
{
    EXPECT_DOUBLE_EQ(CDsp::GetDACUnitsPerVolt(), 3276.8);
    EXPECT_DOUBLE_EQ(CDsp::GetVoltsPerDACUnit(), 0.00030517578125);
    EXPECT_DOUBLE_EQ(CDsp::GetDACRangeVolts(), 20.0);
    EXPECT_DOUBLE_EQ(CDsp::GetHVUnitsPerVolt(), 218.45333333333335);
    EXPECT_DOUBLE_EQ(CDsp::GetVoltsPerHVUnit() * CDsp::GetHVUnitsPerVolt(), 1.0);
}

// The correction flags come from the board's section of the main settings file.
class DspSettingsTest : public DspTest
{
protected:
    void SetUp() override
    {
        DspTest::SetUp();
        ASSERT_TRUE(m_folder.IsValid());
        SetMessageBoxTestHook([](const MessageBoxParams_t&) { return IDOK; });
    }
    void TearDown() override
    {
        SetIniFile(nullptr);
        m_pIniFile.reset();
        SetMessageBoxTestHook({});
        DspTest::TearDown();
    }
    void UseSettings(const char* pszContent)
    {
        const std::string path = m_folder.WriteFile("Zolt.ini", pszContent);
        m_pIniFile = std::make_unique<CIniFile>(path.c_str(), "", true, "", false, "", false);
        m_pIniFile->m_bWarningsOff = true;
        m_pIniFile->m_bSaveOnDestroy = false;
        SetIniFile(m_pIniFile.get());
    }

    CTemporaryFolder m_folder;
    std::unique_ptr<CIniFile> m_pIniFile;
};

TEST_F(DspSettingsTest, MisspeltOffsetKeyIsReadOnlyWithoutTheRightOne)
{
    CScriptedDsp::Options_t options;
    options.strSettingsSection = "Test Board Settings";

    UseSettings("[Test Board Settings]\n    Input ofsset correction: Yes\n    Gain correction: Yes\n");
    EXPECT_TRUE(InstallScriptedBoard(options).GetOffsetCorrection());
    EXPECT_TRUE(m_pBoard->GetGainCorrection());

    UseSettings("[Test Board Settings]\n    Input offset correction: No\n    Input ofsset correction: Yes\n");
    EXPECT_FALSE(InstallScriptedBoard(options).GetOffsetCorrection());
    EXPECT_FALSE(m_pBoard->GetGainCorrection());

    // A board without a section of its own reads nothing.
    UseSettings("[Test Board Settings]\n    Input offset correction: Yes\n");
    EXPECT_FALSE(InstallScriptedBoard().GetOffsetCorrection());
    EXPECT_TRUE(InstallScriptedBoard(options).GetOffsetCorrection());
}
} // namespace
