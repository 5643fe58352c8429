#include <gtest/gtest.h>

#include <string>

#include "common/ProcessLogTest.h"
#include "foundation/SocketHelpers.h"
#include "platform/win/Sockets.h"

namespace
{
constexpr char LOOPBACK[] = "127.0.0.1";

// A TCP socket bound to a free port of the loopback address; listening only when asked.
class LoopbackPort
{
public:
    explicit LoopbackPort(int backlog = -1)
    {
        m_socket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        socklen_t size = sizeof address;
        if (bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &size) != 0 ||
            (backlog >= 0 && listen(m_socket, backlog) != 0))
            return;
        m_port = ntohs(address.sin_port);
    }
    ~LoopbackPort() { closesocket(m_socket); }
    LoopbackPort(const LoopbackPort&) = delete;
    LoopbackPort& operator=(const LoopbackPort&) = delete;

    int Port() const { return m_port; }
    SOCKET Accept() const { return accept(m_socket, nullptr, nullptr); }

private:
    SOCKET m_socket = INVALID_SOCKET;
    int m_port = 0;
};

class SocketHelpersTest : public ProcessLogTest
{
protected:
    void SetUp() override
    {
        ProcessLogTest::SetUp();
        WSADATA data;
        ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
    }
    void TearDown() override
    {
        WSACleanup();
        ProcessLogTest::TearDown();
    }

    static CString Line(const char* format, const char* address, int port)
    {
        CString line;
        line.Format(format, address, port);
        return line;
    }
};
} // namespace

TEST_F(SocketHelpersTest, ConnectsToAListenerBlockingOrWithinTheTimeOut)
{
    LoopbackPort listener(4);
    ASSERT_NE(listener.Port(), 0);
    for (const int timeoutSeconds : {0, 2})
    {
        SOCKET client = INVALID_SOCKET;
        ASSERT_EQ(ConnectSocket(&client, listener.Port(), LOOPBACK, timeoutSeconds), 0) << timeoutSeconds;
        ASSERT_NE(client, INVALID_SOCKET);
        SOCKET server = listener.Accept();
        ASSERT_NE(server, INVALID_SOCKET);
        // The connected socket is blocking again: it waits for the whole reply.
        ASSERT_EQ(send(server, "reply", 5, 0), 5);
        char buffer[5] = {};
        EXPECT_EQ(ReceiveAll(client, buffer, 5), 5);
        EXPECT_EQ(std::string(buffer, 5), "reply");
        closesocket(server);
        closesocket(client);
    }
}

TEST_F(SocketHelpersTest, RefusedConnectionFailsAndClosesTheSocket)
{
    // Bound but not listening: the peer refuses.
    LoopbackPort closed;
    ASSERT_NE(closed.Port(), 0);
    SOCKET client = 5;
    EXPECT_EQ(ConnectSocket(&client, closed.Port(), LOOPBACK, 0), -1);
    EXPECT_EQ(client, INVALID_SOCKET);
    EXPECT_TRUE(LogContains(Line("[ConnectSocket] Cannot connect (1) to %s:%d\n", LOOPBACK, closed.Port())));

    client = 5;
    EXPECT_EQ(ConnectSocket(&client, closed.Port(), LOOPBACK, 1), -1);
    EXPECT_EQ(client, INVALID_SOCKET);
}

TEST_F(SocketHelpersTest, ConnectionThatDoesNotCompleteTimesOut)
{
    // A listener that accepts nobody drops new connections once its queue is full.
    LoopbackPort listener(0);
    ASSERT_NE(listener.Port(), 0);
    SOCKET queued[8];
    int connected = 0;
    int result = 0;
    while (connected < 8 && (result = ConnectSocket(&queued[connected], listener.Port(), LOOPBACK, 1)) == 0)
        ++connected;
    EXPECT_EQ(result, -1);
    EXPECT_LT(connected, 8);
    EXPECT_EQ(queued[connected < 8 ? connected : 7], INVALID_SOCKET);
    for (int i = 0; i < connected; ++i)
        closesocket(queued[i]);
}

TEST_F(SocketHelpersTest, AddressWithoutFourFieldsIsNoPeer)
{
    LoopbackPort listener(4);
    ASSERT_NE(listener.Port(), 0);
    for (const char* address : {"127.0.1", "localhost", ""})
    {
        SOCKET client = INVALID_SOCKET;
        EXPECT_EQ(ConnectSocket(&client, listener.Port(), address, 0), -1) << address;
        EXPECT_EQ(client, INVALID_SOCKET);
        EXPECT_TRUE(
            LogContains(Line("[ConnectSocket] Cannot connect (1) to %s:%d\n", address, listener.Port())));
        EXPECT_EQ(ConnectSocket(&client, listener.Port(), address, 1), -1) << address;
        EXPECT_TRUE(
            LogContains(Line("[ConnectSocket] Cannot connect (2) to %s:%d\n", address, listener.Port())));
    }
}

TEST_F(SocketHelpersTest, PortIsSixteenBitsAndNullArgumentsTouchNothing)
{
    SOCKET client = INVALID_SOCKET;
    EXPECT_EQ(ConnectSocket(&client, 70000, "1.2.3", 0), -1);
    EXPECT_TRUE(LogContains("[ConnectSocket] Cannot connect (1) to 1.2.3:4464\n"));

    client = 42;
    EXPECT_EQ(ConnectSocket(&client, 80, nullptr, 0), -1);
    EXPECT_EQ(client, 42);
    EXPECT_EQ(ConnectSocket(nullptr, 80, LOOPBACK, 0), -1);
}

TEST_F(SocketHelpersTest, ReceiveAllWantsEveryByte)
{
    LoopbackPort listener(4);
    ASSERT_NE(listener.Port(), 0);
    SOCKET client = INVALID_SOCKET;
    ASSERT_EQ(ConnectSocket(&client, listener.Port(), LOOPBACK, 0), 0);
    SOCKET server = listener.Accept();
    ASSERT_NE(server, INVALID_SOCKET);

    char buffer[8] = {};
    EXPECT_EQ(ReceiveAll(client, buffer, 0), 0);
    EXPECT_EQ(ReceiveAll(client, buffer, -3), 0);

    ASSERT_EQ(send(server, "ab", 2, 0), 2);
    ASSERT_EQ(send(server, "cd", 2, 0), 2);
    EXPECT_EQ(ReceiveAll(client, buffer, 4), 4);
    EXPECT_EQ(std::string(buffer, 4), "abcd");

    // A peer that closes after half of the bytes gives 0, not the half; the half stays in the buffer.
    ASSERT_EQ(send(server, "efgh", 4, 0), 4);
    closesocket(server);
    EXPECT_EQ(ReceiveAll(client, buffer, 8), 0);
    EXPECT_EQ(std::string(buffer, 4), "efgh");
    closesocket(client);

    EXPECT_EQ(ReceiveAll(INVALID_SOCKET, buffer, 4), SOCKET_ERROR);
}
