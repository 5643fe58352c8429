#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "common/VrpnTestClient.h"
#include "platform/kits/VrpnBuffer.h"
#include "platform/kits/VrpnConnection.h"
#include "platform/kits/VrpnMutexServer.h"

namespace
{
std::atomic<ULONGLONG> s_ulClockAdvance{0};
ULONGLONG AdvancedClock()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<ULONGLONG>(now.tv_sec) * 1000 + static_cast<ULONGLONG>(now.tv_nsec / 1000000) +
           s_ulClockAdvance.load();
}

// A connection on a free port whose main loop turns on a thread of its own, as the server's worker
// turns it; the names and handlers are registered before it starts.
class VrpnConnectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pConnection = std::make_unique<CVrpnConnection>(0);
        ASSERT_TRUE(m_pConnection->DoingOkay());
        m_iPort = m_pConnection->GetListeningPort();
        for (const char* pszName : {VRPN_GOT_FIRST_CONNECTION, VRPN_GOT_CONNECTION, VRPN_DROPPED_CONNECTION,
                                    VRPN_DROPPED_LAST_CONNECTION})
        {
            const std::string strName = pszName;
            m_pConnection->RegisterHandler(m_pConnection->RegisterMessageType(pszName),
                                           [this, strName](const VrpnMessage_t&)
                                           {
                                               Record(strName, "");
                                               return 0;
                                           });
        }
        m_iSender = m_pConnection->RegisterSender("nmm_Microscope");
        m_iEcho = m_pConnection->RegisterMessageType("test Echo");
        m_pConnection->RegisterHandler(
            m_iEcho,
            [this](const VrpnMessage_t& message)
            {
                const std::string strPayload(message.pBuffer, static_cast<std::size_t>(message.iLength));
                Record("test Echo", strPayload);
                m_pConnection->PackMessageNow(message.iLength, m_iEcho, m_iSender, message.pBuffer);
                return 0;
            });
    }
    void Run()
    {
        m_thread = std::thread(
            [this]
            {
                while (!m_bStop)
                {
                    m_pConnection->Mainloop();
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            });
    }
    void TearDown() override
    {
        m_bStop = true;
        if (m_thread.joinable())
            m_thread.join();
        SetClockHook(nullptr);
        s_ulClockAdvance = 0;
    }
    void Record(const std::string& strName, const std::string& strPayload)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_arrEvents.push_back(strName);
        m_arrPayloads.push_back(strPayload);
    }
    std::vector<std::string> Events()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_arrEvents;
    }
    bool EventCame(const std::string& strName)
    {
        const ULONGLONG ulEnd = GetTickCount64() + VRPN_TEST_BOUND_MS;
        while (GetTickCount64() < ulEnd)
        {
            const std::vector<std::string> arrEvents = Events();
            if (std::find(arrEvents.begin(), arrEvents.end(), strName) != arrEvents.end())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    // The server still takes a client after what a test did to it.
    // The server still takes a client after what a test did to it; it has seen that client leave
    // on return, so that the next one is not taken for a second client.
    void ExpectStillServing()
    {
        const std::size_t nDropped = CountOf(VRPN_DROPPED_LAST_CONNECTION);
        {
            CVrpnTestClient client;
            ASSERT_TRUE(client.Open(m_iPort, {"test Echo"}));
            ASSERT_TRUE(client.SendMessage("test Echo", "ok"));
            EXPECT_TRUE(client.WaitFor("test Echo"));
        }
        const ULONGLONG ulEnd = GetTickCount64() + VRPN_TEST_BOUND_MS;
        while (CountOf(VRPN_DROPPED_LAST_CONNECTION) == nDropped && GetTickCount64() < ulEnd)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::size_t CountOf(const std::string& strName)
    {
        const std::vector<std::string> arrEvents = Events();
        return static_cast<std::size_t>(std::count(arrEvents.begin(), arrEvents.end(), strName));
    }

    std::unique_ptr<CVrpnConnection> m_pConnection;
    int m_iPort = 0;
    std::int32_t m_iSender = 0;
    std::int32_t m_iEcho = 0;
    std::atomic<bool> m_bStop{false};
    std::thread m_thread;
    std::mutex m_mutex;
    std::vector<std::string> m_arrEvents;
    std::vector<std::string> m_arrPayloads;
};
} // namespace

TEST(VrpnBuffer, FieldsAreBigEndianAndFixedTextsArePadded)
{
    std::vector<char> buffer;
    VrpnPutFloat32(buffer, 1.0f);
    VrpnPutInt32(buffer, -2);
    VrpnPutInt16(buffer, 0x0102);
    VrpnPutFixedText(buffer, "abcdef", 4);
    const std::vector<char> expected = {'\x3F', '\x80', 0, 0,   '\xFF', '\xFF', '\xFF',
                                        '\xFE', 1,      2, 'a', 'b',    'c',    0};
    EXPECT_EQ(buffer, expected);

    CVrpnReader reader(buffer.data(), buffer.size());
    float f = 0;
    std::int32_t i = 0;
    std::int16_t s = 0;
    ASSERT_TRUE(reader.ReadFloat32(f));
    ASSERT_TRUE(reader.ReadInt32(i));
    ASSERT_TRUE(reader.ReadInt16(s));
    EXPECT_EQ(f, 1.0f);
    EXPECT_EQ(i, -2);
    EXPECT_EQ(s, 0x0102);
    char text[5];
    EXPECT_FALSE(reader.ReadBytes(text, 5)) << "4 bytes left only";
    EXPECT_EQ(reader.Remaining(), 4u);

    std::vector<char> bad;
    VrpnPutFloat32(bad, std::numeric_limits<float>::quiet_NaN());
    VrpnPutFloat32(bad, std::numeric_limits<float>::infinity());
    CVrpnReader badReader(bad.data(), bad.size());
    EXPECT_FALSE(badReader.ReadFloat32(f));
    EXPECT_EQ(badReader.Remaining(), 8u) << "a refused float is not consumed";
}

TEST_F(VrpnConnectionTest, TheServersCookieAndDescriptionsComeFirstAndTheClientsMessagesReachTheirHandlers)
{
    Run();
    CVrpnTestClient client;
    ASSERT_TRUE(client.Open(m_iPort, {"test Echo"}));
    std::string strCookie = "vrpn: ver. 07.35  0";
    strCookie.append(5, '\0');
    EXPECT_EQ(client.ServerCookie(), strCookie);
    ASSERT_TRUE(EventCame(VRPN_GOT_CONNECTION));
    EXPECT_EQ(Events(), (std::vector<std::string>{VRPN_GOT_FIRST_CONNECTION, VRPN_GOT_CONNECTION}));

    // Five payload bytes travel in a frame of 24 + 8.
    ASSERT_TRUE(client.SendMessage("test Echo", "12345"));
    ASSERT_TRUE(client.WaitFor("test Echo"));
    const CVrpnTestClient::Message_t echo = client.MessagesOf("test Echo").front();
    EXPECT_EQ(echo.strSender, "nmm_Microscope");
    EXPECT_EQ(echo.strPayload, "12345");
    ASSERT_EQ(echo.strFrame.size(), 32u);
    EXPECT_EQ(GetBE32(echo.strFrame, 0), 29);
    EXPECT_EQ(echo.strFrame.substr(20, 4), std::string(4, '\0'));
    EXPECT_EQ(echo.strFrame.substr(29), std::string(3, '\0'));
    EXPECT_EQ(
        client.DescribedNames(),
        (std::vector<std::string>{VRPN_GOT_FIRST_CONNECTION, VRPN_GOT_CONNECTION, VRPN_DROPPED_CONNECTION,
                                  VRPN_DROPPED_LAST_CONNECTION, "nmm_Microscope", "test Echo"}));

    // A name registered while connected is described at once.
    client.Forget();
    // A type the client never described is dropped, not taken for another.
    ASSERT_TRUE(client.SendRaw(CVrpnTestClient::Frame(55, 0, "x")));
    ASSERT_TRUE(client.SendMessage("test Echo", "after"));
    ASSERT_TRUE(client.WaitFor("test Echo"));
    EXPECT_EQ(client.MessagesOf("test Echo").size(), 1u);
    EXPECT_EQ(client.MessagesOf("test Echo").front().strPayload, "after");

    // The disconnect message ends the connection as its loss does.
    ASSERT_TRUE(client.SendRaw(CVrpnTestClient::Frame(-5, 0, "")));
    ASSERT_TRUE(EventCame(VRPN_DROPPED_LAST_CONNECTION));
    EXPECT_TRUE(client.WaitForClose());
    const std::vector<std::string> arrEvents = Events();
    EXPECT_EQ(std::vector<std::string>(arrEvents.end() - 2, arrEvents.end()),
              (std::vector<std::string>{VRPN_DROPPED_CONNECTION, VRPN_DROPPED_LAST_CONNECTION}));
    ExpectStillServing();
    const std::vector<std::string> arrAll = Events();
    EXPECT_EQ(std::count(arrAll.begin(), arrAll.end(), std::string(VRPN_GOT_FIRST_CONNECTION)), 1)
        << "only the first client is the first connection";
}

TEST_F(VrpnConnectionTest, HostilePeersAreClosedAndTheServerGoesOnListening)
{
    Run();
    const auto header = [](std::uint32_t uLength)
    {
        std::string bytes;
        for (const std::uint32_t u : {uLength, 0u, 0u, 0u, 0u, 0u})
            PutBE32(bytes, u);
        return bytes;
    };
    std::string strLongName;
    PutBE32(strLongName, 102);
    strLongName.append(102, 'n');
    const struct
    {
        const char* pszCase;
        std::string strCookie;
        std::string strAfter;
    } cases[] = {
        {"a garbage cookie", std::string(24, 'g'), ""},
        {"a length of 1 GB", CVrpnTestClient::Cookie(), header(1u << 30)},
        {"a length below the header", CVrpnTestClient::Cookie(), header(23)},
        {"a negative length", CVrpnTestClient::Cookie(), header(0x80000000u)},
        {"a description name above 100 bytes", CVrpnTestClient::Cookie(),
         CVrpnTestClient::Frame(-2, 7, strLongName)},
    };
    for (const auto& hostile : cases)
    {
        CVrpnTestClient client;
        ASSERT_TRUE(client.Connect(m_iPort)) << hostile.pszCase;
        // The server may close before the last bytes are taken: only the close counts.
        client.SendRaw(hostile.strCookie + hostile.strAfter);
        EXPECT_TRUE(client.WaitForClose()) << hostile.pszCase;
        ExpectStillServing();
    }
    // A second client is closed at once; the first is served on.
    CVrpnTestClient first;
    ASSERT_TRUE(first.Open(m_iPort, {"test Echo"}));
    CVrpnTestClient second;
    ASSERT_TRUE(second.Connect(m_iPort));
    EXPECT_TRUE(second.WaitForClose());
    ASSERT_TRUE(first.SendMessage("test Echo", "still"));
    EXPECT_TRUE(first.WaitFor("test Echo"));
}

TEST_F(VrpnConnectionTest, ASilentPeerAndAMessageLeftHalfAreClosedAtTheBound)
{
    SetClockHook(&AdvancedClock);
    Run();
    CVrpnTestClient silent;
    ASSERT_TRUE(silent.Connect(m_iPort));
    silent.ReadFor(50);
    EXPECT_TRUE(silent.IsOpen());
    s_ulClockAdvance += VRPN_MESSAGE_BOUND_MS + 1;
    EXPECT_TRUE(silent.WaitForClose());

    CVrpnTestClient half;
    ASSERT_TRUE(half.Open(m_iPort, {"test Echo"}));
    ASSERT_TRUE(half.SendRaw(CVrpnTestClient::Frame(100, 0, "abcdefgh").substr(0, 28)));
    half.ReadFor(50);
    s_ulClockAdvance += VRPN_MESSAGE_BOUND_MS + 1;
    EXPECT_TRUE(half.WaitForClose());
    ExpectStillServing();
}

TEST_F(VrpnConnectionTest, AUdpRequestMakesTheServerConnectToTheClientsPort)
{
    Run();
    const SOCKET listening = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ASSERT_EQ(bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listening, 1), 0);
    ASSERT_EQ(getsockname(listening, reinterpret_cast<sockaddr*>(&address), &size), 0);
    const std::string strRequest = "127.0.0.1 " + std::to_string(ntohs(address.sin_port));

    const SOCKET udp = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    server.sin_port = htons(static_cast<unsigned short>(m_iPort));
    ASSERT_EQ(sendto(udp, strRequest.c_str(), strRequest.size() + 1, 0, reinterpret_cast<sockaddr*>(&server),
                     sizeof server),
              static_cast<ssize_t>(strRequest.size() + 1));
    pollfd entry{listening, POLLIN, 0};
    ASSERT_EQ(poll(&entry, 1, static_cast<int>(VRPN_TEST_BOUND_MS)), 1);
    CVrpnTestClient client;
    client.Adopt(accept(listening, nullptr, nullptr));
    ASSERT_TRUE(client.Handshake());
    EXPECT_EQ(client.ServerCookie().substr(0, 19), "vrpn: ver. 07.35  0");
    EXPECT_TRUE(EventCame(VRPN_GOT_CONNECTION));
    closesocket(udp);
    closesocket(listening);
}

