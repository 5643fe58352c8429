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

// The tuning panel's controls that these messages name.
inline constexpr int IDC_DYNAMIC_EDIT_MAX_FREQ = 1084;
inline constexpr int IDC_DYNAMIC_EDIT_FREQ = 1098;
inline constexpr int IDC_DYNAMIC_EDIT_PHASE = 1129;
inline constexpr int IDC_DYNAMIC_EDIT_MIN_FREQ = 1469;
inline constexpr int IDC_DYNAMIC_STATIC_RESONANCE_FREQ = 1480;
inline constexpr int IDC_DYNAMIC_STATIC_QUALITY_FACTOR = 4057;
inline constexpr int IDC_DYNAMIC_STATIC_BANDWIDTH = 4059;
