#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "TftpTestClient.h"
#include "common/TemporaryFolder.h"
#include "dsp/C6678Network.h"
#include "dsp/TFTPThread.h"
#include "foundation/ProgramFolders.h"
#include "platform/win/MonotonicClock.h"
#include "platform/win/Time.h"

namespace
{
std::atomic<ULONGLONG> s_ulTestClock{0};

ULONGLONG TestClock()
{
    return s_ulTestClock;
}

// A firmware server on a port of its own, serving the program file of a private DSP folder.
class TFTPThreadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.IsValid());
        m_strOldFolder = GetDspFolder();
        SetDspFolder(m_folder.Path().string().c_str());
    }
    void TearDown() override
    {
        if (m_pServer)
            CCommonThread::EndAndDelete(m_pServer.release());
        SetClockHook(nullptr);
        SetDspFolder(m_strOldFolder);
    }

    void WriteProgram(std::size_t nBytes)
    {
        std::string bytes(nBytes, '\0');
        for (std::size_t i = 0; i < nBytes; ++i)
            bytes[i] = static_cast<char>(i * 7 + 3);
        m_folder.WriteFile("app.out", bytes);
    }

    // Started, serving, and bound.
    CTFTPThread& StartServer(bool bServing = true)
    {
        m_pServer = std::make_unique<CTFTPThread>();
        m_pServer->SetServing(bServing);
        EXPECT_TRUE(m_pServer->Start());
        const std::int64_t llStart = MonotonicMilliseconds();
        while (m_pServer->GetBoundPort() == 0 && MonotonicMilliseconds() - llStart < 5000)
            Sleep(1);
        EXPECT_NE(m_pServer->GetBoundPort(), 0);
        return *m_pServer;
    }

    std::unique_ptr<CTftpTestClient> MakeClient(const char* pszAddress = "127.0.0.1")
    {
        auto pClient = std::make_unique<CTftpTestClient>(pszAddress);
        pClient->SetServerPort(m_pServer->GetBoundPort());
        return pClient;
    }

    CTemporaryFolder m_folder;
    CString m_strOldFolder;
    std::unique_ptr<CTFTPThread> m_pServer;
};
} // namespace

TEST_F(TFTPThreadTest, TheProgramGoesOutInBlocksAndTheLastAcknowledgementEndsTheTransfer)
{
    struct Case_t
    {
        std::size_t nBytes;
        std::vector<int> arrBlocks;
    };
    const Case_t cases[] = {{1024, {512, 512, 0}}, {100, {100}}, {1300, {512, 512, 276}}};
    for (const Case_t& entry : cases)
    {
        WriteProgram(entry.nBytes);
        CTFTPThread& server = StartServer();
        const auto pClient = MakeClient();
        std::string file;
        EXPECT_EQ(pClient->Fetch("app.out", &file), entry.arrBlocks) << entry.nBytes;
        EXPECT_EQ(file.size(), entry.nBytes);
        EXPECT_EQ(file[entry.nBytes - 1], static_cast<char>((entry.nBytes - 1) * 7 + 3));
        // The last acknowledgement was sent before the fetch returned; the server takes it in time.
        const std::int64_t llStart = MonotonicMilliseconds();
        while (!server.IsTransferDone() && MonotonicMilliseconds() - llStart < 5000)
            Sleep(1);
        EXPECT_TRUE(server.IsTransferDone()) << entry.nBytes;
        EXPECT_GE(server.GetMsSinceLastRequest(), 0);
        CCommonThread::EndAndDelete(m_pServer.release());
    }
}

TEST_F(TFTPThreadTest, RequestsOfAnotherNameOrSenderGetNoAnswerAndAreNotNoted)
{
    WriteProgram(100);
    CTFTPThread& server = StartServer();
    const auto pClient = MakeClient();
    const auto pStranger = MakeClient("127.0.0.2");
    for (const char* pszName : {"APP.OUT", "app.out.bak", "app.ou", ""})
        pClient->SendReadRequest(pszName);
    pStranger->SendReadRequest("app.out");
    // The server answers in the order it was asked: once a good request is answered, the ones
    // before it would have been too.
    const auto pBoard = MakeClient();
    EXPECT_EQ(server.GetMsSinceLastRequest(), -1);
    EXPECT_EQ(pBoard->Fetch("app.out"), std::vector<int>{100});
    EXPECT_TRUE(pClient->HasNothing());
    EXPECT_TRUE(pStranger->HasNothing());
}

