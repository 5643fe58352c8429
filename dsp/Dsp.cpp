#include "dsp/Dsp.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <new>

#include "data/Curve.h"
#include "dsp/DPRam.h"
#include "dsp/DspAccessors.h"
#include "dsp/DspDebugger.h"
#include "dsp/DspHost.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/CommonThread.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/MutexHold.h"
#include "foundation/PathHelpers.h"
#include "platform/win/CRuntime.h"
#include "platform/win/File.h"
#include "platform/win/Files.h"
#include "platform/win/SafeSave.h"
#include "platform/win/Time.h"

namespace
{
constexpr double DAC_UNITS_PER_VOLT = 3276.8;
// The outputs span 10 V over 2^15 units.
constexpr double VOLTS_PER_DAC_UNIT = 10.0 / 32768.0;
constexpr double DAC_RANGE_VOLTS = 20.0;
// 16 bits over 300 V.
constexpr double HV_UNITS_PER_VOLT = 65536.0 / 300.0;
// Where the M6x board starts reading its data ring.
constexpr int FIRST_MESSAGE_BLOCK_ID = 512;
constexpr int GET_NEW_DATA_POLL_MS = 10;
constexpr int SEND_BLOCK_POLL_MS = 10;
constexpr int TERMINATION_POLL_MS = 5;
// The length of a read of all channels, and where its outputs start.
constexpr int FIRST_OUTPUT_VALUE = 18;

const char* const SCAN_SHAPE_KEY = "Scan shape";
const char* const SCAN_SHAPE_NAMES[] = {"Ramp", "Sine", "Parabola"};

CString ModelName(int iModel)
{
    switch (iModel)
    {
    case DSP_MODEL_M6701:
        return "M6701";
    case DSP_MODEL_M6713:
        return "M6713";
    case DSP_MODEL_C6678:
        return "C6678";
    default:
        return "Simulation";
    }
}

// Holds the DSP thread idle while the host exchanges actions of its own with the board, whose
// echo waits the thread's jobs would otherwise write over; gives the thread its action back when
// the scope ends. A thread that was idle, or no thread, is left alone.
class CThreadDSPPause
{
public:
    CThreadDSPPause(BOOL bStop, const char* pszCaller)
    {
        CDspHost& host = GetDspHost();
        m_pHost = bStop && host.IsThreadBusy() ? &host : nullptr;
        if (m_pHost && !m_pHost->HoldThread(FALSE))
        {
            LogMessage("[%s] The DSP thread did not stop: nothing was sent", pszCaller);
            m_bStopped = false;
        }
    }
    ~CThreadDSPPause()
    {
        if (m_pHost)
            m_pHost->ResumeThread();
    }
    CThreadDSPPause(const CThreadDSPPause&) = delete;
    CThreadDSPPause& operator=(const CThreadDSPPause&) = delete;
    bool IsStopped() const { return m_bStopped; }

private:
    CDspHost* m_pHost = nullptr;
    bool m_bStopped = true;
};
} // namespace

CDsp::CDsp() : CObjectWithMutex("Zolt DSP Mutex", 6)
{
    // The base's section: the board's own is not known while it is being built.
    if (CIniFile* pIniFile = GetIniFile())
    {
        const CString shape = pIniFile->GetString(CDsp::GetSettingsSection(), SCAN_SHAPE_KEY);
        m_iScanShape = shape == "Sine"       ? DSP_SCAN_SHAPE_SINE
                       : shape == "Parabola" ? DSP_SCAN_SHAPE_PARABOLA
                                             : DSP_SCAN_SHAPE_TRIANGLE;
    }
    ResetBlockTransfer();
}

CDsp::~CDsp()
{
    if (CIniFile* pIniFile = GetIniFile())
        pIniFile->SetString(CDsp::GetSettingsSection(), SCAN_SHAPE_KEY, SCAN_SHAPE_NAMES[m_iScanShape]);
    m_pDspDebugger.reset();
    CMutexHold hold(*this, DSP_MUTEX_ASSEMBLY, "CDsp::~CDsp");
    m_arrBlockAssembly.clear();
    m_bBlockAssembly = false;
}

int CDsp::Open()
{
    try
    {
        m_pDspDebugger = std::make_unique<CDspDebugger>(this);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CDsp::Open] Out of memory for the debugger");
    }
    const CString section = GetSettingsSection();
    CIniFile* pIniFile = GetIniFile();
    if (!section.IsEmpty() && pIniFile)
    {
        const auto hasKey = [&](const char* pszKey)
        { return pIniFile->HasKey(section, pszKey) || pIniFile->HasDefault(section, pszKey); };
        if (hasKey("Input offset correction"))
            m_bOffsetCorrection = pIniFile->GetBool(section, "Input offset correction");
        else if (hasKey("Input ofsset correction"))
            m_bOffsetCorrection = pIniFile->GetBool(section, "Input ofsset correction");
        m_bGainCorrection = pIniFile->GetBool(section, "Gain correction");
    }
    for (std::atomic<int>& word : m_tiDPRam)
        word = 0;
    m_bDSPTerminated = false;
    return 0;
}

