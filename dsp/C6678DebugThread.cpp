#include "dsp/C6678DebugThread.h"

#include <new>

#include "dsp/C6678.h"
#include "dsp/DspDebugger.h"
#include "foundation/Logger.h"

CC6678DebugThread::CC6678DebugThread(CC6678* pBoard)
    : CC6678ReceiveThread("C6678 Debug", pBoard, C6678_SOCKET_DEBUG)
{
}

bool CC6678DebugThread::IsWanted() const
{
    return m_pBoard->IsDebugEnabledInDSP() != FALSE;
}

bool CC6678DebugThread::ReadMessage()
{
    const int iMutex = C6678_SOCKET_DEBUG + 1;
    if (!m_pBoard->WaitSocketMutex(iMutex))
        return true;
    int tiHeader[2] = {};
    bool bOpen = m_pBoard->Receive(m_iSocket, tiHeader, sizeof(tiHeader)) == sizeof(tiHeader);
    bool bWhole = false;
    const int iCount = tiHeader[1];
    if (bOpen && (iCount < 0 || iCount >= C6678_MAX_DEBUG_WORDS))
    {
        LogMessage("[CC6678DebugThread] A debug message announces %d words: the connection is given up",
                   iCount);
        bOpen = false;
    }
    if (bOpen && iCount > 0)
    {
        try
        {
            m_arrWords.resize(static_cast<std::size_t>(iCount));
            bOpen = m_pBoard->Receive(m_iSocket, m_arrWords.data(), iCount * 4) == iCount * 4;
            bWhole = bOpen;
        }
        catch (const std::bad_alloc&)
        {
            LogMessage("[CC6678DebugThread] Out of memory for a debug message");
            bOpen = false;
        }
    }
    m_pBoard->ReleaseSocketMutex(iMutex);
    if (bWhole)
        if (CDspDebugger* pDebugger = m_pBoard->GetDspDebugger())
            pDebugger->OnDebugMessage(tiHeader[0], m_arrWords.data(), iCount);
    return bOpen;
}
