#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <utility>
#include <vector>

#include "DspTestFixture.h"
#include "dsp/ApproachTypeCodes.h"
#include "dsp/DspFactory.h"
#include "dsp/DspFirmware.h"
#include "dsp/DspInertialWords.h"
#include "dsp/DummyDsp.h"

namespace
{
std::atomic<int> s_iDetected{0};
std::atomic<int> s_iProbeResult{0};

int FakeDetector(int* piProbeResult)
{
    *piProbeResult = s_iProbeResult;
    return s_iDetected;
}

class DspFactoryTest : public DspTest
{
protected:
    void TearDown() override
    {
        SetDspBoardDetector(nullptr);
        DspTest::TearDown();
    }
};

struct FactoryCase_t
{
    const char* pszCase;
    int iModel;
    BOOL bAutoDetect;
    int iDetected;
    int iProbeResult;
    int iError;
};

TEST_F(DspFactoryTest, SimulatedBoardComesBackWhatever)
{
    const std::vector<FactoryCase_t> arrCases = {
        {"automatic, nothing detected", 0, TRUE, 0, 0, 0},
        {"simulation asked for", DSP_MODEL_SIMULATION, FALSE, DSP_DETECTED_C6678, 0, 0},
        {"M6701 not found", DSP_MODEL_M6701, FALSE, 0, 0, 2},
        {"M6701 found, its driver library missing", DSP_MODEL_M6701, FALSE, DSP_DETECTED_M6701, 0, 7},
        {"M6713 never detected", DSP_MODEL_M6713, FALSE, 0, 0, 9},
        {"M6713 reported, never made", DSP_MODEL_M6713, FALSE, DSP_DETECTED_M6713, 0, 8},
        {"C6678 address in use", DSP_MODEL_C6678, FALSE, 0, DSP_PROBE_ADDRESS_IN_USE, 18},
        {"C6678 not answering", DSP_MODEL_C6678, FALSE, 0, 10060, 16},
        // Nothing listens on the board's connections here.
        {"C6678 found, its connections refused", DSP_MODEL_C6678, FALSE, DSP_DETECTED_C6678, 0, 20},
        {"automatic, C6678 tried before M6701", 0, TRUE, DSP_DETECTED_C6678 | DSP_DETECTED_M6701, 0, 7},
        {"automatic, C6678 alone", 0, TRUE, DSP_DETECTED_C6678, 0, 20},
    };
    SetDspBoardDetector(FakeDetector);
    for (const FactoryCase_t& factoryCase : arrCases)
    {
        s_iDetected = factoryCase.iDetected;
        s_iProbeResult = factoryCase.iProbeResult;
        int iError = -1;
        const std::unique_ptr<CDsp> pDsp(GetDspFactory(factoryCase.iModel, factoryCase.bAutoDetect, &iError));
        ASSERT_NE(pDsp, nullptr) << factoryCase.pszCase;
        EXPECT_TRUE(pDsp->IsSimulation()) << factoryCase.pszCase;
        EXPECT_FALSE(pDsp->IsDSPTerminated()) << factoryCase.pszCase;
        EXPECT_EQ(iError, factoryCase.iError) << factoryCase.pszCase;
    }

    // Without a detector nothing is found.
    SetDspBoardDetector(nullptr);
    int iError = -1;
    const std::unique_ptr<CDsp> pDsp(GetDspFactory(0, TRUE, &iError));
    ASSERT_NE(pDsp, nullptr);
    EXPECT_TRUE(pDsp->IsSimulation());
    EXPECT_EQ(iError, 0);
    EXPECT_EQ(pDsp->GetModelName(), "Simulation");
    const std::unique_ptr<CDsp> pUnreported(GetDspFactory(DSP_MODEL_C6678, FALSE, nullptr));
    EXPECT_NE(pUnreported, nullptr);
}

TEST_F(DspFactoryTest, ErrorTexts)
{
    EXPECT_EQ(GetDspErrorText(0), "");
    EXPECT_EQ(GetDspErrorText(21), "");
    EXPECT_EQ(GetDspErrorText(-1), "");
    EXPECT_EQ(GetDspErrorText(2), "M6701 board not found.");
    EXPECT_EQ(GetDspErrorText(8), "M6713 is not supported in this Zolt version.");
    EXPECT_EQ(GetDspErrorText(12), "Tessarel Control Unit is required for M6713 DSP.<br><br><center><icon "
                                   "idres=184 width=174 height=76>");
    EXPECT_EQ(GetDspErrorText(18), "Cannot detect C6678 DSP board. Please, check that there is not a TFTP "
                                   "server running on your system.");
    for (int iCode = 1; iCode <= 20; ++iCode)
        EXPECT_FALSE(GetDspErrorText(iCode).IsEmpty()) << iCode;
}

TEST_F(DspFactoryTest, ApproachTypeCodes)
{
    EXPECT_EQ(GetApproachTypeCode("None"), 0);
    EXPECT_EQ(GetApproachTypeCode("DC Motor"), 11);
    EXPECT_EQ(GetApproachTypeCode("Burleigh"), 11);
    EXPECT_EQ(GetApproachTypeCode("Molecular Imaging Interface Steps"), 29);
    EXPECT_EQ(GetApproachTypeCode("Omicron STM 1 Kvlm"), 28);
    EXPECT_EQ(GetApproachTypeCode("Inertial box"), 17);
    EXPECT_EQ(GetApproachTypeCode("Inertial Box"), -1);
    EXPECT_EQ(GetApproachTypeCode("dc motor"), -1);
    EXPECT_EQ(GetApproachTypeCode(""), -1);
    for (const char* pszName : {"None", "Beetle", "Inertial", "Veeco", "Pellumar", "UNISOKU"})
        EXPECT_NE(GetApproachTypeCode(pszName), 5) << pszName;
}

TEST_F(DspFactoryTest, SimulatedBoardReportsFixedRates)
{
    CDummyDsp board;
    EXPECT_TRUE(board.IsDSPTerminated());
    EXPECT_EQ(board.Open(), 0);
    EXPECT_TRUE(board.IsSimulation());
    EXPECT_FALSE(board.IsM6x());
    EXPECT_FALSE(board.IsC6678());
    EXPECT_EQ(board.GetBoardGeneration(), 0);
    EXPECT_EQ(board.GetDPRamSize(), 256);
    EXPECT_EQ(board.GetDataBlockSize(), 256);
    EXPECT_DOUBLE_EQ(board.GetSecondInterruptFrequency(), 33333.0);
    EXPECT_DOUBLE_EQ(board.GetSamplingFrequency(), 16666.6666666667);
    EXPECT_DOUBLE_EQ(board.GetMaxLoopFrequency(), 100000.0);
    EXPECT_DOUBLE_EQ(board.GetMaxSecondLoopFrequency(), 20000.0);
    EXPECT_EQ(board.GetResponseTimeout(), 30000u);
    EXPECT_EQ(board.GetSettingsSection(), "");
    EXPECT_EQ(board.GetVersionText(), "Simulation");
    // Gains in 1/65536, so that a gain set in the DSP calibration reads back as it was set.
    EXPECT_EQ(board.ToDspFixedPoint(12.5f), 819200);
    EXPECT_EQ(board.FromDspFixedPoint(32768), 0.5f);
    EXPECT_TRUE(board.DspHasMockImageSupport());
    EXPECT_TRUE(board.CheckFirmwareVersion());
    EXPECT_TRUE(board.IsBoardReady());

    // The panels learn the new sampling frequency through the frame.
    ASSERT_TRUE(WaitForPosts(1));
    const PostedMessage_t posted = Posts().front();
    EXPECT_EQ(posted.iWindow, DSP_WINDOW_ACQUISITION_FRAME);
    EXPECT_EQ(posted.message, WM_RELAY_TO_PANELS);
    EXPECT_EQ(posted.wParam, static_cast<WPARAM>(WM_SAMPLING_FREQUENCY_CHANGED));
}

// The Z word the simulated board answers to DO_UPDATE_Z_FROM_DSP.
int SimulatedZ(CDummyDsp& board)
{
    board.TakeSimulatedAction(DO_UPDATE_Z_FROM_DSP);
    int iZ = -1;
    board.ReadDPRam(DPRAM_WORD_BLOCK_INT, &iZ);
    return iZ;
}

int ApproachState(const CDummyDsp& board)
{
    int iState = -1;
    board.ReadDPRam(DPRAM_WORD_TRANSFER, &iState);
    return iState;
}

TEST_F(DspFactoryTest, SimulatedBoardsTipComesInRangeAfterSomePollsOfAMotorApproach)
{
    CDummyDsp board;
    ASSERT_EQ(board.Open(), 0);
    EXPECT_EQ(SimulatedZ(board), CDummyDsp::Z_RESTING);
    // At rest the sample lies the whole gap away: the loop opened holds Z stretched out there.
    board.TakeSimulatedAction(DO_CONTROL_OPENED_LOOP);
    EXPECT_EQ(SimulatedZ(board), CDummyDsp::Z_FAR);
    EXPECT_EQ(board.GetGapMs(), CDummyDsp::SAMPLE_GAP_MS);

    board.TakeSimulatedAction(DO_WAIT_FOR_CURRENT);
    int iLastSignal = -1;
    for (int i = 1; i < CDummyDsp::APPROACH_POLLS; ++i)
    {
        ASSERT_EQ(ApproachState(board), DSP_APPROACH_RUNNING) << "poll " << i;
        int iSignal = -1;
        board.ReadDPRam(DPRAM_WORD_GENERAL, &iSignal);
        EXPECT_GT(iSignal & 0xFFFF, iLastSignal) << "the watched signal grows as the tip nears";
        iLastSignal = iSignal & 0xFFFF;
    }
    EXPECT_EQ(ApproachState(board), DSP_APPROACH_SET_POINT_REACHED);
    EXPECT_EQ(board.GetTip(), CDummyDsp::TIP_IN_RANGE);
    EXPECT_EQ(ApproachState(board), 0) << "after the approach the word is the host's again";
    EXPECT_EQ(SimulatedZ(board), CDummyDsp::Z_IN_RANGE);
    board.TakeSimulatedAction(DO_CONTROL_OPENED_LOOP);
    EXPECT_EQ(board.GetTip(), CDummyDsp::TIP_IN_RANGE) << "the open loop holds the tip in range";
    EXPECT_EQ(SimulatedZ(board), CDummyDsp::Z_IN_RANGE);

    // An approach stopped before the set point leaves the tip far.
    board.TakeSimulatedAction(DO_WAIT_FOR_CURRENT);
    EXPECT_EQ(ApproachState(board), DSP_APPROACH_RUNNING);
    board.TakeSimulatedAction(DO_NOTHING);
    EXPECT_EQ(board.GetTip(), CDummyDsp::TIP_FAR);
    EXPECT_EQ(ApproachState(board), 0);
    EXPECT_EQ(SimulatedZ(board), CDummyDsp::Z_FAR);

    // The withdraw before a motor step is confirmed at once, with no distance to ramp back.
    board.WriteDPRam(DPRAM_WORD_TRANSFER, 0, TRUE);
    board.TakeSimulatedAction(DO_ZWITHDRAW_APPROACH);
    EXPECT_EQ(ApproachState(board), 1);
    float fDistance = -1.0f;
    board.ReadDPRam(DPRAM_WORD_BLOCK_FLOAT, &fDistance);
    EXPECT_EQ(fDistance, 0.0f);

    // A move that reads the channels answers with the readings asked for, two to a word.
    for (const auto& [iReadings, iWords] : {std::pair{5, 3}, std::pair{0, 1}})
    {
        board.WriteDPRam(DPRAM_FIRST_INT_PARAMETER, iReadings, FALSE);
        board.TakeSimulatedAction(DO_MOVE_XY_AND_READ_CHANNELS);
        ASSERT_TRUE(board.HasNewData());
        int iCount = 0;
        const std::unique_ptr<int[]> piBlock =
            board.GetNewData(&iCount, nullptr, FALSE, DSP_BLOCK_ALL_CHANNELS);
        ASSERT_NE(piBlock, nullptr);
        EXPECT_EQ(iCount, iWords) << iReadings << " readings";
        EXPECT_EQ(piBlock[0], 0);
        EXPECT_FALSE(board.HasNewData());
    }
}
// The general-data record the simulated board answers an analog test with, after the parameters.
std::vector<int> TestRecord(CDummyDsp& board, int iAction,
                            const std::vector<std::pair<int, int>>& arrParameters)
{
    for (const auto& [iParameter, iValue] : arrParameters)
        board.WriteDPRam(DPRAM_FIRST_INT_PARAMETER + iParameter, iValue, FALSE);
    board.TakeSimulatedAction(iAction);
    int iCount = 0;
    const std::unique_ptr<int[]> piBlock = board.GetNewData(&iCount, nullptr, FALSE, DSP_BLOCK_GENERAL_DATA);
    return piBlock ? std::vector<int>(piBlock.get(), piBlock.get() + iCount) : std::vector<int>();
}

TEST_F(DspFactoryTest, SimulatedBoardWiresEachOutputBackForTheAnalogTests)
{
    CDummyDsp board;
    ASSERT_EQ(board.Open(), 0);
    // The ramp is read back as written, its ends exact; a record holds 1 to MAX_TEST_POINTS.
    const std::vector<int> arrRamp =
        TestRecord(board, DO_ANALOG_TEST_RAMP, {{16, -32767}, {17, 32767}, {19, 5}});
    EXPECT_EQ(arrRamp, (std::vector<int>{-32767, -16384, 0, 16384, 32767}));
    EXPECT_EQ(TestRecord(board, DO_ANALOG_TEST_RAMP, {{16, 7}, {17, 9}, {19, 0}}), std::vector<int>{7});
    EXPECT_EQ(TestRecord(board, DO_ANALOG_TEST_RAMP, {{19, 1 << 30}}).size(),
              static_cast<std::size_t>(CDummyDsp::MAX_TEST_POINTS));

    // The step falls from +STEP_HEIGHT to -STEP_HEIGHT without overshoot; a decimation of 0 is 1.
    for (const int iDecimation : {0, 1, 4})
    {
        const std::vector<int> arrStep =
            TestRecord(board, DO_ANALOG_STEP_AT_HIGH_FREQUENCY, {{17, 64}, {18, iDecimation}});
        ASSERT_EQ(arrStep.size(), 64u);
        EXPECT_EQ(arrStep.front(), CDummyDsp::STEP_HEIGHT);
        EXPECT_EQ(arrStep.back(), -CDummyDsp::STEP_HEIGHT);
        EXPECT_TRUE(std::is_sorted(arrStep.rbegin(), arrStep.rend())) << iDecimation;
        EXPECT_GT(arrStep[1], -CDummyDsp::STEP_HEIGHT) << "the filter shows in the second sample";
    }
    EXPECT_FALSE(board.HasNewData());
}

// An inertial motion as the host describes it: axis, sign (with the approach sign in), mode and
// automatic approach, then the board told to move.
void StartInertialMotion(CDummyDsp& board, int iAxis, int iSign, int iApproachSign, int iMode, int iAuto)
{
    for (const auto& [iParameter, iValue] : {std::pair{DSP_INERTIAL_PARAMETER_AXIS, iAxis},
                                             {DSP_INERTIAL_PARAMETER_SIGN, iSign},
                                             {DSP_INERTIAL_PARAMETER_APPROACH_SIGN, iApproachSign},
                                             {DSP_INERTIAL_PARAMETER_MODE, iMode},
                                             {DSP_INERTIAL_PARAMETER_AUTO_APPROACH, iAuto}})
        board.WriteDPRam(DPRAM_FIRST_INT_PARAMETER + iParameter, iValue, FALSE);
    board.TakeSimulatedAction(DO_APPROACH_INERTIAL);
}

TEST_F(DspFactoryTest, SimulatedBoardsInertialSliderEndsItsStepsComesInRangeAndWithdrawsTheTip)
{
    constexpr int STEP = 0;
    constexpr int CONTINUOUS = DSP_INERTIAL_MODE_CONTINUOUS;
    constexpr int STEP_AND_CONTINUOUS = 2;
    const struct
    {
        const char* pszCase;
        int iAxis, iSign, iApproachSign, iMode, iAuto;
        int iEnd;
        int iTip;
    } cases[] = {
        {"withdraw steps", 3, 1, 1, STEP, 0, DSP_INERTIAL_STEPS_DONE, CDummyDsp::TIP_FAR},
        {"withdraw of a head of negative approach sign", 3, -1, -1, STEP_AND_CONTINUOUS, 0,
         DSP_INERTIAL_STEPS_DONE, CDummyDsp::TIP_FAR},
        {"approach steps without the stop condition", 3, -1, 1, STEP, 0, DSP_INERTIAL_STEPS_DONE,
         CDummyDsp::TIP_FAR},
        {"automatic approach", 3, -1, 1, STEP, 1, DSP_INERTIAL_IN_RANGE, CDummyDsp::TIP_IN_RANGE},
        {"continuous automatic approach, negative sign", 3, 1, -1, CONTINUOUS, 1, DSP_INERTIAL_IN_RANGE,
         CDummyDsp::TIP_IN_RANGE},
        {"lateral steps", 1, 1, 1, STEP, 1, DSP_INERTIAL_STEPS_DONE, CDummyDsp::TIP_FAR},
        {"continuous lateral motion", 2, -1, 1, CONTINUOUS, 0, CDummyDsp::INERTIAL_RUNNING,
         CDummyDsp::TIP_FAR},
        {"continuous approach without the stop condition", 3, -1, 1, CONTINUOUS, 0,
         CDummyDsp::INERTIAL_RUNNING, CDummyDsp::TIP_FAR},
    };
    for (const auto& test : cases)
    {
        CDummyDsp board;
        ASSERT_EQ(board.Open(), 0);
        // The loop opened first shows the resting tip far: only the stop condition brings it in.
        board.TakeSimulatedAction(DO_CONTROL_OPENED_LOOP);
        // The word the host left from the last motion's end does not end this one.
        board.WriteDPRam(DPRAM_WORD_TRANSFER, DSP_INERTIAL_STEPS_DONE, TRUE);
        StartInertialMotion(board, test.iAxis, test.iSign, test.iApproachSign, test.iMode, test.iAuto);
        for (int i = 1; i < CDummyDsp::APPROACH_POLLS; ++i)
            ASSERT_EQ(ApproachState(board), CDummyDsp::INERTIAL_RUNNING) << test.pszCase << ", poll " << i;
        EXPECT_EQ(ApproachState(board), test.iEnd) << test.pszCase;
        EXPECT_EQ(board.GetTip(), test.iTip) << test.pszCase;
        // Told once: then the word is the host's, as the motion's watcher answers it.
        board.WriteDPRam(DPRAM_WORD_TRANSFER, 13, TRUE);
        EXPECT_EQ(ApproachState(board), test.iEnd == CDummyDsp::INERTIAL_RUNNING ? 0 : 13) << test.pszCase;
        // The host's stop ends any motion.
        board.TakeSimulatedAction(DO_NOTHING);
        EXPECT_EQ(ApproachState(board), 13) << test.pszCase;
    }

    // A withdraw from in range leaves the tip far at once, and Z stretched out.
    CDummyDsp board;
    ASSERT_EQ(board.Open(), 0);
    StartInertialMotion(board, 3, -1, -1, STEP, 1);
    EXPECT_EQ(board.GetTip(), CDummyDsp::TIP_FAR) << "a withdraw, whatever the stop condition";
    EXPECT_EQ(SimulatedZ(board), CDummyDsp::Z_FAR);
    // The Z watch reads it in word 2, and its reading ends the motion.
    board.TakeSimulatedAction(DO_READ_Z);
    EXPECT_EQ(ApproachState(board), CDummyDsp::Z_FAR);
    EXPECT_EQ(ApproachState(board), CDummyDsp::Z_FAR) << "no motion's end is told after it";
}

TEST_F(DspFactoryTest, SimulatedBoardsStepApproachEchoesItsActionOnceTheTipIsInRange)
{
    CDummyDsp board;
    ASSERT_EQ(board.Open(), 0);
    const auto echo = [&]
    {
        int iEcho = -1;
        board.ReadDPRam(DPRAM_WORD_ACTION_ACK, &iEcho);
        return iEcho;
    };
    board.WriteDPRam(DPRAM_WORD_ACTION, DO_STEP_AUTO_APPROACH, TRUE);
    board.TakeSimulatedAction(DO_STEP_AUTO_APPROACH);
    for (int i = 1; i < CDummyDsp::APPROACH_POLLS; ++i)
        ASSERT_EQ(echo(), DO_NOTHING) << "poll " << i;
    EXPECT_EQ(echo(), DO_STEP_AUTO_APPROACH);
    EXPECT_EQ(board.GetTip(), CDummyDsp::TIP_IN_RANGE);
    EXPECT_EQ(SimulatedZ(board), CDummyDsp::Z_IN_RANGE);

    // Stopped before the echo, the tip stays far.
    board.TakeSimulatedAction(DO_STEP_AUTO_APPROACH);
    EXPECT_EQ(echo(), DO_NOTHING);
    board.TakeSimulatedAction(DO_NOTHING);
    EXPECT_EQ(board.GetTip(), CDummyDsp::TIP_FAR);
    EXPECT_EQ(echo(), DO_STEP_AUTO_APPROACH) << "the echo is the shadow's again";
}
} // namespace
