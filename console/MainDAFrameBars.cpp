#include <algorithm>
#include <new>

#include "acquisition/DADoc.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/IVVariableGainSettings.h"
#include "console/AcquisitionBarMakers.h"
#include "modes/calibration/DialogIVVariableGainSettingsDLPCA_200.h"
#include "modes/calibration/DialogIVVariableGainSettingsKorvane.h"
#include "modes/calibration/DialogIVVariableGainSettingsTolvex.h"
#include "modes/calibration/DialogInterferometerSettings.h"
#include "modes/calibration/DialogNonLinearSettings.h"
#include "modes/calibration/IVGainBarSteps.h"
#include "modes/wizard/DialogWizardDA.h"

#include "console/DialogAmpliqHighVoltageFilters.h"
#include "console/DialogCAL9500.h"
#include "console/DialogCommentsAcquisition.h"
#include "console/DialogDigitalGainsAndOffsets.h"
#include "console/DialogElectrochemistry.h"
#include "console/DialogEnvironment.h"
#include "console/DialogExternalScanSettings.h"
#include "console/DialogFanControl.h"
#include "console/DialogFastSTMSettings.h"
#include "console/DialogFeedback.h"
#include "console/DialogFeedbackAuxiliar.h"
#include "console/DialogFeedbackXY.h"
#include "console/DialogFeedbackZScanner.h"
#include "console/DialogGenericTestParameters.h"
#include "console/DialogHighVoltageFilters.h"
#include "console/DialogInputChannels.h"
#include "console/DialogJumping.h"
#include "console/DialogMinichiller.h"
#include "console/DialogOmicronGains.h"
#include "console/DialogPiezoresponse.h"
#include "console/DialogPlaneScan.h"
#include "console/DialogRearBNC.h"
#include "console/DialogRetrace.h"
#include "console/DialogScanOptions.h"
#include "console/DialogScanningGains.h"
#include "console/DialogSnomSettings.h"
#include "console/DialogViewerSettings.h"
#include "console/DialogZoltSolutionsTM.h"
#include "console/MainDAFrame.h"
#include "console/TopoDlgBar.h"
#include "console/ValuesDlgBar.h"
#include "devices/CAL9500.h"
#include "devices/Electronics.h"
#include "devices/EnvironmentData.h"
#include "devices/SerialDeviceManager.h"
#include "devices/SlotsManager.h"
#include "devices/ZoltSolutionsTM.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/ControlBar.h"
#include "platform/ui/MessageBox.h"
#include "remote/DialogNanoManipulator.h"
#include "remote/DialogRemoteControlSettings.h"
#include "resources/Resource.h"
#include "spectroscopy/DialogCITSSettings.h"
#include "spectroscopy/DialogSpectroscopyImagingSettings.h"

namespace
{
constexpr const char* BAR_FAILED_TEXT = "Fatal error: Failed create dialog bar";
// How long the frame's tooltip shows over a bar.
constexpr int BAR_TOOLTIP_MS = 5000;
} // namespace

BOOL CMainDAFrame::CreateAndDockDialogBar(CZoltDialogBar* pBar, UINT nIDTemplate)
{
    if (!pBar)
        return FALSE;
    if (!pBar->Create(this, nIDTemplate, CBRS_LEFT | CBRS_FLYBY, nIDTemplate))
    {
        LogMessage("[CMainDAFrame::CreateAndDockDialogBar] The bar of template %u was not made", nIDTemplate);
        delete pBar;
        ShowMessageBox(BAR_FAILED_TEXT, MB_ICONERROR);
        return FALSE;
    }
    {
        std::lock_guard<std::mutex> lock(m_mxDialogBars);
        m_arrayDialogBar.Add(pBar);
    }
    pBar->ShowBar(FALSE, false);
    pBar->InitToolTips();
    pBar->EnableDocking(CBRS_ALIGN_LEFT);
    AddToolTipForWindow(pBar, nIDTemplate, CString(), BAR_TOOLTIP_MS, 0, nullptr, 0);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(pBar);
    pBar->ShowBar(FALSE, false);
    return TRUE;
}

template <typename T, typename Make>
BOOL CMainDAFrame::CreateDialogBarWith(T*& pMember, Make make, UINT nIDTemplate)
{
    if (pMember)
        return FALSE;
    T* pBar = make();
    if (!CreateAndDockDialogBar(pBar, nIDTemplate))
        return FALSE;
    pMember = pBar;
    return TRUE;
}

template <typename T> BOOL CMainDAFrame::CreateDialogBar(T*& pMember, UINT nIDTemplate)
{
    return CreateDialogBarWith(
        pMember, [] { return new (std::nothrow) T; }, nIDTemplate);
}

