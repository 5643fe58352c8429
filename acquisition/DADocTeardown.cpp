#include "acquisition/2ndFeedback.h"
#include "acquisition/2ndHeadSettings.h"
#include "acquisition/3dModes.h"
#include "acquisition/AcquisitionChannelListSource.h"
#include "acquisition/AcquisitionFace.h"
#include "acquisition/ActiveLever.h"
#include "acquisition/ApproachMotor.h"
#include "acquisition/AtomTrackingData.h"
#include "acquisition/AttocubeSettings.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/ChannelsVirtualData.h"
#include "acquisition/CurveAccessors.h"
#include "acquisition/CurveSetCounter.h"
#include "acquisition/DADoc.h"
#include "acquisition/DigitalGainsAndOffsets.h"
#include "acquisition/DriftCorrectionSettings.h"
#include "acquisition/DynamicImpedanceData.h"
#include "acquisition/EFMData.h"
#include "acquisition/ElectrochemistryData.h"
#include "acquisition/ExternalScanSettings.h"
#include "acquisition/FZDAData.h"
#include "acquisition/FZSavingOptions.h"
#include "acquisition/FastAcqModeSettings.h"
#include "acquisition/FastSTMSettings.h"
#include "acquisition/Feedback.h"
#include "acquisition/ForceCaliData.h"
#include "acquisition/ForceClampSettings.h"
#include "acquisition/GainsManager.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/IVVariableGainSettings.h"
#include "acquisition/InterferometerSettings.h"
#include "acquisition/JumpingSettings.h"
#include "acquisition/LongTimeZStabilizationData.h"
#include "acquisition/MFMSettings.h"
#include "acquisition/ManipulationSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/MovieAcquisitionData.h"
#include "acquisition/OmicronGains.h"
#include "acquisition/OpticalFiberEtchingData.h"
#include "acquisition/PhotodiodeData.h"
#include "acquisition/PiezoresponseSettings.h"
#include "acquisition/Pio.h"
#include "acquisition/PlaneScan.h"
#include "acquisition/RearBNCData.h"
#include "acquisition/RemoteControlServices.h"
#include "acquisition/SavingOptions.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/ScanningOffsets.h"
#include "acquisition/SnomSettings.h"
#include "acquisition/SpectroscopyImagingSettings.h"
#include "acquisition/ThermoVoltageSettings.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/TipSafeSettings.h"
#include "acquisition/Topo.h"
#include "acquisition/Values.h"
#include "acquisition/ZoomPreviewSettings.h"
#include "data/EnvironmentReadings.h"
#include "data/ImageSTMAcquired.h"
#include "data/ImageSTMTrans.h"
#include "devices/CommonLockIn.h"
#include "devices/Electronics.h"
#include "devices/SerialDeviceManager.h"
#include "devices/SlotsManager.h"
#include "devices/TessarelDigitalSignals.h"
#include "devices/ZoltSolutionsTM.h"
#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "foundation/Logger.h"

namespace
{
// The member null first, then its object deleted: whoever still reaches the document finds null.
template <class T> void DeleteAndNull(T*& pMember)
{
    T* pObject = pMember;
    pMember = nullptr;
    delete pObject;
}
} // namespace

void CDADoc::DeleteCurveObjects()
{
    if (GetAcquiredCurvesCounter() == m_pCurveSetCounter.get())
        SetAcquiredCurvesCounter(nullptr);
    m_pCurveSetCounter.reset();
    for (int iKind = 0; iKind < CURVE_KIND_COUNT; ++iKind)
    {
        std::unique_ptr<CFZSavingOptions>& pOptions = *CurveMembers(iKind).second;
        if (GetCurveSavingOptions(iKind) == pOptions.get())
            SetCurveSavingOptions(iKind, nullptr);
        pOptions.reset();
    }
    for (int iKind = 0; iKind < CURVE_KIND_COUNT; ++iKind)
    {
        std::unique_ptr<CFZDAData>& pData = *CurveMembers(iKind).first;
        if (GetCurveDAData(iKind) == pData.get())
            SetCurveDAData(iKind, nullptr);
        pData.reset();
    }
}

