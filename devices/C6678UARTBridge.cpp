#include "devices/C6678UARTBridge.h"

#include "dsp/C6678.h"
#include "dsp/DspAccessors.h"

namespace
{
CC6678* NetworkedBoard()
{
    CDsp* pDsp = GetDsp();
    return pDsp && pDsp->IsC6678() ? static_cast<CC6678*>(pDsp) : nullptr;
}
} // namespace

bool CC6678UARTBridge::Write(const BYTE* pBytes, int iCount)
{
    CC6678* pBoard = m_bClosed ? nullptr : NetworkedBoard();
    return pBoard && pBoard->UARTWrite(pBytes, iCount);
}

int CC6678UARTBridge::Read(BYTE* pBuffer, int iMaximum)
{
    CC6678* pBoard = m_bClosed ? nullptr : NetworkedBoard();
    return pBoard ? pBoard->UARTRead(pBuffer, iMaximum) : 0;
}
