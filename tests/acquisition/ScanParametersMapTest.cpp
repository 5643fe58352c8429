#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <memory>

#include "acquisition/Feedback.h"
#include "acquisition/ForceCaliData.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/JumpingSettings.h"
#include "acquisition/NonLinearData.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/RetraceSettings.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/ScanningOffsets.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/Topo.h"
#include "devices/CommonLockIn.h"
#include "devices/LockIn.h"
#include "devices/PLL.h"
#include "devices/Tessarel.h"
#include "dsp/DspFirmware.h"
#include "dsp/DspTestFixture.h"

namespace
{
// The scan objects of an acquisition document registered over a scripted board: an AFM head, a
// scanner of 100 nm/V in X and Y and 10 nm/V in Z, no control unit (so the stored gains hold).
class ScanParametersMapTest : public DspTest
{
protected:
    void SetUp() override
    {
        DspTest::SetUp();
        CScriptedDsp::Options_t options;
        options.lfSamplingFrequency = 50000.0;
        m_pScripted = &InstallScriptedBoard(options);
        InstallMailbox();
        m_head.m_strType = HEAD_TYPE_AFM;
        SetHeadSettings(&m_head);
        m_piezo.SetXCalibration(100.0);
        m_piezo.SetYCalibration(100.0);
        m_piezo.SetZCalibration(10.0);
        SetActivePiezoSettings(&m_piezo);
        m_topo.SetSize(500.0);
        m_topo.m_lfXYGain = 15.0;
        m_topo.m_lfZGain = 10.0;
        SetTopo(&m_topo);
        SetScanOptions(&m_options);
        SetRetraceSettings(&m_retrace);
        SetNonLinearData(&m_nonLinear);
        SetFeedback(&m_feedback);
        SetScanningOffsets(&m_offsets);
    }
    void TearDown() override
    {
        SetScanningOffsets(nullptr);
        SetFeedback(nullptr);
        SetNonLinearData(nullptr);
        SetRetraceSettings(nullptr);
        SetScanOptions(nullptr);
        SetTopo(nullptr);
        SetActivePiezoSettings(nullptr);
        SetHeadSettings(nullptr);
        DspTest::TearDown();
    }
    int Int(int i) const { return m_pDPRam->GetDPRamParameter(i); }
    float Float(int i) const { return m_pDPRam->GetDPRamFloat(i); }
    // The controller's words 11 to 13 as floats.
    float Controller(int i) const
    {
        float f = 0.0f;
        m_pScripted->ReadDPRam(DPRAM_WORD_FIRST_CONTROLLER + i, &f);
        return f;
    }

