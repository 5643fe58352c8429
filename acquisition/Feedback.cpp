#include "acquisition/Feedback.h"
#include "dsp/DspWindowMessages.h"

#include <bit>
#include <cmath>

#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/FeedbackBarInterface.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadList.h"
#include "acquisition/Micro.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/ScanMessages.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/Topo.h"
#include "dsp/DPRam.h"
#include "dsp/DspFirmware.h"
#include "foundation/CommonThread.h"
#include "foundation/IniFile.h"
#include "foundation/LeastSquaresFits.h"
#include "foundation/Logger.h"
#include "platform/win/KernelObject.h"
#include "platform/win/Synchronization.h"

namespace
{
constexpr char SECTION[] = "Feedback";
constexpr char KEY_P[] = "Feedback's P in Z Axis";
constexpr char KEY_I[] = "Feedback's I in Z Axis";
constexpr char KEY_CONNECTED[] = "Parameters P and I connected";
constexpr char KEY_ON[] = "Feedback On";
constexpr double MAIN_Z_SPAN_VOLTS = 300.0;
constexpr double DAC_SPAN_VOLTS = 20.0;
constexpr float CANTILEVER_FACTOR = 0.0001f;
constexpr double DEGREES_TO_RADIANS = 0.017453293005625408;
constexpr double SEARCH_FACTOR_DOWN = 0.8333333333333334;
constexpr double SEARCH_FACTOR_UP = 1.2;
constexpr DWORD SEARCH_KEEP_ALIVE_MS = 2000;
// DPRAM parameter words of the controller.
constexpr int FLOAT_SMOOTH_INPUT = 33;
constexpr int PARAMETER_FEEDBACK_CHANNEL = 43;

bool IsInterferometer()
{
    bool bInterferometer = false;
    ReadActiveHead([&bInterferometer](const CHeadSettings& head)
                   { bInterferometer = head.IsInterferometer(); });
    return bInterferometer;
}

void Broadcast(UINT message, WPARAM wParam, LPARAM lParam, bool bSend)
{
    BroadcastToAcquisitionPanels(message, wParam, lParam, bSend);
}

bool IsDynamicMode()
{
    const CScanOptions* pOptions = GetScanOptions();
    return pOptions && pOptions->m_bDynamicMode;
}
} // namespace

CFeedback::CFeedback()
{
    CIniFile* pIni = GetIniFile();
    bool bSTM = false;
    ReadActiveHead([&bSTM](const CHeadSettings& head) { bSTM = head.IsSTM(); });
    m_bLinear = !bSTM;
    if (pIni)
    {
        if (IsInterferometer() && !pIni->GetBool(SECTION, KEY_ON))
            m_iFeedback = 0;
        SetP(pIni->GetNumber(SECTION, KEY_P), false, 0, false, false);
        SetI(pIni->GetNumber(SECTION, KEY_I), false, 0, false, false);
        m_bPIConnected = pIni->GetBool(SECTION, KEY_CONNECTED);
    }
    SetChannel(nullptr);
}

CFeedback::~CFeedback()
{
    StopPISearch();
    if (m_hSearchStop)
        CloseHandle(m_hSearchStop);
    WriteSettings();
}

void CFeedback::WriteSettings() const
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    pIni->SetNumber(SECTION, KEY_P, m_lfP);
    pIni->SetNumber(SECTION, KEY_I, m_lfI);
    pIni->SetBool(SECTION, KEY_CONNECTED, m_bPIConnected);
    if (IsInterferometer())
        pIni->SetBool(SECTION, KEY_ON, m_iFeedback == 1);
}

void CFeedback::SetFeedback(int iOn, bool bNoBoard)
{
    m_iFeedback = iOn;
    Broadcast(iOn != 0 ? WM_FEEDBACK_ON : WM_FEEDBACK_OFF, 0, 0, false);
    const CMicro* pMicro = GetMicro();
    CDPRam* pDPRam = GetDPRam();
    if (bNoBoard || !pMicro || !pMicro->m_bAcquisitionStopped || !pDPRam)
        return;
    pDPRam->SetActionAndWait(DO_NOTHING, 5);
    pDPRam->SetActionAndWait(iOn != 0 ? DO_PUT_FEEDBACK : DO_REMOVE_FEEDBACK, 5);
}

