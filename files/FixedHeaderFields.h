#pragma once

#include <cstring>

#include "platform/win/String.h"

// The fields shared by the 512-byte headers of the fixed-header images and the STM_IMG files.
namespace fixed_header_fields
{
// The little-endian value of T at the offset of the header.
template <class T> T Field(const unsigned char* pHeader, int offset)
{
    T value;
    std::memcpy(&value, pHeader + offset, sizeof(T));
    return value;
}

// The text of at most the bytes at the offset, ended by its first zero byte.
inline CString Text(const unsigned char* pHeader, int offset, int bytes)
{
    const char* pText = reinterpret_cast<const char*>(pHeader + offset);
    const void* pEnd = std::memchr(pText, '\0', static_cast<std::size_t>(bytes));
    return CString(pText, pEnd ? static_cast<int>(static_cast<const char*>(pEnd) - pText) : bytes);
}

// The acquisition channel of the header's channel code.
inline const char* ChannelName(int iKind)
{
    struct Channel_t
    {
        int iKind;
        const char* pName;
    };
    constexpr Channel_t CHANNELS[] = {{1, "Channel 1"},  {8, "Channel 1"}, {2, "Channel 2"},
                                      {10, "Channel 2"}, {9, "Adhesion"},  {11, "Channel 3"},
                                      {12, "Channel 4"}, {13, "Stiffness"}};
    for (const Channel_t& channel : CHANNELS)
        if (channel.iKind == iKind)
            return channel.pName;
    return "Topography";
}

// The format versions that store the Z gain itself rather than its inverse.
inline bool IsKnownVersion(const CString& version)
{
    return version == "SYM_94" || version == "SYM_95" || version == "1998_SYM" || version == "FORMAT";
}
} // namespace fixed_header_fields
