#include "dsp/C6678DPRamThread.h"

#include "dsp/C6678.h"

CC6678DPRamThread::CC6678DPRamThread(CC6678* pBoard)
    : CC6678ReceiveThread("C6678 DPRAM", pBoard, C6678_SOCKET_DPRAM_PUSH)
{
}

bool CC6678DPRamThread::ReadMessage()
{
    const int iMutex = C6678_SOCKET_DPRAM_PUSH + 1;
    if (!m_pBoard->WaitSocketMutex(iMutex))
        return true;
    int tiPush[2] = {};
    const bool bCame = m_pBoard->Receive(m_iSocket, tiPush, sizeof(tiPush)) == sizeof(tiPush);
    if (bCame)
    {
        m_pBoard->SetDPRamShadowWord(tiPush[0], tiPush[1]);
        const int iAnswer = C6678_DPRAM_PUSH_ANSWER;
        m_pBoard->Send(m_iSocket, &iAnswer, sizeof(iAnswer));
    }
    m_pBoard->ReleaseSocketMutex(iMutex);
    return bCame;
}
