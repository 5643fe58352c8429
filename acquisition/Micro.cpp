#include "acquisition/Micro.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "acquisition/3dModes.h"
#include "acquisition/AcquisitionSettings.h"
#include "acquisition/Channel.h"
#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelsViewerManager.h"
#include "acquisition/DADoc.h"
#include "acquisition/Feedback.h"
#include "acquisition/FeedbackXY.h"
#include "acquisition/FeedbackZScanner.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/Pio.h"
#include "acquisition/SavingOptions.h"
#include "acquisition/ScanMessages.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/Topo.h"
#include "devices/CommonLockIn.h"
#include "devices/Electronics.h"
#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/Dump.h"
#include "foundation/Logger.h"
#include "foundation/Measure.h"
#include "platform/win/Time.h"

namespace
{
// How long a DSP thread that looks ended still gets to acknowledge before it is judged gone.
constexpr ULONGLONG THREAD_GONE_GRACE_MS = 100;
// Samples, number of passes and option of a read of all channels.
constexpr int PARAMETER_READ_SAMPLES = 14;
constexpr int PARAMETER_READ_PASSES = 15;
constexpr int PARAMETER_READ_OPTION = 16;
constexpr int PARAMETER_BIAS = 1;
constexpr int PARAMETER_BIAS_FLAG_1 = 2;
constexpr int PARAMETER_BIAS_COUNT = 3;
constexpr int PARAMETER_BIAS_FLAG_2 = 4;
constexpr int PARAMETER_SET_POINT = 91;
constexpr int FLOAT_TILT_X = 4;
constexpr int FLOAT_TILT_Y = 42;
constexpr int FLOAT_SCAN_POLARITY = 0;
constexpr int ACTION_RETRY_MS = 5;
// The longest sleep between two looks at the DSP thread's acknowledge.
constexpr DWORD MAX_STOP_SLEEP_MS = 50;
constexpr double DAC_UNITS_PER_VOLT = 3276.8;
constexpr double XY_DAC_RANGE_VOLTS = 20.0;
constexpr double XY_DAC_UNITS = MICRO_XY_DAC_UNITS;
constexpr double DAC_MAX = 32767.0;
constexpr double Z_CLAMP = 65536.0;
constexpr double HV_DIVISOR = 15.0;
constexpr double HV_UNITS_PER_VOLT = 218.45333333333335;
constexpr double LOW_VOLTAGE_LIMIT = 150.0;
constexpr double NORMAL_LIMIT = 140.0;
constexpr double DEGREES_TO_RADIANS = 0.017453293005625408;
constexpr double Z_GAIN_THRESHOLD = 1.0 / 34.0;
constexpr double XY_GAIN_THRESHOLD = 1.0 / 34.0;
constexpr double INPUT_GAIN_THRESHOLD = 1.0 / 52.0;
// The integral controller's words and the channel it reads.
constexpr int PARAMETER_CONTROLLER_CHANNEL = 43;
constexpr float CONTROLLER_PROPORTIONAL = 1.0f;
constexpr float CONTROLLER_DERIVATIVE = 0.0f;
constexpr int SCAN_MODE_FORWARD_BACKWARD = 2;
constexpr int SCAN_MODE_FORWARD_BACKWARD_RETRACE = 3;
constexpr char APPROACH_MOLECULAR_IMAGING[] = "Molecular Imaging Interface";
constexpr char APPROACH_MOLECULAR_IMAGING_STEPS[] = "Molecular Imaging Interface Steps";
constexpr char UNIT_DSP_VOLTS[] = "DSP V";
constexpr char UNIT_DAC[] = "DAC";

// A quotient that reaches the hardware: a zero or non-finite one is 0, logged.
double Quotient(double lfNumerator, double lfDenominator, const char* pszWhat)
{
    const double lfResult = lfNumerator / lfDenominator;
    if (lfDenominator == 0.0 || !std::isfinite(lfResult))
    {
        LogMessage("[CMicro] %s has no finite value: 0 is used", pszWhat);
        return 0.0;
    }
    return lfResult;
}

// The Z feedback's input channel, for conversions given no channel.
const CChannel* FeedbackChannel()
{
    const CFeedback* pFeedback = GetFeedback();
    return pFeedback ? pFeedback->m_pChannel.load() : nullptr;
}

int ClampToInt(double lfValue, double lfLimit)
{
    return std::isfinite(lfValue) ? static_cast<int>(std::clamp(lfValue, -lfLimit, lfLimit)) : 0;
}

double XYGain()
{
    const CTopo* pTopo = GetTopo();
    return pTopo ? pTopo->GetXYGain() : 0.0;
}

double ZGain()
{
    const CTopo* pTopo = GetTopo();
    return pTopo ? pTopo->GetZGain(false) : 0.0;
}

double VoltageLimit()
{
    const CHeadSettings* pHead = GetHeadSettings();
    return pHead && pHead->m_bLowVoltageControlUnit ? LOW_VOLTAGE_LIMIT : NORMAL_LIMIT;
}

double BiasGain()
{
    const CHeadSettings* pHead = GetHeadSettings();
    return pHead ? pHead->GetBiasGain() : 1.0;
}

bool IsSimulatedBoard()
{
    const CDsp* pDsp = GetDsp();
    return !pDsp || pDsp->IsSimulation();
}

bool IsSecureGainOn()
{
    const CAcquisitionSettings* pSettings = GetAcquisitionSettings();
    return pSettings && pSettings->m_bMaxZGainInSecure;
}

void PostStatusText(int iPane, const CString* pText)
{
    CString* pCopy = pText ? new (std::nothrow) CString(*pText) : nullptr;
    if (!PostToDspWindow(DSP_WINDOW_ACQUISITION_FRAME, WM_SET_STATUS_TEXT, static_cast<WPARAM>(iPane),
                         reinterpret_cast<LPARAM>(pCopy)))
        delete pCopy;
}

unsigned long long PackPoint(int x, int y)
{
    return static_cast<unsigned long long>(static_cast<unsigned int>(x)) |
           (static_cast<unsigned long long>(static_cast<unsigned int>(y)) << 32);
}

POINT UnpackPoint(unsigned long long packed)
{
    return POINT{static_cast<LONG>(static_cast<int>(packed & 0xFFFFFFFFu)),
                 static_cast<LONG>(static_cast<int>(packed >> 32))};
}
} // namespace

CMicro::CMicro() : CObjectWithMutex("Zolt DspAction", 1) {}

BOOL CMicro::StartDSPThread(void* /*pArgument*/)
{
    CThreadDSP* pThread = GetThreadDSP();
    if (!pThread)
        return FALSE;
    pThread->PrepareStart();
    return pThread->Start();
}

BOOL CMicro::FinishDSPThread()
{
    CThreadDSP* pThread = GetThreadDSP();
    if (!pThread)
        return TRUE;
    pThread->SetAction(THREAD_FINISH);
    if (!pThread->Stop(TRUE))
    {
        LogMessage("[CMicro::FinishDSPThread] The DSP thread did not end within %lu ms",
                   static_cast<unsigned long>(pThread->GetStopBound()));
        return FALSE;
    }
    return TRUE;
}

