#pragma once

#include "dsp/C6678Firmware.h"
#include "platform/win/String.h"

// Where the networked board and its firmware server meet: the board's fixed address on its
// private segment, the host's own address there (the firmware server binds it), and the ports.
struct C6678Network_t
{
    CString strBoardAddress;
    CString strHostAddress;
    int tiBoardPorts[C6678_SOCKETS] = {};
    int iControlPort = C6678_CONTROL_PORT;
    // 0 lets the system choose (CTFTPThread::GetBoundPort tells which).
    int iTFTPPort = C6678_TFTP_PORT;
    // The bound of every receive from the board and of its connections' set-up.
    DWORD dwReceiveBoundMs = 30000;
    int iConnectTimeoutSeconds = 6;
    // The boot's waits: after a reset, for the program's transfer, and for the program to settle
    // before the connections are made.
    DWORD dwResetPauseMs = 10000;
    DWORD dwProgramTransferMs = 30000;
    DWORD dwSettlePauseMs = 2000;
};

// The keys "Board address" and "Host address" of "C6678 Settings", the fixed addresses where the
// settings have none, and the board's ports; a network installed for tests replaces them all.
C6678Network_t GetC6678Network();
// Null gives the settings back. Tests put every board and server of the process on 127.0.0.1.
void SetC6678NetworkForTests(const C6678Network_t* pNetwork);
