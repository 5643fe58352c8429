#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "DspTestFixture.h"
#include "SimulatedM6701Card.h"
#include "acquisition/FastAcqModeSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "common/TemporaryFolder.h"
#include "console/MainDAFrame.h"
#include "dsp/DspFactory.h"
#include "dsp/M6x.h"
#include "foundation/IniFile.h"
#include "foundation/ProgramFolders.h"
#include "foundation/ProgressInterface.h"
#include "platform/ui/MessageBox.h"
#include "platform/win/Time.h"
#include "resources/Resource.h"

namespace
{
using Words = std::vector<DWORD>;

// The firmware's pauses (100 ms polls, 5 ms after a DPRAM word) shortened to keep the tests quick.
void ShortSleep(DWORD dwMilliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min<DWORD>(dwMilliseconds, 1)));
}

std::vector<int> Counting(int iCount, int iFirst)
{
    std::vector<int> arrWords(static_cast<std::size_t>(iCount));
    for (int i = 0; i < iCount; ++i)
        arrWords[static_cast<std::size_t>(i)] = iFirst + i;
    return arrWords;
}

struct ProgressRecord_t : CProgressInterface
{
    void StepIt(bool) override {}
    void SetPos(int iPosition, bool) override { arrPositions.push_back(iPosition); }
    void SetRange(int iUpperLimit, bool) override { iRange = iUpperLimit; }
    void PostText(const CString&) override {}
    int iRange = -1;
    std::vector<int> arrPositions;
};

// A DSP folder with the firmware and the burner, the main settings file, and the simulated card
// once a test starts it.
class M6701Test : public DspTest
{
protected:
    void SetUp() override
    {
        DspTest::SetUp();
        ASSERT_TRUE(m_folder.IsValid());
        m_strOldFolder = GetDspFolder();
        SetDspFolder(m_folder.Path().string().c_str());
        m_folder.WriteFile("m6x.out", std::string(64, '\x11'));
        m_folder.WriteFile("burn.out", std::string(64, '\x22'));
        UseSettings("[M6701 Settings]\n    Input ofsset correction: Yes\n");
        SetSleepHook(ShortSleep);
    }
    void TearDown() override
    {
        RemoveMailbox();
        RemoveBoard();
        m_pCard.reset();
        SetSleepHook(nullptr);
        SetIniFile(nullptr);
        m_pIniFile.reset();
        SetDspFolder(m_strOldFolder);
        DspTest::TearDown();
    }
    void UseSettings(const char* pszContent)
    {
        SetIniFile(nullptr);
        const std::string path = m_folder.WriteFile("Zolt.ini", pszContent);
        m_pIniFile = std::make_unique<CIniFile>(path.c_str(), "", true, "", false, "", false);
        m_pIniFile->m_bWarningsOff = true;
        m_pIniFile->m_bSaveOnDestroy = false;
        SetIniFile(m_pIniFile.get());
    }
    CSimulatedM6701Card& StartCard(const CSimulatedM6701Card::Options_t& options = {})
    {
        m_pCard.reset();
        m_pCard = std::make_unique<CSimulatedM6701Card>(options);
        return *m_pCard;
    }
    // Opened and registered as the frame's board, which the interrupt handler serves.
    CM6x& OpenBoard()
    {
        RemoveBoard();
        auto pBoard = std::make_unique<CM6x>();
        CM6x& board = *pBoard;
        m_pBoard = std::move(pBoard);
        EXPECT_EQ(board.Open(), 0);
        SetDsp(&board);
        m_pCard->ClearHostInterruptWords();
        return board;
    }
    // The board's interrupt words served; the host's interrupt words they brought.
    Words Serve(const Words& arrWords)
    {
        m_pCard->ClearHostInterruptWords();
        const int iServed = m_iServed;
        for (const DWORD dwWord : arrWords)
            m_pCard->RaiseInterrupt(dwWord);
        m_iServed += static_cast<int>(arrWords.size());
        EXPECT_TRUE(m_pCard->WaitForServedInterrupts(iServed + static_cast<int>(arrWords.size())));
        return m_pCard->GetHostInterruptWords();
    }
    std::vector<int> Shadow() const
    {
        std::vector<int> arrShadow(DSP_DPRAM_WORDS);
        for (int i = 0; i < DSP_DPRAM_WORDS; ++i)
            m_pBoard->ReadDPRam(i, &arrShadow[static_cast<std::size_t>(i)]);
        return arrShadow;
    }
    std::vector<int> TakeBlock(int iKind, CArray<int>* parrHeader = nullptr)
    {
        int iCount = 0;
        const std::unique_ptr<int[]> piPayload = m_pBoard->GetNewData(&iCount, parrHeader, FALSE, iKind);
        return piPayload ? std::vector<int>(piPayload.get(), piPayload.get() + iCount) : std::vector<int>();
    }

