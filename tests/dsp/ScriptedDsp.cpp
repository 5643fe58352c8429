#include "ScriptedDsp.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "acquisition/CurveRampBlock.h"
#include "dsp/DspDebugger.h"
#include "platform/win/Synchronization.h"
#include "platform/win/Time.h"

namespace
{
// The longest the board's thread sleeps without being woken.
constexpr DWORD IDLE_WAIT_MS = 50;
// How often a board held back by the host's busy flag looks at the flag again.
constexpr DWORD HOLD_POLL_MS = 5;

class CScriptLock
{
public:
    explicit CScriptLock(CRITICAL_SECTION& section) : m_section(section) { EnterCriticalSection(&m_section); }
    ~CScriptLock() { LeaveCriticalSection(&m_section); }
    CScriptLock(const CScriptLock&) = delete;
    CScriptLock& operator=(const CScriptLock&) = delete;

private:
    CRITICAL_SECTION& m_section;
};
} // namespace

CScriptedDsp::CScriptedDsp() : CScriptedDsp(Options_t{}) {}

CScriptedDsp::CScriptedDsp(const Options_t& options) : m_options(options), m_thread("Scripted DSP")
{
    m_lfSamplingFrequency = options.lfSamplingFrequency;
    InitializeCriticalSection(&m_csScript);
    m_hWake = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    m_hProgress = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    m_thread.SetFunction(ThreadProc, this);
    m_thread.Start();
}

CScriptedDsp::~CScriptedDsp()
{
    m_thread.m_bStopThread = TRUE;
    SetEvent(m_hWake);
    m_thread.Stop(TRUE);
    CloseHandle(m_hWake);
    CloseHandle(m_hProgress);
    DeleteCriticalSection(&m_csScript);
}

void CScriptedDsp::SetResponse(const ScriptedResponse_t& response)
{
    CScriptLock lock(m_csScript);
    m_mapResponses[response.iAction] = response;
}

void CScriptedDsp::SetNoEcho(int iAction)
{
    ScriptedResponse_t response;
    response.iAction = iAction;
    response.bEcho = false;
    SetResponse(response);
}

ULONGLONG CScriptedDsp::NextDue(DWORD dwDelayMs) const
{
    ULONGLONG ulLast = GetTickCount64();
    for (const Item_t& item : m_arrItems)
        if (item.eKind != ITEM_ECHO)
            ulLast = std::max(ulLast, item.ulDue);
    return ulLast + dwDelayMs;
}

void CScriptedDsp::Schedule(Item_t&& item)
{
    // Items of equal due time keep the order in which they were scheduled.
    const auto position =
        std::upper_bound(m_arrItems.begin(), m_arrItems.end(), item.ulDue,
                         [](ULONGLONG ulDue, const Item_t& other) { return ulDue < other.ulDue; });
    m_arrItems.insert(position, std::move(item));
}

CScriptedDsp::Item_t CScriptedDsp::MakeBlockItem(const DspDataBlock& block, int iParts)
{
    Item_t item;
    if (iParts <= 1)
    {
        item.eKind = ITEM_BLOCK;
        item.arrBlocks.push_back(block);
        return item;
    }
    // Equal parts, each with the block's header and its own part words; the last one completes it.
    item.eKind = ITEM_PARTS;
    const int iPartWords = (static_cast<int>(block.size()) - DSP_BLOCK_HEADER_WORDS) / iParts;
    for (int k = 0; k < iParts; ++k)
    {
        DspDataBlock part(block.begin(), block.begin() + DSP_BLOCK_HEADER_WORDS);
        part[DSP_HEADER_LENGTH] = iPartWords;
        part[DSP_HEADER_COMPLETE] = k == iParts - 1 ? 1 : 0;
        part[DSP_HEADER_PARTS] = iParts;
        part[DSP_HEADER_PART_INDEX] = k;
        const auto first = block.begin() + DSP_BLOCK_HEADER_WORDS + k * iPartWords;
        part.insert(part.end(), first, first + iPartWords);
        item.arrBlocks.push_back(std::move(part));
    }
    return item;
}

void CScriptedDsp::SendBlock(const DspDataBlock& block, DWORD dwDelayMs, int iParts)
{
    Item_t item = MakeBlockItem(block, iParts);
    CScriptLock lock(m_csScript);
    item.ulDue = NextDue(dwDelayMs);
    Schedule(std::move(item));
    Signal();
}

