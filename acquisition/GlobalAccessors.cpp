#include "acquisition/GlobalAccessors.h"

#include <atomic>

#include "acquisition/AcquisitionSettings.h"
#include "acquisition/DADoc.h"
#include "acquisition/Feedback.h"
#include "devices/Electronics.h"
#include "dsp/Dsp.h"

namespace
{
std::atomic<CDsp*> s_pDsp{nullptr};
std::atomic<CDPRam*> s_pDPRam{nullptr};
std::atomic<CMicro*> s_pMicro{nullptr};
std::atomic<CDADoc*> s_pDADoc{nullptr};
std::atomic<CThreadDSP*> s_pThreadDSP{nullptr};
std::atomic<CRemoteControlThreadCommands*> s_pRemoteControlThreadCommands{nullptr};
std::atomic<CHeadSettings*> s_pHeadSettings{nullptr};
std::atomic<CElectronics*> s_pElectronics{nullptr};
std::atomic<CIVVariableGainSettings*> s_pIVVariableGainSettings{nullptr};
std::atomic<CTopo*> s_pTopo{nullptr};
std::atomic<CScanOptions*> s_pScanOptions{nullptr};
std::atomic<CFeedback*> s_pFeedback{nullptr};
std::atomic<CPiezoSettings*> s_pActivePiezoSettings{nullptr};
std::atomic<CManipulationSettings*> s_pManipulationSettings{nullptr};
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

CChannelsManagerOutput* GetChannelsManagerOutput()
{
    const CDADoc* pDADoc = GetDADoc();
    return pDADoc ? pDADoc->GetChannelsManagerOutput() : nullptr;
}

CRemoteControlThreadCommands* GetRemoteControlThreadCommands()
{
    return s_pRemoteControlThreadCommands.load(std::memory_order_acquire);
}

void SetRemoteControlThreadCommands(CRemoteControlThreadCommands* pServer)
{
    s_pRemoteControlThreadCommands.store(pServer, std::memory_order_release);
}

CHeadSettings* GetHeadSettings()
{
    return s_pHeadSettings.load(std::memory_order_acquire);
}

void SetHeadSettings(CHeadSettings* pHead)
{
    s_pHeadSettings.store(pHead, std::memory_order_release);
}

CElectronics* GetElectronics()
{
    return s_pElectronics.load(std::memory_order_acquire);
}

void SetElectronics(CElectronics* pElectronics)
{
    s_pElectronics.store(pElectronics, std::memory_order_release);
}

CCommonLockIn* GetLockIn(int iIndex)
{
    const CElectronics* pElectronics = GetElectronics();
    return pElectronics ? pElectronics->GetLockIn(iIndex) : nullptr;
}

CIVVariableGainSettings* GetIVVariableGainSettings()
{
    return s_pIVVariableGainSettings.load(std::memory_order_acquire);
}

void SetIVVariableGainSettings(CIVVariableGainSettings* pSettings)
{
    s_pIVVariableGainSettings.store(pSettings, std::memory_order_release);
}

CTopo* GetTopo()
{
    return s_pTopo.load(std::memory_order_acquire);
}

void SetTopo(CTopo* pTopo)
{
    s_pTopo.store(pTopo, std::memory_order_release);
}

CScanOptions* GetScanOptions()
{
    return s_pScanOptions.load(std::memory_order_acquire);
}

void SetScanOptions(CScanOptions* pScanOptions)
{
    s_pScanOptions.store(pScanOptions, std::memory_order_release);
}

CFeedback* GetFeedback()
{
    return s_pFeedback.load(std::memory_order_acquire);
}

void SetFeedback(CFeedback* pFeedback)
{
    s_pFeedback.store(pFeedback, std::memory_order_release);
}

CPiezoSettings* GetActivePiezoSettings()
{
    return s_pActivePiezoSettings.load(std::memory_order_acquire);
}

void SetActivePiezoSettings(CPiezoSettings* pPiezoSettings)
{
    s_pActivePiezoSettings.store(pPiezoSettings, std::memory_order_release);
}

CManipulationSettings* GetManipulationSettings()
{
    return s_pManipulationSettings.load(std::memory_order_acquire);
}

void SetManipulationSettings(CManipulationSettings* pSettings)
{
    s_pManipulationSettings.store(pSettings, std::memory_order_release);
}

double GetInputGain()
{
    const CFeedback* pFeedback = GetFeedback();
    const CElectronics* pElectronics = GetElectronics();
    if (!pFeedback || !pElectronics || !GetLockIn(0))
        return 1.0;
    return pElectronics->GetInputGain(pFeedback->m_iInputChannel - 1);
}

CViewerChannelSettings* GetFirstChannelsViewerSubItem()
{
    return s_pFirstViewerItem.load(std::memory_order_acquire);
}

void SetFirstChannelsViewerSubItem(CViewerChannelSettings* pItem)
{
    s_pFirstViewerItem.store(pItem, std::memory_order_release);
}
