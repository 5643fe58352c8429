#pragma once

#include "platform/win/Types.h"

// The private messages of the oscillation units and their tuning panels.

// Broadcast to every acquisition panel: wParam the code of the changed value
// (CCommonLockIn::eLockInChange), lParam the unit index; the panels read the new value.
inline constexpr UINT WM_LOCKIN_CHANGED = 0x80B3;
// To the unit's tuning panel during sweeps.
inline constexpr UINT WM_DYNAMIC_FREQUENCY_CHANGED = 0x8018;
inline constexpr UINT WM_DYNAMIC_PHASE_CHANGED = 0x8019;
// wParam the edit to show the unit's value again.
inline constexpr UINT WM_DYNAMIC_REFRESH_EDIT = 0x80CA;
// wParam the static to show the last fit's value again.
inline constexpr UINT WM_DYNAMIC_REFRESH_INFO = 0x80CC;
inline constexpr UINT WM_DYNAMIC_SHOW_FIT = 0x80CD;
// wParam 1 for a linear frequency axis, 0 for a logarithmic one.
inline constexpr UINT WM_DYNAMIC_CURVES_READY = 0x80CE;
// From the tuning panel to itself and from its worker: the input filters changed, a stop to
// finish, the end of each run (WM_DYNAMIC_PHASE_SCAN_DONE with lParam 1: refused for want of a
// resonance; WM_DYNAMIC_LINEAR_SCAN_DONE with wParam 1 from an impedance run), the live values.
inline constexpr UINT WM_DYNAMIC_LOW_PASS_CHANGED = 0x801A;
inline constexpr UINT WM_DYNAMIC_HIGH_PASS_CHANGED = 0x801B;
inline constexpr UINT WM_DYNAMIC_STOPPED = 0x801C;
inline constexpr UINT WM_DYNAMIC_TUNE_DONE = 0x801D;
inline constexpr UINT WM_DYNAMIC_LINEAR_SCAN_DONE = 0x801E;
inline constexpr UINT WM_DYNAMIC_EXP_SCAN_DONE = 0x801F;
inline constexpr UINT WM_DYNAMIC_PHASE_SCAN_DONE = 0x8020;
inline constexpr UINT WM_DYNAMIC_FIT_PHASE_DONE = 0x8021;
inline constexpr UINT WM_DYNAMIC_REAL_TIME_VALUES = 0x808B;
// To the advanced settings that ordered a worker task.
inline constexpr UINT WM_DYNAMIC_ADVANCED_TASK_DONE = 0x80B2;
// From a lithography run to the unit's compact dynamic bar: wParam the PLL state asked (1 on, 0
// off); the bar switches its PLL and then tells the DSP the request is done.
inline constexpr UINT WM_LITHO_SET_PLL = 0x80BB;

// The tuning panel's controls that these messages name.
inline constexpr int IDC_DYNAMIC_EDIT_MAX_FREQ = 1084;
inline constexpr int IDC_DYNAMIC_EDIT_FREQ = 1098;
inline constexpr int IDC_DYNAMIC_EDIT_PHASE = 1129;
inline constexpr int IDC_DYNAMIC_EDIT_MIN_FREQ = 1469;
inline constexpr int IDC_DYNAMIC_STATIC_RESONANCE_FREQ = 1480;
inline constexpr int IDC_DYNAMIC_STATIC_QUALITY_FACTOR = 4057;
inline constexpr int IDC_DYNAMIC_STATIC_BANDWIDTH = 4059;
