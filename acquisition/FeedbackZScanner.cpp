#include "acquisition/FeedbackZScanner.h"

#include "acquisition/Channel.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/ClosedLoopWords.h"
#include "acquisition/GlobalAccessors.h"
#include "dsp/DPRam.h"
#include "foundation/IniFile.h"

namespace
{
constexpr char KEY_P[] = "Feedback's P";
constexpr char KEY_CUSTOM[] = "Use custom scan channel";
constexpr char KEY_ALWAYS_ON[] = "Always On";
constexpr char KEY_INPUT[] = "Input channel";
constexpr char KEY_SCAN[] = "Scan channel";
constexpr char KEY_GAIN[] = "Gain";
constexpr char KEY_OFFSET[] = "Offset";
// The detector's input when none is stored: the first that exists.
constexpr int Z_INPUTS[] = {11, 3};
} // namespace

CFeedbackZScanner::CFeedbackZScanner()
{
    CIniFile* pIni = GetIniFile();
    CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    CChannelsManagerOutput* pOutputs = GetChannelsManagerOutput();
    if (pIni)
    {
        m_lfP = pIni->GetNumber(SECTION, KEY_P);
        m_bCustomScanChannel = pIni->GetBool(SECTION, KEY_CUSTOM);
        m_bAlwaysOn = pIni->GetBool(SECTION, KEY_ALWAYS_ON);
        m_lfGain = pIni->GetNumber(SECTION, KEY_GAIN);
        m_iOffset = ClosedLoopOffset(pIni->GetNumber(SECTION, KEY_OFFSET));
        m_pInputChannel = FindStoredChannel(pInputs, pIni->GetString(SECTION, KEY_INPUT));
        m_pScanChannel = FindStoredChannel(pOutputs, pIni->GetString(SECTION, KEY_SCAN));
    }
    if (!m_pInputChannel)
        m_pInputChannel = FirstExistingChannel(pInputs, Z_INPUTS, 2);
    if (!m_pScanChannel)
    {
        m_pScanChannel = pOutputs ? pOutputs->GetChannelByNumber(1) : nullptr;
        m_bCustomScanChannel = false;
    }
}

CFeedbackZScanner::~CFeedbackZScanner()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    pIni->SetNumber(SECTION, KEY_P, m_lfP);
    pIni->SetBool(SECTION, KEY_CUSTOM, m_bCustomScanChannel);
    pIni->SetBool(SECTION, KEY_ALWAYS_ON, m_bAlwaysOn);
    pIni->SetNumber(SECTION, KEY_GAIN, m_lfGain);
    pIni->SetNumber(SECTION, KEY_OFFSET, m_iOffset);
    pIni->SetString(SECTION, KEY_INPUT, ChannelName(m_pInputChannel));
    pIni->SetString(SECTION, KEY_SCAN, ChannelName(m_pScanChannel));
}

void CFeedbackZScanner::SetOn(bool bOn)
{
    m_bOn = bOn;
    m_bOffPending = false;
}

void CFeedbackZScanner::WriteToBoard(CDPRam& dpram, double lfZGain) const
{
    const double lfP = m_lfP;
    dpram.SetDPRamArrayValue(ClosedLoopFloat(lfP * CLOSED_LOOP_POWER_FACTOR / lfZGain, 31), 31);
    dpram.SetDPRamArrayValue(ClosedLoopFloat(GetHalfP() * CLOSED_LOOP_POWER_FACTOR / lfZGain, 32), 32);
    dpram.SetDPRamArrayValue(ClosedLoopFloat(m_lfGain / lfZGain, 38), 38);
    dpram.SetDPRamArrayValue(ClosedLoopFloat(CLOSED_LOOP_HIGH_VOLTAGE_GAIN / lfZGain, 39), 39);
    dpram.SetDPRamParameter(m_iOffset, 96);
    dpram.SetDPRamParameter(ChannelNumber(m_pInputChannel), 118);
    dpram.SetDPRamParameter(m_bCustomScanChannel ? ChannelNumber(m_pScanChannel) - 1 : -1, 32);
    dpram.SetDPRamParameter(m_bAlwaysOn ? 1 : 0, 157);
    dpram.SetDPRamParameter(m_bOn ? 1 : 0, CLOSED_LOOP_Z_ON_WORD);
}
