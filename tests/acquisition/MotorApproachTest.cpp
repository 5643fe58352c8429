#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ThreadDSPFixture.h"
#include "acquisition/ApproachDialogInterface.h"
#include "acquisition/ApproachMotor.h"
#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/Feedback.h"
#include "acquisition/HeadSettings.h"
#include "devices/Electronics.h"
#include "devices/LockIn.h"
#include "devices/PLL.h"
#include "dsp/DspFirmware.h"
#include "platform/win/Time.h"

namespace
{
constexpr int PARAMETER_DRIVER = DPRAM_FIRST_INT_PARAMETER + 279;
constexpr int Z_EXTENDED = 32767;
constexpr int Z_IN_CONTACT = 20000;
constexpr double SAMPLING_FREQUENCY = 50000.0;

// The real clock moved on by what a test adds.
std::atomic<ULONGLONG> g_ulClockOffset{0};
ULONGLONG OffsetClock()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<ULONGLONG>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()) +
           g_ulClockOffset.load();
}

// An approach panel whose positioner takes every command; each burst of steps has the board
// count it (word 2 = 12), and from burst m_iContactBurst on the board reports the Z of a tip in
// contact.
class CFakeApproachDialog : public CApproachDialogInterface
{
public:
    CString GetPositioner() const override { return m_strPositioner; }
    double GetApproachSpeed() const override { return 40.0; }
    int GetNumberOfSteps() const override { return 25; }
    int GetApproachStepTime() const override { return 20; }
    int GetSettleTime() const override { return m_iSettleMs; }
    double GetApproachP() const override { return 7.0; }
    double GetApproachI() const override { return 5.0; }
    int GetApproachTypeCode() const override { return m_iApproachCode; }
    bool ShowsValues() const override { return m_bShowsValues; }
    BOOL SendAxisCommand(const CString& strCommand, const CString& strArgument) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_arrCommands.push_back(std::string(strCommand.GetString()) + " " + strArgument.GetString());
        return TRUE;
    }
    BOOL MakeSteps() override
    {
        const int iBurst = ++m_iBursts;
        if (m_pBoard && m_bBoardCountsSteps)
        {
            // Word 5 also carries the controller's download: the board writes its Z there again
            // once the loop is closed.
            m_pBoard->SetWordScript(DPRAM_WORD_ACTION, DO_CONTROL_FEEDBACK,
                                    {{DspDataBlock(), 0, DPRAM_WORD_BLOCK_INT,
                                      iBurst >= m_iContactBurst ? Z_IN_CONTACT : Z_EXTENDED}});
            m_pBoard->SendWord(DPRAM_WORD_TRANSFER, 12);
        }
        return TRUE;
    }
    void StartStepApproach() override { ++m_iStarts; }
    std::vector<std::string> Commands() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_arrCommands;
    }

    CString m_strPositioner;
    int m_iSettleMs = 5;
    int m_iApproachCode = 16;
    bool m_bShowsValues = true;
    bool m_bBoardCountsSteps = true;
    int m_iContactBurst = 3;
    CScriptedDsp* m_pBoard = nullptr;
    std::atomic<int> m_iBursts{0};
    std::atomic<int> m_iStarts{0};

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_arrCommands;
};

// A control unit that counts the approach windows it lets go.
class CDetachingElectronics : public CElectronics
{
public:
    void DetachWindow() override { ++m_iDetached; }
    std::atomic<int> m_iDetached{0};
};

