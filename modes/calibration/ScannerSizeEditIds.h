#pragma once

#include "platform/win/Types.h"

// Two edit numbers that two calibration dialogs share: the piezo settings' size edits and the
// second head's X and Y calibrations.
inline constexpr UINT IDC_EDIT_XCAL2 = 6918;
inline constexpr UINT IDC_EDIT_YCAL2 = 6920;
