#include "litho/run/LithoThread.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>

#include "acquisition/Channel.h"
#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelsViewerManager.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/ManipulationSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/ScanMessages.h"
#include "acquisition/Topo.h"
#include "acquisition/Values.h"
#include "data/Curve.h"
#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "dsp/DspFirmware.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/FormattedString.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/SymbolTable.h"
#include "foundation/ZoltMessages.h"
#include "litho/DialogAcquisitionLithography.h"
#include "litho/LithoCodeManager.h"
#include "litho/instructions/LithoInstBlock.h"
#include "litho/instructions/LithoInstruction.h"
#include "litho/run/LithoProgram.h"
#include "litho/run/LithoProgramImage.h"
#include "litho/run/LithoRunData.h"
#include "litho/run/LithoRuntime.h"
#include "platform/win/Time.h"
#include "remote/ManipulationView.h"

namespace
{
std::atomic<CLithoThread*> s_pLithoThread{nullptr};

constexpr int ACTION_WAIT_MS = 5;
constexpr DWORD PAUSE_DOT_MS = 1000;
constexpr int DAC_MINIMUM = -32768;
constexpr int DAC_MAXIMUM = 32767;
// The read-back after a program: all channels, averaged this long; the bias in its word.
constexpr int READOUT_WORDS = 32;
constexpr double READOUT_AVERAGING_SECONDS = 0.01;
constexpr int READOUT_Z_WORD = 20;
constexpr int READOUT_BIAS_WORD = 21;
// Words an event reads, word 0 included.
constexpr int EVENT_WORDS[] = {1, 3, 3, 4, 1, 1};

int GetState()
{
    const CDPRam* pDPRam = GetDPRam();
    return pDPRam ? pDPRam->GetDPRamParameter(LITHO_PARAMETER_STATE) : 0;
}

void SetParameter(int iParameter, int iValue)
{
    if (CDPRam* pDPRam = GetDPRam())
        pDPRam->SetDPRamParameter(iValue, iParameter);
}

void StopDspAction()
{
    if (CDPRam* pDPRam = GetDPRam())
        pDPRam->SetActionAndWait(DO_NOTHING, ACTION_WAIT_MS);
}

void PostPauseText(const CString& text)
{
    // The frame frees the text it receives.
    auto* pText = new CString(text);
    if (!PostToDspWindow(DSP_WINDOW_ACQUISITION_FRAME, WM_SHOW_WAIT_TEXT, reinterpret_cast<WPARAM>(pText), 1))
        delete pText;
}

// A manipulation turn ends however it leaves: the ramp channels are forgotten and the
// manipulation window told, which ends its run.
class CManipulationTurnEnd
{
public:
    explicit CManipulationTurnEnd(std::atomic<bool>& bManipulation)
        : m_bFlag(bManipulation), m_bManipulation(bManipulation)
    {
    }
    ~CManipulationTurnEnd()
    {
        if (!m_bManipulation)
            return;
        if (CManipulationSettings* pSettings = GetManipulationSettings())
        {
            pSettings->m_iRampInputChannel = -1;
            pSettings->m_iRampOutputChannel = -1;
        }
        // Cleared after the channels: whoever sees the run over sees them forgotten.
        m_bFlag = false;
        PostToManipulationView(WM_MANIPULATION_CURVE_END, 0, 0);
    }
    CManipulationTurnEnd(const CManipulationTurnEnd&) = delete;
    CManipulationTurnEnd& operator=(const CManipulationTurnEnd&) = delete;

private:
    std::atomic<bool>& m_bFlag;
    bool m_bManipulation;
};

void PostRedraw()
{
    PostToDspWindow(DSP_WINDOW_MAIN_CHANNEL_VIEWER, WM_LITHO_REDRAW, 0, 0);
}

// The value of a variable event: Integer, Boolean or the bits of a single float; false for any
// other type.
bool EventValue(int iType, int iWord, CompilerValue_t* pValue)
{
    switch (iType)
    {
    case COMPILER_VALUE_INTEGER:
        ValueSetInteger(pValue, iWord);
        return true;
    case COMPILER_VALUE_BOOLEAN:
        ValueSetBoolean(pValue, iWord != 0);
        return true;
    case COMPILER_VALUE_FLOAT:
    {
        float fValue = 0.0f;
        std::memcpy(&fValue, &iWord, sizeof fValue);
        ValueSetFloat(pValue, fValue);
        return true;
    }
    default:
        return false;
    }
}
} // namespace

