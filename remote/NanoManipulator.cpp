#include "remote/NanoManipulator.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <memory>
#include <new>

#include "acquisition/Channel.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/DADoc.h"
#include "acquisition/Feedback.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/Topo.h"
#include "console/ConsoleAccessors.h"
#include "console/DialogFeedback.h"
#include "console/DialogScanOptions.h"
#include "console/GeneralScreenView.h"
#include "console/MainDAFrame.h"
#include "console/TopoDlgBar.h"
#include "data/ImageSTMAcquired.h"
#include "devices/CommonLockIn.h"
#include "devices/DeviceAccessors.h"
#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "dsp/DspAccessors.h"
#include "foundation/ActionNames.h"
#include "foundation/CommonThread.h"
#include "foundation/Logger.h"
#include "foundation/MathConstants.h"
#include "platform/kits/VrpnConnection.h"
#include "platform/ui/GuiThread.h"
#include "platform/win/Time.h"
#include "remote/DialogNanoManipulator.h"
#include "remote/NmbMicroscopeKorvane.h"

namespace
{
// -1: the fixed port.
std::atomic<int> s_iPortForTests{-1};
std::atomic<bool> s_bServerRunning{false};
// The redraw of the main channels viewer (its tip marker).
constexpr UINT WM_REDRAW_MAIN_CHANNELS_VIEWER = 0x8051;
// The poll of the DSP's answer to a move.
constexpr DWORD MOVE_POLL_MS = 5;

struct ScanDataSet_t
{
    const char* pName;
    const char* pChannel;
};
constexpr ScanDataSet_t SCAN_DATA_SETS[] = {
    {"Topography-Forward", "Topography"},     {"Topography-Reverse", "Topography"},
    {"Internal Sensor-Forward", "Channel 1"}, {"Internal Sensor-Reverse", "Channel 1"},
    {"Lateral Force-Forward", "Channel 2"},   {"Lateral Force-Reverse", "Channel 2"},
};
struct PointDataSet_t
{
    const char* pName;
    int iSamples;
    const char* pChannel;
};
constexpr PointDataSet_t POINT_DATA_SETS[] = {{"Topography", 90, "Topography"},
                                              {"Internal Sensor", 10, "Channel 1"},
                                              {"Lateral Force", 10, "Channel 2"}};

// The channel's current unit, its value of one DSP unit and its offset.
void DescribeChannel(const char* pChannel, std::string* pstrUnits, float* pfScale, float* pfOffset)
{
    const CChannelsManagerInput* pManager = GetChannelsManagerInput();
    const CChannel* pFound = pManager ? pManager->FindChannel(pChannel) : nullptr;
    if (!pFound)
    {
        *pstrUnits = "";
        *pfScale = 0;
        *pfOffset = 0;
        return;
    }
    *pstrUnits = std::string(static_cast<const char*>(pFound->GetUnitName())).substr(0, HAPTIC_NAME_SIZE - 1);
    *pfScale = static_cast<float>(pFound->DACToPhysical(1.0) - pFound->DACToPhysical(0.0));
    *pfOffset = static_cast<float>(pFound->GetCurrentOffset());
}

CGeneralScreenView* GetGeneralScreen()
{
    CMainDAFrame* pFrame = GetMainDAFrame();
    return pFrame ? dynamic_cast<CGeneralScreenView*>(pFrame->GetChannelViewer(0)) : nullptr;
}

// The scan bar's heap-double message, which the bar frees.
void SendToScanBar(UINT message, double lfValue)
{
    if (CTopoDlgBar* pBar = GetTopoDlgBar())
        pBar->SendMessage(message, reinterpret_cast<WPARAM>(new double(lfValue)), 1);
}
} // namespace

void SetNanoManipulatorPortForTests(int iPort)
{
    s_iPortForTests = iPort;
}

bool IsNanoManipulatorServerRunning()
{
    return s_bServerRunning.load();
}

