#pragma once

#include "platform/ui/BitmapInfo.h"
#include "platform/ui/DrawDib.h"
#include "platform/win/Types.h"

// The acquisition document's draw buffer: a 24-bit picture of 4096 x 4096 pixels, rows bottom-up,
// drawn through a DrawDib handle of its own.
inline constexpr LONG DRAW_BUFFER_SIDE = 4096;
inline constexpr DWORD DRAW_BUFFER_BYTES = DRAW_BUFFER_SIDE * DRAW_BUFFER_SIDE * 3;
inline constexpr LONG DRAW_BUFFER_PELS_PER_METER = 2952;

// Makes the header, the pixels and the DrawDib handle; 1. On failure "Fatal Error\nOut of memory."
// is shown, what was made is freed, the three are null and the result is 0.
int AllocateDrawBuffer(BITMAPINFOHEADER** ppHeader, BYTE** ppBuffer, HDRAWDIB* phDrawDib);
// Deletes the header and the pixels and nulls both; the DrawDib handle is closed by its owner.
void FreeDrawBuffer(BITMAPINFOHEADER** ppHeader, BYTE** ppBuffer);
