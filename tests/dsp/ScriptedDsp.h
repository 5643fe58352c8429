#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "dsp/Dsp.h"
#include "foundation/CommonThread.h"
#include "platform/win/CriticalSection.h"
#include "platform/win/KernelObject.h"

// A board for tests: it plays a script on a thread of its own, as a real board's receiving
// thread would. Every DPRAM word the host sends is recorded. When the host writes an action code
// into word 0 the board answers by its response for that code: the echo (word 1) after a delay,
// or never, followed by data blocks, each after its own delay. Blocks can also be sent at any
// time. Blocks reach the host through OnDataBlock, whole or in parts through the block assembly,
// exactly as the networked board delivers them, and while the host's busy flag (int parameter 57)
// is 1 the board holds further blocks back.
//
// Typical use:
//   CScriptedDsp board;                       // generation 4: a real board for the mailbox
//   board.Open(); SetDsp(&board); SetDPRam(&dpram); SetMicro(&micro);
//   board.SetResponse({DO_SCANXY, true, 0, {{CScriptedDsp::MakeLineBlock(layout), 5}}});
//   ... the code under test ...
//   board.WaitUntil([&] { return board.GetDeliveredBlocks() == 1; }, 5000);
class CScriptedDsp : public CDsp
{
public:
    struct Options_t
    {
        int iGeneration = DSP_MODEL_C6678;
        bool bIsC6678 = false;
        // An M6x board takes a data buffer after the word-2 hand-shake: it writes -1 into word 2
        // when told DO_SEND_DATA_BUFFER, unless it is deaf.
        bool bIsM6x = false;
        bool bAnswersHandshake = true;
        // The board's response time-out, the bound of every wait on it.
        DWORD dwResponseTimeoutMs = 5000;
        // The echo delay of codes without a response of their own.
        DWORD dwDefaultEchoDelayMs = 0;
        bool bHonourHostBusy = true;
        bool bWaitsForTermination = false;
        CString strSettingsSection;
        double lfSamplingFrequency = 1.0;
    };

    // A block sent dwDelayMs after the item before it; with iParts > 1 it travels in that many
    // parts of equal payload through the block assembly.
    struct ScriptedBlock_t
    {
        DspDataBlock block;
        DWORD dwDelayMs = 0;
        int iParts = 1;
    };

    // What the board does when the host writes iAction into word 0.
    struct ScriptedResponse_t
    {
        int iAction = DO_NOTHING;
        bool bEcho = true;
        DWORD dwEchoDelayMs = 0;
        std::vector<ScriptedBlock_t> arrBlocks;
    };

    // Header words of a scan line block and the synthetic surface it samples.
    struct LineBlockLayout_t
    {
        int iPoints = 64;
        // Channels per point; iPoints x iChannels must be even (two samples per word).
        int iChannels = 2;
        int iLine = 0;
        bool bBackward = true;
        // 2: a trace line followed by its retrace line.
        int iLines = 1;
        int iDirection = 1;
        int iOffsetX = 0;
        int iOffsetY = 0;
        int iZOffset = 0;
    };
    // A step a host's word write sets off: a block, or (iWordIndex 0 or more) a word the board
    // writes, each dwDelayMs after the step before it.
    struct ScriptedStep_t
    {
        DspDataBlock block;
        DWORD dwDelayMs = 0;
        int iWordIndex = -1;
        int iWordValue = 0;
        // The curve of a curve run the step belongs to; -1 none.
        int iCurve = -1;
    };

    // The sample of a channel at a point of a curve ramp of iPoints points.
    using CurveSampleFunction =
        std::function<short(int iChannel, int iCurve, int iPoint, int iPoints, bool bForward)>;
    // How the board answers a curve run (DO_ACQUIRE_CURVES): it echoes the action, answers the
    // host's -1 in word 2 with 0, and once the host writes 1 there plays, curve after curve, the
    // initial state, the forward block, per IV curve its forward and backward blocks and its
    // count, table words 1 and 2 (the points of both ramps) and the backward block. The variants
    // are a deaf board, one without the hand-shake, a slow one, a short block and surplus words.
    struct CurveRunScript_t
    {
        int iCurves = 3;
        int iPoints = 16;
        bool bBackward = true;
        int iIVsPerPoint = 0;
        int iIVPoints = 0;
        // The count of every IV curve; -1 all its points.
        int iIVCount = -1;
        bool bEcho = true;
        bool bHandshake = true;
        // Before every block.
        DWORD dwBlockDelayMs = 0;
        // This curve's forward block one word short.
        int iShortCurve = -1;
        // Words beyond the points of every curve block.
        int iSurplusWords = 0;
        // Only the first curves the block's word 6 asks for are played (of iCurves at most), as
        // the firmware counts them.
        bool bCurvesOfTheBlock = false;
    };