// The DSP thread over a scripted board at 50 kHz whose Z piezo is fully extended and whose
// withdrawals between bursts end at once, with a feedback, a document for the inputs and the
// fake panel registered where the thread finds them.
class MotorApproachTest : public ThreadDSPTest
{
protected:
    void SetUp() override
    {
        ThreadDSPTest::SetUp();
        m_channel.SetUnit("V", 1.0, 0.0, -1);
        m_feedback.m_pChannel = &m_channel;
        m_feedback.m_lfP = 1.0;
        m_feedback.m_lfI = 0.5;
        SetFeedback(&m_feedback);
        SetElectronics(&m_electronics);
        InstallDocument(8, {});
        CScriptedDsp::Options_t options;
        options.lfSamplingFrequency = SAMPLING_FREQUENCY;
        m_pScripted = &InstallScriptedBoard(options);
        InstallMailbox();
        m_dialog.m_pBoard = m_pScripted;
        SetApproachDialogInterface(&m_dialog);
        // Every read of the inputs is answered at once.
        m_pScripted->SetResponse(
            {DO_READ_ALL_M6701_INPUTS,
             true,
             0,
             {{CScriptedDsp::MakeBlock(DSP_BLOCK_ALL_CHANNELS, std::vector<int>(DSP_ALL_CHANNEL_VALUES)), 0,
               1}}});
        m_pScripted->SetWordScript(DPRAM_WORD_ACTION, DO_ZWITHDRAW_APPROACH,
                                   {{DspDataBlock(), 0, DPRAM_WORD_TRANSFER, 1}});
        m_pScripted->SendWord(DPRAM_WORD_BLOCK_INT, Z_EXTENDED);
        ASSERT_TRUE(
            m_pScripted->WaitUntil([&] { return m_pDPRam->GetWord5() == Z_EXTENDED; }, TEST_BOUND_MS));
        StartThread();
        m_pScripted->ClearTransfers();
    }
    void TearDown() override
    {
        FinishThread();
        SetClockHook(nullptr);
        SetApproachDialogInterface(nullptr);
        SetMotor(nullptr);
        m_pMotor.reset();
        SetHeadSettings(nullptr);
        SetElectronics(nullptr);
        SetFeedback(nullptr);
        ThreadDSPTest::TearDown();
    }
    // The second controller word a download with this P and I writes.
    float ControllerWord(double lfP, double lfI)
    {
        m_pScripted->ClearTransfers();
        m_feedback.SendParameters(1.0, GetInputGain(), lfP, lfI);
        const std::vector<float> arrWords = ControllerDownloads();
        m_pScripted->ClearTransfers();
        return arrWords.empty() ? NAN : arrWords.back();
    }
    std::vector<float> ControllerDownloads() const
    {
        std::vector<float> arrWords;
        for (const auto& [iIndex, iValue] : m_pScripted->GetTransfers())
            if (iIndex == DPRAM_WORD_FIRST_CONTROLLER + 1)
                arrWords.push_back(std::bit_cast<float>(iValue));
        return arrWords;
    }
    bool InRangePosted() const
    {
        for (const PostedMessage_t& post : PostsOf(WM_APPROACH_NOTIFY))
            if (reinterpret_cast<const char*>(post.wParam) == CApproachMotor::IN_RANGE_TEXT)
                return true;
        return false;
    }
    bool WaitForInRange() const
    {
        return m_pScripted->WaitUntil([&] { return InRangePosted(); }, TEST_BOUND_MS);
    }
    int LastTransfer(int iIndex, int iValue) const
    {
        const std::vector<std::pair<int, int>> arrTransfers = m_pScripted->GetTransfers();
        for (int i = static_cast<int>(arrTransfers.size()) - 1; i >= 0; --i)
            if (arrTransfers[static_cast<std::size_t>(i)] == std::make_pair(iIndex, iValue))
                return i;
        return -1;
    }
    bool BoardTook(int iAction) const { return m_pScripted->FindTransfer(DPRAM_WORD_ACTION, iAction) >= 0; }
    // The approach stops at its controller's word well within the 30 s bounds of its waits.
    void StopAndExpectIdle(const char* pszCase)
    {
        const ULONGLONG ulAsked = GetTickCount64();
        m_pThread->SetAction(THREAD_DO_NOTHING);
        EXPECT_TRUE(WaitForAck(THREAD_DO_NOTHING, 5000)) << pszCase;
        EXPECT_LT(GetTickCount64() - ulAsked, 5000u) << pszCase;
    }
    void InstallHead(const char* pszApproach)
    {
        m_head.m_strApproach = pszApproach;
        SetHeadSettings(&m_head);
    }

    CChannelInput m_channel;
    CFeedback m_feedback;
    CDetachingElectronics m_electronics;
    CFakeApproachDialog m_dialog;
    CHeadSettings m_head;
    std::unique_ptr<CApproachMotor> m_pMotor;
};

