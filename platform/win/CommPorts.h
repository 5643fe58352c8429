#pragma once

#include "platform/win/KernelObject.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

// Serial ports over the system's terminal devices. A port is opened exclusively (no other open of
// the device succeeds, root's included), raw: 8 data bits, no parity, one stop bit, no echo, no
// line-end translation, modem lines ignored (CLOCAL); DTR and RTS stay as the driver has them.
// Reads never wait; writes wait for room within a bound. A port whose line hangs up is lost: one
// log line, and every later call on it fails at once.

inline constexpr BYTE NOPARITY = 0;
inline constexpr BYTE ODDPARITY = 1;
inline constexpr BYTE EVENPARITY = 2;
inline constexpr BYTE ONESTOPBIT = 0;
inline constexpr BYTE TWOSTOPBITS = 2;

inline constexpr DWORD CBR_1200 = 1200;
inline constexpr DWORD CBR_2400 = 2400;
inline constexpr DWORD CBR_4800 = 4800;
inline constexpr DWORD CBR_9600 = 9600;
inline constexpr DWORD CBR_19200 = 19200;
inline constexpr DWORD CBR_38400 = 38400;
inline constexpr DWORD CBR_57600 = 57600;
inline constexpr DWORD CBR_115200 = 115200;

// The line settings that the program reads and writes; BaudRate 0 stands for a speed other than
// the seven above.
struct DCB
{
    DWORD BaudRate = 0;
    BYTE ByteSize = 8;
    BYTE Parity = NOPARITY;
    BYTE StopBits = ONESTOPBIT;
    // Output waits for CTS.
    BOOL fOutxCtsFlow = FALSE;
    // Never on for a terminal device; kept so that callers can clear them as they were written to.
    BOOL fOutxDsrFlow = FALSE;
    BOOL fDsrSensitivity = FALSE;
};
using LPDCB = DCB*;

struct COMSTAT
{
    // Bytes received and not read yet.
    DWORD cbInQue = 0;
    DWORD cbOutQue = 0;
};
using LPCOMSTAT = COMSTAT*;

// True for a path that names a character device (links followed).
BOOL IsCharacterDevicePath(LPCSTR path);
// The port on a character device, exclusive and raw; null (last error set) when the path is no
// terminal device, does not exist, or another open holds it.
HANDLE OpenCommPort(LPCSTR devicePath);
BOOL GetCommState(HANDLE port, LPDCB dcb);
// Only 8 data bits, no parity, one stop bit and the eight speeds; FALSE and nothing changed for
// anything else. fOutxDsrFlow and fDsrSensitivity must be off.
BOOL SetCommState(HANDLE port, const DCB* dcb);
// Fills the count of received bytes; errors is always set to 0. FALSE for a lost port.
BOOL ClearCommError(HANDLE port, DWORD* errors, LPCOMSTAT stat);
// Writes every byte or fails: waits for room at most the time the bytes take at the line's speed
// plus one second. written (when given) gets the bytes that went out.
BOOL WriteCommPort(HANDLE port, LPCVOID bytes, DWORD count, DWORD* written);
// What has arrived, at most count bytes, without waiting; read gets 0 when nothing had come.
BOOL ReadCommPort(HANDLE port, LPVOID bytes, DWORD count, DWORD* read);
// A port whose line hung up; also TRUE for a handle that is no open port.
BOOL IsCommPortLost(HANDLE port);

// The path with every link resolved; the path itself when it cannot be resolved.
CString ResolveDevicePath(LPCSTR path);