BOOL CDsp::WriteDPRamBlock(int iFirst, int iCount, const int* piValues, BOOL bSend)
{
    if (!piValues || iCount < 0)
        return FALSE;
    BOOL bResult = TRUE;
    for (int i = 0; i < iCount; ++i)
        if (!WriteDPRam(iFirst + i, piValues[i], bSend))
            bResult = FALSE;
    return bResult;
}

void CDsp::ClearNewData()
{
    CMutexHold holdAssembly(*this, DSP_MUTEX_ASSEMBLY, "CDsp::ClearNewData");
    CMutexHold holdQueue(*this, DSP_MUTEX_QUEUE, "CDsp::ClearNewData");
    if (!holdQueue.IsHeld())
        return;
    m_arrpiNewData.clear();
    m_arrpiNewDataHeader.clear();
    // A board held back by a full queue would otherwise never send again.
    SetHostBusy(false);
}

void CDsp::SetCapabilities(DWORD dwFlags)
{
    m_dwCapabilities = dwFlags;
    if (dwFlags & DSP_CAPABILITY_DEBUG)
        m_bDebugEnabledInDSP = true;
    if (dwFlags & DSP_CAPABILITY_MOCK_IMAGE)
        m_bDspHasMockImageSupport = true;
}

DWORD CDsp::GetResponseBound() const
{
    const DWORD dwTimeout = GetResponseTimeout();
    return dwTimeout ? dwTimeout : DSP_RESPONSE_TIMEOUT_MS;
}

BOOL CDsp::WriteDPRam(int iIndex, int iValue, BOOL bSend)
{
    if (iIndex < 0 || iIndex >= DSP_DPRAM_WORDS)
    {
        LogMessage("[CDsp::WriteDPRam] No DPRAM word %d", iIndex);
        return FALSE;
    }
    std::atomic<int>& word = m_tiDPRam[static_cast<std::size_t>(iIndex)];
    if (word == iValue)
        return TRUE;
    if (!bSend)
    {
        word = iValue;
        return TRUE;
    }
    CMutexHold hold(*this, DSP_MUTEX_TRANSFER, "CDsp::WriteDPRam");
    if (!hold.IsHeld())
        return FALSE;
    // The shadow first: a board's answer to this very write (the word-2 hand-shakes) lands after
    // it, never under it.
    word = iValue;
    WriteDPRamWord(iIndex, iValue);
    return TRUE;
}

void CDsp::ReadDPRam(int iIndex, int* piValue) const
{
    if (!piValue)
        return;
    *piValue = iIndex >= 0 && iIndex < DSP_DPRAM_WORDS
                   ? AnswerRead(iIndex, m_tiDPRam[static_cast<std::size_t>(iIndex)].load())
                   : 0;
}

void CDsp::ReadDPRam(int iIndex, float* pfValue) const
{
    if (!pfValue)
        return;
    int iValue = 0;
    ReadDPRam(iIndex, &iValue);
    *pfValue = std::bit_cast<float>(iValue);
}

void CDsp::SetShadowWord(int iIndex, int iValue)
{
    if (iIndex >= 0 && iIndex < DSP_DPRAM_WORDS)
        m_tiDPRam[static_cast<std::size_t>(iIndex)] = iValue;
}

void CDsp::SaveCorrectionSettings()
{
    CIniFile* pIni = GetIniFile();
    const CString section = GetSettingsSection();
    if (!pIni || section.IsEmpty())
        return;
    pIni->SetBool(section, "Input offset correction", GetOffsetCorrection() != FALSE);
    if (pIni->HasKey(section, "Input ofsset correction"))
        pIni->RemoveKey(section, "Input ofsset correction");
    pIni->SetBool(section, "Gain correction", IsGainCorrectionActive() != FALSE);
}

BOOL CDsp::WriteMailbox(int iValue)
{
    CMutexHold hold(*this, DSP_MUTEX_MAILBOX, "CDsp::WriteMailbox");
    if (!hold.IsHeld())
        return FALSE;
    WriteMailboxWord(iValue);
    return TRUE;
}

int CDsp::ReadMailbox()
{
    CMutexHold hold(*this, DSP_MUTEX_MAILBOX, "CDsp::ReadMailbox");
    return hold.IsHeld() ? ReadMailboxWord() : 0;
}

int CDsp::PollMailbox(int* piValue)
{
    CMutexHold hold(*this, DSP_MUTEX_MAILBOX, "CDsp::PollMailbox");
    return hold.IsHeld() ? PollMailboxWord(piValue) : 0;
}