CLithoThread::CLithoThread() : CCommonThread("Litho Thread")
{
    SetFunction(LithoThreadProc, this);
}

void CLithoThread::Command(int iRunMode, bool bSimulation)
{
    m_bSimulation = bSimulation;
    m_iRunMode = iRunMode;
    if (!bSimulation)
    {
        SetParameter(LITHO_PARAMETER_RUN_MODE, iRunMode);
        SetParameter(LITHO_PARAMETER_STATE, LITHO_DSP_RUNNING);
    }
    m_bPaused = false;
}

void CLithoThread::RunManipulation()
{
    m_bManipulationRun = true;
    Command(LITHO_RUN_MANIPULATION, false);
}

void CLithoThread::Go(bool bSimulation)
{
    StopDspAction();
    Command(LITHO_RUN_GO, bSimulation);
}

void CLithoThread::StepOver(bool bSimulation)
{
    Command(LITHO_RUN_STEP_OVER, bSimulation);
}

void CLithoThread::StepInto(bool bSimulation)
{
    Command(LITHO_RUN_STEP_INTO, bSimulation);
}

void CLithoThread::Pause()
{
    m_bPaused = true;
    if (m_bSimulation || !GetDPRam())
        return;
    const int state = GetState();
    if (state == 0 || state == LITHO_DSP_IDLE)
        return;
    if (state != LITHO_DSP_RUNNING)
    {
        SetParameter(LITHO_PARAMETER_STATE, LITHO_DSP_IDLE);
        return;
    }
    SetParameter(LITHO_PARAMETER_STATE, LITHO_DSP_PAUSING);
    CString text = "Pausing. Please wait ";
    PostPauseText(text);
    for (int dots = 0; dots < LITHO_PAUSE_DOTS && GetState() == LITHO_DSP_PAUSING; ++dots)
    {
        text += '.';
        PostPauseText(text);
        Sleep(PAUSE_DOT_MS);
    }
    if (GetState() == LITHO_DSP_PAUSING)
    {
        LogMessage(
            "[CLithoThread::Pause] The DSP did not pause its program within %d s; the program is stopped",
            LITHO_PAUSE_DOTS);
        StopDspAction();
        SetParameter(LITHO_PARAMETER_STATE, LITHO_DSP_IDLE);
    }
    PostToDspWindow(DSP_WINDOW_ACQUISITION_FRAME, WM_HIDE_WAIT_TEXT, 0, 0);
}

void CLithoThread::Restart()
{
    if (m_bSimulation)
        return;
    SetParameter(LITHO_PARAMETER_RUN_MODE, LITHO_RUN_RESTART);
    LithoNode_t* pScratch = nullptr;
    LithoRestartProgram(GetProgram(), &pScratch);
}

void CLithoThread::SetProgram(CLithoInstBlock* pBlock)
{
    // Paused first, so that a polling step does not take the new program.
    m_bPaused = true;
    if (CLithoCodeManager* pManager = GetLithoCodeManager())
        pManager->ReplaceProgram(pBlock);
    else
        delete pBlock;
    m_pNext = nullptr;
}

BOOL CLithoThread::StopAndWait()
{
    Pause();
    return Stop(TRUE);
}

bool CLithoThread::DownloadProgram()
{
    if (CDsp* pDsp = GetDsp(); pDsp && pDsp->HasNewData())
        pDsp->ClearNewData();
    CLithoCodeManager* pManager = GetLithoCodeManager();
    if (pManager && !pManager->IsModified())
        return true;
    if (!pManager || LithoDownloadProgram(pManager->GetRuntimeRecord()) == LITHO_DOWNLOAD_REFUSED)
    {
        SetParameter(LITHO_PARAMETER_STATE, LITHO_DSP_IDLE);
        Pause();
        return false;
    }
    pManager->SetModified(false);
    return true;
}

LithoProgram_t* CLithoThread::GetProgram() const
{
    CLithoCodeManager* pManager = GetLithoCodeManager();
    return pManager ? pManager->GetRuntimeRecord() : nullptr;
}

