#include "dsp/DPRam.h"

#include <bit>
#include <vector>

#include "dsp/Dsp.h"
#include "dsp/DspAccessors.h"
#include "dsp/DspHost.h"
#include "foundation/ActionNames.h"
#include "foundation/Logger.h"
#include "platform/win/Time.h"

namespace
{
// The longest sleep between two tries of a growing wait.
constexpr int MAX_GROWING_SLEEP_MS = 50;

CString ActionText(int iCode)
{
    CString name = GetDspActionName(iCode);
    if (name.IsEmpty())
        name.Format("%d", iCode);
    return name;
}
} // namespace

CDPRam::~CDPRam()
{
    if (GetDsp())
        SetActionAndWait(DO_NOTHING, 5);
}

BOOL CDPRam::SetAction(int iCode)
{
    CDsp* pDsp = GetDsp();
    if (!pDsp)
        return FALSE;
    int iCurrent = 0;
    pDsp->ReadDPRam(DPRAM_WORD_ACTION, &iCurrent);
    if (iCurrent != iCode)
    {
        LogMessage("[CDPRam::SetAction] %s", ActionText(iCode).GetString());
        m_ulAction = static_cast<unsigned int>(iCode);
    }
    const BOOL bWritten = pDsp->WriteDPRam(DPRAM_WORD_ACTION, iCode, TRUE);
    // Outside the write's hold: the simulated board's answer may queue a data block.
    if (bWritten && iCurrent != iCode && pDsp->GetBoardGeneration() == DSP_MODEL_SIMULATION)
        pDsp->TakeSimulatedAction(iCode);
    return bWritten;
}

BOOL CDPRam::SetActionAndWait(int iCode, int iMs)
{
    CDspHost& host = GetDspHost();
    if (!host.LockActions("CDPRam::SetActionAndWait"))
        return FALSE;
    BOOL bResult = TRUE;
    CDsp* pDsp = GetDsp();
    if (!pDsp)
        bResult = FALSE;
    else if (pDsp->GetBoardGeneration() == DSP_MODEL_SIMULATION)
    {
        pDsp->TakeSimulatedAction(iCode);
        if (iCode == DO_NOTHING)
            pDsp->ClearNewData();
    }
    else
    {
        const DWORD dwBound = pDsp->GetResponseBound();
        const ULONGLONG ulStart = GetTickCount64();
        DWORD dwSleep = iMs >= 0 ? static_cast<DWORD>(iMs) : 1;
        SetAction(iCode);
        while (GetDPRamActionAck() != iCode)
        {
            if (GetTickCount64() - ulStart >= dwBound)
            {
                LogMessage("[CDPRam::SetActionAndWait] The board did not echo %s within %u ms",
                           ActionText(iCode).GetString(), static_cast<unsigned>(dwBound));
                bResult = FALSE;
                break;
            }
            SetAction(iCode);
            Sleep(dwSleep);
            if (iMs < 0 && dwSleep < MAX_GROWING_SLEEP_MS)
                ++dwSleep;
        }
        // What the board queued for the previous action is of no use any more.
        if (bResult && iCode == DO_NOTHING)
            pDsp->ClearNewData();
    }
    host.UnlockActions();
    return bResult;
}

int CDPRam::GetDPRamAction() const
{
    return ReadWord(DPRAM_WORD_ACTION);
}

int CDPRam::GetDPRamActionAck() const
{
    return ReadWord(DPRAM_WORD_ACTION_ACK);
}

void CDPRam::SetDPRamWord2(int iValue)
{
    WriteWord(DPRAM_WORD_TRANSFER, iValue, TRUE);
}

int CDPRam::GetDPRamWord2() const
{
    return ReadWord(DPRAM_WORD_TRANSFER);
}

void CDPRam::SetDPRamWord3(int iValue)
{
    WriteWord(DPRAM_WORD_GENERAL, iValue, TRUE);
}

int CDPRam::GetDPRamWord3() const
{
    return ReadWord(DPRAM_WORD_GENERAL);
}

float CDPRam::GetDPRamWord4() const
{
    return ReadFloatWord(DPRAM_WORD_BLOCK_FLOAT);
}

void CDPRam::SetDPRamWord4(float fValue)
{
    WriteWord(DPRAM_WORD_BLOCK_FLOAT, std::bit_cast<int>(fValue), FALSE);
}

int CDPRam::GetWord5() const
{
    return ReadWord(DPRAM_WORD_BLOCK_INT);
}

void CDPRam::SetDPRamWord5(int iValue)
{
    WriteWord(DPRAM_WORD_BLOCK_INT, iValue, FALSE);
}

void CDPRam::SetDPRamWord6(int iValue, BOOL bSend)
{
    WriteWord(DPRAM_WORD_SCAN, iValue, bSend);
    if (!bSend)
        Sleep(0);
}

int CDPRam::GetDPRamWord6() const
{
    return ReadWord(DPRAM_WORD_SCAN);
}

void CDPRam::SetDPRamWord7(int iFlag)
{
    WriteWord(DPRAM_WORD_SCAN_PARAMETERS_ON, iFlag ? 1 : 0, TRUE);
}

