#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/SlowHostResolver.h"
#include "common/VrpnTestClient.h"
#include "platform/kits/VrpnConnection.h"
#include "platform/kits/VrpnMutexServer.h"
#include "platform/kits/VrpnReader.h"
#include "platform/kits/VrpnWriter.h"

namespace
{
std::string Hex(const std::string& bytes)
{
    static const char DIGITS[] = "0123456789ABCDEF";
    std::string text;
    for (unsigned char byte : bytes)
    {
        text += DIGITS[byte >> 4];
        text += DIGITS[byte & 15];
    }
    return text;
}

// A server connection on a free port with a sender, two types and a handler that records what it
// hears; its main loop runs whenever the client waits.
class VrpnConnectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pConnection = std::make_unique<CVrpnConnection>(0);
        ASSERT_TRUE(m_pConnection->IsWorking());
        m_iSender = m_pConnection->RegisterSender("dev");
        m_iPing = m_pConnection->RegisterMessageType("ping");
        m_iPong = m_pConnection->RegisterMessageType("pong");
        m_tiHandlers.push_back(m_pConnection->RegisterHandler(VRPN_ANY_TYPE, Record, this));
        m_pConnection->SetMessageBound(300);
        m_client.SetIdle([this] { m_pConnection->Mainloop(); });
    }
    void TearDown() override
    {
        for (int iHandler : m_tiHandlers)
            m_pConnection->UnregisterHandler(iHandler);
    }
    static int Record(void* pUserData, const VrpnMessage_t& message)
    {
        auto* pThis = static_cast<VrpnConnectionTest*>(pUserData);
        pThis->m_heard.push_back({message.iType, std::string(message.pBuffer ? message.pBuffer : "",
                                                             static_cast<std::size_t>(message.iLength))});
        return 0;
    }
    bool Heard(int iType) const
    {
        for (const auto& entry : m_heard)
            if (entry.first == iType)
                return true;
        return false;
    }
    // A client that has the server's descriptions.
    void ConnectClient()
    {
        ASSERT_TRUE(m_client.Connect(m_pConnection->GetPort()));
        ASSERT_TRUE(m_client.WaitUntil([this] { return m_client.DescribedNames().size() >= 7; }));
        ASSERT_TRUE(m_pConnection->IsConnected());
    }
    // The server's main loop run until the condition holds, within the client's bound.
    template <class TCondition> bool ServedUntil(TCondition condition)
    {
        const ULONGLONG ulEnd = GetTickCount64() + VRPN_CLIENT_BOUND_MS;
        while (!condition())
        {
            if (GetTickCount64() >= ulEnd)
                return false;
            m_pConnection->Mainloop();
            poll(nullptr, 0, 1);
        }
        return true;
    }
    // The server still takes a client that speaks properly.
    void ExpectStillServing()
    {
        m_client.Close();
        m_heard.clear();
        ConnectClient();
        ASSERT_TRUE(m_client.Send("ping", "x", "dev"));
        EXPECT_TRUE(m_client.WaitUntil([this] { return Heard(m_iPing); }));
    }

    std::unique_ptr<CVrpnConnection> m_pConnection;
    int m_iSender = -1;
    int m_iPing = -1;
    int m_iPong = -1;
    std::vector<int> m_tiHandlers;
    std::vector<std::pair<int, std::string>> m_heard;
    CVrpnTestClient m_client;
};
} // namespace

TEST(VrpnPayloadTest, NumbersTravelBigEndianAndReadsPastTheEndFail)
{
    CVrpnWriter writer;
    writer.Float32(1.0f);
    writer.Int32(-2);
    writer.Int16(258);
    writer.FixedText("abc", 6);
    EXPECT_EQ(Hex(writer.GetBytes()), "3F800000FFFFFFFE0102616263000000");

    CVrpnReader reader(writer.GetBytes().data(), writer.GetLength());
    EXPECT_EQ(reader.Float32(), 1.0f);
    EXPECT_EQ(reader.Int32(), -2);
    EXPECT_EQ(reader.Int16(), 258);
    EXPECT_EQ(reader.FixedText(6), "abc");
    EXPECT_TRUE(reader.IsOk());
    reader.Int32();
    EXPECT_FALSE(reader.IsOk());

    CVrpnWriter nan;
    nan.Int32(0x7FC00000);
    CVrpnReader nanReader(nan.GetBytes().data(), nan.GetLength());
    nanReader.Float32();
    EXPECT_FALSE(nanReader.IsOk());
}