void CScriptedDsp::SendParts(std::vector<DspDataBlock> arrParts, DWORD dwDelayMs)
{
    Item_t item;
    item.eKind = ITEM_PARTS;
    item.arrBlocks = std::move(arrParts);
    CScriptLock lock(m_csScript);
    item.ulDue = NextDue(dwDelayMs);
    Schedule(std::move(item));
    Signal();
}

void CScriptedDsp::SendDebugMessage(int iType, std::vector<int> arrWords, DWORD dwDelayMs)
{
    Item_t item;
    item.eKind = ITEM_DEBUG;
    item.iValue = iType;
    item.arrBlocks.push_back(std::move(arrWords));
    CScriptLock lock(m_csScript);
    item.ulDue = NextDue(dwDelayMs);
    Schedule(std::move(item));
    Signal();
}

void CScriptedDsp::SendWord(int iIndex, int iValue, DWORD dwDelayMs)
{
    Item_t item;
    item.eKind = ITEM_WORD;
    item.iIndex = iIndex;
    item.iValue = iValue;
    CScriptLock lock(m_csScript);
    item.ulDue = NextDue(dwDelayMs);
    Schedule(std::move(item));
    Signal();
}

void CScriptedDsp::SetWordAnswer(int iIndex, int iValue, int iAnswer, DWORD dwDelayMs)
{
    CScriptLock lock(m_csScript);
    m_mapWordAnswers[{iIndex, iValue}] = {iAnswer, dwDelayMs};
}

void CScriptedDsp::SetWordScript(int iIndex, int iValue, const std::vector<ScriptedStep_t>& arrSteps)
{
    CScriptLock lock(m_csScript);
    m_mapWordScripts[{iIndex, iValue}] = arrSteps;
}

void CScriptedDsp::ScriptCurveRun(const CurveRunScript_t& script, const CurveSampleFunction& samples)
{
    if (script.bEcho)
        SetResponse({DO_ACQUIRE_CURVES, true, 0, {}});
    else
        SetNoEcho(DO_ACQUIRE_CURVES);
    if (script.bHandshake)
        SetWordAnswer(DPRAM_WORD_TRANSFER, -1, 0, 0);
    const auto block = [&script](int iKind, std::vector<int> arrPayload)
    {
        ScriptedStep_t step;
        step.block = MakeBlock(iKind, arrPayload);
        step.dwDelayMs = script.dwBlockDelayMs;
        return step;
    };
    const auto curveBlock = [&](int iCurve, int iPoints, bool bForward)
    {
        std::vector<int> arrPayload = MakeCurvePayload(iCurve, iPoints, bForward, samples);
        arrPayload.resize(arrPayload.size() + static_cast<std::size_t>(script.iSurplusWords), 0);
        return block(DSP_BLOCK_GENERAL_DATA, arrPayload);
    };
    std::vector<ScriptedStep_t> arrSteps;
    for (int i = 0; i < script.iCurves; ++i)
    {
        const std::size_t uFirstStep = arrSteps.size();
        arrSteps.push_back(block(DSP_BLOCK_GENERAL_DATA, CurveInitialState(i)));
        ScriptedStep_t forward = curveBlock(i, script.iPoints, true);
        if (i == script.iShortCurve)
        {
            forward.block.resize(forward.block.size() - 1 - static_cast<std::size_t>(script.iSurplusWords));
            forward.block[DSP_HEADER_LENGTH] =
                static_cast<int>(forward.block.size()) - DSP_BLOCK_HEADER_WORDS;
        }
        arrSteps.push_back(forward);
        for (int j = 0; j < script.iIVsPerPoint; ++j)
        {
            arrSteps.push_back(curveBlock(100 * i + j, script.iIVPoints, true));
            arrSteps.push_back(curveBlock(100 * i + j, script.iIVPoints, false));
            arrSteps.push_back(
                block(DSP_BLOCK_CURVE_WORDS, {script.iIVCount < 0 ? script.iIVPoints : script.iIVCount}));
        }
        for (int iWord = 1; iWord <= 2; ++iWord)
        {
            ScriptedStep_t word;
            word.iWordIndex = DPRAM_FIRST_TABLE_WORD + iWord;
            word.iWordValue = iWord == 2 && !script.bBackward ? 0 : script.iPoints;
            arrSteps.push_back(word);
        }
        if (script.bBackward)
            arrSteps.push_back(curveBlock(i, script.iPoints, false));
        for (std::size_t k = uFirstStep; k < arrSteps.size(); ++k)
            arrSteps[k].iCurve = i;
    }
    {
        CScriptLock lock(m_csScript);
        m_iCurveCountWord = script.bCurvesOfTheBlock ? DPRAM_FIRST_TABLE_WORD + CURVE_RAMP_WORD_CURVES : -1;
    }
    SetWordScript(DPRAM_WORD_TRANSFER, 1, arrSteps);
}