    // The sample of a channel at a point of a line.
    using SurfaceFunction =
        std::function<short(int iChannel, int iLine, int iPoint, bool bForward, bool bRetrace)>;

    CScriptedDsp();
    explicit CScriptedDsp(const Options_t& options);
    ~CScriptedDsp() override;

    // The script. A response replaces the earlier one for its code.
    void SetResponse(const ScriptedResponse_t& response);
    void SetNoEcho(int iAction);
    void SendBlock(const DspDataBlock& block, DWORD dwDelayMs = 0, int iParts = 1);
    // Parts with their own headers (words 3, 26, 27 and 28), assembled as the networked board does.
    void SendParts(std::vector<DspDataBlock> arrParts, DWORD dwDelayMs = 0);
    void SendDebugMessage(int iType, std::vector<int> arrWords, DWORD dwDelayMs = 0);
    // A word the board writes itself (a state of its firmware), dwDelayMs after the item before it.
    void SendWord(int iIndex, int iValue, DWORD dwDelayMs = 0);
    // Each time the host writes iValue into word iIndex, the board writes iAnswer there
    // dwDelayMs later; without an answer the word stays as the host wrote it.
    void SetWordAnswer(int iIndex, int iValue, int iAnswer, DWORD dwDelayMs);
    // Each time the host writes iValue into word iIndex, the board plays the steps.
    void SetWordScript(int iIndex, int iValue, const std::vector<ScriptedStep_t>& arrSteps);
    void ScriptCurveRun(const CurveRunScript_t& script,
                        const CurveSampleFunction& samples = SyntheticForceCurve);
    // Words ReadMailboxWord gives, in order; 0 once they are used up.
    void QueueMailboxWords(const std::vector<int>& arrWords);
    // With no queued word left, ReadMailboxWord gives back the last word written, except the
    // echoes numbered in arrWrong (0 the first echo), which come back with every bit flipped.
    void EchoMailbox(const std::vector<int>& arrWrong);

    // Waits for the board's progress until the condition holds; FALSE when it did not within the bound.
    BOOL WaitUntil(const std::function<bool()>& condition, DWORD dwBoundMs);
    BOOL WaitUntilDelivered(DWORD dwBoundMs);

    // What the host did: the DPRAM words it sent, in order, and its mailbox writes and raw data.
    std::vector<std::pair<int, int>> GetTransfers() const;
    void ClearTransfers();
    // How many times the host sent this value to this word.
    int CountTransfers(int iIndex, int iValue) const;
    // The position of the first transfer of this word and value; -1 when none.
    int FindTransfer(int iIndex, int iValue) const;
    std::vector<int> GetMailboxWrites() const;
    std::vector<BYTE> GetRawData() const;
    // The bytes of every SendDataToDsp, one buffer a call.
    std::vector<std::vector<BYTE>> GetSentData() const;
    int GetDeliveredBlocks() const { return m_iDeliveredBlocks; }
    // The firmware's digital output word: DO_SET_DIGITAL_SIGNAL takes it from int parameter 1,
    // DO_GET_DIGITAL_SIGNAL gives it back there.
    int GetDigitalOutputs() const { return m_iDigitalOutputs; }
    void SetDigitalOutputs(int iWord) { m_iDigitalOutputs = iWord; }
    // The head's limit switches (one bit each), which DO_GET_DIGITAL_SIGNAL gives in int parameter 0.
    void SetLimitSwitches(int iBits) { m_iLimitSwitches = iBits; }
    bool IsHoldingBack() const { return m_bHoldingBack; }

    // A block of a kind with this payload; header word 3 is the payload length.
    static DspDataBlock MakeBlock(int iKind, const std::vector<int>& arrPayload);
    static DspDataBlock MakeEventBlock(int iType, const std::vector<int>& arrArguments);
    // Samples are 16-bit, point after point with the channels of a point together, two to a word
    // in the host's memory order; each direction holds its points in column order.
    static DspDataBlock MakeLineBlock(const LineBlockLayout_t& layout,
                                      const SurfaceFunction& surface = SyntheticSurface);
    // The sample of a spectroscopy-imaging point: iRampPoint -1 its topography, else ramp point
    // iRampPoint of curve iCurve, forward or backward ramp.
    using SpectroscopySampleFunction = std::function<short(int iLine, int iPoint, bool bForwardLine,
                                                           int iCurve, int iRampPoint, bool bForwardRamp)>;
    // A spectroscopy-imaging line block (header word 16 = 2): per point the topography sample,
    // then iRampForward samples of each of the iCurves curves and, with iRampBackward > 0, their
    // backward ramps; each point padded to an even count of samples.
    static DspDataBlock MakeSpectroscopyLineBlock(const LineBlockLayout_t& layout, int iCurves,
                                                  int iRampForward, int iRampBackward,
                                                  const SpectroscopySampleFunction& samples);
    // A curve block: 12 channel pairs one after the other, one word per point of a pair, its
    // first channel in the low half.
    static std::vector<int> MakeCurvePayload(int iCurve, int iPoints, bool bForward,
                                             const CurveSampleFunction& samples = SyntheticForceCurve);
    // The 4 words of curve i's initial state: X, Y, Z and bias in DAC units.
    static std::vector<int> CurveInitialState(int iCurve);
    // Channel 0 is a force-distance curve: flat out of contact, the contact slope over the last
    // 40 percent of the ramp, and on the way back an adhesion dip below zero before the tip comes
    // free; every other channel a ramp of its own, negative on the way back.
    static short SyntheticForceCurve(int iChannel, int iCurve, int iPoint, int iPoints, bool bForward);
    // A landscape of waves and a slope that differs per channel, direction and retrace.
    static short SyntheticSurface(int iChannel, int iLine, int iPoint, bool bForward, bool bRetrace);

