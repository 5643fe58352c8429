#pragma once

#include "platform/ui/GdiTypes.h"
#include "platform/win/Types.h"

// The resource type under which the build keeps bitmap files (.bmp).
inline constexpr LPCSTR RT_BITMAP_FILE = "BITMAP";

// The bitmap resource of the number (MAKEINTRESOURCEA) in the program as a DIB section of 24 bits
// per pixel at the picture's own size; the caller deletes it with DeleteObject. Null, with a log
// line, when the resource is missing or its picture cannot be read.
HBITMAP LoadBitmapResource(LPCSTR name);
