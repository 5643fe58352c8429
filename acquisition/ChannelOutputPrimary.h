#pragma once

#include "acquisition/ChannelPrimary.h"

// The primary of analog output n (0-based): physical number n + 1, data index n.
class CChannelOutputPrimary : public CChannelPrimary
{
public:
    CChannelOutputPrimary(const CString& strName, int n) : CChannelPrimary(strName, n, n + 1, n) {}
};
