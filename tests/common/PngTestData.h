#pragma once

#include <vector>

#include "platform/win/Types.h"

// A PNG file that claims another picture size in its header, the header's checksum made to match,
// so that a reader sees a sound header over data that does not fit it.
inline std::vector<BYTE> PngWithClaimedSize(std::vector<BYTE> png, DWORD width, DWORD height)
{
    const auto putBigEndian = [&png](size_t offset, DWORD value)
    {
        for (int i = 0; i < 4; ++i)
            png[offset + i] = static_cast<BYTE>(value >> (24 - 8 * i));
    };
    // Signature (8 bytes), chunk length (4), "IHDR" (4), width, height, 5 more bytes, the CRC of
    // the 17 bytes from "IHDR" on.
    putBigEndian(16, width);
    putBigEndian(20, height);
    DWORD crc = 0xFFFFFFFF;
    for (size_t i = 12; i < 29; ++i)
    {
        crc ^= png[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    putBigEndian(29, ~crc);
    return png;
}
