#include <gtest/gtest.h>

#include <atomic>

#include <bit>
#include <memory>
#include <mutex>
#include <vector>

#include "acquisition/AcquisitionSettings.h"
#include "acquisition/ChannelInput.h"
#include "acquisition/DADoc.h"
#include "acquisition/Feedback.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/Pio.h"
#include "acquisition/SavingOptions.h"
#include "acquisition/ScanMessages.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/Topo.h"
#include "acquisition/ViewerSettings.h"
#include "common/TestChannels.h"
#include "common/ZoltAppTest.h"
#include "data/ImageSTMAcquired.h"
#include "devices/Electronics.h"
#include "dsp/DPRam.h"
#include "dsp/DspFirmware.h"
#include "dsp/DspWindowMessages.h"
#include "dsp/ScriptedDsp.h"
#include "foundation/Dump.h"
#include "foundation/DumpFile.h"
#include "platform/win/Time.h"

namespace
{
constexpr int PARAMETER_WORD = DPRAM_FIRST_INT_PARAMETER;
constexpr int FLOAT_WORD = 403;

// The scan bar's redraws asked after withdrawals.
std::atomic<int> s_iErrorBarPosts{0};

BOOL DropPost(int iWindow, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (iWindow == DSP_WINDOW_SCAN_BAR && message == WM_ERROR_BAR_UPDATE)
        ++s_iErrorBarPosts;
    if (message == WM_SHOW_WAIT_TEXT)
        delete reinterpret_cast<CString*>(wParam);
    else if (message == WM_SET_STATUS_TEXT)
        delete reinterpret_cast<CString*>(lParam);
    else if (message == WM_SET_Z_GAIN_EDIT)
        delete reinterpret_cast<double*>(wParam);
    return TRUE;
}

// The status texts posted to the acquisition frame, by pane word.
std::mutex s_statusMutex;
std::vector<std::pair<WPARAM, CString>> s_arrStatusTexts;

BOOL KeepStatusTexts(int iWindow, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SET_STATUS_TEXT)
    {
        auto* pText = reinterpret_cast<CString*>(lParam);
        const std::lock_guard<std::mutex> lock(s_statusMutex);
        s_arrStatusTexts.emplace_back(wParam, pText ? *pText : CString("(none)"));
        delete pText;
        return TRUE;
    }
    return DropPost(iWindow, message, wParam, lParam);
}

// A control unit that keeps the input gains it is given.
class CInputGainElectronics : public CElectronics
{
public:
    void SetInputGain(int iInput, double lfFactor) override
    {
        m_arrInputGains.emplace_back(iInput, lfFactor);
    }
    std::vector<std::pair<int, double>> m_arrInputGains;
};

// The scan's settings, the scanner and the head registered where the conversions find them.
class MicroTest : public ZoltAppTest
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        SetDspWindowPoster(DropPost);
        m_piezo.SetXCalibration(100.0);
        m_piezo.SetYCalibration(100.0);
        m_piezo.SetZCalibration(10.0);
        // Gains of 1 without a control unit, so that lengths convert by the calibrations alone.
        m_topo.m_lfXYGain = 1.0;
        m_topo.m_lfZGain = 1.0;
        m_topo.SetSize(1000.0);
        SetTopo(&m_topo);
        SetActivePiezoSettings(&m_piezo);
        SetHeadSettings(&m_head);
        SetScanOptions(&m_scanOptions);
        SetFeedback(&m_feedback);
        SetAcquisitionSettings(&m_settings);
        SetMicro(&m_micro);
        SetDPRam(&m_dpram);
    }
    void TearDown() override
    {
        SetThreadDSP(nullptr);
        SetDPRam(nullptr);
        SetMicro(nullptr);
        SetDsp(nullptr);
        m_pBoard.reset();
        SetAcquisitionSettings(nullptr);
        SetFeedback(nullptr);
        SetScanOptions(nullptr);
        SetHeadSettings(nullptr);
        SetActivePiezoSettings(nullptr);
        SetTopo(nullptr);
        SetDADoc(nullptr);
        SetDspWindowPoster(nullptr);
        ZoltAppTest::TearDown();
    }
    CScriptedDsp& InstallBoard(const CScriptedDsp::Options_t& options = {})
    {
        m_pBoard = std::make_unique<CScriptedDsp>(options);
        EXPECT_EQ(m_pBoard->Open(), 0);
        SetDsp(m_pBoard.get());
        return *m_pBoard;
    }
    // The actions the host wrote into word 0, in order.
    std::vector<int> Actions() const
    {
        std::vector<int> arrActions;
        for (const auto& [iWord, iValue] : m_pBoard->GetTransfers())
            if (iWord == DPRAM_WORD_ACTION)
                arrActions.push_back(iValue);
        return arrActions;
    }

    CTopo m_topo;
    CPiezoSettings m_piezo;
    CHeadSettings m_head;
    CScanOptions m_scanOptions;
    CFeedback m_feedback;
    CAcquisitionSettings m_settings;
    CMicro m_micro;
    CDPRam m_dpram;
    std::unique_ptr<CScriptedDsp> m_pBoard;
};

