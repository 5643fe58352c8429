#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <memory>

#include "DspTestFixture.h"
#include "acquisition/AcquisitionPoints.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/IVSettings.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/Topo.h"
#include "common/TestChannels.h"
#include "data/Curve.h"
#include "dsp/DummyDsp.h"
#include "foundation/Rounding.h"

namespace
{
class DspActionsTest : public DspTest
{
protected:
    CScriptedDsp& Board(DWORD dwResponseTimeoutMs = 5000, bool bWaitsForTermination = false)
    {
        CScriptedDsp::Options_t options;
        options.dwResponseTimeoutMs = dwResponseTimeoutMs;
        options.bWaitsForTermination = bWaitsForTermination;
        CScriptedDsp& board = InstallScriptedBoard(options);
        InstallMailbox();
        return board;
    }
    // The board answers a read of all inputs and outputs with these 34 values.
    static void AnswerReadAll(CScriptedDsp& board, const std::vector<int>& arrValues)
    {
        CScriptedDsp::ScriptedResponse_t response;
        response.iAction = DO_READ_ALL_M6701_INPUTS_AND_OUTPUTS;
        response.arrBlocks.push_back({CScriptedDsp::MakeBlock(DSP_BLOCK_ALL_CHANNELS, arrValues), 20, 1});
        board.SetResponse(response);
    }
    static std::vector<int> Values(int iFirst)
    {
        std::vector<int> arrValues(DSP_ALL_CHANNEL_VALUES);
        for (int i = 0; i < DSP_ALL_CHANNEL_VALUES; ++i)
            arrValues[static_cast<std::size_t>(i)] = iFirst + i;
        return arrValues;
    }
    // The same values plus a half, as the board reads them: floats in DAC units.
    static std::vector<int> FloatValues(int iFirst)
    {
        std::vector<int> arrWords;
        for (const int iValue : Values(iFirst))
            arrWords.push_back(std::bit_cast<int>(static_cast<float>(iValue) + 0.5f));
        return arrWords;
    }
    // Positions of the transfers, in the order given; -1 for one that did not happen.
    static std::vector<int> Positions(const CScriptedDsp& board,
                                      const std::vector<std::pair<int, int>>& arrWords)
    {
        std::vector<int> arrPositions;
        for (const auto& [iIndex, iValue] : arrWords)
            arrPositions.push_back(board.FindTransfer(iIndex, iValue));
        return arrPositions;
    }
    static bool Ascending(const std::vector<int>& arrPositions)
    {
        for (std::size_t i = 0; i < arrPositions.size(); ++i)
            if (arrPositions[i] < 0 || (i > 0 && arrPositions[i] <= arrPositions[i - 1]))
                return false;
        return true;
    }
};

TEST_F(DspActionsTest, DataBlockIsPushedAndTaken)
{
    CScriptedDsp& board = Board();
    const int tiData[] = {0x01020304, -1};
    ASSERT_TRUE(board.SendDataBlockToDsp(tiData, sizeof(tiData), TRUE));
    const std::vector<BYTE> arrRaw = board.GetRawData();
    ASSERT_EQ(arrRaw.size(), sizeof(tiData));
    EXPECT_EQ(std::memcmp(arrRaw.data(), tiData, sizeof(tiData)), 0);
    EXPECT_TRUE(
        Ascending(Positions(board, {{101, 8}, {DPRAM_WORD_ACTION, DO_SEND_DATA_BLOCK_TO_DSP_TX_BUFFER}})));
    EXPECT_EQ(m_pDPRam->GetDPRamAction(), DO_NOTHING);

    CScriptedDsp& deafBoard = Board(100);
    deafBoard.SetNoEcho(DO_SEND_DATA_BLOCK_TO_DSP_TX_BUFFER);
    EXPECT_FALSE(deafBoard.SendDataBlockToDsp(tiData, sizeof(tiData), TRUE));
    EXPECT_EQ(CountLogLines("[CDsp::SendDataBlockToDsp] The board did not take 8 bytes within 100 ms"), 1);
    // The board is left idle.
    EXPECT_EQ(m_pDPRam->GetDPRamAction(), DO_NOTHING);
}

TEST_F(DspActionsTest, OffsetsAreBurntOnlyOnceMeasured)
{
    CScriptedDsp& board = Board();
    for (int i = 0; i < DSP_INPUT_OFFSETS; ++i)
        EXPECT_EQ(board.GetOffset(i), 0);
    EXPECT_FALSE(board.SendOffsetsToDsp());
    EXPECT_EQ(CountLogLines("[CDsp::SendOffsetsToDsp] Offsets that were not measured"), 1);
    EXPECT_TRUE(board.GetRawData().empty());
    EXPECT_EQ(board.FindTransfer(DPRAM_WORD_ACTION, DO_UPDATE_QUELL16_OFFSETS_FLASH), -1);

    // An offset is the whole part of the reading; the one of a negative reading is nearer zero.
    AnswerReadAll(board, FloatValues(-1010));
    ASSERT_TRUE(MeasureInputOffsets());
    EXPECT_EQ(board.GetOffset(0), -1009);
    EXPECT_EQ(board.GetOffset(15), -994);
    AnswerReadAll(board, FloatValues(1000));
    ASSERT_TRUE(MeasureInputOffsets());
    EXPECT_EQ(m_pDPRam->GetDPRamParameter(15), 1);
    EXPECT_EQ(m_pDPRam->GetDPRamParameter(16), 0);
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ(board.GetOffset(i), 1000 + i);
        EXPECT_EQ(board.GetOffset(16 + i), 1018 + i);
    }