BOOL CMicro::WaitForThreadAck(int iAction, const char* pszCaller) const
{
    CThreadDSP* pThread = GetThreadDSP();
    if (!pThread || pThread->IsCurrentThread())
        return pThread != nullptr;
    const ULONGLONG ulStart = GetTickCount64();
    DWORD dwSleep = 1;
    while (pThread->GetAck() != iAction)
    {
        // A thread is judged gone only after a grace in which a busy machine lets it answer.
        const ULONGLONG ulWaited = GetTickCount64() - ulStart;
        if (ulWaited >= MICRO_THREAD_ACK_TIMEOUT_MS ||
            (ulWaited >= THREAD_GONE_GRACE_MS && pThread->IsStopped()))
        {
            LogMessage("[CMicro::%s] The DSP thread did not acknowledge %d (it answers %d)", pszCaller,
                       iAction, pThread->GetAck());
            return FALSE;
        }
        Sleep(dwSleep);
        if (dwSleep < MAX_STOP_SLEEP_MS)
            ++dwSleep;
        pThread->SetAction(iAction);
    }
    return TRUE;
}

BOOL CMicro::StopThread(BOOL bOnlyIfRunning, BOOL bRemember, BOOL bStop)
{
    CThreadDSP* pThread = GetThreadDSP();
    if (!bStop || !pThread)
        return FALSE;
    const int iAction = pThread->GetAction();
    if (bOnlyIfRunning && iAction == THREAD_DO_NOTHING)
        return FALSE;
    if (bRemember)
        m_iOldActionStopThread = iAction;
    pThread->SetAction(THREAD_DO_NOTHING);
    return WaitForThreadAck(THREAD_DO_NOTHING, "StopThread");
}

void CMicro::RestartThread()
{
    if (CThreadDSP* pThread = GetThreadDSP())
        pThread->SetAction(m_iOldActionStopThread);
}

BOOL CMicro::IsThreadStopped() const
{
    const CThreadDSP* pThread = GetThreadDSP();
    return !pThread || pThread->GetAction() == THREAD_DO_NOTHING;
}

BOOL CMicro::SetThreadActionAndWait(int iAction)
{
    CThreadDSP* pThread = GetThreadDSP();
    if (!pThread)
        return FALSE;
    pThread->SetAction(iAction);
    return WaitForThreadAck(iAction, "SetThreadActionAndWait");
}

BOOL CMicro::DoDSPAction(int iCode)
{
    CDPRam* pDPRam = GetDPRam();
    return pDPRam && pDPRam->SetActionAndWait(iCode, ACTION_RETRY_MS);
}

BOOL CMicro::BeginWithdrawing()
{
    return m_iThreadsWithdrawing.fetch_add(1) == 0;
}

BOOL CMicro::EndWithdrawing()
{
    int iOpen = m_iThreadsWithdrawing.load();
    while (iOpen > 0 && !m_iThreadsWithdrawing.compare_exchange_weak(iOpen, iOpen - 1))
    {
    }
    return iOpen == 1;
}

BOOL CMicro::WaitForWithdrawEcho() const
{
    CDPRam* pDPRam = GetDPRam();
    if (!pDPRam || IsSimulatedBoard())
        return TRUE;
    const DWORD dwBound = GetDsp()->GetResponseBound();
    const ULONGLONG ulStart = GetTickCount64();
    while (pDPRam->GetDPRamActionAck() != DO_ZWITHDRAW)
    {
        if (GetTickCount64() - ulStart >= dwBound)
        {
            LogMessage("[CMicro::ZWithdraw] The board did not confirm the withdrawal within %lu ms",
                       static_cast<unsigned long>(dwBound));
            return FALSE;
        }
        Sleep(1);
    }
    return TRUE;
}

BOOL CMicro::ZWithdraw(BOOL bInteractive)
{
    CThreadDSP* pThread = GetThreadDSP();
    if (!BeginWithdrawing())
    {
        if (pThread)
        {
            pThread->SetAction(THREAD_DO_NOTHING);
            WaitForThreadAck(THREAD_DO_NOTHING, "ZWithdraw");
        }
        return TRUE;
    }
    if (bInteractive && pThread)
    {
        m_iOldActionZWithdraw = pThread->GetAction();
        pThread->SetAction(THREAD_DO_NOTHING);
        WaitForThreadAck(THREAD_DO_NOTHING, "ZWithdraw");
    }
    if (CDPRam* pDPRam = GetDPRam())
        pDPRam->SetActionAndWait(DO_NOTHING, ACTION_RETRY_MS);
    if (bInteractive)
        PostWaitTextToAcquisitionFrame("Withdrawing, Please wait");
    BOOL bConfirmed = DoDSPAction(DO_ZWITHDRAW) && WaitForWithdrawEcho();
    CElectronics* pElectronics = GetElectronics();
    if (IsSecureGainOn() && pElectronics)
    {
        m_lfZGainBeforeSecure = pElectronics->GetZGainValue();
        const double lfMaximum = pElectronics->GetMaxZGainValue();
        auto* pGain = new (std::nothrow) double(lfMaximum);
        if (pGain &&
            !PostToDspWindow(DSP_WINDOW_SCAN_BAR, WM_SET_Z_GAIN_EDIT, reinterpret_cast<WPARAM>(pGain), 0))
            delete pGain;
        ChangeZGain(lfMaximum, 0, bInteractive);
        bConfirmed = DoDSPAction(DO_ZWITHDRAW) && WaitForWithdrawEcho() && bConfirmed;
    }
    if (bInteractive)
        PostToDspWindow(DSP_WINDOW_ACQUISITION_FRAME, WM_HIDE_WAIT_TEXT, 0, 0);
    return bConfirmed;
}

BOOL CMicro::EndZWithdraw(BOOL bRestoreOldAction, BOOL bForceScan, BOOL bRestartThread)
{
    if (!EndWithdrawing())
        return FALSE;
    RestoreZGainAfterSecureWithdraw();
    CFeedback* pFeedback = GetFeedback();
    const CScanOptions* pScanOptions = GetScanOptions();
    const bool bJumping = pScanOptions && pScanOptions->m_bJumpingMode;
    if (pFeedback && pFeedback->m_iFeedback == 1 && !bJumping)
    {
        const CTopo* pTopo = GetTopo();
        pFeedback->SendControllerParameters(pTopo ? pTopo->GetZGain(true) : 1.0, GetInputGain(),
                                            pFeedback->m_lfP, pFeedback->m_lfI, false);
        DoDSPAction(DO_CONTROL_FEEDBACK);
        DoDSPAction(DO_NOTHING);
    }
    CThreadDSP* pThread = GetThreadDSP();
    if (!bRestartThread || !pThread)
        return TRUE;
    const CTopo* pTopo = GetTopo();
    const bool bRestartAfterAction = pTopo && pTopo->m_bResumeScan;
    const int iAction =
        bRestoreOldAction || !bRestartAfterAction ? m_iOldActionZWithdraw.load() : THREAD_DO_SCANXY;
    if (bRestoreOldAction || !bRestartAfterAction || bForceScan)
        pThread->SetAction(iAction);
    return TRUE;
}

