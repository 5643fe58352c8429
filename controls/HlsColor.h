#pragma once

#include "platform/win/Types.h"

// Hue, lightness and saturation packed in a DWORD: hue in bits 0-7 (0 to 255 for 0 to 360
// degrees), lightness in bits 8-15, saturation in bits 16-23, each 0 to 255. The arithmetic runs
// in single precision and every byte is truncated, so a conversion there and back may lose one
// step (pure red comes back as (254, 0, 0)); greys come back unchanged.
DWORD RGBtoHLS(COLORREF crColor);
COLORREF HLStoRGB(DWORD dwHLS);
// One channel from the two lightness terms and a hue in degrees (wrapped once into 0..360).
BYTE HueToRGB(float m1, float m2, float lfHue);
// The colour with its lightness and saturation moved by percentages: positive towards 255,
// negative towards 0, 0 unchanged.
COLORREF HLSTransform(COLORREF crColor, int nLightPercent, int nSaturationPercent);
