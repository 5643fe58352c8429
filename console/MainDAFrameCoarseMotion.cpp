// The acquisition frame's coarse XY motion panel and its gamepad help.
#include <cmath>
#include <new>

#include "acquisition/ApproachMotor.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/ScanningOffsets.h"
#include "acquisition/ThreadDSP.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "console/TopoDlgBar.h"
#include "dsp/Dsp.h"
#include "dsp/DspAccessors.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "modes/DialogCoarseXYMotion.h"
#include "modes/DialogJoystickHelp.h"
#include "platform/kits/Joystick.h"
#include "platform/ui/CmdUI.h"
#include "resources/Resource.h"

namespace
{
constexpr char TEXT_SIZE_WHEN_COARSE_MOVING[] = "Size must be 0 when coarse moving";
// The scan bar's values that cannot change while the sample moves coarsely.
constexpr const char* SCAN_BAR_PARAMETERS[] = {"Size", "X Offset", "Y Offset", "Set Point", "Z Offset"};

void EnableScanBarParameters(bool bEnable)
{
    CTopoDlgBar* pBar = GetTopoDlgBar();
    if (!pBar)
        return;
    for (const char* pszName : SCAN_BAR_PARAMETERS)
        pBar->EnableParameter(pszName, bEnable);
    if (bEnable)
        pBar->EnableBar(true);
}
} // namespace

void CMainDAFrame::OnXYCoarseMotion()
{
    const CHeadSettings* pHead = GetHeadSettings();
    if (!pHead || !pHead->HasCoarseXYMotion())
        return;
    if (m_pDialogCoarseXYMotion)
    {
        CloseCoarseXYMotion();
        return;
    }
    if (HasScanSize())
    {
        ShowMessage(TEXT_SIZE_WHEN_COARSE_MOVING);
        return;
    }
    auto* pPanel = new (std::nothrow) CDialogCoarseXYMotion;
    if (!pPanel || !pPanel->CreateModeless())
    {
        LogMessage("[CMainDAFrame::OnXYCoarseMotion] The coarse XY motion panel could not be made");
        delete pPanel;
        return;
    }
    AddToolDialog(pPanel);
    m_pDialogCoarseXYMotion = pPanel;
    EnableScanBarParameters(false);
    // The scan window goes back to the centre, and the tip away from the sample, before the
    // sample slides.
    CMicro* pMicro = GetMicro();
    const CThreadDSP* pThread = GetThreadDSP();
    const bool bWasIdle = !pMicro || pMicro->IsThreadStopped();
    const bool bTuning = pThread && pThread->GetAction() == THREAD_DO_PHOTODIODE_TUNE;
    const bool bStopped = pMicro && pMicro->StopThread(TRUE, TRUE, TRUE);
    m_bZWithdrawBeforeCoarseXY = pMicro && pMicro->IsWithdrawing();
    // The offsets go to the centre at one offset unit a sample, the fastest the board moves them.
    CPiezoSettings* pPiezo = GetActivePiezoSettings();
    const CDsp* pDsp = GetDsp();
    const double lfSavedSpeed = pPiezo ? pPiezo->m_lfXYOffsetSpeed : 0.0;
    if (pPiezo && pDsp && pMicro)
        pPiezo->m_lfXYOffsetSpeed = std::fabs(pMicro->XOffsetDACToNanometers(pDsp->GetSamplingFrequency()));
    if (CScanningOffsets* pOffsets = GetScanningOffsets())
        pOffsets->ChangeXYOffset(0.0, 0.0, false, 1);
    if (pPiezo)
        pPiezo->m_lfXYOffsetSpeed = lfSavedSpeed;
    if (bStopped && !bTuning)
        pMicro->RestartThread();
    if (pMicro)
        pMicro->ZWithdraw(TRUE);
    if (bStopped && bTuning)
        pMicro->RestartThread();
    if (CTopoDlgBar* pBar = GetTopoDlgBar(); pBar && !bWasIdle && pMicro && pMicro->IsThreadStopped())
        pBar->EnableBar(false);
}

void CMainDAFrame::CloseCoarseXYMotion()
{
    CDialog* pPanel = m_pDialogCoarseXYMotion;
    if (!pPanel)
        return;
    m_pDialogCoarseXYMotion = nullptr;
    if (CMicro* pMicro = GetMicro(); pMicro && !m_bZWithdrawBeforeCoarseXY && pMicro->IsWithdrawing())
        pMicro->EndZWithdraw(TRUE, FALSE, TRUE);
    // The panel's destructor ends a motion still running.
    RemoveToolDialog(pPanel);
    EnableScanBarParameters(true);
}

void CMainDAFrame::OnUpdateXYCoarseMotion(CCmdUI* pCmdUI)
{
    const CHeadSettings* pHead = GetHeadSettings();
    pCmdUI->Enable(m_pDialogCoarseXYMotion || (m_pDADoc && pHead && pHead->HasCoarseXYMotion()) ? TRUE
                                                                                                : FALSE);
    pCmdUI->SetCheck(m_pDialogCoarseXYMotion ? 1 : 0);
}

bool CMainDAFrame::IsCoarseMotionOnXY() const
{
    if (m_pDialogCoarseXYMotion)
        return true;
    const auto* pInertial = dynamic_cast<const CDialogApproachBeetle*>(m_pDialogApproachMotor);
    return pInertial && pInertial->GetSafeHwnd() && pInertial->IsWindowVisible();
}

LRESULT CMainDAFrame::OnJoystickPov(WPARAM wParam, LPARAM lParam)
{
    if (!GetHeadSettings())
        return 0;
    if (!m_pDialogCoarseXYMotion)
        OnXYCoarseMotion();
    // The motor panel's own motion goes first.
    if (const CApproachMotor* pMotor = GetMotor();
        pMotor && m_pDialogApproachMotor && m_pDialogApproachMotor->GetSafeHwnd() &&
        m_pDialogApproachMotor->IsWindowVisible() && pMotor->IsMotorActionRunning())
        return 0;
    if (m_pDialogCoarseXYMotion && m_pDialogCoarseXYMotion->GetSafeHwnd())
        m_pDialogCoarseXYMotion->PostMessage(WM_JOYSTICK_POV, wParam, lParam);
    return 0;
}

void CMainDAFrame::OnJoystickHelp()
{
    if (m_pDialogJoystickHelp)
    {
        CDialog* pGone = m_pDialogJoystickHelp;
        m_pDialogJoystickHelp = nullptr;
        if (pGone->GetSafeHwnd())
            pGone->SendMessage(WM_CLOSE);
        RemoveToolDialog(pGone);
        if (GetSafeHwnd())
            BringToTop(SW_SHOW);
        return;
    }
    const CJoystick* pGamepad = m_pJoystick;
    if (!pGamepad)
        return;
    auto* pHelp = new (std::nothrow) CDialogJoystickHelp(pGamepad->GetGamepadModel());
    if (!pHelp || !pHelp->CreateModeless(GetSafeHwnd() ? this : nullptr))
    {
        LogMessage("[CMainDAFrame::OnJoystickHelp] The gamepad help could not be made");
        delete pHelp;
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_mxDialogBars);
        m_arrayDialog.Add(pHelp);
    }
    m_pDialogJoystickHelp = pHelp;
}

void CMainDAFrame::OnUpdateJoystickHelp(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pDialogJoystickHelp || m_pJoystick ? TRUE : FALSE);
    pCmdUI->SetCheck(m_pDialogJoystickHelp ? 1 : 0);
}
