#include <gtest/gtest.h>

#include <memory>

#include "CurveSettingsFixture.h"
#include "acquisition/2ndFeedback.h"
#include "acquisition/Channel.h"
#include "acquisition/CurveDAArray.h"
#include "acquisition/FZSettings.h"
#include "acquisition/GCSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/IVSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/Topo.h"
#include "acquisition/ZVSettings.h"
#include "dsp/DspFirmware.h"
#include "dsp/DummyDsp.h"
#include "foundation/CommonThread.h"

namespace
{
std::unique_ptr<CCurveAcqSettings> Create(const char* pszKind)
{
    return std::unique_ptr<CCurveAcqSettings>(CreateCurveAcqSettings(pszKind));
}

// A board that queues curve blocks as the DSP sends them.
class CCurveBoard : public CDummyDsp
{
public:
    void Deliver(const std::vector<int>& arrPayload)
    {
        DspDataBlock block(DSP_BLOCK_HEADER_WORDS, 0);
        block[DSP_HEADER_KIND] = DSP_BLOCK_GENERAL_DATA;
        block[DSP_HEADER_LENGTH] = static_cast<int>(arrPayload.size());
        block[DSP_HEADER_COMPLETE] = 1;
        block[DSP_HEADER_PARTS] = 1;
        block.insert(block.end(), arrPayload.begin(), arrPayload.end());
        OnDataBlock(block);
    }
};

// Pair k's word at point p: channel 2k gets -(100 k + p), channel 2k + 1 gets 1000 k + p.
int PackedSample(int k, int p)
{
    const auto uLow = static_cast<unsigned>(static_cast<unsigned short>(static_cast<short>(-(100 * k + p))));
    const auto uHigh = static_cast<unsigned>(1000 * k + p);
    return static_cast<int>((uHigh << 16) | uLow);
}

std::vector<int> CurveBlock(int iPoints, int iWords)
{
    std::vector<int> arrBlock(static_cast<size_t>(iWords), 0);
    for (int i = 0; i < iWords && i < iPoints * 12; i++)
        arrBlock[static_cast<size_t>(i)] = PackedSample(i / iPoints, i % iPoints);
    return arrBlock;
}
} // namespace

TEST_F(CurveSettingsTest, ACurveBlockIsScatteredPairByPairSignExtendedAndAShortOneRefused)
{
    CCurveBoard board;
    SetDsp(&board);
    CFZSettings fz;
    const int iPoints = 16;
    // Exact and surplus blocks are taken; the surplus is ignored.
    for (int iWords : {iPoints * 12, iPoints * 12 + 5})
    {
        for (std::vector<int>& arrBuffer : fz.m_ppChannelData)
            std::fill(arrBuffer.begin(), arrBuffer.end(), 7);
        board.Deliver(CurveBlock(iPoints, iWords));
        ASSERT_TRUE(fz.ReadCurveData(iPoints, nullptr)) << iWords;
        for (int k = 0; k < 12; k++)
            for (int p = 0; p < iPoints; p++)
            {
                EXPECT_EQ(fz.m_ppChannelData[2 * k][p], -(100 * k + p)) << k << " " << p;
                EXPECT_EQ(fz.m_ppChannelData[2 * k + 1][p], 1000 * k + p) << k << " " << p;
            }
        // Past the curve's points and the virtual buffers stay as they were.
        EXPECT_EQ(fz.m_ppChannelData[0][iPoints], 7);
        EXPECT_EQ(fz.m_ppChannelData[CURVE_ACQUIRED_BUFFERS][0], 7);
    }
    // A short block is taken from the queue and refused.
    board.Deliver(CurveBlock(iPoints, iPoints * 12 - 1));
    EXPECT_FALSE(fz.ReadCurveData(iPoints, nullptr));
    // Points the buffers cannot hold are refused before any block is waited for.
    board.Deliver(CurveBlock(1, 12));
    EXPECT_FALSE(fz.ReadCurveData(CURVE_BUFFER_WORDS + 1, nullptr));
    EXPECT_FALSE(fz.ReadCurveData(0, nullptr));
    EXPECT_TRUE(fz.ReadCurveData(1, nullptr));
    EXPECT_EQ(fz.m_ppChannelData[23][0], 11000);
    SetDsp(nullptr);
    EXPECT_FALSE(fz.ReadCurveData(1, nullptr));
}

