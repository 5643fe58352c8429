#pragma once

#include <array>
#include <atomic>
#include <deque>
#include <memory>
#include <vector>

#include "dsp/DspFirmware.h"
#include "foundation/ObjectWithMutex.h"
#include "platform/win/Array.h"
#include "platform/win/Point.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CChannel;
class CCommonThread;
class CCurve;
class CDspDebugger;

// A block as a board delivers it: DSP_BLOCK_HEADER_WORDS header words, then the payload.
using DspDataBlock = std::vector<int>;

// The board kind, also the value of GetBoardGeneration.
enum _eDSPModel
{
    DSP_MODEL_SIMULATION = 0,
    DSP_MODEL_M6701 = 1,
    DSP_MODEL_M6713 = 2,
    DSP_MODEL_C6678 = 4
};

inline constexpr int DSP_SCAN_SHAPE_TRIANGLE = 0;
inline constexpr int DSP_SCAN_SHAPE_SINE = 1;
inline constexpr int DSP_SCAN_SHAPE_PARABOLA = 2;

// Bound of the waits on a board whose GetResponseTimeout names none.
inline constexpr DWORD DSP_RESPONSE_TIMEOUT_MS = 30000;
// The queue always takes this many blocks before the board is held back.
inline constexpr int DSP_MIN_QUEUED_BLOCKS = 10;
// Values of one read of all inputs (18) and outputs (16).
inline constexpr int DSP_ALL_CHANNEL_VALUES = 34;
inline constexpr int DSP_INPUT_OFFSETS = 32;
// Offset words of the inputs and outputs that the board adds when its offset correction is on;
// word 16 + n is output n's.
inline constexpr int DSP_CHANNEL_OFFSETS = 128;

// Mutexes of the board object, taken in the order assembly, queue, transfer, mailbox.
inline constexpr int DSP_MUTEX_QUEUE = 0;
inline constexpr int DSP_MUTEX_ASSEMBLY = 1;
inline constexpr int DSP_MUTEX_TRANSFER = 2;
inline constexpr int DSP_MUTEX_MAILBOX = 4;

// The one interface through which the acquisition face talks to the board that runs the scan, the
// feedback loops and the ramps. It keeps a shadow of the board's DPRAM, through which actions and
// their parameters pass (the handshake is CDPRam's), the mailbox words of the boot handshake, and
// the queue of data blocks the board sends, with flow control back to the board. Blocks arrive on
// the board's receiving thread through OnDataBlock and leave through GetNewData on the readers'
// threads.
class CDsp : public CObjectWithMutex
{
public:
    CDsp();
    ~CDsp() override;
    CDsp(const CDsp&) = delete;
    CDsp& operator=(const CDsp&) = delete;