BOOL CDsp::CheckDataBlock(const DspDataBlock& block) const
{
    const int iWords = static_cast<int>(std::min<std::size_t>(block.size(), 0x7FFFFFFF));
    if (iWords < DSP_BLOCK_HEADER_WORDS)
    {
        LogMessage("[CDsp::OnDataBlock] Dropped a block of %d words, shorter than its header", iWords);
        return FALSE;
    }
    const int iKind = block[DSP_HEADER_KIND];
    const int iPayload = iWords - DSP_BLOCK_HEADER_WORDS;
    switch (iKind)
    {
    case DSP_BLOCK_EVENT:
        if (iWords < DSP_EVENT_RECORD_WORDS)
        {
            LogMessage("[CDsp::OnDataBlock] Dropped an event record of %d words, shorter than its fields",
                       iWords);
            return FALSE;
        }
        return TRUE;
    case DSP_BLOCK_FRAME_DATA:
        return TRUE;
    case DSP_BLOCK_JUMPING_DEBUG:
    {
        const int iPairs = block[DSP_HEADER_JUMPING_PAIRS];
        if (iPairs < 0 || iPairs > iPayload / 2)
        {
            LogMessage("[CDsp::OnDataBlock] Dropped jumping points: %d pairs in %d payload words", iPairs,
                       iPayload);
            return FALSE;
        }
        return TRUE;
    }
    default:
        if (block[DSP_HEADER_LENGTH] < 0 || block[DSP_HEADER_LENGTH] > iPayload)
        {
            LogMessage(
                "[CDsp::OnDataBlock] Dropped a block of kind %d: its header gives %d payload words, it "
                "holds %d",
                iKind, block[DSP_HEADER_LENGTH], iPayload);
            return FALSE;
        }
        return TRUE;
    }
}

void CDsp::OnDataBlock(DspDataBlock block)
{
    CMutexHold hold(*this, DSP_MUTEX_QUEUE, "CDsp::OnDataBlock");
    if (!hold.IsHeld() || !CheckDataBlock(block))
        return;
    switch (block[DSP_HEADER_KIND])
    {
    case DSP_BLOCK_EVENT:
        OnDspEvent(block.data());
        break;
    case DSP_BLOCK_JUMPING_DEBUG:
        SaveJumpingDebugPoints(block);
        break;
    case DSP_BLOCK_FRAME_DATA:
        OnFrameDataBlock(block);
        break;
    default:
        if (GetDPRam())
        {
            WriteDPRam(DPRAM_WORD_BLOCK_INT, block[DSP_HEADER_INT_FOR_DPRAM], FALSE);
            WriteDPRam(DPRAM_WORD_BLOCK_FLOAT, block[DSP_HEADER_FLOAT_FOR_DPRAM], FALSE);
        }
        EnqueueDataBlock(std::move(block));
        break;
    }
}

void CDsp::EnqueueDataBlock(DspDataBlock&& block)
{
    try
    {
        std::vector<int> arrHeader(block.begin(), block.begin() + DSP_BLOCK_HEADER_WORDS);
        block.erase(block.begin(), block.begin() + DSP_BLOCK_HEADER_WORDS);
        m_arrpiNewDataHeader.push_back(std::move(arrHeader));
        try
        {
            m_arrpiNewData.push_back(std::move(block));
        }
        catch (const std::bad_alloc&)
        {
            m_arrpiNewDataHeader.pop_back();
            throw;
        }
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CDsp::EnqueueDataBlock] Out of memory: a block was dropped");
        return;
    }
    if (m_arrpiNewData.size() == 1)
        m_ulFirstBlockSince = GetTickCount64();
    if (static_cast<int>(m_arrpiNewData.size()) > GetMaxQueuedBlocks())
        SetHostBusy(true);
}

void CDsp::PopDataBlock()
{
    if (m_arrpiNewData.empty())
        return;
    m_arrpiNewData.pop_front();
    m_arrpiNewDataHeader.pop_front();
    m_ulFirstBlockSince = GetTickCount64();
    if (GetMaxQueuedBlocks() / 2 >= static_cast<int>(m_arrpiNewData.size()))
        SetHostBusy(false);
}

void CDsp::SetHostBusy(bool bBusy)
{
    // Unchanged words are not sent, so the flag reaches the board only when it changes.
    if (GetDPRam())
        WriteDPRam(DPRAM_FIRST_INT_PARAMETER + DSP_PARAMETER_HOST_BUSY, bBusy ? 1 : 0, TRUE);
}

void CDsp::DropUntakenBlock(int iKind)
{
    const DWORD dwBound = GetResponseBound();
    while (!m_arrpiNewData.empty() && m_arrpiNewDataHeader.front()[DSP_HEADER_KIND] != iKind &&
           GetTickCount64() - m_ulFirstBlockSince >= dwBound)
    {
        LogMessage("[CDsp::GetNewData] Dropped a block of kind %d that no reader took within %u ms",
                   m_arrpiNewDataHeader.front()[DSP_HEADER_KIND], static_cast<unsigned>(dwBound));
        PopDataBlock();
    }
}

int CDsp::GetMaxQueuedBlocks() const
{
    // One second of lines once the scan geometry gives the line rate; never fewer than this.
    return DSP_MIN_QUEUED_BLOCKS;
}

BOOL CDsp::HasNewData()
{
    CMutexHold hold(*this, DSP_MUTEX_QUEUE, "CDsp::HasNewData");
    return hold.IsHeld() && !m_arrpiNewData.empty();
}