void CScriptedDsp::QueueMailboxWords(const std::vector<int>& arrWords)
{
    CScriptLock lock(m_csScript);
    m_arrMailboxReads.insert(m_arrMailboxReads.end(), arrWords.begin(), arrWords.end());
}

void CScriptedDsp::EchoMailbox(const std::vector<int>& arrWrong)
{
    CScriptLock lock(m_csScript);
    m_bMailboxEcho = true;
    m_arrWrongEchoes = arrWrong;
    m_iEchoes = 0;
}

void CScriptedDsp::WriteDPRamWord(int iIndex, int iValue)
{
    CScriptLock lock(m_csScript);
    m_arrTransfers.emplace_back(iIndex, iValue);
    if (const auto answer = m_mapWordAnswers.find({iIndex, iValue}); answer != m_mapWordAnswers.end())
    {
        Item_t item;
        item.eKind = ITEM_WORD;
        item.iIndex = iIndex;
        item.iValue = answer->second.iAnswer;
        item.ulDue = GetTickCount64() + answer->second.dwDelayMs;
        Schedule(std::move(item));
    }
    if (const auto script = m_mapWordScripts.find({iIndex, iValue}); script != m_mapWordScripts.end())
    {
        int iCurves = INT_MAX;
        if (m_iCurveCountWord >= 0)
            for (const auto& [iWord, iWritten] : m_arrTransfers)
                if (iWord == m_iCurveCountWord)
                    iCurves = iWritten;
        ULONGLONG ulDue = NextDue(0);
        for (const ScriptedStep_t& step : script->second)
        {
            if (step.iCurve >= iCurves)
                continue;
            ulDue += step.dwDelayMs;
            Item_t item;
            if (step.iWordIndex >= 0)
            {
                item.eKind = ITEM_WORD;
                item.iIndex = step.iWordIndex;
                item.iValue = step.iWordValue;
            }
            else
                item = MakeBlockItem(step.block, 1);
            item.ulDue = ulDue;
            Schedule(std::move(item));
        }
    }
    if (iIndex == DPRAM_WORD_ACTION)
    {
        ScriptedResponse_t response;
        response.iAction = iValue;
        response.dwEchoDelayMs = m_options.dwDefaultEchoDelayMs;
        const auto found = m_mapResponses.find(iValue);
        if (found != m_mapResponses.end())
            response = found->second;
        const ULONGLONG ulEcho = GetTickCount64() + response.dwEchoDelayMs;
        if (response.bEcho)
        {
            Item_t echo;
            echo.eKind = ITEM_ECHO;
            echo.iValue = iValue;
            echo.ulDue = ulEcho;
            Schedule(std::move(echo));
        }
        if (iValue == DO_SEND_DATA_BUFFER && m_options.bIsM6x && m_options.bAnswersHandshake)
            SetShadowWord(DPRAM_WORD_TRANSFER, -1);
        // The firmware's digital output word, before the echo as the firmware does.
        if (iValue == DO_SET_DIGITAL_SIGNAL)
            for (auto it = m_arrTransfers.rbegin(); it != m_arrTransfers.rend(); ++it)
                if (it->first == DPRAM_FIRST_INT_PARAMETER + 1)
                {
                    m_iDigitalOutputs = it->second;
                    break;
                }
        if (iValue == DO_GET_DIGITAL_SIGNAL)
        {
            if (m_iLimitSwitches >= 0)
                SetShadowWord(DPRAM_FIRST_INT_PARAMETER, m_iLimitSwitches);
            SetShadowWord(DPRAM_FIRST_INT_PARAMETER + 1, m_iDigitalOutputs);
        }
        ULONGLONG ulDue = std::max(ulEcho, NextDue(0));
        for (const ScriptedBlock_t& block : response.arrBlocks)
        {
            ulDue += block.dwDelayMs;
            Item_t item = MakeBlockItem(block.block, block.iParts);
            item.ulDue = ulDue;
            Schedule(std::move(item));
        }
    }
    Signal();
}