    CTemporaryFolder m_folder;
    CString m_strOldFolder;
    std::unique_ptr<CIniFile> m_pIniFile;
    std::unique_ptr<CSimulatedM6701Card> m_pCard;
    int m_iServed = 0;
};

TEST_F(M6701Test, WithoutTheDriverLibraryOpenGivesSeven)
{
    CM6x board;
    EXPECT_EQ(board.Open(), 7);
    EXPECT_FALSE(board.AreInterruptsInstalled());
    EXPECT_EQ(GetDspErrorText(7), "DSP drivers are not installed.");
    EXPECT_TRUE(LogContains("driver library is not installed"));
}

TEST_F(M6701Test, OpenBootsTheFirmwareAndGivesItTheWindow)
{
    CSimulatedM6701Card::Options_t options;
    options.arrBoots[0].iVersion = 12;
    options.arrBoots[0].iBigEndian = 0;
    options.arrBoots[0].iCapabilities = DSP_CAPABILITY_DEBUG;
    CSimulatedM6701Card& card = StartCard(options);
    CM6x board;
    ASSERT_EQ(board.Open(), 0);
    EXPECT_TRUE(board.AreInterruptsInstalled());
    EXPECT_TRUE(card.IsInterruptInstalled());
    EXPECT_EQ(card.GetLoadedFiles(), std::vector<std::string>{(m_folder.Path() / "m6x.out").string()});
    // The mode, the head configuration (no piezo, no head: +1, +1, STM, no approach), the window
    // address, the end of the set-up, and version 12's start words.
    EXPECT_EQ(card.GetHostMailboxWords(),
              (std::vector<int>{0, 1, 1, 0, -1, 0x1F400000, M6X_HOST_SETUP_END_WORD, 0, 15000}));
    EXPECT_EQ(card.GetHostInterruptWords(), Words{M6X_START});
    EXPECT_EQ(board.GetAnalogFirmwareVersion(), 12);
    EXPECT_FALSE(board.IsBigEndian());
    EXPECT_TRUE(board.IsDebugEnabledInDSP());
    EXPECT_DOUBLE_EQ(board.GetSamplingFrequency(), 15000.0);
    EXPECT_DOUBLE_EQ(board.GetSecondInterruptFrequency(), 40000.0);
    EXPECT_EQ(board.GetVersionText(), "12");
    EXPECT_EQ(m_pIniFile->GetNumber("M6701 Settings", "Quell16 Module"), 0.0);
    EXPECT_EQ(PostsOf(WM_RELAY_TO_PANELS).size(), 1u);
}

TEST_F(M6701Test, BoardAnswersWithItsOwnConstants)
{
    CM6x board;
    EXPECT_TRUE(board.IsM6x());
    EXPECT_FALSE(board.IsC6678() || board.IsSimulation());
    EXPECT_EQ(board.GetBoardGeneration(), 1);
    EXPECT_EQ(board.GetDPRamSize(), 256);
    EXPECT_EQ(board.GetDataBlockSize(), 256);
    EXPECT_EQ(board.GetResponseTimeout(), 30000u);
    EXPECT_EQ(board.GetSettingsSection(), "M6701 Settings");
    EXPECT_EQ(board.GetModelName(), "M6701");
    EXPECT_DOUBLE_EQ(board.GetMaxLoopFrequency(), 100000.0);
    EXPECT_DOUBLE_EQ(board.GetMaxSecondLoopFrequency(), 20000.0);
    EXPECT_EQ(board.ToDspFixedPoint(1.5f), 0x18000);
    // Truncated toward zero, then 17 bits.
    EXPECT_EQ(board.ToDspFixedPoint(-1.0f), 0x10000);
    EXPECT_EQ(board.ToDspFixedPoint(2.00001f), 0);
    EXPECT_EQ(board.ToDspFixedPoint(1e30f), 0);
    EXPECT_FLOAT_EQ(board.FromDspFixedPoint(0x18000), 1.5f);
    EXPECT_FLOAT_EQ(board.FromDspFixedPoint(0x7FFF0001), 1.0f + 1.0f / 65536.0f);
}

