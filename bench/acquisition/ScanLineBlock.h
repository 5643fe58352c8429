#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

#include "acquisition/ThreadDSP.h"
#include "dsp/Dsp.h"
#include "dsp/DspFirmware.h"
#include "platform/win/Array.h"

// A board's block of one scan line, forward and backward, of iChannels channels of iPoints points,
// two 16-bit samples to a word.
inline DspDataBlock ScanLineBlock(int iPoints, int iChannels)
{
    const int iWords = iPoints * iChannels / 2;
    DspDataBlock arrBlock(DSP_BLOCK_HEADER_WORDS + 2 * iWords, 0);
    arrBlock[DSP_HEADER_KIND] = DSP_BLOCK_SCAN_LINE;
    arrBlock[DSP_HEADER_LENGTH] = iWords;
    arrBlock[DSP_HEADER_COMPLETE] = 1;
    arrBlock[DSP_HEADER_PARTS] = 1;
    arrBlock[DSP_LINE_HEADER_POINTS] = iPoints;
    arrBlock[DSP_LINE_HEADER_BACKWARD] = 1;
    arrBlock[DSP_LINE_HEADER_LINES] = 1;
    std::vector<short> arrSamples(2 * static_cast<std::size_t>(iWords));
    for (std::size_t i = 0; i < arrSamples.size(); ++i)
        arrSamples[i] = static_cast<short>(i * 7);
    std::memcpy(arrBlock.data() + DSP_BLOCK_HEADER_WORDS, arrSamples.data(),
                arrSamples.size() * sizeof(short));
    return arrBlock;
}

// The DSP thread's path of one line: the block received by the board, taken from its queue and
// written into row iLine of the images.
inline bool ReceiveScanLine(CDsp& board, CThreadDSP& thread, const DspDataBlock& block, CArray<int>* pHeader,
                            int iLine)
{
    thread.SetUpdateLineFromIndex(iLine);
    board.OnDataBlock(block);
    int iWords = 0;
    const std::unique_ptr<int[]> piPayload = board.GetNewData(&iWords, pHeader, FALSE, DSP_BLOCK_SCAN_LINE);
    return piPayload &&
           thread.ProcessLineBlock(&board, pHeader->GetData(), pHeader->GetSize(), piPayload.get(), iWords);
}
