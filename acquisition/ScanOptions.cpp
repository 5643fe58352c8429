#include "acquisition/ScanOptions.h"

#include <algorithm>

#include "acquisition/DADoc.h"
#include "acquisition/Feedback.h"
#include "acquisition/GainsManager.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/PanelNotices.h"
#include "acquisition/ScanMessages.h"
#include "acquisition/ThreadDSP.h"
#include "devices/CommonLockIn.h"
#include "dsp/Dsp.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "platform/win/Time.h"

namespace
{
constexpr char SECTION[] = "Scan Options";
constexpr double MAX_ROUND_PERCENT = 99.0;
// The head's preamplifier in dynamic mode.
constexpr double DYNAMIC_PREAMPLIFIER_GAIN = 1000.0;
// The bound of the wait for the DSP thread's acknowledge.
constexpr DWORD THREAD_ACK_TIMEOUT_MS = 30000;
} // namespace

CScanOptions::CScanOptions()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    SetYScanMode(static_cast<int>(pIni->GetNumber(SECTION, "Y Scan")));
    m_iXDelay = std::max(static_cast<int>(pIni->GetNumber(SECTION, "X Delay")), 0);
    m_iYDelay = std::max(static_cast<int>(pIni->GetNumber(SECTION, "Y Delay")), 0);
    m_lfSafetyZLift = pIni->GetNumber(SECTION, "Safety Z-lift");
    m_lfRoundPercent = std::clamp(pIni->GetNumber(SECTION, "Round percent"), 0.0, MAX_ROUND_PERCENT);
    m_iNumberOfFrames = std::max(static_cast<int>(pIni->GetNumber(SECTION, "Number of frames")), 1);
    m_iRecoverTime = std::max(static_cast<int>(pIni->GetNumber(SECTION, "Recover time")), 0);
    m_iZLift = static_cast<int>(pIni->GetNumber(SECTION, "Z lift"));
    m_bFrameSynchronization = pIni->GetBool(SECTION, "Frame synchronization");
}

CScanOptions::~CScanOptions()
{
    WriteSettings();
}

void CScanOptions::WriteSettings() const
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    pIni->SetInt(SECTION, "Y Scan", m_iYScanMode);
    pIni->SetInt(SECTION, "X Delay", m_iXDelay);
    pIni->SetInt(SECTION, "Y Delay", m_iYDelay);
    pIni->SetNumber(SECTION, "Safety Z-lift", m_lfSafetyZLift);
    pIni->SetNumber(SECTION, "Round percent", m_lfRoundPercent);
    pIni->SetInt(SECTION, "Number of frames", m_iNumberOfFrames);
    pIni->SetInt(SECTION, "Recover time", m_iRecoverTime);
    pIni->SetInt(SECTION, "Z lift", m_iZLift);
    pIni->SetBool(SECTION, "Frame synchronization", m_bFrameSynchronization);
}

void CScanOptions::SetXScanMode(int iMode)
{
    CMicro* pMicro = GetMicro();
    const BOOL bStopped = pMicro && pMicro->StopThread(TRUE, TRUE, TRUE);
    const bool bChanged = m_iXScanMode != iMode;
    m_iXScanMode = iMode;
    if (iMode != X_SCAN_FORWARD_BACKWARD)
        if (CDADoc* pDoc = GetDADoc())
            pDoc->ReleaseUnacquiredImages();
    if (bStopped)
        pMicro->RestartThread();
    // A running map opens or closes its backward lines' view with the scan's directions.
    if (bChanged)
        PostToPanel(PANEL_WINDOW_SPECTROSCOPY_IMAGING, WM_SCAN_MODE_CHANGED, 0, 0);
}