TEST_F(VrpnConnectionTest, TheServerSendsItsCookieAndDescribesItsNamesInOrderThenAnnouncesTheClient)
{
    ConnectClient();
    std::string expected = "vrpn: ver. 07.35  0";
    expected.resize(24, '\0');
    EXPECT_EQ(m_client.ServerCookie(), expected);
    const std::vector<std::string> names = {VRPN_GOT_FIRST_CONNECTION,
                                            VRPN_GOT_CONNECTION,
                                            VRPN_DROPPED_CONNECTION,
                                            VRPN_DROPPED_LAST_CONNECTION,
                                            "dev",
                                            "ping",
                                            "pong"};
    EXPECT_EQ(m_client.DescribedNames(), names);
    EXPECT_TRUE(Heard(m_pConnection->RegisterMessageType(VRPN_GOT_FIRST_CONNECTION)));
    EXPECT_TRUE(Heard(m_pConnection->RegisterMessageType(VRPN_GOT_CONNECTION)));

    // A payload of 5 bytes goes out padded to 8, its length field counting the header and 5.
    ASSERT_EQ(m_pConnection->PackMessage(5, 7, 8, m_iPong, m_iSender, "hello"), 0);
    ASSERT_TRUE(m_client.WaitForType("pong"));
    const VrpnReceived_t pong = m_client.Of("pong").front();
    EXPECT_EQ(pong.raw.size(), 32u);
    EXPECT_EQ(Hex(pong.raw.substr(0, 24)),
              "0000001D000000070000000800000000" + Hex(pong.raw.substr(16, 4)) + "00000000");
    EXPECT_EQ(pong.raw.substr(24), std::string("hello\0\0\0", 8));

    // The client's own ids reach the handlers as this side's.
    ASSERT_TRUE(m_client.Send("pong", "abc", "dev"));
    ASSERT_TRUE(m_client.WaitUntil([this] { return Heard(m_iPong); }));
    EXPECT_EQ(m_heard.back().second, "abc");
}

TEST_F(VrpnConnectionTest, ALostClientIsAnnouncedAndTheNextOneServed)
{
    ConnectClient();
    const int iDroppedLast = m_pConnection->RegisterMessageType(VRPN_DROPPED_LAST_CONNECTION);
    // The goodbye message, as a client's disconnection.
    ASSERT_TRUE(m_client.SendRaw(CVrpnTestClient::Frame(-5, 0, "")));
    EXPECT_TRUE(m_client.WaitForClose());
    EXPECT_TRUE(Heard(m_pConnection->RegisterMessageType(VRPN_DROPPED_CONNECTION)));
    EXPECT_TRUE(Heard(iDroppedLast));
    EXPECT_FALSE(m_pConnection->IsConnected());
    ExpectStillServing();
    m_heard.clear();
    m_client.Close();
    EXPECT_TRUE(ServedUntil([&] { return Heard(iDroppedLast); }));
}

TEST_F(VrpnConnectionTest, HostilePeersAreDroppedAndTheServerGoesOnListening)
{
    struct Case_t
    {
        const char* pName;
        std::string bytes;
    };
    std::string garbage(24, 'G');
    const std::vector<Case_t> cases = {
        {"a cookie that is not VRPN's", garbage},
        {"a header length of 1 GB", CVrpnTestClient::Cookie() + CVrpnTestClient::Frame(0, 0, "", 1 << 30)},
        {"a header length below the header",
         CVrpnTestClient::Cookie() + CVrpnTestClient::Frame(0, 0, "", 23)},
        {"a described name of 101 bytes",
         CVrpnTestClient::Cookie() +
             CVrpnTestClient::Frame(-2, 0, CVrpnTestClient::Description(std::string(101, 'n')))},
        {"half a message that never ends",
         CVrpnTestClient::Cookie() + CVrpnTestClient::Frame(0, 0, "abcdef").substr(0, 20)},
        {"a silent peer", ""},
    };
    for (const Case_t& entry : cases)
    {
        SCOPED_TRACE(entry.pName);
        ASSERT_TRUE(m_client.Connect(m_pConnection->GetPort(), false));
        ASSERT_TRUE(m_client.SendRaw(entry.bytes));
        EXPECT_TRUE(m_client.WaitForClose(5000));
        EXPECT_TRUE(m_pConnection->IsWorking());
        EXPECT_FALSE(Heard(m_iPing));
    }
    ExpectStillServing();
}