std::unique_ptr<int[]> CDsp::GetNewData(int* piCount, CArray<int>* parrHeader, BOOL bWait, int iKind,
                                        CCommonThread* pThread)
{
    if (!piCount)
        return nullptr;
    if (!LockMutex(DSP_MUTEX_QUEUE, "CDsp::GetNewData"))
        return nullptr;
    const DWORD dwBound = GetResponseBound();
    const ULONGLONG ulStart = GetTickCount64();
    for (;;)
    {
        DropUntakenBlock(iKind);
        if (!bWait || !m_arrpiNewData.empty())
            break;
        if (pThread)
        {
            pThread->KeepAlive();
            if (pThread->m_bStopThread)
                break;
        }
        if (GetTickCount64() - ulStart >= dwBound)
        {
            LogMessage("[CDsp::GetNewData] No block of kind %d came within %u ms", iKind,
                       static_cast<unsigned>(dwBound));
            break;
        }
        // The receiving thread queues while the reader sleeps.
        ReleaseMutex(DSP_MUTEX_QUEUE);
        Sleep(GET_NEW_DATA_POLL_MS);
        if (!LockMutex(DSP_MUTEX_QUEUE, "CDsp::GetNewData"))
            return nullptr;
    }
    std::unique_ptr<int[]> piPayload;
    if (!m_arrpiNewData.empty())
    {
        const std::vector<int>& arrHeader = m_arrpiNewDataHeader.front();
        if (parrHeader)
        {
            parrHeader->SetSize(static_cast<int>(arrHeader.size()));
            std::copy(arrHeader.begin(), arrHeader.end(), parrHeader->GetData());
        }
        if (arrHeader[DSP_HEADER_KIND] == iKind)
        {
            const std::vector<int>& arrPayload = m_arrpiNewData.front();
            piPayload.reset(new (std::nothrow) int[std::max<std::size_t>(arrPayload.size(), 1)]);
            if (piPayload)
            {
                std::copy(arrPayload.begin(), arrPayload.end(), piPayload.get());
                *piCount = static_cast<int>(arrPayload.size());
                PopDataBlock();
            }
            else
                LogMessage("[CDsp::GetNewData] Out of memory for a block of %d words",
                           static_cast<int>(arrPayload.size()));
        }
        else if (parrHeader)
            parrHeader->RemoveAll();
    }
    ReleaseMutex(DSP_MUTEX_QUEUE);
    return piPayload;
}

BOOL CDsp::GetFirstHeader(CArray<int>* parrHeader)
{
    CMutexHold hold(*this, DSP_MUTEX_QUEUE, "CDsp::GetFirstHeader");
    if (!parrHeader || !hold.IsHeld() || m_arrpiNewDataHeader.empty())
        return FALSE;
    const std::vector<int>& arrHeader = m_arrpiNewDataHeader.front();
    parrHeader->SetSize(static_cast<int>(arrHeader.size()));
    std::copy(arrHeader.begin(), arrHeader.end(), parrHeader->GetData());
    return TRUE;
}

BOOL CDsp::IsNextBlockKindZero()
{
    CMutexHold hold(*this, DSP_MUTEX_QUEUE, "CDsp::IsNextBlockKindZero");
    return hold.IsHeld() && !m_arrpiNewDataHeader.empty() &&
           m_arrpiNewDataHeader.front()[DSP_HEADER_KIND] == DSP_BLOCK_SCAN_LINE;
}

BOOL CDsp::CreateBlockAssembly(int iWords)
{
    CMutexHold hold(*this, DSP_MUTEX_ASSEMBLY, "CDsp::CreateBlockAssembly");
    if (!hold.IsHeld())
        return FALSE;
    m_arrBlockAssembly.clear();
    m_bBlockAssembly = false;
    if (iWords < DSP_BLOCK_HEADER_WORDS)
    {
        LogMessage("[CDsp::CreateBlockAssembly] A block of %d words cannot hold its header", iWords);
        return FALSE;
    }
    try
    {
        m_arrBlockAssembly.assign(static_cast<std::size_t>(iWords), 0);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CDsp::CreateBlockAssembly] Out of memory for a block of %d words", iWords);
        return FALSE;
    }
    m_bBlockAssembly = true;
    return TRUE;
}

BOOL CDsp::HasBlockAssembly()
{
    CMutexHold hold(*this, DSP_MUTEX_ASSEMBLY, "CDsp::HasBlockAssembly");
    return hold.IsHeld() && m_bBlockAssembly;
}

BOOL CDsp::CopyBlockPart(int iOffset, const int* piPart, int iPartIndex, int iPartSize, int iCount)
{
    if (!piPart)
        return FALSE;
    CMutexHold hold(*this, DSP_MUTEX_ASSEMBLY, "CDsp::CopyBlockPart");
    if (!hold.IsHeld())
        return FALSE;
    const long long llSource = iOffset == 0 ? DSP_BLOCK_HEADER_WORDS : 0;
    const long long llWords = static_cast<long long>(iCount) - llSource;
    const long long llTarget = (iOffset == 0 ? DSP_BLOCK_HEADER_WORDS : static_cast<long long>(iOffset)) +
                               static_cast<long long>(iPartIndex) * iPartSize;
    const long long llBuffer = static_cast<long long>(m_arrBlockAssembly.size());
    if (!m_bBlockAssembly || iOffset < 0 || iPartIndex < 0 || iPartSize < 0 || llWords < 0 ||
        llTarget + llWords > llBuffer)
    {
        LogMessage(
            "[CDsp::CopyBlockPart] Dropped part %d of %d words at offset %d: it does not fit a block of "
            "%lld words",
            iPartIndex, iCount, iOffset, llBuffer);
        return FALSE;
    }
    if (iOffset == 0)
        std::copy(piPart, piPart + DSP_BLOCK_HEADER_WORDS, m_arrBlockAssembly.begin());
    std::copy(piPart + llSource, piPart + llSource + llWords, m_arrBlockAssembly.begin() + llTarget);
    return TRUE;
}

