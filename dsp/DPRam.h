#pragma once

#include <atomic>

#include "platform/win/String.h"
#include "platform/win/Types.h"

// The host side of the action mailbox in the board's dual-port memory: an action code goes into
// word 0, usually after its parameters, and the board copies the code it has taken into word 1.
// It owns no memory: every call works on the DPRAM shadow of the board object (GetDsp); without
// one every write is dropped and every read gives 0.
class CDPRam
{
public:
    CDPRam() = default;
    // Leaves the board idle (DO_NOTHING) when a board object exists.
    virtual ~CDPRam();
    CDPRam(const CDPRam&) = delete;
    CDPRam& operator=(const CDPRam&) = delete;

    // Writes the code into word 0 (nothing is transferred when word 0 holds it already).
    BOOL SetAction(int iCode);
    // Under the microscope object's mailbox lock, with a real board only: posts the code and
    // repeats it until the board echoes it, sleeping iMs between tries (a negative iMs sleeps
    // 1 ms, then 1 ms more each try up to 50 ms). An echoed DO_NOTHING drops every queued data
    // block. FALSE without a microscope object or a board object, or when the echo did not come
    // within the board's response bound (logged).
    BOOL SetActionAndWait(int iCode, int iMs);
    int GetDPRamAction() const;
    int GetDPRamActionAck() const;

    void SetDPRamWord2(int iValue);
    int GetDPRamWord2() const;
    void SetDPRamWord3(int iValue);
    int GetDPRamWord3() const;
    // Words 4 and 5 are the host's copies of the last queued block's header: never sent.
    float GetDPRamWord4() const;
    void SetDPRamWord4(float fValue);
    int GetWord5() const;
    void SetDPRamWord5(int iValue);
    // Without bSend the word is only kept, and the processor is yielded once.
    void SetDPRamWord6(int iValue, BOOL bSend);
    int GetDPRamWord6() const;
    // Any non-zero flag is sent as 1.
    void SetDPRamWord7(int iFlag);
    void SetDPRamWord8(int iValue);
    void SetControllerWords(float fA, float fB, float fC);

    // Int parameter i (word 100 + i); FALSE for i outside 0..302.
    BOOL SetDPRamParameter(int iValue, int i, BOOL bSend = TRUE);
    int GetDPRamParameter(int i) const;
    // Float parameter i (word 403 + i), sent; FALSE for i outside 0..75.
    BOOL SetDPRamArrayValue(float fValue, int i);
    float GetDPRamFloat(int i) const;
    BOOL SetDPRamFloatBlock(int iCount, const float* pfValues, int iFirst);
    // The table area from word 479, sent.
    BOOL SetDPRamTable(int iCount, const int* piValues);
    int GetDPRamTable(int i) const;

    // Pauses the board, has the DSP thread write every scan parameter and lets the board take
    // them (DO_DSP_SEND_PARAMS). FALSE without a DSP thread or when the board did not answer.
    BOOL SendAcquisitionParameters();

    // A board object exists and it is not the simulated one.
    static BOOL IsDspBoardPresent();

    void SetWorking(const CString& text, BOOL bFlag);
    void ClearWorking();
    BOOL IsWorking() const { return m_bWorking; }
    unsigned int GetLastAction() const { return m_ulAction; }

private:
    static int ReadWord(int iIndex);
    static float ReadFloatWord(int iIndex);
    static BOOL WriteWord(int iIndex, int iValue, BOOL bSend);

    std::atomic<bool> m_bWorking{false};
    std::atomic<unsigned int> m_ulAction{0};
};
