#pragma once

#include <cstddef>
#include <cstring>
#include <vector>

#include "acquisition/ThreadDSP.h"
#include "dsp/Dsp.h"
#include "dsp/DspFirmware.h"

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
