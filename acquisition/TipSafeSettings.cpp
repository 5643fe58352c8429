#include "acquisition/TipSafeSettings.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "acquisition/Channel.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/PanelNotices.h"
#include "dsp/DPRam.h"
#include "foundation/IniFile.h"

namespace
{
constexpr char SECTION[] = "Tip Safe";
constexpr char KEY_Z_LIFT[] = "Z Lift";
constexpr char KEY_CHANNEL[] = "Channel";
constexpr char KEY_VALUE[] = "Value";
constexpr char KEY_ABSOLUTE[] = "Absolute";
constexpr char KEY_SAFE_WHEN_HIGHER[] = "Safe when higher";

// The board watches only the primary channels it samples itself.
constexpr int MAX_WATCHED_PRIMARY = 23;
constexpr double DAC_LIMIT = 32767.0;

enum eTipSafeWord
{
    WORD_ENABLE = CTipSafeSettings::ENABLE_WORD,
    WORD_CHANNEL = 34,
    WORD_Z_LIFT = 35,
    WORD_LIMIT = 36,
    WORD_ABSOLUTE = 154,
    WORD_SAFE_SIDE = 155
};

int ZLiftWord(double lfNanometers)
{
    const CMicro* pMicro = GetMicro();
    const double lfUnits = pMicro ? pMicro->ZNanometersToDAC(lfNanometers, false, false) : 0.0;
    if (!std::isfinite(lfUnits))
        return 0;
    return static_cast<int>(std::trunc(std::clamp(lfUnits, -DAC_LIMIT, DAC_LIMIT)));
}
} // namespace

CTipSafeSettings::CTipSafeSettings()
{
    InitializeCriticalSection(&m_csChannel);
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    m_lfZLift.store(pIni->GetNumber(SECTION, KEY_Z_LIFT));
    m_strChannelName = pIni->GetString(SECTION, KEY_CHANNEL);
    m_lfValue.store(pIni->GetNumber(SECTION, KEY_VALUE));
    m_bAbsolute.store(pIni->GetBool(SECTION, KEY_ABSOLUTE));
    m_bSafeWhenHigher.store(pIni->GetBool(SECTION, KEY_SAFE_WHEN_HIGHER));
}

CTipSafeSettings::~CTipSafeSettings()
{
    if (CIniFile* pIni = GetIniFile())
    {
        pIni->SetNumber(SECTION, KEY_Z_LIFT, GetZLift());
        pIni->SetString(SECTION, KEY_CHANNEL, GetChannelName());
        pIni->SetNumber(SECTION, KEY_VALUE, GetValue());
        pIni->SetBool(SECTION, KEY_ABSOLUTE, IsAbsolute());
        pIni->SetBool(SECTION, KEY_SAFE_WHEN_HIGHER, IsSafeWhenHigher());
    }
    DeleteCriticalSection(&m_csChannel);
}

void CTipSafeSettings::SetActive(bool bActive)
{
    m_bActive.store(bActive);
    NotifyPanel(PANEL_NOTICE_TIP_SAFE_ACTIVE);
}

void CTipSafeSettings::SetChannelName(const CString& strName)
{
    std::lock_guard<std::recursive_mutex> lock(m_csChannel.mutex);
    m_strChannelName = strName;
}

CString CTipSafeSettings::GetChannelName() const
{
    std::lock_guard<std::recursive_mutex> lock(m_csChannel.mutex);
    return m_strChannelName;
}

void CTipSafeSettings::WriteToBoard(CDPRam& dpram) const
{
    const CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    const CChannel* pChannel = pInputs ? pInputs->FindChannel(GetChannelName()) : nullptr;
    const int iPrimary = pChannel ? pChannel->GetPrimaryNumber() : -1;
    if (!IsActive() || !pChannel || iPrimary < 0 || iPrimary > MAX_WATCHED_PRIMARY)
    {
        dpram.SetDPRamParameter(0, WORD_ENABLE);
        return;
    }
    dpram.SetDPRamParameter(1, WORD_ENABLE);
    dpram.SetDPRamParameter(iPrimary, WORD_CHANNEL);
    dpram.SetDPRamParameter(ZLiftWord(GetZLift()), WORD_Z_LIFT);
    dpram.SetDPRamParameter(pChannel->PhysicalToDAC(GetValue()), WORD_LIMIT);
    dpram.SetDPRamParameter(IsAbsolute() ? 1 : 0, WORD_ABSOLUTE);
    dpram.SetDPRamParameter(IsSafeWhenHigher() ? -1 : 1, WORD_SAFE_SIDE);
}
