#include "acquisition/FeedbackXY.h"

#include <cmath>
#include <limits>

#include "acquisition/Channel.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/ClosedLoopWords.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "devices/Electronics.h"
#include "dsp/DPRam.h"
#include "foundation/IniFile.h"

namespace
{
constexpr char KEY_P[] = "XY Feedback's P";
constexpr char KEY_CUSTOM[] = "Use custom scan channels";
constexpr char KEY_X_INPUT[] = "X Input channel";
constexpr char KEY_Y_INPUT[] = "Y Input channel";
constexpr char KEY_X_SCAN[] = "X Scan channel";
constexpr char KEY_Y_SCAN[] = "Y Scan channel";
constexpr char KEY_XG[] = "Xg";
constexpr char KEY_YG[] = "Yg";
constexpr char KEY_XO[] = "Xo";
constexpr char KEY_YO[] = "Yo";
// The detectors' inputs when none is stored: the first that exists.
constexpr int X_INPUTS[] = {9, 3};
constexpr int Y_INPUTS[] = {10, 4};
} // namespace

CFeedbackXY::CFeedbackXY()
{
    CIniFile* pIni = GetIniFile();
    CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    CChannelsManagerOutput* pOutputs = GetChannelsManagerOutput();
    CString strXScan;
    CString strYScan;
    if (pIni)
    {
        m_lfP = pIni->GetNumber(SECTION, KEY_P);
        m_bCustomScanChannels = pIni->GetBool(SECTION, KEY_CUSTOM);
        m_lfXg = pIni->GetNumber(SECTION, KEY_XG);
        m_lfYg = pIni->GetNumber(SECTION, KEY_YG);
        m_iXo = ClosedLoopOffset(pIni->GetNumber(SECTION, KEY_XO));
        m_iYo = ClosedLoopOffset(pIni->GetNumber(SECTION, KEY_YO));
        m_pXInputChannel = FindStoredChannel(pInputs, pIni->GetString(SECTION, KEY_X_INPUT));
        m_pYInputChannel = FindStoredChannel(pInputs, pIni->GetString(SECTION, KEY_Y_INPUT));
        strXScan = pIni->GetString(SECTION, KEY_X_SCAN);
        strYScan = pIni->GetString(SECTION, KEY_Y_SCAN);
    }
    if (!m_pXInputChannel)
        m_pXInputChannel = FirstExistingChannel(pInputs, X_INPUTS, 2);
    if (!m_pYInputChannel)
        m_pYInputChannel = FirstExistingChannel(pInputs, Y_INPUTS, 2);
    m_pXScanChannel = FindStoredChannel(pOutputs, strXScan);
    m_pYScanChannel = FindStoredChannel(pOutputs, strYScan);
    // Without both scan channels the loops drive the first output, as when not custom.
    if (!m_pXScanChannel || !m_pYScanChannel)
    {
        CChannel* pFirst = pOutputs ? pOutputs->GetChannelByNumber(1) : nullptr;
        m_pXScanChannel = pFirst;
        m_pYScanChannel = pFirst;
        m_bCustomScanChannels = false;
    }
    SetDetectorElectronics(true);
}

CFeedbackXY::~CFeedbackXY()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    pIni->SetNumber(SECTION, KEY_P, m_lfP);
    pIni->SetBool(SECTION, KEY_CUSTOM, m_bCustomScanChannels);
    pIni->SetNumber(SECTION, KEY_XG, m_lfXg);
    pIni->SetNumber(SECTION, KEY_YG, m_lfYg);
    pIni->SetNumber(SECTION, KEY_XO, m_iXo);
    pIni->SetNumber(SECTION, KEY_YO, m_iYo);
    pIni->SetString(SECTION, KEY_X_INPUT, ChannelName(m_pXInputChannel));
    pIni->SetString(SECTION, KEY_Y_INPUT, ChannelName(m_pYInputChannel));
    pIni->SetString(SECTION, KEY_X_SCAN, ChannelName(m_pXScanChannel));
    pIni->SetString(SECTION, KEY_Y_SCAN, ChannelName(m_pYScanChannel));
}

void CFeedbackXY::SetOn(bool bOn)
{
    m_bOn = bOn;
    m_bOffPending = false;
}

void CFeedbackXY::SetDetectorElectronics(bool bOn)
{
    m_bDetectorElectronics = bOn;
    if (CElectronics* pUnit = GetElectronics())
        pUnit->SetPositionDetectorPower(bOn);
}

void CFeedbackXY::WriteToBoard(CDPRam& dpram, const CMicro& micro, double lfXYGain) const
{
    const double lfP = m_lfP;
    dpram.SetDPRamArrayValue(ClosedLoopFloat(lfP * CLOSED_LOOP_POWER_FACTOR, 18), 18);
    dpram.SetDPRamArrayValue(ClosedLoopFloat(lfP * 0.5 * CLOSED_LOOP_POWER_FACTOR, 19), 19);
    dpram.SetDPRamArrayValue(ClosedLoopFloat(m_lfXg / lfXYGain, 20), 20);
    dpram.SetDPRamArrayValue(ClosedLoopFloat(m_lfYg / lfXYGain, 21), 21);
    dpram.SetDPRamArrayValue(ClosedLoopFloat(CLOSED_LOOP_HIGH_VOLTAGE_GAIN / lfXYGain, 14), 14);
    dpram.SetDPRamParameter(m_iXo, 93);
    dpram.SetDPRamParameter(m_iYo, 94);
    dpram.SetDPRamParameter(ChannelNumber(m_pXInputChannel), 112);
    dpram.SetDPRamParameter(ChannelNumber(m_pYInputChannel), 113);
    dpram.SetDPRamParameter(m_bCustomScanChannels ? ChannelNumber(m_pXScanChannel) - 1 : -1, 30);
    dpram.SetDPRamParameter(m_bCustomScanChannels ? ChannelNumber(m_pYScanChannel) - 1 : -1, 31);
    dpram.SetDPRamParameter(micro.GetScanXMaxDAC(), 114);
    dpram.SetDPRamParameter(micro.GetScanXMinDAC(), 115);
    dpram.SetDPRamParameter(micro.GetScanYMaxDAC(), 116);
    dpram.SetDPRamParameter(micro.GetScanYMinDAC(), 117);
    dpram.SetDPRamParameter(m_bOn ? 1 : 0, CLOSED_LOOP_XY_ON_WORD);
}
