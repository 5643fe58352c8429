#include <algorithm>
#include <array>
#include <vector>

#include "dsp/DPRam.h"
#include "dsp/DspAccessors.h"
#include "dsp/DspDebugger.h"
#include "dsp/DspWindowMessages.h"
#include "dsp/HardwareChoices.h"
#include "dsp/M6x.h"
#include "dsp/M6xFirmware.h"
#include "foundation/Logger.h"
#include "foundation/MutexHold.h"
#include "platform/ui/MessageBox.h"
#include "platform/win/Time.h"

namespace
{
// The DPRAM parameter where the host's ring read position is left for the firmware.
constexpr int PARAMETER_READ_POSITION = 110;
// A block larger than this is the board's fault, never a size to trust.
constexpr long long MAX_BLOCK_WORDS = 16LL * 1024 * 1024;

// A ring position read word by word: the offset of its word in the ring and the wrap count.
class CRingPosition
{
public:
    explicit CRingPosition(int iPosition)
        : m_iOffset(
              static_cast<int>((static_cast<DWORD>(iPosition) & M6X_POSITION_OFFSET_MASK) % M6X_RING_WORDS)),
          m_iWrap(static_cast<int>(static_cast<DWORD>(iPosition) >> M6X_POSITION_WRAP_SHIFT &
                                   M6X_POSITION_WRAP_MASK))
    {
    }
    int GetOffset() const { return m_iOffset; }
    int GetPosition() const { return m_iWrap << M6X_POSITION_WRAP_SHIFT | m_iOffset; }
    void Advance(int iWords)
    {
        m_iOffset += iWords;
        if (m_iOffset >= M6X_RING_WORDS)
        {
            m_iOffset -= M6X_RING_WORDS;
            m_iWrap = (m_iWrap + 1) & static_cast<int>(M6X_POSITION_WRAP_MASK);
        }
    }
    void Retreat(int iWords)
    {
        m_iOffset -= iWords;
        if (m_iOffset < 0)
        {
            m_iOffset += M6X_RING_WORDS;
            m_iWrap = (m_iWrap - 1) & static_cast<int>(M6X_POSITION_WRAP_MASK);
        }
    }

private:
    int m_iOffset;
    int m_iWrap;
};

// iCount words of the ring from iOffset on: in place, or through pBuffer where they run over
// the ring's end.
const int* RingWords(const DWORD* pdwRing, int iOffset, int iCount, int* piBuffer)
{
    if (iOffset + iCount <= M6X_RING_WORDS)
        return reinterpret_cast<const int*>(pdwRing + iOffset);
    for (int i = 0; i < iCount; ++i)
        piBuffer[i] = static_cast<int>(pdwRing[(iOffset + i) % M6X_RING_WORDS]);
    return piBuffer;
}

// The frame's board, waited for while the frame is making it.
CM6x* GetFrameM6x()
{
    CDsp* pDsp = GetDsp();
    const ULONGLONG ulStart = GetTickCount64();
    while (!pDsp)
    {
        const CHardwareChoices* pChoices = GetHardwareChoices();
        if (!pChoices || !pChoices->m_bCreatingDsp)
            return nullptr;
        if (GetTickCount64() - ulStart >= DSP_RESPONSE_TIMEOUT_MS)
        {
            LogMessage("[CM6x::OnHostInterrupt] The frame made no board within %u ms",
                       static_cast<unsigned>(DSP_RESPONSE_TIMEOUT_MS));
            return nullptr;
        }
        Sleep(1);
        pDsp = GetDsp();
    }
    return pDsp->IsM6x() ? dynamic_cast<CM6x*>(pDsp) : nullptr;
}
} // namespace

void CM6x::OnHostInterrupt(int /*iUser*/)
{
    if (CM6x* pBoard = GetFrameM6x())
        pBoard->ServeInterrupt();
}

