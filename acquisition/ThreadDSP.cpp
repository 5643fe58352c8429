#include "acquisition/ThreadDSP.h"

#include <algorithm>
#include <exception>

#include "acquisition/3dModes.h"
#include "acquisition/ApproachMotor.h"
#include "acquisition/ApproachMultipleMotor.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "foundation/ActionNames.h"
#include "foundation/Logger.h"
#include "foundation/ThreadExceptionHook.h"
#include "platform/win/KernelObject.h"
#include "platform/win/Synchronization.h"
#include "platform/win/Time.h"

namespace
{
// How long the loop waits between two looks at its action while it has nothing to do.
constexpr DWORD ACTION_POLL_MS = 1;
// The same for actions this loop does not run: no core is kept busy by them.
constexpr DWORD UNAVAILABLE_ACTION_POLL_MS = 10;
constexpr DWORD ECHO_POLL_MS = 10;
} // namespace

CThreadDSP::CThreadDSP() : CCommonThread("CThreadDSP")
{
    m_hActionChanged = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    SetFunction(ThreadProc, this);
}

CThreadDSP::~CThreadDSP()
{
    if (!IsStopped())
    {
        AskToEnd();
        Stop(TRUE);
    }
    // A loop still going waits on the event: it is not closed under it.
    if (m_hActionChanged && IsStopped())
        CloseHandle(m_hActionChanged);
}

void CThreadDSP::AskToEnd()
{
    SetAction(THREAD_FINISH);
    CCommonThread::AskToEnd();
}

DWORD CThreadDSP::GetWayOutBound() const
{
    const CDsp* pDsp = GetDsp();
    return pDsp ? THREAD_DSP_WAY_OUT_EXCHANGES * 2 * pDsp->GetResponseBound() : 0;
}

void CThreadDSP::SetAction(int iAction)
{
    if (m_iAction.exchange(iAction) != iAction)
    {
        CString name = GetThreadActionName(static_cast<unsigned int>(iAction));
        if (name.IsEmpty())
            name.Format("%d", iAction);
        LogMessage("[CThreadDSP::SetAction] %s", name.GetString());
    }
    if (m_hActionChanged)
        SetEvent(m_hActionChanged);
}

void CThreadDSP::CompleteAction(int iAction)
{
    m_iAck = iAction;
    while (IsRunning(iAction))
        WaitForActionChange(iAction, ACTION_POLL_MS);
}

void CThreadDSP::WaitForActionChange(int iAction, DWORD dwMs)
{
    if (m_iAction == iAction && m_hActionChanged)
        WaitForSingleObject(m_hActionChanged, dwMs);
    KeepAlive();
}

BOOL CThreadDSP::MoveToLine(int iLine)
{
    SetUpdateLineFromIndex(iLine);
    CMicro* pMicro = GetMicro();
    if (!pMicro || !pMicro->MoveXYToColumnRow(0, iLine, FALSE))
    {
        LogMessage("[CThreadDSP::MoveToLine] The tip was not moved to line %d", iLine);
        return FALSE;
    }
    return TRUE;
}

void CThreadDSP::UpdateSleepTime(double lfScanFrequencyHz)
{
    const double lfSleep = lfScanFrequencyHz > 0.0 ? 500.0 / lfScanFrequencyHz - 5.0 : 1.0;
    m_fSleepTime = static_cast<float>(std::max(lfSleep, 1.0));
}

UINT CThreadDSP::ThreadProc(CCommonThread* pThread)
{
    static_cast<CThreadDSP*>(pThread->m_pData)->Run();
    return 0;
}

void CThreadDSP::PrepareStart()
{
    SetUpdateLineFromIndex(0);
    m_iUpdateLineSentido = 1;
    m_fSleepTime = 1.0f;
    SetAction(THREAD_DO_NOTHING);
}

void CThreadDSP::Run()
{
    m_dwThreadId = GetCurrentThreadId();
    if (CDPRam* pDPRam = GetDPRam())
        pDPRam->SetActionAndWait(DO_NOTHING, -1);
    m_iAck = THREAD_DO_NOTHING;
    while (!m_bStopThread)
    {
        KeepAlive();
        const int iAction = m_iAction;
        if (iAction == THREAD_FINISH)
            break;
        RunAction(iAction);
    }
    Finish();
    m_dwThreadId = 0;
}

