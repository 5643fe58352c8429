#pragma once

#include "platform/win/Types.h"

// The messages of the curve sheets and their pages (all sent on the GUI thread, no parameters
// unless said).
// The interface level chosen on a curve sheet's selection page.
inline constexpr UINT WM_CURVE_LEVEL_SIMPLE = 0x802E;
inline constexpr UINT WM_CURVE_LEVEL_ADVANCED = 0x802F;
inline constexpr UINT WM_CURVE_LEVEL_PFM = 0x8030;
// The display data's number of views changed.
inline constexpr UINT WM_CURVE_VIEWS_CHANGED = 0x8032;
// A view of the curve-view page was chosen.
inline constexpr UINT WM_CURVE_VIEW_SELECTED = 0x8034;
// The settings page switched the IV curves at every point on or off.
inline constexpr UINT WM_CURVE_IVS_CHANGED = 0x8035;
// Start a run, or stop the one going on: to the sheet, which passes it to its curve-view page.
inline constexpr UINT WM_CURVE_START_STOP = 0x8036;
// A remote client asks the sheet to save its curves; wParam the address of an int result code,
// which becomes 6 when nothing can be saved.
inline constexpr UINT WM_CURVE_SAVE_REQUEST = 0x80E6;
// The feedback's input channel changed: to the force-clamp set-point page.
inline constexpr UINT WM_FEEDBACK_CHANNEL_CHANGED = 0x8026;
// A force-clamp page's Start: to the force-clamp sheet, which passes it to its process page.
inline constexpr UINT WM_FORCE_CLAMP_START = 0x80EC;