    CScriptedDsp* m_pScripted = nullptr;
    CHeadSettings m_head;
    CPiezoSettings m_piezo;
    CTopo m_topo;
    CScanOptions m_options;
    CRetraceSettings m_retrace;
    CNonLinearData m_nonLinear;
    CFeedback m_feedback;
    CScanningOffsets m_offsets;
    CThreadDSP m_thread;
};

TEST_F(ScanParametersMapTest, EveryWordFollowsTheSettings)
{
    m_options.m_iXScanMode = X_SCAN_ONLY_FORWARD;
    m_options.m_lfSafetyZLift = 5.0;
    m_options.m_iXDelay = 7;
    m_options.m_iYDelay = 9;
    m_options.m_iYScanMode = Y_SCAN_UP_AND_DOWN;
    m_options.m_lfRoundPercent = 12.5;
    m_options.m_bNormalForceOffsetCorrection = true;
    m_options.m_bFrameSynchronization = false;
    m_options.m_iNumberOfFrames = 3;
    m_options.m_iRecoverTime = 40;
    m_options.m_iZLift = 12;
    m_options.SetNonLinearCorrection(true);
    m_nonLinear.C = 2.0;
    m_nonLinear.I = 0.5;
    m_topo.m_bYScan = false;
    m_topo.m_iPoints = 64;
    m_topo.m_lfBias = 250.0;
    m_topo.m_iZPolarity = -1;
    m_topo.m_bSmooth = false;
    m_feedback.m_iFeedback = 0;
    m_feedback.m_bLinear = true;
    m_pMicro->m_iXOffsetDSP = -2;
    m_pMicro->m_iYOffsetDSP = 3;
    m_topo.m_bOffsetsMoved = true;
    m_thread.WriteScanParameters();

    const CMicro& micro = *m_pMicro;
    // Z in DAC units: nm x 3276.8 / (10 nm/V x Z gain 10).
    const double lfZPerNm = 3276.8 / 100.0;
    const std::pair<int, int> tWords[] = {
        {13, 0},
        {16, static_cast<int>(std::trunc(-5.0 * lfZPerNm))},
        {17, 7},
        // "Up and down" takes no Y delay; the Y scan is off.
        {120, 0},
        {81, -1},
        // NFOC counted in lines.
        {147, 2},
        {148, 3},
        {149, 40},
        {150, static_cast<int>(std::trunc(12.0 * lfZPerNm))},
        {19, 0},
        {82, 1},
        {42, 0},
        {77, 64},
        {79, -1},
        {63, micro.BiasToDAC(250.0)},
        {52, micro.BiasToDAC(0.0)},
        {60, micro.GetFastAmplitudeDAC(true)},
        {58, micro.GetSlowAmplitudeDAC(true)},
        {61, 0},
        {71, static_cast<int>(0xFFFE0003u)},
        // Retrace off, X mode 0, no plane scan: the passes' Z mode 0.
        {25, 0},
        {14, 0},
        // Role-only words written 0.
        {98, 0},
        {44, 0},
    };
    for (const auto& [iParameter, iValue] : tWords)
        EXPECT_EQ(Int(iParameter), iValue) << iParameter;
    EXPECT_FALSE(m_topo.m_bOffsetsMoved);
    EXPECT_EQ(Float(3), 12.5f);
    // The non-linear coefficient at XY gain 15 is C itself.
    EXPECT_EQ(Float(9), 2.0f);
    EXPECT_EQ(Float(10), 0.5f);
    EXPECT_EQ(Float(7), micro.GetXIncrement(true));
    EXPECT_EQ(Float(75), micro.GetXIncrement(false));
    EXPECT_EQ(Float(8), micro.GetYIncrement());
    EXPECT_EQ(Float(48), static_cast<float>(lfZPerNm));

    // Written again unchanged, nothing is transferred.
    m_pScripted->ClearTransfers();
    m_thread.WriteScanParameters();
    EXPECT_TRUE(m_pScripted->GetTransfers().empty());

    // The Y scan on gives its mode; NFOC off leaves its three words as they were.
    m_topo.m_bYScan = true;
    m_options.m_bNormalForceOffsetCorrection = false;
    m_options.m_iNumberOfFrames = 8;
    m_thread.WriteScanParameters();
    EXPECT_EQ(Int(81), Y_SCAN_UP_AND_DOWN);
    EXPECT_EQ(Int(147), 0);
    EXPECT_EQ(Int(148), 3);
}

TEST_F(ScanParametersMapTest, TheZeroForceLevelIsGivenOnlyWhileTheForceCalibrationIsApplied)
{
    CForceCaliData calibration;
    calibration.m_lfZeroForceLevel = 0.5;
    SetForceCaliData(&calibration);
    m_thread.WriteScanParameters();
    EXPECT_EQ(Int(48), 0);
    calibration.SetCalibrationOn(true, false);
    m_thread.WriteScanParameters();
    EXPECT_EQ(Int(48), 1638);
    calibration.SetCalibrationOn(false, false);
    m_thread.WriteScanParameters();
    EXPECT_EQ(Int(48), 0);
    SetForceCaliData(nullptr);
}

// Lock-in 0 of the control unit enabled at 0.5 V with its PLL on; lock-in 1 absent.
TEST_F(ScanParametersMapTest, TheLockInsAndTheirPLLsComeFromTheirObjects)
{
    for (const bool bNetworked : {true, false})
    {
        SCOPED_TRACE(bNetworked ? "networked board" : "other board");
        CScriptedDsp::Options_t options;
        options.bIsC6678 = bNetworked;
        CScriptedDsp board(options);
        ASSERT_EQ(board.Open(), 0);
        CDsp* pSaved = GetDsp();
        SetDsp(&board);
        CTessarel unit;
        ASSERT_TRUE(unit.AddLockIn(0, std::make_unique<CLockIn>(0)));
        SetElectronics(&unit);
        CCommonLockIn* pLockIn = unit.GetLockIn(0);
        pLockIn->Initialize();
        ASSERT_NE(pLockIn->GetPLL(), nullptr);
        pLockIn->SetActive(true);
        pLockIn->SetAmplitudeValue(0.5f);
        pLockIn->SetAmplitudeForDSP(1234);
        pLockIn->SetAmplP(2.0);
        pLockIn->SetAmplI(3.0);
        CPLL* pPLL = pLockIn->GetPLL();
        pPLL->m_bActive = true;
        pPLL->m_fP = 20.0f;
        pPLL->m_fI = 10.0f;
        m_feedback.m_iFeedback = 0;
        m_thread.WriteScanParameters();

        const double lfScale = (bNetworked ? -0.0001 : 0.0001) / (pLockIn->GetOutputAttenuation() / 0.781);
        EXPECT_EQ(Int(46), 1);
        EXPECT_EQ(Float(22), static_cast<float>(20.0 * lfScale));
        EXPECT_EQ(Float(23), static_cast<float>(10.0 * lfScale));
        EXPECT_EQ(Int(95), 1234);
        EXPECT_EQ(Int(287), bNetworked ? 1 : 0);
        if (bNetworked)
        {
            EXPECT_EQ(Int(288), 1638);
            EXPECT_EQ(Float(69), static_cast<float>(2.0 * 0.001));
            EXPECT_EQ(Float(70), static_cast<float>(3.0 * 0.001));
        }
        // No second lock-in: disabled, its scan amplitude 0.
        EXPECT_EQ(Int(290), 0);
        EXPECT_EQ(Int(99), 0);
        // With the feedback off the board holds the values bar's Z: 0 without its object (the
        // tours type one).
        EXPECT_EQ(Int(40), 0);

        // Disabled, and its PLL held off: the lock-in words say so.
        pLockIn->SetActive(false);
        pPLL->m_bActive = false;
        m_thread.WriteScanParameters();
        EXPECT_EQ(Int(46), 0);
        EXPECT_EQ(Int(95), 0);
        EXPECT_EQ(Int(287), 0);

        SetElectronics(nullptr);
        SetDsp(pSaved);
    }
}

TEST_F(ScanParametersMapTest, TheRetraceOptionsGiveTheZModeOfThePasses)
{
    m_options.m_bRetraceMode = true;
    m_retrace.m_lfBias = -100.0;
    m_retrace.m_fZLift = 20.0f;
    m_retrace.m_iWaitTime = 15;
    m_retrace.m_bJumpingOn1stScan = true;
    m_retrace.m_tbAuxiliaryFeedback[1] = true;
    m_retrace.m_lfSetPoint = 0.25;
    m_topo.m_lfSetPoint = 0.5;
    // 14 keeps what it held with "Feedback On".
    m_pDPRam->SetDPRamParameter(77, 14);
    struct
    {
        int iOption;
        int iZMode;
        int iFeedbackOn;
    } const cases[] = {{RETRACE_FEEDBACK_ON, 77, 1},
                       {RETRACE_FEEDBACK_OFF, 1, 0},
                       {RETRACE_FEEDBACK_OFF_FIT_TO_LINE, 3, 0},
                       {RETRACE_FEEDBACK_OFF_OFFSET, 5, 0}};
    for (const auto& test : cases)
    {
        m_retrace.m_iFeedbackOption = test.iOption;
        m_thread.WriteScanParameters();
        EXPECT_EQ(Int(14), test.iZMode) << test.iOption;
        EXPECT_EQ(Int(84), test.iFeedbackOn) << test.iOption;
    }
    const std::pair<int, int> tWords[] = {
        {25, 1},
        {83, static_cast<int>(0.25 * 3276.8)},
        {101, 0},
        {232, 1},
        {233, 0},
        {15, static_cast<int>(std::trunc(-20.0 * 3276.8 / 100.0))},
        {85, 15},
        {20, 1},
        {212, 1},
        {86, m_pMicro->BiasToDAC(-100.0)},
        {72, 0},
        {156, 0},
        {88, static_cast<int>(0.5 * 3276.8)},
    };
    for (const auto& [iParameter, iValue] : tWords)
        EXPECT_EQ(Int(iParameter), iValue) << iParameter;
    // Retrace off and X mode 3: the backward line takes the retrace options.
    m_options.m_bRetraceMode = false;
    m_options.m_iXScanMode = X_SCAN_FORWARD_BACKWARD_RETRACE;
    m_thread.WriteScanParameters();
    EXPECT_EQ(Int(14), 5);
    EXPECT_EQ(Int(20), 0);
}

// The jump's words go with a jumping scan and with a retrace whose first pass jumps.
TEST_F(ScanParametersMapTest, TheJumpsWordsGoWhereverTheTipJumps)
{
    CJumpingSettings jumping;
    SetJumpingSettings(&jumping);
    jumping.m_lfJumpOff = 30.0;
    jumping.SetJumpSample(12);
    // 30 nm up at 32.768 DAC units per nm.
    const int iJumpOff = static_cast<int>(std::trunc(-30.0 * 3276.8 / 100.0));
    struct
    {
        bool bJumping;
        bool bRetrace;
        bool bFirstPassJumps;
        int iJumpSample;
        int iJumpOff;
    } const cases[] = {
        {false, false, true, 0, 0},
        {false, true, false, 0, 0},
        {false, true, true, 12, iJumpOff},
        {true, false, false, 12, iJumpOff},
    };
    for (const auto& test : cases)
    {
        m_pDPRam->SetDPRamParameter(0, 21);
        m_pDPRam->SetDPRamParameter(0, 22);
        m_options.m_bJumpingMode = test.bJumping;
        m_options.m_bRetraceMode = test.bRetrace;
        m_retrace.m_bJumpingOn1stScan = test.bFirstPassJumps;
        m_thread.WriteScanParameters();
        const int iCase = static_cast<int>(&test - cases);
        EXPECT_EQ(Int(21), test.iJumpSample) << iCase;
        EXPECT_EQ(Int(22), test.iJumpOff) << iCase;
        EXPECT_EQ(Int(20), test.bRetrace && test.bFirstPassJumps ? 1 : 0) << iCase;
    }
    SetJumpingSettings(nullptr);
}

TEST_F(ScanParametersMapTest, TheControllerAsExactFloats)
{
    struct
    {
        const char* pszHead;
        bool bLinear;
        bool bDynamic;
        int iAuxMode;
        double lfZGain;
        double lfInputGain;
        float fK;
    } const cases[] = {
        {HEAD_TYPE_STM, false, false, AUX_Z_SCANNER_MAIN, 10.0, 2.0, static_cast<float>(15.0 / 10.0)},
        {HEAD_TYPE_AFM, true, false, AUX_Z_SCANNER_MAIN, 10.0, 2.0,
         static_cast<float>(15.0 / 20.0) * 0.0001f},
        {HEAD_TYPE_AFM, true, true, AUX_Z_SCANNER_MAIN, -10.0, 2.0,
         static_cast<float>(15.0 / 10.0) * 0.0001f},
        {HEAD_TYPE_STM, false, false, AUX_Z_SCANNER_AUXILIARY, 4.0, 1.0, static_cast<float>(1.0 / 4.0)},
    };
    const double p = 0.3;
    const double i = 0.2;
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.pszHead);
        m_head.m_strType = test.pszHead;
        m_feedback.m_bLinear = test.bLinear;
        m_options.m_bDynamicMode = test.bDynamic;
        m_piezo.SetAuxZScannerMode(test.iAuxMode);
        ASSERT_TRUE(m_feedback.SendControllerParameters(test.lfZGain, test.lfInputGain, p, i, false));
        EXPECT_EQ(std::bit_cast<int>(Controller(0)), std::bit_cast<int>(1.0f));
        EXPECT_EQ(std::bit_cast<int>(Controller(1)),
                  std::bit_cast<int>(static_cast<float>(test.fK * (p + i))));
        EXPECT_EQ(std::bit_cast<int>(Controller(2)),
                  std::bit_cast<int>(static_cast<float>(test.fK * (i - p))));
    }
    // A Z gain or an input gain of 0 leaves the board's controller.
    m_pScripted->ClearTransfers();
    m_feedback.m_bLinear = true;
    m_options.m_bDynamicMode = false;
    EXPECT_FALSE(m_feedback.SendControllerParameters(0.0, 1.0, p, i, true));
    EXPECT_FALSE(m_feedback.SendControllerParameters(10.0, 0.0, p, i, true));
    EXPECT_TRUE(m_pScripted->GetTransfers().empty());
    EXPECT_GE(CountLogLines("[CFeedback::SendControllerParameters] No controller"), 2);
}

