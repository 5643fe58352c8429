#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelOutput.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/DADoc.h"
#include "acquisition/ExternalScanSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/Pio.h"
#include "common/MessageBoxRecorder.h"
#include "common/TestChannels.h"
#include "common/UserSettingsFile.h"
#include "common/ZoltAppTest.h"
#include "dsp/DPRam.h"
#include "dsp/DspFirmware.h"
#include "dsp/ScriptedDsp.h"
#include "foundation/IniFile.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/MessageBox.h"

namespace
{
// External scan settings over a document with three inputs on streams 3, 5 and 7 and an output on
// physical channel 4, on a scripted board that records what it is sent; every box recorded.
class ExternalScanSettingsTest : public ZoltAppTest
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        ASSERT_TRUE(CGuiApplication::StartForTests());
        ASSERT_TRUE(m_settings.IsValid());
        RecordMessageBoxes(&m_arrBoxes);
        ASSERT_EQ(m_board.Open(), 0);
        SetDsp(&m_board);
        SetMicro(&m_micro);
        SetDPRam(&m_dpram);
        SetPio(&m_pio);
        m_pDocument = std::make_unique<CDADoc>();
        SetDADoc(m_pDocument.get());
        CChannelsManagerInput& inputs = *m_pDocument->m_pChannelsManagerInput;
        AddTestInputChannel(inputs, "Normal Force", 3, 3);
        AddTestInputChannel(inputs, "Lateral Force", 5, 5);
        AddTestInputChannel(inputs, "Sum", 7, 7, "ADC 7");
        AddTestOutputChannel(*m_pDocument->m_pChannelsManagerOutput, "Aux", 3, "Channel 4");
    }
    void TearDown() override
    {
        m_pSettings.reset();
        SetDADoc(nullptr);
        m_pDocument.reset();
        SetPio(nullptr);
        SetDPRam(nullptr);
        SetMicro(nullptr);
        SetDsp(nullptr);
        SetMessageBoxTestHook({});
        ZoltAppTest::TearDown();
    }
    void Open(const char* pszContent)
    {
        m_settings.Open(pszContent);
        m_pSettings = std::make_unique<CExternalScanSettings>();
    }
    // The eight parameters as the mailbox holds them (the board is sent only what changes).
    std::vector<int> SentSet() const
    {
        std::vector<int> arrWords;
        for (int i = 1; i <= 8; ++i)
            arrWords.push_back(m_dpram.GetDPRamParameter(i));
        return arrWords;
    }
    // The set went to the board with its action since the transfers were last cleared.
    bool Activated() const { return m_board.FindTransfer(0, DO_ACTIVATE_EXTERNAL_SCAN) >= 0; }

    CUserSettingsFile m_settings;
    CScriptedDsp m_board;
    CMicro m_micro;
    CDPRam m_dpram;
    CPio m_pio;
    std::unique_ptr<CDADoc> m_pDocument;
    std::unique_ptr<CExternalScanSettings> m_pSettings;
    std::vector<CString> m_arrBoxes;
};

constexpr char NAMES[] =
    "[External Scan Control]\n\n    X Channel: Normal Force\n    Y Channel: Lateral Force\n"
    "    Z Inc Channel: ADC 7\n    Custom Input Channel: Sum\n"
    "    Custom Output Channel: Aux\n";
} // namespace

TEST_F(ExternalScanSettingsTest, EachButtonSendsTheWholeSetWithTheOtherLinksAsTheyAre)
{
    Open(NAMES);
    for (int i = 0; i < CExternalScanSettings::LINKS; ++i)
        EXPECT_FALSE(m_pSettings->IsActive(i)) << i;
    m_board.ClearTransfers();
    ASSERT_TRUE(m_pSettings->ToggleLink(CExternalScanSettings::LINK_XY));
    EXPECT_TRUE(Activated());
    // Z by the primary's name; the output by its 0-based index.
    EXPECT_EQ(SentSet(), (std::vector<int>{1, 0, 0, 3, 5, 7, 7, 3}));
    EXPECT_GE(m_board.FindTransfer(DPRAM_FIRST_INT_PARAMETER + 1, 1), 0);
    m_board.ClearTransfers();
    ASSERT_TRUE(m_pSettings->ToggleLink(CExternalScanSettings::LINK_Z));
    EXPECT_TRUE(Activated());
    EXPECT_EQ(SentSet(), (std::vector<int>{1, 1, 0, 3, 5, 7, 7, 3}));
    m_board.ClearTransfers();
    ASSERT_TRUE(m_pSettings->ToggleLink(CExternalScanSettings::LINK_XY));
    EXPECT_TRUE(Activated());
    EXPECT_EQ(SentSet(), (std::vector<int>{0, 1, 0, 3, 5, 7, 7, 3}));
    EXPECT_TRUE(m_arrBoxes.empty());
}

TEST_F(ExternalScanSettingsTest, ALinkWhoseChannelNamesNoneIsRefusedAndNothingIsSent)
{
    Open("[External Scan Control]\n\n    X Channel: Normal Force\n    Y Channel: Gone\n"
         "    Custom Input Channel: Sum\n    Custom Output Channel: Gone\n");
    m_board.ClearTransfers();
    for (const int iLink :
         {CExternalScanSettings::LINK_XY, CExternalScanSettings::LINK_Z, CExternalScanSettings::LINK_CUSTOM})
    {
        EXPECT_FALSE(m_pSettings->ToggleLink(iLink)) << iLink;
        EXPECT_FALSE(m_pSettings->IsActive(iLink)) << iLink;
    }
    EXPECT_FALSE(Activated());
    EXPECT_EQ(m_arrBoxes.size(), 3u);
}

TEST_F(ExternalScanSettingsTest, TheNamesAreKeptInTheSettingsFileAndTheSwitchesAreNot)
{
    Open(NAMES);
    m_pSettings->SetXChannel("Sum");
    ASSERT_TRUE(m_pSettings->ToggleLink(CExternalScanSettings::LINK_Z));
    m_pSettings.reset();
    m_pSettings = std::make_unique<CExternalScanSettings>();
    EXPECT_EQ(m_pSettings->GetXChannel(), "Sum");
    EXPECT_EQ(m_pSettings->GetYChannel(), "Lateral Force");
    EXPECT_EQ(m_pSettings->GetZIncChannel(), "ADC 7");
    EXPECT_EQ(m_pSettings->GetCustomOutputChannel(), "Aux");
    EXPECT_FALSE(m_pSettings->IsActive(CExternalScanSettings::LINK_Z));
}
