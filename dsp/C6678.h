#pragma once

#include <array>
#include <atomic>
#include <memory>

#include "dsp/C6678Firmware.h"
#include "dsp/Dsp.h"
#include "foundation/ObjectWithMutex.h"
#include "platform/win/Sockets.h"

class CC6678DataThread;
class CC6678DebugThread;
class CC6678DPRamThread;
class CC6678UARTThread;
class CCurve;
class CProgressInterface;

// The ADC and DAC transfer modes of the board.
enum _eC6678TransferMode
{
    C6678_TRANSFER_EMIF = 0,
    C6678_TRANSFER_EMIF_EDMA = 1,
    C6678_TRANSFER_SRIO = 2
};

inline constexpr int C6678_LPF_CHANNELS = 16;
inline constexpr int C6678_ANALOG_COEFFICIENTS = 64;

// The networked multi-core board ("Harvinex"): eight TCP connections, one per kind of traffic,
// and a control service that resets the board and tells its boot state. Its boot loader fetches
// the program from the application's firmware server; four receiving threads take what the board
// pushes. Each socket is used under its own socket mutex, taken inside the board object's
// mutexes and never two at a time. Every receive is bounded; a connection that closes marks the
// board lost, after which nothing is read from it any more and the callers' waits fail.
class CC6678 : public CDsp
{
public:
    CC6678();
    ~CC6678() override;

    bool IsC6678() const override { return true; }
    int GetDPRamSize() const override { return DSP_DPRAM_WORDS; }
    int GetDataBlockSize() const override { return 512; }
    double GetSecondInterruptFrequency() const override;
    void UpdateSamplingFrequency() override;
    int GetBoardGeneration() const override { return DSP_MODEL_C6678; }
    int Open() override;
    BOOL IsBoardReady() override { return HasFeedbackLoopsFlag() ? FALSE : TRUE; }
    void WriteDPRamWord(int iIndex, int iValue) override;
    int SendDataToDsp(const void* pBuffer, int iBytes, int iKind) override;
    void SendRawData(const void* pData, int iBytes) override;
    DWORD GetResponseTimeout() const override { return 30000; }
    CString GetSettingsSection() const override { return "C6678 Settings"; }
    BOOL IsSRIOSpeedIncorrect() override;
    void Reboot() override;
    int ToDspFixedPoint(float fValue) const override;
    float FromDspFixedPoint(int iValue) const override;
    CString GetVersionText() override;
    double GetMaxLoopFrequency() const override { return 333333.3333333333; }
    double GetMaxSecondLoopFrequency() const override { return 150000.0; }
    void SetCapabilities(DWORD dwFlags) override;
    void ApplySettings() override;
    void ReceiveAnalogCoefficients() override;
    void WriteMailboxWord(int iValue) override;
    int ReadMailboxWord() override;
    void WriteMailboxWordNoAck(int iValue) override;
    int PollMailboxWord(int* piValue) override;
    // A mailbox word under the board object's mailbox lock, FALSE (and *piValue 0) when none came.
    BOOL ReadMailboxChecked(int* piValue);

    // -1 for an index outside 0..7.
    SOCKET GetSocket(int iIndex) const;
    BOOL WaitSocketMutex(int i);
    void ReleaseSocketMutex(int i);
    // Indices 1024 and above, and negative ones, are ignored.
    void SetDPRamShadowWord(int iIndex, int iValue);
    // Joins one part of a block (its header and payload, iCount words) to the block assembly;
    // hands a complete block that is to be delivered to OnDataBlock.
    void AssembleDataBlock(const int* piPart, int iCount);
    bool UARTWrite(const void* pBytes, int iLength);
    int UARTRead(void* pBuffer, int iMaximum);

    int ConnectSockets();
    bool SendResetCommand();
    bool QueryBootState(int* piState, const CString& digest);

    // A connection that the board closed or broke: logged once, the board is lost from then on.
    void OnConnectionLost(int iSocket);
    bool IsLost() const { return m_bLost; }
    // The bound of every receive from the board.
    DWORD GetReceiveBound() const { return m_dwReceiveBound; }
    // Exactly iLength bytes within the receive bound: iLength, else 0 (closed, logged as lost) or
    // -1 (an error or no bytes within the bound); what came stays in the buffer.
    int Receive(int iSocket, void* pBuffer, int iLength);
    bool Send(int iSocket, const void* pBuffer, int iLength);
    // Bytes wait on the socket (a closed connection counts: its read tells).
    bool IsReadable(int iSocket, int iMilliseconds) const;