    board.ClearTransfers();
    ASSERT_TRUE(board.SendOffsetsToDsp());
    const std::vector<BYTE> arrRaw = board.GetRawData();
    ASSERT_EQ(arrRaw.size(), 4u * DSP_INPUT_OFFSETS);
    int tiSent[DSP_INPUT_OFFSETS];
    std::memcpy(tiSent, arrRaw.data(), sizeof(tiSent));
    EXPECT_EQ(tiSent[16], 1018);
    EXPECT_TRUE(Ascending(Positions(board, {{101, 128},
                                            {DPRAM_WORD_ACTION, DO_SEND_DATA_BLOCK_TO_DSP_TX_BUFFER},
                                            {DPRAM_WORD_ACTION, DO_UPDATE_QUELL16_OFFSETS_FLASH},
                                            {DPRAM_WORD_ACTION, DO_UPDATE_QUELL16_INPUT_OFFSETS}})));
}

TEST_F(DspActionsTest, FailedMeasurementKeepsTheOffsets)
{
    CScriptedDsp& board = Board(100);
    board.SetOffset(3, 25);
    EXPECT_FALSE(board.MeasureInputOffsets());
    EXPECT_EQ(CountLogLines("[CMicro::ReadAllChannels] No channel values came from the board"), 1);
    EXPECT_EQ(board.GetOffset(3), 25);

    // A short answer is no measurement either.
    AnswerReadAll(board, std::vector<int>(20, 9));
    EXPECT_FALSE(board.MeasureInputOffsets());
    EXPECT_EQ(CountLogLines("[CDsp::MeasureInputOffsets] 20 of 34 channel values came"), 1);
    EXPECT_EQ(board.GetOffset(0), 0);
    EXPECT_FALSE(board.SendOffsetsToDsp());

    // Offsets set one by one count once all are set.
    for (int i = 0; i < DSP_INPUT_OFFSETS; ++i)
        board.SetOffset(i, -i);
    EXPECT_TRUE(board.SendOffsetsToDsp());
}