BOOL CMainDAFrame::CreateDialogDynamicSmall(int iIndex)
{
    if (iIndex < 0 || iIndex >= LOCK_IN_PANELS || m_ppDialogDynamicSmall[iIndex])
        return FALSE;
    const AcquisitionBarMakers_t* pMakers = GetAcquisitionBarMakers();
    if (!pMakers || !pMakers->pfnMakeDialogDynamicSmall)
    {
        LogMessage("[CMainDAFrame::CreateDialogDynamicSmall] No bar of lock-in board %d yet", iIndex);
        return TRUE;
    }
    return CreateDialogBarWith(
        m_ppDialogDynamicSmall[iIndex], [&] { return pMakers->pfnMakeDialogDynamicSmall(iIndex); },
        LOCK_IN_BAR_ID);
}

namespace
{
// What a row of the bars' table did: a bar it need not make and a bar without maker let the
// start go on.
enum eBarResult
{
    BAR_MADE,
    BAR_NOT_WANTED,
    BAR_NO_MAKER,
    BAR_FAILED
};

eBarResult Made(BOOL bMade)
{
    return bMade ? BAR_MADE : BAR_FAILED;
}

// A bar of a class of the face's own.
template <auto pMember, UINT nIDTemplate> eBarResult Own(CMainDAFrame& frame)
{
    return Made(frame.CreateDialogBar(frame.*pMember, nIDTemplate));
}

// A bar of a class of the face's own that the frame keeps as a plain bar.
template <CZoltDialogBar* CMainDAFrame::*pMember, typename TBar, UINT nIDTemplate>
eBarResult OwnAsBar(CMainDAFrame& frame)
{
    return Made(frame.CreateDialogBarWith(
        frame.*pMember, []() -> CZoltDialogBar* { return new (std::nothrow) TBar; }, nIDTemplate));
}

// A bar of a registered maker: a second start while the bar exists still fails.
template <CZoltDialogBar* CMainDAFrame::*pMember, AcquisitionBarMaker AcquisitionBarMakers_t::*pMaker,
          UINT nIDTemplate>
eBarResult Registered(CMainDAFrame& frame)
{
    if (frame.*pMember)
        return BAR_FAILED;
    const AcquisitionBarMakers_t* pMakers = GetAcquisitionBarMakers();
    const AcquisitionBarMaker pfnMake = pMakers ? pMakers->*pMaker : nullptr;
    if (!pfnMake)
        return BAR_NO_MAKER;
    return Made(frame.CreateDialogBarWith(frame.*pMember, pfnMake, nIDTemplate));
}

using F = CMainDAFrame;
using M = AcquisitionBarMakers_t;

// The companion monitor's bar, while the document has the monitor.
eBarResult MakeCompanionMonitorBar(CMainDAFrame& frame)
{
    const CDADoc* pDoc = frame.GetDADocument();
    return pDoc && pDoc->m_pZoltSolutionsTM
               ? OwnAsBar<&F::m_pDialogZoltSolutionsTM, CDialogZoltSolutionsTM, IDD_DIALOG_ZOLT_TM>(frame)
               : BAR_NOT_WANTED;
}

struct BarRow_t
{
    const char* pszClass;
    eBarResult (*pfnCreate)(CMainDAFrame& frame);
};

// The acquisition's bars in their creation order, each with its template.
constexpr BarRow_t BAR_ROWS[] = {
    {"CTopoDlgBar", &Own<&F::m_pTopoDlgBar, IDD_DIALOG_TOPO>},
    {"CDialogFeedback", &OwnAsBar<&F::m_pFeedbackDlgBar, CDialogFeedback, IDD_DIALOG_FEEDBACK>},
    {"CDialogFeedbackAuxiliar",
     &OwnAsBar<&F::m_pDialogFeedbackAuxiliar, CDialogFeedbackAuxiliar, IDD_DIALOG_FEEDBACK_AUXILIAR>},
    {"CDialogFeedbackXY", &OwnAsBar<&F::m_pDialogFeedbackXY, CDialogFeedbackXY, IDD_DIALOG_FEEDBACK_XY>},
    {"CDialogFeedbackZScanner",
     &OwnAsBar<&F::m_pDialogFeedbackZScanner, CDialogFeedbackZScanner, IDD_DIALOG_FEEDBACK_Z_SCANNER>},
    {"CValuesDlgBar",
     [](CMainDAFrame& frame)
     {
         return Made(frame.CreateDialogBarWith(
             frame.m_pValuesDlgBar, []() -> CZoltDialogBar* { return new (std::nothrow) CValuesDlgBar; },
             IDD_DIALOG_VALUES));
     }},
    {"CDialogDriftCorrectionSettings",
     &Registered<&F::m_pDialogDriftCorrectionSettings, &M::pfnMakeDialogDriftCorrectionSettings, 633>},
    {"CDialogScanningGains", &Own<&F::m_pDialogScanningGains, IDD_DIALOG_SCANNING_GAINS>},
    {"CDialogRetrace", &Own<&F::m_pDialogRetrace, IDD_DIALOG_RETRACE>},
    // The STM head has its own scan options.
    {"CDialogScanOptions",
     [](CMainDAFrame& frame)
     {
         return Made(
             frame.CreateDialogBar(frame.m_pDialogScanOptions, CDialogScanOptions::GetTemplateForHead()));
     }},
    {"CDialogJumping",
     [](CMainDAFrame& frame)
     {
         return Made(frame.CreateDialogBarWith(
             frame.m_pDialogJumping, []() -> CZoltDialogBar* { return new (std::nothrow) CDialogJumping; },
             IDD_DIALOG_JUMPING));
     }},
    {"CDialogCommentsAcquisition",
     [](CMainDAFrame& frame)
     {
         return Made(frame.CreateDialogBarWith(
             frame.m_pDialogComments,
             []() -> CZoltDialogBar* { return new (std::nothrow) CDialogCommentsAcquisition; },
             IDD_DIALOG_COMMENTS_ACQUISITION));
     }},
    {"CDialogSnomSettings",
     [](CMainDAFrame& frame)
     {
         return Made(frame.CreateDialogBarWith(
             frame.m_pDialogSnomSettings,
             []() -> CZoltDialogBar* { return new (std::nothrow) CDialogSnomSettings; },
             IDD_DIALOG_SNOM_SETTINGS));
     }},
    {"CDialogInterferometerSettings",
     &Registered<&F::m_pDialogInterferometerSettings, &M::pfnMakeDialogInterferometerSettings, 333>},
    {"CDialogFastSTMSettings",
     &OwnAsBar<&F::m_pDialogFastSTMSettings, CDialogFastSTMSettings, IDD_DIALOG_FAST_STM_SETTINGS>},
    {"CDialogCITSSettings",
     &OwnAsBar<&F::m_pDialogCITSSettings, CDialogCITSSettings, IDD_DIALOG_CITS_SETTINGS>},
    {"CDialog3dModes", &Registered<&F::m_pDialog3dModes, &M::pfnMakeDialog3dModes, 268>},
    {"CDialogPlaneScan",
     [](CMainDAFrame& frame)
     {
         return Made(frame.CreateDialogBarWith(
             frame.m_pDialogPlaneScan,
             []() -> CZoltDialogBar* { return new (std::nothrow) CDialogPlaneScan; }, IDD_DIALOG_PLANE_SCAN));
     }},
    // The lithography face makes its bar, or says why not.
    {"CDialogAcquisitionLithography",
     [](CMainDAFrame& frame)
     {
         if (frame.m_pDialogLithography)
             return BAR_FAILED;
         frame.CreateLithographyBar();
         return frame.m_pDialogLithography ? BAR_MADE : BAR_NOT_WANTED;
     }},
    {"CDialogExternalScanSettings",
     [](CMainDAFrame& frame)
     {
         return Made(frame.CreateDialogBarWith(
             frame.m_pDialogExternalScanner,
             []() -> CZoltDialogBar* { return new (std::nothrow) CDialogExternalScanSettings; },
             IDD_DIALOG_EXTERNAL_SCANNER));
     }},
    {"CDialogTipSafeSettings",
     &Registered<&F::m_pDialogTipSafeSettings, &M::pfnMakeDialogTipSafeSettings, 666>},
    {"CDialogFanControl", &Own<&F::m_pDialogFanControl, IDD_DIALOG_FAN_CONTROL>},
    {"CDialogPiezoresponse",
     [](CMainDAFrame& frame)
     {
         return Made(frame.CreateDialogBarWith(
             frame.m_pDialogPiezoresponse,
             []() -> CZoltDialogBar* { return new (std::nothrow) CDialogPiezoresponse; },
             IDD_DIALOG_PIEZORESPONSE));
     }},
    {"CDialogFastAcqMode", &Registered<&F::m_pDialogFastAcqMode, &M::pfnMakeDialogFastAcqMode, 328>},
    {"CDialogRemoteControlSettings",
     &Own<&F::m_pDialogRemoteControlSettings, IDD_DIALOG_REMOTE_CONTROL_SETTINGS>},
    {"CDialogViewerSettings", &Own<&F::m_pDialogViewerSettings, IDD_DIALOG_VIEWER_SETTINGS>},
    {"CDialogGenericTestParameters",
     &Own<&F::m_pDialogGenericTestParameters, IDD_DIALOG_GENERIC_TEST_PARAMETERS>},
    {"CDialogOmicronGains",
     &OwnAsBar<&F::m_pDialogOmicronGains, CDialogOmicronGains, IDD_DIALOG_OMICRON_GAINS>},
    {"CDialogIVVariableGainSettingsKorvane",
     &OwnAsBar<&F::m_pDialogIVVariableGainSettingsKorvane, CDialogIVVariableGainSettingsKorvane,
               IDD_DIALOG_IV_VARIABLE_GAIN_KORVANE>},
    {"CDialogIVVariableGainSettingsDLPCA_200",
     &OwnAsBar<&F::m_pDialogIVVariableGainSettingsDLPCA_200, CDialogIVVariableGainSettingsDLPCA_200,
               IDD_DIALOG_IV_VARIABLE_GAIN_DLPCA_200>},
    {"CDialogIVVariableGainSettingsTolvex",
     &OwnAsBar<&F::m_pDialogIVVariableGainSettingsTolvex, CDialogIVVariableGainSettingsTolvex,
               IDD_DIALOG_IV_VARIABLE_GAIN_TOLVEX>},
    {"CDialogInputChannels", &Own<&F::m_pDialogInputChannels, IDD_DIALOG_INPUTS>},
    {"CDialogNanoManipulator", &Own<&F::m_pDialogNanoManipulator, IDD_DIALOG_NANOMANIPULATOR>},
    {"CDialogSpectroscopyImagingSettings",
     &OwnAsBar<&F::m_pDialogSpectroscopyImagingSettings, CDialogSpectroscopyImagingSettings,
               IDD_DIALOG_SPECTROSCOPY_IMAGING_SETTINGS>},
    // The Ampliq unit's filters, or those of any other unit.
    {"CDialogAmpliqHighVoltageFilters",
     [](CMainDAFrame& frame)
     {
         return frame.GetAmpliq()
                    ? Own<&F::m_pDialogAmpliqHighVoltageFilters, IDD_DIALOG_AMPLIQ_HIGH_VOLTAGE_FILTERS>(
                          frame)
                    : BAR_NOT_WANTED;
     }},
    {"CDialogHighVoltageFilters",
     [](CMainDAFrame& frame)
     {
         return !frame.GetAmpliq() && frame.GetElectronicsUnit()
                    ? Own<&F::m_pDialogHighVoltageFilters, IDD_DIALOG_HIGH_VOLTAGE_FILTERS>(frame)
                    : BAR_NOT_WANTED;
     }},
    {"CDialogRearBNC", &OwnAsBar<&F::m_pDialogRearBNC, CDialogRearBNC, IDD_DIALOG_TESSAREL_REAR_BNC>},
    {"CDialogElectrochemistry", &Own<&F::m_pDialogElectrochemistry, IDD_DIALOG_ELECTROCHEMISTRY>},
    {"CDialogNonLinearSettings",
     [](CMainDAFrame& frame)
     {
         return Made(frame.CreateDialogBarWith(
             frame.m_pDialogNonLinearSettings,
             []() -> CZoltDialogBar* { return new (std::nothrow) CDialogNonLinearSettings; },
             IDD_DIALOG_NON_LINEAR_SETTINGS));
     }},
    {"CDialogEFM", &Registered<&F::m_pDialogEFM, &M::pfnMakeDialogEFM, 115>},
    {"CDialogVirtualChannels",
     &Registered<&F::m_pDialogVirtualChannels, &M::pfnMakeDialogVirtualChannels, 691>},
    // The accessories' bars, each while its source exists; the environment bar shows the
    // controller's readings.
    {"CDialogCAL9500", [](CMainDAFrame& frame)
     { return GetCAL9500() ? Own<&F::m_pDialogCAL9500, IDD_DIALOG_CAL9500>(frame) : BAR_NOT_WANTED; }},
    {"CDialogMinichiller",
     [](CMainDAFrame& frame) {
         return GetMinichiller() ? Own<&F::m_pDialogMinichiller, IDD_DIALOG_MINICHILLER>(frame)
                                 : BAR_NOT_WANTED;
     }},
    {"CDialogEnvironment",
     [](CMainDAFrame& frame)
     {
         // The CAL 9500's readings, else the control unit's sensors.
         CTemperatureController* pController = GetCAL9500();
         if (!pController)
             pController = GetEnvironmentData();
         if (!pController)
             return BAR_NOT_WANTED;
         return Made(frame.CreateDialogBarWith(
             frame.m_pDialogEnvironment,
             [pController] { return new (std::nothrow) CDialogEnvironment(pController); },
             IDD_DIALOG_ENVIRONMENT));
     }},
    {"CDialogZoltSolutionsTM", &MakeCompanionMonitorBar},
    {"CDialogThermoVoltage", &Registered<&F::m_pDialogThermoVoltage, &M::pfnMakeDialogThermoVoltage, 403>},
    {"CDialogDigitalGainsAndOffsets",
     &Own<&F::m_pDialogDigitalGainsAndOffsets, IDD_DIALOG_DIGITAL_GAINS_AND_OFFSETS>},
    // The wizard bar is the face's own.
    {"CDialogWizardDA",
     [](CMainDAFrame& frame)
     {
         return Made(frame.CreateDialogBarWith(
             frame.m_pWizardDialogDA,
             [] { return static_cast<CZoltDialogBar*>(new (std::nothrow) CDialogWizardDA); },
             IDD_DIALOG_WIZARD));
     }},
    // One small dynamic-mode bar per lock-in board of the control unit.
    {"CDialogDynamicSmall",
     [](CMainDAFrame& frame)
     {
         const CElectronics* pUnit = frame.GetElectronicsUnit();
         const int iBoards = pUnit ? std::min(pUnit->GetLockInCount(), LOCK_IN_PANELS) : 0;
         for (int i = 0; i < iBoards; ++i)
             if (!frame.CreateDialogDynamicSmall(i))
                 return BAR_FAILED;
         return iBoards > 0 ? BAR_MADE : BAR_NOT_WANTED;
     }},
};
} // namespace

