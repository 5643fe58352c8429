#include <algorithm>
#include <bit>
#include <cstdint>
#include <iterator>
#include <new>

#include "acquisition/DADoc.h"
#include "acquisition/FastAcqModeSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/ScanMessages.h"
#include "acquisition/ThreadDSP.h"
#include "data/ImageSTMAcquired.h"
#include "dsp/Dsp.h"
#include "dsp/DspFirmware.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/Logger.h"

namespace
{
constexpr int SLOTS = 2;
constexpr int LINES_UPWARD = -1;
constexpr int SAMPLE_LIMIT = 32767;
// Samples are split and summed in blocks of this many: a loop of a fixed count is one the
// compiler of a release build turns into vector code, which a loop over a row of any length
// is not, so the split runs at about the speed of a copy.
constexpr int LANES = 16;
// Two samples to a word, slot 0's first in the host's memory order, as in a line block.
constexpr unsigned FIRST_SHIFT = std::endian::native == std::endian::little ? 0U : 16U;
constexpr unsigned SECOND_SHIFT = 16U - FIRST_SHIFT;

// The extremes and the sum of one channel's samples over the rows added so far, lane by lane; a
// row of fewer than 65536 samples sums within an int in each lane.
struct ChannelLevels_t
{
    short tsMinimum[LANES];
    short tsMaximum[LANES];
    int tiRowSum[LANES];
    long long llSum = 0;

    ChannelLevels_t()
    {
        std::fill(std::begin(tsMinimum), std::end(tsMinimum), static_cast<short>(SAMPLE_LIMIT));
        std::fill(std::begin(tsMaximum), std::end(tsMaximum), static_cast<short>(-SAMPLE_LIMIT));
        std::fill(std::begin(tiRowSum), std::end(tiRowSum), 0);
    }
    void EndRow()
    {
        for (int& iSum : tiRowSum)
        {
            llSum += iSum;
            iSum = 0;
        }
    }
    int GetMinimum() const { return *std::min_element(std::begin(tsMinimum), std::end(tsMinimum)); }
    int GetMaximum() const { return *std::max_element(std::begin(tsMaximum), std::end(tsMaximum)); }
};

// COUNT words into the two rows, each sample into its lane's levels.
template <int COUNT>
void SplitWords(const int* __restrict piWords, short* __restrict psFirst, short* __restrict psSecond,
                ChannelLevels_t& __restrict first, ChannelLevels_t& __restrict second)
{
    for (int k = 0; k < COUNT; ++k)
    {
        const auto uWord = static_cast<std::uint32_t>(piWords[k]);
        const auto s0 = static_cast<short>(static_cast<std::uint16_t>(uWord >> FIRST_SHIFT));
        const auto s1 = static_cast<short>(static_cast<std::uint16_t>(uWord >> SECOND_SHIFT));
        psFirst[k] = s0;
        psSecond[k] = s1;
        first.tsMinimum[k] = s0 < first.tsMinimum[k] ? s0 : first.tsMinimum[k];
        first.tsMaximum[k] = s0 > first.tsMaximum[k] ? s0 : first.tsMaximum[k];
        first.tiRowSum[k] += s0;
        second.tsMinimum[k] = s1 < second.tsMinimum[k] ? s1 : second.tsMinimum[k];
        second.tsMaximum[k] = s1 > second.tsMaximum[k] ? s1 : second.tsMaximum[k];
        second.tiRowSum[k] += s1;
    }
}

// One row of words into the two channels' rows: whole blocks, then the rest one by one.
void SplitRow(const int* piWords, int iPoints, short* psFirst, short* psSecond, ChannelLevels_t& first,
              ChannelLevels_t& second)
{
    int c = 0;
    for (; c + LANES <= iPoints; c += LANES)
        SplitWords<LANES>(piWords + c, psFirst + c, psSecond + c, first, second);
    for (; c < iPoints; ++c)
        SplitWords<1>(piWords + c, psFirst + c, psSecond + c, first, second);
    first.EndRow();
    second.EndRow();
}
} // namespace