TEST(ApproachMailboxWordTest, EachWordGivesItsInputsOrThePLLSwitch)
{
    using Word = ApproachMailboxWord_t;
    struct
    {
        unsigned int uWord;
        Word::eWordKind eKind;
        short sInput1;
        short sInput2;
        short sInput3;
        bool bPLLOn;
    } const cases[] = {
        {0x00000000u, Word::INPUTS_1_AND_2, 0, 0, 0, false},
        {(0x1234u << 14) | 0x0100u, Word::INPUTS_1_AND_2, 0x1234, 0x0200, 0, false},
        // Both inputs are signed: channel 1 its 16 bits, channel 2 its 15 bits doubled.
        {0x3FFFFFFFu, Word::INPUTS_1_AND_2, -1, -2, 0, false},
        {0x8000u << 14, Word::INPUTS_1_AND_2, -32768, 0, 0, false},
        // Bit 14 is both channel 1's lowest bit and channel 2's sign.
        {0x00004000u, Word::INPUTS_1_AND_2, 1, -32768, 0, false},
        {0x40001234u, Word::INPUT_3, 0, 0, 0x1234, false},
        {0x4000FFFFu, Word::INPUT_3, 0, 0, -1, false},
        {0x80000001u, Word::PLL_SWITCH, 0, 0, 0, true},
        {0x80000000u, Word::PLL_SWITCH, 0, 0, 0, false},
        {0x80000002u, Word::PLL_SWITCH, 0, 0, 0, false},
        {0xC0000001u, Word::UNKNOWN, 0, 0, 0, false},
    };
    for (const auto& test : cases)
    {
        const Word word = CThreadDSP::DecodeApproachMailboxWord(static_cast<int>(test.uWord));
        EXPECT_EQ(word.eKind, test.eKind) << std::hex << test.uWord;
        EXPECT_EQ(word.sInput1, test.sInput1) << std::hex << test.uWord;
        EXPECT_EQ(word.sInput2, test.sInput2) << std::hex << test.uWord;
        EXPECT_EQ(word.sInput3, test.sInput3) << std::hex << test.uWord;
        EXPECT_EQ(word.bPLLOn, test.bPLLOn) << std::hex << test.uWord;
    }
}

TEST_F(MotorApproachTest, TheSteppingApproachStepsBetweenWithdrawalsUntilContactThenGivesBackTheFeedback)
{
    m_dialog.m_strPositioner = "Attocube";
    const float fApproach = ControllerWord(7.0, 5.0);
    const float fOwn = ControllerWord(1.0, 0.5);
    ASSERT_NE(fApproach, fOwn);
    m_pThread->SetAction(THREAD_DO_APPROACH_DCMOTOR);
    ASSERT_TRUE(WaitForInRange());
    EXPECT_EQ(m_dialog.m_iBursts, 3) << "the third burst brought the tip in contact";
    const std::vector<std::string> arrRound = {"setm stp", "setm gnd"};
    std::vector<std::string> arrExpected;
    for (int i = 0; i < 3; ++i)
        arrExpected.insert(arrExpected.end(), arrRound.begin(), arrRound.end());
    EXPECT_EQ(m_dialog.Commands(), arrExpected);
    EXPECT_EQ(m_pScripted->CountTransfers(DPRAM_WORD_ACTION, DO_ZWITHDRAW_APPROACH), 3);
    // ceil(65536000 / (40 steps/s x 50 kHz)) = ceil(32.768).
    EXPECT_GE(m_pScripted->FindTransfer(DPRAM_FIRST_INT_PARAMETER, 33), 0);
    // The panel's gains go once (unchanged words are not sent again), then the feedback's own.
    EXPECT_EQ(ControllerDownloads(), (std::vector<float>{fApproach, fOwn}));
    EXPECT_FALSE(BoardTook(DO_STEP_AUTO_APPROACH));
    EXPECT_FALSE(PostsOf(WM_Z_POSITION_CHANGED).empty());
    // In range, the thread holds the approach until its controller moves on.
    EXPECT_EQ(m_pThread->GetAck(), THREAD_DO_APPROACH_DCMOTOR);
    StopAndExpectIdle("in range");
}