TEST_F(MicroTest, ChannelUnitsAndVoltages)
{
    EXPECT_DOUBLE_EQ(m_micro.ConvertToDSPUnits(1.0, "DAC", 1.0, nullptr), 3276.8);
    EXPECT_DOUBLE_EQ(m_micro.ConvertToDSPUnits(20.0, "DAC", 1.0, nullptr), 32767.0);
    EXPECT_DOUBLE_EQ(m_micro.ConvertToDSPUnits(-20.0, "DAC", 1.0, nullptr), -32767.0);
    EXPECT_DOUBLE_EQ(m_micro.ConvertToDSPUnits(0.3, "DSP V", 5.0, nullptr), 0.3);
    // A unit of a channel that is not there.
    EXPECT_DOUBLE_EQ(m_micro.ConvertToDSPUnits(0.3, "nA", 1.0, nullptr), 0.0);
    EXPECT_DOUBLE_EQ(m_micro.ConvertFromDSPUnits(3276.8, "DAC", 1.0), 1.0);
    EXPECT_DOUBLE_EQ(CMicro::MillivoltsToDAC(1000.0), 3276.8);
    EXPECT_EQ(m_micro.BiasToDAC(1000.0), 3276);
    EXPECT_EQ(m_micro.BiasToDAC(1e9), 32767);
    EXPECT_DOUBLE_EQ(m_micro.ZOffsetDACToNanometersDirect(218.45333333333335), 10.0);
    EXPECT_EQ(m_micro.ZOffsetNanometersToDACClamped(1e9), 32767);
}

TEST_F(MicroTest, ScanGeometry)
{
    // 20 V x gain 1 x 100 nm/V spans 2000 nm over 65536 units.
    m_topo.SetSize(1000.0);
    EXPECT_DOUBLE_EQ(m_micro.XNanometersToDAC(1000.0), 32768.0);
    EXPECT_DOUBLE_EQ(m_micro.YDACToNanometers(32768.0), 1000.0);
    EXPECT_EQ(m_micro.GetFastAmplitudeDAC(false), 32768);
    EXPECT_FALSE(m_micro.IsFastAmplitudeNull());

    // One DAC unit of amplitude counts as none; at least one is asked for, one is given.
    m_topo.SetSize(2000.0 / 65536.0 * 1.5);
    EXPECT_EQ(m_micro.GetFastAmplitudeDAC(false), 1);
    EXPECT_TRUE(m_micro.IsFastAmplitudeNull());
    EXPECT_EQ(m_micro.GetFastAmplitudeDAC(true), 1);

    // The full voltage window leaves the scan the whole range, whatever the offset.
    m_micro.m_iXOffsetDSP = 20000;
    EXPECT_EQ(m_micro.GetScanXMaxDAC(), 32767);
    EXPECT_EQ(m_micro.GetScanXMinDAC(), -32767);

    CScriptedDsp::Options_t options;
    options.lfSamplingFrequency = 100000.0;
    InstallBoard(options);
    m_topo.m_lfFrequency = 1e6;
    EXPECT_EQ(m_micro.GetSamplesPerPoint(), 1);
    m_topo.m_lfFrequency = 0.0;
    EXPECT_EQ(m_micro.GetSamplesPerPoint(), 1);
}