BOOL CScanOptions::ChangeYScanModeWhileScanning(int iMode, int iDirection)
{
    if (iMode == m_iYScanMode)
        return TRUE;
    CThreadDSP* pThread = GetThreadDSP();
    if (!pThread || pThread->IsCurrentThread())
    {
        m_iYScanMode = iMode;
        return TRUE;
    }
    pThread->SetAction(THREAD_DO_NOTHING);
    const ULONGLONG ulStart = GetTickCount64();
    while (pThread->GetAck() != THREAD_DO_NOTHING)
    {
        if (GetTickCount64() - ulStart > THREAD_ACK_TIMEOUT_MS)
        {
            LogMessage(
                "[CScanOptions::ChangeYScanModeWhileScanning] The DSP thread did not stop within %u ms",
                static_cast<unsigned>(THREAD_ACK_TIMEOUT_MS));
            pThread->SetAction(THREAD_DO_SCANXY);
            return FALSE;
        }
        Sleep(1);
    }
    m_iYScanMode = iMode;
    if (CDsp* pDsp = GetDsp())
        pDsp->ClearNewData();
    pThread->SetUpdateLineSentido(iDirection);
    pThread->SetAction(THREAD_DO_SCANXY);
    return TRUE;
}

void CScanOptions::SetJumpingMode(bool bOn)
{
    m_bJumpingMode = bOn;
}

void CScanOptions::SetDynamicMode(bool bOn)
{
    m_bDynamicMode = bOn;
}

void CScanOptions::ApplyLockInDynamicSettings(CCommonLockIn* pLockIn, bool bWizard)
{
    CMicro* pMicro = GetMicro();
    if (!pLockIn)
    {
        LogMessage(
            "[CScanOptions::ApplyLockInDynamicSettings] No first lock-in: only the board goes dynamic");
        if (pMicro)
            pMicro->SetDynamicMode(TRUE);
        return;
    }
    CFeedback* pFeedback = GetFeedback();
    if (pFeedback)
    {
        const double lfP = pLockIn->GetP();
        pFeedback->SetP(lfP, true, 1, false, false);
        pFeedback->SetI(bWizard ? lfP / 2.0 : pLockIn->GetI(), true, 1, false, false);
    }
    if (!bWizard && pFeedback && pFeedback->IsOn() && pMicro)
        pMicro->ZWithdrawAndRefresh();
    if (CHeadSettings* pHead = GetHeadSettings())
        pHead->m_lfPreamplifierGain = DYNAMIC_PREAMPLIFIER_GAIN;
    pLockIn->SetAmplitude(pLockIn->GetAmplitude(), FALSE, FALSE);
    pLockIn->SetFrequencyHz(pLockIn->GetFrequency(), 1, 0, TRUE, FALSE);
    pLockIn->SetPhase(pLockIn->GetPhase(), TRUE, FALSE);
    pLockIn->SetGeneralConmutationIn(true, FALSE);
    if (pMicro)
        pMicro->SetDynamicMode(TRUE);
}

void CScanOptions::SetNonLinearCorrection(bool bOn)
{
    if (m_bNonLinearCorrection.exchange(bOn) != bOn)
        m_bNonLinearCorrectionChanged = true;
    NotifyPanel(PANEL_NOTICE_NON_LINEAR_CORRECTION);
}

void CScanOptions::SetRoundPercent(double lfPercent, bool bRefresh)
{
    m_lfRoundPercent = std::clamp(lfPercent, 0.0, MAX_ROUND_PERCENT);
    if (bRefresh)
        NotifyPanel(PANEL_NOTICE_SCAN_DIRECTIONS);
    if (CGainsManager* pGains = GetGainsManager())
        pGains->UpdateXYGains();
}

CString CScanOptions::GetXScanModeText() const
{
    switch (m_iXScanMode)
    {
    case X_SCAN_ONLY_FORWARD:
        return "Only forward";
    case X_SCAN_FORWARD_BACKWARD_RETRACE:
        return "Forward and backward (retrace)";
    default:
        return "Forward and backward";
    }
}

CString CScanOptions::GetYScanModeText() const
{
    switch (m_iYScanMode)
    {
    case 1:
        return "Only up";
    case 2:
        return "Up and down";
    default:
        return "Only down";
    }
}

bool CScanOptions::ScansBothLineDirections() const
{
    return m_iXScanMode == X_SCAN_FORWARD_BACKWARD || m_iXScanMode == X_SCAN_FORWARD_BACKWARD_RETRACE;
}
