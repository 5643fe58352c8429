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

    // Two samples to a word, slot 0's first in the host's memory order, as in a line block.
    m_arrSamples.resize(2 * static_cast<std::size_t>(llWords));
    std::memcpy(m_arrSamples.data(), piPayload, static_cast<std::size_t>(llWords) * sizeof(int));
    int tiMinimum[SLOTS] = {SAMPLE_LIMIT, SAMPLE_LIMIT};
    int tiMaximum[SLOTS] = {-SAMPLE_LIMIT, -SAMPLE_LIMIT};
    long long tllSum[SLOTS] = {0, 0};
    const bool bUpward = piHeader[DSP_LINE_HEADER_DIRECTION] == LINES_UPWARD;
    if (!pDoc->LockMutex(DADOC_MUTEX_LINE_COPY, "CThreadDSP::ProcessFastFrame"))
        return FALSE;
    const short* psSample = m_arrSamples.data();
    for (int iDirection = 0; iDirection < iDirections; ++iDirection)
        for (int i = 0; i < iPoints; ++i)
        {
            const int iRow = bUpward ? i : iPoints - 1 - i;
            short* tpsRows[SLOTS] = {tpImages[iDirection][0]->m_mxData[iRow],
                                     tpImages[iDirection][1]->m_mxData[iRow]};
            for (int c = 0; c < iPoints; ++c)
                for (int iSlot = 0; iSlot < SLOTS; ++iSlot, ++psSample)
                {
                    tpsRows[iSlot][c] = *psSample;
                    tiMinimum[iSlot] = std::min<int>(tiMinimum[iSlot], *psSample);
                    tiMaximum[iSlot] = std::max<int>(tiMaximum[iSlot], *psSample);
                    tllSum[iSlot] += *psSample;
                }
        }
    pDoc->ReleaseMutex(DADOC_MUTEX_LINE_COPY);
    const int tiMean[SLOTS] = {static_cast<int>(tllSum[0] / llWords), static_cast<int>(tllSum[1] / llWords)};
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
    OnFrameFinished();
    SaveAtFrameEnd(&m_fastFrameInfo);
}