TEST_F(DspActionsTest, ReadAllChannelsNeedsABoardAndAMailbox)
{
    CScriptedDsp& board = Board();
    AnswerReadAll(board, Values(1));
    int tiValues[DSP_ALL_CHANNEL_VALUES] = {};
    RemoveMailbox();
    CMicro micro;
    EXPECT_EQ(micro.ReadAllChannels(tiValues, DSP_ALL_CHANNEL_VALUES, FALSE, 0.001, 0), 0);
    EXPECT_EQ(board.FindTransfer(DPRAM_WORD_ACTION, DO_READ_ALL_M6701_INPUTS_AND_OUTPUTS), -1);

    InstallMailbox();
    EXPECT_EQ(m_pMicro->ReadAllChannels(tiValues, 10, FALSE, 0.001, 7), 10);
    EXPECT_EQ(tiValues[9], 10);
    EXPECT_EQ(tiValues[10], 0);
    EXPECT_EQ(m_pDPRam->GetDPRamParameter(16), 7);

    // The simulated board reads its inputs, not its outputs.
    InstallSimulatedBoard();
    EXPECT_EQ(m_pMicro->ReadAllChannels(tiValues, DSP_ALL_CHANNEL_VALUES, FALSE, 0.001, 0),
              CDummyDsp::INPUTS);
}

TEST_F(DspActionsTest, SimulatedBoardsFlashKeepsTheLastCorrectionsSentAndReadsThemBack)
{
    CDsp& board = InstallSimulatedBoard();
    InstallMailbox();
    const auto read = [this](int iOption)
    {
        std::vector<int> arrWords(DSP_ALL_CHANNEL_VALUES, 12345);
        EXPECT_EQ(m_pMicro->ReadAllChannels(arrWords.data(), DSP_ALL_CHANNEL_VALUES, FALSE, 0.001, iOption),
                  DSP_ALL_CHANNEL_VALUES);
        return arrWords;
    };
    // Untouched, the offsets are 0 and the gains 1.
    EXPECT_EQ(read(1), std::vector<int>(DSP_ALL_CHANNEL_VALUES, 0));
    EXPECT_FLOAT_EQ(board.FromDspFixedPoint(read(2)[33]), 1.0f);
    EXPECT_EQ(board.ToDspFixedPoint(1.25f), 81920);

    // Inputs first, then outputs; a read gives the outputs from word 18.
    int tiSent[32] = {};
    for (int i = 0; i < 32; ++i)
        tiSent[i] = 100 + i;
    struct Case_t
    {
        int iFlash;
        int iOption;
        int iOtherOption;
    };
    for (const Case_t& sent :
         {Case_t{DO_UPDATE_QUELL16_OFFSETS_FLASH, 1, 2}, {DO_UPDATE_QUELL16_GAINS_FLASH, 2, 1}})
    {
        const std::vector<int> arrOther = read(sent.iOtherOption);
        ASSERT_TRUE(board.SendDataBlockToDsp(tiSent, sizeof tiSent, TRUE));
        ASSERT_TRUE(m_pDPRam->SetActionAndWait(sent.iFlash, 5));
        const std::vector<int> arrHeld = read(sent.iOption);
        EXPECT_EQ(arrHeld[0], 100);
        EXPECT_EQ(arrHeld[15], 115);
        EXPECT_EQ(arrHeld[16], 0);
        EXPECT_EQ(arrHeld[18], 116);
        EXPECT_EQ(arrHeld[33], 131);
        EXPECT_EQ(read(sent.iOtherOption), arrOther);
    }
    // A block of another size is no set of corrections: the flash keeps its own.
    const int tiShort[4] = {7, 7, 7, 7};
    ASSERT_TRUE(board.SendDataBlockToDsp(tiShort, sizeof tiShort, TRUE));
    ASSERT_TRUE(m_pDPRam->SetActionAndWait(DO_UPDATE_QUELL16_OFFSETS_FLASH, 5));
    EXPECT_EQ(read(1)[0], 100);
    EXPECT_EQ(CountLogLines("[CDummyDsp::TakeIntoFlash] 4 words were sent, not 32"), 1);

    // A plain read gives the 18 inputs, as floats; without oscillation units they are at rest.
    int tiValues[DSP_ALL_CHANNEL_VALUES] = {};
    tiValues[0] = 5;
    EXPECT_EQ(m_pMicro->ReadAllChannels(tiValues, DSP_ALL_CHANNEL_VALUES, TRUE, 0.001, 0), CDummyDsp::INPUTS);
    EXPECT_EQ(tiValues[0], 0);
}