TEST_F(VrpnConnectionTest, MessagesOfUndescribedTypesOrSendersAreDroppedAndASecondClientIsClosedAtOnce)
{
    ConnectClient();
    // The type id 0 has not been described by this client.
    ASSERT_TRUE(m_client.SendRaw(CVrpnTestClient::Frame(0, m_client.SenderId("dev"), "x")));
    // A type described, but from a sender that was not.
    ASSERT_TRUE(m_client.SendRaw(CVrpnTestClient::Frame(m_client.TypeId("ping"), 7, "y")));
    ASSERT_TRUE(m_client.Send("pong", "z", "dev"));
    ASSERT_TRUE(m_client.WaitUntil([this] { return Heard(m_iPong); }));
    EXPECT_FALSE(Heard(m_iPing));

    CVrpnTestClient second;
    second.SetIdle([this] { m_pConnection->Mainloop(); });
    ASSERT_TRUE(second.Connect(m_pConnection->GetPort()));
    EXPECT_TRUE(second.WaitForClose());
    EXPECT_TRUE(second.ServerCookie().empty());
    ASSERT_TRUE(m_client.Send("ping", "still", "dev"));
    EXPECT_TRUE(m_client.WaitUntil([this] { return Heard(m_iPing); }));
}

TEST_F(VrpnConnectionTest, AUdpRequestConnectsBackToItsSenderAndOneNamingAnotherHostIsRefused)
{
    // A listener on another address of the loopback network, which a request names from 127.0.0.1.
    const int other = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(other, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK + 1);
    socklen_t size = sizeof address;
    ASSERT_EQ(bind(other, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(other, 1), 0);
    ASSERT_EQ(getsockname(other, reinterpret_cast<sockaddr*>(&address), &size), 0);
    CVrpnTestClient::SendRequest(m_pConnection->GetPort(),
                                 "127.0.0.2 " + std::to_string(ntohs(address.sin_port)));

    // The sender named by its address or by its name is called back; the request before it has
    // been read by then, and called nobody.
    for (const char* pszHost : {"127.0.0.1", "localhost"})
    {
        SCOPED_TRACE(pszHost);
        ASSERT_TRUE(m_client.ConnectByRequest(m_pConnection->GetPort(), pszHost));
        ASSERT_TRUE(m_client.WaitUntil([this] { return m_client.DescribedNames().size() >= 7; }));
        EXPECT_TRUE(m_pConnection->IsConnected());
        m_heard.clear();
        ASSERT_TRUE(m_client.Send("ping", "udp", "dev"));
        EXPECT_TRUE(m_client.WaitUntil([this] { return Heard(m_iPing); }));
        m_client.Close();
        ASSERT_TRUE(m_client.WaitUntil([this] { return !m_pConnection->IsConnected(); }));
    }
    pollfd entry{other, POLLIN, 0};
    EXPECT_EQ(poll(&entry, 1, 100), 0) << "the server connected to the host the request named";
    close(other);
}

TEST_F(VrpnConnectionTest, RequestsToAPortThatDoesNotAnswerHoldATurnForOneCallBackAtMost)
{
    // A port whose queue is full: a connection to it waits for its whole bound.
    const int full = socket(AF_INET, SOCK_STREAM, 0);
    const int queued = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(full, 0);
    ASSERT_GE(queued, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ASSERT_EQ(bind(full, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(full, 0), 0);
    ASSERT_EQ(getsockname(full, reinterpret_cast<sockaddr*>(&address), &size), 0);
    ASSERT_EQ(connect(queued, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const std::string request = "127.0.0.1 " + std::to_string(ntohs(address.sin_port));
    for (int i = 0; i < 4; ++i)
        CVrpnTestClient::SendRequest(m_pConnection->GetPort(), request);

    const ULONGLONG ulStart = GetTickCount64();
    m_pConnection->Mainloop();
    EXPECT_LT(GetTickCount64() - ulStart, 2500U) << "one turn called back more than once";
    EXPECT_FALSE(m_pConnection->IsConnected());
    // A client that comes meanwhile is served, and the requests left are then ignored.
    ConnectClient();
    EXPECT_TRUE(m_pConnection->IsConnected());
    close(queued);
    close(full);
}

TEST_F(VrpnConnectionTest, ARequestNamingAHostThatDoesNotResolveInTimeHoldsItsTurnForTheBoundOnly)
{
    CSlowHostResolver resolver;
    CVrpnTestClient::SendRequest(m_pConnection->GetPort(), "dead.invalid 4000");
    const ULONGLONG ulStart = GetTickCount64();
    m_pConnection->Mainloop();
    EXPECT_LT(GetTickCount64() - ulStart, VRPN_LOOKUP_BOUND_MS + 1500U) << "the turn waited for the resolver";
    EXPECT_EQ(CSlowHostResolver::GetCalls(), 1);
    EXPECT_FALSE(m_pConnection->IsConnected());
    // While that look-up still hangs, a request naming its sender by its address is called back.
    ASSERT_TRUE(m_client.ConnectByRequest(m_pConnection->GetPort(), "127.0.0.1"));
    ASSERT_TRUE(m_client.WaitUntil([this] { return m_client.DescribedNames().size() >= 7; }));
    EXPECT_TRUE(m_pConnection->IsConnected());
}

TEST_F(VrpnConnectionTest, TheMutexIsGrantedDeniedReleasedAndIndexed)
{
    CVrpnMutexServer mutex("dev", m_pConnection.get());
    ConnectClient();
    CVrpnWriter index;
    index.Int32(5);
    ASSERT_TRUE(m_client.Send("vrpn_Mutex Request Mutex", index.GetBytes(), "dev"));
    ASSERT_TRUE(m_client.WaitForType("vrpn_Mutex Grant_Request"));
    EXPECT_EQ(Hex(m_client.Of("vrpn_Mutex Grant_Request").front().payload), "00000005");
    EXPECT_TRUE(mutex.IsHeld());
    ASSERT_TRUE(m_client.Send("vrpn_Mutex Request Mutex", index.GetBytes(), "dev"));
    ASSERT_TRUE(m_client.WaitForType("vrpn_Mutex Deny_Request"));
    EXPECT_EQ(Hex(m_client.Of("vrpn_Mutex Deny_Request").front().payload), "00000005");
    ASSERT_TRUE(m_client.Send("vrpn_Mutex Release", "", "dev"));
    ASSERT_TRUE(m_client.WaitForType("vrpn_Mutex Release_Notification"));
    EXPECT_TRUE(m_client.Of("vrpn_Mutex Release_Notification").front().payload.empty());
    EXPECT_FALSE(mutex.IsHeld());

    ASSERT_TRUE(m_client.Send("vrpn_Mutex Request Index", "ABCDEFGH", "dev"));
    ASSERT_TRUE(m_client.Send("vrpn_Mutex Request Index", "abcdefgh", "dev"));
    ASSERT_TRUE(m_client.WaitForType("vrpn_Mutex Initialize", 2));
    EXPECT_EQ(m_client.Of("vrpn_Mutex Initialize")[0].payload, std::string("ABCDEFGH\0\0\0\0", 12));
    EXPECT_EQ(m_client.Of("vrpn_Mutex Initialize")[1].payload, std::string("abcdefgh\0\0\0\1", 12));
    // A request shorter than its index is dropped.
    ASSERT_TRUE(m_client.Send("vrpn_Mutex Request Mutex", "ab", "dev"));
    ASSERT_TRUE(m_client.Send("vrpn_Mutex Request Index", "short", "dev"));

    // The holder's loss frees it.
    ASSERT_TRUE(m_client.Send("vrpn_Mutex Request Mutex", index.GetBytes(), "dev"));
    ASSERT_TRUE(m_client.WaitForType("vrpn_Mutex Grant_Request", 2));
    EXPECT_EQ(m_client.Of("vrpn_Mutex Initialize").size(), 2u);
    m_client.Close();
    EXPECT_TRUE(ServedUntil([&] { return !mutex.IsHeld(); }));
}
