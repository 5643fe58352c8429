#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "LockInTestFixture.h"
#include "foundation/ZoltMessages.h"

namespace
{
// The board's offset words of every send, 128 a send.
std::vector<std::vector<int>> SentOffsetWords(const CScriptedLockInBoard& board)
{
    const std::vector<BYTE> arrBytes = board.GetRawData();
    const std::size_t uSend = DSP_CHANNEL_OFFSETS * sizeof(int);
    std::vector<std::vector<int>> arrSends;
    for (std::size_t u = 0; u + uSend <= arrBytes.size(); u += uSend)
    {
        std::vector<int> arrWords(DSP_CHANNEL_OFFSETS);
        std::memcpy(arrWords.data(), arrBytes.data() + u, uSend);
        arrSends.push_back(arrWords);
    }
    return arrSends;
}
} // namespace

// Unit 0 initialised, the board's offset correction on, and the board's X and Y channels of
// unit 0 reading X = 100.4 + 2 G and Y = -20.6 - G plus their offset words, G the output gains.
class OffsetCalibrationTest : public LockInTest
{
protected:
    void SetUp() override
    {
        LockInTest::SetUp();
        Unit(0).Initialize();
        ASSERT_TRUE(Board().SetOffsetCorrection(TRUE));
        CLockIn* pUnit = &Unit(0);
        Board().SetChannelModel(
            [pUnit](CScriptedLockInBoard& board, float* pfValues)
            {
                pfValues[14] =
                    static_cast<float>(100.4 + 2.0 * pUnit->m_iGainOutX + board.GetChannelOffset(14));
                pfValues[15] = static_cast<float>(-20.6 - pUnit->m_iGainOutY + board.GetChannelOffset(15));
            });
        CLockIn& unit = Unit(0);
        unit.SetAmplitude(0.7f, FALSE, FALSE);
        unit.SetPhase(123.0f, TRUE, FALSE);
        unit.SetGainIn(50, FALSE);
        unit.ChangeGainOutX(3, FALSE);
        unit.ChangeGainOutY(4, FALSE, FALSE);
        unit.SetInputMode(3);
        unit.SetFrequencyHz(71000.0, 1, 1, FALSE, FALSE);
        Board().ClearTransfers();
    }

    void ExpectSettingsBack()
    {
        CLockIn& unit = Unit(0);
        EXPECT_FLOAT_EQ(unit.GetAmplitude(), 0.7f);
        EXPECT_EQ(unit.m_lfDivision, 1.0);
        EXPECT_FLOAT_EQ(unit.GetPhase(), 123.0f);
        EXPECT_EQ(unit.m_iGainIn, 50);
        EXPECT_EQ(unit.m_iGainOutX, 3);
        EXPECT_EQ(unit.m_iGainOutY, 4);
        EXPECT_EQ(unit.m_iInputMode, 3);
        EXPECT_EQ(unit.GetFilterOut(), 8000);
        EXPECT_NEAR(unit.GetFrequency(), 71000.0, 0.05);
        EXPECT_NEAR(Board().GetBoardFrequency(), 71000.0, 0.05);
        EXPECT_EQ(Board().GetActionRecords(DO_CONTROL_FEEDBACK).size(), 1u);
    }
};

TEST_F(OffsetCalibrationTest, TheOffsetsAndTheirGainLinesAreMeasuredAndEverySettingComesBack)
{
    Unit(0).CalibrateDspOffsets(0.1f, true);
    const std::vector<std::vector<int>> arrSends = SentOffsetWords(Board());
    ASSERT_GE(arrSends.size(), 3u);
    // Zero-signal offsets at output gain 10: 120.4 and -30.6.
    EXPECT_EQ(arrSends[1][14], -120);
    EXPECT_EQ(arrSends[1][15], 31);
    EXPECT_FLOAT_EQ(Unit(0).GetXOffsetDSPGain(), -2.0f);
    EXPECT_NEAR(Unit(0).GetXOffsetDSPOffset(), -100.4f, 1e-4);
    EXPECT_FLOAT_EQ(Unit(0).GetYOffsetDSPGain(), 1.0f);
    EXPECT_NEAR(Unit(0).GetYOffsetDSPOffset(), 20.6f, 1e-4);
    EXPECT_EQ(Board().GetChannelOffset(14), -100);
    EXPECT_EQ(Board().GetChannelOffset(15), 21);
    // The signals do not follow the excitation: its word stays as it was.
    EXPECT_EQ(CountLogLines("The excitation does not move the signals"), 1);
    ExpectSettingsBack();
    EXPECT_EQ(PostsOf(WM_PROGRESS_IN_STATUS).size(), 2u + 12u);
}

TEST_F(OffsetCalibrationTest, AReadingThatDoesNotComeStopsItWithTheSettingsBack)
{
    Board().SetChannelModel(nullptr);
    Unit(0).SetXOffsetDSPGain(5.0f);
    Unit(0).CalibrateDspOffsets(0.1f, false);
    EXPECT_EQ(CountLogLines("[CCommonLockIn::CalibrateDspOffsets] A reading"), 1);
    EXPECT_EQ(Unit(0).GetXOffsetDSPGain(), 5.0f);
    ExpectSettingsBack();
}

TEST_F(OffsetCalibrationTest, WithoutTheOffsetCorrectionNothingIsTouched)
{
    ASSERT_TRUE(Board().SetOffsetCorrection(FALSE));
    Board().ClearTransfers();
    Unit(0).CalibrateDspOffsets(0.1f, true);
    const std::vector<PostedMessage_t> arrBoxes = PostsOf(WM_SHOW_MESSAGE_BOX);
    ASSERT_EQ(arrBoxes.size(), 1u);
    EXPECT_EQ(arrBoxes[0].strText, "Error. DSP offset correction must be active before using this process.\n"
                                   "Please activate it in the \"Advanced\" menu.");
    EXPECT_TRUE(Board().GetTransfers().empty());
    EXPECT_EQ(Unit(0).m_iGainOutX, 3);
}
