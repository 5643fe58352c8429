#pragma once

#include "dsp/DspWindowMessages.h"
#include "platform/ui/WindowMessages.h"

// The wizard bar's progress: wParam 0 a save runs (lParam 1), 1 the work ended (lParam 1), 2 one
// step done, 3 points minus lParam shown. The same number as the scan bar's save state, which
// reaches other windows.
inline constexpr UINT WM_WIZARD_PROGRESS = WM_UPDATE_SAVE_STATE;
// wParam of WM_WIZARD_PROGRESS: the position, lParam the lines still to scan of the image saved.
inline constexpr WPARAM WIZARD_PROGRESS_POSITION = 3;
// The scan bar shows the Z gain of wParam, a heap double that the receiver frees.
inline constexpr UINT WM_SHOW_Z_GAIN = WM_SET_Z_GAIN_EDIT;