BOOL CMainDAFrame::CreateControlBars()
{
    // Bars dock in the frame's window: a frame without one has none to make.
    if (!GetSafeHwnd())
        return TRUE;
    for (const BarRow_t& row : BAR_ROWS)
        switch (row.pfnCreate(*this))
        {
        case BAR_FAILED:
            return FALSE;
        case BAR_NO_MAKER:
            LogMessage("[CMainDAFrame::CreateControlBars] No %s yet: its bar is skipped", row.pszClass);
            break;
        case BAR_MADE:
        case BAR_NOT_WANTED:
            break;
        }
    return TRUE;
}

LRESULT CMainDAFrame::OnLookForCompanionMonitor(WPARAM, LPARAM)
{
    // Asked until the bar exists: a companion started during the acquisition announces itself by
    // posting to the program's slot.
    CDADoc* pDoc = m_pDADoc.load();
    const CSlotsManager* pSlots = pDoc ? pDoc->m_pSlotsManager : nullptr;
    if (!pSlots || m_pDialogZoltSolutionsTM || pSlots->GetWaitingMessageCount() <= 0)
        return 0;
    if (!pDoc->ConnectTemperatureMonitor() || MakeCompanionMonitorBar(*this) != BAR_MADE)
        return 0;
    m_pDialogZoltSolutionsTM->ShowBar(TRUE, true);
    if (!pDoc->m_pZoltSolutionsTM->StartPolling())
        LogMessage("[CMainDAFrame::OnLookForCompanionMonitor] The monitor's polling did not start");
    return 0;
}