    // Low-pass filters.
    void SetLowPassFilters(const unsigned short* pusInputCoefficients, const bool* pbInputEnabled,
                           const unsigned short* pusOutputCoefficients, const bool* pbOutputEnabled);
    bool IsLowPassEnabled(bool bInput, int iIndex) const;
    unsigned short GetLowPassCoefficient(bool bInput, int iIndex) const;
    double GetInputLowPassCutoff(int iIndex) const;
    double GetOutputLowPassCutoff(int iIndex) const;
    void LoadLowPassSettings();
    void SaveLowPassSettings();
    // The 32 words of the filter table: the coefficient of an enabled filter, 65535 otherwise.
    void BuildLowPassTable(unsigned short* pusTable) const;

    void SendAnalogCoefficients();
    void SetADCDACTransfer();
    void SetADCTransferMode(int iMode);
    void SetDACTransferMode(int iMode);
    int GetADCTransferMode() const { return m_iADCTransferMode; }
    int GetDACTransferMode() const { return m_iDACTransferMode; }
    void SetInterruptPeriods(int iMain, int iSecond);
    int GetMainInterruptPeriod() const { return m_iMainInterruptPeriod; }
    int GetSecondInterruptPeriod() const { return m_iSecondInterruptPeriod; }
    void SetBoardDelayCycles(int iCycles);
    int EmifRead16(int iAddress);
    // Source 0 and 1 the lock-ins, 2 an analog input. Null when no block came.
    CCurve* AcquireStreamerCurve(int iDecimation, int iSource, int iInputChannel, CCommonThread* pThread);
    // The firmware update from "TAD.mcs" of the DSP folder, with its questions and messages.
    void UpdateFirmware();

    bool HasFreeDemodulatorIndex() const { return m_bFreeDemodulatorIndex; }
    bool HasFeedbackLoopsFlag() const { return m_bFeedbackLoopsFlag; }
    bool HasTiltSupport() const { return m_bTiltSupport; }
    bool HasExternalScanSupport() const { return m_bExternalScanSupport; }
    bool HasAuxiliaryOffsetSupport() const { return m_bAuxiliaryOffsetSupport; }
    bool IsGainCorrectionAllowed() const { return m_bGainCorrectionAllowed; }
    bool HasLowPassFilters() const { return m_bLowPassFilters; }
    const std::array<WORD, 4>& GetVersionWords() const { return m_ausVersion; }
    int GetSRIOSpeed() const { return m_iSRIOSpeed; }

private:
    // Under socket mutex 1: the value of the first board message that asks for an answer.
    bool ReceiveMailboxWord(int* piValue);
    bool ReadMailboxWordChecked(int* piValue);
    // Boot steps of Open after the connections.
    int RunBootDialogue();
    // False when a word of the board failed to come.
    bool ExchangeVersionAndModes();
    // False when the board was lost on the way.
    bool WriteFirmwareDigest(const CString& digest);
    void StopThreads();
    bool SendFirmwareChunk(const std::vector<BYTE>& arrChunk);
    void WaitForSendDataBufferEcho();

    CObjectWithMutex m_socketMutexes;
    std::array<SOCKET, C6678_SOCKETS> m_arrSockets;
    std::unique_ptr<CC6678DPRamThread> m_pDPRamThread;
    std::unique_ptr<CC6678DataThread> m_pDataThread;
    std::unique_ptr<CC6678DebugThread> m_pDebugThread;
    std::unique_ptr<CC6678UARTThread> m_pUARTThread;
    std::array<bool, C6678_LPF_CHANNELS> m_abInputLPFEnabled{};
    std::array<bool, C6678_LPF_CHANNELS> m_abOutputLPFEnabled{};
    std::array<unsigned short, C6678_LPF_CHANNELS> m_ausInputLPFCoefficient{};
    std::array<unsigned short, C6678_LPF_CHANNELS> m_ausOutputLPFCoefficient{};
    std::atomic<int> m_iADCTransferMode{C6678_TRANSFER_EMIF};
    std::atomic<int> m_iDACTransferMode{C6678_TRANSFER_EMIF};
    std::atomic<int> m_iMainInterruptPeriod{7};
    std::atomic<int> m_iSecondInterruptPeriod{7};
    std::atomic<bool> m_bFreeDemodulatorIndex{false};
    std::atomic<bool> m_bFeedbackLoopsFlag{false};
    std::atomic<bool> m_bTiltSupport{false};
    std::atomic<bool> m_bExternalScanSupport{false};
    std::atomic<bool> m_bAuxiliaryOffsetSupport{false};
    std::atomic<bool> m_bGainCorrectionAllowed{false};
    std::atomic<bool> m_bLowPassFilters{false};
    std::array<WORD, 4> m_ausVersion{};
    std::atomic<int> m_iSRIOSpeed{0};
    std::atomic<bool> m_bLost{false};
    DWORD m_dwReceiveBound;
    // The block assembly of the part being received: words of it so far, and its N, P and k.
    int m_iAssembledWords = 0;
    int m_iPartWords = 0;
    int m_iParts = 0;
    int m_iPartIndex = 0;
};
