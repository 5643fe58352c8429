#include "remote/NanoManipulator.h"

#include <cstring>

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
#include "console/TopoDlgBar.h"
#include "data/ImageSTMAcquired.h"
#include "dsp/DPRam.h"
#include "dsp/DspAccessors.h"
#include "foundation/CommonThread.h"
#include "foundation/Logger.h"
#include "platform/ui/WindowHandles.h"
#include "platform/ui/Wnd.h"
#include "platform/win/EventObject.h"
#include "platform/win/Time.h"
#include "remote/DialogNanoManipulator.h"
#include "remote/NmbMicroscopeKorvane.h"

namespace
{
std::atomic<bool> s_bServerRunning{false};

// One request of the worker to the GUI thread; shared, so that a request the worker gave up on
// is still sound when the GUI thread comes to it.
struct GuiCall_t
{
    std::function<void()> call;
    CEventObject done{FALSE, FALSE};
};

double ScanSize()
{
    const CTopo* pTopo = GetTopo();
    return pTopo ? pTopo->GetSize() : 0.0;
}

void CopyText(char* pszField, const CString& strText)
{
    std::strncpy(pszField, strText.GetString(), HAPTIC_NAME_SIZE - 1);
    pszField[HAPTIC_NAME_SIZE - 1] = '\0';
}

// The name, units, scale and offset of an input channel in its current unit; a channel that is
// not there gives the name alone.
struct ChannelSet_t
{
    const char* pszName;
    const char* pszChannel;
    int iSamples;
};
void DescribeChannel(const ChannelSet_t& set, char* pszName, char* pszUnits, float* pfScale, float* pfOffset)
{
    CopyText(pszName, set.pszName);
    *pfScale = 1.0f;
    *pfOffset = 0.0f;
    const CChannelsManagerInput* pManager = GetChannelsManagerInput();
    const CChannel* pChannel = pManager ? pManager->FindChannel(set.pszChannel) : nullptr;
    if (!pChannel || pChannel->GetUnitCount() == 0)
        return;
    const CString strUnit = pChannel->GetUnitName();
    CopyText(pszUnits, strUnit);
    *pfScale = static_cast<float>(pChannel->GetDACScale() * pChannel->GetFactorForUnit(strUnit));
    *pfOffset = static_cast<float>(pChannel->GetOffsetForUnit(strUnit));
}

constexpr ChannelSet_t SCAN_SETS[] = {
    {"Topography-Forward", "Topography", 0},     {"Topography-Reverse", "Topography", 0},
    {"Internal Sensor-Forward", "Channel 1", 0}, {"Internal Sensor-Reverse", "Channel 1", 0},
    {"Lateral Force-Forward", "Channel 2", 0},   {"Lateral Force-Reverse", "Channel 2", 0},
};
constexpr ChannelSet_t POINT_SETS[] = {
    {"Topography", "Topography", 90},
    {"Internal Sensor", "Channel 1", 10},
    {"Lateral Force", "Channel 2", 10},
};
} // namespace

void RunGuiCall(LPARAM lParam)
{
    auto* pCall = reinterpret_cast<std::shared_ptr<GuiCall_t>*>(lParam);
    if (!pCall)
        return;
    (*pCall)->call();
    (*pCall)->done.Set();
    delete pCall;
}

CNanoManipulator::CNanoManipulator(int iSleepTime, HWND hWndGui, int iPort)
    : m_iSleepTime(iSleepTime), m_hWndGui(hWndGui), m_iPort(iPort)
{
    StartServer();
    m_pThread = std::make_unique<CCommonThread>(NANOMANIPULATOR_THREAD_NAME);
    m_pThread->SetFunction(&NanoManipulatorThreadProc, this);
    m_pThread->SetStopTimeout(NANOMANIPULATOR_STOP_BOUND_MS);
    if (!m_pThread->Start())
        LogMessage("[CNanoManipulator] The worker could not be started");
}

CNanoManipulator::~CNanoManipulator()
{
    Stop();
}

