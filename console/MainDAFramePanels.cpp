// The acquisition frame's approach panel, its lock-in panels and the gamepad messages it relays.
#include "console/MainDAFrame.h"

#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

#include "acquisition/GainsManager.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/ScanningOffsets.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/Topo.h"
#include "console/ConsoleAccessors.h"
#include "console/DialogScanOptions.h"
#include "devices/CommonLockIn.h"
#include "devices/Electronics.h"
#include "devices/PLL.h"
#include "dsp/DspFirmware.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "modes/DialogApproach.h"
#include "platform/kits/Joystick.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/Dialog.h"
#include "resources/Resource.h"
#include "shell/ZoltDialogBar.h"

namespace
{
constexpr char TEXT_STOP_PHOTODIODE_TUNING[] = "Warning!!\nThis will stop photodiode tuning.\nAre you sure?";
constexpr char TEXT_APPROACH_WITH_SIZE[] = "Are you sure you want to approach\nwith a scanning size?";
constexpr char TEXT_SIZE_WHEN_APPROACHING[] = "Size must be 0 when approaching";
constexpr char TEXT_ZERO_OFFSETS[] = "Do you want to set XY Offsets to 0?";
constexpr char APPROACH_INCH_WALKER[] = "Inch Walker";
// Sizes from this one on are a scan; below it the scan is a point.
constexpr double SCAN_SIZE_NOT_NULL = 0.0001;
constexpr double HIGH_VOLTAGE_UNITS_PER_VOLT = 218.45333862304688;
} // namespace

void CMainDAFrame::CreateApproachDialog()
{
    const AcquisitionPanelMakers_t* pMakers = GetAcquisitionPanelMakers();
    if (m_pDialogApproachMotor || !pMakers || !pMakers->pfnMakeApproachPanel)
        return;
    m_pDialogApproachMotor = pMakers->pfnMakeApproachPanel();
}

void CMainDAFrame::DestroyApproachDialog()
{
    // The panel's destructor stops a motion still running, before the engine goes.
    CDialog* pPanel = m_pDialogApproachMotor;
    // A panel that goes while it shows takes its pause of the polling with it.
    if (pPanel && pPanel->GetSafeHwnd() && pPanel->IsWindowVisible())
        HideApproachDialog();
    m_pDialogApproachMotor = nullptr;
    if (pPanel && pPanel->GetSafeHwnd())
        pPanel->DestroyWindow();
    delete pPanel;
}

void CMainDAFrame::OnApproach()
{
    const CHeadSettings* pHead = GetHeadSettings();
    CDialog* pPanel = m_pDialogApproachMotor;
    if (!pHead || !pPanel || !pPanel->GetSafeHwnd())
        return;
    if (pHead->HasInertialApproach())
    {
        ToggleInertialApproach(dynamic_cast<const CDialogApproach*>(pPanel));
        return;
    }
    // The single-motor and the multiple-motor heads.
    if (!pHead->HasSingleMotorApproach() && !pHead->HasMotorApproach())
        return;
    if (pPanel->IsWindowVisible())
    {
        HideApproachDialog();
        return;
    }
    // A motor approach with a scan going may touch down while the tip sweeps.
    if (HasScanSize() && !m_bNoAskApproachWithSize &&
        ShowMessageBoxParent(TEXT_APPROACH_WITH_SIZE, MB_YESNO, &m_bNoAskApproachWithSize, 0, nullptr) !=
            IDYES)
        return;
    ShowApproachDialog();
}

bool CMainDAFrame::HasScanSize()
{
    const CTopo* pTopo = GetTopo();
    return pTopo && pTopo->GetSize() >= SCAN_SIZE_NOT_NULL;
}