TEST_F(CurveSettingsTest, EachKindNameMakesItsSettingsAndNoOtherTextDoes)
{
    const char* arrNames[CURVE_KIND_COUNT] = {CURVE_KIND_NAME_FZ, CURVE_KIND_NAME_IZ, CURVE_KIND_NAME_IV,
                                              CURVE_KIND_NAME_ZV, CURVE_KIND_NAME_GC};
    for (int k = 0; k < CURVE_KIND_COUNT; k++)
    {
        const auto pSettings = Create(arrNames[k]);
        ASSERT_NE(pSettings, nullptr) << arrNames[k];
        EXPECT_EQ(pSettings->GetName(), arrNames[k]);
        EXPECT_EQ(pSettings->GetKindNumber(), k);
        const bool arrKinds[CURVE_KIND_COUNT] = {pSettings->IsFZ(), pSettings->IsIZ(), pSettings->IsIV(),
                                                 pSettings->IsZV(), pSettings->IsGC()};
        for (int j = 0; j < CURVE_KIND_COUNT; j++)
            EXPECT_EQ(arrKinds[j], j == k) << arrNames[k] << " " << j;
        EXPECT_EQ(pSettings->GetCurveWithIVs() != nullptr, k <= CURVE_KIND_IZ);
        CString strThread;
        strThread.Format("Curve Acquisition (%s)", arrNames[k]);
        EXPECT_EQ(pSettings->m_pThread->m_strName, strThread);
        EXPECT_EQ(pSettings->m_iAcquisitionState, CURVE_STATE_IDLE);
        EXPECT_TRUE(pSettings->m_pThread->IsStopped());
        ASSERT_NE(pSettings->m_pCurveDAArray, nullptr);
        EXPECT_EQ(pSettings->m_pCurveDAArray->GetSettings(), pSettings.get());
        EXPECT_EQ(pSettings->GetOutputChannel(), Output(3));
        EXPECT_EQ(pSettings->GetUnits(), "a.u.");
        EXPECT_EQ(pSettings->GetLimitType(), CURVE_LIMIT_ABSOLUTE);
        EXPECT_FALSE(pSettings->IsAcquisitionPointDefault());
        EXPECT_TRUE(pSettings->m_bEnabled && pSettings->m_bFirstForward && pSettings->m_bForwardAndBackward);
        EXPECT_EQ(static_cast<int>(pSettings->m_ppChannelData.size()), CURVE_CHANNEL_BUFFERS);
        EXPECT_EQ(pSettings->m_ppChannelData[28].size() * sizeof(int), 16384u);
    }
    for (const char* pszWrong : {"fz acquisition", "FZ", "", "Generic Curves", "IV Acquisition "})
        EXPECT_EQ(Create(pszWrong), nullptr) << pszWrong;
}

TEST_F(CurveSettingsTest, LimitTypeComesFromItsKeyOrTheOlderFlag)
{
    struct Case_t
    {
        const char* pszContent;
        int iType;
    };
    const Case_t arrCases[] = {
        {"[FZ Dialog]\n  Limit type: Relative\n", CURVE_LIMIT_RELATIVE},
        {"[FZ Dialog]\n  Limit type: Relative to min.\n", CURVE_LIMIT_RELATIVE_TO_MIN},
        {"[FZ Dialog]\n  Limit type: relative\n", CURVE_LIMIT_ABSOLUTE},
        {"[FZ Dialog]\n  Limit type: Absolute\n  Limit relative: Yes\n", CURVE_LIMIT_ABSOLUTE},
        {"[FZ Dialog]\n  Limit relative: Yes\n", CURVE_LIMIT_RELATIVE},
        {"[FZ Dialog]\n  Limit relative: No\n", CURVE_LIMIT_ABSOLUTE},
        {"", CURVE_LIMIT_ABSOLUTE},
    };
    CFZSettings fz;
    for (const Case_t& test : arrCases)
    {
        OpenPair(CURVE_KIND_FZ, test.pszContent);
        EXPECT_EQ(fz.ReadLimitType(), test.iType) << test.pszContent;
    }
    // IV and ZV keep no limit type, whatever their files say.
    OpenPair(CURVE_KIND_IV, "[IV Dialog]\n  Limit type: Relative\n");
    OpenPair(CURVE_KIND_ZV, "[ZV Dialog]\n  Limit type: Relative\n");
    EXPECT_EQ(CIVSettings().ReadLimitType(), CURVE_LIMIT_ABSOLUTE);
    EXPECT_EQ(CZVSettings().ReadLimitType(), CURVE_LIMIT_ABSOLUTE);
    OpenPair(CURVE_KIND_GC, "[GC Dialog]\n  Limit type: Relative to min.\n");
    EXPECT_EQ(CGCSettings().ReadLimitType(), CURVE_LIMIT_RELATIVE_TO_MIN);
    // Without the pair there is nothing to read.
    SetCurveIniFile(CURVE_KIND_FZ, nullptr);
    EXPECT_EQ(fz.ReadLimitType(), CURVE_LIMIT_ABSOLUTE);
}