CLithoInstruction* CLithoThread::GetInstructionByIndex(int iIndex) const
{
    const CLithoCodeManager* pManager = GetLithoCodeManager();
    return pManager ? pManager->GetHostInstruction(iIndex) : nullptr;
}

UINT CLithoThread::LithoThreadProc(CCommonThread* pCommon)
{
    auto* pThread = static_cast<CLithoThread*>(pCommon->m_pData);
    while (!pThread->m_bStopThread)
    {
        pThread->KeepAlive();
        while (pThread->m_bPaused && !pThread->m_bStopThread)
        {
            Sleep(1);
            pThread->KeepAlive();
        }
        if (pThread->m_bStopThread)
            break;
        pThread->m_bInTurn = true;
        // A pause asked between the wait above and here holds the turn back.
        if (!pThread->m_bPaused)
        {
            if (pThread->m_bSimulation)
                pThread->SimulatedTurn();
            else
                pThread->RealTurn();
        }
        pThread->m_bInTurn = false;
    }
    return 0;
}

bool CLithoThread::PauseAndWaitForTurnEnd(DWORD dwTimeoutMs)
{
    Pause();
    const ULONGLONG ulStart = GetTickCount64();
    while (m_bInTurn)
    {
        if (GetTickCount64() - ulStart >= dwTimeoutMs)
        {
            LogMessage("[CLithoThread::PauseAndWaitForTurnEnd] The run's turn did not end within %lu ms",
                       static_cast<unsigned long>(dwTimeoutMs));
            return false;
        }
        Sleep(1);
    }
    return true;
}

void CLithoThread::SimulatedTurn()
{
    LithoProgram_t* pProgram = GetProgram();
    const CLithoCodeManager* pManager = GetLithoCodeManager();
    switch (m_iRunMode)
    {
    case LITHO_RUN_GO:
        if (pProgram)
        {
            LithoExecuteNotified(pProgram->m_pRoot, pProgram, &m_pNext, 0);
            if (!m_pNext)
            {
                LithoRestartProgram(pProgram, &m_pNext);
                // The program ran to its end: the acquisition's lithography bar ends what it
                // switched on for the run, as after a run on the board.
                PostToDspWindow(DSP_WINDOW_LITHOGRAPHY_DIALOG, WM_LITHO_RUN_ENDED, 0, 0);
            }
        }
        break;
    case LITHO_RUN_STEP_OVER:
    case LITHO_RUN_STEP_INTO:
        // Without a program the turn ends at once and the thread polls on.
        if (!pManager || !pManager->HasCompiledProgram())
        {
            Sleep(1);
            return;
        }
        if (m_iRunMode == LITHO_RUN_STEP_OVER)
            LithoStepOver(pProgram, &m_pNext);
        else
            LithoStepInto(pProgram, &m_pNext);
        break;
    default:
        Sleep(1);
        return;
    }
    Pause();
}

void CLithoThread::RealTurn()
{
    const bool bManipulation = m_bManipulationRun;
    const CManipulationTurnEnd end(m_bManipulationRun);
    PostRedraw();
    CDPRam* pDPRam = GetDPRam();
    CDsp* pDsp = GetDsp();
    if (!pDPRam || !pDsp)
    {
        LogMessage("[CLithoThread] A real run needs the DSP board");
        Pause();
        return;
    }
    const int action = pDPRam->GetDPRamAction();
    if (!DownloadProgram())
        return;
    if (!bManipulation && action != DO_LITHO_RUN)
    {
        pDPRam->SetActionAndWait(DO_NOTHING, ACTION_WAIT_MS);
        SetParameter(LITHO_PARAMETER_STATE, LITHO_DSP_RUNNING);
        SetParameter(LITHO_PARAMETER_RUN_MODE, m_iRunMode);
        pDPRam->SetAction(DO_LITHO_RUN);
        LithoRestartProgram(GetProgram(), &m_pNext);
        PostRedraw();
    }
    bool bFinished = false;
    bool bEnded = false;
    for (;;)
    {
        if (GetState() == LITHO_DSP_FINISHED && !pDsp->HasNewData())
        {
            Pause();
            break;
        }
        const bool bProcessed = ProcessDspEvent(&bFinished, &bEnded);
        if (bFinished || !(bProcessed || (!m_bStopThread && !m_bPaused)))
            break;
        // A block of another kind at the head of the queue is not waited for.
        if (!bProcessed)
            Sleep(1);
    }
    m_bManipulationRun = false;
    PostRedraw();
    if (!bManipulation)
    {
        LithoSaveCurves();
        LithoSaveImages();
    }
    SetParameter(LITHO_PARAMETER_STATE, LITHO_DSP_IDLE);
    Pause();
    // The acquisition's lithography bar switches off what a run switched on and answers the
    // remote command that started it.
    if (bEnded)
    {
        RefreshReadouts();
        PostToDspWindow(DSP_WINDOW_LITHOGRAPHY_DIALOG, WM_LITHO_RUN_ENDED, 0, 0);
    }
}