    bool IsC6678() const override { return m_options.bIsC6678; }
    bool IsM6x() const override { return m_options.bIsM6x; }
    // Recorded; the bytes are the result.
    int SendDataToDsp(const void* pBuffer, int iBytes, int iKind) override;
    bool WaitsForTermination() const override { return m_options.bWaitsForTermination; }
    int GetDPRamSize() const override { return DSP_DPRAM_WORDS; }
    int GetBoardGeneration() const override { return m_options.iGeneration; }
    void WriteDPRamWord(int iIndex, int iValue) override;
    void SendRawData(const void* pData, int iBytes) override;
    DWORD GetResponseTimeout() const override { return m_options.dwResponseTimeoutMs; }
    CString GetSettingsSection() const override { return m_options.strSettingsSection; }
    int ToDspFixedPoint(float fValue) const override { return static_cast<int>(fValue * 256.0f); }
    float FromDspFixedPoint(int iValue) const override { return static_cast<float>(iValue) / 256.0f; }
    CString GetVersionText() override { return "Scripted"; }
    double GetMaxLoopFrequency() const override { return 100000.0; }
    double GetMaxSecondLoopFrequency() const override { return 20000.0; }
    void WriteMailboxWord(int iValue) override;
    int ReadMailboxWord() override;
    int PollMailboxWord(int* piValue) override;

private:
    enum eItemKind
    {
        ITEM_ECHO,
        ITEM_BLOCK,
        ITEM_PARTS,
        ITEM_DEBUG,
        ITEM_WORD
    };
    struct WordAnswer_t
    {
        int iAnswer = 0;
        DWORD dwDelayMs = 0;
    };
    struct Item_t
    {
        eItemKind eKind = ITEM_ECHO;
        ULONGLONG ulDue = 0;
        int iValue = 0;
        int iIndex = 0;
        std::vector<DspDataBlock> arrBlocks;
    };

    static UINT ThreadProc(CCommonThread* pThread);
    static Item_t MakeBlockItem(const DspDataBlock& block, int iParts);
    // Under m_csScript; the due time of the last item, or now when it is later.
    ULONGLONG NextDue(DWORD dwDelayMs) const;
    void Schedule(Item_t&& item);
    void Deliver(Item_t& item);
    void DeliverParts(const std::vector<DspDataBlock>& arrParts);
    void Signal();
    bool IsHostBusy() const;

    Options_t m_options;
    mutable CRITICAL_SECTION m_csScript;
    std::map<int, ScriptedResponse_t> m_mapResponses;
    std::map<std::pair<int, int>, WordAnswer_t> m_mapWordAnswers;
    std::map<std::pair<int, int>, std::vector<ScriptedStep_t>> m_mapWordScripts;
    // The DPRAM word whose last value bounds the curves a word script plays; -1 none.
    int m_iCurveCountWord = -1;
    std::atomic<int> m_iDigitalOutputs{0};
    // -1: no switches, parameter 0 left as the host wrote it.
    std::atomic<int> m_iLimitSwitches{-1};
    std::vector<Item_t> m_arrItems;
    std::vector<std::pair<int, int>> m_arrTransfers;
    std::vector<int> m_arrMailboxWrites;
    std::vector<int> m_arrMailboxReads;
    bool m_bMailboxEcho = false;
    std::vector<int> m_arrWrongEchoes;
    int m_iEchoes = 0;
    std::vector<BYTE> m_arrRawData;
    std::vector<std::vector<BYTE>> m_arrSentData;
    std::atomic<int> m_iDeliveredBlocks{0};
    std::atomic<bool> m_bHoldingBack{false};
    std::atomic<int> m_iDelivering{0};
    HANDLE m_hWake = nullptr;
    HANDLE m_hProgress = nullptr;
    CCommonThread m_thread;
};
