#pragma once

#include "platform/ui/WindowMessages.h"
#include "platform/win/Types.h"

// The private messages between the spectroscopy-imaging settings bar, its pages, the live views
// and their toolbars.
// Topo page to Spectroscopy page: it negated the ramp amplitude.
inline constexpr UINT WM_SPECTROSCOPY_AMPLITUDE_REVERSED = WM_APP + 0xAD;
// Toolbar to the visible live view: wParam the index of the input channel chosen.
inline constexpr UINT WM_SPECTROSCOPY_INPUT_CHANNEL_SELECTED = WM_APP + 0xBE;
// Topo page to General page: wParam the old, lParam the new number of topography points.
inline constexpr UINT WM_SPECTROSCOPY_TOPO_POINTS_CHANGED = WM_APP + 0xC8;
// To the Spectroscopy page when the topography points or the active state change.
inline constexpr UINT WM_SPECTROSCOPY_PAGE_REFRESH = WM_APP + 0xDC;
