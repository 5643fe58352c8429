#include "console/ScanConditions.h"

#include "acquisition/3dModes.h"
#include "acquisition/DADoc.h"
#include "acquisition/DriftCorrectionSettings.h"
#include "acquisition/FastAcqModeSettings.h"
#include "acquisition/Feedback.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/SpectroscopyImagingSettings.h"
#include "acquisition/ThermoVoltageSettings.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/Topo.h"
#include "acquisition/ZoomPreviewSettings.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "console/PositionView.h"
#include "devices/Electronics.h"
#include "shell/SystemCondition.h"

namespace
{
struct ScanCondition_t
{
    int nID;
    const char* pszDescription;
    bool (*pfnHolds)();
};

constexpr ScanCondition_t SCAN_CONDITIONS[] = {
    {3, "3d Modes cannot be active.",
     []
     {
         const C3dModes* p3dModes = Get3dModes();
         return !p3dModes || !p3dModes->IsActive();
     }},
    {216, "Thermovoltage cannot be active",
     []
     {
         const CDADoc* pDoc = GetDADoc();
         return !pDoc || !pDoc->m_pThermoVoltageSettings || !pDoc->m_pThermoVoltageSettings->IsActive();
     }},
    // The acquisition has no approach window of its own yet: it cannot be open.
    {42, "Approach dialog cannot be opened.", [] { return GetMainDAFrame() != nullptr; }},
    // Normal force is primary 1, on a head other than STM.
    {144, "Feedback channel must be Normal force.",
     []
     {
         const CFeedback* pFeedback = GetFeedback();
         const CHeadSettings* pHead = GetHeadSettings();
         return pFeedback && pFeedback->GetChannelNumber() == 1 && pHead && !pHead->IsSTM();
     }},
    // Of the spectroscopy-imaging modes only CITS leaves the scan lines to the scan options.
    {213, "General Spectroscopy Imaging mode cannot be active.",
     []
     {
         const CSpectroscopyImagingSettings* pSettings = GetSpectroscopyImagingSettings();
         const CThreadDSP* pThread = GetThreadDSP();
         return pSettings && !(pThread && pThread->m_bSpectroscopyImagingMode &&
                               pSettings->GetScanningMode() != CSpectroscopyImagingSettings::MODE_CITS);
     }},
    {141, "Falx Scan cannot be active.",
     []
     {
         const CFastAcqModeSettings* pSettings = GetFastAcqModeSettings();
         return !pSettings || !pSettings->IsActive();
     }},
    {146, "Feedback parameters auto-adjust cannot be in progress",
     []
     {
         const CFeedback* pFeedback = GetFeedback();
         return !pFeedback || !pFeedback->m_bPISearching;
     }},
    {145, "Feedback must be closed.",
     []
     {
         const CFeedback* pFeedback = GetFeedback();
         return pFeedback && pFeedback->IsOn();
     }},
    {163, "Secure must be active.",
     []
     {
         const CMicro* pMicro = GetMicro();
         return pMicro && pMicro->IsWithdrawing();
     }},
    {168, "Jumping mode plus cannot be active.",
     []
     {
         const CScanOptions* pOptions = GetScanOptions();
         return pOptions && !pOptions->m_bJumpingMode;
     }},
    {184, "Non linear correction must be active.",
     []
     {
         const CScanOptions* pOptions = GetScanOptions();
         return pOptions && pOptions->m_bNonLinearCorrection;
     }},
    {186, "Normal Force Offset Correction must be active.",
     []
     {
         const CScanOptions* pOptions = GetScanOptions();
         return pOptions && pOptions->m_bNormalForceOffsetCorrection;
     }},
    // A suspended continuous correction still holds the offsets.
    {187, "Drift Correction cannot be active.",
     []
     {
         const CDriftCorrectionSettings* pDrift = GetDriftCorrectionSettings();
         return !pDrift || (!pDrift->m_bDiscrete && !pDrift->m_bContinuousXY &&
                            pDrift->m_iType != CDriftCorrectionSettings::SUSPENDED);
     }},
    {221, "The Z offset correction cannot be active.",
     []
     {
         const CDriftCorrectionSettings* pDrift = GetDriftCorrectionSettings();
         return !pDrift ||
                (!pDrift->m_bContinuousZ && pDrift->m_iTypeZ != CDriftCorrectionSettings::SUSPENDED);
     }},
    {222, "Auto Show Zoom Preview must be active.",
     []
     {
         const CZoomPreviewSettings* pSettings = GetZoomPreviewSettings();
         return pSettings && pSettings->m_bAutoShow;
     }},
    {207, "Scanning size cannot be zero.",
     []
     {
         const CTopo* pTopo = GetTopo();
         return pTopo && pTopo->GetSize() != 0.0;
     }},
    {202, "Retrace mode must be active.",
     []
     {
         const CScanOptions* pOptions = GetScanOptions();
         return pOptions && pOptions->m_bRetraceMode;
     }},
    {203, "Retrace mode cannot be active.",
     []
     {
         const CScanOptions* pOptions = GetScanOptions();
         return pOptions && !pOptions->m_bRetraceMode;
     }},
    {205, "Scanning cannot be paused",
     []
     {
         const CMicro* pMicro = GetMicro();
         return pMicro && !pMicro->m_bAcquisitionStopped;
     }},
    {206, "Scanning must be paused.",
     []
     {
         const CMicro* pMicro = GetMicro();
         return pMicro && pMicro->m_bAcquisitionStopped;
     }},
    {212, "Smooth must be active.",
     []
     {
         const CTopo* pTopo = GetTopo();
         return pTopo && pTopo->m_bSmooth;
     }},
    {214, "A standard Z piezo (-150 V -> +150 V) must be used.",
     []
     {
         const CPiezoSettings* pPiezo = GetActivePiezoSettings();
         return GetTopoDlgBar() && pPiezo && pPiezo->IsZFullRange();
     }},
    {219, "Y Scan must be active.",
     []
     {
         const CTopo* pTopo = GetTopo();
         return pTopo && pTopo->m_bYScan;
     }},
    {220, "The Z gain cannot be at maximum.",
     []
     {
         const CTopo* pTopo = GetTopo();
         const CElectronics* pUnit = GetElectronics();
         return pTopo && pUnit && pTopo->GetZGain(false) < pUnit->GetMaxZGainValue();
     }},
    {105, "XY Drift continuous correction cannot be activated.",
     []
     {
         const CDriftCorrectionSettings* pDrift = GetDriftCorrectionSettings();
         return !pDrift || !pDrift->m_bContinuousXY;
     }},
    {106, "XY Drift discrete correction cannot be activated.",
     []
     {
         const CDriftCorrectionSettings* pDrift = GetDriftCorrectionSettings();
         return !pDrift || !pDrift->m_bDiscrete;
     }},
    {107, "Z Drift continuous correction cannot be activated.",
     []
     {
         const CDriftCorrectionSettings* pDrift = GetDriftCorrectionSettings();
         return pDrift && !pDrift->m_bContinuousZ;
     }},
    {108, "Z Drift discrete correction cannot be activated.",
     []
     {
         const CDriftCorrectionSettings* pDrift = GetDriftCorrectionSettings();
         return pDrift && !pDrift->m_bAutoZOffsetCorrection;
     }},
    {179, "Movie acquisition cannot be active.",
     []
     {
         const CMainDAFrame* pFrame = GetMainDAFrame();
         return !pFrame || !pFrame->m_pDialogMovieAcquisitionInProgress;
     }},
    {200, "Background Image must be shown in Position Window",
     []
     {
         const CMainDAFrame* pFrame = GetMainDAFrame();
         return pFrame && pFrame->m_pPositionView && pFrame->m_pPositionView->IsBackgroundImageShown();
     }},
    {224, "Auxiliar Z scanner mode cannot be active",
     []
     {
         const CPiezoSettings* pPiezo = GetActivePiezoSettings();
         return pPiezo && pPiezo->GetAuxZScannerMode() != AUX_Z_SCANNER_AUXILIARY;
     }},
};
} // namespace

void RegisterScanConditions()
{
    for (const ScanCondition_t& condition : SCAN_CONDITIONS)
        CSystemCondition::Register(
            condition.nID, [condition] { return condition.pfnHolds() ? TRUE : FALSE; },
            condition.pszDescription);
}
