#pragma once

#include <atomic>

#include "platform/win/String.h"

// The fixed descriptor of one data stream of the acquisition: its name, the physical connector it
// comes from or goes to (1-based, -1 for none) and the data index of the acquired-image buffer
// the acquisition document fills for it. The channels managers own the primaries; channels point
// at them.
class CChannelPrimary
{
public:
    CChannelPrimary(const CString& strName, int iDataIndex, int iPhysicalNumber, int iDataIndexRetrace);
    virtual ~CChannelPrimary() = default;
    CChannelPrimary(const CChannelPrimary&) = delete;
    CChannelPrimary& operator=(const CChannelPrimary&) = delete;

    // The second data index when bMain is false, the head is an STM head and the name contains
    // " Retrace"; the data index otherwise.
    int GetDataIndex(bool bMain) const;
    // Physical number, data indices and name all equal.
    bool IsSameAs(const CChannelPrimary* pOther) const;

    CString m_strName;
    int m_iPhysicalNumber;
    int m_iDataIndex;
    int m_iDataIndexRetrace;
    // The channels of this primary are the program's defaults, which channel files leave out.
    std::atomic<bool> m_bDefaultChannels{true};
};