TEST_F(CurveSettingsTest, LimitAndRestoreTexts)
{
    CFZSettings fz;
    const char* arrTexts[] = {"Absolute", "Absolute", "Relative", "Relative to min.", "Absolute"};
    for (int i = 0; i <= 4; i++)
    {
        fz.SetLimitType(i);
        EXPECT_EQ(fz.GetLimitTypeText(), arrTexts[i]) << i;
    }
    EXPECT_EQ(fz.GetRestoreBiasText(0), "After IVs");
    EXPECT_EQ(fz.GetRestoreBiasText(5), "After IVs");
    EXPECT_EQ(fz.GetRestoreBiasText(1), "Between FZs");
    fz.m_iRestoreBias = 1;
    EXPECT_EQ(fz.GetRestoreBiasText(), "Between FZs");
    EXPECT_EQ(CCurveAcqSettings::ParseRestoreBias("Between FZs"), 1);
    EXPECT_EQ(CCurveAcqSettings::ParseRestoreBias("After IVs"), 0);
    EXPECT_EQ(CCurveAcqSettings::ParseRestoreBias("between FZs"), 0);
}

TEST_F(CurveSettingsTest, ZRangeMustFitTheConverter)
{
    CFZSettings fz;
    EXPECT_TRUE(fz.CheckZRange(0, 30000, 0, true));
    EXPECT_TRUE(m_arrMessages.empty());
    EXPECT_FALSE(fz.CheckZRange(3000, 30000, 0, true));
    EXPECT_FALSE(fz.CheckZRange(0, 0, 40000, false));
    // First backward: the top is Z + forward - backward, the bottom Z - backward.
    EXPECT_TRUE(fz.CheckZRange(0, 40000, 10000, false));
    EXPECT_FALSE(fz.CheckZRange(-30000, 10000, 40000, true));
    ASSERT_EQ(m_arrMessages.size(), 3u);
    EXPECT_EQ(m_arrMessages[0], "Z Forward is too large for this Z gain");
    EXPECT_EQ(m_arrMessages[1], "Z Backward is too large for this Z gain");
    EXPECT_EQ(m_arrMessages[2], "Z Backward is too large for this Z gain");
}

TEST_F(CurveSettingsTest, CheckSettingsRefusesZOverflowAndSharedOutputs)
{
    CFZSettings fz;
    fz.m_iNumberOfCurves = 3;
    fz.m_pRampBlock->m_iWords[CURVE_RAMP_WORD_START] = 1000;
    fz.m_pRampBlock->m_iWords[CURVE_RAMP_WORD_END] = 2000;
    EXPECT_TRUE(fz.CheckSettings());
    // Without the feedback every curve leaves Z 20000 lower: three of them overflow.
    fz.m_pRampBlock->m_iWords[CURVE_RAMP_WORD_END] = 21000;
    EXPECT_FALSE(fz.CheckSettings());
    ASSERT_EQ(m_arrMessages.size(), 1u);
    EXPECT_EQ(m_arrMessages[0],
              "Reduce the number of curves or the difference between ZForward and ZBackward. "
              "Overflow expected in Z channel");

    m_arrMessages.clear();
    CGCSettings gc;
    gc.SetOutputChannel(Output(5));
    EXPECT_TRUE(gc.CheckSettings());
    gc.m_b2ndOutputChannelEnabled = true;
    gc.m_p2ndOutputChannel = Output(5);
    EXPECT_FALSE(gc.CheckSettings());
    gc.m_p2ndOutputChannel = Output(6);
    C2ndFeedback loop(1);
    Set2ndFeedback(1, &loop);
    loop.SetOutputChannelNumber(6);
    EXPECT_TRUE(gc.CheckSettings());
    loop.SetOn(true);
    EXPECT_FALSE(gc.CheckSettings());
    loop.SetOutputChannelNumber(7);
    EXPECT_FALSE(gc.CheckSettings());
    gc.m_b2ndOutputChannelEnabled = false;
    EXPECT_TRUE(gc.CheckSettings());
    Set2ndFeedback(1, nullptr);
    ASSERT_EQ(m_arrMessages.size(), 3u);
    EXPECT_EQ(m_arrMessages[0], "Main output channel and 2nd output channel must be different");
    EXPECT_EQ(m_arrMessages[1], "Output channel is already in use for auxiliary feedback loop");
    EXPECT_EQ(m_arrMessages[2], "2nd output channel is already in use for auxiliary feedback loop");
    // ZV has nothing to check.
    EXPECT_TRUE(CZVSettings().CheckSettings());
}

