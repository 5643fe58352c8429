#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "C6678LoopbackBoard.h"
#include "DspTestFixture.h"
#include "TftpTestClient.h"
#include "common/MessageBoxRecorder.h"
#include "common/ModalSteps.h"
#include "common/TemporaryFolder.h"
#include "controls/NumericEdit.h"
#include "data/Curve.h"
#include "data/CurveFFT.h"
#include "devices/Arduino.h"
#include "devices/C6678UARTBridge.h"
#include "devices/CommunicationsThread.h"
#include "devices/Electronics.h"
#include "dsp/C6678.h"
#include "dsp/FirmwareServerHost.h"
#include "dsp/LowPassFilters.h"
#include "dsp/TFTPThread.h"
#include "foundation/IniFile.h"
#include "foundation/ProgramFolders.h"
#include "modes/calibration/DialogStreamer.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessagePump.h"
#include "platform/win/MonotonicClock.h"
#include "platform/win/Time.h"
#include "process/StreamerSpectrum.h"
#include "resources/Resource.h"

namespace
{
constexpr int BOUND_MS = 10000;
// Four "0" characters as one little-endian word: the digest of a program file not read.
constexpr int ZERO_DIGEST_WORD = 0x30303030;

// The calling thread, and the threads it starts meanwhile, without the right to bind ports below
// 1024, as a program run by an ordinary user; the right comes back at the end of the scope.
class CWithoutPortBindRight
{
public:
    CWithoutPortBindRight()
    {
        if (syscall(SYS_capget, &m_header, m_tData) != 0)
            return;
        m_bHad = (m_tData[0].effective & (1u << CAP_NET_BIND_SERVICE)) != 0;
        m_tData[0].effective &= ~(1u << CAP_NET_BIND_SERVICE);
        syscall(SYS_capset, &m_header, m_tData);
    }
    ~CWithoutPortBindRight()
    {
        if (!m_bHad)
            return;
        m_tData[0].effective |= 1u << CAP_NET_BIND_SERVICE;
        syscall(SYS_capset, &m_header, m_tData);
    }
    CWithoutPortBindRight(const CWithoutPortBindRight&) = delete;
    CWithoutPortBindRight& operator=(const CWithoutPortBindRight&) = delete;

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_tData[2]{};
    bool m_bHad = false;
};

bool WaitFor(const std::function<bool()>& fnDone, int iBoundMs = BOUND_MS)
{
    const std::int64_t llEnd = MonotonicMilliseconds() + iBoundMs;
    while (!fnDone())
    {
        if (MonotonicMilliseconds() >= llEnd)
            return false;
        Sleep(1);
    }
    return true;
}

// A header of a block part: kind, payload words per part, deliver flag, parts and index.
std::vector<int> BlockPart(int iN, int iParts, int iIndex, int iFirstValue, int iMark = 0, int iDeliver = 1)
{
    std::vector<int> arrPart(DSP_BLOCK_HEADER_WORDS, 0);
    arrPart[DSP_HEADER_KIND] = DSP_BLOCK_GENERAL_DATA;
    arrPart[DSP_HEADER_LENGTH] = iN;
    arrPart[DSP_HEADER_COMPLETE] = iDeliver;
    arrPart[DSP_HEADER_PARTS] = iParts;
    arrPart[DSP_HEADER_PART_INDEX] = iIndex;
    arrPart[10] = iMark;
    for (int i = 0; i < iN; ++i)
        arrPart.push_back(iFirstValue + i);
    return arrPart;
}

// The application (and so its firmware server) and a DSP folder holding the board's program.
class C6678Test : public DspTest
{
protected:
    void SetUp() override
    {
        DspTest::SetUp();
        ASSERT_TRUE(m_folder.IsValid());
        m_strOldFolder = GetDspFolder();
        SetDspFolder(m_folder.Path().string().c_str());
        m_folder.WriteFile("app.out", std::string(1300, '\x5A'));
    }
    void TearDown() override
    {
        SetMessageBoxTestHook({});
        RemoveMailbox();
        SetDsp(nullptr);
        m_pC6678.reset();
        m_pLoopback.reset();
        SetDspFolder(m_strOldFolder);
        DspTest::TearDown();
    }

    // The firmware server's port, once it is bound.
    static int ServerPort()
    {
        CTFTPThread* pServer = GetFirmwareServer();
        EXPECT_NE(pServer, nullptr);
        EXPECT_TRUE(WaitFor([pServer] { return pServer->GetBoundPort() != 0; }));
        return pServer ? pServer->GetBoundPort() : 0;
    }

    CC6678LoopbackBoard& StartLoopback(CC6678LoopbackBoard::Options_t options)
    {
        options.iTFTPPort = ServerPort();
        m_pLoopback = std::make_unique<CC6678LoopbackBoard>(options);
        if (options.iBootState == C6678_BOOT_LOADER)
        {
            // The board counts as in its boot loader only once its asking was heard.
            CTFTPThread* pServer = GetFirmwareServer();
            EXPECT_TRUE(WaitFor([pServer] { return pServer->GetMsSinceLastRequest() >= 0; }));
        }
        return *m_pLoopback;
    }

    // A running board, opened and through its dialogue.
    CC6678& OpenRunningBoard(DWORD dwCapabilities = 0, int iStreamerSineBin = -1)
    {
        CC6678LoopbackBoard::Options_t options;
        options.dwCapabilities = dwCapabilities;
        options.iStreamerSineBin = iStreamerSineBin;
        StartLoopback(options);
        m_pC6678 = std::make_unique<CC6678>();
        EXPECT_EQ(m_pC6678->Open(), 0);
        EXPECT_TRUE(m_pLoopback->WaitForDialogue(BOUND_MS));
        return *m_pC6678;
    }

    // The payload of the next block of general data, waited for.
    std::vector<int> NextBlock(std::vector<int>* pHeader = nullptr)
    {
        int iCount = 0;
        CArray<int> arrHeader;
        const std::unique_ptr<int[]> piData =
            m_pC6678->GetNewData(&iCount, &arrHeader, TRUE, DSP_BLOCK_GENERAL_DATA);
        if (!piData)
            return {};
        if (pHeader)
            pHeader->assign(arrHeader.GetData(), arrHeader.GetData() + arrHeader.GetSize());
        return std::vector<int>(piData.get(), piData.get() + iCount);
    }

    CTemporaryFolder m_folder;
    CString m_strOldFolder;
    std::unique_ptr<CC6678LoopbackBoard> m_pLoopback;
    std::unique_ptr<CC6678> m_pC6678;
};
} // namespace

