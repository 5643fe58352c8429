#pragma once

#include "acquisition/ChannelPrimary.h"

// Groups of the input primaries.
inline constexpr const char* PRIMARY_GROUP_STANDARD = "Standard";
inline constexpr const char* PRIMARY_GROUP_JUMPING_PLUS = "Jumping+";
inline constexpr const char* PRIMARY_GROUP_RETRACE = "Retrace";

// The primary of an acquired stream: its group ("Standard", "Jumping+" or "Retrace"), whether it
// is computed from other streams, and the number of the standard stream (0 to 23, -1 for the
// others).
class CChannelInputPrimary : public CChannelPrimary
{
public:
    CChannelInputPrimary(const CString& strName, const CString& strGroup, int iDataIndex,
                         int iDataIndexRetrace, int iPhysicalNumber, bool bVirtual, int iChannelNumber);

    bool m_bVirtual;
    CString m_strGroup;
    int m_iChannelNumber;
};