TEST_F(VrpnConnectionTest, TheMutexIsGrantedOnceDeniedWhileHeldAndFreedByReleaseOrLoss)
{
    CVrpnMutexServer mutex("nmm_Microscope", m_pConnection.get());
    Run();
    std::vector<std::string> arrTypes(std::begin(CVrpnMutexServer::TYPE_NAMES),
                                      std::end(CVrpnMutexServer::TYPE_NAMES));
    CVrpnTestClient client;
    ASSERT_TRUE(client.Open(m_iPort, arrTypes));
    std::string strIndex;
    PutBE32(strIndex, 7);
    ASSERT_TRUE(client.SendMessage("vrpn_Mutex Request Mutex", strIndex));
    ASSERT_TRUE(client.WaitFor("vrpn_Mutex Grant_Request"));
    EXPECT_EQ(client.MessagesOf("vrpn_Mutex Grant_Request").front().strPayload, strIndex);
    ASSERT_TRUE(client.SendMessage("vrpn_Mutex Request Mutex", strIndex));
    ASSERT_TRUE(client.WaitFor("vrpn_Mutex Deny_Request"));
    EXPECT_EQ(client.MessagesOf("vrpn_Mutex Deny_Request").front().strPayload, strIndex);
    ASSERT_TRUE(client.SendMessage("vrpn_Mutex Release", ""));
    ASSERT_TRUE(client.WaitFor("vrpn_Mutex Release_Notification"));
    EXPECT_EQ(client.MessagesOf("vrpn_Mutex Release_Notification").front().strPayload, "");

    client.Forget();
    const std::string strRequest = "ABCDEFGH";
    ASSERT_TRUE(client.SendMessage("vrpn_Mutex Request Index", strRequest));
    ASSERT_TRUE(client.SendMessage("vrpn_Mutex Request Index", strRequest));
    ASSERT_TRUE(client.SendMessage("vrpn_Mutex Request Index", "short"));
    ASSERT_TRUE(client.SendMessage("vrpn_Mutex Request Mutex", strIndex));
    ASSERT_TRUE(client.WaitFor("vrpn_Mutex Grant_Request"));
    client.ReadFor(50);
    const auto arrInit = client.MessagesOf("vrpn_Mutex Initialize");
    ASSERT_EQ(arrInit.size(), 2u) << "a request shorter than 8 bytes is dropped";
    EXPECT_EQ(arrInit[0].strPayload.substr(0, 8), strRequest);
    EXPECT_EQ(GetBE32(arrInit[0].strPayload, 8), 0);
    EXPECT_EQ(GetBE32(arrInit[1].strPayload, 8), 1);
    EXPECT_EQ(client.MessagesOf("vrpn_Mutex Grant_Request").size(), 1u);

    // The holder's loss frees it for the next client.
    client.Close();
    ASSERT_TRUE(EventCame(VRPN_DROPPED_LAST_CONNECTION));
    CVrpnTestClient next;
    ASSERT_TRUE(next.Open(m_iPort, arrTypes));
    ASSERT_TRUE(next.SendMessage("vrpn_Mutex Request Mutex", strIndex));
    EXPECT_TRUE(next.WaitFor("vrpn_Mutex Grant_Request"));
}
