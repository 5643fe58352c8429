#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/win/Types.h"

// The port a VRPN server listens on unless told otherwise.
inline constexpr int VRPN_DEFAULT_PORT = 39684;
inline constexpr char VRPN_GOT_FIRST_CONNECTION[] = "VRPN_Connection_Got_First_Connection";
inline constexpr char VRPN_GOT_CONNECTION[] = "VRPN_Connection_Got_Connection";
inline constexpr char VRPN_DROPPED_CONNECTION[] = "VRPN_Connection_Dropped_Connection";
inline constexpr char VRPN_DROPPED_LAST_CONNECTION[] = "VRPN_Connection_Dropped_Last_Connection";
// The cookie each side sends first; a peer's must begin with VRPN_COOKIE_PREFIX.
inline constexpr char VRPN_COOKIE[] = "vrpn: ver. 07.35  0";
inline constexpr std::size_t VRPN_COOKIE_SIZE = 24;
inline constexpr char VRPN_COOKIE_PREFIX[] = "vrpn: ver. 07.";
inline constexpr std::size_t VRPN_HEADER_SIZE = 24;
// A header announcing more closes the connection: no payload of the protocol comes near it.
inline constexpr std::int32_t VRPN_MAX_MESSAGE_LENGTH = 64000;
inline constexpr std::size_t VRPN_MAX_NAME_LENGTH = 100;
// A cookie or a message begun must be complete within this, else the connection is closed.
inline constexpr DWORD VRPN_MESSAGE_BOUND_MS = 5000;
// How long the server tries to reach a client that asked by UDP to be called back.
inline constexpr int VRPN_CALLBACK_CONNECT_BOUND_MS = 1000;
inline constexpr std::int32_t VRPN_ANY_SENDER = -1;

// The message types of the wire's own traffic.
enum eVrpnControlType : std::int32_t
{
    VRPN_SENDER_DESCRIPTION = -1,
    VRPN_TYPE_DESCRIPTION = -2,
    VRPN_UDP_DESCRIPTION = -3,
    VRPN_LOG_DESCRIPTION = -4,
    VRPN_DISCONNECT_MESSAGE = -5,
};

// One received message as its handlers see it, with the local ids of its type and sender.
struct VrpnMessage_t
{
    std::int32_t iType;
    std::int32_t iSender;
    std::int32_t iSeconds;
    std::int32_t iMicroseconds;
    std::int32_t iLength;
    const char* pBuffer;
};
// A handler's result is ignored; it is kept to answer as the protocol's handlers do.
using VrpnHandler = std::function<int(const VrpnMessage_t&)>;

// The server side of a VRPN connection: TCP on one port of all interfaces, one client at a time (a
// second is closed at once), a client's UDP request to be called back, the cookies, the sender and
// type registry with the descriptions of both sides, and handlers per type. The four connection
// events are local messages dispatched to the handlers of their names. Everything happens in
// Mainloop, on one thread: the connection is not shared.
class CVrpnConnection
{
public:
    // Listens on the port (0: the system chooses) of all interfaces; DoingOkay tells whether it could.
    explicit CVrpnConnection(int iPort = VRPN_DEFAULT_PORT);
    ~CVrpnConnection();
    CVrpnConnection(const CVrpnConnection&) = delete;
    CVrpnConnection& operator=(const CVrpnConnection&) = delete;

    BOOL DoingOkay() const { return m_socketListen >= 0; }
    // A client has exchanged cookies and is still there.
    BOOL Connected() const { return m_socketClient >= 0 && m_bCookieReceived; }
    int GetListeningPort() const { return m_iListeningPort; }

    // The id of the name, registered at its first use and then described to the client (at once
    // when one is connected, else after the next cookies).
    std::int32_t RegisterSender(const char* pszName);
    std::int32_t RegisterMessageType(const char* pszName);
    // The local id of a registered type name, -1 when none.
    std::int32_t FindMessageType(const char* pszName) const;
    // Handlers of one type, or of every type with bAnyType; iSender VRPN_ANY_SENDER or a local id.
    // The result identifies the handler for UnregisterHandler.
    int RegisterHandler(std::int32_t iType, VrpnHandler handler, std::int32_t iSender = VRPN_ANY_SENDER);
    int RegisterAnyTypeHandler(VrpnHandler handler);
    void UnregisterHandler(int iHandler);

    // Sends one message reliably (TCP); 0 when sent, -1 without a client or when the client cannot
    // take it within the bound (the connection is then dropped).
    int PackMessage(std::int32_t iLength, std::int32_t iSeconds, std::int32_t iMicroseconds,
                    std::int32_t iType, std::int32_t iSender, const char* pBuffer);
    // The same with the current time.
    int PackMessageNow(std::int32_t iLength, std::int32_t iType, std::int32_t iSender, const char* pBuffer);

    // One turn without waiting: takes a client or a UDP request, reads and dispatches what has come.
    void Mainloop();
    // Closes the client as if it had left.
    void DropConnection();

private:
    struct Name_t
    {
        bool bSender;
        std::int32_t iId;
        std::string strName;
    };
    struct Handler_t
    {
        int iId;
        std::int32_t iType;
        bool bAnyType;
        std::int32_t iSender;
        VrpnHandler handler;
    };

    std::int32_t Register(bool bSender, const char* pszName);
    void AcceptClients();
    void ServeUdpRequest();
    void TakeClient(int socketClient);
    bool SendBytes(const char* pBytes, std::size_t nBytes);
    bool SendDescription(const Name_t& name);
    void ReadClient();
    // FALSE when the connection had to be closed.
    BOOL HandleMessage(std::int32_t iType, std::int32_t iSender, std::int32_t iSeconds,
                       std::int32_t iMicroseconds, const char* pPayload, std::int32_t iLength);
    void DispatchLocal(const char* pszName);
    void Dispatch(const VrpnMessage_t& message);
    void CloseClient(const char* pszReason);

    int m_socketListen = -1;
    int m_socketUdp = -1;
    int m_socketClient = -1;
    int m_iListeningPort = 0;
    bool m_bCookieReceived = false;
    bool m_bEverConnected = false;
    // Bytes received and not yet handled, and when the first of them came.
    std::vector<char> m_input;
    ULONGLONG m_ulPendingSince = 0;
    std::vector<Name_t> m_arrNames;
    std::int32_t m_iNextSender = 0;
    std::int32_t m_iNextType = 0;
    // The client's ids, mapped to local ids (-1: described but not known here).
    std::vector<std::pair<std::int32_t, std::int32_t>> m_arrPeerSenders;
    std::vector<std::pair<std::int32_t, std::int32_t>> m_arrPeerTypes;
    std::vector<Handler_t> m_arrHandlers;
    int m_iNextHandler = 1;
};
