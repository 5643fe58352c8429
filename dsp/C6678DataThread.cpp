#include "dsp/C6678DataThread.h"

#include <new>

#include "dsp/C6678.h"
#include "foundation/Logger.h"

CC6678DataThread::CC6678DataThread(CC6678* pBoard)
    : CC6678ReceiveThread("C6678 Data", pBoard, C6678_SOCKET_DATA)
{
}

bool CC6678DataThread::ReadMessage()
{
    const int iMutex = C6678_SOCKET_DATA + 1;
    if (!m_pBoard->WaitSocketMutex(iMutex))
        return true;
    bool bWhole = false;
    bool bOpen = true;
    try
    {
        m_arrPart.resize(DSP_BLOCK_HEADER_WORDS);
        bOpen = m_pBoard->Receive(m_iSocket, m_arrPart.data(), DSP_BLOCK_HEADER_WORDS * 4) ==
                DSP_BLOCK_HEADER_WORDS * 4;
        const long long llPayload = bOpen ? m_arrPart[DSP_HEADER_LENGTH] : 0;
        if (bOpen && (llPayload < 0 || llPayload > C6678_MAX_BLOCK_WORDS))
        {
            // The payload's length cannot be trusted: the stream has lost its frame.
            LogMessage("[CC6678DataThread] A part announces %lld payload words: the connection is given up",
                       llPayload);
            bOpen = false;
        }
        if (bOpen)
        {
            const int iWords = DSP_BLOCK_HEADER_WORDS + static_cast<int>(llPayload);
            m_arrPart.resize(static_cast<std::size_t>(iWords));
            bOpen = m_pBoard->Receive(m_iSocket, m_arrPart.data() + DSP_BLOCK_HEADER_WORDS,
                                      static_cast<int>(llPayload) * 4) == static_cast<int>(llPayload) * 4;
            bWhole = bOpen;
        }
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CC6678DataThread] Out of memory for a block part");
        bOpen = false;
    }
    m_pBoard->ReleaseSocketMutex(iMutex);
    if (bWhole)
        m_pBoard->AssembleDataBlock(m_arrPart.data(), static_cast<int>(m_arrPart.size()));
    return bOpen;
}
