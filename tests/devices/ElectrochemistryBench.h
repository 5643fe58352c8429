#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "acquisition/ChannelOutput.h"
#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/ElectrochemistryData.h"
#include "acquisition/GlobalAccessors.h"
#include "common/TestChannels.h"
#include "devices/ElectronicsTestFixture.h"
#include "dsp/DspFirmware.h"
#include "foundation/IniFile.h"

inline constexpr int MODE_LINE = 1 << 22;
inline constexpr int CELL_LINE = 1 << 21;
// The words of a DAC value action: the stream, then the DAC count.
inline constexpr int DAC_STREAM_WORD = DPRAM_FIRST_INT_PARAMETER + 1;
inline constexpr int DAC_VALUE_WORD = DPRAM_FIRST_INT_PARAMETER + 2;

// The acquisition objects of the control-unit bench and a document whose output manager holds the
// tip output (primary "Channel 9") and, unless a test drops it, the sample output ("Channel 4").
class ElectrochemistryBench : public ElectronicsTest
{
protected:
    void SetUp() override
    {
        ElectronicsTest::SetUp();
        InstallDocument();
        m_pTip = AddTestOutputChannel(Outputs(), "Tip", 8, ELECTROCHEMISTRY_TIP_CHANNEL);
    }
    void TearDown() override
    {
        SetElectrochemistryData(nullptr);
        m_pData.reset();
        ElectronicsTest::TearDown();
    }
    CChannelsManagerOutput& Outputs() { return *m_pDocument->GetChannelsManagerOutput(); }
    void AddSampleOutput()
    {
        m_pSample = AddTestOutputChannel(Outputs(), "Sample", 3, ELECTROCHEMISTRY_SAMPLE_CHANNEL);
    }
    void MakeData()
    {
        m_pData = std::make_unique<CElectrochemistryData>();
        SetElectrochemistryData(m_pData.get());
    }
    void WriteSettings(const char* pszMode, const char* pszTip, const char* pszSample, const char* pszApply)
    {
        m_pIni->SetString(ELECTROCHEMISTRY_SECTION, "Working mode", pszMode);
        m_pIni->SetString(ELECTROCHEMISTRY_SECTION, "Tip voltage", pszTip);
        m_pIni->SetString(ELECTROCHEMISTRY_SECTION, "Sample voltage", pszSample);
        m_pIni->SetString(ELECTROCHEMISTRY_SECTION, "Apply voltage to cell", pszApply);
    }
    CString Setting(const char* pszKey) { return m_pIni->GetString(ELECTROCHEMISTRY_SECTION, pszKey); }
    int DACValuesSent() const
    {
        return m_pScriptedBoard->CountTransfers(DPRAM_WORD_ACTION, DO_SET_DAC_VALUE);
    }
    int LinesSent() const
    {
        return m_pScriptedBoard->CountTransfers(DPRAM_WORD_ACTION, DO_SET_DIGITAL_SIGNAL);
    }
    // The DAC count the board holds for the output's stream: the words since the bench began (or
    // since the transfers were cleared), replayed, since a word that keeps its value is not sent
    // again.
    int SentTo(const CChannel* pChannel) const
    {
        int iStream = -1;
        int iValue = 0;
        int iSent = 0;
        for (const auto& [iWord, iWritten] : m_pScriptedBoard->GetTransfers())
        {
            if (iWord == DAC_STREAM_WORD)
                iStream = iWritten;
            else if (iWord == DAC_VALUE_WORD)
                iValue = iWritten;
            else if (iWord == DPRAM_WORD_ACTION && iWritten == DO_SET_DAC_VALUE &&
                     iStream == pChannel->GetDataIndex(false))
                iSent = iValue;
        }
        return iSent;
    }

    CChannelOutput* m_pTip = nullptr;
    CChannelOutput* m_pSample = nullptr;
    std::unique_ptr<CElectrochemistryData> m_pData;
};
