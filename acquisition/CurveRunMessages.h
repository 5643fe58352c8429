#pragma once

#include "dsp/DspWindowMessages.h"
#include "foundation/ZoltMessages.h"
#include "platform/win/Types.h"

// What a curve run posts: to its caller window (no parameters but the curves done of
// WM_CURVE_ACQUIRED), to the main channel viewer (wParam the acquisition point just measured, -1
// at the end) and, as WM_PROGRESS_IN_STATUS, to the kind's curve sheet.
inline constexpr UINT WM_CURVE_ACQUISITION_FINISHED = 0x8037;
inline constexpr UINT WM_CURVE_ACQUISITION_STARTED = 0x8039;
inline constexpr UINT WM_CURVE_ACQUIRED = 0x803A;

// wParam of WM_PROGRESS_IN_STATUS to a curve sheet: open "Doing curves..." over lParam steps, step
// it, remove it.
inline constexpr WPARAM CURVE_PROGRESS_CREATE = 1;
inline constexpr WPARAM CURVE_PROGRESS_STEP = 2;
inline constexpr WPARAM CURVE_PROGRESS_DELETE = 3;
