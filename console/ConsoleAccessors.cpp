#include "console/ConsoleAccessors.h"

#include <atomic>

#include "acquisition/AtomTrackingData.h"
#include "acquisition/JumpingSettings.h"
#include "acquisition/PanelNotices.h"
#include "acquisition/ScanBarInterface.h"
#include "acquisition/ScanOptions.h"
#include "console/Dialog3dModes.h"
#include "console/DialogAtomTracking.h"
#include "console/DialogDriftCorrectionSettings.h"
#include "console/DialogEFM.h"
#include "console/DialogElectrochemistry.h"
#include "console/DialogJumping.h"
#include "console/DialogRetrace.h"
#include "console/DialogScanOptions.h"
#include "console/MainDAFrame.h"
#include "console/PSFrameForceClamp.h"
#include "console/PageForceClampSetPointEvolution.h"
#include "console/TopoDlgBar.h"

namespace
{
std::atomic<CMainDAFrame*> s_pMainDAFrame{nullptr};
std::atomic<const AcquisitionPanelMakers_t*> s_pPanelMakers{nullptr};
std::atomic<HardwareInfoScreen> s_pfnHardwareInfoScreen{nullptr};
std::atomic<CTopoDlgBar*> s_pTopoDlgBar{nullptr};
std::atomic<CDialogAtomTracking*> s_pDialogAtomTracking{nullptr};
std::atomic<CDialogOpticalFiberEtching*> s_pDialogOpticalFiberEtching{nullptr};
std::atomic<CDialogDriftCorrectionSettings*> s_pDialogDriftCorrectionSettings{nullptr};
std::atomic<CDialogEFM*> s_pDialogEFM{nullptr};
std::atomic<CDialogScanningGains*> s_pDialogScanningGains{nullptr};
std::atomic<CDialogRetrace*> s_pDialogRetrace{nullptr};
std::atomic<CDialogScanOptions*> s_pDialogScanOptions{nullptr};
std::atomic<CDialogFeedback*> s_pDialogFeedback{nullptr};
std::atomic<CDialogFeedbackAuxiliar*> s_pDialogFeedbackAuxiliar{nullptr};
std::atomic<CDialogFeedbackXY*> s_pDialogFeedbackXY{nullptr};
std::atomic<CDialogFeedbackZScanner*> s_pDialogFeedbackZScanner{nullptr};
std::atomic<CDialogCAL9500*> s_pDialogCAL9500{nullptr};
std::atomic<CDialogElectrochemistry*> s_pDialogElectrochemistry{nullptr};
std::atomic<CDialogTipSafeSettings*> s_pDialogTipSafeSettings{nullptr};
std::atomic<CDialogMinichiller*> s_pDialogMinichiller{nullptr};

// What the acquisition objects' notices do with the panels registered when they come.
void RefreshAtomTrackingButton()
{
    if (CDialogAtomTracking* pDialog = GetDialogAtomTracking())
        pDialog->UpdateOnButton();
}

void Show3dModesEnded()
{
    if (CDialog3dModes* pDialog = GetDialog3dModes())
        pDialog->ShowModeEnded();
}

void ShowDriftVelocity()
{
    CDialogDriftCorrectionSettings* pPanel = GetDialogDriftCorrectionSettings();
    const CAtomTrackingData* pData = GetAtomTrackingData();
    if (pPanel && pData)
        pPanel->SetContinuousDriftSpeeds(pData->GetDriftVelocityX(), pData->GetDriftVelocityY());
}

HWND DriftCorrectionWindow()
{
    const CDialogDriftCorrectionSettings* pPanel = GetDialogDriftCorrectionSettings();
    return pPanel ? pPanel->GetSafeHwnd() : nullptr;
}

HWND EFMWindow()
{
    const CDialogEFM* pDialog = GetDialogEFM();
    return pDialog ? pDialog->GetSafeHwnd() : nullptr;
}

void RefreshRetraceBias()
{
    if (CDialogRetrace* pBar = GetDialogRetrace())
        pBar->RefreshBias();
}

void RefreshRetraceSetPoint()
{
    if (CDialogRetrace* pBar = GetDialogRetrace())
        pBar->RefreshSetPoint();
}

void RefreshNonLinearCorrection()
{
    CDialogScanOptions* pBar = GetDialogScanOptions();
    const CScanOptions* pOptions = GetScanOptions();
    if (pBar && pOptions)
        pBar->SetNonLinearCorrectionCheck(pOptions->m_bNonLinearCorrection);
}

void RefreshScanDirections()
{
    if (CDialogScanOptions* pBar = GetDialogScanOptions())
        pBar->RefreshDirections();
}

void RefreshSetPointUnits()
{
    if (CTopoDlgBar* pBar = GetTopoDlgBar())
        pBar->FillSetPointUnits(false);
}

CPageForceClampSetPointEvolution* ForceClampSetPointPage()
{
    const CMainDAFrame* pFrame = s_pMainDAFrame.load(std::memory_order_acquire);
    const CPSFrameForceClamp* pClamp = pFrame ? pFrame->GetPSFrameForceClamp() : nullptr;
    return pClamp ? pClamp->GetSetPointEvolutionPage() : nullptr;
}

void ForceClampSetPointsInVolts()
{
    if (CPageForceClampSetPointEvolution* pPage = ForceClampSetPointPage())
        pPage->ChangeSetPointUnit("V");
}

void RefreshForceClampSetPoints()
{
    if (CPageForceClampSetPointEvolution* pPage = ForceClampSetPointPage())
        pPage->RefreshAll();
}

void ShowJumpingLimit()
{
    const CMainDAFrame* pFrame = s_pMainDAFrame.load(std::memory_order_acquire);
    auto* pPanel = pFrame ? dynamic_cast<CDialogJumping*>(pFrame->m_pDialogJumping) : nullptr;
    const CJumpingSettings* pSettings = GetJumpingSettings();
    if (pPanel && pPanel->GetSafeHwnd() && pSettings)
        pPanel->SetLimitUnit(pSettings->GetLimit());
}

void Listen(int iNotice, bool bRegistered, PanelListener pfnListener)
{
    SetPanelListener(iNotice, bRegistered ? pfnListener : nullptr);
}
} // namespace