TEST_F(DspActionsTest, CorrectionSwitchTravelsBetweenPauseAndUpdate)
{
    CScriptedDsp& board = Board();
    ASSERT_TRUE(board.SetOffsetCorrection(TRUE));
    EXPECT_TRUE(board.GetOffsetCorrection());
    EXPECT_TRUE(Ascending(Positions(board, {{DPRAM_WORD_ACTION, DO_PAUSE_DSP},
                                            {DPRAM_WORD_TRANSFER, 1},
                                            {DPRAM_WORD_ACTION, DO_UPDATE_QUELL16_INPUT_OFFSETS}})));
    ASSERT_TRUE(board.SetGainCorrection(TRUE));
    EXPECT_GE(board.FindTransfer(DPRAM_WORD_ACTION, DO_UPDATE_QUELL16_GAINS), 0);

    RemoveMailbox();
    EXPECT_FALSE(board.SetOffsetCorrection(FALSE));
    EXPECT_FALSE(board.GetOffsetCorrection());
}

TEST_F(DspActionsTest, ScanShapeIsSentAsParameterZero)
{
    CScriptedDsp& board = Board();
    EXPECT_EQ(board.GetScanShape(), DSP_SCAN_SHAPE_TRIANGLE);
    ASSERT_TRUE(board.SetScanShape(DSP_SCAN_SHAPE_PARABOLA));
    EXPECT_TRUE(Ascending(
        Positions(board, {{100, DSP_SCAN_SHAPE_PARABOLA}, {DPRAM_WORD_ACTION, DO_DSP_SET_SCAN_SHAPE}})));
    EXPECT_FALSE(board.SetScanShape(3));
    EXPECT_EQ(board.GetScanShape(), DSP_SCAN_SHAPE_PARABOLA);
}

TEST_F(DspActionsTest, TerminationWaitsForTheBoardWithinTheBound)
{
    CScriptedDsp& board = Board(5000, true);
    EXPECT_TRUE(board.TerminateDsp());
    EXPECT_TRUE(board.IsDSPTerminated());
    EXPECT_TRUE(Ascending(
        Positions(board, {{DPRAM_WORD_ACTION, DO_PAUSE_DSP}, {DPRAM_WORD_ACTION, DO_TERMINATE_DSP}})));

    CScriptedDsp& deafBoard = Board(100, true);
    deafBoard.SetNoEcho(DO_TERMINATE_DSP);
    EXPECT_FALSE(deafBoard.TerminateDsp());
    EXPECT_FALSE(deafBoard.IsDSPTerminated());
    EXPECT_EQ(CountLogLines("[CDsp::TerminateDsp] The board did not stop within 100 ms"), 1);

    RemoveMailbox();
    EXPECT_FALSE(deafBoard.TerminateDsp());
}