    virtual void PrepareTermination() {}
    virtual bool IsM6x() const { return false; }
    virtual bool WaitsForTermination() const { return false; }
    virtual bool IsC6678() const { return false; }
    virtual bool IsSimulation() const { return false; }
    // The simulated board's tip Z as its Z reads answer it; false on a real board, whose Z comes
    // with its scan blocks and reads.
    virtual bool GetSimulatedZ(int* /*piZ*/) const { return false; }
    virtual int GetDPRamSize() const = 0;
    virtual int GetDataBlockSize() const { return 256; }
    virtual double GetSecondInterruptFrequency() const { return 1.0; }
    virtual void UpdateSamplingFrequency() {}
    virtual int GetBoardGeneration() const { return DSP_MODEL_SIMULATION; }
    // A board whose firmware is too old says so in the message, when one is given.
    virtual BOOL CheckFirmwareVersion(CString* /*pMessage*/ = nullptr) { return TRUE; }
    // A DSP error code, 0 on success (GetDspErrorText). Every board calls this one first.
    virtual int Open();
    virtual BOOL IsBoardReady() { return TRUE; }
    // FALSE when a word could not be written.
    virtual BOOL WriteDPRamBlock(int iFirst, int iCount, const int* piValues, BOOL bSend);
    // The transfer of one word to the board; the shadow is kept by WriteDPRam.
    virtual void WriteDPRamWord(int /*iIndex*/, int /*iValue*/) {}
    virtual void ClearNewData();
    virtual int SendDataToDsp(const void* /*pBuffer*/, int /*iBytes*/, int /*iKind*/) { return 0; }
    virtual void SendRawData(const void* /*pData*/, int /*iBytes*/) {}
    virtual void TestBusmaster() {}
    // 0 means DSP_RESPONSE_TIMEOUT_MS.
    virtual DWORD GetResponseTimeout() const { return 0; }
    virtual CString GetSettingsSection() const { return ""; }
    virtual BOOL IsSRIOSpeedIncorrect() { return FALSE; }
    virtual void Reboot() {}
    virtual int ToDspFixedPoint(float fValue) const = 0;
    virtual float FromDspFixedPoint(int iValue) const = 0;
    virtual CString GetVersionText() = 0;
    virtual double GetMaxLoopFrequency() const = 0;
    virtual double GetMaxSecondLoopFrequency() const = 0;
    virtual void SetCapabilities(DWORD dwFlags);
    virtual void ApplySettings() {}
    // The networked board resets and reconnects at the end of an acquisition; the others do nothing.
    virtual void ResetBoard() {}
    virtual void ReceiveAnalogCoefficients() {}
    virtual void WriteMailboxWord(int /*iValue*/) {}
    virtual int ReadMailboxWord() { return 0; }
    virtual void WriteMailboxWordNoAck(int /*iValue*/) {}
    // The words read into piValue, 0 when none was waiting.
    virtual int PollMailboxWord(int* /*piValue*/) { return 0; }
    // An action the host ordered of a simulated board, to which it writes nothing and whose echo
    // it does not wait for.
    virtual void TakeSimulatedAction(int /*iCode*/) {}

    // The bound of every wait on this board: GetResponseTimeout, or DSP_RESPONSE_TIMEOUT_MS.
    DWORD GetResponseBound() const;

    // A value equal to the shadow word is not written again, not even with bSend. FALSE for an
    // index outside the shadow or when the transfer lock could not be taken.
    BOOL WriteDPRam(int iIndex, int iValue, BOOL bSend);
    // The shadow word, 0 for an index outside it; the board is never asked.
    void ReadDPRam(int iIndex, int* piValue) const;
    void ReadDPRam(int iIndex, float* pfValue) const;

    // The mailbox of single words, under mutex 4. FALSE or 0 when the lock could not be taken.
    BOOL WriteMailbox(int iValue);
    int ReadMailbox();
    int PollMailbox(int* piValue);

    // One complete block from the board's receiving thread. A block that does not hold what its
    // header and kind promise is dropped with a log line.
    void OnDataBlock(DspDataBlock block);
    BOOL HasNewData();
    // A copy of the oldest block's payload when that block is of iKind (its length in *piCount);
    // null otherwise, leaving the block queued and emptying *parrHeader. With bWait an empty queue
    // is waited for within GetResponseBound, or until pThread is told to stop. A block that no
    // reader takes within that bound is dropped with a log line.
    std::unique_ptr<int[]> GetNewData(int* piCount, CArray<int>* parrHeader, BOOL bWait, int iKind,
                                      CCommonThread* pThread = nullptr);
    // FALSE when the queue is empty.
    BOOL GetFirstHeader(CArray<int>* parrHeader);
    // FALSE also for an empty queue.
    BOOL IsNextBlockKindZero();
    // The queue length above which the board is asked to hold further blocks back.
    int GetMaxQueuedBlocks() const;

