#pragma once

#include <deque>

#include "dsp/C6678ReceiveThread.h"

// "C6678 UART": the bytes of the board's serial port, framed by a flag byte and a length byte;
// a zero byte ends the text of its frame. They wait, up to 64 KiB, until UARTRead takes them.
class CC6678UARTThread : public CC6678ReceiveThread
{
public:
    explicit CC6678UARTThread(CC6678* pBoard);

    // Moves up to iMaximum bytes from the front of the received ones; how many.
    int TakeReceived(void* pBuffer, int iMaximum);

protected:
    bool ReadMessage() override;

private:
    // Under socket mutex 7.
    std::deque<char> m_arrReceived;
};