BOOL CNanoManipulator::StartServer()
{
    m_pConnection = std::make_unique<CVrpnConnection>(m_iPort);
    if (!m_pConnection->DoingOkay())
    {
        LogMessage("[CNanoManipulator] No server on port %d: no device is made", m_iPort);
        return FALSE;
    }
    m_pDevice = std::make_unique<CNmbMicroscopeKorvane>(CNmbMicroscopeKorvane::DEVICE_NAME,
                                                        m_pConnection.get(), this);
    s_bServerRunning = true;
    return TRUE;
}

void CNanoManipulator::Stop()
{
    if (m_pThread)
    {
        m_pThread->Stop(TRUE);
        if (!m_pThread->IsStopped())
        {
            // The worker is still in the device: it keeps what it uses for the rest of the process.
            LogMessage("[CNanoManipulator] The worker did not end within %u ms: the server is left to it",
                       static_cast<unsigned>(NANOMANIPULATOR_STOP_BOUND_MS));
            CCommonThread::EndAndDelete(m_pThread.release());
            (void)m_pDevice.release();
            (void)m_pConnection.release();
            s_bServerRunning = false;
            return;
        }
        m_pThread.reset();
    }
    StopServer();
}

void CNanoManipulator::StopServer()
{
    if (!s_bServerRunning || !m_pDevice)
        return;
    if (m_bClientConnected)
        m_pDevice->OnClientLost(false);
    m_pDevice.reset();
    m_pConnection.reset();
    s_bServerRunning = false;
}

bool CNanoManipulator::IsServerRunning()
{
    return s_bServerRunning;
}

int CNanoManipulator::GetListeningPort() const
{
    return m_pConnection && m_pConnection->DoingOkay() ? m_pConnection->GetListeningPort() : 0;
}

bool CNanoManipulator::IsClientConnected() const
{
    return m_bClientConnected;
}

UINT CNanoManipulator::NanoManipulatorThreadProc(CCommonThread* pThread)
{
    auto* pServer = static_cast<CNanoManipulator*>(pThread->m_pData);
    while (!pThread->m_bStopThread)
    {
        pThread->KeepAlive();
        Sleep(static_cast<DWORD>(pServer->m_iSleepTime));
        pServer->Turn();
    }
    return 0;
}

void CNanoManipulator::Turn()
{
    if (!m_pDevice)
        return;
    m_pDevice->mainloop();
    std::vector<std::function<void(CNmbMicroscopeKorvane&)>> arrWork;
    {
        std::lock_guard<std::mutex> lock(m_mutexQueue);
        arrWork.swap(m_arrQueue);
    }
    for (const auto& work : arrWork)
        work(*m_pDevice);
}

void CNanoManipulator::Queue(std::function<void(CNmbMicroscopeKorvane&)> work)
{
    if (!m_pDevice)
        return;
    std::lock_guard<std::mutex> lock(m_mutexQueue);
    m_arrQueue.push_back(std::move(work));
}

void CNanoManipulator::OnLineAcquired(int iRow)
{
    // The rows are copied here, on the GUI thread, before the next line changes the images.
    std::vector<std::vector<float>> arrBuffers;
    const CDADoc* pDoc = GetDADoc();
    const CMicro* pMicro = GetMicro();
    if (m_bClientConnected && pDoc && pMicro && !pMicro->IsFastAmplitudeNull() &&
        !pMicro->IsSlowAmplitudeNull())
        for (int k = 0; k < CNmbMicroscopeKorvane::MAX_LINE_FIELDS / 2; ++k)
        {
            const CImageSTMAcquired* pForward = pDoc->GetAcquiredImage(true, k);
            const CImageSTMAcquired* pBackward = pDoc->GetAcquiredImage(false, k);
            if (!pForward || !pBackward || iRow < 0 || iRow >= pForward->GetRows() ||
                iRow >= pBackward->GetRows())
            {
                arrBuffers.clear();
                break;
            }
            const short* psForward = pForward->m_mxData[iRow];
            const short* psBackward = pBackward->m_mxData[iRow];
            arrBuffers.emplace_back(psForward, psForward + pForward->GetColumns());
            const int nBackward = pBackward->GetColumns();
            std::vector<float>& backward = arrBuffers.emplace_back(static_cast<std::size_t>(nBackward));
            for (int i = 0; i < nBackward; ++i)
                backward[static_cast<std::size_t>(i)] = psBackward[nBackward - 1 - i];
        }
    const CDPRam* pDPRam = GetDPRam();
    const int iReported = CDPRam::IsDspBoardPresent() && pDPRam
                              ? GetLineResolution() / 2 - static_cast<int>(pDPRam->GetDPRamWord6())
                              : iRow;
    Queue([arrBuffers = std::move(arrBuffers), iReported](CNmbMicroscopeKorvane& device)
          { device.OnLineAcquired(arrBuffers, iReported); });
}