void CMainDAFrame::DestroyDynamicSmallBars()
{
    for (CZoltDialogBar*& pBar : m_ppDialogDynamicSmall)
        DestroyBar(pBar);
}

void CMainDAFrame::DestroyControlBars()
{
    // No poll posts to a bar that is going.
    StopTemperatureControllers();
    // The input gains and offsets dialog serves an acquisition's unit only.
    if (m_pDialogInputGainsAndOffsets)
        ToggleDialogInputGainsAndOffsets();
    DestroyDynamicSmallBars();
    DestroyBar(m_pDialogEFM);
    DestroyBar(m_pDialogDigitalGainsAndOffsets);
    DestroyBar(m_pFeedbackDlgBar);
    DestroyBar(m_pDialogFeedbackAuxiliar);
    DestroyBar(m_pDialogFeedbackXY);
    DestroyBar(m_pDialogFeedbackZScanner);
    DestroyBar(m_pValuesDlgBar);
    DestroyBar(m_pDialogDriftCorrectionSettings);
    DestroyBar(m_pDialogScanningGains);
    DestroyBar(m_pTopoDlgBar);
    DestroyBar(m_pDialogVirtualChannels);
    DestroyBar(m_pWizardDialogDA);
    DestroyBar(m_pDialogViewerSettings);
    DestroyBar(m_pDialogScanOptions);
    DestroyBar(m_pDialogRetrace);
    DestroyBar(m_pDialogJumping);
    DestroyBar(m_pDialogComments);
    DestroyBar(m_pDialogSnomSettings);
    DestroyBar(m_pDialogInterferometerSettings);
    DestroyBar(m_pDialogFastSTMSettings);
    DestroyBar(m_pDialogCITSSettings);
    DestroyBar(m_pDialogSpectroscopyImagingSettings);
    DestroyBar(m_pDialog3dModes);
    DestroyLithographyBar();
    DestroyBar(m_pDialogExternalScanner);
    DestroyBar(m_pDialogTipSafeSettings);
    DestroyBar(m_pDialogFanControl);
    DestroyBar(m_pDialogPiezoresponse);
    DestroyBar(m_pDialogFastAcqMode);
    DestroyBar(m_pDialogRemoteControlSettings);
    DestroyBar(m_pDialogGenericTestParameters);
    DestroyBar(m_pDialogOmicronGains);
    DestroyBar(m_pDialogIVVariableGainSettingsKorvane);
    DestroyBar(m_pDialogIVVariableGainSettingsDLPCA_200);
    DestroyBar(m_pDialogIVVariableGainSettingsTolvex);
    DestroyBar(m_pDialogPlaneScan);
    DestroyBar(m_pDialogInputChannels);
    DestroyBar(m_pDialogHighVoltageFilters);
    DestroyBar(m_pDialogAmpliqHighVoltageFilters);
    DestroyBar(m_pDialogRearBNC);
    DestroyBar(m_pDialogElectrochemistry);
    DestroyBar(m_pDialogNonLinearSettings);
    DestroyBar(m_pDialogNanoManipulator);
    DestroyBar(m_pDialogCAL9500);
    DestroyBar(m_pDialogMinichiller);
    DestroyBar(m_pDialogEnvironment);
    DestroyBar(m_pDialogZoltSolutionsTM);
    DestroyBar(m_pDialogThermoVoltage);
}