void CScriptedDsp::SendRawData(const void* pData, int iBytes)
{
    if (!pData || iBytes <= 0)
        return;
    CScriptLock lock(m_csScript);
    const BYTE* pBytes = static_cast<const BYTE*>(pData);
    m_arrRawData.insert(m_arrRawData.end(), pBytes, pBytes + iBytes);
}

int CScriptedDsp::SendDataToDsp(const void* pBuffer, int iBytes, int)
{
    if (!pBuffer || iBytes <= 0)
        return -1;
    CScriptLock lock(m_csScript);
    const BYTE* pBytes = static_cast<const BYTE*>(pBuffer);
    m_arrSentData.emplace_back(pBytes, pBytes + iBytes);
    return iBytes;
}

std::vector<std::vector<BYTE>> CScriptedDsp::GetSentData() const
{
    CScriptLock lock(m_csScript);
    return m_arrSentData;
}

void CScriptedDsp::WriteMailboxWord(int iValue)
{
    CScriptLock lock(m_csScript);
    m_arrMailboxWrites.push_back(iValue);
}

int CScriptedDsp::ReadMailboxWord()
{
    CScriptLock lock(m_csScript);
    if (m_arrMailboxReads.empty() && m_bMailboxEcho)
    {
        const int iLast = m_arrMailboxWrites.empty() ? 0 : m_arrMailboxWrites.back();
        const bool bWrong = std::find(m_arrWrongEchoes.begin(), m_arrWrongEchoes.end(), m_iEchoes++) !=
                            m_arrWrongEchoes.end();
        return bWrong ? ~iLast : iLast;
    }
    if (m_arrMailboxReads.empty())
        return 0;
    const int iValue = m_arrMailboxReads.front();
    m_arrMailboxReads.erase(m_arrMailboxReads.begin());
    return iValue;
}

int CScriptedDsp::PollMailboxWord(int* piValue)
{
    CScriptLock lock(m_csScript);
    if (m_arrMailboxReads.empty() || !piValue)
        return 0;
    *piValue = m_arrMailboxReads.front();
    m_arrMailboxReads.erase(m_arrMailboxReads.begin());
    return 1;
}

void CScriptedDsp::Signal()
{
    SetEvent(m_hWake);
}

bool CScriptedDsp::IsHostBusy() const
{
    int iBusy = 0;
    ReadDPRam(DPRAM_FIRST_INT_PARAMETER + DSP_PARAMETER_HOST_BUSY, &iBusy);
    return iBusy != 0;
}

UINT CScriptedDsp::ThreadProc(CCommonThread* pThread)
{
    auto* pBoard = static_cast<CScriptedDsp*>(pThread->m_pData);
    while (!pThread->m_bStopThread)
    {
        Item_t item;
        bool bTaken = false;
        DWORD dwWait = IDLE_WAIT_MS;
        {
            CScriptLock lock(pBoard->m_csScript);
            const ULONGLONG ulNow = GetTickCount64();
            const bool bHold = pBoard->m_options.bHonourHostBusy && pBoard->IsHostBusy();
            bool bHeldBlock = false;
            for (auto position = pBoard->m_arrItems.begin(); position != pBoard->m_arrItems.end(); ++position)
            {
                const bool bIsBlock = position->eKind == ITEM_BLOCK || position->eKind == ITEM_PARTS;
                // Blocks keep their order: once one is held back, all later ones are too.
                if (bIsBlock && (bHold || bHeldBlock))
                {
                    bHeldBlock = true;
                    continue;
                }
                if (position->ulDue > ulNow)
                {
                    dwWait = static_cast<DWORD>(std::min<ULONGLONG>(position->ulDue - ulNow, IDLE_WAIT_MS));
                    break;
                }
                item = std::move(*position);
                pBoard->m_arrItems.erase(position);
                bTaken = true;
                ++pBoard->m_iDelivering;
                break;
            }
            if (bHeldBlock && !bTaken)
                dwWait = std::min(dwWait, HOLD_POLL_MS);
            if (pBoard->m_bHoldingBack != bHeldBlock)
            {
                pBoard->m_bHoldingBack = bHeldBlock;
                SetEvent(pBoard->m_hProgress);
            }
        }
        if (bTaken)
        {
            // Delivered without the script's lock: the host may be writing DPRAM words meanwhile.
            pBoard->Deliver(item);
            --pBoard->m_iDelivering;
            SetEvent(pBoard->m_hProgress);
            continue;
        }
        WaitForSingleObject(pBoard->m_hWake, dwWait);
    }
    return 0;
}