TEST_F(MotorApproachTest, TheContinuousApproachRelaysTheMailboxUntilTheBoardEndsIt)
{
    CLockIn* pLockIn = new CLockIn(0);
    ASSERT_TRUE(m_electronics.AddLockIn(0, std::unique_ptr<CCommonLockIn>(pLockIn)));
    pLockIn->Initialize();
    ASSERT_NE(pLockIn->GetPLL(), nullptr);
    pLockIn->GetPLL()->m_bActive = true;
    // The board ends its approach only once the test has seen the stream.
    m_pScripted->SetNoEcho(DO_STEP_AUTO_APPROACH);
    m_pScripted->QueueMailboxWords(
        {static_cast<int>((0x0122u << 14) | 0x0011u), 0x40000456, static_cast<int>(0x80000000u)});
    const float fApproach = ControllerWord(7.0, 5.0);
    const float fOwn = ControllerWord(1.0, 0.5);
    m_pThread->SetAction(THREAD_DO_APPROACH_DCMOTOR);
    ASSERT_TRUE(m_pScripted->WaitUntil(
        [&] { return !PostsOf(WM_RELAY_TO_PANELS).empty() && !m_pScripted->GetMailboxWrites().empty(); },
        TEST_BOUND_MS));
    const CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    ASSERT_NE(pInputs, nullptr);
    EXPECT_EQ(pInputs->GetLastValue(1), 0x0122);
    EXPECT_EQ(pInputs->GetLastValue(2), 0x0022);
    EXPECT_EQ(pInputs->GetLastValue(3), 0x0456);
    EXPECT_EQ(m_pScripted->GetMailboxWrites(), std::vector<int>{0}) << "the PLL word answered 0";
    const std::vector<PostedMessage_t> arrRelays = PostsOf(WM_RELAY_TO_PANELS);
    EXPECT_EQ(arrRelays[0].wParam, static_cast<WPARAM>(WM_PHOTODIODE_TUNE));
    EXPECT_EQ(arrRelays[0].lParam, 1);
    EXPECT_EQ(m_dialog.m_iStarts, 1);
    EXPECT_GE(m_pScripted->FindTransfer(PARAMETER_DRIVER, 1), 0) << "the panel drives";
    EXPECT_TRUE(BoardTook(DO_STEP_AUTO_APPROACH));
    EXPECT_FALSE(InRangePosted());

    m_pScripted->SendWord(DPRAM_WORD_ACTION_ACK, DO_STEP_AUTO_APPROACH);
    ASSERT_TRUE(WaitForInRange());
    // The PLL the board switched off is on again, and the loop closed with the feedback's gains.
    EXPECT_TRUE(pLockIn->GetPLL()->IsActive());
    const std::vector<float> arrDownloads = ControllerDownloads();
    ASSERT_EQ(arrDownloads.size(), 2u);
    EXPECT_FLOAT_EQ(arrDownloads[0], fApproach);
    EXPECT_FLOAT_EQ(arrDownloads[1], fOwn);
    const int iNothing = LastTransfer(DPRAM_WORD_ACTION, DO_NOTHING);
    EXPECT_GT(iNothing, m_pScripted->FindTransfer(DPRAM_WORD_ACTION, DO_STEP_AUTO_APPROACH));
    EXPECT_GT(LastTransfer(DPRAM_WORD_ACTION, DO_CONTROL_FEEDBACK), iNothing);
    StopAndExpectIdle("in range");
}

