#pragma once

#include <vector>

#include "dsp/C6678ReceiveThread.h"

// "C6678 Debug": the firmware's debug messages, read only while the board said it sends them.
class CC6678DebugThread : public CC6678ReceiveThread
{
public:
    explicit CC6678DebugThread(CC6678* pBoard);

protected:
    bool ReadMessage() override;
    bool IsWanted() const override;

private:
    std::vector<int> m_arrWords;
};
