#pragma once

#include "dsp/C6678ReceiveThread.h"

// "C6678 DPRAM": the words the firmware writes into its DPRAM, pushed by the board one at a time,
// go into the host's shadow before each push is acknowledged.
class CC6678DPRamThread : public CC6678ReceiveThread
{
public:
    explicit CC6678DPRamThread(CC6678* pBoard);

protected:
    bool ReadMessage() override;
};