TEST_F(MicroTest, ZeroDivisorsGiveZero)
{
    InstallBoard();
    m_topo.SetXYGain(0.0);
    EXPECT_DOUBLE_EQ(m_micro.XNanometersToDAC(10.0), 0.0);
    EXPECT_EQ(m_micro.GetFastAmplitudeDAC(false), 0);
    EXPECT_EQ(m_micro.GetFastAmplitudeDAC(true), 1);
    m_piezo.SetZCalibration(0.0);
    EXPECT_DOUBLE_EQ(m_micro.ZNanometersToDACMainScanner(1.0), 0.0);
    EXPECT_EQ(m_micro.ZOffsetNanometersToDACClamped(5.0), 0);
    m_head.m_lfBiasGain = 0.0;
    EXPECT_EQ(m_micro.BiasToDAC(100.0), 0);
    // Without a board the Z conversions do not divide at all.
    SetDsp(nullptr);
    EXPECT_DOUBLE_EQ(m_micro.ZNanometersToDACMainScanner(1.0), 1.0);
}

TEST_F(MicroTest, TimeToGo)
{
    CScriptedDsp& board = InstallBoard();
    CThreadDSP thread;
    SetThreadDSP(&thread);
    board.m_iNumPoints = 149;
    m_topo.m_lfFrequency = 2.5;
    EXPECT_DOUBLE_EQ(m_micro.GetLineTime(), 0.4);
    EXPECT_EQ(m_micro.GetLinesToGo(), 149);
    EXPECT_EQ(m_micro.GetTimeToGoText(), "1 min, 0 sec to go");
    board.m_iNumPoints = 100;
    EXPECT_EQ(m_micro.GetTimeToGoText(), "40 sec to go");
}

TEST_F(MicroTest, BiasReachesTheBoardExceptForExemptApproaches)
{
    CScriptedDsp& board = InstallBoard();
    m_micro.ChangeBias(1000.0, TRUE, 10, TRUE);
    const std::vector<std::pair<int, int>> expected = {
        {DPRAM_WORD_ACTION, DO_PAUSE_DSP}, {PARAMETER_WORD + 1, 3276}, {PARAMETER_WORD + 2, 1},
        {PARAMETER_WORD + 3, 10},          {PARAMETER_WORD + 4, 1},    {DPRAM_WORD_ACTION, DO_CHANGE_BIAS}};
    std::vector<std::pair<int, int>> sent;
    for (const auto& transfer : board.GetTransfers())
        if (transfer.first == DPRAM_WORD_ACTION ||
            (transfer.first > PARAMETER_WORD && transfer.first <= PARAMETER_WORD + 4))
            sent.push_back(transfer);
    EXPECT_EQ(sent, expected);

    struct
    {
        const char* pszApproach;
        bool bElectrochemistry;
        bool bSent;
    } const cases[] = {{"Molecular Imaging Interface", false, false},
                       {"Molecular Imaging Interface", true, false},
                       {"Molecular Imaging Interface Steps", true, false},
                       {"Molecular Imaging Interface Steps", false, true}};
    for (const auto& test : cases)
    {
        board.ClearTransfers();
        m_head.m_strApproach = test.pszApproach;
        m_head.m_bElectrochemistryMode = test.bElectrochemistry;
        m_micro.ChangeBias(500.0, FALSE, 10, TRUE);
        EXPECT_EQ(board.CountTransfers(DPRAM_WORD_ACTION, DO_CHANGE_BIAS), test.bSent ? 1 : 0)
            << test.pszApproach;
    }
}

