#pragma once

#include "acquisition/ApproachMotor.h"
#include "dsp/DspWindowMessages.h"
#include "platform/win/Types.h"

// Private messages of the scan and its feedback; names that other parts give their own number
// alias the program's constant.
inline constexpr UINT WM_ERROR_BAR_UPDATE = 0x8013;
inline constexpr UINT WM_SAVE_STATE_CHANGED = WM_UPDATE_SAVE_STATE;
inline constexpr UINT WM_SCAN_PARAMETERS_APPLIED = 0x8022;
inline constexpr UINT WM_Z_POSITION_UPDATE = WM_Z_POSITION_CHANGED;
// The general screen's 3D picture gave up: its window goes back to 2D.
inline constexpr UINT WM_REVERT_TO_2D = 0x8027;
inline constexpr UINT WM_FEEDBACK_ON = 0x802C;
inline constexpr UINT WM_FEEDBACK_OFF = 0x802D;
inline constexpr UINT WM_BIAS_OUTPUT_CHANGED = 0x803B;
// To the main channel viewer: the tip went to CMicro's current point; its marker follows.
inline constexpr UINT WM_TIP_MOVED = 0x8051;
inline constexpr UINT WM_X_OFFSET_CHANGED = 0x807E;
inline constexpr UINT WM_Y_OFFSET_CHANGED = 0x807F;
inline constexpr UINT WM_XY_OFFSETS_CHANGED = 0x8080;
inline constexpr UINT WM_Z_OFFSET_CHANGED = 0x8081;
inline constexpr UINT WM_DRIFT_OFFSETS = 0x8082;
// To the atom-tracking panel: apply the drift so far and restart the record (wParam 0 the offsets
// from the track, 1 from the scan bar).
inline constexpr UINT WM_ATOM_TRACKING_RESET = 0x80C4;
inline constexpr UINT WM_FEEDBACK_P_CHANGED = 0x8089;
inline constexpr UINT WM_FEEDBACK_I_CHANGED = 0x808A;
// The X scan mode of the scan options changed (relayed to the acquisition bars).
inline constexpr UINT WM_SCAN_MODE_CHANGED = 0x80BC;
// To a feedback loop's bar or page: wParam the input channel to feed back on.
inline constexpr UINT WM_FEEDBACK_CHANNEL_SELECT = 0x80AF;
// To an auxiliary loop's page: wParam on; lParam 1 only marks a switch-off pending.
inline constexpr UINT WM_AUX_FEEDBACK_ON_OFF = 0x80B5;
inline constexpr UINT WM_HIGH_VOLTAGE_BIAS_CHANGED = 0x80BD;
// To the feedback bar: wParam the input smoothing (%) as single-precision bits.
inline constexpr UINT WM_FEEDBACK_SMOOTH_SET = 0x80C7;
// To the feedback bar: show the loop's state again.
inline constexpr UINT WM_FEEDBACK_ONOFF_REFRESH = 0x80D1;
inline constexpr UINT WM_Z_GAIN_CHANGED = 0x80D3;
inline constexpr UINT WM_APPLY_SCAN_PARAMETERS = 0x80DF;
// From the DSP thread to the acquisition frame after each frame of the fast acquisition mode:
// lParam a heap copy of the frame's statistics (CFastAcqModeImageInfo), which the frame frees.
inline constexpr UINT WM_FAST_FRAME_LEVELS = WM_APP + 0x382;
// A heap double of DSP volts for the microscope's ChangeSetPoint, which the scan bar frees.
inline constexpr UINT WM_SET_POINT_TO_BOARD = 0x80F9;