BOOL CThreadDSP::ProcessFastFrame(CDsp* pDsp, const int* piHeader, int iHeaderWords, const int* piPayload,
                                  int iPayloadWords)
{
    CDADoc* pDoc = GetDADoc();
    const CFastAcqModeSettings* pSettings = GetFastAcqModeSettings();
    if (!pDsp || !pDoc || !pSettings || !piHeader || iHeaderWords < DSP_BLOCK_HEADER_WORDS || !piPayload ||
        iPayloadWords < 0)
    {
        LogMessage("[CThreadDSP::ProcessFastFrame] Dropped a frame without its header, payload or settings");
        return FALSE;
    }
    const int iPoints = piHeader[DSP_LINE_HEADER_POINTS];
    const int iDirections = piHeader[DSP_LINE_HEADER_BACKWARD] == 1 ? 2 : 1;
    if (iPoints < 1 || iPoints > pDsp->GetDataBlockSize())
    {
        LogMessage("[CThreadDSP::ProcessFastFrame] Dropped a frame of %d points: the board's block holds %d",
                   iPoints, pDsp->GetDataBlockSize());
        return FALSE;
    }
    const long long llWords = static_cast<long long>(iPoints) * iPoints * iDirections;
    if (piHeader[DSP_HEADER_LENGTH] != iPayloadWords || llWords > iPayloadWords)
    {
        LogMessage("[CThreadDSP::ProcessFastFrame] Dropped a frame of %d words (header %d) for %lld",
                   iPayloadWords, piHeader[DSP_HEADER_LENGTH], llWords);
        return FALSE;
    }
    CImageSTMAcquired* tpImages[2][SLOTS] = {};
    for (int iDirection = 0; iDirection < iDirections; ++iDirection)
        for (int iSlot = 0; iSlot < SLOTS; ++iSlot)
        {
            CImageSTMAcquired* pImage =
                pDoc->GetAcquiredImage(iDirection == 0, pSettings->GetAllowedChannel(iSlot));
            if (!pImage || pImage->GetRows() != iPoints || pImage->GetColumns() != iPoints)
            {
                LogMessage(
                    "[CThreadDSP::ProcessFastFrame] Dropped a frame of %d points: channel %d has no image "
                    "of that size",
                    iPoints, pSettings->GetAllowedChannel(iSlot));
                return FALSE;
            }
            tpImages[iDirection][iSlot] = pImage;
        }

    m_arrSamples.resize(static_cast<std::size_t>(iPoints));
    ChannelLevels_t tLevels[SLOTS];
    const bool bUpward = piHeader[DSP_LINE_HEADER_DIRECTION] == LINES_UPWARD;
    if (!pDoc->LockMutex(DADOC_MUTEX_LINE_COPY, "CThreadDSP::ProcessFastFrame"))
        return FALSE;
    const int* piRowWords = piPayload;
    for (int iDirection = 0; iDirection < iDirections; ++iDirection)
        for (int i = 0; i < iPoints; ++i, piRowWords += iPoints)
        {
            const int iRow = bUpward ? i : iPoints - 1 - i;
            short* psSecond = tpImages[iDirection][1]->m_mxData[iRow];
            // One channel chosen for both slots keeps the second slot's samples.
            short* psFirst = tpImages[iDirection][0] == tpImages[iDirection][1]
                                 ? m_arrSamples.data()
                                 : tpImages[iDirection][0]->m_mxData[iRow];
            SplitRow(piRowWords, iPoints, psFirst, psSecond, tLevels[0], tLevels[1]);
        }
    pDoc->ReleaseMutex(DADOC_MUTEX_LINE_COPY);
    const int tiMinimum[SLOTS] = {tLevels[0].GetMinimum(), tLevels[1].GetMinimum()};
    const int tiMaximum[SLOTS] = {tLevels[0].GetMaximum(), tLevels[1].GetMaximum()};
    const int tiMean[SLOTS] = {static_cast<int>(tLevels[0].llSum / llWords),
                               static_cast<int>(tLevels[1].llSum / llWords)};
    m_fastFrameInfo.Update(tiMinimum, tiMaximum, tiMean, piHeader[DSP_HEADER_INT_FOR_DPRAM],
                           piHeader[DSP_HEADER_FLOAT_FOR_DPRAM], piHeader[DSP_LINE_HEADER_DIRECTION]);
    pDsp->m_iNumPoints = iPoints;
    return TRUE;
}

void CThreadDSP::AfterFastFrame()
{
    const CDsp* pDsp = GetDsp();
    const int iPoints = pDsp ? pDsp->m_iNumPoints.load() : 0;
    // The live windows draw the frame line by line.
    for (int iLine = 0; iLine < iPoints; ++iLine)
        PostToDspWindow(DSP_WINDOW_ACQUISITION_FRAME, WM_LINE_ACQUIRED, static_cast<WPARAM>(iLine & 0xFFFF),
                        static_cast<LPARAM>(iPoints & 0xFFFF));
    // The values bar reads the frame's extremes and means from a copy of its own.
    if (auto* pLevels = new (std::nothrow) CFastAcqModeImageInfo(m_fastFrameInfo);
        pLevels && !PostToDspWindow(DSP_WINDOW_ACQUISITION_FRAME, WM_FAST_FRAME_LEVELS, 0,
                                    reinterpret_cast<LPARAM>(pLevels)))
        delete pLevels;
    OnFrameFinished(true);
    SaveAtFrameEnd(&m_fastFrameInfo);
}