TEST_F(MotorApproachTest, TheBoardsStepApproachIsThePanelsOneOrTheMotorObjects)
{
    // A "Multiple Piezomotor" head holds a window of the unit, which it lets go at the end.
    const struct
    {
        const char* pszCase;
        const char* pszHeadApproach;
        bool bMotor;
        int iDriver;
        int iDetached;
    } cases[] = {
        {"panel", "Inertial", false, 1, 0},
        {"motor", "DC Motor", true, 0, 0},
        {"motor of a head with a window", "Multiple Piezomotor", true, 0, 1},
    };
    for (const auto& test : cases)
    {
        InstallHead(test.pszHeadApproach);
        if (test.bMotor)
        {
            m_pMotor = CApproachMotor::Create("DC Motor");
            ASSERT_NE(m_pMotor, nullptr);
            SetMotor(m_pMotor.get());
        }
        m_electronics.m_iDetached = 0;
        m_dialog.m_iApproachCode = 0;
        // Either approach ends on the board's echo, which this board never gives.
        m_pScripted->SetNoEcho(DO_STEP_AUTO_APPROACH);
        // Motor heads relay the mailbox whatever the panel's approach type.
        m_pScripted->QueueMailboxWords({0x40000321});
        // Away from both drivers, so that the case's own write shows.
        m_pDPRam->SetDPRamParameter(-1, 279);
        m_pScripted->ClearTransfers();
        ClearPosts();
        m_pThread->SetAction(THREAD_DO_APPROACH_DCMOTOR);
        ASSERT_TRUE(m_pScripted->WaitUntil([&] { return BoardTook(DO_STEP_AUTO_APPROACH); }, TEST_BOUND_MS))
            << test.pszCase;
        EXPECT_GE(m_pScripted->FindTransfer(PARAMETER_DRIVER, test.iDriver), 0) << test.pszCase;
        EXPECT_EQ(m_pScripted->FindTransfer(PARAMETER_DRIVER, 1 - test.iDriver), -1) << test.pszCase;
        if (test.bMotor)
        {
            EXPECT_TRUE(m_pScripted->WaitUntil(
                [&] { return GetChannelsManagerInput()->GetLastValue(3) == 0x321; }, TEST_BOUND_MS))
                << test.pszCase;
        }
        EXPECT_FALSE(InRangePosted()) << test.pszCase << ": no echo, no end";
        if (test.bMotor)
        {
            // The board's echo ends the motor's approach in range, the board told to rest; the
            // thread holds the approach until its controller moves on.
            m_pScripted->SendWord(DPRAM_WORD_ACTION_ACK, DO_STEP_AUTO_APPROACH);
            EXPECT_TRUE(WaitForInRange()) << test.pszCase;
            EXPECT_GT(LastTransfer(DPRAM_WORD_ACTION, DO_NOTHING),
                      m_pScripted->FindTransfer(DPRAM_WORD_ACTION, DO_STEP_AUTO_APPROACH))
                << test.pszCase;
            EXPECT_EQ(m_pThread->GetAck(), THREAD_DO_APPROACH_DCMOTOR) << test.pszCase;
        }
        StopAndExpectIdle(test.pszCase);
        EXPECT_EQ(m_electronics.m_iDetached, test.iDetached) << test.pszCase;
        EXPECT_EQ(InRangePosted(), test.bMotor) << test.pszCase << ": in range only on the echo";
        SetMotor(nullptr);
        m_pMotor.reset();
    }
}

TEST_F(MotorApproachTest, AControllersActionChangeEndsEveryWaitOfTheApproach)
{
    struct
    {
        const char* pszCase;
        const char* pszPositioner;
        bool bWithdrawalEnds;
        bool bBoardCountsSteps;
        int iSettleMs;
    } const cases[] = {
        {"stepping, waiting for the withdrawal", "Attocube", false, true, 5},
        {"stepping, waiting for the steps", "Attocube", true, false, 5},
        {"stepping, settling", "Attocube", true, true, 60000},
        {"continuous, the board never ends", "", true, true, 5},
    };
    const float fOwn = ControllerWord(1.0, 0.5);
    for (const auto& test : cases)
    {
        m_dialog.m_strPositioner = test.pszPositioner;
        m_dialog.m_bBoardCountsSteps = test.bBoardCountsSteps;
        m_dialog.m_iSettleMs = test.iSettleMs;
        m_dialog.m_iContactBurst = 1;
        m_dialog.m_iBursts = 0;
        m_pScripted->SetWordScript(
            DPRAM_WORD_ACTION, DO_ZWITHDRAW_APPROACH,
            test.bWithdrawalEnds
                ? std::vector<CScriptedDsp::ScriptedStep_t>{{DspDataBlock(), 0, DPRAM_WORD_TRANSFER, 1}}
                : std::vector<CScriptedDsp::ScriptedStep_t>{});
        m_pScripted->SetNoEcho(DO_STEP_AUTO_APPROACH);
        m_pScripted->SendWord(DPRAM_WORD_BLOCK_INT, Z_EXTENDED);
        ASSERT_TRUE(
            m_pScripted->WaitUntil([&] { return m_pDPRam->GetWord5() == Z_EXTENDED; }, TEST_BOUND_MS));
        m_pScripted->ClearTransfers();
        ClearPosts();
        // The board holds other gains, so that the feedback's own are sent.
        ControllerWord(9.0, 9.0);
        m_pThread->SetAction(THREAD_DO_APPROACH_DCMOTOR);
        const bool bStepping = *test.pszPositioner != '\0';
        ASSERT_TRUE(m_pScripted->WaitUntil(
            [&]
            {
                if (!bStepping)
                    return BoardTook(DO_STEP_AUTO_APPROACH);
                if (!test.bWithdrawalEnds)
                    return BoardTook(DO_ZWITHDRAW_APPROACH);
                return test.bBoardCountsSteps ? BoardTook(DO_CONTROL_FEEDBACK) : m_dialog.m_iBursts > 0;
            },
            TEST_BOUND_MS))
            << test.pszCase;
        StopAndExpectIdle(test.pszCase);
        EXPECT_FALSE(InRangePosted()) << test.pszCase;
        const std::vector<float> arrDownloads = ControllerDownloads();
        ASSERT_FALSE(arrDownloads.empty()) << test.pszCase;
        EXPECT_FLOAT_EQ(arrDownloads.back(), fOwn) << test.pszCase << ": the feedback's own gains last";
    }
}
TEST_F(MotorApproachTest, TheSettleTimeIsOneWaitBelow300MsElseSlicesOf50MsEachFollowedByThePanels)
{
    m_dialog.m_strPositioner = "Attocube";
    m_dialog.m_iContactBurst = 1;
    // A motor head settles for the motor object's time, whatever the panel says.
    const struct
    {
        int iPanelSettleMs;
        int iMotorSettleMs;
        std::size_t iSlices;
    } cases[] = {{299, -1, 1}, {300, -1, 6}, {420, -1, 8}, {5, 350, 7}};
    for (const auto& test : cases)
    {
        m_dialog.m_iSettleMs = test.iPanelSettleMs;
        if (test.iMotorSettleMs >= 0)
        {
            m_pMotor = CApproachMotor::Create("DC Motor");
            ASSERT_NE(m_pMotor, nullptr);
            m_pMotor->SetWaitTimeInApproach(test.iMotorSettleMs);
            ASSERT_EQ(m_pMotor->GetWaitTimeInApproach(), test.iMotorSettleMs);
            SetMotor(m_pMotor.get());
        }
        ClearPosts();
        m_pThread->SetAction(THREAD_DO_APPROACH_DCMOTOR);
        ASSERT_TRUE(WaitForInRange()) << test.iPanelSettleMs;
        // One update after the withdrawal, one after each slice; each goes to the approach panel
        // and to the scan bar.
        EXPECT_EQ(PostsOf(WM_Z_POSITION_CHANGED).size(), 2 * (1 + test.iSlices)) << test.iPanelSettleMs;
        StopAndExpectIdle("in range");
        SetMotor(nullptr);
        m_pMotor.reset();
    }
}

