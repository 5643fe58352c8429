#pragma once

#include "platform/win/Types.h"

// The templates and controls of the calibration value-set dialogs.
inline constexpr UINT IDD_DIALOG_LOAD_PIEZO_VALUES = 214;
inline constexpr UINT IDD_DIALOG_SAVE_PIEZO_VALUES = 215;
inline constexpr UINT IDC_LIST_LOAD_PIEZO = 23010;
inline constexpr UINT IDC_LIST_COEFFICIENTS = 23011;
inline constexpr UINT IDC_EDIT_PIEZO_NAME = 23012;
inline constexpr UINT ID_BUTTON_LOAD = 23013;
inline constexpr UINT IDC_LIST_SAVE_PIEZO = 23014;
inline constexpr UINT IDC_BUTTON_SAVE_PIEZO_VALUES_OK = 23015;