BOOL CMicro::ZWithdrawAndRefresh()
{
    const BOOL bWithdrawn = ZWithdraw(TRUE);
    if (!bWithdrawn)
        LogMessage("[CMicro::ZWithdrawAndRefresh] The board did not confirm the withdrawal");
    RefreshScanBarAfterWithdrawal();
    return bWithdrawn;
}

BOOL CMicro::EndZWithdrawAndRefresh(BOOL bForceScan)
{
    const BOOL bEnded = EndZWithdraw(TRUE, bForceScan, TRUE);
    RefreshScanBarAfterWithdrawal();
    return bEnded;
}

void CMicro::RefreshScanBarAfterWithdrawal()
{
    // Any thread may withdraw the tip; the bar redraws on its own thread.
    PostToDspWindow(DSP_WINDOW_SCAN_BAR, WM_ERROR_BAR_UPDATE, 0, 0);
}

void CMicro::Dump(CDump* pDump, const CString& strParent) const
{
    if (!pDump)
        return;
    int index = 1;
    const auto Action = [&](const char* pszName, int iAction)
    {
        pDump->WriteMember(
            strParent, index, pszName,
            [&] { pDump->DumpThreadAction(strParent, index++, pszName, static_cast<unsigned>(iAction)); });
    };
    const auto Int = [&](const char* pszName, int iValue)
    {
        pDump->WriteMember(strParent, index, pszName,
                           [&] { pDump->DumpInt(strParent, index++, pszName, iValue); });
    };
    const auto Bool = [&](const char* pszName, bool bValue)
    {
        pDump->WriteMember(strParent, index, pszName,
                           [&] { pDump->DumpBool(strParent, index++, pszName, bValue); });
    };
    const auto Point = [&](const char* pszName, POINT point)
    {
        pDump->WriteMember(strParent, index, pszName,
                           [&] { pDump->DumpIntPair(strParent, index++, pszName, point.x, point.y); });
    };
    Action("m_iOldActionStopThread", m_iOldActionStopThread);
    Action("m_iOldActionZWithdraw", m_iOldActionZWithdraw);
    Int("m_iThreadsWithdrawing", m_iThreadsWithdrawing);
    Int("m_iXOffsetDSP", m_iXOffsetDSP);
    Int("m_iYOffsetDSP", m_iYOffsetDSP);
    Int("m_iXOffsetActual", m_iXOffsetActual);
    Int("m_iYOffsetActual", m_iYOffsetActual);
    Int("m_iChangeSetPointLastSetPoint", m_iChangeSetPointLastSetPoint);
    Bool("m_bFirstTimeChangeOffset", m_bFirstTimeChangeOffset);
    Bool("m_bAcquisitionStopped", m_bAcquisitionStopped);
    pDump->WriteMember(
        strParent, index, "m_lfZGainBeforeSecure",
        [&] { pDump->DumpDouble(strParent, index++, "m_lfZGainBeforeSecure", m_lfZGainBeforeSecure); });
    Bool("m_bSaveImageToDisk", m_bSaveImageToDisk);
    Point("m_pntCurrent", GetCurrentPoint());
    Point("m_pntLastTipPosition", GetLastPoint());
}

void CMicro::RestoreZGainAfterSecureWithdraw()
{
    const double lfSaved = m_lfZGainBeforeSecure;
    if (!IsSecureGainOn() || lfSaved <= 0.0)
        return;
    auto* pGain = new (std::nothrow) double(lfSaved);
    if (pGain &&
        !PostToDspWindow(DSP_WINDOW_SCAN_BAR, WM_SET_Z_GAIN_EDIT, reinterpret_cast<WPARAM>(pGain), 0))
        delete pGain;
    ChangeZGain(lfSaved, 0, TRUE);
    m_lfZGainBeforeSecure = MICRO_NO_SAVED_Z_GAIN;
}

void CMicro::ChangeBias(double lfBiasMillivolts, BOOL bFlag1, int iCount, BOOL bFlag2)
{
    if (const CHeadSettings* pHead = GetHeadSettings())
    {
        const CString approach = pHead->GetApproach();
        if (approach == APPROACH_MOLECULAR_IMAGING ||
            (approach == APPROACH_MOLECULAR_IMAGING_STEPS && pHead->m_bElectrochemistryMode))
            return;
    }
    CDPRam* pDPRam = GetDPRam();
    if (!pDPRam)
        return;
    DoDSPAction(DO_PAUSE_DSP);
    pDPRam->SetDPRamParameter(BiasToDAC(lfBiasMillivolts), PARAMETER_BIAS);
    pDPRam->SetDPRamParameter(bFlag1 ? 1 : 0, PARAMETER_BIAS_FLAG_1);
    pDPRam->SetDPRamParameter(iCount, PARAMETER_BIAS_COUNT);
    pDPRam->SetDPRamParameter(bFlag2 ? 1 : 0, PARAMETER_BIAS_FLAG_2);
    DoDSPAction(DO_CHANGE_BIAS);
}

void CMicro::ChangeSetPoint(double lfSetPointDSPVolts)
{
    const int iSetPoint =
        static_cast<int>(ConvertToDSPUnits(lfSetPointDSPVolts, UNIT_DAC, GetInputGain(), nullptr));
    if (m_iChangeSetPointLastSetPoint.exchange(iSetPoint) == iSetPoint)
        return;
    if (CDPRam* pDPRam = GetDPRam())
        pDPRam->SetDPRamParameter(iSetPoint, PARAMETER_SET_POINT);
    DoDSPAction(DO_CHANGE_SET_POINT);
}

void CMicro::ChangeZGain(double lfGain, int /*iElectronicsOption*/, BOOL bStopThreadForTilt)
{
    CTopo* pTopo = GetTopo();
    const double lfOld = pTopo ? pTopo->GetZGain(false) : 0.0;
    if (!std::isfinite(lfGain) || std::fabs(lfGain - lfOld) <= Z_GAIN_THRESHOLD)
        return;
    const bool bBoard = CDPRam::IsDspBoardPresent() != FALSE;
    CFeedback* pFeedback = GetFeedback();
    const bool bLowered = bBoard && pFeedback && lfGain > lfOld && lfGain > 0.0;
    const double lfP = pFeedback ? pFeedback->m_lfP.load() : 0.0;
    const double lfI = pFeedback ? pFeedback->m_lfI.load() : 0.0;
    if (bLowered)
    {
        pFeedback->m_lfP = lfP * lfOld / lfGain;
        pFeedback->m_lfI = lfI * lfOld / lfGain;
        pFeedback->SendControllerParameters(lfGain, GetInputGain(), pFeedback->m_lfP, pFeedback->m_lfI,
                                            false);
    }
    const CScanOptions* pScanOptions = GetScanOptions();
    if (bBoard &&
        ((pFeedback && pFeedback->m_iFeedback != 1) || (pScanOptions && pScanOptions->m_bJumpingMode)))
        DoDSPAction(DO_ZWITHZERO);
    ChangeTiltXY(0.0, 0.0, bStopThreadForTilt);
    if (CElectronics* pElectronics = GetElectronics())
        pElectronics->SetZGainValue(lfGain, false);
    if (pTopo)
        pTopo->m_lfZGain = lfGain;
    if (pFeedback)
        ChangeTiltXY(pFeedback->m_fTiltX, pFeedback->m_fTiltY, bStopThreadForTilt);
    if (!bBoard)
        return;
    if (CPio* pPio = GetPio())
        pPio->SetAmplifierGains(lfGain, XYGain(), GetInputGain());
    if (const CFeedbackZScanner* pZ = GetFeedbackZScanner())
        if (CDPRam* pDPRam = GetDPRam())
            pZ->WriteToBoard(*pDPRam, lfGain);
    if (bLowered)
    {
        pFeedback->m_lfP = lfP;
        pFeedback->m_lfI = lfI;
        pFeedback->SendControllerParameters(lfGain, GetInputGain(), lfP, lfI, false);
    }
}