void CMainDAFrame::ToggleInertialApproach(const CDialogApproach* pPanel)
{
    // A motor that steps through the XY high voltages needs the scan window where its steps start.
    const bool bXYOutputs = pPanel && pPanel->UsesXYOutputs();
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    const int iOutputOffset = pPiezo ? pPiezo->m_iXYOffsetDAC : 0;
    CScanningOffsets* pOffsets = GetScanningOffsets();
    if (m_pDialogApproachMotor->IsWindowVisible())
    {
        HideApproachDialog();
        if (bXYOutputs && iOutputOffset != 0)
            RestoreXYOffsetBeforeApproach();
        return;
    }
    if (HasScanSize())
    {
        ShowMessage(TEXT_SIZE_WHEN_APPROACHING);
        return;
    }
    if (bXYOutputs && pOffsets && pPiezo)
    {
        if (iOutputOffset != 0)
        {
            SetXYOffsetBeforeApproach(pOffsets->GetXOffset(), pOffsets->GetYOffset());
            pOffsets->ChangeXYOffset(std::fabs(pPiezo->GetXCalibration(PIEZO_SIZE_PRESENT_SCAN)) *
                                         iOutputOffset / HIGH_VOLTAGE_UNITS_PER_VOLT,
                                     std::fabs(pPiezo->GetYCalibration(PIEZO_SIZE_PRESENT_SCAN)) *
                                         iOutputOffset / HIGH_VOLTAGE_UNITS_PER_VOLT,
                                     false, 1);
        }
        else if (pOffsets->GetXOffset() != 0.0 || pOffsets->GetYOffset() != 0.0)
        {
            if (!m_bNoAskZeroOffsets)
                m_bZeroOffsetsAnswer = ShowMessageBoxParent(TEXT_ZERO_OFFSETS, MB_YESNO, &m_bNoAskZeroOffsets,
                                                            0, nullptr) == IDYES;
            if (m_bZeroOffsetsAnswer)
                pOffsets->ChangeXYOffset(0.0, 0.0, false, 1);
        }
    }
    const CHeadSettings* pHead = GetHeadSettings();
    const CGainsManager* pGains = GetGainsManager();
    const bool bRaiseGain = (pHead && pHead->GetApproach() == APPROACH_INCH_WALKER) ||
                            (bXYOutputs && pGains && pGains->IsAutomatic());
    if (const CElectronics* pUnit = GetElectronics(); bRaiseGain && pUnit)
        if (CMicro* pMicro = GetMicro())
            pMicro->ChangeXYGain(pUnit->GetMaxXGainValue(), 0);
    ShowApproachDialog();
}

void CMainDAFrame::RestoreXYOffsetBeforeApproach()
{
    CMicro* pMicro = GetMicro();
    CScanningOffsets* pOffsets = GetScanningOffsets();
    if (!pOffsets)
        return;
    const bool bStopped = pMicro && !pMicro->IsThreadStopped() && pMicro->StopThread(FALSE, TRUE, TRUE);
    pOffsets->ChangeXYOffset(m_rpntXYOffsetBeforeApproach.x, m_rpntXYOffsetBeforeApproach.y, false, 1);
    if (bStopped)
        pMicro->RestartThread();
}

void CMainDAFrame::ShowApproachDialog()
{
    CDialog* pPanel = m_pDialogApproachMotor;
    if (!pPanel || !pPanel->GetSafeHwnd())
        return;
    PauseTemperatureControllers();
    pPanel->ShowWindow(SW_SHOW);
}

void CMainDAFrame::HideApproachDialog()
{
    CDialog* pPanel = m_pDialogApproachMotor;
    if (!pPanel || !pPanel->GetSafeHwnd())
        return;
    pPanel->ShowWindow(SW_HIDE);
    ResumeTemperatureControllers();
}

void CMainDAFrame::OnUpdateApproach(CCmdUI* pCmdUI)
{
    const CDialog* pPanel = m_pDialogApproachMotor;
    pCmdUI->Enable(m_pDADoc != nullptr && pPanel != nullptr);
    pCmdUI->SetCheck(pPanel && pPanel->GetSafeHwnd() && pPanel->IsWindowVisible() ? 1 : 0);
}

CDialog* CMainDAFrame::GetLockInPanel(int iIndex) const
{
    return iIndex >= 0 && iIndex < LOCK_IN_PANELS ? m_tpDialogDynamic[iIndex] : nullptr;
}

void CMainDAFrame::DestroyLockInPanels()
{
    for (CDialog*& pPanel : m_tpDialogDynamic)
    {
        CDialog* pGone = pPanel;
        pPanel = nullptr;
        delete pGone;
    }
}

