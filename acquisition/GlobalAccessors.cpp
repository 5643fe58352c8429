#include "acquisition/GlobalAccessors.h"

#include <array>
#include <atomic>

#include "acquisition/AcquisitionFace.h"
#include "acquisition/AcquisitionSettings.h"
#include "acquisition/ApproachMotor.h"
#include "acquisition/DADoc.h"
#include "acquisition/Feedback.h"
#include "acquisition/FeedbackBarInterface.h"
#include "acquisition/ScanningOffsets.h"
#include "devices/Electronics.h"
#include "devices/Tessarel.h"
#include "dsp/Dsp.h"

namespace
{
// One registered object of a type.
template <class T> std::atomic<T*>& Registered()
{
    static std::atomic<T*> s_pObject{nullptr};
    return s_pObject;
}
template <class T> T* LoadRegistered()
{
    return Registered<T>().load(std::memory_order_acquire);
}
template <class T> void StoreRegistered(T* pObject)
{
    Registered<T>().store(pObject, std::memory_order_release);
}

// Registered objects and windows by index; an index outside the table reads null and is not stored.
template <class T, std::size_t N> T LoadIndexed(const std::array<std::atomic<T>, N>& table, int iIndex)
{
    return iIndex >= 0 && iIndex < static_cast<int>(N) ? table[static_cast<std::size_t>(iIndex)].load() : T{};
}
template <class T, std::size_t N> void StoreIndexed(std::array<std::atomic<T>, N>& table, int iIndex, T value)
{
    if (iIndex >= 0 && iIndex < static_cast<int>(N))
        table[static_cast<std::size_t>(iIndex)].store(value);
}

constexpr std::size_t AUXILIARY_FEEDBACK_LOOPS = 3;
constexpr std::size_t DYNAMIC_SMALL_BARS = 2;
std::array<std::atomic<C2ndFeedback*>, AUXILIARY_FEEDBACK_LOOPS> s_tp2ndFeedback{};
std::array<std::atomic<HWND>, DYNAMIC_SMALL_BARS> s_thDialogDynamicSmall{};
std::array<std::atomic<HWND>, AUXILIARY_FEEDBACK_LOOPS> s_thDialogFeedbackAuxiliarPage{};
std::atomic<HWND> s_hPositionXYPicture{nullptr};
std::array<std::atomic<C2ndFeedbackPage*>, AUXILIARY_FEEDBACK_LOOPS> s_tpDialogFeedbackAuxiliarPage{};

std::atomic<CDsp*> s_pDsp{nullptr};
std::atomic<CDPRam*> s_pDPRam{nullptr};
std::atomic<CMicro*> s_pMicro{nullptr};
std::atomic<int> s_iLithoCodeState{0};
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

bool IsDspC6678()
{
    const CDsp* pDsp = GetDsp();
    return pDsp && pDsp->IsC6678();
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

CRemoteControlSettings* GetRemoteControlSettings()
{
    return LoadRegistered<CRemoteControlSettings>();
}

void SetRemoteControlSettings(CRemoteControlSettings* pSettings)
{
    StoreRegistered(pSettings);
}

CRemoteNotificationManager* GetRemoteNotificationManager()
{
    return LoadRegistered<CRemoteNotificationManager>();
}

void SetRemoteNotificationManager(CRemoteNotificationManager* pManager)
{
    StoreRegistered(pManager);
}

const CRemoteInstructionPrototypeList* GetRemoteInstructionPrototypeList()
{
    return LoadRegistered<const CRemoteInstructionPrototypeList>();
}

void SetRemoteInstructionPrototypeList(const CRemoteInstructionPrototypeList* pTable)
{
    StoreRegistered(pTable);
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

CTessarel* GetTessarel()
{
    return dynamic_cast<CTessarel*>(GetElectronics());
}

bool GetControlUnitSerialNumber(int* piSerialNumber)
{
    const CElectronics* pElectronics = GetElectronics();
    if (!pElectronics || !piSerialNumber)
        return false;
    *piSerialNumber = pElectronics->GetSerialNumber();
    return true;
}

CPio* GetPio()
{
    return LoadRegistered<CPio>();
}

void SetPio(CPio* pPio)
{
    StoreRegistered(pPio);
}

CTessarelDigitalSignals* GetTessarelDigitalSignals()
{
    return LoadRegistered<CTessarelDigitalSignals>();
}

void SetTessarelDigitalSignals(CTessarelDigitalSignals* pSignals)
{
    StoreRegistered(pSignals);
}

CInterferometerSettings* GetInterferometerSettings()
{
    return LoadRegistered<CInterferometerSettings>();
}

void SetInterferometerSettings(CInterferometerSettings* pSettings)
{
    StoreRegistered(pSettings);
}

CForceCaliData* GetForceCaliData()
{
    return LoadRegistered<CForceCaliData>();
}

void SetForceCaliData(CForceCaliData* pData)
{
    StoreRegistered(pData);
}

CApproachMotor* GetMotor()
{
    return LoadRegistered<CApproachMotor>();
}

void SetMotor(CApproachMotor* pMotor)
{
    StoreRegistered(pMotor);
}

bool IsMotorBusy()
{
    const CApproachMotor* pMotor = GetMotor();
    return pMotor && pMotor->IsBusy();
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
    return pElectronics->GetInputGain(pFeedback->GetChannelNumber() - 1);
}

CViewerChannelSettings* GetFirstChannelsViewerSubItem()
{
    const CAcquisitionFace* pFace = GetAcquisitionFace();
    return pFace ? pFace->GetFirstChannelsViewerSubItem() : nullptr;
}

CAcquisitionFace* GetAcquisitionFace()
{
    return LoadRegistered<CAcquisitionFace>();
}

void SetAcquisitionFace(CAcquisitionFace* pFace)
{
    StoreRegistered(pFace);
}

const CIVSettings* GetEFMSweepSettings()
{
    return LoadRegistered<const CIVSettings>();
}

void SetEFMSweepSettings(const CIVSettings* pSettings)
{
    StoreRegistered(pSettings);
}

CAtomTrackingData* GetAtomTrackingData()
{
    return LoadRegistered<CAtomTrackingData>();
}

void SetAtomTrackingData(CAtomTrackingData* pData)
{
    StoreRegistered(pData);
}

CEFMData* GetEFMData()
{
    return LoadRegistered<CEFMData>();
}

void SetEFMData(CEFMData* pData)
{
    StoreRegistered(pData);
}

CJumpingSettings* GetJumpingSettings()
{
    return LoadRegistered<CJumpingSettings>();
}

void SetJumpingSettings(CJumpingSettings* pSettings)
{
    StoreRegistered(pSettings);
}

CMFMSettings* GetMFMSettings()
{
    return LoadRegistered<CMFMSettings>();
}

void SetMFMSettings(CMFMSettings* pSettings)
{
    StoreRegistered(pSettings);
}

CPiezoresponseSettings* GetPiezoresponseSettings()
{
    return LoadRegistered<CPiezoresponseSettings>();
}

void SetPiezoresponseSettings(CPiezoresponseSettings* pSettings)
{
    StoreRegistered(pSettings);
}

CExternalScanSettings* GetExternalScannerSettings()
{
    return LoadRegistered<CExternalScanSettings>();
}

void SetExternalScannerSettings(CExternalScanSettings* pSettings)
{
    StoreRegistered(pSettings);
}

COpticalFiberEtchingData* GetOpticalFiberEtchingData()
{
    return LoadRegistered<COpticalFiberEtchingData>();
}

void SetOpticalFiberEtchingData(COpticalFiberEtchingData* pData)
{
    StoreRegistered(pData);
}

CSnomSettings* GetSnomSettings()
{
    return LoadRegistered<CSnomSettings>();
}

void SetSnomSettings(CSnomSettings* pSettings)
{
    StoreRegistered(pSettings);
}

CAttocubeSettings* GetAttocubeSettings()
{
    return LoadRegistered<CAttocubeSettings>();
}

void SetAttocubeSettings(CAttocubeSettings* pSettings)
{
    StoreRegistered(pSettings);
}

CFastSTMSettings* GetFastSTMSettings()
{
    return LoadRegistered<CFastSTMSettings>();
}

void SetFastSTMSettings(CFastSTMSettings* pSettings)
{
    StoreRegistered(pSettings);
}

CDynamicImpedanceData* GetDynamicImpedanceData()
{
    return LoadRegistered<CDynamicImpedanceData>();
}

void SetDynamicImpedanceData(CDynamicImpedanceData* pData)
{
    StoreRegistered(pData);
}

CElectrochemistryData* GetElectrochemistryData()
{
    return LoadRegistered<CElectrochemistryData>();
}

void SetElectrochemistryData(CElectrochemistryData* pData)
{
    StoreRegistered(pData);
}

CTipSafeSettings* GetTipSafeSettings()
{
    return LoadRegistered<CTipSafeSettings>();
}

void SetTipSafeSettings(CTipSafeSettings* pSettings)
{
    StoreRegistered(pSettings);
}

CDriftCorrectionSettings* GetDriftCorrectionSettings()
{
    return LoadRegistered<CDriftCorrectionSettings>();
}

void SetDriftCorrectionSettings(CDriftCorrectionSettings* pSettings)
{
    StoreRegistered(pSettings);
}

CGainsManager* GetGainsManager()
{
    return LoadRegistered<CGainsManager>();
}

void SetGainsManager(CGainsManager* pManager)
{
    StoreRegistered(pManager);
}

CScanningOffsets* GetScanningOffsets()
{
    return LoadRegistered<CScanningOffsets>();
}

void SetScanningOffsets(CScanningOffsets* pOffsets)
{
    StoreRegistered(pOffsets);
}

CRetraceSettings* GetRetraceSettings()
{
    return LoadRegistered<CRetraceSettings>();
}

void SetRetraceSettings(CRetraceSettings* pSettings)
{
    StoreRegistered(pSettings);
}

CPlaneScan* GetPlaneScan()
{
    return LoadRegistered<CPlaneScan>();
}

void SetPlaneScan(CPlaneScan* pPlaneScan)
{
    StoreRegistered(pPlaneScan);
}

CRearBNCData* GetRearBNCData()
{
    return LoadRegistered<CRearBNCData>();
}

void SetRearBNCData(CRearBNCData* pData)
{
    StoreRegistered(pData);
}

COmicronGains* GetOmicronGains()
{
    return LoadRegistered<COmicronGains>();
}

void SetOmicronGains(COmicronGains* pGains)
{
    StoreRegistered(pGains);
}

C3dModes* Get3dModes()
{
    return LoadRegistered<C3dModes>();
}

void Set3dModes(C3dModes* p3dModes)
{
    StoreRegistered(p3dModes);
}

CFastAcqModeSettings* GetFastAcqModeSettings()
{
    return LoadRegistered<CFastAcqModeSettings>();
}

void SetFastAcqModeSettings(CFastAcqModeSettings* pSettings)
{
    StoreRegistered(pSettings);
}

CNonLinearData* GetNonLinearData()
{
    return LoadRegistered<CNonLinearData>();
}

void SetNonLinearData(CNonLinearData* pData)
{
    StoreRegistered(pData);
}

double GetXOffset()
{
    const CScanningOffsets* pOffsets = GetScanningOffsets();
    return pOffsets ? pOffsets->GetXOffset() : 0.0;
}

double GetYOffset()
{
    const CScanningOffsets* pOffsets = GetScanningOffsets();
    return pOffsets ? pOffsets->GetYOffset() : 0.0;
}

C2ndFeedback* Get2ndFeedback(int iIndex)
{
    return LoadIndexed(s_tp2ndFeedback, iIndex);
}

void Set2ndFeedback(int iIndex, C2ndFeedback* pLoop)
{
    StoreIndexed(s_tp2ndFeedback, iIndex, pLoop);
}

int GetLithoCodeState()
{
    return s_iLithoCodeState.load(std::memory_order_acquire);
}

void SetLithoCodeState(int iState)
{
    s_iLithoCodeState.store(iState, std::memory_order_release);
}

HWND GetDialogDynamicSmallWindow(int iIndex)
{
    return LoadIndexed(s_thDialogDynamicSmall, iIndex);
}

void SetDialogDynamicSmallWindow(int iIndex, HWND hWnd)
{
    StoreIndexed(s_thDialogDynamicSmall, iIndex, hWnd);
}

HWND GetDialogFeedbackAuxiliarPageWindow(int iIndex)
{
    return LoadIndexed(s_thDialogFeedbackAuxiliarPage, iIndex);
}

void SetDialogFeedbackAuxiliarPageWindow(int iIndex, HWND hWnd)
{
    StoreIndexed(s_thDialogFeedbackAuxiliarPage, iIndex, hWnd);
}

HWND GetPositionXYPictureWindow()
{
    return s_hPositionXYPicture.load(std::memory_order_acquire);
}

void SetPositionXYPictureWindow(HWND hWnd)
{
    s_hPositionXYPicture.store(hWnd, std::memory_order_release);
}

C2ndFeedbackPage* GetDialogFeedbackAuxiliarPage(int iIndex)
{
    return LoadIndexed(s_tpDialogFeedbackAuxiliarPage, iIndex);
}

void SetDialogFeedbackAuxiliarPage(int iIndex, C2ndFeedbackPage* pPage)
{
    StoreIndexed(s_tpDialogFeedbackAuxiliarPage, iIndex, pPage);
}

CLongTimeZStabilizationData* GetLongTimeZStabilizationData()
{
    return LoadRegistered<CLongTimeZStabilizationData>();
}

void SetLongTimeZStabilizationData(CLongTimeZStabilizationData* pData)
{
    StoreRegistered(pData);
}

CFeedbackXY* GetFeedbackXY()
{
    const CDADoc* pDoc = GetDADoc();
    return pDoc ? pDoc->m_pFeedbackXY.get() : nullptr;
}

CThermoVoltageSettings* GetThermoVoltageSettings()
{
    const CDADoc* pDoc = GetDADoc();
    return pDoc ? pDoc->m_pThermoVoltageSettings : nullptr;
}

CFeedbackZScanner* GetFeedbackZScanner()
{
    const CDADoc* pDoc = GetDADoc();
    return pDoc ? pDoc->GetFeedbackZScanner() : nullptr;
}

CFeedbackBarInterface* GetFeedbackBarInterface()
{
    return LoadRegistered<CFeedbackBarInterface>();
}

void SetFeedbackBarInterface(CFeedbackBarInterface* pBar)
{
    StoreRegistered(pBar);
}

CForceClampSettings* GetForceClampSettings()
{
    return LoadRegistered<CForceClampSettings>();
}

void SetForceClampSettings(CForceClampSettings* pSettings)
{
    StoreRegistered(pSettings);
}

CWizardDAData* GetWizardDAData()
{
    return LoadRegistered<CWizardDAData>();
}

void SetWizardDAData(CWizardDAData* pData)
{
    StoreRegistered(pData);
}

const WizardDADataFactory_t* GetWizardDADataFactory()
{
    return LoadRegistered<const WizardDADataFactory_t>();
}

void SetWizardDADataFactory(const WizardDADataFactory_t* pFactory)
{
    StoreRegistered(pFactory);
}

CZoomPreviewSettings* GetZoomPreviewSettings()
{
    return LoadRegistered<CZoomPreviewSettings>();
}

void SetZoomPreviewSettings(CZoomPreviewSettings* pSettings)
{
    StoreRegistered(pSettings);
}