void CNanoManipulator::CheckForChanges()
{
    Queue([](CNmbMicroscopeKorvane& device) { device.CheckForChanges(); });
}

void CNanoManipulator::SetDynamicMode(bool bDynamic)
{
    Queue([bDynamic](CNmbMicroscopeKorvane& device) { device.SetDynamicMode(bDynamic); });
}

BOOL CNanoManipulator::CallOnGuiThread(std::function<void()> call)
{
    auto pCall = std::make_shared<GuiCall_t>();
    pCall->call = std::move(call);
    auto* pHandle = new std::shared_ptr<GuiCall_t>(pCall);
    if (!m_hWndGui ||
        !::PostMessage(m_hWndGui, WM_NANOMANIPULATOR_GUI_CALL, 0, reinterpret_cast<LPARAM>(pHandle)))
    {
        delete pHandle;
        return FALSE;
    }
    const ULONGLONG ulEnd = GetTickCount64() + NANOMANIPULATOR_GUI_CALL_BOUND_MS;
    while (GetTickCount64() < ulEnd && !IsStopping())
        if (pCall->done.Wait(10) == WAIT_OBJECT_0)
            return TRUE;
    LogMessage("[CNanoManipulator] The GUI thread did not run a request in time: it is abandoned");
    return FALSE;
}

bool CNanoManipulator::IsStopping()
{
    return m_pThread && m_pThread->m_bStopThread;
}

void CNanoManipulator::GetScanRegion(double* plfXMin, double* plfXMax, double* plfYMin, double* plfYMax)
{
    double lfSize = ScanSize();
    if (lfSize == 0)
        lfSize = 0.1;
    const double lfCX = GetXOffset();
    const double lfCY = GetYOffset();
    *plfXMin = lfCX - lfSize / 2;
    *plfXMax = lfCX + lfSize / 2;
    *plfYMin = lfCY - lfSize / 2;
    *plfYMax = lfCY + lfSize / 2;
}

double CNanoManipulator::GetScanRate()
{
    const CTopo* pTopo = GetTopo();
    return pTopo ? pTopo->GetSize() * (pTopo->m_lfFrequency * 2.0) : 0.0;
}

void CNanoManipulator::SetScanRegion(double lfXMin, double lfXMax, double lfYMin, double)
{
    const double lfSize = lfXMax - lfXMin;
    const double lfCX = lfXMin + lfSize / 2;
    const double lfCY = lfYMin + lfSize / 2;
    CallOnGuiThread(
        [lfSize, lfCX, lfCY]
        {
            CTopoDlgBar* pBar = GetTopoDlgBar();
            if (!pBar || !pBar->GetSafeHwnd())
                return;
            pBar->SendMessage(WM_SET_SCAN_SIZE, reinterpret_cast<WPARAM>(new double(lfSize)), 1);
            pBar->ApplyParameter("X Offset", lfCX, true);
            pBar->ApplyParameter("Y Offset", lfCY, true);
            pBar->OnSend();
        });
}

BOOL CNanoManipulator::SetScanRate(double lfRate)
{
    const double lfSize = ScanSize();
    if (lfSize == 0)
        return FALSE;
    const double lfFrequency = lfRate / lfSize * 0.5;
    return CallOnGuiThread(
        [lfFrequency]
        {
            if (CTopoDlgBar* pBar = GetTopoDlgBar(); pBar && pBar->GetSafeHwnd())
                pBar->SendMessage(WM_SET_SCAN_FREQUENCY, reinterpret_cast<WPARAM>(new double(lfFrequency)),
                                  1);
            if (CTopo* pTopo = GetTopo())
                pTopo->SetFrequency(lfFrequency);
        });
}