void CLithoThread::RefreshReadouts()
{
    CMicro* pMicro = GetMicro();
    if (!pMicro)
        return;
    float tfValues[READOUT_WORDS] = {};
    const int iRead =
        pMicro->ReadAllChannelsFloat(tfValues, READOUT_WORDS, FALSE, READOUT_AVERAGING_SECONDS, 0);
    if (CDPRam* pDPRam = GetDPRam())
        pDPRam->SetActionAndWait(DO_NOTHING, ACTION_WAIT_MS);
    if (iRead <= READOUT_BIAS_WORD)
    {
        LogMessage("[CLithoThread::RefreshReadouts] The board gave %d channel values; the bars keep theirs",
                   iRead);
        return;
    }
    // The values bar and the scan bar show the Z the board read back.
    if (CDADoc* pDoc = GetDADoc(); pDoc && pDoc->GetValues())
        pDoc->GetValues()->m_lfZPosition = pMicro->ZDACToNanometers(tfValues[READOUT_Z_WORD], -1.0, false);
    BroadcastToAcquisitionPanels(WM_Z_POSITION_UPDATE, 0, 0, false);
    const CHeadSettings* pHead = GetHeadSettings();
    const double lfBias =
        pMicro->BiasDACToMillivolts(tfValues[READOUT_BIAS_WORD]) - (pHead ? pHead->GetBiasOffset() : 0.0);
    auto* pBias = new (std::nothrow) double(lfBias);
    if (pBias && !PostToDspWindow(DSP_WINDOW_SCAN_BAR, WM_SHOW_BIAS, reinterpret_cast<WPARAM>(pBias), 0))
        delete pBias;
}

namespace
{
// The data indices of the channels the viewers show, each once, the manipulation's channel last.
std::vector<int> ShownChannels()
{
    const CManipulationSettings* pManipulation = GetManipulationSettings();
    const CChannel* pManipulated = pManipulation ? pManipulation->m_pInputChannel : nullptr;
    std::vector<int> arrShown;
    if (const CChannelsViewerManager* pViewers = GetChannelsViewerManager())
    {
        std::vector<CImageSTMAcquired*> arrImages;
        std::vector<CChannelInput*> arrChannels;
        pViewers->GetDisplayedImages(arrImages, arrChannels);
        for (const CChannelInput* pChannel : arrChannels)
            arrShown.push_back(pChannel ? pChannel->GetMainDataIndex() : -1);
    }
    return LithoLineCurveChannels(arrShown, pManipulated ? pManipulated->GetMainDataIndex() : -1);
}
} // namespace