TEST_F(M6701Test, AnalogFirmwareVersionIsChecked)
{
    for (const int iVersion : {29, 30})
    {
        CSimulatedM6701Card::Options_t options;
        options.arrBoots[0].iVersion = iVersion;
        StartCard(options);
        CM6x& board = OpenBoard();
        CString message;
        EXPECT_EQ(board.CheckFirmwareVersion(&message), iVersion >= 30 ? TRUE : FALSE) << iVersion;
        EXPECT_EQ(message, iVersion >= 30
                               ? ""
                               : "Wrong analog firmware version.\nPlease update your DSP firmware to "
                                 "version 30 or higher.");
        EXPECT_DOUBLE_EQ(board.GetSecondInterruptFrequency(), 33333.0);
        EXPECT_DOUBLE_EQ(board.GetSamplingFrequency(), 16666.6666666667);
        // Only version 12 gets the start words.
        EXPECT_EQ(m_pCard->GetHostMailboxWords().back(), M6X_HOST_SETUP_END_WORD);
    }
}

TEST_F(M6701Test, TheFastAcquisitionModeRaisesTheSamplingFrequency)
{
    struct Case_t
    {
        int iVersion;
        double lfNormal;
        double lfFast;
    };
    // Version 12 has the fast interrupt.
    const Case_t cases[] = {{12, 15000.0, 40000.0}, {30, 16666.6666666667, 33333.0}};
    CFastAcqModeSettings fast;
    SetFastAcqModeSettings(&fast);
    for (const Case_t& entry : cases)
        for (const bool bFast : {false, true})
        {
            SCOPED_TRACE(testing::Message() << "version " << entry.iVersion << (bFast ? ", fast" : ""));
            fast.SetActive(bFast);
            CSimulatedM6701Card::Options_t options;
            options.arrBoots[0].iVersion = entry.iVersion;
            StartCard(options);
            CM6x& board = OpenBoard();
            EXPECT_DOUBLE_EQ(board.GetSamplingFrequency(), bFast ? entry.lfFast : entry.lfNormal);
            // Switching the mode while the board runs tells it at once.
            fast.SetActive(!bFast);
            EXPECT_DOUBLE_EQ(board.GetSamplingFrequency(), bFast ? entry.lfNormal : entry.lfFast);
        }
    SetFastAcqModeSettings(nullptr);
}

TEST_F(M6701Test, TheDetectedVariableGainPreamplifierIsTheActiveHeadsOwn)
{
    struct Case_t
    {
        const char* pszSelected;
        int iDetected;
        const char* pszAfter;
        bool bWarned;
    };
    const Case_t cases[] = {
        {PREAMPLIFIER_FIXED, 1, PREAMPLIFIER_TOLVEX, false},
        {PREAMPLIFIER_DLPCA200, 1, PREAMPLIFIER_TOLVEX, true},
        {PREAMPLIFIER_TOLVEX, 0, PREAMPLIFIER_FIXED, false},
        {PREAMPLIFIER_DLPCA200, 0, PREAMPLIFIER_DLPCA200, false},
    };
    const std::vector<CString> arrWarning = {"Tolvex has been detected but another IV converter has\nbeen "
                                             "selected in Head Settings dialog.The latter will be ignored."};
    std::vector<CString> arrMessages;
    SetMessageBoxTestHook(
        [&arrMessages](const MessageBoxParams_t& params)
        {
            arrMessages.push_back(params.strText);
            return IDOK;
        });
    CHeadSettings head;
    SetHeadSettings(&head);
    for (const Case_t& entry : cases)
    {
        SCOPED_TRACE(testing::Message() << entry.pszSelected << ", detected " << entry.iDetected);
        head.m_strPreamplifier = entry.pszSelected;
        arrMessages.clear();
        CSimulatedM6701Card::Options_t options;
        options.arrBoots[0].iVariableGain = entry.iDetected;
        StartCard(options);
        OpenBoard();
        EXPECT_EQ(head.GetPreamplifier(), CString(entry.pszAfter));
        EXPECT_EQ(arrMessages, entry.bWarned ? arrWarning : std::vector<CString>{});
    }
    // Without an active head a detection asks nothing.
    SetHeadSettings(nullptr);
    arrMessages.clear();
    CSimulatedM6701Card::Options_t options;
    options.arrBoots[0].iVariableGain = 1;
    StartCard(options);
    OpenBoard();
    EXPECT_TRUE(arrMessages.empty());
    SetMessageBoxTestHook({});
}