void CFeedback::SetP(double lfP, bool bBroadcast, int iLParam, bool bPost, bool bSend)
{
    if (lfP == m_lfP)
        return;
    m_lfP = lfP;
    if (bBroadcast)
        Broadcast(WM_FEEDBACK_P_CHANGED,
                  static_cast<WPARAM>(std::bit_cast<unsigned int>(static_cast<float>(lfP))), iLParam, !bPost);
    if (m_bPIConnected)
        SetI(m_lfPIFactor * lfP, bBroadcast, iLParam, bPost, false);
    if (bSend)
        UpdateDSP();
}

void CFeedback::SetI(double lfI, bool bBroadcast, int iLParam, bool bPost, bool bSend)
{
    if (lfI == m_lfI)
        return;
    m_lfI = lfI;
    if (bBroadcast)
        Broadcast(WM_FEEDBACK_I_CHANGED,
                  static_cast<WPARAM>(std::bit_cast<unsigned int>(static_cast<float>(lfI))), iLParam, !bPost);
    if (bSend)
        UpdateDSP();
}

int CFeedback::GetChannelNumber() const
{
    const CChannelInput* pChannel = m_pChannel;
    return pChannel ? pChannel->GetPrimaryNumber() : -1;
}

CString CFeedback::GetChannelName() const
{
    const CChannelInput* pChannel = m_pChannel;
    return pChannel ? pChannel->GetName() : CString();
}

void CFeedback::SetChannel(CChannelInput* pChannel)
{
    if (pChannel && pChannel->IsAcquired())
    {
        m_pChannel = pChannel;
        return;
    }
    CChannelsManagerInput* pManager = GetChannelsManagerInput();
    if (!pManager)
        return;
    const CChannelInput* pDefault = IsDynamicMode() ? pManager->GetDefaultDynamicFeedbackChannel()
                                                    : pManager->GetDefaultFeedbackChannel();
    if (!pDefault)
        return;
    m_pChannel = pManager->GetAcquiredChannelFrom(pDefault->GetPrimaryChannelNumber(), false);
}

void CFeedback::SetChannelByNumber(int n)
{
    const CChannelsManagerInput* pManager = GetChannelsManagerInput();
    SetChannel(pManager ? dynamic_cast<CChannelInput*>(pManager->GetChannelByNumber(n)) : nullptr);
}

int CFeedback::ReadChannelValue() const
{
    CChannelsManagerInput* pManager = GetChannelsManagerInput();
    if (!pManager)
        return 0;
    pManager->ReadAllValues();
    return pManager->GetLastValue(GetChannelNumber());
}

BOOL CFeedback::UpdateDSP()
{
    const CTopo* pTopo = GetTopo();
    return SendParameters(pTopo ? pTopo->GetZGain(true) : 1.0, GetInputGain(), m_lfP, m_lfI);
}

BOOL CFeedback::SendParameters(double lfZGain, double lfInputGain, double lfP, double lfI)
{
    return m_iFeedback == 1 ? SendControllerParameters(lfZGain, lfInputGain, lfP, lfI, true) : TRUE;
}

