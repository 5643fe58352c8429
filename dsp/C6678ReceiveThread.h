#pragma once

#include "foundation/CommonThread.h"
#include "platform/win/Sockets.h"

class CC6678;

// One of the networked board's receiving workers: waits for its socket to become readable
// (bounded, and woken when it is told to end) and reads one message at a time. A connection that
// closed marks the board lost; the worker then only waits to be stopped.
class CC6678ReceiveThread : public CCommonThread
{
public:
    CC6678ReceiveThread(const CString& name, CC6678* pBoard, int iSocket);

    void AskToEnd() override;

protected:
    // Reads one message; false when the connection closed or failed.
    virtual bool ReadMessage() = 0;
    // Whether the socket is to be read now; a worker whose board asks for nothing leaves it.
    virtual bool IsWanted() const { return true; }

    CC6678* m_pBoard;
    int m_iSocket;

private:
    static UINT Run(CCommonThread* pThread);

    CSocketWakeup m_wakeup;
};