CNanoManipulator::CNanoManipulator(int iSleepTime, CDialogNanoManipulator* pBar)
    : m_pBar(pBar), m_iSleepTime(iSleepTime),
      m_iPort(s_iPortForTests >= 0 ? s_iPortForTests.load() : NANOMANIPULATOR_PORT)
{
    m_requests.SetMaxSize(NANOMANIPULATOR_MAX_REQUESTS);
    m_requests.SetDropOldest(true);
    StartServer();
    m_pThread = new (std::nothrow) CCommonThread(NANOMANIPULATOR_THREAD_NAME);
    if (!m_pThread)
        return;
    m_pThread->SetStopTimeout(NANOMANIPULATOR_STOP_BOUND_MS);
    m_pThread->SetFunction(NanoManipulatorThreadProc, this);
    if (!m_pThread->Start())
        LogMessage("[CNanoManipulator::CNanoManipulator] The worker did not start");
}

CNanoManipulator::~CNanoManipulator()
{
    if (m_pThread && !CCommonThread::EndAndDelete(m_pThread))
    {
        // The worker may still use them: they stay with it.
        LogMessage("[CNanoManipulator::~CNanoManipulator] The worker did not end: its server is kept");
        (void)m_pDevice.release();
        (void)m_pConnection.release();
        return;
    }
    m_pThread = nullptr;
    StopServer();
}

void CNanoManipulator::StartServer()
{
    m_pConnection = std::make_unique<CVrpnConnection>(m_iPort);
    if (!m_pConnection->IsWorking())
    {
        LogMessage("[CNanoManipulator::StartServer] No server on port %d", m_iPort);
        m_pConnection.reset();
        return;
    }
    m_pDevice = std::make_unique<CNmbMicroscopeKorvane>(NMM_SENDER_NAME, m_pConnection.get(), this);
    s_bServerRunning = true;
}

void CNanoManipulator::StopServer()
{
    if (!m_pDevice)
        return;
    m_pDevice->ClientLost(false);
    m_pDevice.reset();
    m_pConnection.reset();
    s_bServerRunning = false;
}

BOOL CNanoManipulator::Stop()
{
    if (m_pThread)
    {
        if (!m_pThread->Stop(TRUE))
        {
            LogMessage("[CNanoManipulator::Stop] The worker did not end within %lu ms",
                       static_cast<unsigned long>(NANOMANIPULATOR_STOP_BOUND_MS));
            return FALSE;
        }
        CCommonThread::EndAndDelete(m_pThread);
        m_pThread = nullptr;
    }
    StopServer();
    return TRUE;
}

UINT CNanoManipulator::NanoManipulatorThreadProc(CCommonThread* pThread)
{
    auto* pThis = static_cast<CNanoManipulator*>(pThread->m_pData);
    while (!pThread->m_bStopThread)
    {
        pThread->KeepAlive();
        Sleep(static_cast<DWORD>(pThis->m_iSleepTime));
        if (!pThis->m_pDevice)
            continue;
        pThis->RunRequests();
        pThis->m_pDevice->mainloop();
    }
    return 0;
}

bool CNanoManipulator::IsClientConnected() const
{
    return m_pConnection && m_bClientConnected;
}

int CNanoManipulator::GetPort() const
{
    return m_pConnection ? m_pConnection->GetPort() : 0;
}

void CNanoManipulator::Queue(Request_t request)
{
    if (m_pDevice)
        m_requests.Push(request);
}

void CNanoManipulator::RunRequests()
{
    while (!m_requests.IsEmpty() && !IsStopping())
    {
        const Request_t request = m_requests.Pop();
        switch (request.eKind)
        {
        case Request_t::LINE:
            m_pDevice->ReportLine(request.buffers, request.iValue, request.iResolution);
            break;
        case Request_t::CHECK:
            m_pDevice->CheckForChanges();
            break;
        case Request_t::DYNAMIC:
            m_pDevice->SetDynamicMode(request.iValue != 0);
            break;
        }
    }
}

