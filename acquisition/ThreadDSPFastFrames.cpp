#include <algorithm>
#include <cstring>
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

// The extremes and the sum of one channel's samples over the rows added so far.
struct RowLevels_t
{
    int iMinimum = SAMPLE_LIMIT;
    int iMaximum = -SAMPLE_LIMIT;
    long long llSum = 0;

    // Plain comparisons, so that the loop vectorises; a row of fewer than 65536 samples sums
    // within an int.
    void Add(const short* psRow, int n)
    {
        int iLow = iMinimum;
        int iHigh = iMaximum;
        int iSum = 0;
        for (int c = 0; c < n; ++c)
        {
            const int v = psRow[c];
            iLow = v < iLow ? v : iLow;
            iHigh = v > iHigh ? v : iHigh;
            iSum += v;
        }
        iMinimum = iLow;
        iMaximum = iHigh;
        llSum += iSum;
    }
};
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

    // Two samples to a word, slot 0's first in the host's memory order, as in a line block: one
    // row of words at a time into a buffer the cache holds, split into the two images' rows.
    m_arrSamples.resize(2 * static_cast<std::size_t>(iPoints));
    const std::size_t rowBytes = static_cast<std::size_t>(iPoints) * sizeof(int);
    RowLevels_t tLevels[SLOTS];
    const bool bUpward = piHeader[DSP_LINE_HEADER_DIRECTION] == LINES_UPWARD;
    if (!pDoc->LockMutex(DADOC_MUTEX_LINE_COPY, "CThreadDSP::ProcessFastFrame"))
        return FALSE;
    const int* piRowWords = piPayload;
    for (int iDirection = 0; iDirection < iDirections; ++iDirection)
        for (int i = 0; i < iPoints; ++i, piRowWords += iPoints)
        {
            std::memcpy(m_arrSamples.data(), piRowWords, rowBytes);
            const int iRow = bUpward ? i : iPoints - 1 - i;
            short* psFirst = tpImages[iDirection][0]->m_mxData[iRow];
            short* psSecond = tpImages[iDirection][1]->m_mxData[iRow];
            const short* psSample = m_arrSamples.data();
            for (int c = 0; c < iPoints; ++c)
            {
                psFirst[c] = psSample[2 * c];
                psSecond[c] = psSample[2 * c + 1];
            }
            tLevels[0].Add(psFirst, iPoints);
            tLevels[1].Add(psSecond, iPoints);
        }
    pDoc->ReleaseMutex(DADOC_MUTEX_LINE_COPY);
    const int tiMinimum[SLOTS] = {tLevels[0].iMinimum, tLevels[1].iMinimum};
    const int tiMaximum[SLOTS] = {tLevels[0].iMaximum, tLevels[1].iMaximum};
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
