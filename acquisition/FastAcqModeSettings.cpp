#include "acquisition/FastAcqModeSettings.h"

#include <algorithm>

#include "acquisition/Channel.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/GlobalAccessors.h"
#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"

namespace
{
constexpr int ACTION_RETRY_MS = 5;
// The highest data index of an acquired image.
constexpr int MAX_DATA_INDEX = 86;

CString AllowedChannelKey(int iSlot)
{
    CString strKey;
    strKey.Format("%s %d", CFastAcqModeSettings::ALLOWED_CHANNEL_KEY, iSlot);
    return strKey;
}

const CChannel* FindInput(const CString& strName)
{
    const CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    if (!pInputs || strName.IsEmpty())
        return nullptr;
    const CChannel* pChannel = pInputs->FindChannel(strName, true);
    return pChannel ? pChannel : pInputs->FindChannel(strName, false);
}
} // namespace

CFastAcqModeSettings::CFastAcqModeSettings()
{
    SetActive(false);
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    m_lfFastFrequency = pIni->GetNumber(SECTION, FAST_FREQUENCY_KEY);
    for (int iSlot = 0; iSlot < FAST_CHANNELS; ++iSlot)
    {
        const CChannel* pChannel = FindInput(pIni->GetString(SECTION, AllowedChannelKey(iSlot), "String"));
        SetAllowedChannel(iSlot, pChannel ? std::clamp(pChannel->GetMainDataIndex(), 0, MAX_DATA_INDEX) : 0);
    }
}

CFastAcqModeSettings::~CFastAcqModeSettings()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    pIni->SetNumber(SECTION, FAST_FREQUENCY_KEY, m_lfFastFrequency);
    for (int iSlot = 0; iSlot < FAST_CHANNELS; ++iSlot)
    {
        const int iIndex = GetAllowedChannel(iSlot);
        CString strName = "Topography";
        if (iIndex != 0)
            strName.Format("Channel %d", iIndex < 1 || iIndex > 18 ? 1 : iIndex);
        if (const CChannel* pChannel = FindInput(strName))
            pIni->SetString(SECTION, AllowedChannelKey(iSlot), pChannel->GetPrimaryChannelName());
    }
}

void CFastAcqModeSettings::SendAllowedChannels(CDPRam& dpram) const
{
    dpram.SetDPRamParameter(1, 1);
    dpram.SetDPRamParameter(GetAllowedChannel(0), 2);
    dpram.SetDPRamParameter(GetAllowedChannel(1), 3);
}

bool CFastAcqModeSettings::SwitchOnBoard(bool bOn)
{
    CDPRam* pDPRam = GetDPRam();
    if (!pDPRam)
        return false;
    pDPRam->SetActionAndWait(DO_NOTHING, ACTION_RETRY_MS);
    if (bOn)
        SendAllowedChannels(*pDPRam);
    else
        pDPRam->SetDPRamParameter(0, 1);
    if (!pDPRam->SetActionAndWait(DO_UPDATE_FAST_ACQ_MODE, ACTION_RETRY_MS))
    {
        LogMessage("[CFastAcqModeSettings::SwitchOnBoard] The board did not take the Falx Scan update");
        SetActive(false);
        return false;
    }
    SetActive(bOn);
    return true;
}

void CFastAcqModeSettings::SetActive(bool bOn)
{
    m_bFastAcqModeActive.store(bOn);
    if (CDsp* pDsp = GetDsp())
        pDsp->UpdateSamplingFrequency();
}

int CFastAcqModeSettings::GetAllowedChannel(int iSlot) const
{
    return iSlot >= 0 && iSlot < FAST_CHANNELS ? m_aiAllowedChannel[iSlot].load() : -1;
}

void CFastAcqModeSettings::SetAllowedChannel(int iSlot, int iDataIndex)
{
    if (iSlot >= 0 && iSlot < FAST_CHANNELS)
        m_aiAllowedChannel[iSlot].store(iDataIndex);
}

bool CFastAcqModeSettings::IsAllowedChannel(int iDataIndex, int* piSlot) const
{
    for (int iSlot = 0; iSlot < FAST_CHANNELS; ++iSlot)
        if (m_aiAllowedChannel[iSlot].load() == iDataIndex)
        {
            if (piSlot)
                *piSlot = iSlot;
            return true;
        }
    return false;
}
