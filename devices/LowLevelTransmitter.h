#pragma once

#include "platform/win/Types.h"

// The byte transport of an Arduino link: a COM port, or the networked DSP board's UART.
class CLowLevelTransmitter
{
public:
    CLowLevelTransmitter() = default;
    virtual ~CLowLevelTransmitter() = default;
    CLowLevelTransmitter(const CLowLevelTransmitter&) = delete;
    CLowLevelTransmitter& operator=(const CLowLevelTransmitter&) = delete;

    // True when every byte went out.
    virtual bool Write(const BYTE* pBytes, int iCount) = 0;
    // The bytes read, at most iMaximum; 0 when nothing is waiting. Never waits.
    virtual int Read(BYTE* pBuffer, int iMaximum) = 0;
    virtual void Close() = 0;
};