void CMicro::ChangeInputGain(double lfGain)
{
    if (!std::isfinite(lfGain) || std::fabs(lfGain - GetInputGain()) <= INPUT_GAIN_THRESHOLD ||
        !CDPRam::IsDspBoardPresent())
        return;
    if (CPio* pPio = GetPio())
        pPio->SetAmplifierGains(ZGain(), XYGain(), lfGain);
}

void CMicro::ChangeXYGain(double lfGain, int /*iElectronicsOption*/)
{
    if (!std::isfinite(lfGain) || std::fabs(lfGain - XYGain()) <= XY_GAIN_THRESHOLD)
        return;
    const bool bBoard = CDPRam::IsDspBoardPresent() != FALSE;
    // Scan coordinates scale with the gain: the tip changes gain where both scales meet.
    if (bBoard)
        MoveXYToPoint({});
    if (CElectronics* pElectronics = GetElectronics())
        pElectronics->SetXYGainValue(lfGain, false);
    if (CTopo* pTopo = GetTopo())
        pTopo->m_lfXYGain = lfGain;
    // Every XY gain field shows the gain the scan now runs at.
    BroadcastToAcquisitionPanels(WM_XY_GAIN_CHANGED, 0, 0, false);
    if (!bBoard)
        return;
    if (CPio* pPio = GetPio())
        pPio->SetAmplifierGains(ZGain(), lfGain, GetInputGain());
    if (const CFeedbackXY* pXY = GetFeedbackXY())
        if (CDPRam* pDPRam = GetDPRam())
            pXY->WriteToBoard(*pDPRam, *this, lfGain);
    if (const CFeedback* pFeedback = GetFeedback())
        ChangeTiltXY(pFeedback->m_fTiltX, pFeedback->m_fTiltY, TRUE);
}

void CMicro::SetIntegralController(int a, int b, int c)
{
    if (a == 0 || b == 0)
        return;
    CDPRam* pDPRam = GetDPRam();
    const CDsp* pDsp = GetDsp();
    if (!pDPRam || !pDsp || !CDPRam::IsDspBoardPresent())
        return;
    const double lfIntegral =
        Quotient(1000.0 * c, pDsp->GetSamplingFrequency() * a * b, "The integral controller");
    const CFeedback* pFeedback = GetFeedback();
    pDPRam->SetDPRamWord8(0);
    pDPRam->SetControllerWords(CONTROLLER_PROPORTIONAL, static_cast<float>(lfIntegral),
                               CONTROLLER_DERIVATIVE);
    pDPRam->SetDPRamParameter(pFeedback ? pFeedback->GetChannelNumber() : 1, PARAMETER_CONTROLLER_CHANNEL);
    DoDSPAction(DO_GET_CONTROLLER);
}

void CMicro::ChangeTiltXY(double lfTiltX, double lfTiltY, BOOL bStopThread)
{
    CDPRam* pDPRam = GetDPRam();
    if (!pDPRam)
        return;
    const BOOL bStopped = StopThread(TRUE, TRUE, bStopThread);
    pDPRam->SetActionAndWait(DO_PAUSE_DSP, ACTION_RETRY_MS);
    SetTiltParameters(lfTiltX, lfTiltY);
    pDPRam->SetActionAndWait(DO_CHANGE_TILT_XY, ACTION_RETRY_MS);
    if (bStopped)
        RestartThread();
}

void CMicro::SetTiltParameters(double lfTiltX, double lfTiltY)
{
    CDPRam* pDPRam = GetDPRam();
    if (!pDPRam)
        return;
    double lfFactorX = 0.0;
    double lfFactorY = 0.0;
    if (!(IsFastAmplitudeNull() && IsSlowAmplitudeNull()))
    {
        const CPiezoSettings* pPiezo = GetActivePiezoSettings();
        const double z = pPiezo && pPiezo->GetAuxZScannerMode() == AUX_Z_SCANNER_AUXILIARY
                             ? ZNanometersToDAC(1.0, true, true)
                             : ZNanometersToDACMainScanner(1.0, true, true);
        lfFactorX = Quotient(-z * lfTiltX, XNanometersToDAC(1.0), "The X tilt");
        lfFactorY = Quotient(-z * lfTiltY, YNanometersToDAC(1.0), "The Y tilt");
    }
    pDPRam->SetDPRamArrayValue(static_cast<float>(lfFactorX), FLOAT_TILT_X);
    pDPRam->SetDPRamArrayValue(static_cast<float>(lfFactorY), FLOAT_TILT_Y);
}

BOOL CMicro::SetDynamicMode(BOOL bDynamic)
{
    CThreadDSP* pThread = GetThreadDSP();
    const int iKept = pThread ? pThread->GetAction() : THREAD_DO_NOTHING;
    BOOL bAcknowledged = TRUE;
    if (pThread)
    {
        pThread->SetAction(THREAD_DO_NOTHING);
        bAcknowledged = WaitForThreadAck(THREAD_DO_NOTHING, "SetDynamicMode");
    }
    if (CDPRam* pDPRam = GetDPRam())
    {
        pDPRam->SetActionAndWait(DO_NOTHING, -1);
        pDPRam->SetDPRamWord2(bDynamic ? 1 : 0);
        pDPRam->SetActionAndWait(DO_SET_DYNAMIC, -1);
    }
    if (pThread)
    {
        pThread->SetAction(iKept);
        bAcknowledged = WaitForThreadAck(iKept, "SetDynamicMode") && bAcknowledged;
    }
    if (CCommonLockIn* pLockIn = GetLockIn(0))
        pLockIn->SetAmplitude(pLockIn->GetAmplitude(), true, false);
    return bAcknowledged;
}

void CMicro::RemoveFeedback(BOOL bStopThread)
{
    const BOOL bStopped = bStopThread && StopThread(FALSE, TRUE, TRUE);
    if (CDPRam* pDPRam = GetDPRam())
        pDPRam->SetActionAndWait(DO_REMOVE_FEEDBACK, ACTION_RETRY_MS);
    if (bStopped)
        RestartThread();
}