TEST_F(ScanParametersMapTest, ThePSearchOnAConstantErrorGoesDownUpAndBack)
{
    m_head.m_strType = HEAD_TYPE_AFM;
    m_pDPRam->SetDPRamWord4(1.0f);
    m_feedback.SetP(0.6, false, 0, false, false);
    m_feedback.SetI(0.3, false, 0, false, false);
    SetThreadDSP(&m_thread);
    // From P = 0 the search would stay at 0: refused, nothing touched.
    m_feedback.SetP(0.0, false, 0, false, false);
    EXPECT_FALSE(m_feedback.StartPISearch());
    EXPECT_FALSE(m_feedback.m_bPISearching);
    EXPECT_TRUE(m_topo.m_bYScan);
    m_feedback.SetP(0.6, false, 0, false, false);
    EXPECT_TRUE(m_feedback.StartPISearch());
    EXPECT_TRUE(m_feedback.m_bPISearching);
    EXPECT_FALSE(m_topo.m_bYScan);
    EXPECT_EQ(m_thread.GetUpdateLineSentido(), 0);
    EXPECT_DOUBLE_EQ(m_feedback.m_lfP, 0.6 * 5.0 / 6.0);
    // Linked at the ratio I / P of the start.
    EXPECT_DOUBLE_EQ(m_feedback.m_lfI, 0.5 * m_feedback.m_lfP);
    m_feedback.PISearchStep();
    EXPECT_DOUBLE_EQ(m_feedback.m_lfP, 0.6 * 1.2);
    EXPECT_TRUE(m_feedback.m_bPISearching);
    m_feedback.PISearchStep();
    EXPECT_DOUBLE_EQ(m_feedback.m_lfP, 0.6);
    EXPECT_FALSE(m_feedback.m_bPISearching);
    EXPECT_TRUE(m_topo.m_bYScan);
    EXPECT_EQ(m_thread.GetUpdateLineSentido(), 1);
    SetThreadDSP(nullptr);
}
} // namespace