DspDataBlock CDsp::TakeBlockAssembly()
{
    CMutexHold hold(*this, DSP_MUTEX_ASSEMBLY, "CDsp::TakeBlockAssembly");
    DspDataBlock block;
    if (hold.IsHeld() && m_bBlockAssembly)
    {
        block.swap(m_arrBlockAssembly);
        m_bBlockAssembly = false;
    }
    return block;
}

void CDsp::OnDspEvent(const int* piRecord)
{
    const int* piArguments = piRecord + DSP_EVENT_FIRST_ARGUMENT;
    switch (piRecord[DSP_EVENT_TYPE_WORD])
    {
    case DSP_EVENT_0:
        PostToDspWindow(DSP_WINDOW_ACQUISITION_FRAME, WM_DSP_EVENT_0, 0, 0);
        break;
    case DSP_EVENT_LITHOGRAPHY_GO:
        PostToDspWindow(DSP_WINDOW_LITHOGRAPHY_DIALOG, WM_LITHO_DSP_GO, 0, 0);
        break;
    case DSP_EVENT_SET_POINT:
        // The scan bar converts and applies the set point on the GUI thread.
        PostToDspWindow(DSP_WINDOW_SCAN_BAR, WM_DSP_SET_POINT_EVENT,
                        static_cast<WPARAM>(static_cast<LPARAM>(piArguments[0])), piArguments[1]);
        break;
    case DSP_EVENT_APPROACH:
        PostToDspWindow(DSP_WINDOW_APPROACH_MOTOR_DIALOG, WM_APPROACH_DSP_EVENT,
                        static_cast<WPARAM>(static_cast<LPARAM>(piArguments[0])), 0);
        break;
    case DSP_EVENT_ATOM_TRACKING:
        // Inside the queue lock, which the tracking data always takes before its own.
        GetDspHost().AddAtomTrackingSample(piArguments[0], piArguments[1], piArguments[2], piArguments[3],
                                           piArguments[4]);
        break;
    default:
        // The Z-position event (3) waits for the object that takes it.
        break;
    }
}

void CDsp::OnFrameDataBlock(const DspDataBlock& block)
{
    DspDataBlock* pPayload = new (std::nothrow) DspDataBlock;
    if (!pPayload)
    {
        LogMessage("[CDsp::OnFrameDataBlock] Out of memory: frame data dropped");
        return;
    }
    try
    {
        pPayload->assign(block.begin() + DSP_BLOCK_HEADER_WORDS, block.end());
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CDsp::OnFrameDataBlock] Out of memory: frame data dropped");
        delete pPayload;
        return;
    }
    if (!PostToDspWindow(DSP_WINDOW_ACQUISITION_FRAME, WM_DSP_FRAME_DATA, 0,
                         reinterpret_cast<LPARAM>(pPayload)))
        delete pPayload;
}

void CDsp::SaveJumpingDebugPoints(const DspDataBlock& block)
{
    char szFolder[MAX_PATH];
    const DWORD dwLength = GetTempPathA(sizeof(szFolder), szFolder);
    if (dwLength == 0 || dwLength >= sizeof(szFolder))
    {
        LogMessage("[CDsp::SaveJumpingDebugPoints] No temporary folder");
        return;
    }
    const CString path = AppendPathName(szFolder, "Jumping.txt");
    const int iPairs = block[DSP_HEADER_JUMPING_PAIRS];
    const int* piPoints = block.data() + DSP_BLOCK_HEADER_WORDS;
    SaveThroughTemporaryFile(path,
                             [&](const CString& temporaryPath)
                             {
                                 CFile file;
                                 if (!file.Open(temporaryPath, CFile::modeCreate | CFile::modeWrite))
                                     return false;
                                 for (int i = 0; i < iPairs; ++i)
                                 {
                                     char szLine[64];
                                     const int iLength = SnprintfC(
                                         szLine, sizeof(szLine), "%6g\t%6g\n",
                                         static_cast<double>(std::bit_cast<float>(piPoints[2 * i])),
                                         static_cast<double>(std::bit_cast<float>(piPoints[2 * i + 1])));
                                     if (iLength <= 0 || !file.Write(szLine, static_cast<UINT>(iLength)))
                                         return false;
                                 }
                                 return true;
                             });
}