CMainDAFrame* GetMainDAFrame()
{
    return s_pMainDAFrame.load(std::memory_order_acquire);
}

void SetMainDAFrame(CMainDAFrame* pFrame)
{
    s_pMainDAFrame.store(pFrame, std::memory_order_release);
    Listen(PANEL_NOTICE_FORCE_CLAMP_VOLTS, pFrame, ForceClampSetPointsInVolts);
    Listen(PANEL_NOTICE_FORCE_CLAMP_SET_POINTS, pFrame, RefreshForceClampSetPoints);
    Listen(PANEL_NOTICE_JUMPING_LIMIT, pFrame, ShowJumpingLimit);
    Listen(PANEL_NOTICE_3D_MODES_BUTTON, pFrame, Show3dModesEnded);
}

void SetAcquisitionPanelMakers(const AcquisitionPanelMakers_t* pMakers)
{
    s_pPanelMakers.store(pMakers, std::memory_order_release);
}

const AcquisitionPanelMakers_t* GetAcquisitionPanelMakers()
{
    return s_pPanelMakers.load(std::memory_order_acquire);
}

HardwareInfoScreen GetHardwareInfoScreen()
{
    return s_pfnHardwareInfoScreen.load(std::memory_order_acquire);
}

void SetHardwareInfoScreen(HardwareInfoScreen pfnScreen)
{
    s_pfnHardwareInfoScreen.store(pfnScreen, std::memory_order_release);
}

CTopoDlgBar* GetTopoDlgBar()
{
    return s_pTopoDlgBar.load(std::memory_order_acquire);
}

void SetTopoDlgBar(CTopoDlgBar* pBar)
{
    s_pTopoDlgBar.store(pBar, std::memory_order_release);
    SetScanBarInterface(pBar);
    Listen(PANEL_NOTICE_SET_POINT_UNITS, pBar, RefreshSetPointUnits);
}

CDialogAtomTracking* GetDialogAtomTracking()
{
    return s_pDialogAtomTracking.load(std::memory_order_acquire);
}

void SetDialogAtomTracking(CDialogAtomTracking* pDialog)
{
    s_pDialogAtomTracking.store(pDialog, std::memory_order_release);
    Listen(PANEL_NOTICE_ATOM_TRACKING_BUTTON, pDialog, RefreshAtomTrackingButton);
}

CDialogDriftCorrectionSettings* GetDialogDriftCorrectionSettings()
{
    return s_pDialogDriftCorrectionSettings.load(std::memory_order_acquire);
}

void SetDialogDriftCorrectionSettings(CDialogDriftCorrectionSettings* pDialog)
{
    s_pDialogDriftCorrectionSettings.store(pDialog, std::memory_order_release);
    Listen(PANEL_NOTICE_DRIFT_VELOCITY, pDialog, ShowDriftVelocity);
    SetPanelWindowSource(PANEL_WINDOW_DRIFT_CORRECTION, pDialog ? DriftCorrectionWindow : nullptr);
}

CDialogEFM* GetDialogEFM()
{
    return s_pDialogEFM.load(std::memory_order_acquire);
}