void CMainDAFrame::On3dModes()
{
    ToggleBar(m_pDialog3dModes);
    if (m_pDialog3dModes && m_pDialog3dModes->GetSafeHwnd() && m_pDialog3dModes->IsWindowVisible())
        m_pDialog3dModes->InitToolTips();
}

void CMainDAFrame::ToggleBar(CZoltDialogBar* pBar)
{
    if (pBar && pBar->GetSafeHwnd())
        pBar->ShowBar(pBar->IsWindowVisible() ? FALSE : TRUE, true);
}

void CMainDAFrame::UpdateBarToggle(const CZoltDialogBar* pBar, CCmdUI* pCmdUI)
{
    const bool bBar = pBar && pBar->GetSafeHwnd();
    pCmdUI->Enable(bBar ? TRUE : FALSE);
    pCmdUI->SetCheck(bBar && pBar->IsWindowVisible() ? 1 : 0);
}

CZoltDialogBar* CMainDAFrame::GetViewBar(UINT nID) const
{
    // Each command shows and hides one bar of the frame.
    struct ViewBar_t
    {
        UINT nID;
        CZoltDialogBar* (*pBar)(const CMainDAFrame&);
    };
    static constexpr ViewBar_t VIEW_BARS[] = {
        {ID_SCANNING_RETRACE,
         [](const CMainDAFrame& frame) -> CZoltDialogBar* { return frame.m_pDialogRetrace; }},
        {ID_ACQUISITION_COMMENTS,
         [](const CMainDAFrame& frame) -> CZoltDialogBar* { return frame.m_pDialogComments; }},
        {ID_VALUES, [](const CMainDAFrame& frame) -> CZoltDialogBar* { return frame.m_pValuesDlgBar; }},
        {ID_NON_LINEAR_SETTINGS,
         [](const CMainDAFrame& frame) -> CZoltDialogBar* { return frame.m_pDialogNonLinearSettings; }},
        // The bar of the head's current amplifier.
        {ID_IV_VARIABLE_GAINS_DLG,
         [](const CMainDAFrame& frame) -> CZoltDialogBar*
         {
             if (!CIVVariableGainSettings::HasVariableGainIVConverter())
                 return nullptr;
             const CString strPreamplifier = GetActivePreamplifier();
             if (strPreamplifier == PREAMPLIFIER_IV_CONVERTER || strPreamplifier == PREAMPLIFIER_TUNA)
                 return frame.m_pDialogIVVariableGainSettingsKorvane;
             if (strPreamplifier == PREAMPLIFIER_DLPCA200)
                 return frame.m_pDialogIVVariableGainSettingsDLPCA_200;
             if (strPreamplifier == PREAMPLIFIER_TOLVEX)
                 return frame.m_pDialogIVVariableGainSettingsTolvex;
             return nullptr;
         }},
        {ID_SCANNING_GENERAL_SETTINGS,
         [](const CMainDAFrame& frame) -> CZoltDialogBar* { return frame.m_pDialogScanOptions; }},
        {ID_DIALOG_SCANNING_GAINS,
         [](const CMainDAFrame& frame) -> CZoltDialogBar* { return frame.m_pDialogScanningGains; }},
        {ID_3D_MODES, [](const CMainDAFrame& frame) -> CZoltDialogBar* { return frame.m_pDialog3dModes; }},
        {ID_PLANE_SCAN,
         [](const CMainDAFrame& frame) -> CZoltDialogBar* { return frame.m_pDialogPlaneScan; }},
        {ID_VIEWER_SETTINGS,
         [](const CMainDAFrame& frame) -> CZoltDialogBar* { return frame.m_pDialogViewerSettings; }},
        {ID_REMOTE_CONTROL_DLG,
         [](const CMainDAFrame& frame) -> CZoltDialogBar* { return frame.m_pDialogRemoteControlSettings; }},
        {ID_VIEW_DIGITAL_GAINS_AND_OFFSETS,
         [](const CMainDAFrame& frame) -> CZoltDialogBar* { return frame.m_pDialogDigitalGainsAndOffsets; }},
        {ID_DIALOG_INPUT_CHANNELS,
         [](const CMainDAFrame& frame) -> CZoltDialogBar* { return frame.m_pDialogInputChannels; }},
        {ID_VIEW_ELECTROCHEMISTRY,
         [](const CMainDAFrame& frame) -> CZoltDialogBar* { return frame.m_pDialogElectrochemistry; }},
        {ID_CAL9500, [](const CMainDAFrame& frame) -> CZoltDialogBar* { return frame.m_pDialogCAL9500; }},
        {ID_ACQUISITION_SNOM_SETTINGS,
         [](const CMainDAFrame& frame) -> CZoltDialogBar* { return frame.m_pDialogSnomSettings; }},
        {ID_MINICHILLER,
         [](const CMainDAFrame& frame) -> CZoltDialogBar* { return frame.m_pDialogMinichiller; }},
        {ID_EXTERNAL_SCAN_DLG,
         [](const CMainDAFrame& frame) -> CZoltDialogBar* { return frame.m_pDialogExternalScanner; }},
        {ID_SCANNING_JUMPING,
         [](const CMainDAFrame& frame) -> CZoltDialogBar* { return frame.m_pDialogJumping; }},
        {ID_PIEZORESPONSE,
         [](const CMainDAFrame& frame) -> CZoltDialogBar* { return frame.m_pDialogPiezoresponse; }},
        {ID_NANOMANIPULATOR,
         [](const CMainDAFrame& frame) -> CZoltDialogBar* { return frame.m_pDialogNanoManipulator; }},
        {ID_ENVIRONMENT,
         [](const CMainDAFrame& frame) -> CZoltDialogBar* { return frame.m_pDialogEnvironment; }},
        {ID_CONTROL, [](const CMainDAFrame& frame) -> CZoltDialogBar* { return frame.m_pTopoDlgBar; }},
        {ID_CONTROLLER, [](const CMainDAFrame& frame) -> CZoltDialogBar* { return frame.m_pFeedbackDlgBar; }},
        {ID_2nd_CONTROLLER,
         [](const CMainDAFrame& frame) -> CZoltDialogBar* { return frame.m_pDialogFeedbackAuxiliar; }},
        {ID_DIALOG_FEEDBACK_XY,
         [](const CMainDAFrame& frame) -> CZoltDialogBar* { return frame.m_pDialogFeedbackXY; }},
        {ID_DIALOG_FEEDBACK_Z_SCANNER,
         [](const CMainDAFrame& frame) -> CZoltDialogBar* { return frame.m_pDialogFeedbackZScanner; }},
        {ID_VIEW_EFM, [](const CMainDAFrame& frame) -> CZoltDialogBar* { return frame.m_pDialogEFM; }},
        {ID_VIEW_FASTSTMSETTINGS,
         [](const CMainDAFrame& frame) -> CZoltDialogBar* { return frame.m_pDialogFastSTMSettings; }},
        {ID_TIP_SAFE_DLG,
         [](const CMainDAFrame& frame) -> CZoltDialogBar* { return frame.m_pDialogTipSafeSettings; }},
        {ID_ACQUISITION_INTERFEROMETER_SETTINGS,
         [](const CMainDAFrame& frame) -> CZoltDialogBar* { return frame.m_pDialogInterferometerSettings; }},
        {ID_FAN_CONTROL_DLG,
         [](const CMainDAFrame& frame) -> CZoltDialogBar* { return frame.m_pDialogFanControl; }},
        {ID_FAST_ACQ_MODE_DLG,
         [](const CMainDAFrame& frame) -> CZoltDialogBar* { return frame.m_pDialogFastAcqMode; }},
        {ID_LITHO_DLG,
         [](const CMainDAFrame& frame) -> CZoltDialogBar* { return frame.m_pDialogLithography; }},
        {ID_ZOLT_SOLUTIONS_TM,
         [](const CMainDAFrame& frame) -> CZoltDialogBar* { return frame.m_pDialogZoltSolutionsTM; }},
        {ID_VIEW_THERMO_VOLTAGE,
         [](const CMainDAFrame& frame) -> CZoltDialogBar* { return frame.m_pDialogThermoVoltage; }},
        {ID_DYNAMIC_SMALL,
         [](const CMainDAFrame& frame) -> CZoltDialogBar* { return frame.m_ppDialogDynamicSmall[0]; }},
        {ID_DYNAMIC_SMALL_2,
         [](const CMainDAFrame& frame) -> CZoltDialogBar* { return frame.m_ppDialogDynamicSmall[1]; }},
        {ID_SCANNING_CITS_SETTINGS,
         [](const CMainDAFrame& frame) -> CZoltDialogBar* { return frame.m_pDialogCITSSettings; }},
        {ID_SCANNING_SPECTROSCOPY_IMAGING_SETTINGS,
         [](const CMainDAFrame& frame) -> CZoltDialogBar*
         { return frame.m_pDialogSpectroscopyImagingSettings; }},
        {ID_DIALOG_DRIFT_CORRECTION_SETTINGS,
         [](const CMainDAFrame& frame) -> CZoltDialogBar* { return frame.m_pDialogDriftCorrectionSettings; }},
        {ID_ACQUISITION_INTERFEROMETER_SETTINGS,
         [](const CMainDAFrame& frame) -> CZoltDialogBar* { return frame.m_pDialogInterferometerSettings; }},
        {ID_ADVANCED_VIRTUALCHANNELS,
         [](const CMainDAFrame& frame) -> CZoltDialogBar* { return frame.m_pDialogVirtualChannels; }},
        {ID_GENERIC_PARAMETERS,
         [](const CMainDAFrame& frame) -> CZoltDialogBar* { return frame.m_pDialogGenericTestParameters; }},
        {ID_VIEW_TESSAREL_REAR_BNC,
         [](const CMainDAFrame& frame) -> CZoltDialogBar* { return frame.m_pDialogRearBNC; }},
        {ID_OMICRON_GAINS_DLG,
         [](const CMainDAFrame& frame) -> CZoltDialogBar* { return frame.m_pDialogOmicronGains; }},
        // Whichever filters bar the control unit has.
        {ID_DIALOG_HIGH_VOLTAGE_FILTERS,
         [](const CMainDAFrame& frame) -> CZoltDialogBar*
         {
             if (frame.m_pDialogAmpliqHighVoltageFilters)
                 return frame.m_pDialogAmpliqHighVoltageFilters;
             return frame.m_pDialogHighVoltageFilters;
         }},
    };
    for (const ViewBar_t& row : VIEW_BARS)
        if (row.nID == nID)
            return row.pBar(*this);
    return nullptr;
}