bool CMainDAFrame::RunDynamicDialog(int iIndex, bool bImpedance)
{
    const AcquisitionPanelMakers_t* pMakers = GetAcquisitionPanelMakers();
    CCommonLockIn* pLockIn = iIndex >= 0 && iIndex < LOCK_IN_PANELS ? GetLockIn(iIndex) : nullptr;
    if (!pLockIn || m_bDynamicDialogRunning || !pMakers ||
        !(bImpedance ? pMakers->pfnMakeDialogDynamicImpedance : pMakers->pfnMakeDialogDynamic))
        return false;
    CThreadDSP* pThread = GetThreadDSP();
    CMicro* pMicro = GetMicro();
    // The tune's withdrawal is held while the panel runs and given back after, so that the
    // withdrawals stay matched and a later end of a withdrawal can bring the tip back.
    bool bHoldsWithdrawal = false;
    if (pThread && pThread->GetAction() == THREAD_DO_PHOTODIODE_TUNE)
    {
        if (!m_bNoAskStopTuning)
            m_bStopTuning = ShowMessageBoxEx(TEXT_STOP_PHOTODIODE_TUNING, MB_YESNO | MB_ICONWARNING, "",
                                             &m_bNoAskStopTuning, 0) == IDYES;
        if (!m_bStopTuning)
            return false;
        if (pMicro)
        {
            pMicro->BeginWithdrawing();
            bHoldsWithdrawal = true;
        }
        pThread->SetAction(THREAD_DO_NOTHING);
    }
    // The impedance panel is made afresh for each run, on the unit marked as the impedance unit.
    pLockIn->SetIsDynamicImpedance(bImpedance);
    std::unique_ptr<CDialog> pImpedance(bImpedance ? pMakers->pfnMakeDialogDynamicImpedance(iIndex)
                                                   : nullptr);
    CDialog*& pKept = m_tpDialogDynamic[iIndex];
    if (!bImpedance && !pKept)
        pKept = pMakers->pfnMakeDialogDynamic(iIndex);
    CDialog* pPanel = bImpedance ? pImpedance.get() : pKept;
    if (!pPanel)
    {
        LogMessage("[CMainDAFrame::RunDynamicDialog] No lock-in panel for unit %d", iIndex);
        pLockIn->SetIsDynamicImpedance(false);
        if (bHoldsWithdrawal)
            pMicro->EndWithdrawing();
        return false;
    }
    // The unit is tuned with its PLL and its amplitude loop open; both close again afterwards.
    CPLL* pPLL = pLockIn->GetPLL();
    const bool bPLLWasOn = pPLL && pPLL->IsActive();
    const bool bLoopWasOn = pLockIn->IsAmplActive();
    SwitchLockInLoops(pLockIn, bPLLWasOn, bLoopWasOn, false);
    const int iAction = pThread ? pThread->GetAction() : THREAD_DO_NOTHING;
    m_bDynamicDialogRunning = true;
    EnableCurveFrames(false);
    PauseTemperatureControllers();
    pPanel->DoModal();
    pImpedance.reset();
    ResumeTemperatureControllers();
    EnableCurveFrames(true);
    m_bDynamicDialogRunning = false;
    SwitchLockInLoops(pLockIn, bPLLWasOn, bLoopWasOn, true);
    pLockIn->SetIsDynamicImpedance(false);
    if (pThread)
        pThread->SetAction(iAction);
    if (bHoldsWithdrawal)
        pMicro->EndWithdrawing();
    return true;
}

void CMainDAFrame::SwitchLockInLoops(CCommonLockIn* pLockIn, bool bPLL, bool bLoop, bool bOn)
{
    if (!bPLL && !bLoop)
        return;
    if (CPLL* pPLL = bPLL ? pLockIn->GetPLL() : nullptr)
        pPLL->SetActive(bOn);
    if (bLoop)
        pLockIn->SetAmplActive(bOn);
    CThreadDSP::SendLockInParameters();
    if (CMicro* pMicro = GetMicro())
        pMicro->DoDSPAction(DO_GET_CONTROLLER);
}

void CMainDAFrame::EnableCurveFrames(bool bEnable)
{
    std::vector<CWnd*> arrFrames;
    {
        std::lock_guard<std::mutex> lock(m_mxDialogBars);
        for (int i = 0; i < m_arrayCurveFrames.GetSize(); ++i)
            arrFrames.push_back(m_arrayCurveFrames[i]);
    }
    for (CWnd* pFrame : arrFrames)
        if (pFrame && pFrame->GetSafeHwnd())
            pFrame->EnableWindow(bEnable ? TRUE : FALSE);
}

void CMainDAFrame::OnDynamicSettings(UINT nID)
{
    const int iIndex = nID == ID_DYNAMIC_SETTINGS_2 ? 1 : 0;
    if (RunDynamicDialog(iIndex))
        StartInitialisedDynamicMode(iIndex);
}

