#pragma once

#include "devices/LowLevelTransmitter.h"

// The transport of an Arduino link wired behind the networked board: its serial bridge. The board
// is fetched on every call, so a link never outlives the board it talks through; without a
// networked board nothing goes out and nothing comes in.
class CC6678UARTBridge : public CLowLevelTransmitter
{
public:
    bool Write(const BYTE* pBytes, int iCount) override;
    int Read(BYTE* pBuffer, int iMaximum) override;
    // The board's connections stay: they are the board's own.
    void Close() override { m_bClosed = true; }

private:
    bool m_bClosed = false;
};