void CNanoManipulator::OnLineAcquired(int iRow)
{
    if (!m_bClientConnected || !m_pDevice)
        return;
    const CMicro* pMicro = GetMicro();
    const CDADoc* pDoc = GetDADoc();
    const CDsp* pDsp = GetDsp();
    if (!pMicro || !pDoc || !pDsp || pMicro->IsFastAmplitudeNull() || pMicro->IsSlowAmplitudeNull())
        return;
    const int iResolution = pDsp->m_iNumPoints.load();
    if (iResolution <= 0 || iRow < 0 || iRow >= iResolution)
        return;
    Request_t request;
    request.eKind = Request_t::LINE;
    request.iResolution = iResolution;
    request.buffers.assign(NMM_MAX_LINE_FIELDS,
                           std::vector<float>(static_cast<std::size_t>(iResolution), 0.0f));
    for (int k = 0; k < NMM_MAX_LINE_FIELDS / 2; ++k)
        for (int iDirection = 0; iDirection < 2; ++iDirection)
        {
            const CImageSTMAcquired* pImage = pDoc->GetAcquiredImage(iDirection == 0, k);
            if (!pImage || iRow >= pImage->GetRows())
                continue;
            const int iColumns = std::min(pImage->GetColumns(), iResolution);
            const short* pRow = pImage->m_mxData[iRow];
            std::vector<float>& buffer = request.buffers[static_cast<std::size_t>(2 * k + iDirection)];
            // The backward row is read from its last column to its first.
            for (int i = 0; i < iColumns; ++i)
                buffer[static_cast<std::size_t>(i)] =
                    pRow[iDirection == 0 ? i : pImage->GetColumns() - 1 - i];
        }
    const CDPRam* pDPRam = GetDPRam();
    request.iValue = CDPRam::IsDspBoardPresent() && pDPRam ? iResolution / 2 - pDPRam->GetDPRamWord6() : iRow;
    Queue(std::move(request));
}

void CNanoManipulator::CheckForChanges()
{
    Queue({Request_t::CHECK, 0, 0, {}});
}

void CNanoManipulator::SetDynamicMode(bool bDynamic)
{
    Queue({Request_t::DYNAMIC, bDynamic ? 1 : 0, 0, {}});
}

bool CNanoManipulator::OnGuiThread(std::function<void()> work)
{
    if (IsStopping())
        return false;
    if (!RunOnGuiThread(std::move(work), NANOMANIPULATOR_GUI_BOUND_MS))
    {
        LogMessage("[CNanoManipulator::OnGuiThread] The GUI thread did not take the work within %lu ms",
                   static_cast<unsigned long>(NANOMANIPULATOR_GUI_BOUND_MS));
        return false;
    }
    return true;
}

void CNanoManipulator::GetScanRegion(float tfRegion[4])
{
    const CTopo* pTopo = GetTopo();
    double lfSize = pTopo ? pTopo->GetSize() : 0.0;
    if (lfSize == 0)
        lfSize = 0.1;
    const double lfX = GetXOffset();
    const double lfY = GetYOffset();
    tfRegion[0] = static_cast<float>(lfX - lfSize / 2);
    tfRegion[1] = static_cast<float>(lfY - lfSize / 2);
    tfRegion[2] = static_cast<float>(lfX + lfSize / 2);
    tfRegion[3] = static_cast<float>(lfY + lfSize / 2);
}

double CNanoManipulator::GetScanRate()
{
    const CTopo* pTopo = GetTopo();
    return pTopo ? pTopo->GetSize() * (pTopo->m_lfFrequency * 2) : 0.0;
}

bool CNanoManipulator::SetScanRegion(float fXMin, float fXMax, float fYMin, float /*fYMax*/)
{
    // The scan is square: its side is the width.
    const double lfSize = static_cast<double>(fXMax) - fXMin;
    const double lfX = fXMin + lfSize / 2;
    const double lfY = fYMin + lfSize / 2;
    // The offsets are set directly, past the scan bar's range checks: the square must lie within
    // the scanner's reach at the scan's angle and gain, as the bar demands of a size or offsets
    // typed into it. Set on the GUI thread, so that the answer outlives an abandoned wait.
    const auto pbApplied = std::make_shared<std::atomic<bool>>(false);
    OnGuiThread(
        [lfSize, lfX, lfY, pbApplied]
        {
            const CTopo* pTopo = GetTopo();
            const CPiezoSettings* pPiezo = GetActivePiezoSettings();
            if (!pTopo || !pPiezo)
                return;
            const double lfAngle = (pTopo->m_lfAngle + pPiezo->GetAngle()) * PI_SINGLE / 180.0;
            if (!CTopo::IsChangeAllowed("Size", lfSize, lfSize, pTopo->GetXYGain(), lfX, lfY, lfAngle))
                return;
            SendToScanBar(WM_SET_SCAN_SIZE, lfSize);
            SetScanningXYOffsets(lfX, lfY, true);
            if (CTopoDlgBar* pBar = GetTopoDlgBar())
                pBar->OnSend();
            *pbApplied = true;
        });
    return *pbApplied;
}

