#pragma once

#include "platform/win/String.h"

class CTFTPThread;

// What the networked board asks of the owner of its firmware server, the application: the
// server, its end once the board runs its program, a new one when the board object goes, and the
// digest of the program file. Registered by the owner while it lives (null afterwards); without
// one there is no server, which the board reports as it opens.
struct FirmwareServerHost_t
{
    CTFTPThread* (*pfnGetServer)() = nullptr;
    void (*pfnStopServer)() = nullptr;
    void (*pfnStartServer)() = nullptr;
    // 32 upper-case hexadecimal digits, empty when the program file could not be read.
    CString (*pfnGetFirmwareDigest)() = nullptr;
};

void SetFirmwareServerHost(const FirmwareServerHost_t* pHost);
CTFTPThread* GetFirmwareServer();
void StopFirmwareServer();
void StartFirmwareServer();
CString GetFirmwareDigest();
