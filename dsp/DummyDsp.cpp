#include "dsp/DummyDsp.h"

#include <algorithm>
#include <cmath>

#include "dsp/DspAccessors.h"
#include "dsp/DspFirmware.h"
#include "dsp/DspInertialWords.h"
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
    case DO_APPROACH_INERTIAL:
    case DO_APPROACH_BEETLE:
        StartInertialMotion();
        break;
    case DO_STEP_AUTO_APPROACH:
        EndMotions();
        m_iStepApproachPolls = APPROACH_POLLS;
        m_iTip = TIP_FAR;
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
        SetShadowWord(DPRAM_WORD_BLOCK_INT, GetTipZ());
        break;
    case DO_READ_Z:
        // The Z watch's reading, in word 2.
        EndMotions();
        SetShadowWord(DPRAM_WORD_TRANSFER, GetTipZ());
        break;
    default:
        EndMotions();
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

void CDummyDsp::EndMotions()
{
    // Any other action ends a motion; an approach stopped before the set point leaves the tip
    // where it was: far.
    m_bInertialRunning = false;
    m_iStepApproachPolls = 0;
    int iExpected = TIP_APPROACHING;
    m_iTip.compare_exchange_strong(iExpected, TIP_FAR);
}

int CDummyDsp::GetTipZ() const
{
    const int iTip = m_iTip;
    return iTip == TIP_RESTING ? Z_RESTING : iTip == TIP_IN_RANGE ? Z_IN_RANGE : Z_FAR;
}

void CDummyDsp::StartInertialMotion()
{
    int iAxis = 0;
    int iSign = 0;
    int iApproachSign = 0;
    int iMode = 0;
    int iAutoApproach = 0;
    ReadDPRam(DPRAM_FIRST_INT_PARAMETER + DSP_INERTIAL_PARAMETER_AXIS, &iAxis);
    ReadDPRam(DPRAM_FIRST_INT_PARAMETER + DSP_INERTIAL_PARAMETER_SIGN, &iSign);
    ReadDPRam(DPRAM_FIRST_INT_PARAMETER + DSP_INERTIAL_PARAMETER_APPROACH_SIGN, &iApproachSign);
    ReadDPRam(DPRAM_FIRST_INT_PARAMETER + DSP_INERTIAL_PARAMETER_MODE, &iMode);
    ReadDPRam(DPRAM_FIRST_INT_PARAMETER + DSP_INERTIAL_PARAMETER_AUTO_APPROACH, &iAutoApproach);
    // The Z sign carries the head's approach sign: without it, towards the sample is negative.
    const bool bZ = iAxis == DSP_INERTIAL_AXIS_Z;
    const bool bTowardsSample = bZ && iSign * (iApproachSign < 0 ? -1 : 1) < 0;
    if (bZ && !bTowardsSample)
        m_iTip = TIP_FAR;
    m_iInertialEnd = bTowardsSample && iAutoApproach != 0    ? DSP_INERTIAL_IN_RANGE
                     : iMode != DSP_INERTIAL_MODE_CONTINUOUS ? DSP_INERTIAL_STEPS_DONE
                                                             : INERTIAL_RUNNING;
    m_iInertialPolls = APPROACH_POLLS;
    m_iStepApproachPolls = 0;
    m_bInertialRunning = true;
}

int CDummyDsp::AnswerInertialWord2() const
{
    const int iEnd = m_iInertialEnd;
    if (iEnd == INERTIAL_RUNNING || m_iInertialPolls.fetch_sub(1) > 1)
        return INERTIAL_RUNNING;
    // The end is told once: the board is at rest after it, and the word the host's again.
    bool bRunning = true;
    if (!m_bInertialRunning.compare_exchange_strong(bRunning, false))
        return INERTIAL_RUNNING;
    if (iEnd == DSP_INERTIAL_IN_RANGE)
        m_iTip = TIP_IN_RANGE;
    return iEnd;
}

int CDummyDsp::AnswerStepApproachEcho(int iShadow) const
{
    // The echo of the step approach comes once the tip is in range.
    if (m_iStepApproachPolls.fetch_sub(1) > 1)
        return DO_NOTHING;
    m_iStepApproachPolls = 0;
    m_iTip = TIP_IN_RANGE;
    return iShadow;
}

int CDummyDsp::AnswerRead(int iIndex, int iShadow) const
{
    if (iIndex == DPRAM_WORD_TRANSFER && m_bInertialRunning)
        return AnswerInertialWord2();
    if (iIndex == DPRAM_WORD_ACTION_ACK && m_iStepApproachPolls > 0)
        return AnswerStepApproachEcho(iShadow);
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