TEST_F(M6701Test, OpenErrorsOfTheBoot)
{
    struct Case_t
    {
        const char* pszCase;
        bool bPresent;
        int iTalkerFailures;
        bool bProgram;
        bool bReady;
        int iAnswer;
        int iError;
        int iBoots;
    };
    const Case_t cases[] = {
        {"no board", false, 0, true, true, M6X_DSP_CONFIGURED_WORD, 2, 0},
        {"loader starts on the second try", true, 1, true, true, M6X_DSP_CONFIGURED_WORD, 0, 1},
        {"loader never starts", true, 2, true, true, M6X_DSP_CONFIGURED_WORD, 4, 0},
        {"no firmware file", true, 0, false, true, M6X_DSP_CONFIGURED_WORD, 5, 0},
        {"firmware never ready", true, 0, true, false, 0, 6, 1},
        // Error 3 is tried once more with the other mode.
        {"firmware never configured", true, 0, true, true, 0, 3, 2},
    };
    for (const Case_t& test : cases)
    {
        m_folder.WriteFile("m6x.out", "firmware");
        if (!test.bProgram)
            std::filesystem::remove(m_folder.Path() / "m6x.out");
        CSimulatedM6701Card::Options_t options;
        options.bPresent = test.bPresent;
        options.iTalkerFailures = test.iTalkerFailures;
        options.arrBoots[0].bReady = test.bReady;
        options.arrBoots[0].iAnswer = test.iAnswer;
        CSimulatedM6701Card& card = StartCard(options);
        {
            CM6x board;
            EXPECT_EQ(board.Open(), test.iError) << test.pszCase;
            EXPECT_EQ(board.AreInterruptsInstalled(), test.iError == 0) << test.pszCase;
            EXPECT_EQ(card.IsInterruptInstalled(), test.iError == 0) << test.pszCase;
            EXPECT_EQ(card.GetBoots(), test.iBoots) << test.pszCase;
        }
        // A board that did not open tears nothing down.
        EXPECT_EQ(card.GetHostInterruptWords().empty(), test.iError != 0) << test.pszCase;
    }
}

TEST_F(M6701Test, ModeThatWorkedIsKept)
{
    UseSettings("[M6701 Settings]\n    Quell16 Module: 7\n");
    CSimulatedM6701Card::Options_t options;
    CSimulatedM6701Card::Boot_t silent;
    silent.iAnswer = 0;
    options.arrBoots = {silent, CSimulatedM6701Card::Boot_t{}};
    CSimulatedM6701Card& card = StartCard(options);
    CM6x board;
    ASSERT_EQ(board.Open(), 0);
    // 7 counts as mode 0, which got no answer; mode 1 did.
    const std::vector<int> arrWords = card.GetHostMailboxWords();
    ASSERT_GE(arrWords.size(), 6u);
    EXPECT_EQ(arrWords[0], 0);
    EXPECT_EQ(arrWords[5], 1);
    EXPECT_EQ(m_pIniFile->GetNumber("M6701 Settings", "Quell16 Module"), 1.0);
}

TEST_F(M6701Test, ReloadRequestsAreHonouredThreeTimes)
{
    CSimulatedM6701Card::Boot_t reload;
    reload.iAnswer = M6X_DSP_RELOAD_WORD;
    CSimulatedM6701Card::Options_t options;
    // Two reloads (each a boot without loading, then a full one) before the firmware comes up.
    options.arrBoots = {reload, reload, reload, reload, CSimulatedM6701Card::Boot_t{}};
    CSimulatedM6701Card& card = StartCard(options);
    {
        CM6x board;
        EXPECT_EQ(board.Open(), 0);
        EXPECT_EQ(card.GetLoadedFiles().size(), 3u);
    }

    options.arrBoots = {reload};
    CSimulatedM6701Card& stubborn = StartCard(options);
    CM6x board;
    EXPECT_EQ(board.Open(), 3);
    // Each mode: the first load and three reloads, the fourth request refused.
    EXPECT_EQ(stubborn.GetLoadedFiles().size(), 8u);
    EXPECT_EQ(CountLogLines("asked to be booted again after 4 boots"), 2);
    EXPECT_FALSE(board.AreInterruptsInstalled());
}

TEST_F(M6701Test, DPRamWordsTakeTheShortOrTheLongForm)
{
    StartCard();
    CM6x& board = OpenBoard();
    const struct
    {
        int iIndex;
        int iValue;
        Words arrWords;
    } cases[] = {
        {5, 32767, {0x80057FFF}},
        {5, -1, {0x8005FFFF}},
        {5, -32768, {0x80058000}},
        {5, 32768, {0xC0000005, 32768}},
        {7, 0x12345678, {0xC0000007, 0x12345678}},
        {0x3FFF, 1, {0xBFFF0001}},
        {0x4000, 1, {0xC0004000, 1}},
    };
    for (const auto& test : cases)
    {
        m_pCard->ClearHostInterruptWords();
        board.WriteDPRamWord(test.iIndex, test.iValue);
        EXPECT_EQ(m_pCard->GetHostInterruptWords(), test.arrWords) << test.iIndex << " " << test.iValue;
    }
    // Through the shadow: an unchanged word is not sent again.
    m_pCard->ClearHostInterruptWords();
    EXPECT_TRUE(board.WriteDPRam(9, 3, TRUE));
    EXPECT_TRUE(board.WriteDPRam(9, 3, TRUE));
    EXPECT_EQ(m_pCard->GetHostInterruptWords(), Words{0x80090003});
}