TEST_F(CurveSettingsTest, IVSweepStartsAtTheVoltageNearerTheBias)
{
    CIVSettings iv;
    iv.SetOutputChannel(Output(3));
    iv.m_lfInitialValue = 0.0;
    iv.m_lfFinalValue = 200.0;
    double lfStart = -1.0;
    double lfEnd = -1.0;
    m_topo.m_lfBias = 100.0;
    iv.GetIVBiasLimits(&lfStart, &lfEnd, true);
    EXPECT_EQ(lfStart, 0.0);
    EXPECT_EQ(lfEnd, 200.0);
    m_topo.m_lfBias = 150.0;
    iv.GetIVBiasLimits(&lfStart, &lfEnd, true);
    EXPECT_EQ(lfStart, 200.0);
    EXPECT_EQ(lfEnd, 0.0);
    EXPECT_EQ(iv.GetStartBias(), 200.0);
    EXPECT_EQ(iv.GetEndBias(), 0.0);
    // Without recomputing the stored order stays; keeping the order starts at "Voltage 1".
    m_topo.m_lfBias = 0.0;
    iv.GetIVBiasLimits(&lfStart, &lfEnd, false);
    EXPECT_EQ(lfStart, 200.0);
    iv.m_bKeepIVOrder = true;
    m_topo.m_lfBias = 190.0;
    iv.GetIVBiasLimits(&lfStart, &lfEnd, true);
    EXPECT_EQ(lfStart, 0.0);
    EXPECT_EQ(lfEnd, 200.0);
    // Another kind leaves the outputs alone; null outputs do nothing.
    CFZSettings fz;
    lfStart = lfEnd = 7.0;
    fz.GetIVBiasLimits(&lfStart, &lfEnd, true);
    EXPECT_EQ(lfStart, 7.0);
    iv.GetIVBiasLimits(nullptr, &lfEnd, true);
    EXPECT_EQ(lfEnd, 7.0);
}

TEST_F(CurveSettingsTest, LimitInConverterUnits)
{
    CFZSettings fz;
    fz.m_lfLimitValue = 2.0;
    EXPECT_DOUBLE_EQ(fz.GetLimitInDAC(true), 6553.6);
    CChannel* pChannel = Input("Amplitude");
    pChannel->SetUnit("nm", 10.0, 4.0, -1);
    fz.SetLimitChannel(pChannel);
    fz.m_strUnits = "nm";
    fz.m_lfLimitValue = 24.0;
    EXPECT_DOUBLE_EQ(fz.GetLimitInDAC(true), 3276.8 * 2.0);
    EXPECT_DOUBLE_EQ(fz.GetLimitInDAC(false), 3276.8 * 2.4);
    // Switching the channel off switches both limits off.
    fz.m_bLimitEnable = fz.m_bIVLimitEnable = true;
    fz.SetLimitChannel(nullptr);
    EXPECT_FALSE(fz.m_bLimitEnable || fz.m_bIVLimitEnable);
}

TEST_F(CurveSettingsTest, TablesFollowTheCurvesToAcquire)
{
    CFZSettings fz;
    fz.m_iNumberOfPoints = 64;
    fz.m_iNumberOfCurves = 2;
    fz.m_iNumberOfCurvesToAcquire = 3;
    fz.SetNumberOfIVs(4);
    fz.SetNumberOfIVPoints(50);
    fz.SetNumberOfIVsInRun(2);
    EXPECT_EQ(fz.GetForwardPoints(-1), 64);
    EXPECT_EQ(fz.GetBackwardPoints(-1), 64);
    EXPECT_EQ(fz.GetForwardPoints(0), 0);
    fz.AllocateCurveTables();
    EXPECT_EQ(fz.m_iNumberOfTableCurves, 3);
    EXPECT_EQ(fz.m_iNumberOfIVSlots, 4);
    EXPECT_EQ(fz.GetIVPoints(2, 3), -1);
    EXPECT_EQ(fz.GetIVPoints(-1, 0), -1);
    EXPECT_EQ(fz.GetIVPoints(3, 0), -1);
    fz.m_piForwardPoints = {10, 60, 64};
    fz.m_piBackwardPoints = {5, 7, 9};
    // The largest over the curves the DSP makes, not the extra one collected.
    EXPECT_EQ(fz.GetMaxForwardPoints(), 60);
    EXPECT_EQ(fz.GetMaxBackwardPoints(), 7);
    EXPECT_EQ(fz.GetForwardPoints(7), 0);
    EXPECT_FALSE(fz.IsIVLimitReachedEarly());
    fz.m_ppiIVPoints[1][1] = 50;
    fz.m_ppiIVPoints[1][0] = 50;
    EXPECT_FALSE(fz.IsIVLimitReachedEarly());
    fz.m_ppiIVPoints[1][1] = 49;
    EXPECT_TRUE(fz.IsIVLimitReachedEarly());
    fz.FreeCurveTables();
    EXPECT_EQ(fz.m_iNumberOfTableCurves + fz.m_iNumberOfIVSlots, 0);

    CGCSettings gc;
    gc.m_iNumberOfCurvesToAcquire = 2;
    gc.AllocateCurveTables();
    EXPECT_EQ(gc.m_iNumberOfIVSlots, CURVE_DEFAULT_IV_SLOTS);
    EXPECT_FALSE(gc.IsIVLimitReachedEarly());
    gc.AllocateInitialStates();
    ASSERT_EQ(gc.m_pInitialStates.size(), 2u);
    EXPECT_EQ(gc.m_pInitialStates[1].m_position.x.GetUnit(), "a.u.");
}