TEST_F(C6678Test, OpensFromEachBootStateWithTheDialogueInItsOrder)
{
    struct Case_t
    {
        const char* pszCase;
        int iBootState;
        bool bGarbledControl;
        int iResets;
        bool bServed;
    };
    // A garbled boot state is none: the board is connected as one whose state is not known.
    const Case_t cases[] = {{"program runs", C6678_BOOT_RUNNING, false, 0, false},
                            {"boot loader asks", C6678_BOOT_LOADER, false, 0, true},
                            {"fault, reset first", 3, false, 1, true},
                            {"garbled boot state", 3, true, 0, false}};
    for (const Case_t& entry : cases)
    {
        CC6678LoopbackBoard::Options_t options;
        options.iBootState = entry.iBootState;
        options.bGarbledControl = entry.bGarbledControl;
        options.dwCapabilities = C6678_CAPABILITY_LOW_PASS_FILTERS | C6678_CAPABILITY_TILT;
        CC6678LoopbackBoard& loopback = StartLoopback(options);
        m_pC6678 = std::make_unique<CC6678>();
        EXPECT_EQ(m_pC6678->Open(), 0) << entry.pszCase;
        ASSERT_TRUE(loopback.WaitForDialogue(BOUND_MS)) << entry.pszCase;
        EXPECT_EQ(loopback.GetResets(), entry.iResets) << entry.pszCase;
        // 1300 bytes are three blocks.
        EXPECT_EQ(loopback.GetServedBlocks(), entry.bServed ? 3 : 0) << entry.pszCase;
        // Without a piezo or head: positive signs, no AFM head, no approach; the link through the
        // board, both buses EMIF; the digest of a program file not read.
        const std::vector<int> arrExpected = {1,
                                              1,
                                              0,
                                              -1,
                                              1,
                                              0,
                                              0,
                                              ZERO_DIGEST_WORD,
                                              ZERO_DIGEST_WORD,
                                              ZERO_DIGEST_WORD,
                                              ZERO_DIGEST_WORD,
                                              ZERO_DIGEST_WORD,
                                              ZERO_DIGEST_WORD,
                                              ZERO_DIGEST_WORD,
                                              ZERO_DIGEST_WORD};
        EXPECT_EQ(loopback.GetHostWords(), arrExpected) << entry.pszCase;
        EXPECT_EQ(loopback.GetQueriedDigest(), std::string(32, '0')) << entry.pszCase;
        EXPECT_EQ(m_pC6678->GetVersionText(), "2.3 (16/12/2026 14:30)") << entry.pszCase;
        EXPECT_EQ(m_pC6678->GetSRIOSpeed(), 1500) << entry.pszCase;
        EXPECT_TRUE(m_pC6678->HasLowPassFilters()) << entry.pszCase;
        EXPECT_TRUE(m_pC6678->HasTiltSupport()) << entry.pszCase;
        EXPECT_FALSE(m_pC6678->HasExternalScanSupport()) << entry.pszCase;
        // The board runs its program: the firmware server is gone until the board object goes.
        EXPECT_EQ(GetFirmwareServer(), nullptr) << entry.pszCase;
        m_pC6678.reset();
        EXPECT_NE(GetFirmwareServer(), nullptr) << entry.pszCase;
        m_pLoopback.reset();
    }
}

TEST_F(C6678Test, EachWayTheBootFailsHasItsError)
{
    struct Case_t
    {
        const char* pszCase;
        int iError;
        // Null: no board answers at all.
        std::function<void(CC6678LoopbackBoard::Options_t*)> fnBoard;
    };
    const Case_t cases[] = {
        {"no board", 20, nullptr},
        {"wrong greeting", 17, [](CC6678LoopbackBoard::Options_t* p) { p->iGreeting = 0x1234; }},
        {"silent board", 17, [](CC6678LoopbackBoard::Options_t* p) { p->bGreets = false; }},
        {"still faulty after its reset", 19,
         [](CC6678LoopbackBoard::Options_t* p)
         {
             p->iBootState = 4;
             p->iStateAfterReset = 4;
         }},
        {"program never fetched", 14,
         [](CC6678LoopbackBoard::Options_t* p)
         {
             p->iBootState = C6678_BOOT_LOADER;
             p->bAcknowledgeBlocks = false;
         }},
    };
    for (const Case_t& entry : cases)
    {
        const C6678Network_t saved = GetC6678Network();
        if (entry.fnBoard)
        {
            CC6678LoopbackBoard::Options_t options;
            entry.fnBoard(&options);
            StartLoopback(options);
        }
        C6678Network_t network = GetC6678Network();
        network.dwProgramTransferMs = 1000;
        SetC6678NetworkForTests(&network);
        m_pC6678 = std::make_unique<CC6678>();
        EXPECT_EQ(m_pC6678->Open(), entry.iError) << entry.pszCase;
        m_pC6678.reset();
        m_pLoopback.reset();
        SetC6678NetworkForTests(&saved);
    }
}

TEST_F(C6678Test, AFirmwareServerPortInUseIsTheOtherServersFault)
{
    const CHeldFirmwareServerPort held;
    ASSERT_NE(held.GetPort(), 0);
    m_pApp->StopTFTPThread();
    m_pApp->StartTFTPThread();
    CTFTPThread* pServer = GetFirmwareServer();
    ASSERT_NE(pServer, nullptr);
    EXPECT_TRUE(WaitFor([pServer] { return pServer->GetLastSocketError() != 0; }));
    CC6678 board;
    EXPECT_EQ(board.Open(), 18);
}

TEST_F(C6678Test, AFirmwareServerRefusedThePrivilegedPortLeavesTheBoardUnconnected)
{
    const C6678Network_t saved = GetC6678Network();
    C6678Network_t network = saved;
    network.iTFTPPort = C6678_TFTP_PORT;
    SetC6678NetworkForTests(&network);
    m_pApp->StopTFTPThread();
    {
        const CWithoutPortBindRight unprivileged;
        m_pApp->StartTFTPThread();
    }
    CTFTPThread* pServer = GetFirmwareServer();
    ASSERT_NE(pServer, nullptr);
    EXPECT_TRUE(
        WaitFor([pServer] { return pServer->GetLastSocketError() != 0 || pServer->GetBoundPort() != 0; }));
    if (pServer->GetBoundPort() != 0)
    {
        m_pApp->StopTFTPThread();
        SetC6678NetworkForTests(&saved);
        m_pApp->StartTFTPThread();
        GTEST_SKIP() << "Port " << C6678_TFTP_PORT << " is open to every user here";
    }
    EXPECT_EQ(pServer->GetLastSocketError(), WSAEACCES);
    CC6678 board;
    EXPECT_EQ(board.Open(), 20);
    m_pApp->StopTFTPThread();
    SetC6678NetworkForTests(&saved);
    m_pApp->StartTFTPThread();
}

TEST_F(C6678Test, AReceiveFromTheBoardEndsAtItsBound)
{
    // The program's bound, unless a test installs its own.
    EXPECT_EQ(C6678Network_t{}.dwReceiveBoundMs, 30000u);
    EXPECT_EQ(CC6678().GetReceiveBound(), 30000u);

    CC6678LoopbackBoard::Options_t options;
    options.dwReceiveBoundMs = 300;
    StartLoopback(options);
    m_pC6678 = std::make_unique<CC6678>();
    EXPECT_EQ(m_pC6678->GetReceiveBound(), 300u);
    ASSERT_EQ(m_pC6678->Open(), 0);
    ASSERT_TRUE(m_pLoopback->WaitForDialogue(BOUND_MS));
    // The board says nothing: the read fails at the bound and the board is lost, so that the
    // next read fails at once instead of waiting its own bound.
    std::int64_t llStart = MonotonicMilliseconds();
    int iWord = 7;
    EXPECT_FALSE(m_pC6678->ReadMailboxChecked(&iWord));
    std::int64_t llElapsed = MonotonicMilliseconds() - llStart;
    EXPECT_EQ(iWord, 0);
    EXPECT_GE(llElapsed, 300);
    EXPECT_LT(llElapsed, BOUND_MS);
    EXPECT_TRUE(LogContains("[CC6678::ReadMailboxWord] No mailbox word came from the board"));
    EXPECT_TRUE(LogContains("[CC6678] Nothing came on connection 0 within 300 ms: the board is lost"));
    EXPECT_TRUE(m_pC6678->IsLost());
    llStart = MonotonicMilliseconds();
    EXPECT_FALSE(m_pC6678->ReadMailboxChecked(&iWord));
    llElapsed = MonotonicMilliseconds() - llStart;
    EXPECT_LT(llElapsed, 300);
}

