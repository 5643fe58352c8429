#include "dsp/C6678Presence.h"

#include <cstring>

#include "dsp/C6678Network.h"
#include "dsp/FirmwareServerHost.h"
#include "dsp/TFTPThread.h"
#include "foundation/Logger.h"
#include "foundation/SocketHelpers.h"

namespace
{
// Opens a connection to the control service; INVALID_SOCKET when the board does not take it.
SOCKET ConnectControlService(const C6678Network_t& network)
{
    SOCKET socket = INVALID_SOCKET;
    if (ConnectSocket(&socket, network.iControlPort, network.strBoardAddress,
                      network.iConnectTimeoutSeconds) != 0)
        return INVALID_SOCKET;
    return socket;
}

bool SendAll(SOCKET socket, const void* pBytes, int iLength)
{
    return send(socket, pBytes, static_cast<std::size_t>(iLength), MSG_NOSIGNAL) == iLength;
}
} // namespace

bool SendC6678ResetCommand()
{
    const C6678Network_t network = GetC6678Network();
    const SOCKET socket = ConnectControlService(network);
    if (socket == INVALID_SOCKET)
        return false;
    LogMessage("[C6678] Sending RESET\n");
    const DWORD tdwRequest[2] = {C6678_GUARD_WORD, C6678_RESET_WORD};
    const bool bSent = SendAll(socket, tdwRequest, sizeof(tdwRequest));
    closesocket(socket);
    return bSent;
}

bool QueryC6678BootState(int* piState, const CString& digest)
{
    const C6678Network_t network = GetC6678Network();
    const SOCKET socket = ConnectControlService(network);
    if (socket == INVALID_SOCKET)
        return false;
    char tcRequest[C6678_BOOT_STATE_REQUEST_BYTES];
    const DWORD tdwHead[2] = {C6678_GUARD_WORD, static_cast<DWORD>(C6678_BOOT_STATE_COMMAND)};
    std::memcpy(tcRequest, tdwHead, sizeof(tdwHead));
    std::memset(tcRequest + sizeof(tdwHead), '0', C6678_DIGEST_CHARACTERS);
    if (digest.GetLength() == C6678_DIGEST_CHARACTERS)
        std::memcpy(tcRequest + sizeof(tdwHead), static_cast<const char*>(digest), C6678_DIGEST_CHARACTERS);
    DWORD tdwReply[2] = {};
    const bool bAnswered =
        SendAll(socket, tcRequest, sizeof(tcRequest)) &&
        ReceiveAllWithin(socket, reinterpret_cast<char*>(tdwReply), sizeof(tdwReply),
                         static_cast<int>(network.dwReceiveBoundMs)) == static_cast<int>(sizeof(tdwReply));
    closesocket(socket);
    const int iState = static_cast<int>(tdwReply[1]);
    if (!bAnswered || tdwReply[0] != C6678_REPLY_TAG || iState < C6678_BOOT_RUNNING ||
        iState > C6678_BOOT_LAST)
        return false;
    if (piState)
        *piState = iState;
    return true;
}

int GetC6678BootState(int* piState)
{
    CTFTPThread* pServer = GetFirmwareServer();
    if (!piState || !pServer)
        return 0;
    if (QueryC6678BootState(piState, GetFirmwareDigest()))
        return 0;
    int iError = 0;
    if (pServer->WaitForBootRequest(&iError))
    {
        *piState = C6678_BOOT_LOADER;
        return 0;
    }
    *piState = C6678_BOOT_NONE;
    return iError;
}

int DetectC6678Board(BOOL* pbFound)
{
    int iState = C6678_BOOT_NONE;
    const int iError = GetC6678BootState(&iState);
    if (pbFound)
        *pbFound = iState != C6678_BOOT_NONE ? TRUE : FALSE;
    return iError;
}