bool CNanoManipulator::SetScanRate(double lfRate)
{
    CTopo* pTopo = GetTopo();
    if (!pTopo || pTopo->GetSize() == 0)
        return false;
    const double lfFrequency = lfRate / pTopo->GetSize() * 0.5;
    // The bar applies the nearest frequency the board scans at, to the scan and the board alike;
    // setting the asked one over it would leave the scan disagreeing with the board. Without the
    // bar the scan takes the frequency as asked.
    OnGuiThread(
        [pTopo, lfFrequency]
        {
            if (GetTopoDlgBar())
                SendToScanBar(WM_SET_SCAN_FREQUENCY, lfFrequency);
            else
                pTopo->SetFrequency(lfFrequency);
        });
    return true;
}

bool CNanoManipulator::AreFeedbackValuesAllowed(double lfP, double lfI, double lfSetPoint)
{
    if (!CDialogFeedback::IsValueAllowed(CDialogFeedback::EDIT_P, lfP) ||
        !CDialogFeedback::IsValueAllowed(CDialogFeedback::EDIT_I, lfI))
        return false;
    // The set point is read in the scan bar's unit and signal gain, which only its thread reads;
    // without an answer it is refused. Without the bar no set point is applied at all.
    const auto pbInRange = std::make_shared<std::atomic<bool>>(false);
    OnGuiThread(
        [lfSetPoint, pbInRange]
        {
            const CTopoDlgBar* pBar = GetTopoDlgBar();
            *pbInRange = !pBar || pBar->IsSetPointInRange(lfSetPoint);
        });
    return *pbInRange;
}

void CNanoManipulator::SetSetPoint(double lfSetPoint)
{
    OnGuiThread([lfSetPoint] { SendToScanBar(WM_SET_SET_POINT, lfSetPoint); });
}

void CNanoManipulator::SetGains(double lfP, double lfI)
{
    OnGuiThread(
        [lfP, lfI]
        {
            if (CFeedback* pFeedback = GetFeedback())
            {
                pFeedback->SetP(lfP, true, 1, false, true);
                pFeedback->SetI(lfI, true, 1, false, true);
            }
        });
}

void CNanoManipulator::StopScanning()
{
    const CTopo* pTopo = GetTopo();
    if (!pTopo || pTopo->GetSize() == 0)
        return;
    OnGuiThread(
        []
        {
            if (CGeneralScreenView* pScreen = GetGeneralScreen())
                pScreen->SetStopGo(true);
        });
}

void CNanoManipulator::StartScanning()
{
    OnGuiThread(
        []
        {
            if (CGeneralScreenView* pScreen = GetGeneralScreen())
            {
                pScreen->SetStopGo(false);
                if (pScreen->GetSafeHwnd())
                    pScreen->Invalidate(FALSE);
            }
        });
}

void CNanoManipulator::PrepareContactMode()
{
    // As the scan options' Dynamic button: the feedback channel, set point, gains and layout follow
    // the mode. The tip is not withdrawn: the client's mode goes on in contact with its own gains.
    OnGuiThread(
        []
        {
            if (CDialogScanOptions* pOptionsBar = GetDialogScanOptions())
                pOptionsBar->SwitchDynamicModeOff(false);
        });
    if (CMicro* pMicro = GetMicro())
        pMicro->DoDSPAction(DO_CONTROL_FEEDBACK);
    ApplyTopography();
}