TEST_F(C6678Test, ABoardThatGreetsAndFallsSilentFailsToOpenWithinOneBound)
{
    CC6678LoopbackBoard::Options_t options;
    options.bSilentAfterGreeting = true;
    options.dwReceiveBoundMs = 1000;
    StartLoopback(options);
    const DWORD dwSettle = GetC6678Network().dwSettlePauseMs;
    m_pC6678 = std::make_unique<CC6678>();
    const std::int64_t llStart = MonotonicMilliseconds();
    EXPECT_EQ(m_pC6678->Open(), 17);
    const std::int64_t llElapsed = MonotonicMilliseconds() - llStart;
    // The settle pause, connecting on the loopback, and a single receive bound.
    EXPECT_LT(llElapsed, static_cast<std::int64_t>(dwSettle) + 2000);
    EXPECT_TRUE(m_pC6678->IsLost());
    EXPECT_TRUE(LogContains("[CC6678::Open] The board stopped answering during its boot dialogue"));
    // Nothing it never said is taken for what it said.
    EXPECT_EQ(m_pC6678->GetSRIOSpeed(), 0);
    EXPECT_EQ(m_pC6678->GetVersionWords(), (std::array<WORD, 4>{}));
}

TEST(C6678AloneTest, WithoutAFirmwareServerTheBoardCannotBootButComesAndGoes)
{
    CC6678 board;
    EXPECT_EQ(board.Open(), 15);
    EXPECT_EQ(board.GetSocket(8), INVALID_SOCKET);
    EXPECT_EQ(board.GetSocket(-1), INVALID_SOCKET);
    // Fixed point of eight fractional bits, truncated toward zero.
    EXPECT_EQ(board.ToDspFixedPoint(-1.999f), -511);
    EXPECT_EQ(board.ToDspFixedPoint(1.999f), 511);
    EXPECT_FLOAT_EQ(board.FromDspFixedPoint(384), 1.5f);
    EXPECT_FLOAT_EQ(board.FromDspFixedPoint(-384), -1.5f);
}

TEST_F(C6678Test, PushesReachTheShadowAndOnesOutsideItAreOnlyAnswered)
{
    CC6678& board = OpenRunningBoard();
    std::vector<int> arrBefore(DSP_DPRAM_WORDS);
    for (int i = 0; i < DSP_DPRAM_WORDS; ++i)
        board.ReadDPRam(i, &arrBefore[static_cast<std::size_t>(i)]);
    EXPECT_EQ(m_pLoopback->Push(5, 77), C6678_DPRAM_PUSH_ANSWER);
    EXPECT_EQ(m_pLoopback->Push(1500, 9), C6678_DPRAM_PUSH_ANSWER);
    EXPECT_EQ(m_pLoopback->Push(-1, 9), C6678_DPRAM_PUSH_ANSWER);
    EXPECT_EQ(m_pLoopback->Push(DSP_DPRAM_WORDS, 9), C6678_DPRAM_PUSH_ANSWER);
    arrBefore[5] = 77;
    for (int i = 0; i < DSP_DPRAM_WORDS; ++i)
    {
        int iValue = 0;
        board.ReadDPRam(i, &iValue);
        EXPECT_EQ(iValue, arrBefore[static_cast<std::size_t>(i)]) << i;
    }
}

TEST_F(C6678Test, BlockPartsAreJoinedInOrderAndMalformedOnesDropped)
{
    OpenRunningBoard();
    CC6678LoopbackBoard& loopback = *m_pLoopback;
    // Three parts: payloads in index order, the header of the last part.
    for (int k = 0; k < 3; ++k)
        ASSERT_TRUE(loopback.SendWords(C6678_SOCKET_DATA, BlockPart(4, 3, k, 100 * k, 10 + k)));
    std::vector<int> arrHeader;
    EXPECT_EQ(NextBlock(&arrHeader), (std::vector<int>{0, 1, 2, 3, 100, 101, 102, 103, 200, 201, 202, 203}));
    ASSERT_EQ(arrHeader.size(), static_cast<std::size_t>(DSP_BLOCK_HEADER_WORDS));
    EXPECT_EQ(arrHeader[10], 12);

    // A new first part replaces the block that never ended.
    ASSERT_TRUE(loopback.SendWords(C6678_SOCKET_DATA, BlockPart(2, 2, 0, 500)));
    ASSERT_TRUE(loopback.SendWords(C6678_SOCKET_DATA, BlockPart(2, 2, 0, 600)));
    ASSERT_TRUE(loopback.SendWords(C6678_SOCKET_DATA, BlockPart(2, 2, 1, 700)));
    EXPECT_EQ(NextBlock(), (std::vector<int>{600, 601, 700, 701}));

    // None of these comes through; the stream keeps its frame, so the block after them does.
    const std::vector<std::vector<int>> arrMalformed = {
        BlockPart(0, 1, 0, 0),       // no payload
        BlockPart(2, 0, 0, 0),       // no parts
        BlockPart(2, 2, 2, 0),       // an index beyond the parts
        BlockPart(2, 2, -1, 0),      // a negative index
        BlockPart(4, 5000000, 0, 0), // more than 16 Mi words in all
        BlockPart(2, 1, 0, 0, 0, 0), // not to be delivered
        BlockPart(2, 2, 1, 800),     // its first part never came
    };
    for (const std::vector<int>& arrPart : arrMalformed)
        ASSERT_TRUE(loopback.SendWords(C6678_SOCKET_DATA, arrPart));
    ASSERT_TRUE(loopback.SendWords(C6678_SOCKET_DATA, BlockPart(3, 1, 0, 900)));
    EXPECT_EQ(NextBlock(), (std::vector<int>{900, 901, 902}));
    EXPECT_FALSE(m_pC6678->HasNewData());
    EXPECT_FALSE(m_pC6678->IsLost());
}

TEST_F(C6678Test, ABoardThatDisconnectsInTheMiddleOfABlockIsLost)
{
    CC6678& board = OpenRunningBoard();
    std::vector<int> arrPart = BlockPart(100, 1, 0, 0);
    arrPart.resize(DSP_BLOCK_HEADER_WORDS + 10);
    ASSERT_TRUE(m_pLoopback->SendWords(C6678_SOCKET_DATA, arrPart));
    m_pLoopback->Disconnect(C6678_SOCKET_DATA);
    EXPECT_TRUE(WaitFor([&board] { return board.IsLost(); }));
    EXPECT_FALSE(board.HasNewData());
    // Nothing is read from a lost board any more: the mailbox fails at once.
    const std::int64_t llStart = MonotonicMilliseconds();
    int iValue = -1;
    EXPECT_FALSE(board.ReadMailboxChecked(&iValue));
    EXPECT_EQ(iValue, 0);
    EXPECT_LT(MonotonicMilliseconds() - llStart, 1000);
    // Logged once, however often the lost board is used.
    EXPECT_TRUE(WaitFor([] { return CountLogLines("the board is lost") > 0; }));
    EXPECT_EQ(CountLogLines("the board is lost"), 1);
}