TEST_F(DspActionsTest, ScanOffsetComesFromTheMicroscopeUnlessStored)
{
    CScriptedDsp& board = Board();
    board.SetOffsetDAC(10, -20);
    m_pMicro->m_iXOffsetDSP = 3;
    m_pMicro->m_iYOffsetDSP = 4;
    EXPECT_EQ(board.GetScanOffsetDAC(TRUE), CPoint(10, -20));
    EXPECT_EQ(board.GetScanOffsetDAC(FALSE), CPoint(3, 4));
    RemoveMailbox();
    EXPECT_EQ(board.GetScanOffsetDAC(FALSE), CPoint(10, -20));

    board.SetMockImageChannel("Channel 3");
    EXPECT_EQ(board.GetMockImageChannel(), "Channel 3");
}
TEST_F(DspActionsTest, HeadConfigurationGoesOutAndTheCapabilitiesComeBack)
{
    struct Case_t
    {
        const char* pszCase;
        double lfZCalibration;
        double lfAuxZCalibration;
        const char* pszType;
        const char* pszApproach;
        std::vector<int> arrWords;
    };
    // The Molecular Imaging interfaces add their flag, which the head settings keep off.
    const Case_t cases[] = {
        {"STM, positive", 2.0, 0.0, HEAD_TYPE_STM, "Beetle", {1, 1, 0, 1}},
        {"AFM, both negative", -2.0, -0.5, HEAD_TYPE_AFM, "Burleigh", {-1, -1, 1, 11}},
        {"zero Z calibration", 0.0, 1.0, HEAD_TYPE_AFM, "Unknown motor", {-1, 1, 1, -1}},
        {"Molecular Imaging", 1.0, 1.0, HEAD_TYPE_AFM, "Molecular Imaging Interface", {1, 1, 1, 13, 0}},
        {"Molecular Imaging steps",
         1.0,
         1.0,
         HEAD_TYPE_STM,
         "Molecular Imaging Interface Steps",
         {1, 1, 0, 29, 0}},
    };
    for (const Case_t& entry : cases)
    {
        CScriptedDsp& board = Board();
        CPiezoSettings piezo;
        piezo.SetZCalibration(entry.lfZCalibration);
        piezo.m_lfAuxZScannerCalibration = entry.lfAuxZCalibration;
        CHeadSettings head;
        head.m_strType = entry.pszType;
        head.m_strApproach = entry.pszApproach;
        SetActivePiezoSettings(&piezo);
        SetHeadSettings(&head);
        board.QueueMailboxWords({static_cast<int>(DSP_CAPABILITY_DEBUG | DSP_CAPABILITY_MOCK_IMAGE)});
        board.SendHeadConfiguration();
        SetActivePiezoSettings(nullptr);
        SetHeadSettings(nullptr);
        EXPECT_EQ(board.GetMailboxWrites(), entry.arrWords) << entry.pszCase;
        EXPECT_TRUE(board.IsDebugEnabledInDSP()) << entry.pszCase;
        EXPECT_TRUE(board.DspHasMockImageSupport()) << entry.pszCase;
    }
}

TEST_F(DspActionsTest, DACValueIsSetOnTheChannelsStreamWithinTheRange)
{
    CScriptedDsp& board = Board();
    CChannelsManagerOutput outputs;
    CChannelOutput* pOutput = AddTestOutputChannel(outputs, "Bias", 3);
    ASSERT_NE(pOutput, nullptr);
    const int iDataIndex = pOutput->GetDataIndex(false);
    ASSERT_GE(iDataIndex, 0);
    struct Case_t
    {
        double lfVolts;
        int iDAC;
    };
    // Volts truncate toward zero at 3276.8 units a volt; beyond the converter they are held at its ends.
    const Case_t cases[] = {{1.0, 3276}, {-2.5, -8192}, {12.0, 32767}, {-50.0, -32767}};
    for (const Case_t& entry : cases)
    {
        ASSERT_TRUE(board.SetDACValue(pOutput, entry.lfVolts, TRUE)) << entry.lfVolts;
        int iSent = 0;
        board.ReadDPRam(102, &iSent);
        EXPECT_EQ(iSent, entry.iDAC) << entry.lfVolts;
        EXPECT_EQ(board.CountTransfers(102, entry.iDAC), 1) << entry.lfVolts;
    }
    EXPECT_TRUE(Ascending(Positions(board, {{101, iDataIndex},
                                            {102, 3276},
                                            {103, std::bit_cast<int>(-1.0f)},
                                            {104, -1},
                                            {DPRAM_WORD_ACTION, DO_SET_DAC_VALUE}})));
    EXPECT_EQ(board.CountTransfers(DPRAM_WORD_ACTION, DO_SET_DAC_VALUE), 4);

    // A channel without a stream, a deaf board, no mailbox: nothing reaches the board as a value.
    CChannelOutput orphan;
    orphan.SetName("Loose");
    board.ClearTransfers();
    EXPECT_FALSE(board.SetDACValue(&orphan, 1.0, TRUE));
    EXPECT_TRUE(board.GetTransfers().empty());
    EXPECT_EQ(CountLogLines("[CDsp::SetDACValue] The channel \"Loose\" has no data stream: nothing was sent"),
              1);
    EXPECT_FALSE(board.SetDACValue(nullptr, 1.0, TRUE));
    CScriptedDsp& deafBoard = Board(100);
    deafBoard.SetNoEcho(DO_SET_DAC_VALUE);
    EXPECT_FALSE(deafBoard.SetDACValue(pOutput, 1.0, TRUE));
    RemoveMailbox();
    EXPECT_FALSE(deafBoard.SetDACValue(pOutput, 1.0, TRUE));
}