void CMainDAFrame::OnViewBar(UINT nID)
{
    MakeBarOnDemand(nID);
    ToggleBar(GetViewBar(nID));
}

void CMainDAFrame::OnUpdateViewBar(CCmdUI* pCmdUI)
{
    UpdateBarToggle(GetViewBar(pCmdUI->m_nID), pCmdUI);
    if (CanMakeBarOnDemand(pCmdUI->m_nID))
        pCmdUI->Enable(TRUE);
}

void CMainDAFrame::OnUpdateIVVariableGains(CCmdUI* pCmdUI)
{
    // The item takes the name of the head's amplifier when its menu opens (the head menus adapt
    // it); it waits for the acquisition to make the bar.
    UpdateBarToggle(GetViewBar(pCmdUI->m_nID), pCmdUI);
}

void CMainDAFrame::DestroyDialogBar(CZoltDialogBar* pBar)
{
    if (!pBar)
        return;
    {
        std::lock_guard<std::mutex> lock(m_mxDialogBars);
        for (int i = m_arrayDialogBar.GetSize() - 1; i >= 0; --i)
            if (m_arrayDialogBar[i] == pBar)
                m_arrayDialogBar.RemoveAt(i);
    }
    if (pBar->GetSafeHwnd())
    {
        RemoveToolTip(pBar);
        pBar->ShowBar(FALSE, false);
        pBar->DestroyWindow();
    }
    delete pBar;
}
