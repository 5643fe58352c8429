#include <gtest/gtest.h>

#include <memory>

#include "devices/ElectrochemistryBench.h"
#include "foundation/ActionNames.h"

namespace
{
using ElectrochemistryDataTest = ElectrochemistryBench;
} // namespace

TEST_F(ElectrochemistryDataTest, AMolecularImagingHeadSendsTheStoredSettingsAndWritesThemBack)
{
    AddSampleOutput();
    m_head.m_strApproach = "Molecular Imaging Interface Steps";
    WriteSettings("Galvanostat", "1.5", "-0.5", "Yes");
    MakeData();
    EXPECT_EQ(m_pData->m_iWorkingMode, ELECTROCHEMISTRY_GALVANOSTAT);
    EXPECT_DOUBLE_EQ(m_pData->m_lfTipVoltage, 1.5);
    EXPECT_DOUBLE_EQ(m_pData->m_lfSampleVoltage, -0.5);
    EXPECT_TRUE(m_pData->m_bApplyVoltageToCell);
    // Galvanostat clears the mode line, the cell line is set; 3276.8 DAC units a volt, truncated.
    EXPECT_EQ(m_pio.GetDigitalSignals(), CELL_LINE);
    EXPECT_EQ(LinesSent(), 2);
    EXPECT_EQ(DACValuesSent(), 2);
    EXPECT_EQ(SentTo(m_pTip), 4915);
    EXPECT_EQ(SentTo(m_pSample), -1638);

    m_pData->SetWorkingMode(ELECTROCHEMISTRY_POTENTIOSTAT, false);
    m_pData->SetTipVoltage(0.25, false);
    m_pData->SetSampleVoltage(2.0, false);
    m_pData->SetApplyVoltageToCell(false, false);
    SetElectrochemistryData(nullptr);
    m_pData.reset();
    EXPECT_EQ(Setting("Working mode"), "Potentiostat");
    EXPECT_DOUBLE_EQ(m_pIni->GetNumber(ELECTROCHEMISTRY_SECTION, "Tip voltage"), 0.25);
    EXPECT_DOUBLE_EQ(m_pIni->GetNumber(ELECTROCHEMISTRY_SECTION, "Sample voltage"), 2.0);
    EXPECT_FALSE(m_pIni->GetBool(ELECTROCHEMISTRY_SECTION, "Apply voltage to cell"));
}

TEST_F(ElectrochemistryDataTest, OtherHeadsNeitherReadNorSendNorWriteTheSettings)
{
    AddSampleOutput();
    m_head.m_strApproach = "Burleigh";
    WriteSettings("Galvanostat", "1.5", "-0.5", "No");
    MakeData();
    EXPECT_EQ(m_pData->m_iWorkingMode, ELECTROCHEMISTRY_POTENTIOSTAT);
    EXPECT_DOUBLE_EQ(m_pData->m_lfTipVoltage, 0.0);
    EXPECT_DOUBLE_EQ(m_pData->m_lfSampleVoltage, 0.0);
    EXPECT_TRUE(m_pData->m_bApplyVoltageToCell);
    EXPECT_TRUE(m_pScriptedBoard->GetTransfers().empty());
    m_pData->m_lfTipVoltage = 3.0;
    SetElectrochemistryData(nullptr);
    m_pData.reset();
    EXPECT_EQ(Setting("Working mode"), "Galvanostat");
    EXPECT_EQ(Setting("Tip voltage"), "1.5");
    EXPECT_EQ(Setting("Apply voltage to cell"), "No");
}

TEST_F(ElectrochemistryDataTest, AVoltageThatIsNoNumberInTheFileBecomesZero)
{
    m_head.m_strApproach = "Molecular Imaging Interface";
    WriteSettings("", "1e999", "0", "No");
    MakeData();
    EXPECT_EQ(m_pData->m_iWorkingMode, ELECTROCHEMISTRY_POTENTIOSTAT);
    EXPECT_DOUBLE_EQ(m_pData->m_lfTipVoltage, 0.0);
    EXPECT_EQ(DACValuesSent(), 1);
    EXPECT_EQ(SentTo(m_pTip), 0);
    EXPECT_EQ(CountLogLines("Electrochemistry: \"Tip voltage\" is no number; 0 is used"), 1);
    // The mode line is set for potentiostat, the cell line stays clear.
    EXPECT_EQ(m_pio.GetDigitalSignals(), MODE_LINE);
}

TEST_F(ElectrochemistryDataTest, VoltagesAreAlwaysStoredAndSentOnlyWhereTheOutputExists)
{
    MakeData();
    m_pData->SetTipVoltage(-2.0, true);
    EXPECT_DOUBLE_EQ(m_pData->m_lfTipVoltage, -2.0);
    EXPECT_EQ(SentTo(m_pTip), -6553);
    m_pData->SetSampleVoltage(1.0, true);
    EXPECT_DOUBLE_EQ(m_pData->m_lfSampleVoltage, 1.0);
    EXPECT_EQ(DACValuesSent(), 1);

    // The lines: read-modify-write of the board's digital word.
    m_pData->SetApplyVoltageToCell(true, true);
    m_pData->SetWorkingMode(ELECTROCHEMISTRY_POTENTIOSTAT, true);
    EXPECT_EQ(m_pio.GetDigitalSignals(), MODE_LINE | CELL_LINE);
    m_pData->SetWorkingMode(ELECTROCHEMISTRY_GALVANOSTAT, true);
    EXPECT_EQ(m_pData->m_iWorkingMode, ELECTROCHEMISTRY_GALVANOSTAT);
    EXPECT_EQ(m_pio.GetDigitalSignals(), CELL_LINE);
    EXPECT_EQ(LinesSent(), 3);
}

TEST_F(ElectrochemistryDataTest, WorkingModesAreNamedAndParsed)
{
    MakeData();
    struct Case_t
    {
        const char* pszText;
        int iMode;
    };
    const Case_t cases[] = {{"", ELECTROCHEMISTRY_POTENTIOSTAT},
                            {"Potentiostat", ELECTROCHEMISTRY_POTENTIOSTAT},
                            {"potentiostat", ELECTROCHEMISTRY_GALVANOSTAT},
                            {"Galvanostat", ELECTROCHEMISTRY_GALVANOSTAT},
                            {"Other", ELECTROCHEMISTRY_GALVANOSTAT}};
    for (const Case_t& test : cases)
        EXPECT_EQ(m_pData->ParseWorkingMode(test.pszText), test.iMode) << test.pszText;
    m_pData->m_iWorkingMode = ELECTROCHEMISTRY_GALVANOSTAT;
    EXPECT_EQ(m_pData->ParseWorkingMode(""), ELECTROCHEMISTRY_GALVANOSTAT);
    EXPECT_EQ(m_pData->GetWorkingModeName(), "Galvanostat");
    EXPECT_EQ(m_pData->GetWorkingModeName(0), "Potentiostat");
    EXPECT_EQ(m_pData->GetWorkingModeName(7), "Galvanostat");
}