void CMicro::ControlFeedback(BOOL bStopThread)
{
    const BOOL bStopped = bStopThread && StopThread(FALSE, TRUE, TRUE);
    if (CDPRam* pDPRam = GetDPRam())
        pDPRam->SetActionAndWait(DO_CONTROL_FEEDBACK, ACTION_RETRY_MS);
    if (bStopped)
        RestartThread();
}

void CMicro::SetScanPolarityFactor(double lfFactor)
{
    CDPRam* pDPRam = GetDPRam();
    if (!pDPRam || !CDPRam::IsDspBoardPresent())
        return;
    pDPRam->SetDPRamArrayValue(static_cast<float>(lfFactor), FLOAT_SCAN_POLARITY);
    DoDSPAction(DO_SET_SCAN_POLARITY_FACTOR);
}

void CMicro::SleepDSP()
{
    DoDSPAction(DO_SLEEP);
}

int CMicro::ReadZFromDSP()
{
    CDPRam* pDPRam = GetDPRam();
    if (!pDPRam)
        return 0;
    pDPRam->SetActionAndWait(DO_UPDATE_Z_FROM_DSP, ACTION_RETRY_MS);
    return pDPRam->GetWord5();
}

void CMicro::UpdateZFromDsp()
{
    // A board that does not answer leaves the last reading.
    if (DoDSPAction(DO_UPDATE_Z_FROM_DSP))
        m_iCurrentZ = GetDPRam()->GetWord5();
}

int CMicro::ReadAllChannels(int* piValues, int iCount, BOOL bInputsOnly, double lfAveragingSeconds,
                            int iOption)
{
    CDPRam* pDPRam = GetDPRam();
    CDsp* pDsp = GetDsp();
    if (!piValues || iCount <= 0 || !pDPRam || !pDsp)
        return 0;
    if (!pDPRam->SetActionAndWait(DO_PAUSE_DSP, ACTION_RETRY_MS))
        return 0;
    pDsp->ClearNewData();
    pDPRam->SetDPRamParameter(ClampToInt(pDsp->GetSamplingFrequency() * lfAveragingSeconds, 2147483647.0),
                              PARAMETER_READ_SAMPLES, TRUE);
    pDPRam->SetDPRamParameter(1, PARAMETER_READ_PASSES, TRUE);
    pDPRam->SetDPRamParameter(iOption, PARAMETER_READ_OPTION, TRUE);
    if (!DoDSPAction(bInputsOnly ? DO_READ_ALL_M6701_INPUTS : DO_READ_ALL_M6701_INPUTS_AND_OUTPUTS))
        return 0;
    int iWords = 0;
    const std::unique_ptr<int[]> piBlock = pDsp->GetNewData(&iWords, nullptr, TRUE, DSP_BLOCK_ALL_CHANNELS);
    if (!piBlock)
    {
        LogMessage("[CMicro::ReadAllChannels] No channel values came from the board");
        return 0;
    }
    const int iCopied = std::min(iWords, iCount);
    std::copy(piBlock.get(), piBlock.get() + iCopied, piValues);
    return iCopied;
}

int CMicro::ReadAllChannelsFloat(float* pfValues, int iCount, BOOL bInputsOnly, double lfAveragingSeconds,
                                 int iOption)
{
    if (!pfValues || iCount <= 0)
        return 0;
    std::vector<int> arrWords(static_cast<std::size_t>(iCount));
    const int iRead = ReadAllChannels(arrWords.data(), iCount, bInputsOnly, lfAveragingSeconds, iOption);
    for (int i = 0; i < iRead; ++i)
        std::memcpy(&pfValues[i], &arrWords[static_cast<std::size_t>(i)], sizeof(float));
    return iRead;
}

void CMicro::SetAcquisitionStopped(BOOL bStopped)
{
    if (bStopped)
    {
        const CDPRam* pDPRam = GetDPRam();
        const CDsp* pDsp = GetDsp();
        const int iPoints = pDsp ? pDsp->m_iNumPoints.load() : 0;
        const long long llLine = pDPRam ? pDPRam->GetDPRamWord6() : 0;
        SetCurrentPoint(0, iPoints > 0 ? static_cast<int>(llLine * GetSlowAmplitudeDAC(false) / iPoints) : 0);
    }
    m_bAcquisitionStopped = bStopped != FALSE;
}

void CMicro::SetSaveImageToDisk(BOOL bSave)
{
    m_bSaveImageToDisk = bSave != FALSE;
    if (bSave)
    {
        ShowSavingText(FALSE);
        ShowTimeToGo();
    }
    else
    {
        PostStatusText(1, nullptr);
        PostStatusText(2, nullptr);
    }
    PostToDspWindow(DSP_WINDOW_SCAN_BAR, WM_UPDATE_SAVE_STATE, 0, 0);
}

BOOL CMicro::StartSaving()
{
    SetSaveImageToDisk(TRUE);
    return TRUE;
}

BOOL CMicro::StopSaving()
{
    SetSaveImageToDisk(FALSE);
    return TRUE;
}

int CMicro::GetLinesToGo() const
{
    const CThreadDSP* pThread = GetThreadDSP();
    if (!pThread)
        return 0;
    const int iLine = pThread->GetCurrentLine();
    if (pThread->GetUpdateLineSentido() != 1)
        return iLine;
    const CDsp* pDsp = GetDsp();
    return (pDsp ? pDsp->m_iNumPoints.load() : 0) - iLine;
}

CString CMicro::GetTimeToGoText() const
{
    const double lfSeconds = std::round(GetLineTime() * GetLinesToGo());
    const int iSeconds =
        std::isfinite(lfSeconds) ? static_cast<int>(std::clamp(lfSeconds, 0.0, 2147483647.0)) : 0;
    CString text;
    if (iSeconds >= 60)
        text.Format("%i min, %i sec to go", iSeconds / 60, iSeconds % 60);
    else
        text.Format("%i sec to go", iSeconds);
    return text;
}

void CMicro::ShowTimeToGo() const
{
    const CString text = GetTimeToGoText();
    PostStatusText(2, &text);
}

void CMicro::ShowSavingText(BOOL bFlag) const
{
    const CSavingOptions* pOptions = GetSavingOptions();
    const CChannelsViewerManager* pViewers = GetChannelsViewerManager();
    CString text;
    text.Format(" (%d Images)", pViewers ? pViewers->GetDisplayedImageCount() : 0);
    text = "Saving " + (pOptions ? pOptions->GetNameWithNumber() : CString()) + text;
    PostStatusText(1 + (bFlag ? 1 << 16 : 0), &text);
}

double CMicro::LateralCalibration(bool bX)
{
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    if (!pPiezo)
        return 0.0;
    return std::fabs(bX ? pPiezo->GetXCalibration(PIEZO_SIZE_PRESENT_SCAN)
                        : pPiezo->GetYCalibration(PIEZO_SIZE_PRESENT_SCAN));
}

