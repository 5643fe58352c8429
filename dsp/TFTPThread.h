#pragma once

#include <atomic>

#include "foundation/CommonThread.h"
#include "platform/win/Types.h"

// The firmware server of the networked DSP board, the worker "C6678 TFTP". The application makes
// and starts it at start-up and ends it at exit; the faces tell it whether the board's boot
// loader is to be answered. The serving of the requests belongs to the board's driver; until it is
// part of the program the worker only waits to be stopped.
class CTFTPThread : public CCommonThread
{
public:
    CTFTPThread();
    ~CTFTPThread() override;

    // True while the acquisition or lithography face is shown.
    void SetEnabled(bool bEnabled) { m_bEnabled = bEnabled; }
    bool IsEnabled() const { return m_bEnabled; }
    // Milliseconds since the boot loader last asked for the program; -1 when it never did.
    int GetMsSinceLastRequest() const { return -1; }

    void AskToEnd() override;

private:
    static UINT Run(CCommonThread* pThread);

    std::atomic<bool> m_bEnabled{true};
    // Set by AskToEnd, so that the worker ends without waiting out its pass.
    HANDLE m_hStop = nullptr;
};