TEST_F(MotorApproachTest, AWithdrawalOrAStepApproachTheBoardNeverEndsIsGivenUpAtItsBound)
{
    struct
    {
        const char* pszPositioner;
        int iAwaited;
        ULONGLONG ulBoundMs;
        const char* pszLog;
    } const cases[] = {
        {"Attocube", DO_ZWITHDRAW_APPROACH, 30000,
         "[CThreadDSP::MotorApproach] The board did not end the withdrawal within 30000 ms: the approach "
         "ends"},
        {"", DO_STEP_AUTO_APPROACH, CApproachMotor::CONTINUOUS_MOTION_BOUND_MS,
         "[CThreadDSP::MotorApproach] The step approach ran 60 min: stopped"},
    };
    m_pScripted->SetWordScript(DPRAM_WORD_ACTION, DO_ZWITHDRAW_APPROACH, {});
    m_pScripted->SetNoEcho(DO_STEP_AUTO_APPROACH);
    SetClockHook(OffsetClock);
    for (const auto& test : cases)
    {
        m_dialog.m_strPositioner = test.pszPositioner;
        g_ulClockOffset = 0;
        m_pScripted->ClearTransfers();
        ClearPosts();
        m_pThread->SetAction(THREAD_DO_APPROACH_DCMOTOR);
        ASSERT_TRUE(m_pScripted->WaitUntil([&] { return BoardTook(test.iAwaited); }, TEST_BOUND_MS))
            << test.pszLog;
        // The wait's clock starts once it runs, so time goes on until the thread has seen it; the
        // fixture's waits follow the clock, this one real time.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(TEST_BOUND_MS);
        while (CountLogLines(test.pszLog) == 0 && std::chrono::steady_clock::now() < end)
        {
            g_ulClockOffset += test.ulBoundMs;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_EQ(CountLogLines(test.pszLog), 1);
        EXPECT_FALSE(InRangePosted()) << test.pszLog;
        EXPECT_EQ(m_pThread->GetAck(), THREAD_DO_APPROACH_DCMOTOR) << "held until its controller moves on";
        StopAndExpectIdle(test.pszLog);
    }
    EXPECT_EQ(PostsOf(WM_APPROACH_LIMITS_EXCEEDED).size(), 1u) << "the step approach's end shown";
}

} // namespace
