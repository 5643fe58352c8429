#pragma once

#include <atomic>

#include "dsp/Dsp.h"
#include "platform/kits/M62Library.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CProgressInterface;

// The older PCI board, model M6701, driven through its maker's library (platform/kits): it boots
// the board with "m6x.out", talks to the firmware through mailbox 0 and through interrupt words
// both ways, keeps the DPRAM shadow from the words the board pushes, reads the data blocks out of
// the ring in the card's memory window on the library's interrupt thread, and writes new analog
// firmware through a burner program. Every wait on the board is bounded.
class CM6x : public CDsp
{
public:
    CM6x() = default;
    ~CM6x() override;

    bool IsM6x() const override { return true; }
    int GetDPRamSize() const override { return 256; }
    int GetDataBlockSize() const override { return 256; }
    double GetSecondInterruptFrequency() const override;
    void UpdateSamplingFrequency() override;
    int GetBoardGeneration() const override { return DSP_MODEL_M6701; }
    // Analog firmware 30 or newer; otherwise the message says what to do.
    BOOL CheckFirmwareVersion(CString* pMessage = nullptr) override;
    int Open() override;
    // Under mutex 4: one short word, or the long form of two, then the firmware's 5 ms.
    void WriteDPRamWord(int iIndex, int iValue) override;
    void ClearNewData() override;
    // -1, with nothing sent, for bytes that do not fit the memory window.
    int SendDataToDsp(const void* pBuffer, int iBytes, int iKind) override;
    void SendRawData(const void* pData, int iBytes) override;
    void TestBusmaster() override;
    DWORD GetResponseTimeout() const override { return 30000; }
    CString GetSettingsSection() const override { return "M6701 Settings"; }
    int ToDspFixedPoint(float fValue) const override;
    float FromDspFixedPoint(int iValue) const override;
    CString GetVersionText() override;
    double GetMaxLoopFrequency() const override { return 100000.0; }
    double GetMaxSecondLoopFrequency() const override { return 20000.0; }
    // The mailbox words of the boot handshake; a word that does not pass within the response
    // bound is logged (and read as 0).
    void WriteMailboxWord(int iValue) override;
    int ReadMailboxWord() override;
    void WriteMailboxWordNoAck(int iValue) override;
    int PollMailboxWord(int* piValue) override;

    // Writes the analog firmware image name + ".exo" of the DSP folder through the burner, on a
    // board object made for the burn alone. Empty on success, otherwise the text to show.
    CString BurnAnalogFirmware(const CString& name, CProgressInterface* pProgress);
    // The library calls it on its thread for each interrupt of the board; it serves the frame's
    // board.
    static void OnHostInterrupt(int iUser);

    int GetAnalogFirmwareVersion() const { return m_iAnalogFirmwareVersion; }
    bool AreInterruptsInstalled() const { return m_bInterruptsInstalled; }

private:
    // The mode retry and the interrupt's installation, for the firmware or for the burner.
    int OpenWithModuleSetting(const CString& path, bool bBurner);
    int OpenAndBoot(const CString& path, int iMode, int iReloads);
    int OpenAndBootBurner(const CString& path, int iMode);
    int OpenBoardLibrary();
    int Boot(const CString& path, bool bRetry, bool bLoad);
    // Polls up to the handshake's count for iWanted (or iAlso when it is not 0); the word that
    // came, 0 when neither did.
    int PollForWord(int iWanted, int iAlso);
    void SendDefaultStartWords();
    void SendInterruptWord(DWORD dwWord);
    // Mailbox words within the response bound: without the lock, and under mutex 4.
    bool ReadMailboxWordChecked(int* piValue);
    bool ReadMailboxChecked(int* piValue);
    // The memory window while the board is open, null otherwise or when it holds fewer words.
    DWORD* GetWindow(long long llWords) const;
    bool CopyToWindow(const void* pData, int iBytes);
    // Waits (1 ms sleeps) within the response bound until DPRAM word 2 reads iValue.
    bool WaitForWord2(int iValue, const char* pszCaller);

    // On the interrupt thread, under mutexes 1, 0, 2 and 4.
    void ServeInterrupt();
    bool DecodeInterruptWord(DWORD dwWord);
    void ReadDebugBlock(DWORD dwWord);
    int TransferDataBlocks(int iTarget);

    std::atomic<bool> m_bInterruptsInstalled{false};
    std::atomic<const M62CardInfo_t*> m_pCardInfo{nullptr};
    // Only the interrupt thread uses these, under its mutexes.
    int m_iPendingDPRamIndex = -1;
    int m_iPendingDPRamValue = 0;
    std::atomic<int> m_iAnalogFirmwareVersion{12};
};