double CMicro::XYNanometersOfFullRange(bool bX) const
{
    return XY_DAC_RANGE_VOLTS * XYGain() * LateralCalibration(bX);
}

double CMicro::XNanometersToDAC(double lfNanometers) const
{
    return Quotient(lfNanometers * XY_DAC_UNITS, XYNanometersOfFullRange(true), "X nm to DAC");
}

double CMicro::YNanometersToDAC(double lfNanometers) const
{
    return Quotient(lfNanometers * XY_DAC_UNITS, XYNanometersOfFullRange(false), "Y nm to DAC");
}

double CMicro::XDACToNanometers(double lfUnits) const
{
    return lfUnits * XYNanometersOfFullRange(true) / XY_DAC_UNITS;
}

double CMicro::YDACToNanometers(double lfUnits) const
{
    return lfUnits * XYNanometersOfFullRange(false) / XY_DAC_UNITS;
}

double CMicro::XYDACToPiezoVolts(double lfUnits) const
{
    return lfUnits / DAC_UNITS_PER_VOLT * XYGain();
}

double CMicro::GetXRange() const
{
    return XYNanometersOfFullRange(true);
}

double CMicro::ZNanometersToDACMainScanner(double lfNanometers, bool bUseAbsolute, bool bClamp) const
{
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    if (!GetDsp() || !GetHeadSettings())
        return 1.0;
    const double lfCalibration = pPiezo ? pPiezo->GetZCalibration() : 0.0;
    const double lfUnits =
        Quotient(lfNanometers * DAC_UNITS_PER_VOLT,
                 (bUseAbsolute ? std::fabs(lfCalibration) : lfCalibration) * ZGain(), "Z nm to DAC");
    return bClamp ? std::clamp(lfUnits, -Z_CLAMP, Z_CLAMP) : lfUnits;
}

double CMicro::ZNanometersToDAC(double lfNanometers, bool bUseAbsolute, bool bClamp) const
{
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    if (!pPiezo || !pPiezo->IsAuxZScannerInUse())
        return ZNanometersToDACMainScanner(lfNanometers, bUseAbsolute, bClamp);
    if (!GetDsp() || !GetHeadSettings())
        return 1.0;
    const double lfCalibration = pPiezo->GetAuxZScannerCalibration(true);
    const double lfUnits = Quotient(lfNanometers * DAC_UNITS_PER_VOLT,
                                    (bUseAbsolute ? std::fabs(lfCalibration) : lfCalibration) *
                                        pPiezo->m_lfAuxZScannerAnalogGain,
                                    "Auxiliary Z nm to DAC");
    return bClamp ? std::clamp(lfUnits, -Z_CLAMP, Z_CLAMP) : lfUnits;
}

double CMicro::ZDACToNanometers(double lfUnits, double lfGain, bool bAuxiliary) const
{
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    if (!pPiezo)
        return 0.0;
    if (bAuxiliary && pPiezo->IsAuxZScannerInUse())
        return static_cast<float>(lfUnits / DAC_UNITS_PER_VOLT * pPiezo->GetAuxZScannerCalibration(true) *
                                  pPiezo->m_lfAuxZScannerAnalogGain);
    const double lfZGain = lfGain == -1.0 ? ZGain() : lfGain;
    return static_cast<float>(lfUnits / DAC_UNITS_PER_VOLT * pPiezo->GetZCalibration() * lfZGain);
}

double CMicro::ZDACToNanometersWithPolarity(double lfUnits) const
{
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    if (!pPiezo)
        return 0.0;
    if (pPiezo->IsAuxZScannerInUse())
        return ZDACToNanometers(lfUnits, -1.0, true) * pPiezo->GetAuxZScannerPolarity();
    return ZDACToNanometers(lfUnits, -1.0, false) * pPiezo->GetZPolarity();
}

double CMicro::ZDACToPiezoVolts(double lfUnits) const
{
    return lfUnits / DAC_UNITS_PER_VOLT * ZGain();
}

double CMicro::GetZRange(double lfGain) const
{
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    const CElectronics* pElectronics = GetElectronics();
    return pPiezo && pElectronics
               ? pElectronics->GetMaxZOffsetVolts(lfGain) * std::fabs(pPiezo->GetZCalibration())
               : 0.0;
}

double CMicro::XOffsetNanometersToDAC(double lfNanometers) const
{
    return Quotient(lfNanometers, LateralCalibration(true) * HV_DIVISOR, "X offset nm to DAC") *
           DAC_UNITS_PER_VOLT;
}

double CMicro::YOffsetNanometersToDAC(double lfNanometers) const
{
    return Quotient(lfNanometers, LateralCalibration(false) * HV_DIVISOR, "Y offset nm to DAC") *
           DAC_UNITS_PER_VOLT;
}

double CMicro::ZOffsetNanometersToDAC(double lfNanometers) const
{
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    if (!pPiezo)
        return 0.0;
    return pPiezo->GetZPolarity() *
           Quotient(lfNanometers, std::fabs(pPiezo->GetZCalibration()) * HV_DIVISOR, "Z offset nm to DAC") *
           DAC_UNITS_PER_VOLT;
}

double CMicro::XOffsetDACToNanometers(double lfUnits) const
{
    return Quotient(lfUnits, XOffsetNanometersToDAC(1.0), "X offset DAC to nm");
}

double CMicro::YOffsetDACToNanometers(double lfUnits) const
{
    return Quotient(lfUnits, YOffsetNanometersToDAC(1.0), "Y offset DAC to nm");
}

double CMicro::ZOffsetDACToNanometers(double lfUnits) const
{
    return Quotient(lfUnits, ZOffsetNanometersToDAC(1.0), "Z offset DAC to nm");
}

int CMicro::ZOffsetNanometersToDACClamped(double lfNanometers) const
{
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    const double lfUnits = Quotient(HV_UNITS_PER_VOLT * lfNanometers,
                                    pPiezo ? pPiezo->GetZCalibration() : 0.0, "Z offset to DAC");
    return ClampToInt(lfUnits, DAC_MAX);
}

int CMicro::NanometersToZDAC(double lfNanometers) const
{
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    const double lfUnits = Quotient(DAC_UNITS_PER_VOLT * lfNanometers,
                                    pPiezo ? pPiezo->GetZCalibration() : 0.0, "The Z offset word");
    return ClampToInt(lfUnits, DAC_MAX);
}

double CMicro::ZOffsetDACToNanometersDirect(double lfUnits) const
{
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    return pPiezo ? pPiezo->GetZCalibration() * lfUnits / HV_UNITS_PER_VOLT : 0.0;
}

double CMicro::BiasMillivoltsToDAC(double lfMillivolts) const
{
    return Quotient(lfMillivolts / 1000.0, BiasGain(), "The bias") * XY_DAC_UNITS / XY_DAC_RANGE_VOLTS;
}

int CMicro::BiasToDAC(double lfMillivolts) const
{
    return ClampToInt(BiasMillivoltsToDAC(lfMillivolts), DAC_MAX);
}

double CMicro::BiasDACToMillivolts(double lfUnits) const
{
    return XY_DAC_RANGE_VOLTS * BiasGain() * lfUnits / XY_DAC_UNITS * 1000.0;
}