void CMainDAFrame::StartInitialisedDynamicMode(int iIndex)
{
    const CCommonLockIn* pLockIn = GetLockIn(iIndex);
    const CPLL* pPLL = pLockIn ? pLockIn->GetPLL() : nullptr;
    if (!pPLL || !pPLL->IsActive() || !m_pElectronics || !m_pElectronics->IsLockInPresent(iIndex))
        return;
    if (iIndex == 0)
    {
        const CScanOptions* pOptions = GetScanOptions();
        if (m_pDialogScanOptions && m_pDialogScanOptions->GetSafeHwnd() && pOptions &&
            !pOptions->m_bDynamicMode)
            m_pDialogScanOptions->SendMessage(WM_COMMAND, IDC_CHECK_SCAN_OPTIONS_DYNAMIC);
        return;
    }
    CZoltDialogBar* pBar = GetViewBar(ID_DYNAMIC_SMALL_2);
    if (pBar && pBar->GetSafeHwnd() && !pLockIn->IsActive())
        pBar->SendMessage(WM_COMMAND, IDC_BUTTON_DYNAMIC_ACTIVE);
}

void CMainDAFrame::OnUpdateDynamicSettings(CCmdUI* pCmdUI)
{
    const int iIndex = pCmdUI->m_nID == ID_DYNAMIC_SETTINGS_2 ? 1 : 0;
    pCmdUI->Enable(m_pDADoc != nullptr && !m_bDynamicDialogRunning && GetLockIn(iIndex) != nullptr &&
                   GetAcquisitionPanelMakers() != nullptr);
}

void CMainDAFrame::OnDynamicImpedance()
{
    RunDynamicDialog(1, true);
}

void CMainDAFrame::OnUpdateDynamicImpedance(CCmdUI* pCmdUI)
{
    const AcquisitionPanelMakers_t* pMakers = GetAcquisitionPanelMakers();
    pCmdUI->Enable(m_pDADoc != nullptr && !m_bDynamicDialogRunning && GetLockIn(1) != nullptr && pMakers &&
                   pMakers->pfnMakeDialogDynamicImpedance != nullptr);
}

LRESULT CMainDAFrame::OnJoystickEnable(WPARAM wParam, LPARAM)
{
    if (m_pJoystick)
        m_pJoystick->SetPolling(wParam != 0);
    return 0;
}

void CMainDAFrame::RelayToShownApproachPanel(UINT message, WPARAM wParam, LPARAM lParam)
{
    CDialog* pPanel = m_pDialogApproachMotor;
    if (pPanel && pPanel->GetSafeHwnd() && pPanel->IsWindowVisible())
        pPanel->PostMessage(message, wParam, lParam);
    // The coarse XY panel moves with the left stick, slowed by Start.
    CDialog* pCoarse = m_pDialogCoarseXYMotion;
    if (!pCoarse || !pCoarse->GetSafeHwnd())
        return;
    if (message == WM_JOYSTICK_STICK || message == WM_JOYSTICK_START)
        pCoarse->PostMessage(message, wParam, lParam);
    // Its mirror switches once a press of the tenth button, when the button is let go.
    else if (message == WM_JOYSTICK_BUTTON10 && wParam == 0 && pCoarse->IsWindowVisible())
        pCoarse->PostMessage(message, 0, lParam);
}

void CMainDAFrame::RelayTriggerRelease(UINT message, WPARAM wParam)
{
    const CHeadSettings* pHead = GetHeadSettings();
    CDialog* pPanel = m_pDialogApproachMotor;
    // The other panels follow the trigger as it is held and let go.
    if (pHead && !pHead->HasSingleMotorApproach())
    {
        RelayToShownApproachPanel(message, wParam, 0);
        return;
    }
    // A single-motor head acts on the release, so that a held trigger starts one motion only.
    if (!pHead || !pPanel || !pPanel->GetSafeHwnd() || wParam != 0)
        return;
    if (!pPanel->IsWindowVisible())
        OnApproach();
    pPanel->PostMessage(message, 0, 0);
}

LRESULT CMainDAFrame::OnJoystickR1(WPARAM wParam, LPARAM)
{
    RelayTriggerRelease(WM_JOYSTICK_R1, wParam);
    return 0;
}

LRESULT CMainDAFrame::OnJoystickR2(WPARAM wParam, LPARAM)
{
    RelayTriggerRelease(WM_JOYSTICK_R2, wParam);
    return 0;
}

LRESULT CMainDAFrame::OnJoystickAxis(WPARAM wParam, LPARAM lParam)
{
    RelayToShownApproachPanel(WM_JOYSTICK_AXIS, wParam, lParam);
    return 0;
}

LRESULT CMainDAFrame::OnJoystickStart(WPARAM wParam, LPARAM lParam)
{
    if (wParam != 0)
        m_bWasJoystickStartPressed = true;
    RelayToShownApproachPanel(WM_JOYSTICK_START, wParam, lParam);
    return 0;
}
