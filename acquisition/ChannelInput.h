#pragma once

#include "acquisition/Channel.h"

// An input channel: a stream the acquisition reads.
class CChannelInput : public CChannel
{
public:
    CChannelInput() = default;
    CChannelInput(const CString& strName, int iDataIndex) : CChannel(strName, iDataIndex) {}
    ~CChannelInput() override = default;

    using CChannel::PhysicalToDAC;
    // The value in the named unit (the current one for an empty name or one the channel lacks)
    // as a DAC count within +-MAX_DAC.
    int PhysicalToDAC(double lfValue, const CString& strUnit) const;
    bool IsInverted() const override { return m_bReverse; }

    // The channel is to be acquired, and its images are shown mirrored.
    bool m_bEnable = false;
    bool m_bReverse = false;
};