double CMicro::MillivoltsToDAC(double lfMillivolts)
{
    return lfMillivolts / 1000.0 * XY_DAC_UNITS / XY_DAC_RANGE_VOLTS;
}

double CMicro::GetMinBias() const
{
    const CHeadSettings* pHead = GetHeadSettings();
    const double lfGain = BiasGain();
    const double lfSign = lfGain < 0.0 ? -1.0 : 1.0;
    return lfSign * (pHead ? pHead->GetBiasOffset() : 0.0) - std::fabs(lfGain) * 10.0 * 1000.0;
}

double CMicro::GetMaxBias() const
{
    const CHeadSettings* pHead = GetHeadSettings();
    const double lfGain = BiasGain();
    const double lfSign = lfGain < 0.0 ? -1.0 : 1.0;
    return lfSign * (pHead ? pHead->GetBiasOffset() : 0.0) + std::fabs(lfGain) * 10.0 * 1000.0;
}

double CMicro::ConvertToDSPUnits(double lfValue, const CString& strUnit, double lfGain,
                                 const CChannel* pChannel) const
{
    if (strUnit == UNIT_DSP_VOLTS)
        return lfValue;
    if (strUnit == UNIT_DAC)
        return std::isfinite(lfValue) ? std::clamp(lfValue * DAC_UNITS_PER_VOLT, -DAC_MAX, DAC_MAX) : 0.0;
    if (!pChannel)
        pChannel = FeedbackChannel();
    if (!pChannel || (!pChannel->HasUnit(strUnit) && pChannel->FindConvertibleUnit(strUnit) < 0))
        return 0.0;
    return Quotient(pChannel->VoltsToUnit(lfValue, strUnit), std::fabs(lfGain), "A channel value");
}

double CMicro::ConvertFromDSPUnits(double lfValue, const CString& strUnit, double lfGain,
                                   const CChannel* pChannel) const
{
    if (strUnit == UNIT_DSP_VOLTS)
        return lfValue;
    if (strUnit == UNIT_DAC)
        return lfValue / DAC_UNITS_PER_VOLT;
    if (!pChannel)
        pChannel = FeedbackChannel();
    if (!pChannel || (!pChannel->HasUnit(strUnit) && pChannel->FindConvertibleUnit(strUnit) < 0))
        return 0.0;
    return pChannel->UnitToVolts(lfValue, strUnit) * std::fabs(lfGain);
}

double CMicro::MeasureToDSPVolts(const CMeasure& measure, double lfGain) const
{
    return ConvertFromDSPUnits(measure.GetValue(""), measure.GetUnit(), lfGain);
}

namespace
{
// The running 3D modes, which own the scan geometry while they run; null otherwise.
const C3dModes* Running3dModes()
{
    const C3dModes* p3dModes = Get3dModes();
    return p3dModes && p3dModes->IsActive() ? p3dModes : nullptr;
}
} // namespace

CMeasure CMicro::GetFastScanSize() const
{
    if (const C3dModes* p3dModes = Running3dModes())
        return p3dModes->GetFastScanSize();
    const CTopo* pTopo = GetTopo();
    return CMeasure(pTopo ? pTopo->GetSize() : 0.0, "nm");
}

CMeasure CMicro::GetSlowScanSize() const
{
    if (const C3dModes* p3dModes = Running3dModes())
        return p3dModes->GetSlowScanSize();
    return GetFastScanSize();
}

CMeasure CMicro::GetScanFrequency() const
{
    if (const C3dModes* p3dModes = Running3dModes())
        return CMeasure(p3dModes->m_lfScanFrequency.load(), "Hz");
    const CTopo* pTopo = GetTopo();
    return CMeasure(pTopo ? pTopo->m_lfFrequency.load() : 0.0, "Hz");
}

int CMicro::GetFastAmplitudeDAC(bool bAtLeastOne) const
{
    if (const C3dModes* p3dModes = Running3dModes())
        return p3dModes->GetFastAmplitudeDAC(bAtLeastOne);
    if (bAtLeastOne && IsFastAmplitudeNull())
        return 1;
    const double lfUnits = Quotient(GetFastScanSize().GetValue("") * XY_DAC_UNITS / XY_DAC_RANGE_VOLTS,
                                    XYGain() * LateralCalibration(true), "The fast amplitude");
    return ClampToInt(lfUnits, XY_DAC_UNITS);
}

int CMicro::GetSlowAmplitudeDAC(bool bAtLeastOne) const
{
    if (const C3dModes* p3dModes = Running3dModes())
        return p3dModes->GetSlowAmplitudeDAC(bAtLeastOne);
    return GetFastAmplitudeDAC(bAtLeastOne);
}

bool CMicro::IsFastAmplitudeNull() const
{
    if (const C3dModes* p3dModes = Running3dModes())
        return p3dModes->IsFastAmplitudeNull();
    return GetFastAmplitudeDAC(false) < 2;
}

bool CMicro::IsSlowAmplitudeNull() const
{
    if (const C3dModes* p3dModes = Running3dModes())
        return p3dModes->IsSlowAmplitudeNull();
    return IsFastAmplitudeNull();
}

float CMicro::GetYIncrement() const
{
    const CTopo* pTopo = GetTopo();
    return static_cast<float>(
        Quotient(GetSlowAmplitudeDAC(true), pTopo ? pTopo->m_iPoints.load() : 0, "The Y increment"));
}

float CMicro::GetXIncrement(bool /*bFirstPass*/) const
{
    const CTopo* pTopo = GetTopo();
    const int iPoints = pTopo ? pTopo->m_iPoints.load() : 0;
    const CScanOptions* pScanOptions = GetScanOptions();
    const double lfAmplitude = GetFastAmplitudeDAC(true);
    if (pScanOptions && pScanOptions->m_bJumpingMode)
        return static_cast<float>(Quotient(lfAmplitude, iPoints - 1.0, "The X increment"));
    return static_cast<float>(
        Quotient(lfAmplitude, static_cast<double>(iPoints) * GetSamplesPerPoint() - 1.0, "The X increment"));
}

int CMicro::GetSamplesPerPoint() const
{
    const CDsp* pDsp = GetDsp();
    const CTopo* pTopo = GetTopo();
    const double lfSamples =
        Quotient(pDsp ? pDsp->GetSamplingFrequency() : 0.0,
                 2.0 * GetScanFrequency().GetValue("") * (pTopo ? pTopo->m_iPoints.load() : 0),
                 "The samples per point");
    return std::max(1, ClampToInt(std::round(lfSamples), 2147483647.0));
}

