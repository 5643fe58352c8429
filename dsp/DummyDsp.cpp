#include "dsp/DummyDsp.h"

#include <algorithm>

#include "dsp/DspAccessors.h"
#include "dsp/DspFirmware.h"
#include "dsp/DspWindowMessages.h"

namespace
{
constexpr double SIMULATED_SAMPLING_FREQUENCY = 16666.6666666667;
} // namespace

CDummyDsp::~CDummyDsp()
{
    ClearNewData();
}

void CDummyDsp::UpdateSamplingFrequency()
{
    m_lfSamplingFrequency = SIMULATED_SAMPLING_FREQUENCY;
    PostToDspWindow(DSP_WINDOW_ACQUISITION_FRAME, WM_RELAY_TO_PANELS, WM_SAMPLING_FREQUENCY_CHANGED, 0);
}

int CDummyDsp::Open()
{
    CDsp::Open();
    UpdateSamplingFrequency();
    m_bDspHasMockImageSupport = true;
    return 0;
}

void CDummyDsp::WriteDPRamWord(int iIndex, int iValue)
{
    if (iIndex == DPRAM_WORD_ACTION)
        SetShadowWord(DPRAM_WORD_ACTION_ACK, iValue);
}

void CDummyDsp::TakeSimulatedAction(int iCode)
{
    switch (iCode)
    {
    case DO_CONTROL_OPENED_LOOP:
        m_iTip = TIP_FAR;
        break;
    case DO_WAIT_FOR_CURRENT:
        m_iApproachPolls = APPROACH_POLLS;
        m_iTip = TIP_APPROACHING;
        break;
    case DO_ZWITHDRAW_APPROACH:
        // The withdraw before a motor step is done at once, by no distance to ramp back.
        SetShadowWord(DPRAM_WORD_BLOCK_FLOAT, 0);
        SetShadowWord(DPRAM_WORD_TRANSFER, 1);
        break;
    case DO_MOVE_XY_AND_READ_CHANNELS:
    {
        // The tip is where it was sent, and the readings asked for (two to a word) are flat.
        int iReadings = 0;
        ReadDPRam(DPRAM_FIRST_INT_PARAMETER, &iReadings);
        const int iWords = std::clamp((iReadings + 1) / 2, 1, GetDataBlockSize());
        DspDataBlock block(static_cast<std::size_t>(DSP_BLOCK_HEADER_WORDS + iWords), 0);
        block[DSP_HEADER_KIND] = DSP_BLOCK_ALL_CHANNELS;
        block[DSP_HEADER_LENGTH] = iWords;
        OnDataBlock(std::move(block));
        break;
    }
    case DO_UPDATE_Z_FROM_DSP:
    {
        const int iTip = m_iTip;
        SetShadowWord(DPRAM_WORD_BLOCK_INT, iTip == TIP_RESTING    ? Z_RESTING
                                            : iTip == TIP_IN_RANGE ? Z_IN_RANGE
                                                                   : Z_FAR);
        break;
    }
    default:
        // An approach stopped before the set point leaves the tip where it was: far.
        if (m_iTip == TIP_APPROACHING)
            m_iTip = TIP_FAR;
        break;
    }
}

int CDummyDsp::AnswerRead(int iIndex, int iShadow) const
{
    if (m_iTip != TIP_APPROACHING)
        return iShadow;
    const int iLeft = m_iApproachPolls;
    if (iIndex == DPRAM_WORD_GENERAL)
    {
        // The watched signal grows as the tip nears the sample.
        return ((APPROACH_POLLS - iLeft) * 2000) & 0xFFFF;
    }
    if (iIndex != DPRAM_WORD_TRANSFER)
        return iShadow;
    if (m_iApproachPolls.fetch_sub(1) > 1)
        return DSP_APPROACH_RUNNING;
    int iExpected = TIP_APPROACHING;
    m_iTip.compare_exchange_strong(iExpected, TIP_IN_RANGE);
    return DSP_APPROACH_SET_POINT_REACHED;
}

int CDummyDsp::PollMailboxWord(int* piValue)
{
    if (piValue)
        *piValue = 0;
    return 1;
}