CDADoc::~CDADoc()
{
    // Every worker ends before anything goes; the wait is bounded, and a thread that does not
    // end is kept with what it uses.
    if (m_pThreadDSP && !m_pThreadDSP->IsStopped())
    {
        ClearRegistration(m_pThreadDSP.get(), GetThreadDSP, SetThreadDSP);
        if (!CCommonThread::EndAndDelete(m_pThreadDSP.release()))
            LogMessage("[CDADoc::~CDADoc] The DSP thread did not end; it is kept");
    }
    DeleteRemoteControlObjects(this);
    if (m_pWizardDAData)
    {
        ClearRegistration(m_pWizardDAData, GetWizardDAData, SetWizardDAData);
        m_pfnDeleteWizardDAData(m_pWizardDAData);
        m_pWizardDAData = nullptr;
    }

    // The images and their data before any hardware object.
    for (int i = 0; i < DADOC_DATA_INDICES; ++i)
    {
        DeleteAndNull(m_ppDataFwd[i]);
        DeleteAndNull(m_ppDataBck[i]);
    }
    RemoveAllSpectroscopyImagingSets();
    if (CSerialDeviceManager* pSerialDevices = GetSerialDeviceManager())
    {
        pSerialDevices->DeleteDevice(SERIAL_DEVICE_MINICHILLER);
        pSerialDevices->DeleteDevice(SERIAL_DEVICE_CAL9500);
    }

    // Only a document that started the board (and so made its mailbox) or the control unit shuts
    // it down; one that only holds images leaves them alone. The outputs go to rest and the
    // board's program ends while the board, its mailbox and the outputs object still exist.
    const bool bStartedDsp = m_pDPRam != nullptr;
    if (m_pPio)
        m_pPio->ResetOutputs();
    if (CDsp* pDsp = GetDsp(); pDsp && bStartedDsp)
        pDsp->TerminateDsp();

    UnregisterAndDelete(m_p3dModes, Get3dModes, Set3dModes);
    UnregisterAndDelete(m_pZoomPreviewSettings, GetZoomPreviewSettings, SetZoomPreviewSettings);
    UnregisterAndDelete(m_pFastAcqModeSettings, GetFastAcqModeSettings, SetFastAcqModeSettings);
    UnregisterAndDelete(m_pMicro, GetMicro, SetMicro);
    UnregisterAndDelete(m_pTessarelDigitalSignals, GetTessarelDigitalSignals, SetTessarelDigitalSignals);
    UnregisterAndDelete(m_pInterferometerSettings, GetInterferometerSettings, SetInterferometerSettings);
    UnregisterAndDelete(m_pForceCaliData, GetForceCaliData, SetForceCaliData);
    for (CActiveLever*& pLever : m_tpActiveLever)
    {
        delete pLever;
        pLever = nullptr;
    }
    // A motion of the engine stops before the engine and the control unit go.
    UnregisterAndDelete(m_pMotor, ::GetMotor, SetMotor);
    UnregisterAndDelete(m_pTopo, GetTopo, SetTopo);
    UnregisterAndDelete(m_pPlaneScan, GetPlaneScan, SetPlaneScan);
    UnregisterAndDelete(m_pRearBNCData, GetRearBNCData, SetRearBNCData);
    UnregisterAndDelete(m_pOmicronGains, GetOmicronGains, SetOmicronGains);
    SetEnvironmentReadingsSource(nullptr);
    // The monitor's polling ends with it, before the slots it reads go.
    UnregisterAndDelete(m_pZoltSolutionsTM, GetZoltSolutionsTM, SetZoltSolutionsTM);
    UnregisterAndDelete(m_pSlotsManager, GetSlotsManager, SetSlotsManager);
    // The lock-ins and their PLLs save their settings now; deleted later with the control unit,
    // the lock-ins find their PLLs gone and do not write them again.
    for (int i = 0; i < ELECTRONICS_MAX_LOCK_INS; ++i)
        if (CCommonLockIn* pLockIn = GetLockIn(i))
            pLockIn->DeletePLL();
    UnregisterAndDelete(m_pDriftCorrectionSettings, GetDriftCorrectionSettings, SetDriftCorrectionSettings);
    m_pComments.reset();
    DeleteAndNull(m_pPhotodiodeData);
    // Before the output channels, whose names it writes back.
    DeleteAndNull(m_pThermoVoltageSettings);
    // Before the channels, whose reverse flags it writes back.
    m_pValues.reset();
    UnregisterAndDelete(m_pAtomTrackingData, GetAtomTrackingData, SetAtomTrackingData);
    UnregisterAndDelete(m_pScanningOffsets, GetScanningOffsets, SetScanningOffsets);
    UnregisterAndDelete(m_pGainsManager, GetGainsManager, SetGainsManager);
    m_pChannelsViewerManager.reset();
    UnregisterAndDelete(m_pManipulationSettings, GetManipulationSettings, SetManipulationSettings);
    UnregisterAndDelete(m_pIVVariableGainSettings, GetIVVariableGainSettings, SetIVVariableGainSettings);
    m_pSpectroscopyImagingSettings.reset();
    DeleteAndNull(m_pMovieAcquisitionData);
    UnregisterAndDelete(m_pSavingOptions, GetSavingOptions, SetSavingOptions);
    UnregisterAndDelete(m_pFeedback, GetFeedback, SetFeedback);
    UnregisterAndDelete(m_pEFMData, GetEFMData, SetEFMData);
    UnregisterAndDelete(m_pJumpingSettings, GetJumpingSettings, SetJumpingSettings);
    UnregisterAndDelete(m_pSnomSettings, GetSnomSettings, SetSnomSettings);
    UnregisterAndDelete(m_pOpticalFiberEtchingData, GetOpticalFiberEtchingData, SetOpticalFiberEtchingData);
    UnregisterAndDelete(m_pAttocubeSettings, GetAttocubeSettings, SetAttocubeSettings);
    UnregisterAndDelete(m_pFastSTMSettings, GetFastSTMSettings, SetFastSTMSettings);
    UnregisterAndDelete(m_pDynamicImpedanceData, GetDynamicImpedanceData, SetDynamicImpedanceData);
    UnregisterAndDelete(m_pMFMSettings, GetMFMSettings, SetMFMSettings);
    UnregisterAndDelete(m_pPiezoresponseSettings, GetPiezoresponseSettings, SetPiezoresponseSettings);
    UnregisterAndDelete(m_pExternalScannerSettings, GetExternalScannerSettings, SetExternalScannerSettings);
    UnregisterAndDelete(m_pElectrochemistryData, GetElectrochemistryData, SetElectrochemistryData);
    m_pChannelsVirtualData.reset();
    UnregisterAndDelete(m_pTipSafeSettings, GetTipSafeSettings, SetTipSafeSettings);
    UnregisterAndDelete(m_pForceClampSettings, GetForceClampSettings, SetForceClampSettings);
    UnregisterAndDelete(m_pLongTimeZStabilizationData, GetLongTimeZStabilizationData,
                        SetLongTimeZStabilizationData);
    for (int i = 0; i < DADOC_2ND_FEEDBACKS; ++i)
    {
        if (m_tp2ndFeedback[i] && Get2ndFeedback(i) == m_tp2ndFeedback[i].get())
            Set2ndFeedback(i, nullptr);
        m_tp2ndFeedback[i].reset();
    }
    m_pFeedbackXY.reset();
    m_pFeedbackZScanner.reset();
    UnregisterAndDelete(m_pRetraceSettings, GetRetraceSettings, SetRetraceSettings);
    UnregisterAndDelete(m_pNonLinearData, GetNonLinearData, SetNonLinearData);
    UnregisterAndDelete(m_pScanOptions, GetScanOptions, SetScanOptions);
    if (m_pDigitalGainsAndOffsetsData)
        WriteDigitalGainsAndOffsets(*m_pDigitalGainsAndOffsetsData);
    m_pDigitalGainsAndOffsetsData.reset();
    // The curve views still name input channels, which go next.
    DeleteCurveObjects();
    // No list asks for the channels any more.
    if (GetChannelListSource() == GetDocumentChannelListSource())
        SetChannelListSource(nullptr);
    // Only a document whose acquisition loaded the channel files writes them back.
    for (CChannelsManager* pManager : {static_cast<CChannelsManager*>(m_pChannelsManagerInput.get()),
                                       static_cast<CChannelsManager*>(m_pChannelsManagerOutput.get())})
        if (pManager && m_bChannelsLoaded)
            pManager->SaveAndRelease();
    m_pChannelsManagerInput.reset();
    m_pChannelsManagerOutput.reset();

    // The control unit's switches open before the frame deletes it, then the board object.
    if (CElectronics* pUnit = GetElectronics(); pUnit && m_bElectronicsStarted)
    {
        pUnit->SetBiasSwitch(false);
        pUnit->SetLaser(false, false, false);
        pUnit->ShowShutdownText();
        pUnit->Close();
    }
    if (CAcquisitionFace* pFace = GetAcquisitionFace())
    {
        if (m_bElectronicsStarted)
            pFace->DeleteElectronics();
        if (bStartedDsp)
            pFace->DeleteDsp();
    }

    UnregisterAndDelete(m_pPio, GetPio, SetPio);
    UnregisterAndDelete(m_pDPRam, GetDPRam, SetDPRam);
    UnregisterAndDelete(m_pThreadDSP, GetThreadDSP, SetThreadDSP);
    m_pPositionBackgroundImage.reset();
    ClearRegistration(this, GetDADoc, SetDADoc);
}