void CM6x::ServeInterrupt()
{
    bool bData = false;
    int iPosition = 0;
    {
        CMutexHold holdAssembly(*this, DSP_MUTEX_ASSEMBLY, "CM6x::OnHostInterrupt");
        CMutexHold holdQueue(*this, DSP_MUTEX_QUEUE, "CM6x::OnHostInterrupt");
        CMutexHold holdTransfer(*this, DSP_MUTEX_TRANSFER, "CM6x::OnHostInterrupt");
        CMutexHold holdMailbox(*this, DSP_MUTEX_MAILBOX, "CM6x::OnHostInterrupt");
        if (!holdAssembly.IsHeld() || !holdQueue.IsHeld() || !holdTransfer.IsHeld() || !holdMailbox.IsHeld())
            return;
        const DWORD dwWord = M62_mailbox_interrupt_ack(m_iTarget);
        bData = DecodeInterruptWord(dwWord);
        if (bData)
        {
            iPosition = TransferDataBlocks(static_cast<int>(dwWord));
            SendInterruptWord(static_cast<DWORD>(iPosition));
        }
    }
    if (CDPRam* pDPRam = GetDPRam(); bData && pDPRam)
        pDPRam->SetDPRamParameter(iPosition, PARAMETER_READ_POSITION);
}

bool CM6x::DecodeInterruptWord(DWORD dwWord)
{
    if (!(dwWord & M6X_WORD_DATA_BIT))
    {
        SendInterruptWord(M6X_ACKNOWLEDGE);
        return true;
    }
    const int iLow = static_cast<int>(dwWord & 0xFFFFu);
    switch (dwWord >> 28)
    {
    case M6X_WORD_PUSH_INDEX:
        m_iPendingDPRamIndex = iLow;
        break;
    case M6X_WORD_PUSH_LOW:
        m_iPendingDPRamValue = iLow;
        break;
    case M6X_WORD_PUSH_HIGH:
        m_iPendingDPRamValue = static_cast<int>(static_cast<DWORD>(m_iPendingDPRamValue) | dwWord << 16);
        // Indices beyond the shadow are dropped there.
        if (m_iPendingDPRamIndex >= 0)
            SetShadowWord(m_iPendingDPRamIndex, m_iPendingDPRamValue);
        m_iPendingDPRamIndex = -1;
        break;
    case M6X_WORD_DEBUG:
        if (m_bDebugEnabledInDSP && GetDspDebugger())
        {
            ReadDebugBlock(dwWord);
            return false;
        }
        break;
    default:
        break;
    }
    SendInterruptWord(M6X_ACKNOWLEDGE);
    return false;
}

void CM6x::ReadDebugBlock(DWORD dwWord)
{
    SendInterruptWord(M6X_ACKNOWLEDGE);
    const int iKind = static_cast<int>(dwWord & M6X_DEBUG_KIND_MASK);
    std::vector<int> arrWords(dwWord & 0xFFFFu);
    for (int& iWord : arrWords)
        if (!ReadMailboxWordChecked(&iWord))
        {
            LogMessage("[CM6x::OnHostInterrupt] A debug block of %d words broke off: dropped",
                       static_cast<int>(arrWords.size()));
            return;
        }
    GetDspDebugger()->OnDebugMessage(iKind, arrWords.data(), static_cast<int>(arrWords.size()));
    if (iKind == M6X_DEBUG_KIND_ACKNOWLEDGED_1 || iKind == M6X_DEBUG_KIND_ACKNOWLEDGED_2)
        SendInterruptWord(M6X_ACKNOWLEDGE_DEBUG);
}