BOOL CDsp::SendDataBlockToDsp(const void* pData, int iBytes, BOOL bStopThread)
{
    CDPRam* pDPRam = GetDPRam();
    if (!pDPRam || !pData || iBytes < 0)
        return FALSE;
    const CThreadDSPPause pause(bStopThread, "CDsp::SendDataBlockToDsp");
    if (!pause.IsStopped() || !pDPRam->SetActionAndWait(DO_NOTHING, 5))
        return FALSE;
    pDPRam->SetDPRamParameter(iBytes, 1, TRUE);
    pDPRam->SetDPRamWord2(0);
    pDPRam->SetAction(DO_SEND_DATA_BLOCK_TO_DSP_TX_BUFFER);
    SendRawData(pData, iBytes);
    const DWORD dwBound = GetResponseBound();
    const ULONGLONG ulStart = GetTickCount64();
    while (pDPRam->GetDPRamActionAck() != DO_SEND_DATA_BLOCK_TO_DSP_TX_BUFFER)
    {
        if (GetTickCount64() - ulStart >= dwBound)
        {
            LogMessage("[CDsp::SendDataBlockToDsp] The board did not take %d bytes within %u ms", iBytes,
                       static_cast<unsigned>(dwBound));
            pDPRam->SetActionAndWait(DO_NOTHING, 5);
            return FALSE;
        }
        Sleep(SEND_BLOCK_POLL_MS);
    }
    return pDPRam->SetActionAndWait(DO_NOTHING, 5);
}

BOOL CDsp::SetDACValue(const CChannel* pChannel, double lfValue, BOOL bStopThread)
{
    CDPRam* pDPRam = GetDPRam();
    if (!pDPRam || !pChannel)
        return FALSE;
    CDspHost& host = GetDspHost();
    CString name;
    const int iDataIndex = host.GetOutputStream(pChannel, &name);
    if (iDataIndex < 0)
    {
        LogMessage("[CDsp::SetDACValue] The channel \"%s\" has no data stream: nothing was sent",
                   name.GetString());
        return FALSE;
    }
    const CThreadDSPPause pause(bStopThread, "CDsp::SetDACValue");
    if (!pause.IsStopped() || !pDPRam->SetActionAndWait(DO_NOTHING, 5))
        return FALSE;
    const int iDAC = host.OutputValueToDAC(pChannel, lfValue);
    pDPRam->SetDPRamParameter(iDataIndex, 1);
    pDPRam->SetDPRamParameter(iDAC, 2);
    // No ramp: the value is set at once.
    pDPRam->SetDPRamParameter(std::bit_cast<int>(-1.0f), 3);
    pDPRam->SetDPRamParameter(-1, 4);
    pDPRam->SetDPRamParameter(0, 5);
    return pDPRam->SetActionAndWait(DO_SET_DAC_VALUE, 5);
}

BOOL CDsp::SendAcquisitionPoints()
{
    std::vector<CPoint> arrPoints;
    const bool bPlaced = GetDspHost().GetAcquisitionPointsDAC(&arrPoints);
    if (bPlaced && arrPoints.empty())
        return TRUE;
    CDPRam* pDPRam = GetDPRam();
    if (!bPlaced || !pDPRam)
        return FALSE;
    std::vector<int> arrWords;
    arrWords.reserve(arrPoints.size() + 1);
    arrWords.push_back(static_cast<int>(arrPoints.size()));
    const auto halfWord = [](int iUnits) { return static_cast<std::uint32_t>(iUnits) & 0xFFFFu; };
    for (const CPoint& point : arrPoints)
        arrWords.push_back(static_cast<int>(halfWord(point.x) << 16 | halfWord(point.y)));
    // Held idle up to the read: a job taken up after the block would write over the action.
    const CThreadDSPPause pause(TRUE, "CDsp::SendAcquisitionPoints");
    const int iBytes = static_cast<int>(arrWords.size() * sizeof(int));
    return pause.IsStopped() && SendDataBlockToDsp(arrWords.data(), iBytes, TRUE) &&
           pDPRam->SetActionAndWait(DO_READ_ACQUISITION_POINTS, 5);
}

std::unique_ptr<CCurve> CDsp::CurveFromDspBlock(int iChannel, double lfX0, double lfX1, int iCount,
                                                const CString& title)
{
    if (iCount < 1)
        return nullptr;
    int iWords = 0;
    const std::unique_ptr<int[]> piPayload = GetNewData(&iWords, nullptr, TRUE, DSP_BLOCK_GENERAL_DATA);
    if (!piPayload)
        return nullptr;
    if (iWords < iCount)
    {
        LogMessage("[CDsp::CurveFromDspBlock] The block held %d of %d words: no curve", iWords, iCount);
        return nullptr;
    }
    auto pCurve = std::make_unique<CCurve>("", "DAC", 0);
    if (!pCurve->SetSize(1, iCount, true))
        return nullptr;
    pCurve->SetTitle(title);
    CString lineName;
    lineName.Format("Curve from channel %d", iChannel - 1);
    pCurve->SetLineName(0, lineName);
    const double lfStep = iCount > 1 ? (lfX1 - lfX0) / (iCount - 1) : 0.0;
    double* pX = pCurve->GetXLine(0);
    double* pY = pCurve->GetYLine(0);
    for (int i = 0; i < iCount; ++i)
    {
        pX[i] = lfX0 + i * lfStep;
        pY[i] = piPayload[static_cast<std::size_t>(i)];
    }
    pCurve->UpdateLimits(false);
    return pCurve;
}