void CScriptedDsp::Deliver(Item_t& item)
{
    switch (item.eKind)
    {
    case ITEM_ECHO:
        SetShadowWord(DPRAM_WORD_ACTION_ACK, item.iValue);
        if (item.iValue == DO_TERMINATE_DSP)
            SetDSPTerminated(TRUE);
        break;
    case ITEM_BLOCK:
        OnDataBlock(std::move(item.arrBlocks.front()));
        ++m_iDeliveredBlocks;
        break;
    case ITEM_PARTS:
        DeliverParts(item.arrBlocks);
        ++m_iDeliveredBlocks;
        break;
    case ITEM_WORD:
        SetShadowWord(item.iIndex, item.iValue);
        break;
    case ITEM_DEBUG:
        if (CDspDebugger* pDebugger = GetDspDebugger())
            pDebugger->OnDebugMessage(item.iValue, item.arrBlocks.front().data(),
                                      static_cast<int>(item.arrBlocks.front().size()));
        break;
    }
}

void CScriptedDsp::DeliverParts(const std::vector<DspDataBlock>& arrParts)
{
    // The networked board's assembly: part k of P, N payload words each, into one buffer.
    LockMutex(DSP_MUTEX_ASSEMBLY, "CScriptedDsp::DeliverParts");
    for (const DspDataBlock& part : arrParts)
    {
        if (part.size() < static_cast<std::size_t>(DSP_BLOCK_HEADER_WORDS))
            continue;
        const int iPartWords = part[DSP_HEADER_LENGTH];
        const int iParts = part[DSP_HEADER_PARTS];
        const int iIndex = part[DSP_HEADER_PART_INDEX];
        if (iIndex == 0)
            CreateBlockAssembly(iParts * iPartWords + DSP_BLOCK_HEADER_WORDS);
        if (!HasBlockAssembly())
            continue;
        CopyBlockPart(0, part.data(), iIndex, iPartWords, static_cast<int>(part.size()));
        if (iIndex == iParts - 1)
        {
            DspDataBlock block = TakeBlockAssembly();
            if (block.size() > static_cast<std::size_t>(DSP_HEADER_COMPLETE) &&
                block[DSP_HEADER_COMPLETE] != 0)
                OnDataBlock(std::move(block));
        }
    }
    ReleaseMutex(DSP_MUTEX_ASSEMBLY);
}

BOOL CScriptedDsp::WaitUntil(const std::function<bool()>& condition, DWORD dwBoundMs)
{
    const ULONGLONG ulEnd = GetTickCount64() + dwBoundMs;
    for (;;)
    {
        if (condition())
            return TRUE;
        const ULONGLONG ulNow = GetTickCount64();
        if (ulNow >= ulEnd)
            return FALSE;
        WaitForSingleObject(m_hProgress,
                            static_cast<DWORD>(std::min<ULONGLONG>(ulEnd - ulNow, IDLE_WAIT_MS)));
    }
}

BOOL CScriptedDsp::WaitUntilDelivered(DWORD dwBoundMs)
{
    return WaitUntil(
        [this]
        {
            CScriptLock lock(m_csScript);
            return m_arrItems.empty() && m_iDelivering == 0;
        },
        dwBoundMs);
}

std::vector<std::pair<int, int>> CScriptedDsp::GetTransfers() const
{
    CScriptLock lock(m_csScript);
    return m_arrTransfers;
}

void CScriptedDsp::ClearTransfers()
{
    CScriptLock lock(m_csScript);
    m_arrTransfers.clear();
}

int CScriptedDsp::CountTransfers(int iIndex, int iValue) const
{
    CScriptLock lock(m_csScript);
    return static_cast<int>(
        std::count(m_arrTransfers.begin(), m_arrTransfers.end(), std::make_pair(iIndex, iValue)));
}

