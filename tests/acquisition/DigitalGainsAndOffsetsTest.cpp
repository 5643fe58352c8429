#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <utility>
#include <vector>

#include "acquisition/DADoc.h"
#include "acquisition/DigitalGainsAndOffsets.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "common/LogLines.h"
#include "common/UserSettingsFile.h"
#include "common/ZoltAppTest.h"
#include "dsp/DPRam.h"
#include "dsp/DspFirmware.h"
#include "dsp/ScriptedDsp.h"

namespace
{
constexpr char SECTION[] = "Digital Gains and Offsets";
// Offset i in int parameter 194 + i, gain i in float parameter 49 + i.
constexpr int OFFSET_WORD = DPRAM_FIRST_INT_PARAMETER + 194;
constexpr int GAIN_WORD = DPRAM_FIRST_FLOAT_PARAMETER + 49;

// The record over the test's own settings and, when installed, a scripted board behind the
// mailbox.
class DigitalGainsAndOffsetsTest : public ZoltAppTest
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        ASSERT_TRUE(m_settings.IsValid());
        m_pIni = &m_settings.Open("");
        SetMicro(&m_micro);
        SetDPRam(&m_dpram);
    }
    void TearDown() override
    {
        SetDPRam(nullptr);
        SetMicro(nullptr);
        SetDsp(nullptr);
        m_pBoard.reset();
        ZoltAppTest::TearDown();
    }
    CScriptedDsp& InstallBoard()
    {
        m_pBoard = std::make_unique<CScriptedDsp>(CScriptedDsp::Options_t{});
        EXPECT_EQ(m_pBoard->Open(), 0);
        SetDsp(m_pBoard.get());
        return *m_pBoard;
    }
    // The action codes and the correction words the host sent, in order.
    std::vector<std::pair<int, int>> Sent() const
    {
        std::vector<std::pair<int, int>> arrSent;
        for (const auto& transfer : m_pBoard->GetTransfers())
            if (transfer.first == DPRAM_WORD_ACTION ||
                (transfer.first >= OFFSET_WORD &&
                 transfer.first < OFFSET_WORD + DIGITAL_CORRECTION_CHANNELS) ||
                (transfer.first >= GAIN_WORD && transfer.first < GAIN_WORD + DIGITAL_CORRECTION_CHANNELS))
                arrSent.push_back(transfer);
        return arrSent;
    }

    CUserSettingsFile m_settings;
    CIniFile* m_pIni = nullptr;
    CMicro m_micro;
    CDPRam m_dpram;
    std::unique_ptr<CScriptedDsp> m_pBoard;
};

TEST_F(DigitalGainsAndOffsetsTest, SavedOffsetsComeBackAsWholeVoltsAndMissingKeysTakeTheDefaults)
{
    DigitalGainsAndOffsetsData_t data;
    data.offsets[0] = 0.7;
    data.offsets[1] = 2.0;
    data.offsets[2] = -1.5;
    data.gains[0] = 2.5;
    data.gains[15] = -0.125;
    WriteDigitalGainsAndOffsets(data);
    EXPECT_EQ(m_pIni->GetString(SECTION, "Offset 0"), "0.7");
    EXPECT_EQ(m_pIni->GetString(SECTION, "Gain 15"), "-0.125");

    DigitalGainsAndOffsetsData_t read;
    read.gains[3] = 7.0;
    ReadDigitalGainsAndOffsets(read);
    EXPECT_EQ(read.offsets[0], 0.0);
    EXPECT_EQ(read.offsets[1], 2.0);
    EXPECT_EQ(read.offsets[2], -1.0);
    EXPECT_EQ(read.gains[0], 2.5);
    EXPECT_EQ(read.gains[3], 1.0);
    EXPECT_EQ(read.gains[15], -0.125);

    // A fresh user file: the shipped defaults leave every input unchanged.
    m_pIni = &m_settings.Open("");
    ReadDigitalGainsAndOffsets(read);
    for (int i = 0; i < DIGITAL_CORRECTION_CHANNELS; ++i)
    {
        EXPECT_EQ(read.offsets[i], 0.0) << i;
        EXPECT_EQ(read.gains[i], 1.0) << i;
    }
}