TEST_F(C6678Test, TheSerialBridgeCarriesTextUpToItsZeroByte)
{
    CC6678& board = OpenRunningBoard();
    const unsigned char tbyFrame[] = {0x01, 4, 'A', 'B', 0, 'C'};
    ASSERT_TRUE(m_pLoopback->Send(C6678_SOCKET_UART_IN, tbyFrame, sizeof(tbyFrame)));
    char cByte = 0;
    EXPECT_TRUE(WaitFor([&board, &cByte] { return board.UARTRead(&cByte, 1) == 1; }));
    EXPECT_EQ(cByte, 'A');
    char tcRest[8] = {};
    EXPECT_EQ(board.UARTRead(tcRest, sizeof(tcRest)), 1);
    EXPECT_EQ(tcRest[0], 'B');

    EXPECT_TRUE(board.UARTWrite("{A}", 3));
    int tiHeader[2] = {-1, -1};
    char tcText[3] = {};
    ASSERT_TRUE(m_pLoopback->Receive(C6678_SOCKET_UART_OUT, tiHeader, sizeof(tiHeader)));
    ASSERT_TRUE(m_pLoopback->Receive(C6678_SOCKET_UART_OUT, tcText, sizeof(tcText)));
    EXPECT_EQ(tiHeader[0], 0);
    EXPECT_EQ(tiHeader[1], 3);
    EXPECT_EQ(std::string(tcText, 3), "{A}");
}

TEST_F(C6678Test, AnArduinoLinkTalksThroughTheSerialBridge)
{
    CC6678& board = OpenRunningBoard();
    SetDsp(&board);
    // The unit behind the board takes the identify frame, acknowledges it and answers.
    std::string strFrame;
    std::thread unit(
        [this, &strFrame]
        {
            int tiHeader[2] = {};
            if (!m_pLoopback->Receive(C6678_SOCKET_UART_OUT, tiHeader, sizeof(tiHeader)) ||
                tiHeader[1] <= 0 || tiHeader[1] > ARDUINO_MAX_FRAME)
                return;
            std::string strText(static_cast<std::size_t>(tiHeader[1]), '\0');
            if (!m_pLoopback->Receive(C6678_SOCKET_UART_OUT, strText.data(), tiHeader[1]))
                return;
            strFrame = strText;
            for (const std::string strReply : {"{A}", "{RArduino Due|Ampliq|1.4.2|7}"})
            {
                std::vector<unsigned char> arrMessage = {0x01, static_cast<unsigned char>(strReply.size())};
                arrMessage.insert(arrMessage.end(), strReply.begin(), strReply.end());
                m_pLoopback->Send(C6678_SOCKET_UART_IN, arrMessage.data(),
                                  static_cast<int>(arrMessage.size()));
            }
        });
    CArduino link;
    const bool bConnected = link.Connect(std::make_unique<CC6678UARTBridge>());
    unit.join();
    EXPECT_TRUE(bConnected);
    EXPECT_EQ(strFrame, "->{identify}");
    EXPECT_EQ(link.GetModel(), "Arduino Due");
    EXPECT_EQ(link.GetSerialNumber(), 7);

    // Without the networked board the bridge carries nothing.
    SetDsp(nullptr);
    CC6678UARTBridge bridge;
    const BYTE tbyFrame[] = {'{', 'A', '}'};
    EXPECT_FALSE(bridge.Write(tbyFrame, sizeof(tbyFrame)));
    BYTE byByte = 0;
    EXPECT_EQ(bridge.Read(&byByte, 1), 0);
}

TEST_F(C6678Test, TheFirmwareUpdateSendsOnlyAWholeGoodFile)
{
    // Two data records and the end record, each padded to an even length.
    const std::string good = ":0300300002337A1E\n:02000000ABCD86\n:00000001FF\n";
    const std::string padded("\x03\x00\x30\x00\x02\x33\x7A\x1E"
                             "\x02\x00\x00\x00\xAB\xCD\x86\x00"
                             "\x00\x00\x00\x01\xFF\x00",
                             22);
    struct Case_t
    {
        const char* pszCase;
        std::string file;
        // The board's answer to its register read: 0 when the back-up memory would be written.
        int iMemoryWord;
        const char* pszMessage;
        bool bSent;
    };
    const Case_t cases[] = {
        {"good file", good, 1, "Firmware updated successfully.", true},
        {"damaged file", ":0300300002337A1F\n", 1, "is damaged (line 1: a wrong checksum)", false},
        {"back-up memory protected", good, 0, "Cannot write Harvinex memory.", false},
    };
    for (const Case_t& entry : cases)
    {
        m_folder.WriteFile("TAD.mcs", entry.file);
        CC6678& board = OpenRunningBoard();
        SetDsp(&board);
        InstallMailbox();
        std::vector<std::string> arrMessages;
        SetMessageBoxTestHook(
            [&arrMessages](const MessageBoxParams_t& params)
            {
                arrMessages.emplace_back(params.strText);
                return IDOK;
            });
        ASSERT_EQ(m_pLoopback->Push(DPRAM_FIRST_INT_PARAMETER + 1, entry.iMemoryWord),
                  C6678_DPRAM_PUSH_ANSWER);
        board.UpdateFirmware();
        ASSERT_EQ(arrMessages.size(), 1U) << entry.pszCase;
        EXPECT_NE(arrMessages[0].find(entry.pszMessage), std::string::npos) << arrMessages[0];
        const auto transfers = m_pLoopback->GetTransfers();
        std::vector<int> arrActions;
        for (const auto& write : m_pLoopback->GetDPRamWrites())
            if (write.first == DPRAM_WORD_ACTION && write.second != DO_NOTHING)
                arrActions.push_back(write.second);
        if (entry.bSent)
        {
            ASSERT_EQ(transfers.size(), 1U) << entry.pszCase;
            EXPECT_EQ(transfers[0].first, 2);
            EXPECT_EQ(transfers[0].second, padded);
            EXPECT_EQ(arrActions,
                      (std::vector<int>{DO_C6678_EMIF_READ16, DO_SEND_DATA_BUFFER, DO_C6678_LOAD_FIRMWARE}));
        }
        else
        {
            EXPECT_TRUE(transfers.empty()) << entry.pszCase;
            EXPECT_EQ(arrActions, std::vector<int>{DO_C6678_EMIF_READ16}) << entry.pszCase;
        }
        SetMessageBoxTestHook({});
        RemoveMailbox();
        SetDsp(nullptr);
        m_pC6678.reset();
        m_pLoopback.reset();
    }
}