TEST_F(M6701Test, PushedWordsReachTheShadowAndEveryWordIsAcknowledged)
{
    StartCard();
    OpenBoard();
    const DWORD ACK = M6X_ACKNOWLEDGE;
    EXPECT_EQ(Serve({0x80000007, 0xC0005678, 0xD0001234}), (Words{ACK, ACK, ACK}));
    std::vector<int> arrShadow = Shadow();
    EXPECT_EQ(arrShadow[7], 0x12345678);

    // A high half with no index pending, an index beyond the shadow, and the ignored kinds change
    // nothing and are acknowledged all the same.
    EXPECT_EQ(Serve({0xC0000001, 0xD0000002, 0x800003FF, 0xC0000009, 0xD000000A, 0x80000400, 0xC0000001,
                     0xD0000002, 0x9000FFFF, 0xA0000000, 0xE0000001, 0xF0000000}),
              Words(12, ACK));
    arrShadow[1023] = 0x000A0009;
    EXPECT_EQ(Shadow(), arrShadow);

    // Without debugging a debug block is acknowledged and its words stay unread.
    m_pCard->QueueMailboxWords({1, 2});
    EXPECT_EQ(Serve({0xB3000002}), Words{ACK});
    EXPECT_EQ(m_pCard->GetQueuedMailboxWords(), 2);
}

TEST_F(M6701Test, DebugBlocksAreReadWhileTheFirmwareDebugs)
{
    CSimulatedM6701Card::Options_t options;
    options.arrBoots[0].iCapabilities = DSP_CAPABILITY_DEBUG;
    StartCard(options);
    OpenBoard();
    // A text message (kind 3) of its first word and 200 bytes of text, big-endian groups.
    std::vector<int> arrMessage(51, 0);
    arrMessage[1] = 'H' << 24 | 'e' << 16 | 'l' << 8 | 'l';
    arrMessage[2] = 'o' << 24;
    m_pCard->QueueMailboxWords(arrMessage);
    EXPECT_EQ(Serve({0xB3000000 | 51}), Words{M6X_ACKNOWLEDGE});
    EXPECT_EQ(m_pCard->GetQueuedMailboxWords(), 0);
    EXPECT_TRUE(LogContains("[DSP] Hello"));
    // Kinds 1 and 2 are acknowledged once more after their words.
    m_pCard->QueueMailboxWords({5});
    EXPECT_EQ(Serve({0xB1000001}), (Words{M6X_ACKNOWLEDGE, M6X_ACKNOWLEDGE_DEBUG}));
}

TEST_F(M6701Test, RingPartsTakeTheirSlots)
{
    StartCard();
    OpenBoard();
    InstallMailbox();
    // n = 512: a header slot and two payload slots, the second empty.
    const std::vector<int> arrFull = Counting(512, 1000);
    int iPosition = m_pCard->WritePart(512, DSP_BLOCK_GENERAL_DATA, 1, 0, true, arrFull);
    EXPECT_EQ(iPosition, 512 + 3 * 512);
    // n = 1000: a header slot and two payload slots of 512 and 488 words.
    const std::vector<int> arrLong = Counting(1000, 5000);
    iPosition = m_pCard->WritePart(iPosition, DSP_BLOCK_GENERAL_DATA, 1, 0, true, arrLong);
    EXPECT_EQ(iPosition, 512 + 6 * 512);

    const Words arrAnswer = Serve({static_cast<DWORD>(iPosition)});
    ASSERT_FALSE(arrAnswer.empty());
    EXPECT_EQ(arrAnswer.front(), M6X_ACKNOWLEDGE);
    EXPECT_EQ(arrAnswer[1], static_cast<DWORD>(iPosition));
    EXPECT_EQ(TakeBlock(DSP_BLOCK_GENERAL_DATA), arrFull);
    EXPECT_EQ(TakeBlock(DSP_BLOCK_GENERAL_DATA), arrLong);
    // The read position is left for the firmware in parameter 110.
    EXPECT_EQ(m_pDPRam->GetDPRamParameter(110), iPosition);

    // Three parts make one block that carries the last part's header; a part not to be
    // delivered is read and dropped.
    const int iStart = iPosition;
    for (int iPart = 0; iPart < 3; ++iPart)
        iPosition = m_pCard->WritePart(iPosition, DSP_BLOCK_CURVE_WORDS, 3, iPart, true,
                                       Counting(100, iPart * 100), iPart + 40);
    iPosition = m_pCard->WritePart(iPosition, DSP_BLOCK_CURVE_WORDS, 1, 0, false, Counting(10, 0));
    EXPECT_EQ(iPosition, iStart + 8 * 512);
    Serve({static_cast<DWORD>(iPosition)});
    CArray<int> header;
    EXPECT_EQ(TakeBlock(DSP_BLOCK_CURVE_WORDS, &header), Counting(300, 0));
    ASSERT_EQ(header.GetSize(), DSP_BLOCK_HEADER_WORDS);
    EXPECT_EQ(header[10], 42);
    EXPECT_FALSE(m_pBoard->HasNewData());

    // Data word 512 starts the ring again, copying nothing.
    m_pCard->WritePart(iPosition, DSP_BLOCK_GENERAL_DATA, 1, 0, true, Counting(5, 0));
    EXPECT_EQ(Serve({512}), (Words{M6X_ACKNOWLEDGE, 512, 0x80D20200}));
    EXPECT_FALSE(m_pBoard->HasNewData());
}