TEST_F(MicroTest, RepeatedSetPointAndSmallZGainChangesSendNothing)
{
    CScriptedDsp& board = InstallBoard();
    m_micro.ChangeSetPoint(0.5);
    m_micro.ChangeSetPoint(0.5);
    EXPECT_EQ(board.CountTransfers(DPRAM_WORD_ACTION, DO_CHANGE_SET_POINT), 1);
    EXPECT_EQ(board.CountTransfers(PARAMETER_WORD + 91, 1638), 1);
    m_micro.ChangeSetPoint(0.6);
    EXPECT_EQ(board.CountTransfers(PARAMETER_WORD + 91, 1966), 1);

    board.ClearTransfers();
    m_micro.ChangeZGain(m_topo.GetZGain(false) + 0.02, 0, FALSE);
    EXPECT_TRUE(board.GetTransfers().empty());
}

TEST_F(MicroTest, NestedWithdrawals)
{
    CScriptedDsp& board = InstallBoard();
    EXPECT_FALSE(m_micro.EndWithdrawing());
    EXPECT_FALSE(m_micro.IsWithdrawing());
    ASSERT_TRUE(m_micro.ZWithdraw(FALSE));
    EXPECT_EQ(board.CountTransfers(DPRAM_WORD_ACTION, DO_ZWITHDRAW), 1);
    ASSERT_TRUE(m_micro.ZWithdraw(FALSE));
    EXPECT_EQ(board.CountTransfers(DPRAM_WORD_ACTION, DO_ZWITHDRAW), 1);
    EXPECT_FALSE(m_micro.EndZWithdraw(FALSE, FALSE, TRUE));
    EXPECT_TRUE(m_micro.IsWithdrawing());
    EXPECT_EQ(board.CountTransfers(DPRAM_WORD_ACTION, DO_CONTROL_FEEDBACK), 0);
    EXPECT_TRUE(m_micro.EndZWithdraw(FALSE, FALSE, TRUE));
    EXPECT_FALSE(m_micro.IsWithdrawing());
    EXPECT_EQ(board.CountTransfers(DPRAM_WORD_ACTION, DO_CONTROL_FEEDBACK), 1);
    // An unmatched end leaves the next withdrawal its tip.
    EXPECT_FALSE(m_micro.EndZWithdraw(FALSE, FALSE, TRUE));
    EXPECT_TRUE(m_micro.ZWithdraw(FALSE));
    EXPECT_EQ(board.CountTransfers(DPRAM_WORD_ACTION, DO_ZWITHDRAW), 2);
}

TEST_F(MicroTest, AnUnconfirmedWithdrawalIsFalse)
{
    CScriptedDsp::Options_t options;
    options.dwResponseTimeoutMs = 50;
    InstallBoard(options);
    m_pBoard->SetNoEcho(DO_ZWITHDRAW);
    EXPECT_FALSE(m_micro.ZWithdraw(FALSE));
    EXPECT_TRUE(m_micro.IsWithdrawing());
}

TEST_F(MicroTest, EndOfWithdrawalGivesTheThreadItsAction)
{
    InstallBoard();
    CThreadDSP thread;
    SetThreadDSP(&thread);
    struct
    {
        bool bRestartAfterAction;
        BOOL bRestoreOld;
        BOOL bForceScan;
        int iExpected;
    } const cases[] = {
        // In the wizard the scan restarts only when asked.
        {false, FALSE, FALSE, THREAD_DO_APPROACH_DCMOTOR},
        {true, FALSE, FALSE, THREAD_DO_NOTHING},
        {true, TRUE, FALSE, THREAD_DO_APPROACH_DCMOTOR},
        {false, FALSE, TRUE, THREAD_DO_APPROACH_DCMOTOR},
        {true, FALSE, TRUE, THREAD_DO_SCANXY},
    };
    for (const auto& test : cases)
    {
        m_topo.m_bResumeScan = test.bRestartAfterAction;
        // The thread is not running: it is given the remembered action, never waited for.
        thread.SetAction(THREAD_DO_APPROACH_DCMOTOR);
        m_micro.ZWithdraw(TRUE);
        thread.SetAction(THREAD_DO_NOTHING);
        EXPECT_TRUE(m_micro.EndZWithdraw(test.bRestoreOld, test.bForceScan, TRUE));
        EXPECT_EQ(thread.GetAction(), test.iExpected)
            << test.bRestartAfterAction << test.bRestoreOld << test.bForceScan;
    }
}