double CMicro::GetLineTime() const
{
    const double lfFrequency = GetScanFrequency().GetValue("");
    const CScanOptions* pScanOptions = GetScanOptions();
    const double lfRound = pScanOptions ? pScanOptions->m_lfRoundPercent.load() : 0.0;
    double lfTime = Quotient(1.0, lfFrequency, "The line time") * (1.0 + lfRound / 100.0);
    const int iMode = pScanOptions ? pScanOptions->m_iXScanMode.load() : SCAN_MODE_FORWARD_BACKWARD;
    if (iMode != SCAN_MODE_FORWARD_BACKWARD && iMode != SCAN_MODE_FORWARD_BACKWARD_RETRACE)
        lfTime = (1.0 + lfRound / 200.0) * Quotient(0.1, lfFrequency, "The line time") + lfTime * 0.5 +
                 (pScanOptions ? pScanOptions->m_iXDelay.load() : 0.0) / 1000.0;
    return lfTime;
}

POINT CMicro::PixelToDACPoint(int iColumn, int iRow) const
{
    const CDsp* pDsp = GetDsp();
    const double n = pDsp ? pDsp->m_iNumPoints.load() : 0;
    const double f = Quotient(GetFastScanSize().GetValue(""), GetXRange(), "The pixel scale");
    const double lfColumn = Quotient(iColumn, n, "The pixel column");
    const double lfRow = Quotient(iRow, n, "The pixel row");
    return POINT{static_cast<LONG>(ClampToInt(f * (lfColumn * XY_DAC_UNITS - DAC_MAX), XY_DAC_UNITS)),
                 static_cast<LONG>(-ClampToInt((lfRow * XY_DAC_UNITS - DAC_MAX) * f, XY_DAC_UNITS))};
}

namespace
{
// The scan window's edge under the scanner's voltage window; lfVolts the window's end.
int ScanLimit(double lfVolts, int iOffset, bool bMaximum)
{
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    if (!pPiezo || (pPiezo->m_lfXYMaxVoltage - pPiezo->m_lfXYMinVoltage) / 300.0 >= 0.999)
        return bMaximum ? 32767 : -32767;
    const int iLimit =
        ClampToInt(Quotient(lfVolts * DAC_UNITS_PER_VOLT - iOffset * HV_DIVISOR, XYGain(), "The scan window"),
                   2147483647.0);
    return bMaximum ? std::min(iLimit, 32767) : std::max(iLimit, -32767);
}

double XYMaxVolts()
{
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    return pPiezo ? pPiezo->m_lfXYMaxVoltage : 150.0;
}

double XYMinVolts()
{
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    return pPiezo ? pPiezo->m_lfXYMinVoltage : -150.0;
}
} // namespace

int CMicro::GetScanXMaxDAC() const
{
    return ScanLimit(XYMaxVolts(), m_iXOffsetDSP, true);
}

int CMicro::GetScanXMinDAC() const
{
    return ScanLimit(XYMinVolts(), m_iXOffsetDSP, false);
}

int CMicro::GetScanYMaxDAC() const
{
    return ScanLimit(XYMaxVolts(), m_iYOffsetDSP, true);
}

int CMicro::GetScanYMinDAC() const
{
    return ScanLimit(XYMinVolts(), m_iYOffsetDSP, false);
}

bool CMicro::GetXYOffsetLimits(int& iXLow, int& iXHigh, int& iYLow, int& iYHigh, bool /*bCheck*/) const
{
    const CTopo* pTopo = GetTopo();
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    const double lfSize = pTopo ? pTopo->GetSize() : 0.0;
    const double lfTheta =
        ((pTopo ? pTopo->m_lfAngle.load() : 0.0) + (pPiezo ? pPiezo->GetAngle() : 0.0)) * DEGREES_TO_RADIANS;
    const double e = (std::fabs(lfSize * std::sin(lfTheta)) + std::fabs(lfSize * std::cos(lfTheta))) / 2.0;
    const double ex =
        Quotient(e, LateralCalibration(true) * HV_DIVISOR, "The X offset window") * DAC_UNITS_PER_VOLT;
    const double ey =
        Quotient(e, LateralCalibration(false) * HV_DIVISOR, "The Y offset window") * DAC_UNITS_PER_VOLT;
    const double lfLimit = VoltageLimit();
    const double u = std::min(XYMaxVolts(), lfLimit);
    const double w = std::max(XYMinVolts(), -lfLimit);
    const double lfLow = -u * DAC_UNITS_PER_VOLT / HV_DIVISOR;
    const double lfHigh = -w * DAC_UNITS_PER_VOLT / HV_DIVISOR;
    iXLow = ClampToInt(lfLow + ex, 2147483647.0);
    iXHigh = ClampToInt(lfHigh - ex, 2147483647.0);
    iYLow = ClampToInt(lfLow + ey, 2147483647.0);
    iYHigh = ClampToInt(lfHigh - ey, 2147483647.0);
    return true;
}

void CMicro::GetZOffsetLimitsDAC(int& iLow, int& iHigh, bool bUseGiven, double lfZOffsetNanometers) const
{
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    const double lfLimit = VoltageLimit();
    const double lfMax = std::min(pPiezo ? pPiezo->m_lfZMaxVoltage : 150.0, lfLimit);
    const double lfMin = std::max(pPiezo ? pPiezo->m_lfZMinVoltage : -150.0, -lfLimit);
    const double g = ZGain();
    const int r = ZOffsetNanometersToDACClamped(bUseGiven ? lfZOffsetNanometers : 0.0);
    iLow = std::min(ClampToInt(DAC_UNITS_PER_VOLT * (10.0 * g + lfMin) / HV_DIVISOR, 2147483647.0), r);
    iHigh = std::max(r, ClampToInt(DAC_UNITS_PER_VOLT * (lfMax - 10.0 * g) / HV_DIVISOR, 2147483647.0));
}

void CMicro::GetZRangeInterval(double* plfLow, double* plfHigh, double* plfLowEnd, double* plfHighEnd) const
{
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    double a = 0.0;
    double b = 0.0;
    if (pPiezo)
    {
        int iLow = 0;
        int iHigh = 0;
        GetZOffsetLimitsDAC(iLow, iHigh, true, 0.0);
        a = pPiezo->GetZPolarity() * ZDACToNanometers(iLow, HV_DIVISOR, false);
        b = pPiezo->GetZPolarity() * ZDACToNanometers(iHigh, HV_DIVISOR, false);
    }
    if (plfLow)
        *plfLow = a - (b - a) / 100.0;
    if (plfHigh)
        *plfHigh = b + (b - a) / 100.0;
    if (plfLowEnd)
        *plfLowEnd = a;
    if (plfHighEnd)
        *plfHighEnd = b;
}

bool CMicro::IsZOutOfRange(double lfZNanometers) const
{
    double lfLow = 0.0;
    double lfHigh = 0.0;
    GetZRangeInterval(&lfLow, &lfHigh, nullptr, nullptr);
    return lfZNanometers < std::min(lfLow, lfHigh) || lfZNanometers > std::max(lfLow, lfHigh);
}

void CMicro::SetCurrentPoint(int x, int y)
{
    m_ullLastPoint = m_ullCurrentPoint.exchange(PackPoint(x, y));
}

POINT CMicro::GetCurrentPoint() const
{
    return UnpackPoint(m_ullCurrentPoint);
}

POINT CMicro::GetLastPoint() const
{
    return UnpackPoint(m_ullLastPoint);
}