TEST_F(M6701Test, RingWrapsAfterItsLastSlot)
{
    StartCard();
    OpenBoard();
    // One part fills the ring up to its last slot (1 + 1021 slots from 512).
    int iPosition = m_pCard->WritePart(512, DSP_BLOCK_GENERAL_DATA, 1, 0, true, Counting(1020 * 512, 0));
    ASSERT_EQ(iPosition, 0x7FE00);
    Serve({static_cast<DWORD>(iPosition)});
    EXPECT_EQ(TakeBlock(DSP_BLOCK_GENERAL_DATA).size(), 1020u * 512u);
    // The header in the last slot, the payload at offset 0 with the wrap count one higher.
    iPosition = m_pCard->WritePart(iPosition, DSP_BLOCK_GENERAL_DATA, 1, 0, true, Counting(10, 77));
    EXPECT_EQ(iPosition, 1 << 21 | 512);
    EXPECT_EQ(m_pCard->GetWindow()[0], 77u);
    const Words arrAnswer = Serve({static_cast<DWORD>(iPosition)});
    ASSERT_EQ(arrAnswer.size(), 2u);
    EXPECT_EQ(arrAnswer[1], static_cast<DWORD>(1 << 21 | 512));
    EXPECT_EQ(TakeBlock(DSP_BLOCK_GENERAL_DATA), Counting(10, 77));
}

TEST_F(M6701Test, BadRingContentIsDroppedWithinItsBounds)
{
    StartCard();
    OpenBoard();
    // An empty ring: the marker search gives up after one turn and the ring is skipped up to the
    // firmware's position.
    EXPECT_EQ(Serve({0x10000}), (Words{M6X_ACKNOWLEDGE, 0x10000}));
    EXPECT_TRUE(LogContains("No block found up to position 0x10000"));

    // A part without payload is a transfer error; parts whose counts do not hold together, and a
    // part whose block was never started, are dropped; the good block after them comes through.
    int iPosition = m_pCard->WritePart(0x10000, DSP_BLOCK_GENERAL_DATA, 1, 0, true, {});
    iPosition = m_pCard->WritePart(iPosition, DSP_BLOCK_GENERAL_DATA, 2, 2, true, Counting(3, 0));
    iPosition = m_pCard->WritePart(iPosition, DSP_BLOCK_GENERAL_DATA, -1, 0, true, Counting(3, 0));
    iPosition = m_pCard->WritePart(iPosition, DSP_BLOCK_GENERAL_DATA, 2, 1, true, Counting(3, 0));
    iPosition = m_pCard->WritePart(iPosition, DSP_BLOCK_GENERAL_DATA, 1, 0, true, Counting(4, 9));
    Serve({static_cast<DWORD>(iPosition)});
    EXPECT_EQ(TakeBlock(DSP_BLOCK_GENERAL_DATA), Counting(4, 9));
    EXPECT_FALSE(m_pBoard->HasNewData());
    ASSERT_TRUE(WaitForPosts(2));
    const std::vector<PostedMessage_t> arrBoxes = PostsOf(WM_SHOW_MESSAGE_BOX);
    ASSERT_EQ(arrBoxes.size(), 2u);
    EXPECT_EQ(arrBoxes[0].strText, "Transfer error");
}

