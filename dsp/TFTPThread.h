#pragma once

#include <atomic>
#include <map>
#include <memory>

#include "foundation/CommonThread.h"
#include "platform/win/Sockets.h"
#include "platform/win/Types.h"

struct TFTPTransfer_t;

// The firmware server of the networked DSP board, the worker "C6678 TFTP": a TFTP server of read
// requests for the one program file, from the board's address only, without options or error
// packets. It also tells the board's driver whether the boot loader asked lately and whether a
// transfer ended. The application makes and starts it; the faces tell it whether its socket is
// wanted, the driver whether a request is served or only noted.
class CTFTPThread : public CCommonThread
{
public:
    CTFTPThread();
    ~CTFTPThread() override;

    // True while the acquisition or lithography face is shown.
    void SetEnabled(bool bEnabled) { m_bEnabled = bEnabled; }
    bool IsEnabled() const { return m_bEnabled; }
    void SetServing(bool bServing) { m_bServing = bServing; }
    void SetTransferDone(bool bDone) { m_bTransferDone = bDone; }
    bool IsTransferDone() const { return m_bTransferDone; }
    // The system's code of the last failed socket creation or bind (WSAEADDRINUSE when another
    // server holds the port); 0 after a bind.
    int GetLastSocketError() const { return m_iLastSocketError; }
    // The port the socket is bound to; 0 while it is closed.
    int GetBoundPort() const { return m_iBoundPort; }

    // Waits until the server has run 1001 ms, then TRUE when the boot loader asked for the program
    // within the last 10 s; otherwise FALSE with the last socket error in *piError.
    bool WaitForBootRequest(int* piError);
    // Milliseconds since the boot loader last asked for the program; -1 when it never did.
    int GetMsSinceLastRequest() const;

    void AskToEnd() override;
    DWORD GetWayOutBound() const override { return 0; }

private:
    static UINT Run(CCommonThread* pThread);
    bool OpenSocket();
    void CloseSocket();
    void OnDatagram(int iBytes, const sockaddr_in& sender);
    // 0 when the request is taken: the first block is on its way.
    int StartReadRequest(TFTPTransfer_t& transfer, int iBytes, const sockaddr_in& sender);
    void SendNextBlock(TFTPTransfer_t& transfer);
    bool FillBlock(TFTPTransfer_t& transfer, int iBuffer, WORD wBlock);
    void CloseTransfer(TFTPTransfer_t& transfer);
    void ScanTimeouts();

    std::atomic<bool> m_bEnabled{true};
    std::atomic<bool> m_bServing{false};
    std::atomic<bool> m_bTransferDone{false};
    std::atomic<int> m_iLastSocketError{0};
    std::atomic<int> m_iBoundPort{0};
    const ULONGLONG m_ulStartClock;
    // Milliseconds of the clock; -1 until the boot loader asked.
    std::atomic<long long> m_llLastRequestClock{-1};
    SOCKET m_socket = INVALID_SOCKET;
    std::unique_ptr<char[]> m_pReceiveBuffer;
    // The transfers by client key, and the time-out list: deadline, client key.
    std::map<CString, std::unique_ptr<TFTPTransfer_t>> m_mapTransfers;
    std::multimap<ULONGLONG, CString> m_mapDeadlines;
    // Raised by AskToEnd, so that the worker ends without waiting out its pass.
    CSocketWakeup m_wakeup;
};
