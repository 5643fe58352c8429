// The acquisition's answers to what the devices ask of it (devices/AcquisitionAccessors.h).
#include "devices/AcquisitionAccessors.h"

#include <atomic>

#include "acquisition/AcquisitionSettings.h"
#include "acquisition/Feedback.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadList.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/Pio.h"
#include "acquisition/ScanningOffsets.h"
#include "acquisition/Topo.h"

bool GetActiveHead(ActiveHead_t* pHead)
{
    if (!pHead)
        return false;
    return ReadActiveHead(
               [pHead](const CHeadSettings& head)
               {
                   pHead->strType = head.GetType();
                   pHead->strApproach = head.GetApproach();
                   pHead->strPreamplifier = head.GetPreamplifier();
                   pHead->bLowVoltageControlUnit = head.m_bLowVoltageControlUnit;
                   pHead->bHighVoltageBiasAllowed = head.m_bHighVoltageBiasAllowed;
                   pHead->bHighVoltageBiasAtStart = head.m_bHighVoltageBiasAtStart;
                   pHead->bLaserPowerControl = head.m_bLaserPowerControl;
               }) != FALSE;
}

bool GetActiveScanner(ActiveScanner_t* pScanner)
{
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    if (!pPiezo || !pScanner)
        return false;
    pScanner->lfXYRangeFactor = pPiezo->m_lfXYRangeFactor;
    pScanner->lfZRangeFactor = pPiezo->m_lfZRangeFactor;
    pScanner->iZPolarity = pPiezo->GetZPolarity();
    pScanner->iAuxZScannerMode = pPiezo->GetAuxZScannerMode();
    pScanner->iZOffsetDAC = pPiezo->m_iZOffsetDAC;
    return true;
}

double GetActiveScannerMainToAuxZRatio()
{
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    return pPiezo ? pPiezo->GetMainToAuxZRatio() : 1.0;
}

bool HasAcquisitionDocument()
{
    return GetDADoc() != nullptr;
}

bool HasMicroscope()
{
    return GetMicro() != nullptr;
}

bool PauseAcquisitionThread()
{
    CMicro* pMicro = GetMicro();
    return pMicro && pMicro->StopThread(FALSE, TRUE, TRUE) != FALSE;
}

void ResumeAcquisitionThread()
{
    if (CMicro* pMicro = GetMicro())
        pMicro->RestartThread();
}

BOOL DoMicroscopeAction(int iCode)
{
    CMicro* pMicro = GetMicro();
    return pMicro ? pMicro->DoDSPAction(iCode) : FALSE;
}

int ReadMicroscopeChannels(float* pfValues, int iCount, double lfAveragingSeconds)
{
    CMicro* pMicro = GetMicro();
    return pMicro ? pMicro->ReadAllChannelsFloat(pfValues, iCount, FALSE, lfAveragingSeconds, 0) : 0;
}

int ReadMicroscopeZ()
{
    CMicro* pMicro = GetMicro();
    if (!pMicro)
        return 0;
    pMicro->UpdateZFromDsp();
    return pMicro->GetCurrentZ();
}

double MicroscopeZDACToNanometers(double lfUnits, double lfGain, bool bAuxiliary)
{
    const CMicro* pMicro = GetMicro();
    return pMicro ? pMicro->ZDACToNanometers(lfUnits, lfGain, bAuxiliary) : 0.0;
}

int MicroscopeNanometersToZDAC(double lfNanometers)
{
    const CMicro* pMicro = GetMicro();
    return pMicro ? pMicro->NanometersToZDAC(lfNanometers) : 0;
}

double GetMicroscopeZRange(double lfGain)
{
    const CMicro* pMicro = GetMicro();
    return pMicro ? pMicro->GetZRange(lfGain) : 0.0;
}

void GetMicroscopeZOffsetLimitsDAC(int* piLow, int* piHigh, bool bUseGiven, double lfZOffsetNanometers)
{
    const CMicro* pMicro = GetMicro();
    if (!pMicro || !piLow || !piHigh)
        return;
    pMicro->GetZOffsetLimitsDAC(*piLow, *piHigh, bUseGiven, lfZOffsetNanometers);
}

bool IsZOffsetChangedWithZGain()
{
    const CAcquisitionSettings* pSettings = GetAcquisitionSettings();
    return pSettings && pSettings->m_bChangeZOffsetWithZGain;
}

bool HasFeedback()
{
    return GetFeedback() != nullptr;
}

bool IsFeedbackOn()
{
    const CFeedback* pFeedback = GetFeedback();
    return pFeedback && pFeedback->m_iFeedback == 1;
}

bool GetFeedbackChannelNumber(int* piChannel)
{
    const CFeedback* pFeedback = GetFeedback();
    if (!pFeedback || !piChannel)
        return false;
    *piChannel = pFeedback->GetChannelNumber();
    return true;
}

void SendFeedbackControllerParameters(double lfZGain)
{
    if (CFeedback* pFeedback = GetFeedback())
        pFeedback->SendControllerParameters(lfZGain, ::GetInputGain(), pFeedback->m_lfP, pFeedback->m_lfI,
                                            true);
}

bool GetScanZOffset(double* plfNanometers)
{
    const CScanningOffsets* pOffsets = GetScanningOffsets();
    if (!pOffsets || !plfNanometers)
        return false;
    *plfNanometers = pOffsets->GetZOffset();
    return true;
}

void SetScanZOffset(double lfNanometers, bool bNotify)
{
    if (CScanningOffsets* pOffsets = GetScanningOffsets())
        pOffsets->SetZOffsetValue(lfNanometers, bNotify);
}

bool GetScanZGain(double* plfGain)
{
    const CTopo* pTopo = GetTopo();
    if (!pTopo || !plfGain)
        return false;
    *plfGain = pTopo->GetZGain(false);
    return true;
}

void SetOutputDigitalSignal(int iBit, bool bOn, bool bStopThread, bool bWriteNow, bool bRestart)
{
    if (CPio* pPio = GetPio())
        pPio->SetDigitalSignal(iBit, bOn, bStopThread, bWriteNow, bRestart);
}

namespace
{
std::atomic<const AcquisitionTitle_t*> s_pAcquisitionTitle{nullptr};
} // namespace

void SetAcquisitionTitle(const AcquisitionTitle_t* pTitle)
{
    s_pAcquisitionTitle.store(pTitle);
}

const AcquisitionTitle_t* GetAcquisitionTitle()
{
    return s_pAcquisitionTitle.load();
}
