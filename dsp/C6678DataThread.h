#pragma once

#include <vector>

#include "dsp/C6678ReceiveThread.h"

// "C6678 Data": the parts of the data blocks, each read as it arrives (its header, then the
// payload words the header announces) and joined by the board object.
class CC6678DataThread : public CC6678ReceiveThread
{
public:
    explicit CC6678DataThread(CC6678* pBoard);

protected:
    bool ReadMessage() override;

private:
    std::vector<int> m_arrPart;
};