TEST_F(MicroTest, StopThreadOfADeadThreadIsFalse)
{
    InstallBoard();
    CThreadDSP thread;
    SetThreadDSP(&thread);
    // Never started: idle, so there is nothing to stop or restart.
    EXPECT_FALSE(m_micro.StopThread(TRUE, TRUE, TRUE));
    EXPECT_FALSE(m_micro.StopThread(FALSE, TRUE, FALSE));
    ASSERT_TRUE(thread.Start());
    thread.SetAction(THREAD_DO_APPROACH_DCMOTOR);
    const ULONGLONG ulStart = GetTickCount64();
    while (thread.GetAck() != THREAD_DO_APPROACH_DCMOTOR && GetTickCount64() - ulStart < 10000)
        Sleep(1);
    ASSERT_EQ(thread.GetAck(), THREAD_DO_APPROACH_DCMOTOR);
    // The thread dies holding its action.
    ASSERT_TRUE(thread.Stop(TRUE));
    const ULONGLONG ulAsked = GetTickCount64();
    EXPECT_FALSE(m_micro.StopThread(TRUE, TRUE, TRUE));
    EXPECT_LT(GetTickCount64() - ulAsked, MICRO_THREAD_ACK_TIMEOUT_MS);
}

TEST_F(MicroTest, ScannerWithoutResonanceCorrectionSendsAPlainFilter)
{
    CScriptedDsp& board = InstallBoard();
    m_piezo.SendToDsp();
    EXPECT_TRUE(board.GetTransfers().empty());
    CDADoc doc;
    SetDADoc(&doc);
    m_piezo.SendToDsp();
    const float pfExpected[] = {0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(m_dpram.GetDPRamFloat(i), pfExpected[i]) << i;
    EXPECT_EQ(board.CountTransfers(DPRAM_WORD_ACTION, DO_UPDATE_PIEZO_PARAMETERS), 1);
    EXPECT_EQ(m_dpram.GetDPRamParameter(11), 11);
    SetDADoc(nullptr);
}

TEST_F(MicroTest, XYGainChangeMovesTheTipToTheOriginAndSendsTheTiltAgain)
{
    CScriptedDsp& board = InstallBoard();
    m_topo.SetXYGain(1.0);
    m_micro.ChangeXYGain(1.0 + 0.02, 0);
    EXPECT_TRUE(board.GetTransfers().empty());
    EXPECT_DOUBLE_EQ(m_topo.GetXYGain(), 1.0);

    m_feedback.m_fTiltX = 0.01f;
    m_micro.SetTiltParameters(m_feedback.m_fTiltX, 0.0);
    const float fFactorAtGain1 = m_dpram.GetDPRamFloat(4);
    ASSERT_NE(fFactorAtGain1, 0.0f);
    // Targets that hold other values first, so that the move's zeros are sent.
    m_dpram.SetDPRamParameter(5, 234);
    m_dpram.SetDPRamParameter(5, 235);
    board.ClearTransfers();
    m_micro.m_bAcquisitionStopped = true;
    m_micro.SetCurrentPoint(500, 700);
    m_micro.ChangeXYGain(2.0, 0);
    EXPECT_DOUBLE_EQ(m_topo.GetXYGain(), 2.0);
    const int iMove = board.FindTransfer(DPRAM_WORD_ACTION, DO_MOVE_XY);
    ASSERT_GE(iMove, 0);
    for (const int iWord : {PARAMETER_WORD + 234, PARAMETER_WORD + 235})
    {
        EXPECT_GE(board.FindTransfer(iWord, 0), 0) << iWord;
        EXPECT_LT(board.FindTransfer(iWord, 0), iMove) << iWord;
    }
    EXPECT_GT(board.FindTransfer(DPRAM_WORD_ACTION, DO_CHANGE_TILT_XY), iMove);
    EXPECT_EQ(m_micro.GetCurrentPoint().x, 0);
    EXPECT_EQ(m_micro.GetCurrentPoint().y, 0);
    // The tilt is of the new gain: twice the gain, half the DAC units per nm, twice the factor.
    EXPECT_FLOAT_EQ(m_dpram.GetDPRamFloat(4), 2.0f * fFactorAtGain1);

    // Without a board the gain is only kept.
    board.ClearTransfers();
    SetDsp(nullptr);
    m_micro.ChangeXYGain(3.0, 0);
    EXPECT_DOUBLE_EQ(m_topo.GetXYGain(), 3.0);
    EXPECT_TRUE(board.GetTransfers().empty());
}

TEST_F(MicroTest, InputGainReachesTheUnitOnlyWithABoardAndAboveItsThreshold)
{
    CInputGainElectronics unit;
    SetElectronics(&unit);
    CPio pio;
    SetPio(&pio);
    // Without a lock-in the present input gain reads 1.
    m_micro.ChangeInputGain(2.0);
    EXPECT_TRUE(unit.m_arrInputGains.empty());
    InstallBoard();
    m_micro.ChangeInputGain(1.0 + 0.019);
    EXPECT_TRUE(unit.m_arrInputGains.empty());
    m_micro.ChangeInputGain(1.0 + 0.02);
    ASSERT_EQ(unit.m_arrInputGains.size(), 1u);
    EXPECT_DOUBLE_EQ(unit.m_arrInputGains[0].second, static_cast<float>(1.02));
    SetPio(nullptr);
    SetElectronics(nullptr);
}

TEST_F(MicroTest, IntegralControllerWords)
{
    CScriptedDsp::Options_t options;
    options.lfSamplingFrequency = 100000.0;
    CScriptedDsp& board = InstallBoard(options);
    CTestInputChannel input("Channel 3", 3, 3);
    m_feedback.m_pChannel = &input;
    // Words that hold other values first, so that every word of the controller is sent.
    m_dpram.SetDPRamWord8(5);
    m_dpram.SetControllerWords(2.0f, 2.0f, 2.0f);
    board.ClearTransfers();
    m_micro.SetIntegralController(0, 1000, 32767);
    m_micro.SetIntegralController(1, 0, 32767);
    EXPECT_TRUE(board.GetTransfers().empty());

    m_micro.SetIntegralController(1, 1000, 32767);
    const int iAction = board.FindTransfer(DPRAM_WORD_ACTION, DO_GET_CONTROLLER);
    ASSERT_GE(iAction, 0);
    const std::pair<int, int> words[] = {
        {8, 0},
        {11, std::bit_cast<int>(1.0f)},
        {12, std::bit_cast<int>(static_cast<float>(1000.0 * 32767 / (100000.0 * 1000)))},
        {13, std::bit_cast<int>(0.0f)},
        {PARAMETER_WORD + 43, 3}};
    for (const auto& [iWord, iValue] : words)
    {
        const int iAt = board.FindTransfer(iWord, iValue);
        EXPECT_GE(iAt, 0) << iWord;
        EXPECT_LT(iAt, iAction) << iWord;
    }
}

TEST_F(MicroTest, IntegralControllerOfABoardWithoutLoopFrequencyIsZero)
{
    CScriptedDsp::Options_t options;
    options.lfSamplingFrequency = 0.0;
    CScriptedDsp& board = InstallBoard(options);
    m_dpram.SetControllerWords(2.0f, 2.0f, 2.0f);
    board.ClearTransfers();
    m_micro.SetIntegralController(1, 1000, 32767);
    EXPECT_EQ(board.CountTransfers(12, std::bit_cast<int>(0.0f)), 1);
    EXPECT_EQ(board.CountTransfers(DPRAM_WORD_ACTION, DO_GET_CONTROLLER), 1);
}

TEST_F(MicroTest, SavingTextNamesTheFileAndItsImages)
{
    SetDspWindowPoster(KeepStatusTexts);
    s_arrStatusTexts.clear();
    CSavingOptions options;
    SetSavingOptions(&options);
    options.SetName("Sample");
    options.SetNumber("0012");
    CDADoc doc;
    doc.m_ppDataFwd[0] = new CImageSTMAcquired;
    doc.m_ppDataFwd[0]->ResizeSquare(4);
    doc.m_ppDataBck[0] = new CImageSTMAcquired;
    doc.m_ppDataBck[0]->ResizeSquare(4);
    // An image no view shows is not saved.
    doc.m_ppDataFwd[1] = new CImageSTMAcquired;
    CTestInputChannel topography("Topography", 0);
    CViewerSettings* pView = doc.m_pChannelsViewerManager->GetSettings(0)->GetView(0);
    pView->SetSave(true);
    pView->GetChannelSettings(0)->SetChannel(&topography);
    pView->GetChannelSettings(0)->SetDirection(VIEWER_DIRECTION_BOTH);
    SetDADoc(&doc);
    m_micro.StartSaving();
    m_micro.ShowSavingText(TRUE);
    m_micro.StopSaving();
    SetDADoc(nullptr);
    SetSavingOptions(nullptr);
    const std::lock_guard<std::mutex> lock(s_statusMutex);
    const std::vector<std::pair<WPARAM, CString>> expected = {
        {1, "Saving Sample_0012 (2 Images)"},
        {2, "0 sec to go"},
        {1 + (1 << 16), "Saving Sample_0012 (2 Images)"},
        {1, "(none)"},
        {2, "(none)"}};
    EXPECT_EQ(s_arrStatusTexts, expected);
}
} // namespace