    // Joining the parts of a multi-part block, under mutex 1. A new buffer replaces an unfinished one.
    BOOL CreateBlockAssembly(int iWords);
    BOOL HasBlockAssembly();
    // Copies a part into the buffer: at iOffset 0 its first DSP_BLOCK_HEADER_WORDS words are the
    // header (to the buffer's start) and the payload goes to word 31 + iPartIndex x iPartSize;
    // otherwise all iCount words go to word iOffset + iPartIndex x iPartSize. FALSE, with a log
    // line and nothing copied, when the part does not fit the buffer.
    BOOL CopyBlockPart(int iOffset, const int* piPart, int iPartIndex, int iPartSize, int iCount);
    // The buffer, which the board then hands to OnDataBlock; empty when there is none.
    DspDataBlock TakeBlockAssembly();

    // Pushes bytes into the board's receive buffer and waits for the board to take them; with
    // bStopThread a busy DSP thread is held idle meanwhile and then given its action back. FALSE,
    // with nothing sent, when that thread did not stop.
    BOOL SendDataBlockToDsp(const void* pData, int iBytes, BOOL bStopThread);
    // Sets an output to a value of its current unit, held within the converter's range. FALSE, with
    // nothing sent, without a mailbox, for a channel without a data stream, or when the board did
    // not take it.
    BOOL SetDACValue(const CChannel* pChannel, double lfValue, BOOL bStopThread);
    // Sends the main channel viewer's acquisition points, in DAC units (X high, Y low 16 bits of a
    // word after their count), and has the board read them. TRUE, with nothing sent, when there
    // are none; FALSE when the board did not take them.
    BOOL SendAcquisitionPoints();
    // Waits for a block of general data and makes it a one-line curve in DAC units over X from
    // lfX0 to lfX1. Null when no block came or it held fewer than iCount words (logged).
    std::unique_ptr<CCurve> CurveFromDspBlock(int iChannel, double lfX0, double lfX1, int iCount,
                                              const CString& title);
    BOOL SendScanShape();
    BOOL SetScanShape(int iShape);
    int GetScanShape() const { return m_iScanShape; }
    // Stored; the board is told once the input channels can name the channel's number.
    void SetMockImageChannel(const CString& name);
    CString GetMockImageChannel() const;
    BOOL SetOffsetCorrection(BOOL bOn);
    BOOL SetGainCorrection(BOOL bOn);
    BOOL GetOffsetCorrection() const { return m_bOffsetCorrection; }
    BOOL GetGainCorrection() const { return m_bGainCorrection; }
    BOOL IsGainCorrectionActive() const;

    // Input offsets: zero until measured or set. FALSE when no full read of the channels came.
    BOOL MeasureInputOffsets();
    void SetOffset(int i, int iValue);
    int GetOffset(int i) const;
    // Burns the offsets into the board's flash, with the DSP thread held idle until the offset
    // correction is applied again; refused (FALSE, log line) while any of them was neither
    // measured nor set.
    BOOL SendOffsetsToDsp();

    // The channel offset words (0 for a channel outside 0 .. 127, which is not stored).
    void SetChannelOffset(int iChannel, int iWord);
    int GetChannelOffset(int iChannel) const;
    // Waits for DO_NOTHING, sends the 128 words and has the board take them; the offset
    // correction is applied again. FALSE without a mailbox or when the board did not take them.
    BOOL SendChannelOffsets();

    // The boot handshake of a board whose firmware runs: the signs of the active piezo's Z
    // calibrations, the head's kind and approach code go out, the capability word comes back.
    void SendHeadConfiguration();

    // Pauses the board and tells it to stop, waiting within the bound when the board reports it.
    BOOL TerminateDsp();

    void SetOffsetDAC(int x, int y);
    CPoint GetScanOffsetDAC(BOOL bUseStored) const;
    double GetSamplingFrequency() const { return m_lfSamplingFrequency; }
    BOOL IsDSPTerminated() const { return m_bDSPTerminated; }
    void SetDSPTerminated(BOOL bTerminated) { m_bDSPTerminated = bTerminated != FALSE; }
    int GetTarget() const { return m_iTarget; }
    void ResetBlockTransfer();
    CString GetModelName() const;
    BOOL DspHasMockImageSupport() const { return m_bDspHasMockImageSupport; }
    BOOL IsDebugEnabledInDSP() const { return m_bDebugEnabledInDSP; }
    BOOL IsBigEndian() const { return m_bBigEndian; }
    CDspDebugger* GetDspDebugger() const { return m_pDspDebugger.get(); }