TEST_F(C6678Test, FiltersPeriodsAndBusesGoOutAsActionParameters)
{
    CC6678& board = OpenRunningBoard();
    SetDsp(&board);
    InstallMailbox();
    const auto lastTransfer = [this]
    {
        const auto transfers = m_pLoopback->GetTransfers();
        return transfers.empty() ? std::string() : transfers.back().second;
    };
    const auto tableWord = [](const std::string& table, int i)
    {
        return static_cast<int>(static_cast<unsigned char>(table[2 * i]) |
                                static_cast<unsigned char>(table[2 * i + 1]) << 8);
    };
    const auto actions = [this]
    {
        std::vector<int> arrActions;
        for (const auto& write : m_pLoopback->GetDPRamWrites())
            if (write.first == DPRAM_WORD_ACTION && write.second != DO_NOTHING)
                arrActions.push_back(write.second);
        return arrActions;
    };

    // Only enabled filters send their coefficient; a disabled one keeps it for later.
    unsigned short ausInput[C6678_LPF_CHANNELS];
    unsigned short ausOutput[C6678_LPF_CHANNELS];
    bool abInput[C6678_LPF_CHANNELS] = {};
    bool abOutput[C6678_LPF_CHANNELS] = {};
    for (int i = 0; i < C6678_LPF_CHANNELS; ++i)
    {
        ausInput[i] = static_cast<unsigned short>(1000 + i);
        ausOutput[i] = static_cast<unsigned short>(2000 + i);
    }
    abInput[3] = true;
    abOutput[0] = true;
    board.SetLowPassFilters(ausInput, abInput, ausOutput, abOutput);
    std::string table = lastTransfer();
    ASSERT_EQ(table.size(), 64U);
    for (int i = 0; i < 2 * C6678_LPF_CHANNELS; ++i)
        EXPECT_EQ(tableWord(table, i), i == 3 ? 1003 : i == 16 ? 2000 : LOW_PASS_OFF) << i;
    abInput[3] = false;
    board.SetLowPassFilters(ausInput, abInput, nullptr, nullptr);
    EXPECT_EQ(tableWord(lastTransfer(), 3), LOW_PASS_OFF);
    EXPECT_EQ(tableWord(lastTransfer(), 16), 2000);
    abInput[3] = true;
    board.SetLowPassFilters(ausInput, abInput, nullptr, nullptr);
    EXPECT_EQ(tableWord(lastTransfer(), 3), 1003);
    EXPECT_EQ(actions(), (std::vector<int>{DO_SEND_DATA_BLOCK_TO_DSP_TX_BUFFER, DO_UPDATE_C6678_LPF,
                                           DO_SEND_DATA_BLOCK_TO_DSP_TX_BUFFER, DO_UPDATE_C6678_LPF,
                                           DO_SEND_DATA_BLOCK_TO_DSP_TX_BUFFER, DO_UPDATE_C6678_LPF}));

    // A period not above 0 is refused before anything is sent; others are parameters 0 and 1.
    const std::size_t nActions = actions().size();
    board.SetInterruptPeriods(0, 7);
    board.SetInterruptPeriods(7, -1);
    EXPECT_EQ(actions().size(), nActions);
    EXPECT_DOUBLE_EQ(board.GetSecondInterruptFrequency(), 1000000.0 / 7);
    board.SetInterruptPeriods(10, 20);
    EXPECT_EQ(actions().back(), DO_C6678_SET_INTERRUPT_PERIOD);
    EXPECT_EQ(m_pDPRam->GetDPRamParameter(0), 10);
    EXPECT_EQ(m_pDPRam->GetDPRamParameter(1), 20);
    EXPECT_DOUBLE_EQ(board.GetSecondInterruptFrequency(), 50000.0);

    // Buses: the DAC has no SRIO; both modes go out together.
    board.SetADCTransferMode(C6678_TRANSFER_SRIO);
    board.SetDACTransferMode(C6678_TRANSFER_SRIO);
    EXPECT_EQ(board.GetDACTransferMode(), C6678_TRANSFER_EMIF);
    board.SetDACTransferMode(C6678_TRANSFER_EMIF_EDMA);
    EXPECT_EQ(actions().back(), DO_C6678_SET_ADC_DAC_OP_TYPE);
    EXPECT_EQ(m_pDPRam->GetDPRamParameter(0), C6678_TRANSFER_SRIO);
    EXPECT_EQ(m_pDPRam->GetDPRamParameter(1), C6678_TRANSFER_EMIF_EDMA);
}

TEST_F(C6678Test, DebugMessagesAreReadOnlyWhenTheBoardSendsThemAndTheirCountsAreChecked)
{
    const int tiOversized[2] = {1, C6678_MAX_DEBUG_WORDS};
    // Without the capability the socket is left alone, whatever waits in it.
    {
        CC6678& board = OpenRunningBoard();
        ASSERT_TRUE(m_pLoopback->Send(C6678_SOCKET_DEBUG, tiOversized, sizeof(tiOversized)));
        const SOCKET debug = board.GetSocket(C6678_SOCKET_DEBUG);
        int iWaiting = 0;
        EXPECT_TRUE(
            WaitFor([debug, &iWaiting] { return ioctl(debug, FIONREAD, &iWaiting) == 0 && iWaiting > 0; }));
        // A serial frame sent after it is read by its own worker, polling as the debug worker would.
        const unsigned char tbyFrame[] = {0, 1, 'Z'};
        ASSERT_TRUE(m_pLoopback->Send(C6678_SOCKET_UART_IN, tbyFrame, sizeof(tbyFrame)));
        char cByte = 0;
        EXPECT_TRUE(WaitFor([&board, &cByte] { return board.UARTRead(&cByte, 1) == 1; }));
        EXPECT_EQ(ioctl(debug, FIONREAD, &iWaiting), 0);
        EXPECT_EQ(iWaiting, static_cast<int>(sizeof(tiOversized)));
        EXPECT_FALSE(board.IsLost());
        m_pC6678.reset();
        m_pLoopback.reset();
    }
    // With it, a count of 64 Ki words or more is no length to trust: the board is given up.
    CC6678& board = OpenRunningBoard(DSP_CAPABILITY_DEBUG);
    ASSERT_TRUE(board.IsDebugEnabledInDSP());
    ASSERT_TRUE(m_pLoopback->Send(C6678_SOCKET_DEBUG, tiOversized, sizeof(tiOversized)));
    EXPECT_TRUE(WaitFor([&board] { return board.IsLost(); }));
}

TEST_F(C6678Test, TheSerialReceiveBufferHoldsAtMost64KiB)
{
    CC6678& board = OpenRunningBoard();
    std::vector<unsigned char> arrFrames;
    for (int i = 0; i < 300; ++i)
    {
        arrFrames.push_back(0);
        arrFrames.push_back(255);
        arrFrames.insert(arrFrames.end(), 255, static_cast<unsigned char>('a' + i % 26));
    }
    ASSERT_TRUE(
        m_pLoopback->Send(C6678_SOCKET_UART_IN, arrFrames.data(), static_cast<int>(arrFrames.size())));
    EXPECT_TRUE(WaitFor([] { return CountLogLines("The receive buffer is full") > 0; }));
    std::vector<char> arrTaken(2 * C6678_MAX_UART_BUFFER);
    EXPECT_EQ(board.UARTRead(arrTaken.data(), static_cast<int>(arrTaken.size())), C6678_MAX_UART_BUFFER);
    EXPECT_EQ(arrTaken[0], 'a');
    EXPECT_EQ(arrTaken[255], 'b');
    EXPECT_FALSE(board.IsLost());
}