BOOL CDsp::SendScanShape()
{
    CDPRam* pDPRam = GetDPRam();
    if (!pDPRam || !pDPRam->SetActionAndWait(DO_NOTHING, 5))
        return FALSE;
    pDPRam->SetDPRamParameter(m_iScanShape, 0, TRUE);
    return pDPRam->SetActionAndWait(DO_DSP_SET_SCAN_SHAPE, 5);
}

BOOL CDsp::SetScanShape(int iShape)
{
    if (iShape < DSP_SCAN_SHAPE_TRIANGLE || iShape > DSP_SCAN_SHAPE_PARABOLA)
        return FALSE;
    m_iScanShape = iShape;
    return SendScanShape();
}

void CDsp::SetMockImageChannel(const CString& name)
{
    CMutexHold hold(*this, DSP_MUTEX_QUEUE, "CDsp::SetMockImageChannel");
    if (hold.IsHeld())
        m_strMockImageChannel = name;
}

CString CDsp::GetMockImageChannel() const
{
    CMutexHold hold(const_cast<CDsp&>(*this), DSP_MUTEX_QUEUE, "CDsp::GetMockImageChannel");
    return hold.IsHeld() ? m_strMockImageChannel : CString();
}

BOOL CDsp::SetOffsetCorrection(BOOL bOn)
{
    m_bOffsetCorrection = bOn != FALSE;
    CDspHost& host = GetDspHost();
    if (!host.DoAction(DO_PAUSE_DSP))
        return FALSE;
    WriteDPRam(DPRAM_WORD_TRANSFER, bOn ? 1 : 0, TRUE);
    return host.DoAction(DO_UPDATE_QUELL16_INPUT_OFFSETS);
}

BOOL CDsp::SetGainCorrection(BOOL bOn)
{
    m_bGainCorrection = bOn != FALSE;
    CDspHost& host = GetDspHost();
    if (!host.DoAction(DO_PAUSE_DSP))
        return FALSE;
    WriteDPRam(DPRAM_WORD_TRANSFER, bOn ? 1 : 0, TRUE);
    return host.DoAction(DO_UPDATE_QUELL16_GAINS);
}

BOOL CDsp::IsGainCorrectionActive() const
{
    if (IsC6678() && !(m_dwCapabilities & DSP_CAPABILITY_GAIN_CORRECTION))
        return FALSE;
    return m_bGainCorrection;
}

BOOL CDsp::MeasureInputOffsets()
{
    int tiValues[DSP_ALL_CHANNEL_VALUES] = {};
    const int iRead = GetDspHost().ReadAllChannels(tiValues, DSP_ALL_CHANNEL_VALUES, FALSE, 0.001, 0);
    if (iRead < 0)
        return FALSE;
    if (iRead < DSP_ALL_CHANNEL_VALUES)
    {
        LogMessage(
            "[CDsp::MeasureInputOffsets] %d of %d channel values came: the offsets are left as they were",
            iRead, DSP_ALL_CHANNEL_VALUES);
        return FALSE;
    }
    // The board reads its channels as floats in DAC units; an offset is their whole part.
    const auto offset = [&tiValues](int iValue)
    { return static_cast<int>(std::bit_cast<float>(tiValues[iValue])); };
    const int iHalf = DSP_INPUT_OFFSETS / 2;
    for (int i = 0; i < iHalf; ++i)
    {
        m_tiOffsets[static_cast<std::size_t>(i)] = offset(i);
        m_tiOffsets[static_cast<std::size_t>(iHalf + i)] = offset(FIRST_OUTPUT_VALUE + i);
    }
    m_dwOffsetsKnown = 0xFFFFFFFFu;
    return TRUE;
}

void CDsp::SetOffset(int i, int iValue)
{
    if (i < 0 || i >= DSP_INPUT_OFFSETS)
        return;
    m_tiOffsets[static_cast<std::size_t>(i)] = iValue;
    m_dwOffsetsKnown |= 1u << i;
}

int CDsp::GetOffset(int i) const
{
    return i >= 0 && i < DSP_INPUT_OFFSETS ? m_tiOffsets[static_cast<std::size_t>(i)].load() : 0;
}