TEST_F(TFTPThreadTest, WhileNotServingARequestIsNotedButNotAnswered)
{
    WriteProgram(100);
    CTFTPThread& server = StartServer(false);
    const auto pClient = MakeClient();
    pClient->SendReadRequest("app.out");
    const std::int64_t llStart = MonotonicMilliseconds();
    while (server.GetMsSinceLastRequest() < 0 && MonotonicMilliseconds() - llStart < 5000)
        Sleep(1);
    EXPECT_GE(server.GetMsSinceLastRequest(), 0);
    int iError = -1;
    EXPECT_TRUE(server.WaitForBootRequest(&iError));
    EXPECT_TRUE(pClient->HasNothing());
    EXPECT_FALSE(server.IsTransferDone());
}

TEST_F(TFTPThreadTest, AnUnansweredBlockGoesOutFourTimesThenTheTransferIsDropped)
{
    s_ulTestClock = 1000000;
    SetClockHook(TestClock);
    WriteProgram(1024);
    StartServer();
    const auto pClient = MakeClient();
    const auto pPoker = MakeClient();
    pClient->SendReadRequest("app.out");
    int iBlock = 0;
    ASSERT_TRUE(pClient->ReceiveData(&iBlock, nullptr));
    EXPECT_EQ(iBlock, 1);
    // A datagram of a stranger makes the server look at its deadlines at once.
    for (int iRepeat = 0; iRepeat < 3; ++iRepeat)
    {
        s_ulTestClock += 3000;
        pPoker->SendBytes(std::string("\0\x09\0\0", 4));
        ASSERT_TRUE(pClient->ReceiveData(&iBlock, nullptr)) << iRepeat;
        EXPECT_EQ(iBlock, 1);
    }
    s_ulTestClock += 3000;
    pPoker->SendBytes(std::string("\0\x09\0\0", 4));
    // Dropped: the late acknowledgement comes from a client the server no longer knows.
    pClient->SendAck(1);
    const auto pBoard = MakeClient();
    EXPECT_EQ(pBoard->Fetch("app.out"), (std::vector<int>{512, 512, 0}));
    EXPECT_TRUE(pClient->HasNothing());
}

TEST_F(TFTPThreadTest, ARepeatedAcknowledgementIsIgnored)
{
    WriteProgram(1024);
    StartServer();
    const auto pClient = MakeClient();
    pClient->SendReadRequest("app.out");
    int iBlock = 0;
    ASSERT_TRUE(pClient->ReceiveData(&iBlock, nullptr));
    pClient->SendAck(1);
    ASSERT_TRUE(pClient->ReceiveData(&iBlock, nullptr));
    EXPECT_EQ(iBlock, 2);
    pClient->SendAck(1);
    const auto pBoard = MakeClient();
    EXPECT_EQ(pBoard->Fetch("app.out"), (std::vector<int>{512, 512, 0}));
    EXPECT_TRUE(pClient->HasNothing());
}

TEST_F(TFTPThreadTest, AFileOfMoreBlocksThanTheNumbersHoldIsNotServed)
{
    WriteProgram(1);
    std::filesystem::resize_file(m_folder.Path() / "app.out", 65535ULL * 512);
    CTFTPThread& server = StartServer();
    const auto pClient = MakeClient();
    pClient->SendReadRequest("app.out");
    EXPECT_FALSE(pClient->ReceiveData(nullptr, nullptr, 500));
    EXPECT_GE(server.GetMsSinceLastRequest(), 0);
}

TEST_F(TFTPThreadTest, TheBootRequestIsAskedForOnlyAfterTheServerRanASecond)
{
    // The second counts from the server's start, so the clock starts before it.
    const std::int64_t llStart = MonotonicMilliseconds();
    StartServer();
    int iError = -1;
    EXPECT_FALSE(m_pServer->WaitForBootRequest(&iError));
    EXPECT_GE(MonotonicMilliseconds() - llStart, 990);
    EXPECT_EQ(iError, 0);
}

TEST_F(TFTPThreadTest, APortHeldByAnotherServerIsReported)
{
    const CHeldFirmwareServerPort held;
    ASSERT_NE(held.GetPort(), 0);
    m_pServer = std::make_unique<CTFTPThread>();
    ASSERT_TRUE(m_pServer->Start());
    const std::int64_t llStart = MonotonicMilliseconds();
    while (m_pServer->GetLastSocketError() == 0 && MonotonicMilliseconds() - llStart < 5000)
        Sleep(1);
    EXPECT_EQ(m_pServer->GetLastSocketError(), WSAEADDRINUSE);
    int iError = 0;
    EXPECT_FALSE(m_pServer->WaitForBootRequest(&iError));
    EXPECT_EQ(iError, WSAEADDRINUSE);
}