void CDPRam::SetDPRamWord8(int iValue)
{
    WriteWord(DPRAM_WORD_CONTROLLER_SELECTOR, iValue, TRUE);
}

void CDPRam::SetControllerWords(float fA, float fB, float fC)
{
    const int tiWords[DPRAM_CONTROLLER_WORDS] = {std::bit_cast<int>(fA), std::bit_cast<int>(fB),
                                                 std::bit_cast<int>(fC)};
    if (CDsp* pDsp = GetDsp())
        pDsp->WriteDPRamBlock(DPRAM_WORD_FIRST_CONTROLLER, DPRAM_CONTROLLER_WORDS, tiWords, TRUE);
}

BOOL CDPRam::SetDPRamParameter(int iValue, int i, BOOL bSend)
{
    if (i < 0 || i >= DPRAM_INT_PARAMETERS)
    {
        LogMessage("[CDPRam::SetDPRamParameter] No int parameter %d", i);
        return FALSE;
    }
    return WriteWord(DPRAM_FIRST_INT_PARAMETER + i, iValue, bSend);
}

int CDPRam::GetDPRamParameter(int i) const
{
    return i >= 0 && i < DPRAM_INT_PARAMETERS ? ReadWord(DPRAM_FIRST_INT_PARAMETER + i) : 0;
}

BOOL CDPRam::SetDPRamArrayValue(float fValue, int i)
{
    if (i < 0 || i >= DPRAM_FLOAT_PARAMETERS)
    {
        LogMessage("[CDPRam::SetDPRamArrayValue] No float parameter %d", i);
        return FALSE;
    }
    return WriteWord(DPRAM_FIRST_FLOAT_PARAMETER + i, std::bit_cast<int>(fValue), TRUE);
}

float CDPRam::GetDPRamFloat(int i) const
{
    return i >= 0 && i < DPRAM_FLOAT_PARAMETERS ? ReadFloatWord(DPRAM_FIRST_FLOAT_PARAMETER + i) : 0.0f;
}

BOOL CDPRam::SetDPRamFloatBlock(int iCount, const float* pfValues, int iFirst)
{
    if (!pfValues || iCount < 0 || iFirst < 0 || iFirst + iCount > DPRAM_FLOAT_PARAMETERS)
    {
        LogMessage("[CDPRam::SetDPRamFloatBlock] %d floats from parameter %d do not fit", iCount, iFirst);
        return FALSE;
    }
    CDsp* pDsp = GetDsp();
    if (!pDsp)
        return FALSE;
    std::vector<int> arrWords(static_cast<std::size_t>(iCount));
    for (int i = 0; i < iCount; ++i)
        arrWords[static_cast<std::size_t>(i)] = std::bit_cast<int>(pfValues[i]);
    return pDsp->WriteDPRamBlock(DPRAM_FIRST_FLOAT_PARAMETER + iFirst, iCount, arrWords.data(), TRUE);
}

BOOL CDPRam::SetDPRamTable(int iCount, const int* piValues)
{
    if (!piValues || iCount < 0 || iCount > DPRAM_TABLE_WORDS)
    {
        LogMessage("[CDPRam::SetDPRamTable] A table of %d words does not fit", iCount);
        return FALSE;
    }
    CDsp* pDsp = GetDsp();
    return pDsp && pDsp->WriteDPRamBlock(DPRAM_FIRST_TABLE_WORD, iCount, piValues, TRUE);
}

int CDPRam::GetDPRamTable(int i) const
{
    return i >= 0 && i < DPRAM_TABLE_WORDS ? ReadWord(DPRAM_FIRST_TABLE_WORD + i) : 0;
}

BOOL CDPRam::SendAcquisitionParameters()
{
    CDspHost& host = GetDspHost();
    if (!host.HasThread())
        return FALSE;
    if (!SetActionAndWait(DO_PAUSE_DSP, 5))
        return FALSE;
    host.WriteScanParameters();
    return SetActionAndWait(DO_DSP_SEND_PARAMS, 5);
}

BOOL CDPRam::IsDspBoardPresent()
{
    const CDsp* pDsp = GetDsp();
    return pDsp && pDsp->GetBoardGeneration() != DSP_MODEL_SIMULATION;
}

void CDPRam::SetWorking(const CString& /*text*/, BOOL bFlag)
{
    if (bFlag)
        m_bWorking = true;
}

void CDPRam::ClearWorking()
{
    m_bWorking = false;
}

int CDPRam::ReadWord(int iIndex)
{
    int iValue = 0;
    if (const CDsp* pDsp = GetDsp())
        pDsp->ReadDPRam(iIndex, &iValue);
    return iValue;
}

float CDPRam::ReadFloatWord(int iIndex)
{
    float fValue = 0.0f;
    if (const CDsp* pDsp = GetDsp())
        pDsp->ReadDPRam(iIndex, &fValue);
    return fValue;
}

BOOL CDPRam::WriteWord(int iIndex, int iValue, BOOL bSend)
{
    CDsp* pDsp = GetDsp();
    return pDsp && pDsp->WriteDPRam(iIndex, iValue, bSend);
}