bool CNanoManipulator::PrepareOscillatingMode()
{
    if (!GetLockIn(0))
        return false;
    OnGuiThread(
        []
        {
            if (CDialogScanOptions* pOptionsBar = GetDialogScanOptions())
                pOptionsBar->SwitchDynamicModeOn(false);
        });
    if (CMicro* pMicro = GetMicro())
        pMicro->DoDSPAction(DO_CONTROL_FEEDBACK);
    ApplyTopography();
    return true;
}

void CNanoManipulator::ApplyTopography()
{
    OnGuiThread(
        []
        {
            if (CTopoDlgBar* pBar = GetTopoDlgBar())
                pBar->OnSend();
        });
}

NmmFeedback_t CNanoManipulator::ReadFeedbackValues(bool bOscillating)
{
    NmmFeedback_t feedback;
    if (const CFeedback* pFeedback = GetFeedback())
    {
        feedback.fP = static_cast<float>(pFeedback->m_lfP.load());
        feedback.fI = static_cast<float>(pFeedback->m_lfI.load());
    }
    // A client's set point is taken in the scan bar's unit, so it is told the set point in that
    // unit too; the unit is the bar's thread's to read. Without the bar or its answer the set
    // point goes as the scan holds it, in DSP volts.
    if (const CTopo* pTopo = GetTopo())
    {
        const auto plfSetPoint = std::make_shared<std::atomic<double>>(pTopo->m_lfSetPoint.load());
        OnGuiThread(
            [plfSetPoint]
            {
                const CTopoDlgBar* pBar = GetTopoDlgBar();
                if (const CTopo* pScan = GetTopo(); pBar && pScan)
                    *plfSetPoint = pScan->GetSetPoint(pBar->m_strSetPointUnit);
            });
        feedback.fSetPoint = static_cast<float>(plfSetPoint->load());
    }
    if (const CCommonLockIn* pLockIn = bOscillating ? GetLockIn(0) : nullptr)
    {
        feedback.fAmplitude = pLockIn->GetAmplitude();
        feedback.fPhase = pLockIn->GetPhase();
        feedback.fFrequency = static_cast<float>(pLockIn->GetFrequency());
        feedback.iInputGain = pLockIn->m_iGainIn;
    }
    return feedback;
}

bool CNanoManipulator::IsDynamicMode()
{
    const CScanOptions* pOptions = GetScanOptions();
    return pOptions && pOptions->m_bDynamicMode;
}

std::string CNanoManipulator::GetScannerDescription()
{
    const CHeadSettings* pHead = GetHeadSettings();
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    char text[HAPTIC_NAME_SIZE] = {};
    std::snprintf(text, sizeof text, "Korvane: %s - %s",
                  pHead ? static_cast<const char*>(pHead->m_strType) : "",
                  pPiezo ? static_cast<const char*>(pPiezo->GetName()) : "");
    return text;
}

int CNanoManipulator::GetLineResolution()
{
    const CDsp* pDsp = GetDsp();
    return pDsp ? pDsp->m_iNumPoints.load() : 0;
}

void CNanoManipulator::FillScanDataSets(CHapticSetOfDataSets* pSets)
{
    *pSets = CHapticSetOfDataSets();
    for (const ScanDataSet_t& set : SCAN_DATA_SETS)
    {
        CDataSet& data = pSets->tDataSets[pSets->iCount++];
        data.strName = set.pName;
        DescribeChannel(set.pChannel, &data.strUnits, &data.fScale, &data.fOffset);
    }
}

void CNanoManipulator::FillPointDataSets(CHapticSetOfPointSets* pSets)
{
    *pSets = CHapticSetOfPointSets();
    for (const PointDataSet_t& set : POINT_DATA_SETS)
    {
        const int i = pSets->iCount++;
        pSets->tstrNames[i] = set.pName;
        pSets->tiSamples[i] = set.iSamples;
        DescribeChannel(set.pChannel, &pSets->tstrUnits[i], &pSets->tfScales[i], &pSets->tfOffsets[i]);
    }
}