TEST_F(MicroTest, TheRefreshingWithdrawalAndTheStateDump)
{
    CScriptedDsp& board = InstallBoard();
    CThreadDSP thread;
    SetThreadDSP(&thread);
    m_topo.m_bResumeScan = true;
    thread.SetAction(THREAD_DO_APPROACH_DCMOTOR);
    // Without a scan bar the withdrawal is this object's own, interactive: the thread's action is
    // remembered, and the end gives it back. The bar is asked to redraw, never drawn from here.
    s_iErrorBarPosts = 0;
    ASSERT_TRUE(m_micro.ZWithdrawAndRefresh());
    EXPECT_EQ(s_iErrorBarPosts, 1);
    EXPECT_EQ(board.CountTransfers(DPRAM_WORD_ACTION, DO_ZWITHDRAW), 1);
    EXPECT_EQ(thread.GetAction(), THREAD_DO_NOTHING);
    m_micro.SetCurrentPoint(12, -7);
    m_micro.SetCurrentPoint(300, 400);

    CDumpFile file;
    CDump dump;
    dump.SetDumpFile(&file);
    m_micro.Dump(&dump, "micro");
    dump.SetDumpFile(nullptr);
    std::vector<std::string> arrTexts;
    for (const CString& line : file.GetTreeLines())
    {
        const std::string text = line.GetString();
        const std::size_t begin = text.find("text:'");
        arrTexts.push_back(text.substr(begin + 6, text.find("', id:") - begin - 6));
    }
    const std::vector<std::string> arrExpected = {"m_iOldActionStopThread: THREAD_DO_NOTHING",
                                                  "m_iOldActionZWithdraw: THREAD_DO_APPROACH_DCMOTOR",
                                                  "m_iThreadsWithdrawing: 1",
                                                  "m_iXOffsetDSP: 0",
                                                  "m_iYOffsetDSP: 0",
                                                  "m_iXOffsetActual: 0",
                                                  "m_iYOffsetActual: 0",
                                                  "m_iChangeSetPointLastSetPoint: -1000000",
                                                  "m_bFirstTimeChangeOffset: true",
                                                  "m_bAcquisitionStopped: false",
                                                  "m_lfZGainBeforeSecure: -1.00000000",
                                                  "m_bSaveImageToDisk: false",
                                                  "m_pntCurrent: 300, 400",
                                                  "m_pntLastTipPosition: 12, -7"};
    EXPECT_EQ(arrTexts, arrExpected);

    EXPECT_TRUE(m_micro.EndZWithdrawAndRefresh(FALSE));
    EXPECT_EQ(s_iErrorBarPosts, 2);
    EXPECT_FALSE(m_micro.IsWithdrawing());
    EXPECT_EQ(thread.GetAction(), THREAD_DO_APPROACH_DCMOTOR);
}