    static double GetDACUnitsPerVolt();
    static double GetVoltsPerDACUnit();
    static double GetDACRangeVolts();
    static double GetHVUnitsPerVolt();
    static double GetVoltsPerHVUnit();

    // Points per scan line, the line THREAD_DO_POINT goes to and the Z offset of the last line.
    std::atomic<int> m_iNumPoints{0};
    std::atomic<int> m_iNumPointScanLine{0};
    std::atomic<int> m_iZOffsetDAC{0};

protected:
    // A word that the board wrote (the echo, results): kept in the shadow, never sent back.
    void SetShadowWord(int iIndex, int iValue);
    // What a read of the word gives, from the value the shadow holds: a board whose words change
    // without a write (a state it polls) answers here.
    virtual int AnswerRead(int /*iIndex*/, int iShadow) const { return iShadow; }
    // The correction flags into the board's section, as its destructor leaves them.
    void SaveCorrectionSettings();

    std::atomic<int> m_iMessageBlockID{0};
    std::atomic<int> m_iPacketSize{0};
    std::atomic<int> m_iTarget{0};
    std::atomic<double> m_lfSamplingFrequency{1.0};
    std::atomic<bool> m_bBigEndian{true};
    std::atomic<bool> m_bDebugEnabledInDSP{false};
    std::atomic<bool> m_bDspHasMockImageSupport{false};
    std::atomic<bool> m_bDSPTerminated{true};

private:
    // Under mutex 0.
    void EnqueueDataBlock(DspDataBlock&& block);
    void PopDataBlock();
    void DropUntakenBlock(int iKind);
    void SetHostBusy(bool bBusy);
    BOOL CheckDataBlock(const DspDataBlock& block) const;
    void OnDspEvent(const int* piRecord);
    void OnFrameDataBlock(const DspDataBlock& block);
    void SaveJumpingDebugPoints(const DspDataBlock& block);

    std::atomic<int> m_pntOffsetDACX{0};
    std::atomic<int> m_pntOffsetDACY{0};
    std::atomic<bool> m_bOffsetCorrection{false};
    std::atomic<bool> m_bGainCorrection{false};
    std::unique_ptr<CDspDebugger> m_pDspDebugger;
    std::atomic<int> m_iScanShape{DSP_SCAN_SHAPE_TRIANGLE};
    CString m_strMockImageChannel;
    std::atomic<DWORD> m_dwCapabilities{0};
    // Under mutex 1.
    DspDataBlock m_arrBlockAssembly;
    bool m_bBlockAssembly = false;
    std::array<std::atomic<int>, DSP_DPRAM_WORDS> m_tiDPRam{};
    // Under mutex 0: payloads and their headers, oldest first, and when the oldest became first.
    std::deque<std::vector<int>> m_arrpiNewData;
    std::deque<std::vector<int>> m_arrpiNewDataHeader;
    ULONGLONG m_ulFirstBlockSince = 0;
    std::array<std::atomic<int>, DSP_INPUT_OFFSETS> m_tiOffsets{};
    std::array<std::atomic<int>, DSP_CHANNEL_OFFSETS> m_tiChannelOffsets{};
    // One bit per offset that was measured or set.
    std::atomic<DWORD> m_dwOffsetsKnown{0};
};

// Waits for a block of iKind on the frame's board and copies up to iCount payload words into
// piDest. TRUE when such a block with at least one word came.
BOOL ReadDspDataBlock(int* piDest, int iCount, int iKind, CCommonThread* pThread);
// The offsets measurement the acquisition document makes once when it is created.
BOOL MeasureInputOffsets();