void CLithoThread::RecordLineCurves(int n, int xa, int ya, int xb, int yb, const std::vector<int>* pChannels)
{
    const std::vector<int> arrChannels = pChannels ? *pChannels : ShownChannels();
    const std::vector<std::vector<int>> values = ReadDspPointBlock(n, LITHO_RECORDED_CHANNELS, TRUE, this);
    if (values.empty() || n <= 0)
        return;
    const CMicro* pMicro = GetMicro();
    const CTopo* pTopo = GetTopo();
    const double s = pMicro ? pMicro->XDACToNanometers(1.0) : 1.0;
    const double h = pTopo ? pTopo->GetSize() / 2.0 : 0.0;
    const double lfLength = s * std::hypot(static_cast<double>(xb - xa), static_cast<double>(yb - ya));
    for (const int c : arrChannels)
    {
        double lfFactor = 1.0;
        double lfOffset = 0.0;
        double lfVolts = 0.0;
        CString strUnit;
        CString strName;
        if (c < 0 || c >= LITHO_RECORDED_CHANNELS || c >= static_cast<int>(values.size()) ||
            !CLithoInstruction::GetInputChannelInfo(c, &lfFactor, &lfOffset, &strUnit, &strName, &lfVolts))
            continue;
        auto pCurve = std::make_unique<CCurve>("nm", strUnit, 0);
        if (!pCurve->SetSize(1, n, true))
            continue;
        CImageHeader* pHeader = pCurve->GetHeader();
        pHeader->SetRealPoint("Miscellaneous", "Lithography Start Point", h + s * xa, h + s * ya);
        pHeader->SetRealPoint("Miscellaneous", "Lithography End Point", h + s * xb, h + s * yb);
        pCurve->SetXAxisText(CFormattedString("X[#x]", false));
        pCurve->SetYAxisText(CFormattedString(strName + "[#y]", false));
        const std::vector<int>& arrRecorded = values[static_cast<size_t>(c)];
        for (int j = 0; j < n && j < static_cast<int>(arrRecorded.size()); ++j)
            pCurve->SetPoint(0, j, j * lfLength / n,
                             arrRecorded[static_cast<size_t>(j)] * lfFactor * lfVolts + lfOffset);
        pCurve->UpdateLimits(false);
        if (pChannels)
            LithoAddRunCurve(std::move(pCurve));
        else if (CCurve* pPosted = pCurve.release();
                 !PostToManipulationView(WM_MANIPULATION_CURVE_DATA, reinterpret_cast<WPARAM>(pPosted), 0))
            delete pPosted;
    }
    if (CManipulationView* pView = GetManipulationView(); pView && pView->GetSafeHwnd())
        ::PostMessage(pView->GetSafeHwnd(), WM_LITHO_REDRAW, 0, 0);
}

bool CLithoThread::ProcessDspEvent(bool* pbFinished, bool* pbEnded)
{
    int count = 0;
    const std::unique_ptr<int[]> piWords = ReadDspEvent(&count);
    if (!piWords)
        return false;
    const int event = count > 0 ? piWords[0] : 0;
    const int wanted =
        event >= 0 && event < static_cast<int>(std::size(EVENT_WORDS)) ? EVENT_WORDS[event] : 1;
    if (count < wanted)
    {
        LogMessage("[CLithoThread] A lithography event %d of %d words where %d were wanted is dropped", event,
                   count, wanted);
        return true;
    }
    LithoProgram_t* pProgram = GetProgram();
    switch (event)
    {
    case LITHO_EVENT_EXECUTED:
        if (CLithoInstruction* pInstruction = GetInstructionByIndex(piWords[1]))
        {
            LithoSetExecutedTree(pInstruction->GetNode(), false);
            pInstruction->Execute(pProgram, &m_pNext, piWords[2]);
        }
        else
            LogMessage("[CLithoThread] The DSP names instruction %d outside the program's %d", piWords[1],
                       GetLithoCodeManager() ? GetLithoCodeManager()->GetHostInstructionCount() : 0);
        break;
    case LITHO_EVENT_TIP_POSITION:
        if (CMicro* pMicro = GetMicro())
            pMicro->SetCurrentPoint(std::clamp(piWords[1], DAC_MINIMUM, DAC_MAXIMUM),
                                    std::clamp(piWords[2], DAC_MINIMUM, DAC_MAXIMUM));
        PostRedraw();
        break;
    case LITHO_EVENT_VARIABLE:
    {
        CompilerValue_t value;
        if (pProgram && pProgram->m_pVariables && EventValue(piWords[2], piWords[3], &value))
            SymbolTableSetValue(pProgram->m_pVariables, piWords[1], &value);
        break;
    }
    case LITHO_EVENT_FINISHED:
        *pbFinished = true;
        break;
    case LITHO_EVENT_ENDED:
        LithoRestartProgram(pProgram, &m_pNext);
        StopDspAction();
        *pbFinished = true;
        *pbEnded = true;
        break;
    default:
        LogMessage("[CLithoThread] A lithography event %d is not known; it is dropped", event);
        break;
    }
    return true;
}

CLithoThread* GetLithoThread()
{
    return s_pLithoThread.load(std::memory_order_acquire);
}

void SetLithoThread(CLithoThread* pThread)
{
    s_pLithoThread.store(pThread, std::memory_order_release);
}
