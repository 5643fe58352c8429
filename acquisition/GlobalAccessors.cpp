#include "acquisition/GlobalAccessors.h"

#include <atomic>

#include "acquisition/AcquisitionSettings.h"
#include "acquisition/DADoc.h"
#include "dsp/Dsp.h"

namespace
{
std::atomic<CDsp*> s_pDsp{nullptr};
std::atomic<CDPRam*> s_pDPRam{nullptr};
std::atomic<CMicro*> s_pMicro{nullptr};
std::atomic<CDADoc*> s_pDADoc{nullptr};
std::atomic<CThreadDSP*> s_pThreadDSP{nullptr};
std::atomic<CRemoteControlThreadCommands*> s_pRemoteControlThreadCommands{nullptr};
std::atomic<CAcquisitionSettings*> s_pAcquisitionSettings{nullptr};
std::atomic<CViewerChannelSettings*> s_pFirstViewerItem{nullptr};
} // namespace

CDsp* GetDsp()
{
    return s_pDsp.load(std::memory_order_acquire);
}

void SetDsp(CDsp* pDsp)
{
    s_pDsp.store(pDsp, std::memory_order_release);
}

double GetDspVoltsPerDACUnit()
{
    return GetDsp() ? CDsp::GetVoltsPerDACUnit() : 0.0;
}

CDPRam* GetDPRam()
{
    return s_pDPRam.load(std::memory_order_acquire);
}

void SetDPRam(CDPRam* pDPRam)
{
    s_pDPRam.store(pDPRam, std::memory_order_release);
}

CMicro* GetMicro()
{
    return s_pMicro.load(std::memory_order_acquire);
}

void SetMicro(CMicro* pMicro)
{
    s_pMicro.store(pMicro, std::memory_order_release);
}

CAcquisitionSettings* GetAcquisitionSettings()
{
    return s_pAcquisitionSettings.load(std::memory_order_acquire);
}

void SetAcquisitionSettings(CAcquisitionSettings* pSettings)
{
    s_pAcquisitionSettings.store(pSettings, std::memory_order_release);
}

bool IsBeepWhenUpdateControlDataOn()
{
    const CAcquisitionSettings* pSettings = GetAcquisitionSettings();
    return pSettings && pSettings->m_bBeepWhenUpdateControlData;
}

CDADoc* GetDADoc()
{
    return s_pDADoc.load(std::memory_order_acquire);
}

void SetDADoc(CDADoc* pDADoc)
{
    s_pDADoc.store(pDADoc, std::memory_order_release);
}

CThreadDSP* GetThreadDSP()
{
    return s_pThreadDSP.load(std::memory_order_acquire);
}

void SetThreadDSP(CThreadDSP* pThreadDSP)
{
    s_pThreadDSP.store(pThreadDSP, std::memory_order_release);
}

CChannelsManagerInput* GetChannelsManagerInput()
{
    const CDADoc* pDADoc = GetDADoc();
    return pDADoc ? pDADoc->GetChannelsManagerInput() : nullptr;
}

CRemoteControlThreadCommands* GetRemoteControlThreadCommands()
{
    return s_pRemoteControlThreadCommands.load(std::memory_order_acquire);
}

void SetRemoteControlThreadCommands(CRemoteControlThreadCommands* pServer)
{
    s_pRemoteControlThreadCommands.store(pServer, std::memory_order_release);
}

CViewerChannelSettings* GetFirstChannelsViewerSubItem()
{
    return s_pFirstViewerItem.load(std::memory_order_acquire);
}

void SetFirstChannelsViewerSubItem(CViewerChannelSettings* pItem)
{
    s_pFirstViewerItem.store(pItem, std::memory_order_release);
}
