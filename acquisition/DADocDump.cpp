#include <initializer_list>
#include <utility>

#include "acquisition/2ndFeedback.h"
#include "acquisition/3dModes.h"
#include "acquisition/DADoc.h"
#include "acquisition/FastAcqModeSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/ThreadDSP.h"
#include "foundation/Dump.h"

void CDADoc::Dump(CDump* pDump, const CString& strParent) const
{
    if (!pDump)
        return;
    int index = 1;
    const auto Pointer = [&](const char* pszName, const void* pPointer)
    {
        pDump->WriteMember(strParent, index, pszName,
                           [&] { pDump->DumpPointerValue(strParent, index++, pszName, pPointer); });
    };
    const auto Pointers = [&](std::initializer_list<std::pair<const char*, const void*>> members)
    {
        for (const auto& [pszName, pPointer] : members)
            Pointer(pszName, pPointer);
    };
    const auto Array = [&](const char* pszName, auto* const* ppElements, int iSize)
    {
        pDump->DumpPointerArray(strParent, index, pszName, ppElements, iSize, DUMP_ICON_ARRAY,
                                [&](int i) -> const void* { return ppElements[i]; });
    };
    const auto Object = [&](const char* pszName, const char* pszClassName, auto* pObject)
    {
        pDump->WriteMember(strParent, index, pszName,
                           [&] { pDump->DumpObject(strParent, index, pszName, pszClassName, pObject); });
    };

    Pointers({{"m_pPositionBackgroundImage", m_pPositionBackgroundImage.get()},
              {"m_pTopo", m_pTopo.get()},
              {"m_pValues", m_pValues.get()},
              {"m_pFeedback", m_pFeedback.get()}});
    Object("m_pMicro", "CMicro", m_pMicro.get());
    // The mailbox has no members of its own to show.
    pDump->WriteMember(strParent, index, "m_pDPRam",
                       [&]
                       {
                           pDump->DumpPointer(strParent, index++, "m_pDPRam (CDPRam)", m_pDPRam.get(),
                                              nullptr, TRUE, DUMP_ICON_OBJECT,
                                              m_pDPRam ? 0 : DUMP_COLOR_NULL);
                       });
    Object("m_pThreadDSP", "CThreadDSP", m_pThreadDSP.get());
    Pointers({{"m_pSavingOptions", m_pSavingOptions.get()},
              {"m_pRampInSpectroscopyImagingDocFwd", m_pRampInSpectroscopyImagingDocFwd},
              {"m_pRampInSpectroscopyImagingDocBwd", m_pRampInSpectroscopyImagingDocBwd},
              {"m_pGainsManager", m_pGainsManager.get()}});
    pDump->WriteMember(strParent, index, "m_hDD",
                       [&] { pDump->DumpHandle(strParent, index++, "m_hDD", m_hDD); });
    Pointers({{"m_pTessarelDigitalSignals", m_pTessarelDigitalSignals}, {"m_pPio", m_pPio.get()}});
    C2ndFeedback* tp2ndFeedback[DADOC_2ND_FEEDBACKS];
    for (int i = 0; i < DADOC_2ND_FEEDBACKS; ++i)
        tp2ndFeedback[i] = m_tp2ndFeedback[i].get();
    Array("m_tp2ndFeedback", tp2ndFeedback, DADOC_2ND_FEEDBACKS);
    Pointers({{"m_pFeedbackXY", m_pFeedbackXY.get()},
              {"m_pFeedbackZScanner", m_pFeedbackZScanner.get()},
              {"m_p3dModes", m_p3dModes.get()},
              {"m_pPlaneScan", m_pPlaneScan},
              {"m_pMotor", m_pMotor.get()},
              {"m_pScanOptions", m_pScanOptions.get()},
              {"m_pRetraceSettings", m_pRetraceSettings.get()},
              {"m_pJumpingSettings", m_pJumpingSettings.get()},
              {"m_pComments", m_pComments.get()},
              {"m_pSnomSettings", m_pSnomSettings.get()},
              {"m_pMFMSettings", m_pMFMSettings.get()},
              {"m_pForceClampSettings", m_pForceClampSettings},
              {"m_pAtomTrackingData", m_pAtomTrackingData.get()},
              {"m_pDynamicImpedanceData", m_pDynamicImpedanceData.get()},
              {"m_pLongTimeZStabilizationData", m_pLongTimeZStabilizationData},
              {"m_pWizardDAData", m_pWizardDAData},
              {"m_pPhotodiodeData", m_pPhotodiodeData},
              {"m_pDigitalGainsAndOffsetsData", m_pDigitalGainsAndOffsetsData.get()},
              {"m_pExternalScannerSettings", m_pExternalScannerSettings.get()},
              {"m_pScanningOffsets", m_pScanningOffsets.get()},
              {"m_pTipSafeSettings", m_pTipSafeSettings},
              {"m_pFastAcqModeSettings", m_pFastAcqModeSettings.get()},
              {"m_pZoomPreviewSettings", m_pZoomPreviewSettings.get()},
              {"m_pThermoVoltageSettings", m_pThermoVoltageSettings},
              {"m_pRemoteControlSettings", m_pRemoteControlSettings},
              {"m_pAttocubeSettings", m_pAttocubeSettings.get()},
              {"m_pChannelsViewerManager", m_pChannelsViewerManager.get()},
              {"m_pManipulationSettings", m_pManipulationSettings.get()},
              {"m_pOmicronGains", m_pOmicronGains},
              {"m_p2ndHeadSettings", m_p2ndHeadSettings.get()},
              {"m_pIVVariableGainSettings", m_pIVVariableGainSettings.get()},
              {"m_pChannelsManagerInput", m_pChannelsManagerInput.get()},
              {"m_pChannelsManagerOutput", m_pChannelsManagerOutput.get()},
              {"m_pInterferometerSettings", m_pInterferometerSettings},
              {"m_pFastSTMSettings", m_pFastSTMSettings.get()},
              {"m_pSpectroscopyImagingSettings", m_pSpectroscopyImagingSettings.get()}});
    Array("m_tpActiveLever", m_tpActiveLever, DADOC_ACTIVE_LEVERS);
    Pointers({{"m_pRemoteControlThreadCommands", m_pRemoteControlThreadCommands},
              {"m_pRemoteControlThreadNotifications", m_pRemoteControlThreadNotifications},
              {"m_pFZDAData", m_pFZDAData.get()},
              {"m_pIZDAData", m_pIZDAData.get()},
              {"m_pIVDAData", m_pIVDAData.get()},
              {"m_pZVDAData", m_pZVDAData.get()},
              {"m_pGCDAData", m_pGCDAData.get()},
              {"m_pFZSavingOptions", m_pFZSavingOptions.get()},
              {"m_pIZSavingOptions", m_pIZSavingOptions.get()},
              {"m_pIVSavingOptions", m_pIVSavingOptions.get()},
              {"m_pZVSavingOptions", m_pZVSavingOptions.get()},
              {"m_pGCSavingOptions", m_pGCSavingOptions.get()},
              {"m_pForceCaliData", m_pForceCaliData},
              {"m_pOpticalFiberEtchingData", m_pOpticalFiberEtchingData},
              {"m_pPolinomioNL", m_pPolinomioNL},
              {"m_pMovieAcquisitionData", m_pMovieAcquisitionData},
              {"m_pNonLinearData", m_pNonLinearData.get()},
              {"m_pDriftCorrectionSettings", m_pDriftCorrectionSettings.get()},
              {"m_pElectrochemistryData", m_pElectrochemistryData},
              {"m_pEFMData", m_pEFMData.get()},
              {"m_pChannelsVirtualData", m_pChannelsVirtualData.get()},
              {"m_pRearBNCData", m_pRearBNCData},
              {"m_pRemoteNotificationManager", m_pRemoteNotificationManager},
              {"m_pZoltSolutionsTM", m_pZoltSolutionsTM}});
    Array("m_ppDataFwd", m_ppDataFwd, DADOC_DATA_INDICES);
    Array("m_ppDataBck", m_ppDataBck, DADOC_DATA_INDICES);
}