TEST_F(M6701Test, RawDataWaitsForTheBoardToTakeIt)
{
    StartCard();
    CM6x& board = OpenBoard();
    // The board says it takes bytes (word 2 = -1).
    Serve({0x80000002, 0xC000FFFF, 0xD000FFFF});
    const int tiData[3] = {11, 22, 33};
    m_pCard->ClearHostInterruptWords();
    board.SendRawData(tiData, sizeof(tiData));
    EXPECT_EQ(m_pCard->GetWindow()[1], 22u);
    EXPECT_EQ(m_pCard->GetHostInterruptWords(), Words{0x8002FFFE});

    m_pCard->ClearHostInterruptWords();
    EXPECT_EQ(board.SendDataToDsp(tiData, 8, 6), 0);
    EXPECT_EQ(m_pCard->GetHostInterruptWords(), (Words{0x80020008, 0x80030006}));
    // Bytes beyond the window are refused, nothing sent.
    m_pCard->ClearHostInterruptWords();
    EXPECT_EQ(board.SendDataToDsp(tiData, 4 * M6X_RING_WORDS + 1, 6), -1);
    EXPECT_TRUE(m_pCard->GetHostInterruptWords().empty());
}

std::atomic<ULONGLONG> s_ulClock{0};

// Every look at the clock finds a second more gone.
ULONGLONG RacingClock()
{
    return s_ulClock += 1000;
}

TEST_F(M6701Test, WaitsOnDPRamWord2AreBounded)
{
    StartCard();
    CM6x& board = OpenBoard();
    InstallMailbox();
    SetClockHook(RacingClock);
    const int tiData[2] = {1, 2};
    m_pCard->ClearHostInterruptWords();
    board.SendRawData(tiData, sizeof(tiData));
    EXPECT_TRUE(m_pCard->GetHostInterruptWords().empty());
    EXPECT_EQ(m_pCard->GetWindow()[0], 0u);
    EXPECT_TRUE(LogContains("[CM6x::SendRawData] DPRAM word 2 did not become -1 within 30000 ms"));

    board.TestBusmaster();
    EXPECT_TRUE(LogContains("[CM6x::TestBusmaster] DPRAM word 2 did not become 2 within 30000 ms"));
    SetClockHook(nullptr);
}

TEST_F(M6701Test, BusmasterTestReadsEverySlotThreeTimes)
{
    CSimulatedM6701Card::Options_t options;
    options.bAnswerBusmaster = true;
    StartCard(options);
    CM6x& board = OpenBoard();
    InstallMailbox();
    board.TestBusmaster();
    EXPECT_EQ(m_pDPRam->GetDPRamAction(), DO_TEST_BUSMASTER);
    const std::vector<int> arrWrites = m_pCard->GetHostWord2Writes();
    ASSERT_FALSE(arrWrites.empty());
    EXPECT_EQ(arrWrites.front(), 1);
    EXPECT_EQ(std::count(arrWrites.begin(), arrWrites.end(), 3), 1 + 3 * 512);
    EXPECT_EQ(arrWrites.size(), 2u + 3u * 512u);
}

TEST_F(M6701Test, BurnWritesTheImageThroughTheWindow)
{
    m_folder.WriteFile("U63_10.exo", std::string("\x01\x02\x03\x04\x0A\x0B\x0C\x0D\xFF\xEE", 10));
    CSimulatedM6701Card::Options_t options;
    options.arrBurnerWords = {0, 4, M6X_BURN_VERIFY_WORD, 6, M6X_BURN_END_WORD, 0};
    CSimulatedM6701Card& card = StartCard(options);
    ProgressRecord_t progress;
    {
        CM6x board;
        EXPECT_EQ(board.BurnAnalogFirmware("U63_10", &progress), "");
        EXPECT_EQ(card.GetLoadedFiles(), std::vector<std::string>{(m_folder.Path() / "burn.out").string()});
        EXPECT_EQ(board.GetAnalogFirmwareVersion(), 30);
    }
    // Two words from ten bytes; the mode, the window address and the length in the mailbox.
    EXPECT_EQ(card.GetWindow()[0], 0x01020304u);
    EXPECT_EQ(card.GetWindow()[1], 0x0A0B0C0Du);
    EXPECT_EQ(card.GetWindow()[2], 0u);
    EXPECT_EQ(card.GetHostMailboxWords(), (std::vector<int>{0, 0x1F400000, 10}));
    EXPECT_EQ(progress.iRange, 20);
    EXPECT_EQ(progress.arrPositions, (std::vector<int>{0, 4, 10, 16}));

    options.arrBurnerWords = {0, M6X_BURN_END_WORD, 3};
    StartCard(options);
    EXPECT_EQ(CM6x().BurnAnalogFirmware("U63_10", nullptr), "Found 3 errors during verify process");

    const CString missing = (m_folder.Path() / "U63_7.exo").string().c_str();
    StartCard(options);
    EXPECT_EQ(CM6x().BurnAnalogFirmware("U63_7", nullptr), "Problems reading " + missing);

    options.dwWindowWords = 1;
    StartCard(options);
    const CString tooLarge = CM6x().BurnAnalogFirmware("U63_10", nullptr);
    EXPECT_EQ(tooLarge.Find("The image "), 0) << tooLarge.GetString();
    EXPECT_NE(tooLarge.Find("does not fit the board's memory window of 1 words."), -1)
        << tooLarge.GetString();

    std::filesystem::remove(m_folder.Path() / "burn.out");
    StartCard();
    EXPECT_EQ(CM6x().BurnAnalogFirmware("U63_10", nullptr), GetDspErrorText(5));
}