namespace
{
// The main settings pair in the test's folder, registered for GetIniFile.
class C6678ServicesTest : public C6678Test
{
protected:
    void SetUp() override
    {
        C6678Test::SetUp();
        m_folder.WriteFile("DefaultIni.ini", "");
        m_pIni = std::make_unique<CIniFile>(m_folder.WriteFile("Zolt.ini", "").c_str(), "DefaultIni.ini",
                                            true, "", true, m_folder.Path().string().c_str(), false);
        m_pIni->m_bSaveOnDestroy = false;
        m_pIni->m_bWarningsOff = true;
        SetIniFile(m_pIni.get());
    }
    void TearDown() override
    {
        C6678Test::TearDown();
        SetElectronics(nullptr);
        SetIniFile(nullptr);
        m_pIni.reset();
    }
    CC6678& OpenBoardWithMailbox(DWORD dwCapabilities = 0, int iStreamerSineBin = -1)
    {
        CC6678& board = OpenRunningBoard(dwCapabilities, iStreamerSineBin);
        SetDsp(&board);
        InstallMailbox();
        return board;
    }
    std::string LastTransfer() const
    {
        const auto transfers = m_pLoopback->GetTransfers();
        return transfers.empty() ? std::string() : transfers.back().second;
    }
    int CountActionWrites(int iAction) const
    {
        const auto writes = m_pLoopback->GetDPRamWrites();
        return static_cast<int>(std::count_if(writes.begin(), writes.end(),
                                              [iAction](const auto& write) {
                                                  return write.first == DPRAM_WORD_ACTION &&
                                                         write.second == iAction;
                                              }));
    }
    bool HostWroteAction(int iAction) const { return CountActionWrites(iAction) > 0; }
    // The board's answer block, sent once the host asked for it with the action once more.
    std::thread AnswerAfterAction(int iAction, std::vector<int> arrBlock)
    {
        const int iBefore = CountActionWrites(iAction);
        return std::thread(
            [this, iAction, arrBlock, iBefore]
            {
                if (WaitFor([&] { return CountActionWrites(iAction) > iBefore; }))
                    m_pLoopback->SendWords(C6678_SOCKET_DATA, arrBlock);
            });
    }
    static float TableFloat(const std::string& table, int i)
    {
        float f = 0.0f;
        std::memcpy(&f, table.data() + 4 * i, sizeof(f));
        return f;
    }