bool CNanoManipulator::MoveTipTo(double lfX, double lfY, float fSpeed, float* pfValues, int iCount)
{
    const CTopo* pTopo = GetTopo();
    CMicro* pMicro = GetMicro();
    CDPRam* pDPRam = GetDPRam();
    CDsp* pDsp = GetDsp();
    // The target is a fraction of the scan size.
    if (!pTopo || pTopo->GetSize() == 0 || !pMicro || !pDPRam || !pDsp)
    {
        LogMessage("[CNanoManipulator::MoveTipTo] No scan to move in");
        return false;
    }
    const double lfSize = pTopo->GetSize();
    const int iPairs = (iCount + 1) / 2;
    const double lfTargetX = pMicro->GetFastAmplitudeDAC(false) * (lfX - GetXOffset()) / lfSize;
    const double lfTargetY = pMicro->GetSlowAmplitudeDAC(false) * (lfY - GetYOffset()) / lfSize;
    // A client's point beyond what the scanner's DACs can reach is refused, not sent to the board.
    if (!(std::abs(lfTargetX) <= MICRO_XY_DAC_UNITS && std::abs(lfTargetY) <= MICRO_XY_DAC_UNITS))
    {
        LogMessage("[CNanoManipulator::MoveTipTo] (%g, %g) nm lies beyond the scanner's reach", lfX, lfY);
        return false;
    }
    const auto iTargetX = static_cast<int>(lfTargetX);
    const auto iTargetY = static_cast<int>(lfTargetY);
    pMicro->SetMoveXYParameters(iTargetX, iTargetY, 0, fSpeed, -1);
    pDPRam->SetDPRamParameter(iCount, 0, TRUE);
    // The readings are the board's answer: its echo is not waited for, so that a board that does
    // not answer fails the move within the move's bound.
    pDPRam->SetAction(DO_MOVE_XY_AND_READ_CHANNELS);
    const ULONGLONG ulEnd = GetTickCount64() + NANOMANIPULATOR_MOVE_BOUND_MS;
    while (!pDsp->HasNewData() && GetTickCount64() < ulEnd && !IsStopping())
        Sleep(MOVE_POLL_MS);
    int iWords = 0;
    const std::unique_ptr<int[]> piBlock =
        pDsp->HasNewData() ? pDsp->GetNewData(&iWords, nullptr, FALSE, DSP_BLOCK_ALL_CHANNELS) : nullptr;
    if (!piBlock || iWords <= 0)
    {
        LogMessage("[CNanoManipulator::MoveTipTo] No readings came within %lu ms",
                   static_cast<unsigned long>(NANOMANIPULATOR_MOVE_BOUND_MS));
        pDPRam->SetAction(DO_NOTHING);
        return false;
    }
    pDPRam->SetDPRamWord5(piBlock[0]);
    pMicro->SetCurrentPoint(iTargetX, iTargetY);
    if (CGeneralScreenView* pScreen = GetGeneralScreen())
        pScreen->PostMessage(WM_REDRAW_MAIN_CHANNELS_VIEWER);
    // Two 16-bit readings to a word, the low half first.
    const int iValues = std::min({2 * iPairs, 2 * iWords, iCount});
    for (int i = 0; i < iValues; ++i)
    {
        const auto uWord = static_cast<unsigned int>(piBlock[i / 2]);
        const auto iReading = static_cast<short>(i % 2 == 0 ? uWord & 0xFFFFu : uWord >> 16);
        pfValues[i] = static_cast<float>(static_cast<double>(iReading));
    }
    pDPRam->SetAction(DO_NOTHING);
    return true;
}

int CNanoManipulator::GetStabilizationTime()
{
    return m_iStabilizationTime;
}

void CNanoManipulator::SetStabilizationTime(int iMilliseconds)
{
    m_iStabilizationTime = iMilliseconds;
}

bool CNanoManipulator::IsStopping()
{
    return m_pThread && m_pThread->m_bStopThread;
}

void CNanoManipulator::SetClientConnected(bool bConnected)
{
    m_bClientConnected = bConnected;
    if (m_pBar)
        m_pBar->PostMessage(WM_NANOMANIPULATOR_CONNECTED, bConnected ? 1 : 0);
}