int CM6x::TransferDataBlocks(int iTarget)
{
    const DWORD* pdwRing = GetWindow(M6X_RING_WORDS);
    if (!pdwRing)
    {
        LogMessage("[CM6x::TransferDataBlocks] The memory window holds no data ring");
        return m_iMessageBlockID;
    }
    if (iTarget == M6X_RESET_POSITION)
    {
        ResetBlockTransfer();
        return M6X_RESET_POSITION;
    }
    if (iTarget == m_iMessageBlockID)
        return iTarget;
    CRingPosition position(m_iMessageBlockID);
    // The firmware never writes more than one turn ahead of the host.
    int iSlotsRead = 0;
    const auto advanceSlot = [&]
    {
        position.Advance(M6X_SLOT_WORDS);
        m_iMessageBlockID = position.GetPosition();
        ++iSlotsRead;
    };
    std::array<int, M6X_SLOT_WORDS> aiBuffer{};
    while (m_iMessageBlockID < iTarget)
    {
        int iSkipped = 0;
        while (pdwRing[(position.GetOffset() + M6X_HEADER_MARKER_WORD) % M6X_RING_WORDS] !=
               static_cast<DWORD>(M6X_BLOCK_MARKER))
        {
            position.Advance(1);
            if (++iSkipped >= M6X_RING_WORDS)
                break;
        }
        if (iSkipped >= M6X_RING_WORDS || iSlotsRead >= M6X_RING_SLOTS)
        {
            LogMessage("[CM6x::TransferDataBlocks] No block found up to position 0x%X: the ring is skipped",
                       static_cast<unsigned>(iTarget));
            m_iMessageBlockID = iTarget;
            break;
        }
        const int* piHeader =
            RingWords(pdwRing, position.GetOffset(), DSP_BLOCK_HEADER_WORDS, aiBuffer.data());
        std::array<int, DSP_BLOCK_HEADER_WORDS> aiHeader{};
        std::copy(piHeader, piHeader + DSP_BLOCK_HEADER_WORDS, aiHeader.begin());
        const int iSize = aiHeader[DSP_HEADER_LENGTH];
        const int iParts = aiHeader[DSP_HEADER_PARTS];
        const int iIndex = aiHeader[DSP_HEADER_PART_INDEX];
        const long long llPayload = static_cast<long long>(iSize) * iParts;
        const int iSlotsBefore = iSlotsRead;
        // A part must fit the ring beside its header.
        const bool bFits = iSize >= 0 && iSize / M6X_SLOT_WORDS + 2 <= M6X_RING_SLOTS;
        if (iSize < 1 || iParts < 1 || iIndex < 0 || iIndex >= iParts || llPayload > MAX_BLOCK_WORDS ||
            !bFits)
        {
            if (llPayload <= 0)
                PostMessageBoxToAcquisitionFrame("Transfer error", MB_ICONHAND | MB_OK);
            LogMessage("[CM6x::TransferDataBlocks] Dropped part %d of %d with %d words", iIndex, iParts,
                       iSize);
            advanceSlot();
            for (int iSlot = 0; bFits && iSlot <= iSize / M6X_SLOT_WORDS; ++iSlot)
                advanceSlot();
        }
        else
        {
            if (iIndex == 0)
                CreateBlockAssembly(static_cast<int>(llPayload) + DSP_BLOCK_HEADER_WORDS);
            // A part of a block whose start was not seen is dropped (CopyBlockPart logs it).
            const bool bTaken =
                CopyBlockPart(0, aiHeader.data(), iIndex, iSize, DSP_BLOCK_HEADER_WORDS) != FALSE;
            advanceSlot();
            for (int iCopied = 0, iSlot = 0; iSlot <= iSize / M6X_SLOT_WORDS; ++iSlot)
            {
                const int iCount = std::min(iSize - iCopied, M6X_SLOT_WORDS);
                if (bTaken && iCount > 0)
                    CopyBlockPart(DSP_BLOCK_HEADER_WORDS + iCopied,
                                  RingWords(pdwRing, position.GetOffset(), iCount, aiBuffer.data()), iIndex,
                                  iSize, iCount);
                iCopied += iCount;
                advanceSlot();
            }
            if (iIndex == iParts - 1)
            {
                DspDataBlock block = TakeBlockAssembly();
                if (bTaken && !block.empty() && block[DSP_HEADER_COMPLETE] != 0)
                    OnDataBlock(std::move(block));
            }
        }
        // The firmware counts its positions without the words skipped before a part; taking them
        // back must not lead to the same part again.
        if (iSkipped > 0 && iSkipped < (iSlotsRead - iSlotsBefore) * M6X_SLOT_WORDS)
        {
            position.Retreat(iSkipped);
            m_iMessageBlockID = position.GetPosition();
        }
    }
    return m_iMessageBlockID;
}