TEST_F(DspActionsTest, AcquisitionPointsTravelPackedInDACUnits)
{
    CScriptedDsp& board = Board();
    // None registered, or an empty list: nothing to send, and nothing is.
    EXPECT_TRUE(board.SendAcquisitionPoints());
    CAcquisitionPoints points;
    SetMainChannelViewerAcquisitionPoints(&points);
    EXPECT_TRUE(board.SendAcquisitionPoints());
    EXPECT_TRUE(board.GetRawData().empty());

    // 20 um and 40 um over the converters' 65536 units.
    CPiezoSettings piezo;
    piezo.SetXCalibration(1000.0);
    piezo.SetYCalibration(2000.0);
    CTopo topo;
    topo.m_lfXYGain = 1.0;
    SetActivePiezoSettings(&piezo);
    SetTopo(&topo);
    ASSERT_TRUE(points.AddPoint(CRealPoint(100.0, -40.0)));
    ASSERT_TRUE(points.AddPoint(CRealPoint(-7.5, 0.0)));
    // Far outside the scanner's reach: held at the converter's ends.
    ASSERT_TRUE(points.AddPoint(CRealPoint(1.0e12, -1.0e12)));
    const bool bSent = board.SendAcquisitionPoints() != FALSE;
    SetMainChannelViewerAcquisitionPoints(nullptr);
    ASSERT_TRUE(bSent);

    const auto packed = [](int x, int y)
    {
        return static_cast<int>((static_cast<std::uint32_t>(x) & 0xFFFFu) << 16 |
                                (static_cast<std::uint32_t>(y) & 0xFFFFu));
    };
    const int x0 = RoundToNearestInt(m_pMicro->XNanometersToDAC(100.0));
    const int y0 = RoundToNearestInt(m_pMicro->YNanometersToDAC(-40.0));
    const int x1 = RoundToNearestInt(m_pMicro->XNanometersToDAC(-7.5));
    SetActivePiezoSettings(nullptr);
    SetTopo(nullptr);
    EXPECT_EQ(x0, 328);
    EXPECT_EQ(y0, -66);
    ASSERT_NE(x0, 0);
    ASSERT_LT(y0, 0);
    const std::vector<int> arrExpected = {3, packed(x0, y0), packed(x1, 0), packed(32767, -32767)};
    const std::vector<BYTE> arrRaw = board.GetRawData();
    ASSERT_EQ(arrRaw.size(), arrExpected.size() * sizeof(int));
    std::vector<int> arrWords(arrExpected.size());
    std::memcpy(arrWords.data(), arrRaw.data(), arrRaw.size());
    EXPECT_EQ(arrWords, arrExpected);
    EXPECT_TRUE(Ascending(Positions(board, {{100 + 1, static_cast<int>(arrRaw.size())},
                                            {DPRAM_WORD_ACTION, DO_SEND_DATA_BLOCK_TO_DSP_TX_BUFFER},
                                            {DPRAM_WORD_ACTION, DO_READ_ACQUISITION_POINTS}})));
}

