#include "devices/Serial.h"

#include <algorithm>

#include "platform/win/CommPorts.h"
#include "platform/win/KernelObject.h"
#include "platform/win/Time.h"

CSerial::~CSerial()
{
    Close();
}

bool CSerial::Open(const CString& port, int iBaudRate, int iSettleMs)
{
    Close();
    m_hPort = OpenCommPort(port);
    if (!m_hPort)
        return false;
    DCB dcb;
    if (!GetCommState(m_hPort, &dcb))
    {
        Close();
        return false;
    }
    dcb.BaudRate = static_cast<DWORD>(iBaudRate);
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDsrSensitivity = FALSE;
    if (!SetCommState(m_hPort, &dcb))
    {
        Close();
        return false;
    }
    if (iSettleMs > 0)
        Sleep(static_cast<DWORD>(iSettleMs));
    return true;
}

bool CSerial::Write(const BYTE* pBytes, int iCount)
{
    if (!m_hPort || !pBytes || iCount < 0)
        return false;
    DWORD dwWritten = 0;
    return WriteCommPort(m_hPort, pBytes, static_cast<DWORD>(iCount), &dwWritten) &&
           dwWritten == static_cast<DWORD>(iCount);
}

int CSerial::Read(BYTE* pBuffer, int iMaximum)
{
    DWORD dwErrors = 0;
    COMSTAT stat;
    if (!m_hPort || !pBuffer || iMaximum <= 0 || !ClearCommError(m_hPort, &dwErrors, &stat) ||
        stat.cbInQue == 0)
        return 0;
    DWORD dwRead = 0;
    const DWORD dwWanted = std::min<DWORD>(stat.cbInQue, static_cast<DWORD>(iMaximum));
    return ReadCommPort(m_hPort, pBuffer, dwWanted, &dwRead) ? static_cast<int>(dwRead) : 0;
}

void CSerial::Close()
{
    if (!m_hPort)
        return;
    CloseHandle(m_hPort);
    m_hPort = nullptr;
}