void CThreadDSP::RunAction(int iAction)
{
    const int iPoints = GetDsp() ? GetDsp()->m_iNumPoints.load() : 0;
    switch (iAction)
    {
    case THREAD_DO_NOTHING:
        m_iAck = iAction;
        WaitForActionChange(iAction, ACTION_POLL_MS);
        break;
    case THREAD_DO_SCANXY:
        m_iAck = iAction;
        try
        {
            ScanXY();
        }
        catch (const std::exception& exception)
        {
            // The scan's memory is gone, not the thread: the next request is served.
            LogMessage("[CThreadDSP::ScanXY] The scan ended by an exception: %s", exception.what());
            if (const ThreadExceptionHandler pHandler = GetThreadExceptionHandler())
                pHandler(this, exception.what());
            SetAction(THREAD_DO_NOTHING);
        }
        break;
    // The one-shot moves are acknowledged once done, so a controller that waits for the
    // acknowledge knows the tip is there.
    case THREAD_DO_UP:
        MoveToLine(0);
        CompleteAction(iAction);
        break;
    case THREAD_DO_DOWN:
        MoveToLine(iPoints - 1);
        CompleteAction(iAction);
        break;
    case THREAD_DO_MIDDLE:
        MoveToLine(iPoints / 2);
        CompleteAction(iAction);
        break;
    case THREAD_DO_POINT:
    {
        const int iLine = GetDsp() ? GetDsp()->m_iNumPointScanLine.load() : 0;
        MoveToLine(iLine >= 0 && iLine < iPoints ? iLine : 0);
        CompleteAction(iAction);
        break;
    }
    case THREAD_DO_GET_Z:
        m_iAck = iAction;
        WatchZ();
        CompleteAction(iAction);
        break;
    case THREAD_DO_MOVE_FORWARD_DCMOTOR:
    case THREAD_DO_MOVE_BACKWARD_DCMOTOR:
    case THREAD_DO_STEP_FORWARD_DCMOTOR:
    case THREAD_DO_STEP_BACKWARD_DCMOTOR:
    case THREAD_DO_FIND_SETPOINT_DCMOTOR:
    case THREAD_DO_MULTIMOTOR_STEPMOTION:
        if (CApproachMotor* pMotor = GetMotor())
        {
            if (iAction == THREAD_DO_MULTIMOTOR_STEPMOTION)
                pMotor->RunStepAction(0);
            else if (iAction == THREAD_DO_MOVE_FORWARD_DCMOTOR)
                pMotor->ApproachCurveLoop();
            else if (iAction == THREAD_DO_FIND_SETPOINT_DCMOTOR)
                pMotor->FindSetPoint();
            else if (iAction == THREAD_DO_MOVE_BACKWARD_DCMOTOR)
                pMotor->MoveBackwardLoop();
            else
                pMotor->RunStepAction(iAction == THREAD_DO_STEP_FORWARD_DCMOTOR ? 1 : -1);
            // A loop never starts again by itself: the thread idles until it is given an action.
            while (IsRunning(iAction))
                WaitForActionChange(iAction, ACTION_POLL_MS);
            break;
        }
        m_iAck = iAction;
        WaitForActionChange(iAction, UNAVAILABLE_ACTION_POLL_MS);
        break;
    case THREAD_DO_MULTIMOTOR_MOTION:
        if (auto* pMotor = dynamic_cast<CApproachMultipleMotor*>(GetMotor()))
        {
            pMotor->MultiMotorMotionStep();
            while (IsRunning(iAction))
                WaitForActionChange(iAction, ACTION_POLL_MS);
            break;
        }
        m_iAck = iAction;
        WaitForActionChange(iAction, UNAVAILABLE_ACTION_POLL_MS);
        break;
    case THREAD_DO_APPROACH_DCMOTOR:
        m_iAck = iAction;
        MotorApproach();
        CompleteAction(iAction);
        break;
    case THREAD_DO_FORCE_CLAMP:
        m_iAck = iAction;
        ForceClamp();
        CompleteAction(iAction);
        break;
    case THREAD_DO_PHOTODIODE_TUNE:
        m_iAck = iAction;
        PhotodiodeTune();
        CompleteAction(iAction);
        break;
    default:
        // The motor jobs without a motor object have nothing to run them here;
        // like unknown codes they hold the thread until the action changes.
        m_iAck = iAction;
        WaitForActionChange(iAction, UNAVAILABLE_ACTION_POLL_MS);
        break;
    }
}

void CThreadDSP::Finish()
{
    if (CMicro* pMicro = GetMicro(); pMicro && pMicro->m_bAcquisitionStopped)
    {
        pMicro->SetAcquisitionStopped(FALSE);
        pMicro->DoDSPAction(DO_PAUSE_DSP);
    }
    // The 3D modes end with the acquisition: the board leaves their sweep first.
    if (C3dModes* p3dModes = Get3dModes(); p3dModes && p3dModes->IsActive())
    {
        if (CDPRam* pDPRam = GetDPRam(); pDPRam && !pDPRam->SetActionAndWait(DO_FINISH_3D_MODES, 5))
            LogMessage("[CThreadDSP::Finish] The board did not finish the 3D modes");
        p3dModes->m_b3dModesActive = false;
    }
    if (CDPRam* pDPRam = GetDPRam())
    {
        if (!pDPRam->SetActionAndWait(DO_PUT_ALL_OUTPUTS_TO_0_SLOW, 5))
            LogMessage("[CThreadDSP::Finish] The outputs were not brought to 0");
        pDPRam->SetActionAndWait(DO_PAUSE_DSP, 5);
        pDPRam->ClearWorking();
    }
}

BOOL CThreadDSP::WaitForEcho(int iCode, bool bEqual)
{
    CDPRam* pDPRam = GetDPRam();
    CDsp* pDsp = GetDsp();
    if (!pDPRam || !pDsp)
        return FALSE;
    const DWORD dwBound = pDsp->GetResponseBound();
    const ULONGLONG ulStart = GetTickCount64();
    while ((pDPRam->GetDPRamActionAck() == iCode) != bEqual)
    {
        if (GetTickCount64() - ulStart >= dwBound || m_bStopThread)
        {
            CString name = GetDspActionName(iCode);
            LogMessage("[CThreadDSP::WaitForEcho] The echo %s %s did not come within %u ms",
                       bEqual ? "of" : "other than", name.GetString(), static_cast<unsigned>(dwBound));
            return FALSE;
        }
        if (bEqual)
            pDPRam->SetAction(iCode);
        Sleep(ECHO_POLL_MS);
    }
    return TRUE;
}