BOOL CDsp::SendOffsetsToDsp()
{
    if (m_dwOffsetsKnown != 0xFFFFFFFFu)
    {
        LogMessage("[CDsp::SendOffsetsToDsp] Offsets that were not measured are not written to the flash");
        return FALSE;
    }
    CDPRam* pDPRam = GetDPRam();
    if (!pDPRam)
        return FALSE;
    // Held idle up to the correction too: a scan taken up right after the block would write
    // DO_SCANXY over the flash action, and one taken up before the correction would wait for
    // lines that the board no longer sends after it.
    const CThreadDSPPause pause(TRUE, "CDsp::SendOffsetsToDsp");
    if (!pause.IsStopped() || !pDPRam->SetActionAndWait(DO_NOTHING, 5))
        return FALSE;
    int tiOffsets[DSP_INPUT_OFFSETS];
    for (int i = 0; i < DSP_INPUT_OFFSETS; ++i)
        tiOffsets[i] = m_tiOffsets[static_cast<std::size_t>(i)];
    if (!SendDataBlockToDsp(tiOffsets, sizeof(tiOffsets), TRUE) ||
        !pDPRam->SetActionAndWait(DO_UPDATE_QUELL16_OFFSETS_FLASH, 5))
        return FALSE;
    return SetOffsetCorrection(m_bOffsetCorrection);
}

void CDsp::SetChannelOffset(int iChannel, int iWord)
{
    if (iChannel >= 0 && iChannel < DSP_CHANNEL_OFFSETS)
        m_tiChannelOffsets[static_cast<std::size_t>(iChannel)] = iWord;
}

int CDsp::GetChannelOffset(int iChannel) const
{
    return iChannel >= 0 && iChannel < DSP_CHANNEL_OFFSETS
               ? m_tiChannelOffsets[static_cast<std::size_t>(iChannel)].load()
               : 0;
}

BOOL CDsp::SendChannelOffsets()
{
    CDPRam* pDPRam = GetDPRam();
    if (!pDPRam || !pDPRam->SetActionAndWait(DO_NOTHING, 5))
        return FALSE;
    int tiOffsets[DSP_CHANNEL_OFFSETS];
    for (int i = 0; i < DSP_CHANNEL_OFFSETS; ++i)
        tiOffsets[i] = m_tiChannelOffsets[static_cast<std::size_t>(i)];
    if (!SendDataBlockToDsp(tiOffsets, sizeof(tiOffsets), FALSE) ||
        !pDPRam->SetActionAndWait(DO_UPDATE_QUELL16_OFFSETS_FLASH, 5))
        return FALSE;
    return SetOffsetCorrection(m_bOffsetCorrection);
}

BOOL CDsp::TerminateDsp()
{
    // The mailbox lives exactly as long as the acquisition document.
    CDPRam* pDPRam = GetDPRam();
    if (!pDPRam)
        return FALSE;
    BOOL bResult = pDPRam->SetActionAndWait(DO_PAUSE_DSP, 5);
    PrepareTermination();
    pDPRam->SetAction(DO_TERMINATE_DSP);
    if (WaitsForTermination())
    {
        const DWORD dwBound = GetResponseBound();
        const ULONGLONG ulStart = GetTickCount64();
        while (!m_bDSPTerminated)
        {
            if (GetTickCount64() - ulStart >= dwBound)
            {
                LogMessage("[CDsp::TerminateDsp] The board did not stop within %u ms",
                           static_cast<unsigned>(dwBound));
                return FALSE;
            }
            Sleep(TERMINATION_POLL_MS);
        }
    }
    return bResult;
}

void CDsp::SetOffsetDAC(int x, int y)
{
    m_pntOffsetDACX = x;
    m_pntOffsetDACY = y;
}

CPoint CDsp::GetScanOffsetDAC(BOOL bUseStored) const
{
    CPoint offset;
    if (!bUseStored && GetDspHost().GetScanOffsetDAC(&offset))
        return offset;
    return CPoint(m_pntOffsetDACX, m_pntOffsetDACY);
}

void CDsp::ResetBlockTransfer()
{
    m_iMessageBlockID = FIRST_MESSAGE_BLOCK_ID;
    m_iPacketSize = 0;
}

CString CDsp::GetModelName() const
{
    return ModelName(GetBoardGeneration());
}

double CDsp::GetDACUnitsPerVolt()
{
    return DAC_UNITS_PER_VOLT;
}

double CDsp::GetVoltsPerDACUnit()
{
    return VOLTS_PER_DAC_UNIT;
}

double CDsp::GetDACRangeVolts()
{
    return DAC_RANGE_VOLTS;
}

double CDsp::GetHVUnitsPerVolt()
{
    return HV_UNITS_PER_VOLT;
}

double CDsp::GetVoltsPerHVUnit()
{
    return 1.0 / HV_UNITS_PER_VOLT;
}

BOOL ReadDspDataBlock(int* piDest, int iCount, int iKind, CCommonThread* pThread)
{
    CDsp* pDsp = GetDsp();
    if (!pDsp || !piDest || iCount < 0)
        return FALSE;
    int iWords = 0;
    const std::unique_ptr<int[]> piPayload = pDsp->GetNewData(&iWords, nullptr, TRUE, iKind, pThread);
    if (!piPayload)
        return FALSE;
    if (iWords < iCount)
        LogMessage("[ReadDspDataBlock] A block of kind %d brought %d of %d words", iKind, iWords, iCount);
    std::copy(piPayload.get(), piPayload.get() + std::min(iWords, iCount), piDest);
    return iWords > 0;
}

BOOL MeasureInputOffsets()
{
    CDsp* pDsp = GetDsp();
    return pDsp && pDsp->MeasureInputOffsets();
}
