#include "acquisition/Values.h"

#include <cmath>

#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelNames.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/Micro.h"
#include "dsp/DPRam.h"
#include "dsp/DspAccessors.h"
#include "foundation/IniFile.h"

namespace
{
CString SignKey(int i)
{
    CString strKey;
    strKey.Format("Channel %i sign", i);
    return strKey;
}

// The input channel of the physical input "Channel i", whatever its own name.
CChannelInput* NamedInput(int i)
{
    const CChannelsManagerInput* pManager = GetChannelsManagerInput();
    return pManager ? dynamic_cast<CChannelInput*>(pManager->FindChannel(GetForwardChannelName(i), false))
                    : nullptr;
}
} // namespace

CValues::CValues()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    const CHeadSettings* pHead = GetHeadSettings();
    const bool bKeepFirst = pHead && (pHead->IsSTM() || pHead->IsTuningFork());
    for (int i = 1; i <= SIGNED_CHANNELS; ++i)
    {
        CChannelInput* pChannel = NamedInput(i);
        if (!pChannel)
            continue;
        const double lfSign = pIni->GetNumber(SIGNS_SECTION, SignKey(i));
        const bool bReverse = std::isfinite(lfSign) && lfSign < 0.0;
        pChannel->SetReverse(bReverse && !(i == 1 && bKeepFirst));
    }
}

CValues::~CValues()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    // By name, as they are read: a list position matches the names only in the default list.
    for (int i = 1; i <= SIGNED_CHANNELS; ++i)
        if (const CChannelInput* pChannel = NamedInput(i))
            pIni->SetInt(SIGNS_SECTION, SignKey(i), pChannel->IsReverse() ? -1 : 1);
}

CChannel* CValues::GetChannel(int iSlot) const
{
    return iSlot >= 0 && iSlot < SLOTS ? m_tpChannels[static_cast<std::size_t>(iSlot)] : nullptr;
}

void CValues::SetChannel(int iSlot, CChannel* pChannel)
{
    if (iSlot >= 0 && iSlot < SLOTS)
        m_tpChannels[static_cast<std::size_t>(iSlot)] = pChannel;
}

bool CValues::IsChannelReversed(int iSlot) const
{
    const CDPRam* pDPRam = GetDPRam();
    const auto* pChannel = dynamic_cast<const CChannelInput*>(GetChannel(iSlot));
    return pDPRam && pDPRam->IsWorking() && pChannel && pChannel->IsReverse();
}

void CValues::SetChannelReversed(int iSlot, bool bReversed)
{
    if (auto* pChannel = dynamic_cast<CChannelInput*>(GetChannel(iSlot)))
        pChannel->SetReverse(bReversed);
}

bool CValues::IsChannelAcquired(int iSlot) const
{
    const auto* pChannel = dynamic_cast<const CChannelInput*>(GetChannel(iSlot));
    return pChannel && pChannel->IsAcquired();
}

int CValues::GetReverseMask() const
{
    const CChannelsManagerInput* pManager = GetChannelsManagerInput();
    const int iCount = pManager ? pManager->GetMaxPhysicalChannels() : 0;
    int iMask = 0;
    for (int i = 1; i <= iCount && i <= 31; ++i)
        if (const CChannelInput* pChannel = NamedInput(i); pChannel && pChannel->IsReverse())
            iMask |= 1 << (i - 1);
    return iMask;
}

int CValues::GetZDAC() const
{
    const CMicro* pMicro = GetMicro();
    const double lfDac = pMicro ? pMicro->ZNanometersToDAC(m_lfZPosition, false, false) : 0.0;
    return std::isfinite(lfDac) ? static_cast<int>(lfDac) : 0;
}

void CValues::SetZRange(double lfMinimum, double lfMaximum)
{
    m_lfZMinimum = lfMinimum;
    m_lfZMaximum = lfMaximum;
}

void CValues::GetZRange(double* plfMinimum, double* plfMaximum) const
{
    if (plfMinimum)
        *plfMinimum = m_lfZMinimum;
    if (plfMaximum)
        *plfMaximum = m_lfZMaximum;
}