    std::unique_ptr<CIniFile> m_pIni;
};

constexpr const char* C6678_SECTION = "C6678 Settings";

TEST_F(C6678ServicesTest, AnalogCoefficientsGoOutFromTheSettingsAndComeBackIntoThem)
{
    m_pIni->SetNumber(C6678_SECTION, "Input 3 offset (mV)", 1000.0);
    m_pIni->SetNumber(C6678_SECTION, "Input 4 offset (mV)", 20000.0);
    m_pIni->SetNumber(C6678_SECTION, "Output 0 gain", 2.0);
    CC6678& board = OpenBoardWithMailbox();
    board.SendAnalogCoefficients();
    const std::string table = LastTransfer();
    ASSERT_EQ(table.size(), 256U);
    // A missing gain is 1, a missing offset 0; offsets in converter units, never beyond them.
    EXPECT_FLOAT_EQ(TableFloat(table, 3), 1.0f);
    EXPECT_FLOAT_EQ(TableFloat(table, 16 + 3), 3276.8f);
    EXPECT_FLOAT_EQ(TableFloat(table, 16 + 4), 32767.0f);
    EXPECT_FLOAT_EQ(TableFloat(table, 32), 2.0f);
    EXPECT_FLOAT_EQ(TableFloat(table, 48), 0.0f);
    EXPECT_TRUE(HostWroteAction(DO_C6678_SEND_ANALOG_COEFFS_TO_DSP));

    // The board's own table, offsets back in millivolts.
    std::vector<int> arrBlock = BlockPart(C6678_ANALOG_COEFFICIENTS, 1, 0, 0);
    arrBlock[DSP_HEADER_KIND] = DSP_BLOCK_ANALOG_COEFFICIENTS;
    for (int i = 0; i < C6678_ANALOG_COEFFICIENTS; ++i)
        arrBlock[static_cast<std::size_t>(DSP_BLOCK_HEADER_WORDS + i)] =
            std::bit_cast<int>(i < 16 ? 1.5f : 327.68f);
    std::thread answer = AnswerAfterAction(DO_C6678_RECEIVE_ANALOG_COEFFS_FROM_DSP, arrBlock);
    board.ReceiveAnalogCoefficients();
    answer.join();
    EXPECT_DOUBLE_EQ(m_pIni->GetNumber(C6678_SECTION, "Input 15 gain"), 1.5);
    EXPECT_NEAR(m_pIni->GetNumber(C6678_SECTION, "Input 3 offset (mV)"), 100.0, 1e-4);
    EXPECT_NEAR(m_pIni->GetNumber(C6678_SECTION, "Output 15 offset (mV)"), 100.0, 1e-4);
}

TEST_F(C6678ServicesTest, LowPassSettingsLoadQuantisedAndAreSavedAsTheBoardFilters)
{
    m_pIni->SetNumber(C6678_SECTION, "Input 2 low pass Filter frequency (Hz)", 1000.0);
    m_pIni->SetBool(C6678_SECTION, "Input 2 low pass filter enabled", true);
    m_pIni->SetBool(C6678_SECTION, "Output 5 Low Pass filter enabled", true);
    CC6678& board = OpenBoardWithMailbox();
    ASSERT_NEAR(board.GetSamplingFrequency(), 142857.14, 0.01);
    board.LoadLowPassSettings();
    EXPECT_TRUE(board.IsLowPassEnabled(true, 2));
    EXPECT_FALSE(board.IsLowPassEnabled(true, 3));
    EXPECT_TRUE(board.IsLowPassEnabled(false, 5));
    EXPECT_FALSE(board.IsLowPassEnabled(false, 16));
    // A missing frequency is the sampling frequency's coefficient.
    EXPECT_EQ(board.GetLowPassCoefficient(false, 5), 56537);
    const double lfQuantised = board.GetInputLowPassCutoff(2);
    EXPECT_NEAR(lfQuantised, 1000.0, 2.0);
    board.SaveLowPassSettings();
    EXPECT_NEAR(m_pIni->GetNumber(C6678_SECTION, "Input 2 low pass Filter frequency (Hz)"), lfQuantised,
                1e-3);
    EXPECT_TRUE(m_pIni->GetBool(C6678_SECTION, "Output 5 Low Pass filter enabled"));
    EXPECT_FALSE(m_pIni->GetBool(C6678_SECTION, "Input 3 low pass filter enabled"));
}

TEST_F(C6678ServicesTest, TheStreamerCurveHoldsTwoSamplesAWordOnItsTimeAxis)
{
    CC6678& board = OpenBoardWithMailbox();
    for (const int iSource : {2, 0})
    {
        SCOPED_TRACE(iSource);
        // Word k: low half 1 + k, high half 2.
        std::thread answer = AnswerAfterAction(DO_ACQUIRE_STREAMER, BlockPart(4096, 1, 0, 0x00020001));
        const std::unique_ptr<CCurve> pCurve(board.AcquireStreamerCurve(4, iSource, 3, nullptr));
        answer.join();
        ASSERT_NE(pCurve, nullptr);
        EXPECT_EQ(pCurve->GetNumberOfPoints(0), 8192);
        EXPECT_EQ(m_pDPRam->GetDPRamParameter(0), iSource);
        EXPECT_EQ(m_pDPRam->GetDPRamParameter(1), 4);
        EXPECT_EQ(m_pDPRam->GetDPRamParameter(2), 3);
        EXPECT_DOUBLE_EQ(pCurve->GetPoint(0, 0).y, 1 * 10.0 / 32768);
        EXPECT_DOUBLE_EQ(pCurve->GetPoint(0, 1).y, 2 * 10.0 / 32768);
        EXPECT_DOUBLE_EQ(pCurve->GetPoint(0, 2).y, 2 * 10.0 / 32768);
        // 4 samples a point of the input at its rate in Hz, or of the lock-in at 50 MHz, in ms.
        const double lfStepMs = iSource == 2 ? 4.0 * 1000.0 / board.GetSamplingFrequency() : 4.0 * 20e-6;
        EXPECT_DOUBLE_EQ(pCurve->GetPoint(0, 1).x, lfStepMs);
    }
}

// The thermal-noise window records the board's sine and averages its spectra: the peak lies in the
// sine's bin, and the automatic limits hold it.
TEST_F(C6678ServicesTest, TheStreamerWindowAveragesTheRecordsOfTheBoardIntoASpectrumPeakedAtTheSine)
{
    ASSERT_TRUE(CGuiApplication::StartForTests());
    OpenBoardWithMailbox(0, 100);
    CDialogStreamer dialog(STREAMER_SOURCE_LOCK_IN_1);
    const INT_PTR result = RunModalSteps<CDialogStreamer>(
        dialog,
        [this](CDialogStreamer& d)
        {
            // D = 1 with a lock-in: 6250 kHz wide, bins 6103.5 Hz apart.
            EXPECT_EQ(d.GetDecimation(), 1);
            EXPECT_DOUBLE_EQ(d.GetEdit(CDialogStreamer::EDIT_BANDWIDTH)->GetValue(), 6250.0);
            EXPECT_NEAR(d.GetEdit(CDialogStreamer::EDIT_RESOLUTION)->GetValue(), 6103.5, 0.05);
            CNumericEdit* pCurves = d.GetEdit(CDialogStreamer::EDIT_CURVES);
            pCurves->SetValue(3.0);
            d.SendMessage(WM_NUMERIC_ENTER, 0, reinterpret_cast<LPARAM>(pCurves));
            d.SendMessage(WM_COMMAND, IDC_BUTTON_STREAMER_ACQUIRE, 0);
            EXPECT_TRUE(d.IsRecording());
            // Closing during the run is refused.
            std::vector<CString> arrBoxes;
            RecordMessageBoxes(&arrBoxes);
            d.SendMessage(WM_COMMAND, IDCANCEL, 0);
            EXPECT_TRUE(d.IsWindowVisible());
            EXPECT_EQ(arrBoxes, std::vector<CString>{CDialogStreamer::BUSY_TEXT});
            SetMessageBoxTestHook({});
            ASSERT_TRUE(PumpMessagesUntil([&d] { return !d.IsRecording(); }, BOUND_MS));
            EXPECT_EQ(d.GetRecordsTaken(), 3);
            EXPECT_EQ(m_pLoopback->GetStreamerRecords(), 3);
            const CCurveFFT* pSpectrum = d.GetSpectrum();
            ASSERT_NE(pSpectrum, nullptr);
            EXPECT_EQ(pSpectrum->GetAveragedSpectra(), 3);
            int iPeak = 1;
            for (int i = 1; i < pSpectrum->GetNumberOfPoints(0); ++i)
                if (pSpectrum->GetY(0, i) > pSpectrum->GetY(0, iPeak))
                    iPeak = i;
            EXPECT_EQ(iPeak, 100);
            const double lfMinimum = d.GetEdit(CDialogStreamer::EDIT_MIN_FREQUENCY)->GetValue();
            const double lfMaximum = d.GetEdit(CDialogStreamer::EDIT_MAX_FREQUENCY)->GetValue();
            EXPECT_LT(lfMinimum, pSpectrum->GetX(0, 100));
            EXPECT_GT(lfMaximum, pSpectrum->GetX(0, 100));
            CString strAmplitude;
            d.GetDlgItemText(static_cast<int>(IDC_STATIC_STREAMER_PEAK_AMPLITUDE), strAmplitude);
            EXPECT_EQ(strAmplitude.Find("Amplitude: "), 0) << strAmplitude.GetString();
            // A new run starts a new average.
            pCurves->SetValue(1.0);
            d.SendMessage(WM_NUMERIC_ENTER, 0, reinterpret_cast<LPARAM>(pCurves));
            d.SendMessage(WM_COMMAND, IDC_BUTTON_STREAMER_ACQUIRE, 0);
            ASSERT_TRUE(PumpMessagesUntil([&d] { return !d.IsRecording(); }, BOUND_MS));
            ASSERT_NE(d.GetSpectrum(), nullptr);
            EXPECT_EQ(d.GetSpectrum()->GetAveragedSpectra(), 1);
            EXPECT_EQ(m_pDPRam->GetDPRamParameter(1), 1);
            d.SendMessage(WM_COMMAND, IDCANCEL, 0);
        });
    EXPECT_EQ(result, IDCANCEL);
    ASSERT_NE(GetIniFile(), nullptr);
    EXPECT_DOUBLE_EQ(GetIniFile()->GetNumber(CDialogStreamer::SECTION, "Number of curves"), 1.0);
    EXPECT_DOUBLE_EQ(GetIniFile()->GetNumber(CDialogStreamer::SECTION, "Bandwidth (kHz)"), 6250.0);
}

// With the automatic limits off, the spectrum's markers placed by a left and a right release set
// the band; while the limits are automatic, a click moves nothing.
TEST_F(C6678ServicesTest, TheStreamerSpectrumsMarkersPlacedByTheMouseSetThePeakBandWhenNotAutomatic)
{
    ASSERT_TRUE(CGuiApplication::StartForTests());
    OpenBoardWithMailbox(0, 100);
    CDialogStreamer dialog(STREAMER_SOURCE_LOCK_IN_1);
    RunModalSteps<CDialogStreamer>(
        dialog,
        [](CDialogStreamer& d)
        {
            CNumericEdit* pCurves = d.GetEdit(CDialogStreamer::EDIT_CURVES);
            pCurves->SetValue(1.0);
            d.SendMessage(WM_NUMERIC_ENTER, 0, reinterpret_cast<LPARAM>(pCurves));
            d.SendMessage(WM_COMMAND, IDC_BUTTON_STREAMER_ACQUIRE, 0);
            ASSERT_TRUE(PumpMessagesUntil([&d] { return !d.IsRecording(); }, BOUND_MS));
            ASSERT_NE(d.GetSpectrum(), nullptr);
            CCurveButtonPreviewWithTools& preview = d.GetSpectrumPreview();
            CRect plot;
            preview.GetPlotRect(&plot, TRUE);
            ASSERT_GT(plot.Width(), 100);
            const double x0 = d.GetSpectrum()->GetMinX(2, 2);
            const double x1 = d.GetSpectrum()->GetMaxX(2, 2);
            const auto ValueAt = [&](int iPixel)
            { return x0 + (x1 - x0) * (iPixel - plot.left) / plot.Width(); };
            const int y = (plot.top + plot.bottom) / 2;
            const auto Release = [&](UINT nMessage, int x)
            {
                if (nMessage == WM_LBUTTONUP)
                    preview.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
                preview.SendMessage(nMessage, 0, MAKELPARAM(x, y));
                PumpPendingMessages();
            };
            const double lfAutoMinimum = d.GetPeakMinimum();
            const double lfAutoMaximum = d.GetPeakMaximum();
            const int iLeft = plot.left + plot.Width() / 5;
            const int iRight = plot.left + plot.Width() * 3 / 5;
            Release(WM_LBUTTONUP, iLeft);
            EXPECT_EQ(d.GetPeakMinimum(), lfAutoMinimum) << "the limits are automatic";

            d.CheckDlgButton(static_cast<int>(IDC_CHECK_STREAMER_LIMITS_AUTO), BST_UNCHECKED);
            d.SendMessage(WM_COMMAND, IDC_CHECK_STREAMER_LIMITS_AUTO, 0);
            EXPECT_TRUE(d.GetDlgItem(static_cast<int>(IDC_EDIT_STREAMER_MIN_FREQ))->IsWindowEnabled());
            CString strBefore;
            d.GetDlgItemText(static_cast<int>(IDC_STATIC_STREAMER_PEAK_AMPLITUDE), strBefore);
            // The right button drags the upper limit along.
            preview.SendMessage(WM_MOUSEMOVE, MK_RBUTTON, MAKELPARAM(plot.right - 5, y));
            preview.SendMessage(WM_MOUSEMOVE, MK_RBUTTON, MAKELPARAM(iRight, y));
            PumpPendingMessages();
            EXPECT_NEAR(d.GetPeakMaximum(), ValueAt(iRight), 0.05 + (x1 - x0) / plot.Width());
            Release(WM_RBUTTONUP, iRight);
            EXPECT_NEAR(d.GetPeakMaximum(), ValueAt(iRight), 0.05 + (x1 - x0) / plot.Width());
            EXPECT_EQ(d.GetPeakMinimum(), lfAutoMinimum);
            // Dragged, the lower limit follows the mouse before the button is let go.
            preview.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(iRight - 10, y));
            preview.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(iLeft, y));
            PumpPendingMessages();
            EXPECT_NEAR(d.GetPeakMinimum(), ValueAt(iLeft), 0.05 + (x1 - x0) / plot.Width());
            preview.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(iLeft, y));
            PumpPendingMessages();
            EXPECT_NEAR(d.GetPeakMinimum(), ValueAt(iLeft), 0.05 + (x1 - x0) / plot.Width());
            EXPECT_NE(d.GetPeakMaximum(), lfAutoMaximum);
            // The band no longer holds the sine's bin: the amplitude is another.
            CString strAfter;
            d.GetDlgItemText(static_cast<int>(IDC_STATIC_STREAMER_PEAK_AMPLITUDE), strAfter);
            EXPECT_NE(strAfter, strBefore);
            EXPECT_LT(d.GetSpectrum()->GetX(0, 100), d.GetPeakMinimum());
            d.SendMessage(WM_COMMAND, IDCANCEL, 0);
        });
}