int CScriptedDsp::FindTransfer(int iIndex, int iValue) const
{
    CScriptLock lock(m_csScript);
    const auto found =
        std::find(m_arrTransfers.begin(), m_arrTransfers.end(), std::make_pair(iIndex, iValue));
    return found == m_arrTransfers.end() ? -1 : static_cast<int>(found - m_arrTransfers.begin());
}

std::vector<int> CScriptedDsp::GetMailboxWrites() const
{
    CScriptLock lock(m_csScript);
    return m_arrMailboxWrites;
}

std::vector<BYTE> CScriptedDsp::GetRawData() const
{
    CScriptLock lock(m_csScript);
    return m_arrRawData;
}

DspDataBlock CScriptedDsp::MakeBlock(int iKind, const std::vector<int>& arrPayload)
{
    DspDataBlock block(DSP_BLOCK_HEADER_WORDS, 0);
    block[DSP_HEADER_KIND] = iKind;
    block[DSP_HEADER_LENGTH] = static_cast<int>(arrPayload.size());
    block[DSP_HEADER_COMPLETE] = 1;
    block[DSP_HEADER_PARTS] = 1;
    block.insert(block.end(), arrPayload.begin(), arrPayload.end());
    return block;
}

DspDataBlock CScriptedDsp::MakeEventBlock(int iType, const std::vector<int>& arrArguments)
{
    std::vector<int> arrPayload(DSP_EVENT_RECORD_WORDS - DSP_BLOCK_HEADER_WORDS, 0);
    arrPayload[DSP_EVENT_TYPE_WORD - DSP_BLOCK_HEADER_WORDS] = iType;
    for (std::size_t i = 0; i < arrArguments.size() && i < static_cast<std::size_t>(DSP_EVENT_ARGUMENTS); ++i)
        arrPayload[DSP_EVENT_FIRST_ARGUMENT - DSP_BLOCK_HEADER_WORDS + i] = arrArguments[i];
    DspDataBlock block = MakeBlock(DSP_BLOCK_EVENT, arrPayload);
    block[DSP_HEADER_LENGTH] = 0;
    return block;
}

DspDataBlock CScriptedDsp::MakeLineBlock(const LineBlockLayout_t& layout, const SurfaceFunction& surface)
{
    const int iWordsPerDirection = layout.iPoints * layout.iChannels / 2;
    const int iDirections = layout.bBackward ? 2 : 1;
    std::vector<short> arrSamples;
    arrSamples.reserve(static_cast<std::size_t>(2 * iWordsPerDirection * iDirections * layout.iLines));
    for (int iLine = 0; iLine < layout.iLines; ++iLine)
        for (int iDirection = 0; iDirection < iDirections; ++iDirection)
            for (int iPoint = 0; iPoint < layout.iPoints; ++iPoint)
                for (int iChannel = 0; iChannel < layout.iChannels; ++iChannel)
                    arrSamples.push_back(
                        surface(iChannel, layout.iLine, iPoint, iDirection == 0, iLine == 1));
    std::vector<int> arrPayload(arrSamples.size() / 2);
    std::memcpy(arrPayload.data(), arrSamples.data(), arrPayload.size() * sizeof(int));
    DspDataBlock block = MakeBlock(DSP_BLOCK_SCAN_LINE, arrPayload);
    block[DSP_HEADER_LENGTH] = iWordsPerDirection;
    block[7] = layout.iPoints / 2 - layout.iLine;
    block[8] = layout.iPoints;
    block[9] = layout.bBackward ? 1 : 0;
    block[10] = layout.iLines;
    block[11] = layout.iOffsetX;
    block[12] = layout.iOffsetY;
    block[13] = layout.iDirection;
    block[24] = layout.iZOffset;
    return block;
}