TEST_F(M6701Test, DestructorStopsTheFirmwareAndKeepsTheCorrections)
{
    CSimulatedM6701Card& card = StartCard();
    {
        CM6x& board = OpenBoard();
        EXPECT_TRUE(board.GetOffsetCorrection());
        RemoveBoard();
    }
    EXPECT_EQ(card.GetHostInterruptWords(), Words{M6X_STOP});
    EXPECT_FALSE(card.IsInterruptInstalled());
    EXPECT_TRUE(m_pIniFile->GetBool("M6701 Settings", "Input offset correction"));
    EXPECT_FALSE(m_pIniFile->HasKey("M6701 Settings", "Input ofsset correction"));
    EXPECT_TRUE(m_pIniFile->HasKey("M6701 Settings", "Gain correction"));
}

int DetectM6701(int* piProbeResult)
{
    *piProbeResult = 0;
    return DSP_DETECTED_M6701;
}

TEST_F(M6701Test, FactoryMakesTheBoardWhenAskedFor)
{
    SetDspBoardDetector(DetectM6701);
    StartCard();
    int iError = -1;
    const std::unique_ptr<CDsp> pDsp(GetDspFactory(DSP_MODEL_M6701, FALSE, &iError));
    ASSERT_NE(pDsp, nullptr);
    EXPECT_TRUE(pDsp->IsM6x());
    EXPECT_EQ(iError, 0);
    const std::unique_ptr<CDsp> pDetected(GetDspFactory(0, TRUE, &iError));
    ASSERT_NE(pDetected, nullptr);
    EXPECT_TRUE(pDetected->IsM6x());
    SetDspBoardDetector(nullptr);
}
} // namespace

TEST_F(M6701Test, TheFrameBurnsEachAnalogFirmwareOnABoardOfItsOwnAndShowsTheResult)
{
    std::vector<CString> arrBoxes;
    SetMessageBoxTestHook(
        [&arrBoxes](const MessageBoxParams_t& params)
        {
            arrBoxes.push_back(params.strText);
            return IDOK;
        });
    m_folder.WriteFile("U63_7.exo", std::string("\x01\x02\x03\x04", 4));
    CSimulatedM6701Card::Options_t options;
    options.arrBurnerWords = {0, M6X_BURN_END_WORD, 0};
    CSimulatedM6701Card& card = StartCard(options);
    CMainDAFrame frame;
    ASSERT_TRUE(frame.OnCmdMsg(ID_BURN_QUELL16_U63_7, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(card.GetWindow()[0], 0x01020304u);
    // The frame had no board of its own, and keeps none.
    EXPECT_EQ(frame.GetDspBoard(), nullptr);
    EXPECT_EQ(GetDsp(), nullptr);

    // The other command, whose image is missing, shows the burn's text.
    StartCard(options);
    ASSERT_TRUE(frame.OnCmdMsg(ID_BURN_QUELL16_U63_10, CN_COMMAND, nullptr, nullptr));
    const CString missing = (m_folder.Path() / "U63_10.exo").string().c_str();
    EXPECT_EQ(arrBoxes,
              (std::vector<CString>{"Firmware updated successfully.\nPlease power off your computer, "
                                    "wait for a few seconds and restart it.",
                                    "Problems reading " + missing}));
    SetMessageBoxTestHook({});
}

TEST_F(M6701Test, TheFrameRunsTheBusmasterTestOfItsBoard)
{
    CMainDAFrame frame;
    // Without a board the command does nothing.
    ASSERT_TRUE(frame.OnCmdMsg(ID_M6701_BUSMASTER_TEST, CN_COMMAND, nullptr, nullptr));
    CSimulatedM6701Card::Options_t options;
    options.bAnswerBusmaster = true;
    StartCard(options);
    OpenBoard();
    InstallMailbox();
    ASSERT_TRUE(frame.OnCmdMsg(ID_M6701_BUSMASTER_TEST, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(m_pDPRam->GetDPRamAction(), DO_TEST_BUSMASTER);
    EXPECT_EQ(m_pCard->GetHostWord2Writes().size(), 2u + 3u * 512u);
}
