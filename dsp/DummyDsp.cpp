#include "dsp/DummyDsp.h"

#include <algorithm>
#include <cmath>

#include "dsp/DspAccessors.h"
#include "dsp/DspFirmware.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/ActionNames.h"

namespace
{
constexpr double SIMULATED_SAMPLING_FREQUENCY = 16666.6666666667;
constexpr double PI = 3.14159265358979323846;

// A block of the kind with the words, all 0.
DspDataBlock DataBlock(int iKind, int iWords)
{
    DspDataBlock block(static_cast<std::size_t>(DSP_BLOCK_HEADER_WORDS + iWords), 0);
    block[DSP_HEADER_KIND] = iKind;
    block[DSP_HEADER_LENGTH] = iWords;
    return block;
}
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
        OnDataBlock(DataBlock(DSP_BLOCK_ALL_CHANNELS, iWords));
        break;
    }
    case DO_ANALOG_TEST_RAMP:
        RecordTestRamp();
        break;
    case DO_ANALOG_STEP_AT_HIGH_FREQUENCY:
        RecordTestStep();
        break;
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

int CDummyDsp::TestParameter(int i) const
{
    int iValue = 0;
    ReadDPRam(DPRAM_FIRST_INT_PARAMETER + i, &iValue);
    return iValue;
}

void CDummyDsp::RecordTestRamp()
{
    const int iStart = TestParameter(16);
    const int iEnd = TestParameter(17);
    const int iPoints = std::clamp(TestParameter(19), 1, MAX_TEST_POINTS);
    DspDataBlock block = DataBlock(DSP_BLOCK_GENERAL_DATA, iPoints);
    const double lfStep = iPoints > 1 ? (static_cast<double>(iEnd) - iStart) / (iPoints - 1) : 0.0;
    for (int i = 0; i < iPoints; ++i)
        block[static_cast<std::size_t>(DSP_BLOCK_HEADER_WORDS + i)] =
            static_cast<int>(std::lround(iStart + i * lfStep));
    OnDataBlock(std::move(block));
}

void CDummyDsp::RecordTestStep()
{
    const int iPoints = std::clamp(TestParameter(17), 1, MAX_TEST_POINTS);
    const int iDecimation = std::max(TestParameter(18), 1);
    const double lfPeriod = iDecimation / GetMaxLoopFrequency();
    const double lfTau = 1.0 / (2.0 * PI * INPUT_CUT_OFF_HZ);
    DspDataBlock block = DataBlock(DSP_BLOCK_GENERAL_DATA, iPoints);
    for (int i = 0; i < iPoints; ++i)
        block[static_cast<std::size_t>(DSP_BLOCK_HEADER_WORDS + i)] =
            static_cast<int>(std::lround(STEP_HEIGHT * (2.0 * std::exp(-i * lfPeriod / lfTau) - 1.0)));
    OnDataBlock(std::move(block));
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
