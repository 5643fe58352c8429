#pragma once

#include "platform/win/Types.h"

// The words of the program image that goes to the DSP: 32-bit little-endian. Each writer copies
// its word unless bCountOnly and returns the 4 bytes it takes either way.

inline constexpr DWORD LITHO_IMAGE_PRESENT = 0xAAAAAAAA;
inline constexpr DWORD LITHO_IMAGE_ABSENT = 0xDDDDDDDD;

int SerializeInt(BYTE* pBuffer, int iValue, bool bCountOnly);
// LITHO_IMAGE_PRESENT for true, or LITHO_IMAGE_ABSENT where a part of a record is missing.
int SerializeBool(BYTE* pBuffer, bool bPresent, bool bCountOnly);
// The bytes as they stand; returns their count.
int SerializeBytes(BYTE* pBuffer, const void* pBytes, int iCount, bool bCountOnly);
// The value narrowed to an IEEE single.
int SerializeFloat(BYTE* pBuffer, double lfValue, bool bCountOnly);
