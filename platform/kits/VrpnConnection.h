#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/Types.h"

struct sockaddr_in;

// One message as a handler receives it: the local type and sender ids, the sender's time stamp
// and the payload (valid for the call only).
struct VrpnMessage_t
{
    int iType;
    int iSender;
    std::int32_t iSeconds;
    std::int32_t iMicroseconds;
    int iLength;
    const char* pBuffer;
};
// A handler's result is ignored; it may send but must not unregister other handlers.
using VrpnHandler = int (*)(void* pUserData, const VrpnMessage_t& message);

// A handler for every type, or for every sender.
inline constexpr int VRPN_ANY_TYPE = -1;
inline constexpr int VRPN_ANY_SENDER = -1;
// The sender of the connection's own events (got and dropped connections).
inline constexpr int VRPN_SYSTEM_SENDER = -2;
// The connection's own events, registered as type names before anything else.
inline constexpr char VRPN_GOT_FIRST_CONNECTION[] = "VRPN_Connection_Got_First_Connection";
inline constexpr char VRPN_GOT_CONNECTION[] = "VRPN_Connection_Got_Connection";
inline constexpr char VRPN_DROPPED_CONNECTION[] = "VRPN_Connection_Dropped_Connection";
inline constexpr char VRPN_DROPPED_LAST_CONNECTION[] = "VRPN_Connection_Dropped_Last_Connection";
// The wire's limits: a header's length (header and payload) and a described name.
inline constexpr int VRPN_HEADER_SIZE = 24;
inline constexpr int VRPN_MAX_MESSAGE_LENGTH = 64000;
inline constexpr int VRPN_MAX_NAME_LENGTH = 100;
inline constexpr int VRPN_COOKIE_SIZE = 24;
// The ids a client may describe: 0 to this bound less one.
inline constexpr int VRPN_MAX_REMOTE_IDS = 4096;
// The time a begun cookie or message may take to arrive whole before the peer is dropped.
inline constexpr DWORD VRPN_MESSAGE_BOUND_MS = 5000;
// The bound of a connection back to the sender of a UDP request.
inline constexpr DWORD VRPN_CONNECT_BOUND_MS = 1000;
// The bound of the look-up of the host a UDP request names.
inline constexpr DWORD VRPN_LOOKUP_BOUND_MS = 1000;
// The most bytes waiting for a client that does not read before it is dropped.
inline constexpr std::size_t VRPN_MAX_PENDING_BYTES = 64 * 1024 * 1024;

// A VRPN server connection: a TCP port on all interfaces serving one client at a time (a second
// is closed at once), and a UDP port of the same number on which a client may ask, with the text
// "<host> <port>" and its NUL, to be connected to; the host must be the datagram's sender, which
// alone is called back. The thread that calls Mainloop owns the
// sockets: every call of a connection comes from that one thread. Handlers hold the connection's
// user data as plain pointers, so neither the connection nor its users may move.
class CVrpnConnection
{
public:
    // Port 0 lets the system choose (GetPort then tells which).
    explicit CVrpnConnection(int iPort);
    ~CVrpnConnection();
    CVrpnConnection(const CVrpnConnection&) = delete;
    CVrpnConnection& operator=(const CVrpnConnection&) = delete;

    // The TCP port listens.
    bool IsWorking() const { return m_socketListen >= 0; }
    // A client has exchanged its cookie.
    bool IsConnected() const { return m_eState == STATE_CONNECTED; }
    int GetPort() const { return m_iPort; }

    // The local id of a name, registered in order on its first call; a name's second call gives
    // the same id. Every registered name is described to each client after the cookies.
    int RegisterSender(const char* pName);
    int RegisterMessageType(const char* pName);
    // The handler's id, for UnregisterHandler.
    int RegisterHandler(int iType, VrpnHandler pHandler, void* pUserData, int iSender = VRPN_ANY_SENDER);
    void UnregisterHandler(int iHandler);

    // A reliable message to the client: 0, or -1 without a client or for a bad length.
    int PackMessage(int iLength, std::int32_t iSeconds, std::int32_t iMicroseconds, int iType, int iSender,
                    const char* pBuffer);
    // One turn without waiting: a new client or request taken, the client's bytes read and their
    // messages dispatched, waiting bytes sent.
    void Mainloop();

    // Tests shorten the bound of a begun message.
    void SetMessageBound(DWORD dwMilliseconds) { m_dwMessageBound = dwMilliseconds; }
    // The current time as VRPN stamps messages.
    static void GetTime(std::int32_t* piSeconds, std::int32_t* piMicroseconds);

private:
    enum State_e
    {
        STATE_NONE,
        STATE_COOKIE,
        STATE_CONNECTED
    };
    struct Name_t
    {
        bool bSender;
        std::string strName;
    };
    struct Handler_t
    {
        int iId;
        int iType;
        int iSender;
        VrpnHandler pHandler;
        void* pUserData;
    };

    int RegisterName(std::vector<std::string>& names, bool bSender, const char* pName);
    void AcceptClients();
    void ReadRequests();
    // The TCP port of the request's sender, when the host it names is the sender.
    void ConnectTo(const std::string& strHost, int iPort, const sockaddr_in& sender);
    void TakeClient(int socket);
    void DropClient(const char* pReason);
    void ReadClient();
    // The complete units in the input taken; false when the client was dropped.
    bool ProcessInput();
    bool HandleMessage(int iType, int iSender, std::int32_t iSeconds, std::int32_t iMicroseconds,
                       const char* pPayload, int iLength);
    bool HandleDescription(bool bSender, int iRemoteId, const char* pPayload, int iLength);
    void Dispatch(const VrpnMessage_t& message);
    void DispatchEvent(int iType);
    void Queue(int iLength, std::int32_t iSeconds, std::int32_t iMicroseconds, int iType, int iSender,
               const char* pBuffer);
    void Flush();

    int m_iPort = 0;
    int m_socketListen = -1;
    int m_socketUdp = -1;
    int m_socketClient = -1;
    State_e m_eState = STATE_NONE;
    std::vector<Name_t> m_names;
    std::vector<std::string> m_senders;
    std::vector<std::string> m_types;
    // The client's ids to local ones, -1 while undescribed, -2 for a name this side lacks.
    std::vector<int> m_remoteSenders;
    std::vector<int> m_remoteTypes;
    std::vector<Handler_t> m_handlers;
    int m_iNextHandler = 1;
    int m_iDispatching = 0;
    std::string m_input;
    std::string m_output;
    std::size_t m_iOutputSent = 0;
    // When the unit now arriving began; 0 while nothing is owed.
    ULONGLONG m_ulBegun = 0;
    DWORD m_dwMessageBound = VRPN_MESSAGE_BOUND_MS;
    int m_iGotFirst = -1;
    int m_iGot = -1;
    int m_iDropped = -1;
    int m_iDroppedLast = -1;
};