DspDataBlock CScriptedDsp::MakeSpectroscopyLineBlock(const LineBlockLayout_t& layout, int iCurves,
                                                     int iRampForward, int iRampBackward,
                                                     const SpectroscopySampleFunction& samples)
{
    int iSamples = 1 + iCurves * (iRampForward + iRampBackward);
    iSamples += iSamples % 2;
    const int iDirections = layout.bBackward ? 2 : 1;
    std::vector<short> arrSamples;
    for (int iDirection = 0; iDirection < iDirections; ++iDirection)
        for (int iPoint = 0; iPoint < layout.iPoints; ++iPoint)
        {
            const std::size_t uStart = arrSamples.size();
            const bool bForwardLine = iDirection == 0;
            arrSamples.push_back(samples(layout.iLine, iPoint, bForwardLine, 0, -1, true));
            for (int c = 0; c < iCurves; ++c)
                for (int k = 0; k < iRampForward; ++k)
                    arrSamples.push_back(samples(layout.iLine, iPoint, bForwardLine, c, k, true));
            for (int c = 0; c < iCurves; ++c)
                for (int k = 0; k < iRampBackward; ++k)
                    arrSamples.push_back(samples(layout.iLine, iPoint, bForwardLine, c, k, false));
            arrSamples.resize(uStart + static_cast<std::size_t>(iSamples), 0);
        }
    std::vector<int> arrPayload(arrSamples.size() / 2);
    std::memcpy(arrPayload.data(), arrSamples.data(), arrPayload.size() * sizeof(int));
    LineBlockLayout_t words = layout;
    words.iChannels = iSamples;
    words.iLines = 1;
    DspDataBlock block = MakeLineBlock(words, [](int, int, int, bool, bool) -> short { return 0; });
    block.resize(block.size() - arrPayload.size());
    block.insert(block.end(), arrPayload.begin(), arrPayload.end());
    block[16] = 2;
    block[17] = iRampForward;
    block[18] = iRampBackward;
    block[19] = iRampBackward > 0 ? 1 : 0;
    block[21] = iCurves;
    return block;
}

std::vector<int> CScriptedDsp::MakeCurvePayload(int iCurve, int iPoints, bool bForward,
                                                const CurveSampleFunction& samples)
{
    constexpr int PAIRS = 12;
    std::vector<int> arrPayload(static_cast<std::size_t>(PAIRS * iPoints));
    for (int k = 0; k < PAIRS; ++k)
        for (int p = 0; p < iPoints; ++p)
        {
            const auto uFirst = static_cast<std::uint16_t>(samples(2 * k, iCurve, p, iPoints, bForward));
            const auto uSecond = static_cast<std::uint16_t>(samples(2 * k + 1, iCurve, p, iPoints, bForward));
            arrPayload[static_cast<std::size_t>(k * iPoints + p)] =
                static_cast<int>(static_cast<std::uint32_t>(uSecond) << 16 | uFirst);
        }
    return arrPayload;
}

std::vector<int> CScriptedDsp::CurveInitialState(int iCurve)
{
    return {1000 + 10 * iCurve, -2000 - 10 * iCurve, 300 * iCurve - 500, 1638};
}

short CScriptedDsp::SyntheticForceCurve(int iChannel, int iCurve, int iPoint, int iPoints, bool bForward)
{
    constexpr double CONTACT = 0.6;
    constexpr double ADHESION = 0.15;
    constexpr double PI = 3.141592653589793;
    const double t = iPoints > 1 ? static_cast<double>(iPoint) / (iPoints - 1) : 0.0;
    double lfValue = 0.0;
    if (iChannel == 0)
    {
        if (t >= CONTACT)
            lfValue = 20000.0 * (t - CONTACT) / (1.0 - CONTACT);
        else if (!bForward && t > CONTACT - ADHESION)
            lfValue = -3000.0 * std::sin(PI * (CONTACT - t) / ADHESION);
        lfValue += 50.0 * iCurve;
    }
    else
        lfValue = (bForward ? 1.0 : -1.0) * (700.0 * iChannel + 3.0 * iPoint + 11.0 * iCurve);
    return static_cast<short>(std::clamp(std::lround(lfValue), -32768L, 32767L));
}

short CScriptedDsp::SyntheticSurface(int iChannel, int iLine, int iPoint, bool bForward, bool bRetrace)
{
    constexpr double TWO_PI = 6.283185307179586;
    const double lfHeight = 4000.0 * std::sin(TWO_PI * iPoint / 32.0) * std::cos(TWO_PI * iLine / 24.0) +
                            20.0 * iPoint - 15.0 * iLine + 1000.0 * iChannel + (bForward ? 0.0 : 7.0) +
                            (bRetrace ? 3.0 : 0.0);
    return static_cast<short>(std::clamp(std::lround(lfHeight), -32768L, 32767L));
}