TEST_F(C6678ServicesTest, CapabilityFlagsStayAndRegistersAndDelaysAreActions)
{
    CC6678& board = OpenBoardWithMailbox(C6678_CAPABILITY_FEEDBACK_LOOPS | C6678_CAPABILITY_GAIN_CORRECTION |
                                         C6678_CAPABILITY_AUXILIARY_OFFSETS);
    EXPECT_TRUE(board.HasFeedbackLoopsFlag());
    EXPECT_FALSE(board.IsBoardReady());
    EXPECT_TRUE(board.IsGainCorrectionAllowed());
    EXPECT_TRUE(board.HasAuxiliaryOffsetSupport());
    EXPECT_FALSE(board.HasFreeDemodulatorIndex());
    board.SetCapabilities(C6678_CAPABILITY_FREE_DEMODULATOR_INDEX);
    EXPECT_TRUE(board.HasFreeDemodulatorIndex());
    EXPECT_TRUE(board.IsGainCorrectionAllowed()) << "a flag once set stays";

    board.SetBoardDelayCycles(12);
    EXPECT_TRUE(HostWroteAction(DO_C6678_SET_TAD_DELAY));
    EXPECT_EQ(m_pDPRam->GetDPRamParameter(0), 12);
    ASSERT_EQ(m_pLoopback->Push(DPRAM_FIRST_INT_PARAMETER + 1, 0x55), C6678_DPRAM_PUSH_ANSWER);
    EXPECT_EQ(board.EmifRead16(0xA13), 0x55);
    EXPECT_EQ(m_pDPRam->GetDPRamParameter(0), 0xA13);
}

// A control unit that names itself the serial high-voltage unit.
class CAmpliqNamedElectronics : public CElectronics
{
public:
    CString GetModelName() override { return "Ampliq"; }
};

TEST_F(C6678ServicesTest, ApplyingTheSettingsSendsCoefficientsFiltersAndAsksTheHighVoltageUnitsRegister)
{
    CAmpliqNamedElectronics unit;
    SetElectronics(&unit);
    CC6678& board = OpenBoardWithMailbox();
    board.ApplySettings();
    std::vector<int> arrActions;
    for (const auto& write : m_pLoopback->GetDPRamWrites())
        if (write.first == DPRAM_WORD_ACTION &&
            (write.second == DO_C6678_SEND_ANALOG_COEFFS_TO_DSP || write.second == DO_UPDATE_C6678_LPF ||
             write.second == DO_C6678_EMIF_READ16))
            arrActions.push_back(write.second);
    EXPECT_EQ(arrActions, (std::vector<int>{DO_C6678_SEND_ANALOG_COEFFS_TO_DSP, DO_UPDATE_C6678_LPF,
                                            DO_C6678_EMIF_READ16}));
    EXPECT_EQ(m_pDPRam->GetDPRamParameter(0), 0xFFB);
}

TEST_F(C6678ServicesTest, AFirmwareUpdateWithoutItsFileOrRefusedByTheBoardSaysSo)
{
    struct Case_t
    {
        const char* pszCase;
        bool bFile;
        int iTransferAnswer;
        const char* pszMessage;
    };
    const Case_t cases[] = {
        {"no file", false, 0, "Cannot find Firmware file: "},
        {"board failed", true, -1, "There was an error updating the Firmware."},
    };
    for (const Case_t& entry : cases)
    {
        SCOPED_TRACE(entry.pszCase);
        std::filesystem::remove(m_folder.Path() / "TAD.mcs");
        if (entry.bFile)
            m_folder.WriteFile("TAD.mcs", ":02000000ABCD86\n:00000001FF\n");
        CC6678LoopbackBoard::Options_t options;
        options.iTransferAnswer = entry.iTransferAnswer;
        StartLoopback(options);
        m_pC6678 = std::make_unique<CC6678>();
        ASSERT_EQ(m_pC6678->Open(), 0);
        ASSERT_TRUE(m_pLoopback->WaitForDialogue(BOUND_MS));
        SetDsp(m_pC6678.get());
        InstallMailbox();
        std::vector<std::string> arrMessages;
        SetMessageBoxTestHook(
            [&arrMessages](const MessageBoxParams_t& params)
            {
                arrMessages.emplace_back(params.strText);
                return IDOK;
            });
        ASSERT_EQ(m_pLoopback->Push(DPRAM_FIRST_INT_PARAMETER + 1, 1), C6678_DPRAM_PUSH_ANSWER);
        m_pC6678->UpdateFirmware();
        ASSERT_EQ(arrMessages.size(), 1U);
        EXPECT_NE(arrMessages[0].find(entry.pszMessage), std::string::npos) << arrMessages[0];
        EXPECT_FALSE(HostWroteAction(DO_C6678_LOAD_FIRMWARE));
        SetMessageBoxTestHook({});
        RemoveMailbox();
        SetDsp(nullptr);
        m_pC6678.reset();
        m_pLoopback.reset();
    }
}
} // namespace
