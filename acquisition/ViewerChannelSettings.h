#pragma once

#include "platform/win/String.h"

// An item of the main channels viewer of the acquisition face, as far as the program has it yet:
// the unit and the range in which the live view shows its channel.
class CViewerChannelSettings
{
public:
    CViewerChannelSettings();
    virtual ~CViewerChannelSettings() = default;

    CString m_strUnit;
    double m_lfRange = 1.0;
};