TEST_F(CurveSettingsTest, StoppingAnIdleRunReturnsAtOnce)
{
    CFZSettings fz;
    fz.StopAcquisition();
    fz.StopAndIdle();
    EXPECT_EQ(fz.m_iAcquisitionState, CURVE_STATE_IDLE);
    EXPECT_EQ(fz.m_pRampBlock->m_iWords[CURVE_RAMP_WORD_CONTROL], 0);
    EXPECT_FALSE(IsAnyCurveAcquisitionRunning());
    // Time mode of generic curves has no backward ramp.
    CGCSettings gc;
    EXPECT_TRUE(gc.IsForwardAndBackward());
    gc.SetMode(GC_MODE_TIME);
    EXPECT_FALSE(gc.IsForwardAndBackward());
}

TEST_F(CurveSettingsTest, AnInitialStateBecomesNanometresAndMillivoltsWithTheZPolarity)
{
    CCurveBoard board;
    CMicro micro;
    CPiezoSettings piezo;
    CTopo topo;
    piezo.SetXCalibration(100.0);
    piezo.SetYCalibration(100.0);
    topo.m_lfXYGain = 1.0;
    topo.m_lfZGain = 1.0;
    SetDsp(&board);
    SetMicro(&micro);
    SetTopo(&topo);
    SetActivePiezoSettings(&piezo);
    CFZSettings fz;
    fz.m_iNumberOfCurvesToAcquire = 2;
    fz.AllocateInitialStates();
    for (double lfZCalibration : {10.0, -10.0})
    {
        piezo.SetZCalibration(lfZCalibration);
        board.Deliver({3276, -6553, 1000, 16384});
        ASSERT_TRUE(fz.ReadInitialState(1, nullptr));
        const CCurveAcquisitionInitialState state = fz.GetInitialState(1);
        EXPECT_DOUBLE_EQ(state.m_position.x.GetValue("nm"), micro.XDACToNanometers(3276));
        EXPECT_DOUBLE_EQ(state.m_position.y.GetValue("nm"), micro.XDACToNanometers(-6553));
        EXPECT_NE(state.m_position.x.GetValue("nm"), 0.0);
        EXPECT_EQ(state.m_position.y.GetUnit(), "nm");
        EXPECT_DOUBLE_EQ(state.m_lfBias, micro.BiasDACToMillivolts(16384));
        const double lfZ = micro.ZDACToNanometers(1000.0, -1.0, false);
        EXPECT_NE(lfZ, 0.0);
        EXPECT_DOUBLE_EQ(state.m_lfZ,
                         lfZCalibration < 0 ? micro.ZDACToNanometers(-1000.0, -1.0, false) : lfZ);
    }
    // A short block is refused; curves outside the run take no block and read as default.
    board.Deliver({1, 2, 3});
    EXPECT_FALSE(fz.ReadInitialState(0, nullptr));
    EXPECT_FALSE(fz.ReadInitialState(2, nullptr));
    EXPECT_FALSE(fz.ReadInitialState(-1, nullptr));
    EXPECT_EQ(fz.GetInitialState(2).m_lfZ, 0.0);
    EXPECT_EQ(fz.GetInitialState(0).m_lfBias, 0.0);
    SetActivePiezoSettings(nullptr);
    SetTopo(nullptr);
    SetMicro(nullptr);
    SetDsp(nullptr);
}