void CNanoManipulator::SetSetPoint(double lfSetPoint)
{
    CallOnGuiThread(
        [lfSetPoint]
        {
            if (CTopoDlgBar* pBar = GetTopoDlgBar(); pBar && pBar->GetSafeHwnd())
                pBar->SendMessage(WM_SET_SET_POINT, reinterpret_cast<WPARAM>(new double(lfSetPoint)), 1);
        });
}

void CNanoManipulator::SetGains(double, double)
{
    LogMessage("[CNanoManipulator] Feedback gains from the client are not available yet");
}

void CNanoManipulator::StopScanning()
{
    LogMessage("[CNanoManipulator] Pausing the scan from the client is not available yet");
}

void CNanoManipulator::StartScanning()
{
    LogMessage("[CNanoManipulator] Resuming the scan from the client is not available yet");
}

void CNanoManipulator::PrepareContactMode()
{
    LogMessage("[CNanoManipulator] The dynamic-mode switch from the client is not available yet");
}

BOOL CNanoManipulator::PrepareOscillatingMode()
{
    return FALSE;
}

void CNanoManipulator::ApplyTopography()
{
    CallOnGuiThread(
        []
        {
            if (CTopoDlgBar* pBar = GetTopoDlgBar(); pBar && pBar->GetSafeHwnd())
                pBar->OnSend();
        });
}

ManipulationFeedback_t CNanoManipulator::ReadFeedbackValues(bool)
{
    ManipulationFeedback_t values;
    if (const CFeedback* pFeedback = GetFeedback())
    {
        values.lfP = pFeedback->m_lfP;
        values.lfI = pFeedback->m_lfI;
    }
    if (const CTopo* pTopo = GetTopo())
        values.lfSetPoint = pTopo->m_lfSetPoint;
    return values;
}

BOOL CNanoManipulator::MoveTipTo(float, float, float, float*, int)
{
    LogMessage("[CNanoManipulator] Tip moves from the client are not available yet: the move fails");
    return FALSE;
}

CString CNanoManipulator::GetScannerDescription()
{
    const CHeadSettings* pHead = GetHeadSettings();
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    CString strDescription;
    strDescription.Format("Korvane: %s - %s", pHead ? pHead->GetType().GetString() : "",
                          pPiezo ? pPiezo->GetName().GetString() : "");
    return strDescription.Left(HAPTIC_NAME_SIZE - 1);
}

void CNanoManipulator::FillScanDataSets(CHapticSetOfDataSets* pSets)
{
    pSets->m_iCount = static_cast<int>(std::size(SCAN_SETS));
    for (int i = 0; i < pSets->m_iCount; ++i)
    {
        CDataSet& set = pSets->m_arrDataSets[i];
        DescribeChannel(SCAN_SETS[i], set.m_szName, set.m_szUnits, &set.m_fScale, &set.m_fOffset);
    }
}

void CNanoManipulator::FillPointDataSets(CHapticSetOfPointSets* pSets)
{
    pSets->m_iCount = static_cast<int>(std::size(POINT_SETS));
    for (int i = 0; i < pSets->m_iCount; ++i)
    {
        DescribeChannel(POINT_SETS[i], pSets->m_arrNames[i], pSets->m_arrUnits[i], &pSets->m_arrScales[i],
                        &pSets->m_arrOffsets[i]);
        pSets->m_arrSamples[i] = POINT_SETS[i].iSamples;
    }
}

int CNanoManipulator::GetLineResolution()
{
    const CTopo* pTopo = GetTopo();
    return pTopo ? pTopo->m_iPoints.load() : 0;
}

bool CNanoManipulator::IsDynamicMode()
{
    const CScanOptions* pOptions = GetScanOptions();
    return pOptions && pOptions->m_bDynamicMode;
}

void CNanoManipulator::SetClientConnected(bool bConnected)
{
    m_bClientConnected = bConnected;
    if (m_hWndGui)
        ::PostMessage(m_hWndGui, WM_NANOMANIPULATOR_CONNECTED, bConnected ? 1 : 0, 0);
}