TEST_F(DspActionsTest, CurveIsBuiltFromABlockOfGeneralData)
{
    CScriptedDsp& board = Board(200);
    board.SendBlock(CScriptedDsp::MakeBlock(DSP_BLOCK_GENERAL_DATA, {5, -3, 8, 100, 0}));
    const std::unique_ptr<CCurve> pCurve = board.CurveFromDspBlock(3, -1.0, 1.0, 5, "Test curve");
    ASSERT_NE(pCurve, nullptr);
    EXPECT_EQ(pCurve->GetTitle(), "Test curve");
    EXPECT_EQ(pCurve->GetYUnit(), "DAC");
    ASSERT_EQ(pCurve->GetNumberOfLines(), 1);
    EXPECT_EQ(pCurve->GetLineName(0), "Curve from channel 2");
    ASSERT_EQ(pCurve->GetNumberOfPoints(0), 5);
    const double tlfX[] = {-1.0, -0.5, 0.0, 0.5, 1.0};
    const double tlfY[] = {5, -3, 8, 100, 0};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_DOUBLE_EQ(pCurve->GetX(0, i), tlfX[i]) << i;
        EXPECT_DOUBLE_EQ(pCurve->GetY(0, i), tlfY[i]) << i;
    }

    // One point sits at the start; a short block is no curve; no block within the bound neither.
    board.SendBlock(CScriptedDsp::MakeBlock(DSP_BLOCK_GENERAL_DATA, {42}));
    const std::unique_ptr<CCurve> pPoint = board.CurveFromDspBlock(1, 2.0, 9.0, 1, "Point");
    ASSERT_NE(pPoint, nullptr);
    EXPECT_DOUBLE_EQ(pPoint->GetX(0, 0), 2.0);
    EXPECT_DOUBLE_EQ(pPoint->GetY(0, 0), 42.0);
    board.SendBlock(CScriptedDsp::MakeBlock(DSP_BLOCK_GENERAL_DATA, {1, 2}));
    EXPECT_EQ(board.CurveFromDspBlock(1, 0.0, 1.0, 3, "Short"), nullptr);
    EXPECT_EQ(CountLogLines("[CDsp::CurveFromDspBlock] The block held 2 of 3 words: no curve"), 1);
    EXPECT_EQ(board.CurveFromDspBlock(1, 0.0, 1.0, 3, "None"), nullptr);
    EXPECT_EQ(board.CurveFromDspBlock(1, 0.0, 1.0, 0, "Empty"), nullptr);
}
} // namespace

TEST_F(DspActionsTest, AnIVSweepOnAnotherOutputStartsAtTheEndNearerWhatTheBoardReadsThere)
{
    CScriptedDsp& board = Board();
    CChannelsManagerOutput outputs;
    CChannelOutput* pOutput = AddTestOutputChannel(outputs, "Tip voltage", 5);
    ASSERT_NE(pOutput, nullptr);
    CIVSettings iv;
    iv.SetOutputChannel(pOutput);
    iv.m_lfInitialValue = 0.0;
    iv.m_lfFinalValue = 200.0;
    // The sixth output is read at value 18 + 5, as a float in DAC units (3276.8 a volt): 190 mV,
    // then 10 mV.
    for (const auto& [fDAC, lfStart] : {std::pair{622.6f, 200.0}, std::pair{32.8f, 0.0}})
    {
        std::vector<int> arrWords(DSP_ALL_CHANNEL_VALUES, 0);
        arrWords[18 + 5] = std::bit_cast<int>(fDAC);
        AnswerReadAll(board, arrWords);
        double lfFirst = -1.0;
        double lfLast = -1.0;
        iv.GetIVBiasLimits(&lfFirst, &lfLast, true);
        EXPECT_EQ(lfFirst, lfStart) << fDAC;
        EXPECT_EQ(lfLast, 200.0 - lfStart) << fDAC;
    }
}