BOOL CFeedback::SendControllerParameters(double lfZGain, double lfInputGain, double lfP, double lfI,
                                         bool bGetController)
{
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    const double lfSpan = pPiezo && pPiezo->IsAuxZScannerInUse()
                              ? pPiezo->m_lfAuxZScannerMaxVoltage - pPiezo->m_lfAuxZScannerMinVoltage
                              : MAIN_Z_SPAN_VOLTS;
    double lfDivisor = std::fabs(lfZGain);
    if (!IsDynamicMode() && m_bLinear)
        lfDivisor *= std::fabs(lfInputGain);
    float k = static_cast<float>(lfSpan / DAC_SPAN_VOLTS / lfDivisor);
    if (!(lfDivisor > 0.0) || !std::isfinite(k))
    {
        LogMessage(
            "[CFeedback::SendControllerParameters] No controller for a Z gain of %g and an input gain of "
            "%g: the board keeps its own",
            lfZGain, lfInputGain);
        return FALSE;
    }
    bool bCantilever = false;
    const bool bLinear = m_bLinear;
    ReadActiveHead(
        [&bCantilever, bLinear](const CHeadSettings& head)
        {
            bCantilever = head.IsAFM() || head.IsInterferometer() || head.IsSNOM() || head.IsMFM() ||
                          (head.IsTuningFork() && bLinear);
        });
    if (bCantilever)
        k *= CANTILEVER_FACTOR;
    CDPRam* pDPRam = GetDPRam();
    CMicro* pMicro = GetMicro();
    if (!CDPRam::IsDspBoardPresent() || !pDPRam)
        return TRUE;
    pDPRam->SetDPRamWord8(0);
    pDPRam->SetControllerWords(1.0f, static_cast<float>(k * (lfP + lfI)),
                               static_cast<float>(k * (lfI - lfP)));
    if (pMicro)
        pMicro->SetTiltParameters(m_fTiltX, m_fTiltY);
    pDPRam->SetDPRamArrayValue(m_fSmoothInput, FLOAT_SMOOTH_INPUT);
    if (GetChannelsManagerInput())
        pDPRam->SetDPRamParameter(GetChannelNumber(), PARAMETER_FEEDBACK_CHANNEL);
    m_pAntiParachutingSettings->WriteToBoard();
    if (bGetController && pMicro)
        return pMicro->DoDSPAction(DO_GET_CONTROLLER);
    return TRUE;
}

void CFeedback::SetPWhileScanning(double lfP, bool bHalt)
{
    CDPRam* pDPRam = GetDPRam();
    if (pDPRam)
        pDPRam->SetActionAndWait(bHalt ? DO_NOTHING : DO_PAUSE_DSP, 5);
    SetP(lfP, true, 1, true, true);
    if (pDPRam)
        pDPRam->SetActionAndWait(DO_SCANXY, 5);
}