TEST_F(DigitalGainsAndOffsetsTest, TheDocumentReadsTheRecordAndWritesItBack)
{
    m_pIni = &m_settings.Open("[Digital Gains and Offsets]\n    Offset 4: 3\n    Gain 4: 0.5\n");
    {
        CDADoc doc;
        ASSERT_NE(doc.m_pDigitalGainsAndOffsetsData, nullptr);
        EXPECT_EQ(doc.m_pDigitalGainsAndOffsetsData->offsets[4], 3.0);
        EXPECT_EQ(doc.m_pDigitalGainsAndOffsetsData->gains[4], 0.5);
        EXPECT_EQ(doc.m_pDigitalGainsAndOffsetsData->gains[5], 1.0);
        doc.m_pDigitalGainsAndOffsetsData->offsets[9] = -4.0;
        doc.m_pDigitalGainsAndOffsetsData->gains[9] = 3.25;
    }
    EXPECT_EQ(m_pIni->GetString(SECTION, "Offset 9"), "-4");
    EXPECT_EQ(m_pIni->GetString(SECTION, "Gain 9"), "3.25");
    EXPECT_EQ(m_pIni->GetString(SECTION, "Offset 4"), "3");
}

TEST_F(DigitalGainsAndOffsetsTest, ApplyPausesTheBoardSendsDACUnitsAndFloatGainsThenUpdates)
{
    InstallBoard();
    DigitalGainsAndOffsetsData_t data;
    data.offsets[0] = 2.0;
    data.offsets[1] = -0.5;
    // Beyond the converter: its last codes, never a wrapped word.
    data.offsets[2] = 12.0;
    data.offsets[3] = -12.0;
    data.gains[1] = 0.1;
    ASSERT_TRUE(ApplyDigitalGainsAndOffsets(data));

    const std::vector<std::pair<int, int>> arrSent = Sent();
    ASSERT_GE(arrSent.size(), 2u);
    EXPECT_EQ(arrSent.front(), std::make_pair(DPRAM_WORD_ACTION, int{DO_PAUSE_DSP}));
    EXPECT_EQ(arrSent.back(), std::make_pair(DPRAM_WORD_ACTION, int{DO_UPDATE_DIGITAL_GAINS_AND_OFFSETS}));
    EXPECT_EQ(m_pBoard->CountTransfers(OFFSET_WORD + 0, 6554), 1);
    EXPECT_EQ(m_pBoard->CountTransfers(OFFSET_WORD + 1, -1638), 1);
    EXPECT_EQ(m_pBoard->CountTransfers(OFFSET_WORD + 2, 32767), 1);
    EXPECT_EQ(m_pBoard->CountTransfers(OFFSET_WORD + 3, -32768), 1);
    EXPECT_EQ(m_pBoard->CountTransfers(GAIN_WORD + 1, std::bit_cast<int>(0.1f)), 1);
    EXPECT_EQ(m_dpram.GetDPRamParameter(194 + 15), 0);
    EXPECT_EQ(m_dpram.GetDPRamFloat(49 + 15), 1.0f);
    // Nothing of the record lies between the two actions' words but the record itself.
    const int iUpdate = m_pBoard->FindTransfer(DPRAM_WORD_ACTION, DO_UPDATE_DIGITAL_GAINS_AND_OFFSETS);
    EXPECT_LT(m_pBoard->FindTransfer(OFFSET_WORD + 0, 6554), iUpdate);
    EXPECT_GT(m_pBoard->FindTransfer(OFFSET_WORD + 0, 6554),
              m_pBoard->FindTransfer(DPRAM_WORD_ACTION, DO_PAUSE_DSP));
}

TEST_F(DigitalGainsAndOffsetsTest, ABoardThatDoesNotPauseIsToldNothingMore)
{
    CScriptedDsp::Options_t options;
    options.dwResponseTimeoutMs = 200;
    m_pBoard = std::make_unique<CScriptedDsp>(options);
    ASSERT_EQ(m_pBoard->Open(), 0);
    SetDsp(m_pBoard.get());
    m_pBoard->SetResponse({DO_PAUSE_DSP, false, 0, {}});
    DigitalGainsAndOffsetsData_t data;
    data.offsets[0] = 2.0;
    EXPECT_FALSE(ApplyDigitalGainsAndOffsets(data));
    EXPECT_EQ(m_pBoard->CountTransfers(OFFSET_WORD, 6554), 0);
    EXPECT_EQ(m_pBoard->CountTransfers(DPRAM_WORD_ACTION, DO_UPDATE_DIGITAL_GAINS_AND_OFFSETS), 0);
    EXPECT_TRUE(LogContains("[ApplyDigitalGainsAndOffsets] The board did not take"));

    // Without the mailbox nothing is tried.
    SetDPRam(nullptr);
    EXPECT_FALSE(ApplyDigitalGainsAndOffsets(data));
    EXPECT_FALSE(SendDigitalGainsAndOffsets(data));
}
} // namespace
