#include "dsp/C6678UARTThread.h"

#include <algorithm>
#include <cstring>

#include "dsp/C6678.h"
#include "foundation/Logger.h"

CC6678UARTThread::CC6678UARTThread(CC6678* pBoard)
    : CC6678ReceiveThread("C6678 UART", pBoard, C6678_SOCKET_UART_IN)
{
}

bool CC6678UARTThread::ReadMessage()
{
    const int iMutex = C6678_SOCKET_UART_IN;
    if (!m_pBoard->WaitSocketMutex(iMutex))
        return true;
    unsigned char tbyHeader[2] = {};
    char szText[256];
    bool bOpen = m_pBoard->Receive(m_iSocket, tbyHeader, sizeof(tbyHeader)) == sizeof(tbyHeader);
    const int iLength = tbyHeader[1];
    if (bOpen && iLength > 0)
        bOpen = m_pBoard->Receive(m_iSocket, szText, iLength) == iLength;
    if (bOpen && iLength > 0)
    {
        const auto* pEnd =
            static_cast<const char*>(std::memchr(szText, 0, static_cast<std::size_t>(iLength)));
        const int iText = pEnd ? static_cast<int>(pEnd - szText) : iLength;
        const int iRoom = C6678_MAX_UART_BUFFER - static_cast<int>(m_arrReceived.size());
        if (iText > iRoom)
            LogMessage(
                "[CC6678UARTThread] The receive buffer is full: %d bytes of the board's serial port dropped",
                iText - iRoom);
        m_arrReceived.insert(m_arrReceived.end(), szText, szText + std::min(iText, iRoom));
    }
    m_pBoard->ReleaseSocketMutex(iMutex);
    return bOpen;
}

int CC6678UARTThread::TakeReceived(void* pBuffer, int iMaximum)
{
    if (!pBuffer || iMaximum <= 0 || !m_pBoard->WaitSocketMutex(C6678_SOCKET_UART_IN))
        return 0;
    const int iTaken = std::min(iMaximum, static_cast<int>(m_arrReceived.size()));
    std::copy(m_arrReceived.begin(), m_arrReceived.begin() + iTaken, static_cast<char*>(pBuffer));
    m_arrReceived.erase(m_arrReceived.begin(), m_arrReceived.begin() + iTaken);
    m_pBoard->ReleaseSocketMutex(C6678_SOCKET_UART_IN);
    return iTaken;
}
