#include "dsp/DummyDsp.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "dsp/DspAccessors.h"
#include "dsp/DspFirmware.h"
#include "dsp/DspHost.h"
#include "dsp/DspInertialWords.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/ActionNames.h"
#include "foundation/CommonThread.h"
#include "foundation/Logger.h"
#include "foundation/MutexHold.h"
#include "platform/win/Time.h"

namespace
{
constexpr double SIMULATED_SAMPLING_FREQUENCY = 16666.6666666667;
constexpr double PI = 3.14159265358979323846;
// The parameters of DO_ATOM_TRACKING the simulated tracking reads.
constexpr int TRACKING_FLOAT_RADIUS = 43;
constexpr int TRACKING_FLOAT_CIRCLE_CONSTANT = 45;
constexpr int TRACKING_INT_SAMPLES = 185;
constexpr int TRACKING_INT_POINTS = 187;
constexpr int TRACKING_INT_CIRCUMFERENCE = 188;
// The option of a read of all channels.
constexpr int READ_PARAMETER_OPTION = 16;
constexpr int READ_OPTION_OFFSETS = 1;
constexpr int READ_OPTION_GAINS = 2;
constexpr double DAC_SPAN = 32767.0;
// How often a tracking run looks at its stop flag while it waits for its next step.
constexpr DWORD TRACKING_POLL_MS = 5;
// The coarse motors' speed word and a step's time (ms); a single motor's drive voltage.
constexpr int MOTOR_PARAMETER_SPEED = 273;
constexpr int MOTOR_PARAMETER_STEP_TIME = 274;
constexpr int MOTOR_PARAMETER_VOLTAGE = 1;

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
    StopTracking();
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
    // Any action, a new tracking too, ends the tracking run before it.
    StopTracking();
    switch (iCode)
    {
    case DO_CONTROL_OPENED_LOOP:
        HoldTip();
        break;
    case DO_MOVE_MULTIPLE_DC_MOTOR:
    case DO_MOVE_STEP_MOTOR:
        StartMotorMotion();
        break;
    case DO_STEP:
        MakeMotorStep();
        break;
    case DO_CHANGE_MOTOR_VOLTAGE:
        DriveMotorByVoltage();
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
        PlaceTip(TIP_FAR);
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
    case DO_INVALIDATE_CONTINUOUS_DRIFT_CORRECTION:
    case DO_INVALIDATE_CONTINUOUS_DRIFT_CORRECTION_Z:
        EndMotions();
        AnswerOffsetsAfterCorrection(iCode == DO_INVALIDATE_CONTINUOUS_DRIFT_CORRECTION_Z);
        break;
    case DO_ATOM_TRACKING:
        EndMotions();
        StartTracking();
        break;
    case DO_READ_ALL_M6701_INPUTS:
    case DO_READ_ALL_M6701_INPUTS_AND_OUTPUTS:
        EndMotions();
        AnswerReadOfAllChannels();
        break;
    case DO_UPDATE_QUELL16_OFFSETS_FLASH:
    case DO_UPDATE_QUELL16_GAINS_FLASH:
        EndMotions();
        TakeIntoFlash(iCode == DO_UPDATE_QUELL16_GAINS_FLASH);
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
    if (m_iTip.compare_exchange_strong(iExpected, TIP_FAR))
        PlaceTip(TIP_FAR);
    EndMotion(m_boardMotion);
}

void CDummyDsp::HoldTip()
{
    EndMotions();
    // The tip at rest has the sample the whole gap away: the loop has stretched Z out there.
    int iExpected = TIP_RESTING;
    m_iTip.compare_exchange_strong(iExpected, TIP_FAR);
}

void CDummyDsp::StartMotion(RunningMotion_t& motion, int iParts)
{
    EndMotion(motion);
    motion.ulStart = GetTickCount64();
    motion.iParts = iParts;
}

void CDummyDsp::EndMotion(RunningMotion_t& motion)
{
    const int iParts = motion.iParts.exchange(0);
    if (iParts != 0)
        MoveTip(iParts, GetTickCount64() - motion.ulStart);
}

void CDummyDsp::RunUnitMotion(int iParts)
{
    StartMotion(m_unitMotion, iParts);
}

void CDummyDsp::MoveTipByUnit(int iParts, int iMs)
{
    EndMotion(m_unitMotion);
    MoveTip(iParts, static_cast<ULONGLONG>(std::max(iMs, 0)));
}

void CDummyDsp::PlaceTip(int iTip) const
{
    m_iGapMs = iTip == TIP_IN_RANGE ? 0 : SAMPLE_GAP_MS;
    m_iTip = iTip;
}

void CDummyDsp::StartMotorMotion()
{
    EndMotions();
    StartMotion(m_boardMotion, GetDspHost().GetCoarseZMotion(TestParameter(MOTOR_PARAMETER_SPEED)));
}

void CDummyDsp::DriveMotorByVoltage()
{
    // A voltage of 0 stops the motor, whichever motors a multi-motor head has chosen.
    const int iVoltage = TestParameter(MOTOR_PARAMETER_VOLTAGE);
    EndMotions();
    if (iVoltage != 0)
        StartMotion(m_boardMotion, GetDspHost().GetCoarseZMotion(iVoltage));
}

void CDummyDsp::MakeMotorStep()
{
    EndMotions();
    const int iMs = TestParameter(MOTOR_PARAMETER_STEP_TIME);
    MoveTip(GetDspHost().GetCoarseZMotion(TestParameter(MOTOR_PARAMETER_SPEED)),
            static_cast<ULONGLONG>(std::max(iMs, 0)));
}

int CDummyDsp::GapAfter(int iGap, int iParts, ULONGLONG ulMs)
{
    const ULONGLONG ulWay =
        std::min<ULONGLONG>(ulMs, MAX_GAP_MS) * static_cast<ULONGLONG>(std::abs(iParts)) / FULL_RATE_PARTS;
    const auto iWay = static_cast<int>(std::min<ULONGLONG>(ulWay, MAX_GAP_MS));
    return iParts > 0 ? std::max(iGap - iWay, 0) : std::min(iGap + iWay, MAX_GAP_MS);
}

void CDummyDsp::MoveTip(int iParts, ULONGLONG ulMs)
{
    if (iParts == 0)
        return;
    const int iGap = GapAfter(m_iGapMs, iParts, ulMs);
    m_iGapMs = iGap;
    m_iTip = iGap == 0 ? TIP_IN_RANGE : TIP_FAR;
}

int CDummyDsp::GetRunningGap() const
{
    const ULONGLONG ulNow = GetTickCount64();
    int iGap = m_iGapMs;
    for (const RunningMotion_t* pMotion : {&m_boardMotion, &m_unitMotion})
        if (const int iParts = pMotion->iParts; iParts != 0)
            iGap = GapAfter(iGap, iParts, ulNow - pMotion->ulStart);
    return iGap;
}

int CDummyDsp::GetTipZ() const
{
    int iTip = m_iTip;
    // Coarse motions still running show where they have taken the tip so far.
    if (m_boardMotion.iParts != 0 || m_unitMotion.iParts != 0)
        iTip = GetRunningGap() == 0 ? TIP_IN_RANGE : TIP_FAR;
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
        PlaceTip(TIP_FAR);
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
        PlaceTip(TIP_IN_RANGE);
    return iEnd;
}

int CDummyDsp::AnswerStepApproachEcho(int iShadow) const
{
    // The echo of the step approach comes once the tip is in range.
    if (m_iStepApproachPolls.fetch_sub(1) > 1)
        return DO_NOTHING;
    m_iStepApproachPolls = 0;
    PlaceTip(TIP_IN_RANGE);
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
    if (m_iTip.compare_exchange_strong(iExpected, TIP_IN_RANGE))
        PlaceTip(TIP_IN_RANGE);
    return DSP_APPROACH_SET_POINT_REACHED;
}

void CDummyDsp::AnswerOffsetsAfterCorrection(bool bZ)
{
    // The sample does not drift: the board stands where the host last sent it.
    CPoint offset;
    int iZ = 0;
    if (bZ ? GetDspHost().GetZOffsetDAC(&iZ) : GetDspHost().GetScanOffsetDAC(&offset))
        SetShadowWord(DPRAM_WORD_TRANSFER, bZ ? iZ : PackDspOffsets(offset.x, offset.y));
}

float CDummyDsp::TrackingFloat(int i) const
{
    float fValue = 0.0f;
    ReadDPRam(DPRAM_FIRST_FLOAT_PARAMETER + i, &fValue);
    return std::isfinite(fValue) ? fValue : 0.0f;
}

void CDummyDsp::StartTracking()
{
    const bool bCircumference = TestParameter(TRACKING_INT_CIRCUMFERENCE) != 0;
    const bool bMinimum = bCircumference && TrackingFloat(TRACKING_FLOAT_CIRCLE_CONSTANT) > 0.0f;
    if (!GetDspHost().LocateSimulatedFeature(bMinimum, &m_pntTrackedOffset, &m_pntTrackedFeature))
        m_pntTrackedOffset = m_pntTrackedFeature = CPoint(0, 0);
    const double lfSamplesMs = m_lfSamplingFrequency > 0.0
                                   ? 1000.0 * TestParameter(TRACKING_INT_SAMPLES) / m_lfSamplingFrequency
                                   : TRACKING_MAX_PERIOD_MS;
    m_iTrackingPeriodMs = static_cast<int>(std::clamp(bCircumference ? lfSamplesMs : 2.0 * lfSamplesMs,
                                                      static_cast<double>(TRACKING_MIN_PERIOD_MS),
                                                      static_cast<double>(TRACKING_MAX_PERIOD_MS)));
    m_pTrackingThread = new (std::nothrow) CCommonThread("Zolt Simulated Tracking");
    if (!m_pTrackingThread)
        return;
    m_pTrackingThread->SetFunction(&CDummyDsp::TrackingThreadProc, this);
    if (m_pTrackingThread->Start())
        return;
    LogMessage("[CDummyDsp::StartTracking] No thread for the tracking: it reports nothing");
    delete m_pTrackingThread;
    m_pTrackingThread = nullptr;
}

void CDummyDsp::StopTracking()
{
    if (m_pTrackingThread)
        CCommonThread::EndAndDelete(m_pTrackingThread);
    m_pTrackingThread = nullptr;
}

UINT CDummyDsp::TrackingThreadProc(CCommonThread* pThread)
{
    auto* pBoard = static_cast<CDummyDsp*>(pThread->m_pData);
    const ULONGLONG ulStart = GetTickCount64();
    for (int k = 0; !pThread->m_bStopThread; ++k)
    {
        const ULONGLONG ulDue =
            static_cast<ULONGLONG>(k) * static_cast<ULONGLONG>(pBoard->m_iTrackingPeriodMs);
        while (!pThread->m_bStopThread && GetTickCount64() - ulStart < ulDue)
        {
            pThread->KeepAlive();
            Sleep(TRACKING_POLL_MS);
        }
        if (pThread->m_bStopThread)
            break;
        pBoard->ReportTrackingStep(k, static_cast<int>(std::min<ULONGLONG>(ulDue, 0x7FFFFFFF)));
    }
    return 0;
}

void CDummyDsp::ReportTrackingStep(int k, int iTimeMs)
{
    const bool bCircumference = TestParameter(TRACKING_INT_CIRCUMFERENCE) != 0;
    const int iSpiralPoints = std::max(TestParameter(TRACKING_INT_POINTS), 1);
    // A radius beyond the converters' span is held to it.
    const double lfRadius = std::clamp<double>(TrackingFloat(TRACKING_FLOAT_RADIUS), -DAC_SPAN, DAC_SPAN);
    const double lfReach = bCircumference ? lfRadius : lfRadius * (k % iSpiralPoints + 1) / iSpiralPoints;
    const double lfAngle = 2.0 * PI * k / TRACKING_STEPS_A_ROUND;
    DspDataBlock block = DataBlock(DSP_BLOCK_EVENT, DSP_EVENT_RECORD_WORDS - DSP_BLOCK_HEADER_WORDS);
    const CPoint offset = m_pntTrackedOffset;
    const int tiArguments[DSP_EVENT_ARGUMENTS] = {
        offset.x + static_cast<int>(std::lround(lfReach * std::cos(lfAngle))),
        offset.y + static_cast<int>(std::lround(lfReach * std::sin(lfAngle))), iTimeMs, offset.x, offset.y};
    block[DSP_EVENT_TYPE_WORD] = DSP_EVENT_ATOM_TRACKING;
    std::copy(std::begin(tiArguments), std::end(tiArguments), block.begin() + DSP_EVENT_FIRST_ARGUMENT);
    OnDataBlock(std::move(block));
    // The next step closes part of the way; the last units at once, so that it arrives.
    const auto climb = [](LONG lFrom, LONG lTo)
    {
        const LONG lWay = lTo - lFrom;
        return lFrom + (std::abs(lWay) < TRACKING_CLIMB_DIVISOR ? lWay : lWay / TRACKING_CLIMB_DIVISOR);
    };
    m_pntTrackedOffset =
        CPoint(climb(offset.x, m_pntTrackedFeature.x), climb(offset.y, m_pntTrackedFeature.y));
}

std::array<int, 2 * CDummyDsp::FLASH_CHANNELS> CDummyDsp::FlashOfOnes()
{
    std::array<int, 2 * FLASH_CHANNELS> tiGains{};
    tiGains.fill(FIXED_POINT_ONE);
    return tiGains;
}

int CDummyDsp::ToDspFixedPoint(float fValue) const
{
    const double lfScaled = std::round(static_cast<double>(fValue) * FIXED_POINT_ONE);
    return std::isfinite(lfScaled) ? static_cast<int>(std::clamp(lfScaled, -2147483647.0, 2147483647.0)) : 0;
}

float CDummyDsp::FromDspFixedPoint(int iValue) const
{
    return static_cast<float>(static_cast<double>(iValue) / FIXED_POINT_ONE);
}

void CDummyDsp::SendRawData(const void* pData, int iBytes)
{
    if (!pData || iBytes < 0)
        return;
    std::vector<int> arrWords(static_cast<std::size_t>(iBytes) / sizeof(int));
    std::memcpy(arrWords.data(), pData, arrWords.size() * sizeof(int));
    const CMutexHold hold(*this, DSP_MUTEX_ASSEMBLY, "CDummyDsp::SendRawData");
    if (hold.IsHeld())
        m_arrSentWords = std::move(arrWords);
}

void CDummyDsp::TakeIntoFlash(bool bGains)
{
    const CMutexHold hold(*this, DSP_MUTEX_ASSEMBLY, "CDummyDsp::TakeIntoFlash");
    if (!hold.IsHeld())
        return;
    auto& tiFlash = bGains ? m_tiFlashGains : m_tiFlashOffsets;
    if (m_arrSentWords.size() != tiFlash.size())
    {
        LogMessage("[CDummyDsp::TakeIntoFlash] %d words were sent, not %d: the flash keeps its %s",
                   static_cast<int>(m_arrSentWords.size()), static_cast<int>(tiFlash.size()),
                   bGains ? "gains" : "offsets");
        return;
    }
    std::copy(m_arrSentWords.begin(), m_arrSentWords.end(), tiFlash.begin());
}

void CDummyDsp::AnswerReadOfAllChannels()
{
    const int iOption = TestParameter(READ_PARAMETER_OPTION);
    if (iOption == READ_OPTION_OFFSETS || iOption == READ_OPTION_GAINS)
    {
        DspDataBlock block = DataBlock(DSP_BLOCK_ALL_CHANNELS, READ_WORDS);
        {
            const CMutexHold hold(*this, DSP_MUTEX_ASSEMBLY, "CDummyDsp::AnswerReadOfAllChannels");
            if (!hold.IsHeld())
                return;
            const auto& tiFlash = iOption == READ_OPTION_GAINS ? m_tiFlashGains : m_tiFlashOffsets;
            for (int i = 0; i < FLASH_CHANNELS; ++i)
            {
                block[static_cast<std::size_t>(DSP_BLOCK_HEADER_WORDS + i)] =
                    tiFlash[static_cast<std::size_t>(i)];
                block[static_cast<std::size_t>(DSP_BLOCK_HEADER_WORDS + READ_FIRST_OUTPUT + i)] =
                    tiFlash[static_cast<std::size_t>(FLASH_CHANNELS + i)];
            }
        }
        OnDataBlock(std::move(block));
        return;
    }
    // The readings are floats, in DAC units, as a board averages them.
    float tfInputs[INPUTS] = {};
    GetDspHost().GetSimulatedInputs(m_iTip == TIP_IN_RANGE, tfInputs, INPUTS);
    DspDataBlock block = DataBlock(DSP_BLOCK_ALL_CHANNELS, INPUTS);
    for (int i = 0; i < INPUTS; ++i)
        std::memcpy(&block[static_cast<std::size_t>(DSP_BLOCK_HEADER_WORDS + i)], &tfInputs[i],
                    sizeof(float));
    OnDataBlock(std::move(block));
}

int CDummyDsp::PollMailboxWord(int* piValue)
{
    if (piValue)
        *piValue = 0;
    return 1;
}