void SetDialogEFM(CDialogEFM* pDialog)
{
    s_pDialogEFM.store(pDialog, std::memory_order_release);
    SetEFMSweepSettings(pDialog ? pDialog->GetIVSettings() : nullptr);
    SetPanelWindowSource(PANEL_WINDOW_EFM, pDialog ? EFMWindow : nullptr);
}

CDialogScanningGains* GetDialogScanningGains()
{
    return s_pDialogScanningGains.load(std::memory_order_acquire);
}

void SetDialogScanningGains(CDialogScanningGains* pDialog)
{
    s_pDialogScanningGains.store(pDialog, std::memory_order_release);
}

CDialogRetrace* GetDialogRetrace()
{
    return s_pDialogRetrace.load(std::memory_order_acquire);
}

void SetDialogRetrace(CDialogRetrace* pDialog)
{
    s_pDialogRetrace.store(pDialog, std::memory_order_release);
    Listen(PANEL_NOTICE_RETRACE_BIAS, pDialog, RefreshRetraceBias);
    Listen(PANEL_NOTICE_RETRACE_SET_POINT, pDialog, RefreshRetraceSetPoint);
}

CDialogScanOptions* GetDialogScanOptions()
{
    return s_pDialogScanOptions.load(std::memory_order_acquire);
}

void SetDialogScanOptions(CDialogScanOptions* pDialog)
{
    s_pDialogScanOptions.store(pDialog, std::memory_order_release);
    Listen(PANEL_NOTICE_NON_LINEAR_CORRECTION, pDialog, RefreshNonLinearCorrection);
    Listen(PANEL_NOTICE_SCAN_DIRECTIONS, pDialog, RefreshScanDirections);
}

CDialogFeedback* GetDialogFeedback()
{
    return s_pDialogFeedback.load(std::memory_order_acquire);
}

void SetDialogFeedback(CDialogFeedback* pBar)
{
    s_pDialogFeedback.store(pBar, std::memory_order_release);
}

CDialogFeedbackAuxiliar* GetDialogFeedbackAuxiliar()
{
    return s_pDialogFeedbackAuxiliar.load(std::memory_order_acquire);
}

void SetDialogFeedbackAuxiliar(CDialogFeedbackAuxiliar* pBar)
{
    s_pDialogFeedbackAuxiliar.store(pBar, std::memory_order_release);
}

CDialogFeedbackXY* GetDialogFeedbackXY()
{
    return s_pDialogFeedbackXY.load(std::memory_order_acquire);
}

void SetDialogFeedbackXY(CDialogFeedbackXY* pBar)
{
    s_pDialogFeedbackXY.store(pBar, std::memory_order_release);
}

CDialogFeedbackZScanner* GetDialogFeedbackZScanner()
{
    return s_pDialogFeedbackZScanner.load(std::memory_order_acquire);
}

void SetDialogFeedbackZScanner(CDialogFeedbackZScanner* pBar)
{
    s_pDialogFeedbackZScanner.store(pBar, std::memory_order_release);
}

CDialogCAL9500* GetDialogCAL9500()
{
    return s_pDialogCAL9500.load(std::memory_order_acquire);
}

void SetDialogCAL9500(CDialogCAL9500* pBar)
{
    s_pDialogCAL9500.store(pBar, std::memory_order_release);
}

CDialogElectrochemistry* GetDialogElectrochemistry()
{
    return s_pDialogElectrochemistry.load(std::memory_order_acquire);
}

void SetDialogElectrochemistry(CDialogElectrochemistry* pBar)
{
    s_pDialogElectrochemistry.store(pBar, std::memory_order_release);
}

CDialogTipSafeSettings* GetDialogTipSafeSettings()
{
    return s_pDialogTipSafeSettings.load(std::memory_order_acquire);
}

void SetDialogTipSafeSettings(CDialogTipSafeSettings* pBar)
{
    s_pDialogTipSafeSettings.store(pBar, std::memory_order_release);
}

CDialogMinichiller* GetDialogMinichiller()
{
    return s_pDialogMinichiller.load(std::memory_order_acquire);
}

void SetDialogMinichiller(CDialogMinichiller* pBar)
{
    s_pDialogMinichiller.store(pBar, std::memory_order_release);
}

CDialogOpticalFiberEtching* GetDialogOpticalFiberEtching()
{
    return s_pDialogOpticalFiberEtching.load(std::memory_order_acquire);
}

void SetDialogOpticalFiberEtching(CDialogOpticalFiberEtching* pDialog)
{
    s_pDialogOpticalFiberEtching.store(pDialog, std::memory_order_release);
}
