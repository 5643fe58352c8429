#include "acquisition/InterferometerSweep.h"

#include <cmath>
#include <limits>
#include <memory>

#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "dsp/DspAccessors.h"
#include "dsp/DspFirmware.h"
#include "foundation/ActionNames.h"
#include "foundation/CommonThread.h"
#include "foundation/Logger.h"
#include "platform/win/Time.h"

namespace
{
// Every other word of the block is 0.
struct BlockWord_t
{
    int iFirst;
    int iLast;
    int iValue;
};
constexpr BlockWord_t BLOCK_WORDS[] = {
    {1, 2, -1},   {3, 3, 3},    {6, 6, 1},   {7, 7, CInterferometerSweep::POINTS},
    {10, 10, 1},  {15, 15, -1}, {16, 17, 1}, {32, 32, 1},
    {35, 35, -1}, {42, 42, -1}, {45, 45, 2},
};
constexpr int RATE_WORD = 8;
// Forward and backward pass of the points at one sample a point.
constexpr int RATE_DIVISOR = 2 * CInterferometerSweep::POINTS;
constexpr int INITIAL_STATE_WORDS = 4;
constexpr DWORD BOARD_BOUND_MS = 30000;

template <typename Condition> bool WaitFor(Condition condition, CCommonThread* pThread, const char* pszWhat)
{
    const DWORD dwStart = GetTickCount();
    while (!condition())
    {
        if (pThread && pThread->m_bStopThread)
            return false;
        if (GetTickCount() - dwStart >= BOARD_BOUND_MS)
        {
            LogMessage("[CInterferometerSweep::Run] %s did not come within %u ms", pszWhat,
                       static_cast<unsigned>(BOARD_BOUND_MS));
            return false;
        }
        if (pThread)
            pThread->KeepAlive();
        Sleep(1);
    }
    return true;
}
} // namespace

CurveRampBlock_t CInterferometerSweep::MakeBlock(int iStartDAC, int iEndDAC, double lfSamplingFrequency)
{
    CurveRampBlock_t block;
    for (const BlockWord_t& row : BLOCK_WORDS)
        for (int i = row.iFirst; i <= row.iLast; ++i)
            block.m_iWords[i] = row.iValue;
    block.m_iWords[CURVE_RAMP_WORD_START] = iStartDAC;
    block.m_iWords[CURVE_RAMP_WORD_END] = iEndDAC;
    const double lfRate = std::isfinite(lfSamplingFrequency) ? std::trunc(lfSamplingFrequency) : 0.0;
    const int iRate = lfRate >= 1.0 && lfRate < 2147483647.0 ? static_cast<int>(lfRate) / RATE_DIVISOR : 0;
    block.m_iWords[RATE_WORD] = iRate > 0 ? iRate : 1;
    return block;
}

bool CInterferometerSweep::Run(const CurveRampBlock_t& block, CCommonThread* pThread)
{
    CDPRam* pDPRam = GetDPRam();
    CDsp* pDsp = GetDsp();
    if (!pDPRam || !pDsp)
        return false;
    if (!pDPRam->SetActionAndWait(DO_NOTHING, 5) ||
        !pDPRam->SetDPRamTable(CURVE_RAMP_BLOCK_WORDS, block.m_iWords))
    {
        LogMessage("[CInterferometerSweep::Run] The board did not take the sweep block");
        return false;
    }
    pDPRam->SetAction(DO_ACQUIRE_CURVES);
    if (!WaitFor([pDPRam] { return pDPRam->GetDPRamActionAck() == DO_ACQUIRE_CURVES; }, pThread,
                 "The echo of DO_ACQUIRE_CURVES"))
        return false;
    pDPRam->SetDPRamWord2(-1);
    if (!WaitFor([pDPRam] { return pDPRam->GetDPRamWord2() == 0; }, pThread, "The sweep hand-shake"))
        return false;
    pDsp->ClearNewData();
    pDPRam->SetDPRamWord2(1);
    int iWords = 0;
    if (!pDsp->GetNewData(&iWords, nullptr, TRUE, DSP_BLOCK_GENERAL_DATA, pThread) ||
        iWords < INITIAL_STATE_WORDS)
    {
        LogMessage("[CInterferometerSweep::Run] The sweep's initial state did not come");
        return false;
    }
    return ReadForwardOrBackward(true, pThread) && ReadForwardOrBackward(false, pThread);
}

bool CInterferometerSweep::ReadForwardOrBackward(bool bKeep, CCommonThread* pThread)
{
    int iWords = 0;
    const std::unique_ptr<int[]> piBlock =
        GetDsp()->GetNewData(&iWords, nullptr, TRUE, DSP_BLOCK_GENERAL_DATA, pThread);
    if (!piBlock || iWords < POINTS * CHANNELS / 2)
    {
        LogMessage("[CInterferometerSweep::Run] A sweep block brought %d of %d words", piBlock ? iWords : 0,
                   POINTS * CHANNELS / 2);
        return false;
    }
    if (!bKeep)
        return true;
    // Group k holds channel 2k in the low and channel 2k + 1 in the high half of each point's word.
    for (int k = 0; k < CHANNELS / 2; ++k)
        for (int i = 0; i < POINTS; ++i)
        {
            const int iWord = piBlock[static_cast<std::size_t>(k * POINTS + i)];
            m_arrChannels[2 * k][i] = static_cast<short>(iWord & 0xFFFF);
            m_arrChannels[2 * k + 1][i] = static_cast<short>((iWord >> 16) & 0xFFFF);
        }
    return true;
}

InterferometerResults_t ComputeInterferometerResults(double lfMinY, double lfMaxY, double lfWavelength)
{
    // 4 pi as the single-precision number it was.
    constexpr double FOUR_PI = 12.566370964050293;
    InterferometerResults_t results;
    results.lfSetPoint = (lfMaxY + lfMinY) * 0.5;
    const double lfSpan = lfMaxY - lfMinY;
    results.lfCalibration =
        lfSpan != 0.0 ? 2.0 * lfWavelength / (lfSpan * FOUR_PI) : std::numeric_limits<double>::quiet_NaN();
    if (!std::isfinite(results.lfCalibration))
        results.lfCalibration = std::numeric_limits<double>::quiet_NaN();
    return results;
}