CRealPoint CFeedback::EstimateTilt(const short* psValues, int n, double lfExtraAngle) const
{
    const CTopo* pTopo = GetTopo();
    const CMicro* pMicro = GetMicro();
    if (!psValues || n < 2 || !pTopo || !pMicro)
        return CRealPoint(0.0, 0.0);
    std::vector<double> arrX(static_cast<std::size_t>(n));
    std::vector<double> arrY(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
    {
        arrX[static_cast<std::size_t>(i)] = i * (pTopo->GetSize() / n);
        arrY[static_cast<std::size_t>(i)] = pMicro->ZDACToNanometers(psValues[i], -1.0, true);
    }
    double s = 0.0;
    double b = 0.0;
    LinearRegression(arrX.data(), arrY.data(), n, &s, &b);
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    const double lfTheta =
        (pTopo->m_lfAngle + (pPiezo ? pPiezo->GetAngle() : 0.0) + lfExtraAngle) * DEGREES_TO_RADIANS;
    const double r = pTopo->m_lfXYCalibrationRatio != 0.0 ? pTopo->m_lfXYCalibrationRatio.load() : 1.0;
    if (std::fabs(std::cos(lfTheta)) <= 1e-6)
        return CRealPoint(0.0, -(s / std::sin(lfTheta)) / r);
    return CRealPoint(s * std::cos(lfTheta), -(s * std::sin(lfTheta)) / r);
}

void CFeedback::ApplyTilt(double lfTiltX, double lfTiltY)
{
    // The tilt is the feedback bar's to apply, with the rest of its edits.
    if (CFeedbackBarInterface* pBar = GetFeedbackBarInterface())
    {
        pBar->ApplyTilt(lfTiltX, lfTiltY);
        return;
    }
    LogMessage("[CFeedback::ApplyTilt] No feedback bar: the tilt (%g, %g) is not applied", lfTiltX, lfTiltY);
}

bool CFeedback::StartPISearch()
{
    // The search scales P; from 0 it would never leave 0, and the I link would divide by it.
    if (!(m_lfP > 0.0) || !std::isfinite(m_lfP))
    {
        LogMessage("[CFeedback::StartPISearch] No search from P = %g", m_lfP.load());
        return false;
    }
    CTopo* pTopo = GetTopo();
    CThreadDSP* pThread = GetThreadDSP();
    m_bSavedYScan = pTopo && pTopo->m_bYScan;
    if (pTopo)
        pTopo->m_bYScan = false;
    if (pThread)
    {
        m_iSavedLineStep = pThread->GetUpdateLineSentido();
        pThread->SetUpdateLineSentido(0);
    }
    if (!m_bPIConnected)
    {
        m_lfPIFactor = m_lfP != 0.0 ? m_lfI / m_lfP : 1.0;
        m_bPIConnected = true;
    }
    if (m_iFeedback != 1)
        SetFeedback(1, false);
    ResetPISearch();
    m_lfPISearchFactor = SEARCH_FACTOR_DOWN;
    SetPWhileScanning(m_lfP * SEARCH_FACTOR_DOWN, true);
    m_bPISearching = true;
    if (!m_hSearchStop)
        m_hSearchStop = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    else
        ResetEvent(m_hSearchStop);
    if (!m_pSearchThread)
        m_pSearchThread = std::make_unique<CCommonThread>("Feedback");
    m_pSearchThread->SetFunction(SearchThreadProc, this);
    if (!m_pSearchThread->Start())
        LogMessage("[CFeedback::StartPISearch] The search thread did not start");
    return true;
}

UINT CFeedback::SearchThreadProc(CCommonThread* pThread)
{
    auto* pFeedback = static_cast<CFeedback*>(pThread->m_pData);
    while (!pThread->m_bStopThread)
    {
        pThread->KeepAlive();
        WaitForSingleObject(pFeedback->m_hSearchStop, SEARCH_KEEP_ALIVE_MS);
    }
    pFeedback->RestoreAfterSearch();
    return 0;
}

void CFeedback::RestoreAfterSearch()
{
    if (CFeedbackBarInterface* pBar = GetFeedbackBarInterface())
        pBar->OnPISearchEnded();
    if (CTopo* pTopo = GetTopo(); pTopo && m_bSavedYScan)
        pTopo->m_bYScan = true;
    if (CThreadDSP* pThread = GetThreadDSP())
        pThread->SetUpdateLineSentido(m_iSavedLineStep);
}

void CFeedback::StopPISearch()
{
    m_bPISearching = false;
    if (!m_pSearchThread)
        return;
    m_pSearchThread->AskToEnd();
    if (m_hSearchStop)
        SetEvent(m_hSearchStop);
    const CThreadDSP* pThread = GetThreadDSP();
    if (!pThread || !pThread->IsCurrentThread())
        m_pSearchThread->Stop(TRUE);
}

void CFeedback::ResetPISearch()
{
    m_iPISearchSamples = 0;
    m_lfPISearchBestP = m_lfP.load();
    const CDPRam* pDPRam = GetDPRam();
    m_lfPISearchBest = pDPRam ? pDPRam->GetDPRamWord4() : 0.0;
}

void CFeedback::PISearchStep()
{
    if (!m_bPISearching)
        return;
    const CDPRam* pDPRam = GetDPRam();
    m_lfPISearchSample = pDPRam ? pDPRam->GetDPRamWord4() : 0.0;
    ++m_iPISearchSamples;
    if (m_lfPISearchSample < m_lfPISearchBest)
    {
        m_lfPISearchBest = m_lfPISearchSample.load();
        m_lfPISearchBestP = m_lfP.load();
        SetPWhileScanning(m_lfPISearchFactor * m_lfP, true);
    }
    else if (m_lfPISearchFactor == SEARCH_FACTOR_DOWN)
    {
        m_lfPISearchFactor = SEARCH_FACTOR_UP;
        SetPWhileScanning(SEARCH_FACTOR_UP * m_lfPISearchBestP, true);
    }
    else
    {
        SetPWhileScanning(m_lfPISearchBestP, true);
        StopPISearch();
    }
}
